# SPDX-License-Identifier: GPL-3.0-or-later
"""A private Wayland session for end-to-end tests: weston with its own socket, HOME and
XDG_RUNTIME_DIR, and no session bus; on its headless backend, or (pointer=True) on its X11
backend in a window at the origin of a private Xvfb of its own, where xdotool's pointer and
keys reach weston's clients and a screenshot of the X screen shows weston's output. Where
weston has put a window it tells itself, through its debug protocol (weston-debug).

    with WestonSession() as session:
        program = session.spawn([path], stdout=subprocess.PIPE)

Programs started through spawn get WAYLAND_DISPLAY (the socket's full path, so they may have
an XDG_RUNTIME_DIR of their own) and QT_QPA_PLATFORM=wayland. weston leaves the decorations to
its clients, so Qt draws its own title bars. Every wait polls with a deadline; weston is stopped
by its process id.
"""

import os
import re
import subprocess

from xsession import NoWindowManager, Session, XSession, private_home, wait_for

SOCKET = "wayland-tolvane"
# Views of weston's scene graph, each with its place on the output: a window by its title, and
# the pointer's cursor.
PLACE = r".*\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)"
WINDOW_VIEW = re.compile(r"top-level window '(.*)' of" + PLACE)
CURSOR_VIEW = re.compile(r"role wl_pointer-cursor" + PLACE)


class WestonSession(Session):
    """weston on a socket of its own: --backend=headless-backend.so, or with pointer=True
    --backend=x11-backend.so on the X session self.x."""

    def __init__(self, pointer=False):
        super().__init__()
        self.weston = None
        self.x = XSession(tray=False, wm=NoWindowManager()) if pointer else None

    def start(self):
        """Starts weston and returns once its socket takes connections."""
        self._home, runtime = private_home("tolvane-w-")
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("QT_", "WAYLAND_", "XDG_SESSION", "DISPLAY"))}
        self.env.update(HOME=self._home, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET,
                        QT_QPA_PLATFORM="wayland",
                        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        try:
            argv = ["weston", "--socket=" + SOCKET, "--idle-time=0", "--debug", *self._backend()]
            with open(os.path.join(self._home, "weston.log"), "w", encoding="utf-8") as log:
                self.weston = self.spawn(argv, stdout=log, stderr=subprocess.STDOUT)
            wait_for(self._ready, "weston's socket " + SOCKET)
        except BaseException:
            self.stop()
            raise
        # The full path, so that a program with a runtime folder of its own still finds it.
        self.env["WAYLAND_DISPLAY"] = os.path.join(runtime, SOCKET)

    def _backend(self):
        if self.x is None:
            return ["--backend=headless-backend.so"]
        self.x.start()
        # Without a window manager on the X screen, weston's window sits at its origin: a point
        # of weston's output is the same point of the X screen.
        self.env["DISPLAY"] = self.x.display
        return ["--backend=x11-backend.so", "--use-pixman"]

    def _ready(self):
        if self.weston.poll() is not None:
            with open(os.path.join(self._home, "weston.log"), encoding="utf-8") as log:
                raise RuntimeError("weston ended (status %d): %s"
                                   % (self.weston.returncode, log.read()[-2000:]))
        return os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"], SOCKET))

    def stop(self):
        super().stop()
        if self.x is not None:
            self.x.stop()

    def scene_graph(self):
        """weston's scene graph as its debug protocol prints it."""
        return subprocess.run(["weston-debug", "scene-graph"], env=self.env, capture_output=True,
                              text=True, timeout=30).stdout

    def window_area(self, title):
        """(x, y, width, height) on weston's output of the shown window titled title, as
        weston's scene graph has it; None while there is none."""
        for match in WINDOW_VIEW.finditer(self.scene_graph()):
            if match[1] == title:
                left, top, right, bottom = (int(value) for value in match.groups()[1:])
                return left, top, right - left, bottom - top
        return None

    def click_at(self, x, y):
        """Moves the pointer to a point of weston's output and clicks the left button there,
        once weston has its cursor there. weston takes a button where its cursor is, and now
        and then misses a motion of the X pointer: the pointer is moved again until it follows."""
        def moved_there():
            self.x.run("xdotool", "mousemove", str(x + 1), str(y), "mousemove", str(x), str(y))
            for match in CURSOR_VIEW.finditer(self.scene_graph()):
                left, top, right, bottom = (int(value) for value in match.groups())
                if left <= x < right and top <= y < bottom:
                    return True
            return False
        wait_for(moved_there, "weston's cursor to reach (%d, %d)" % (x, y))
        self.x.run("xdotool", "click", "1")
