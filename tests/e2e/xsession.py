# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X session for end-to-end tests: Xvfb, a window manager (openbox unless told; others
in windowmanagers.py) and the trayer XEmbed notification area, each in a temporary HOME and
XDG_RUNTIME_DIR, with no session bus.

    with XSession() as session:
        program = session.spawn([path], stdout=subprocess.PIPE)
        icon = session.find_tray_icon(program.pid)
        session.double_click(icon)
        session.wait_for(lambda: session.is_mapped(window), "the window to be mapped")

Every wait polls with a deadline and raises TimeoutError naming what it waited for. Processes
are stopped by their own process id. Window ids are ints.
"""

import os
import shutil
import subprocess
import tempfile
import time

DEFAULT_TIMEOUT = 20.0
# A window manager loads its settings, themes and (kwin_x11) plugins before it manages the
# screen: on a busy machine that takes longer than other waits.
MANAGING_TIMEOUT = 90.0
POLL_INTERVAL = 0.05

TRAYER_ARGS = ["--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "200",
               "--height", "32", "--expand", "false"]


def wait_for(predicate, what, timeout=DEFAULT_TIMEOUT):
    """Calls predicate until it returns something true and returns that; raises TimeoutError
    saying what was awaited when timeout seconds pass first."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(POLL_INTERVAL)


def stop_process(process, timeout=10.0):
    """Stops one process by its id: SIGTERM, then SIGKILL if it has not gone by timeout. Its
    standard input, if a pipe, is closed first."""
    if process.stdin:
        process.stdin.close()
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout)


class Service:
    """Something a test starts and stops; as a context manager, it starts on entry and stops
    on exit."""

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()


class Session(Service):
    """A private desktop session: processes started in its environment, and a HOME of its own
    (set by start()), all gone when it stops."""

    def __init__(self):
        self._home = None
        self._processes = []
        self.env = None

    def stop(self):
        """Stops every process of the session, the latest first, and removes its files."""
        for process in reversed(self._processes):
            stop_process(process)
        self._processes.clear()
        if self._home:
            shutil.rmtree(self._home, ignore_errors=True)
            self._home = None

    def spawn(self, argv, **popen_args):
        """Starts a program in the session; the session stops it at the end if still running."""
        env = dict(self.env)
        env.update(popen_args.pop("env", {}))
        process = subprocess.Popen(argv, env=env, **popen_args)
        self._processes.append(process)
        return process


def private_home(prefix):
    """A new temporary HOME with a private XDG_RUNTIME_DIR inside it: (home, runtime)."""
    home = tempfile.mkdtemp(prefix=prefix)
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    return home, runtime


def expect_never(predicate, what, seconds):
    """Polls predicate for seconds and raises AssertionError saying what happened if it
    returns something true meanwhile: for what must not follow a timer of the program, polled
    past the timer's end."""
    deadline = time.monotonic() + seconds
    while time.monotonic() <= deadline:
        if predicate():
            raise AssertionError(what)
        time.sleep(POLL_INTERVAL)


class Trayer:
    """The default notification area: trayer, an XEmbed tray alone."""

    def command(self, session):
        """The host's command line and what it adds to the session's environment."""
        return ["trayer", *TRAYER_ARGS], {}


class Openbox:
    """The default window manager: openbox."""

    def start(self, session):
        """Starts it in the session and returns its process once it manages the screen."""
        # openbox runs its start-up command once it handles map requests; a window mapped
        # before that can be lost.
        ready = os.path.join(session.env["HOME"], "openbox-ready")
        process = session.spawn(["openbox", "--startup", "touch " + ready],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(ready), "openbox to manage the screen", MANAGING_TIMEOUT)
        return process

    def stop(self):
        """Stops what it needed beside it: nothing."""


class NoWindowManager:
    """No window manager at all: windows stay where their programs put them."""

    def start(self, session):
        return None

    def stop(self):
        """Stops what it needed beside it: nothing."""


class XSession(Session):
    """Xvfb on a free display with a window manager (wm, openbox unless given; see
    windowmanagers.py) and (unless tray=False) a notification area running on it: host (see
    trayhosts.py), trayer unless given."""

    def __init__(self, tray=True, screen="1024x768x24", host=None, wm=None):
        super().__init__()
        self._want_tray = tray
        self.host = host or Trayer()
        self.wm = wm or Openbox()
        self._screen = screen
        self.xvfb = None
        self.window_manager = None
        self.tray = None
        self.display = None


    # Starting and stopping

    def start(self):
        """Starts Xvfb, the window manager and the host, and returns once each is ready."""
        self._home, runtime = private_home("tolvane-x-")
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("QT_", "WAYLAND_", "XDG_SESSION"))}
        self.env.update(HOME=self._home, XDG_RUNTIME_DIR=runtime,
                        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        self.env.pop("XAUTHORITY", None)
        try:
            self._start_xvfb()
            self.start_window_manager()
            if self._want_tray:
                self.start_tray()
        except BaseException:
            self.stop()
            raise

    def _start_xvfb(self):
        # Xvfb picks a free display itself and writes its number to the pipe when it is ready
        # for connections, which avoids races between tests running side by side.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self._screen,
             "-nolisten", "tcp"],
            env=self.env, pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self._processes.append(self.xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

    def start_window_manager(self):
        """Starts the window manager and returns once it manages the screen."""
        self.window_manager = self.wm.start(self)

    def stop_window_manager(self):
        """Stops the window manager: the windows stay where they are, unmanaged."""
        if self.window_manager is not None:
            stop_process(self.window_manager)
            self._processes.remove(self.window_manager)
            self.window_manager = None

    def stop(self):
        super().stop()
        self.wm.stop()

    def start_tray(self):
        """Starts the host and returns once its panel is mapped."""
        argv, env = self.host.command(self)
        self.tray = self.spawn(argv, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        wait_for(lambda: self.windows(pid=self.tray.pid), argv[0] + "'s panel to be mapped")

    def stop_tray(self):
        """Stops the host, which takes the notification area and its icons away."""
        if self.tray is not None:
            stop_process(self.tray)
            self._processes.remove(self.tray)
            self.tray = None


    # Looking at windows

    def screen_size(self):
        """(width, height) of the screen."""
        width, height, _ = self._screen.split("x")
        return int(width), int(height)

    def run(self, *argv):
        """Runs an X tool in the session and returns its output ('' when it fails)."""
        result = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=30)
        return result.stdout if result.returncode == 0 else ""

    def windows(self, pid=None, name=None, visible=True):
        """Ids of the windows of a process id and/or whose title matches name (a regular
        expression); only mapped ones unless visible is False."""
        argv = ["xdotool", "search"]
        if visible:
            argv.append("--onlyvisible")
        if pid is not None and name is not None:
            argv.append("--all")  # xdotool matches any one condition unless told
        if pid is not None:
            argv += ["--pid", str(pid)]
        if name is not None:
            argv += ["--name", name]
        elif pid is None:
            argv += ["--name", ""]
        return [int(line) for line in self.run(*argv).split()]

    def window_property(self, window, name):
        """The value of a window property as xprop prints it, or '' when it is not set."""
        output = self.run("xprop", "-id", str(window), name)
        return "" if "not found" in output or "no such atom" in output else output.strip()

    def is_mapped(self, window):
        """Whether the window is mapped and viewable."""
        return "Map State: IsViewable" in self.run("xwininfo", "-id", str(window))

    def geometry(self, window):
        """(x, y, width, height) of the window on the screen."""
        values = {}
        for line in self.run("xdotool", "getwindowgeometry", "--shell", str(window)).split():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def mouse_location(self):
        """(x, y) of the pointer on the screen."""
        values = dict(item.split(":") for item in self.run("xdotool", "getmouselocation").split())
        return int(values["x"]), int(values["y"])

    def tray_icons(self, pid):
        """The process's docked notification-area icons: its mapped windows that carry
        _XEMBED_INFO and that no window manager took on (Qt puts _XEMBED_INFO on every window of
        its own, but only an embedded one has no WM_STATE)."""
        return [window for window in self.windows(pid=pid)
                if self.window_property(window, "_XEMBED_INFO")
                and not self.window_property(window, "WM_STATE")]

    def find_tray_icon(self, pid, timeout=DEFAULT_TIMEOUT):
        """Waits for the process's icon to dock in the notification area and returns its id."""
        return wait_for(lambda: next(iter(self.tray_icons(pid)), None),
                        "the tray icon of process %d to dock" % pid, timeout)

    # Acting as the user

    def double_click(self, window):
        """Double-clicks the left button inside the window, near its top-left corner."""
        self.run("xdotool", "mousemove", "--window", str(window), "11", "15",
                 "click", "--repeat", "2", "--delay", "80", "1")

    def right_click(self, window):
        """Clicks the right button inside the window, near its top-left corner."""
        self.run("xdotool", "mousemove", "--window", str(window), "11", "15", "click", "3")

    def click_at(self, x, y, button=1):
        """Clicks a button at a point of the screen."""
        self.run("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def key(self, *keys):
        """Types key names (as xdotool knows them: Down, Return, s) into the focused window."""
        self.run("xdotool", "key", "--delay", "50", *keys)

    def minimize(self, window):
        """Asks the window manager to minimise the window."""
        self.run("xdotool", "windowminimize", str(window))

    def stacking(self):
        """The managed windows' ids from bottom to top, as the window manager stacks them."""
        listed = self.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING").partition("#")[2]
        return [int(window, 16) for window in listed.replace(",", " ").split()]

    def active_window(self):
        """The window that has the keyboard."""
        return self.run("xdotool", "getactivewindow").strip()

    def screenshot(self, window, path):
        """Saves a picture of the window to path (PNG)."""
        subprocess.run(["import", "-window", str(window), path], env=self.env, check=True,
                       capture_output=True, timeout=30)

    def window_text(self, window, enlarged=True):
        """The text shown in the window, as OCR reads it from a picture of it (tesseract)."""
        with tempfile.TemporaryDirectory() as folder:
            picture = os.path.join(folder, "window.png")
            self.screenshot(window, picture)
            # Enlarged: tesseract misreads the forms' 11-pixel type at its own size (and, the
            # other way round, the clock's large "5" as a "9" when enlarged).
            if enlarged:
                subprocess.run(["convert", picture, "-resize", "400%", picture], check=True,
                               timeout=30)
            return subprocess.run(["tesseract", picture, "-"], capture_output=True, text=True,
                                  check=True, timeout=60).stdout

    def wait_for_text(self, window, expected, timeout=DEFAULT_TIMEOUT):
        """The window's text, its blanks folded, once it shows expected: a window is mapped
        before it is painted, so one picture of it may still be blank."""
        def text():
            folded = " ".join(self.window_text(window).split())
            return folded if expected in folded else None
        return wait_for(text, "%r in the window" % expected, timeout)
