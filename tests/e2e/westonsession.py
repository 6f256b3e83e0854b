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
# weston's output on the X backend: the X screen but for a strip along the bottom, where the
# pointer is outside weston's window.
OUTPUT = (1024, 600)
# A window's view in weston's scene graph: its title, then its place on the output.
WINDOW_VIEW = re.compile(r"top-level window '(.*)' of .*\n\s*position: \((-?\d+), (-?\d+)\) -> "
                         r"\((-?\d+), (-?\d+)\)")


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
        return ["--backend=x11-backend.so", "--use-pixman", "--width=%d" % OUTPUT[0],
                "--height=%d" % OUTPUT[1]]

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

    def click_at(self, x, y, arrived):
        """Moves the pointer to a point of weston's output and clicks the left button there,
        once arrived() says that the client under it has the pointer. weston takes a button
        where its own pointer is, which now and then does not follow the X pointer's motions
        (it moves by their differences); it is put where the X pointer enters weston's window.
        So the pointer comes in from outside the window, again until the client has it."""
        def moved_there():
            self.x.run("xdotool", "mousemove", str(x), str(OUTPUT[1] + 50), "mousemove", str(x),
                       str(y))
            return arrived()
        wait_for(moved_there, "the pointer to reach (%d, %d)" % (x, y))
        self.x.run("xdotool", "click", "1")
