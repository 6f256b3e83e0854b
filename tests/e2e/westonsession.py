# SPDX-License-Identifier: GPL-3.0-or-later
"""A private Wayland session for end-to-end tests: weston's headless backend with its own
socket, HOME and XDG_RUNTIME_DIR, and no session bus.

    with WestonSession() as session:
        program = session.spawn([path], stdout=subprocess.PIPE)

Programs started through spawn get WAYLAND_DISPLAY (the socket's full path, so they may have
an XDG_RUNTIME_DIR of their own) and QT_QPA_PLATFORM=wayland. Every wait
polls with a deadline; weston is stopped by its process id.
"""

import os
import subprocess

from xsession import Session, private_home, wait_for

SOCKET = "wayland-tolvane"


class WestonSession(Session):
    """weston --backend=headless-backend.so on a socket of its own."""

    def __init__(self):
        super().__init__()
        self.weston = None

    def start(self):
        """Starts weston and returns once its socket takes connections."""
        self._home, runtime = private_home("tolvane-w-")
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(("QT_", "WAYLAND_", "XDG_SESSION", "DISPLAY"))}
        self.env.update(HOME=self._home, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=SOCKET,
                        QT_QPA_PLATFORM="wayland",
                        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        log = open(os.path.join(self._home, "weston.log"), "w", encoding="utf-8")
        with log:
            self.weston = self.spawn(["weston", "--backend=headless-backend.so",
                                      "--socket=" + SOCKET, "--idle-time=0"],
                                     stdout=log, stderr=subprocess.STDOUT)
        try:
            wait_for(self._ready, "weston's socket " + SOCKET)
        except BaseException:
            self.stop()
            raise
        # The full path, so that a program with a runtime folder of its own still finds it.
        self.env["WAYLAND_DISPLAY"] = os.path.join(runtime, SOCKET)

    def _ready(self):
        if self.weston.poll() is not None:
            with open(os.path.join(self._home, "weston.log"), encoding="utf-8") as log:
                raise RuntimeError("weston ended (status %d): %s"
                                   % (self.weston.returncode, log.read()[-2000:]))
        return os.path.exists(os.path.join(self.env["XDG_RUNTIME_DIR"], SOCKET))

