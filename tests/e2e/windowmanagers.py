# SPDX-License-Identifier: GPL-3.0-or-later
"""Real window managers for an XSession, beside its default openbox:

    session = XSession(wm=KWin())
    session.start()        # the window manager is up once it names itself on the root window

xfwm4 and kwin_x11 want a session bus, each gets a private one (its settings daemon too, for
xfwm4); the program under test stays off it. kwin_x11 and icewm map a window their own way: they
write _NET_WM_STATE before WM_STATE, so Qt briefly takes a window being mapped for minimised.
WINDOW_MANAGERS is the table of them all, by the name the tests are called after."""

import os
import subprocess

from dbussession import DBusSession
from trayhosts import XFCONFD
from xsession import MANAGING_TIMEOUT, Openbox, wait_for

# IceWM's own taskbar holds a notification area of its own; without it the session's host is
# the only one.
ICEWM_PREFERENCES = "ShowTaskBar=0\n"


def wait_until_managing(session, name):
    """Waits until the window manager that names itself name (or a name beginning with it) has
    set up its check window on the root window, which it does once it manages the screen."""
    def named():
        check = session.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK").partition("#")[2]
        return check and '"%s' % name in session.window_property(check.strip(), "_NET_WM_NAME")
    wait_for(named, name + " to manage the screen", MANAGING_TIMEOUT)


class BusWindowManager:
    """A window manager on a session bus of its own."""

    def __init__(self):
        self.bus = DBusSession()

    def stop(self):
        """Stops its bus."""
        self.bus.stop()


class Xfwm(BusWindowManager):
    """xfwm4, its settings read through xfconfd on its bus."""

    def start(self, session):
        """Starts it in the session and returns its process once it manages the screen."""
        self.bus.start()
        env = dict(self.bus.env, XDG_CONFIG_HOME=os.path.join(session.env["HOME"], ".config"))
        session.spawn([XFCONFD], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        process = session.spawn(["xfwm4", "--compositor=off", "--sm-client-disable"], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until_managing(session, "Xfwm4")
        return process


class KWin(BusWindowManager):
    """kwin_x11, without compositing (Xvfb has no GPU, and a software one would only slow it)."""

    def start(self, session):
        self.bus.start()
        env = dict(self.bus.env, KWIN_COMPOSE="N")
        process = session.spawn(["kwin_x11"], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        wait_until_managing(session, "KWin")
        return process


class IceWM:
    """icewm alone, without its taskbar."""

    def start(self, session):
        folder = os.path.join(session.env["HOME"], ".icewm")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "preferences"), "w", encoding="utf-8") as out:
            out.write(ICEWM_PREFERENCES)
        process = session.spawn(["icewm"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until_managing(session, "IceWM")
        return process

    def stop(self):
        """Stops what it needed beside it: nothing."""


WINDOW_MANAGERS = {"Openbox": Openbox, "Xfwm": Xfwm, "KWin": KWin, "IceWM": IceWM}
