#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Remakes the README's screenshots of the real clock window and its dialogs, under Xvfb with
openbox and trayer, driving the program with the keyboard as a person would.

    TOLVANE_BINARY=build/dev/app/tolvane docs/screenshots/take-screenshots.py

Needs Xvfb, openbox, trayer, xdotool, ImageMagick and faketime (scripts/install-deps). The
background picture is made with ImageMagick when it is missing:

    convert -size 255x131 gradient:'#9ecbff'-'#fff3c4' BMP3:background.bmp
"""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from program import Tolvane  # noqa: E402
from xsession import XSession, wait_for  # noqa: E402

BACKGROUND = os.path.join(HERE, "background.bmp")
# The program repaints after a key or a dialog closes; give the X server a moment to show it.
SETTLE = 0.7


class ScaledTolvane(Tolvane):
    """The program with every form drawn at a scale factor."""

    def __init__(self, session, factor, **options):
        super().__init__(session, **options)
        self.factor = factor

    def environment(self):
        env = super().environment()
        env["QT_SCALE_FACTOR"] = str(self.factor)
        return env


def make_background():
    if not os.path.exists(BACKGROUND):
        subprocess.run(["convert", "-size", "255x131", "gradient:#9ecbff-#fff3c4",
                        "BMP3:" + BACKGROUND], check=True)


def shot(session, window, name):
    time.sleep(SETTLE)
    path = os.path.join(HERE, name)
    session.screenshot(window, path)
    print("wrote", path)


def started(session, tolvane):
    tolvane.start()
    session.double_click(tolvane.icon())
    window = tolvane.window()
    tolvane.dialog("Tolvane")  # has the keyboard
    return window


def clock_window_and_dialogs():
    with XSession() as session:
        tolvane = Tolvane(session, start_at="2026-03-05 07:05:00")
        try:
            window = started(session, tolvane)
            shot(session, window, "clock-window.png")

            session.key("alt+e", "Return")  # Set Alarm, the first item
            shot(session, tolvane.dialog("Set Alarm"), "alarm-dialog.png")
            session.key("Escape")
            tolvane.dialog("Tolvane")

            session.key("alt+h", "Return")
            shot(session, tolvane.dialog("About"), "about-box.png")
            session.key("Return")
            tolvane.dialog("Tolvane")

            # Change Font, the second item: DejaVu Serif, italic, 28 points, blue.
            session.key("alt+e", "Down", "Return")
            tolvane.dialog("Font")
            session.key("ctrl+a")
            session.run("xdotool", "type", "--delay", "30", "DejaVu Serif")
            session.key("Tab")
            session.run("xdotool", "type", "--delay", "30", "Italic")
            session.key("Tab", "ctrl+a")
            session.run("xdotool", "type", "--delay", "30", "28")
            session.key("Tab", "Tab", "Tab")
            session.run("xdotool", "type", "--delay", "30", "Blue")
            session.key("Return")
            tolvane.dialog("Tolvane")
            shot(session, window, "clock-window-font.png")
        finally:
            tolvane.cleanup()


def clock_window_with_picture():
    with XSession() as session:
        tolvane = Tolvane(session, start_at="2026-03-05 07:05:00")
        try:
            window = started(session, tolvane)
            # Change Background Picture, the third item.
            session.key("alt+e", "Down", "Down", "Return")
            tolvane.dialog("Open Picture")
            session.key("ctrl+a")
            session.run("xdotool", "type", "--delay", "10", BACKGROUND)
            session.key("Return")
            tolvane.dialog("Tolvane")
            shot(session, window, "clock-window-picture.png")
        finally:
            tolvane.cleanup()


def clock_window_on(start_at, name, factor=None, alarm_dialog=None):
    # Room for the doubled window at its laid-out position, which openbox would otherwise
    # squeeze to fit the screen.
    with XSession(screen="1920x1080x24") as session:
        tolvane = (ScaledTolvane(session, factor, start_at=start_at) if factor
                   else Tolvane(session, start_at=start_at))
        try:
            shot(session, started(session, tolvane), name)
            if alarm_dialog:
                session.key("alt+e", "Return")
                shot(session, tolvane.dialog("Set Alarm"), alarm_dialog)
        finally:
            tolvane.cleanup()


def main():
    if "TOLVANE_BINARY" not in os.environ:
        sys.exit("set TOLVANE_BINARY to the program to photograph")
    make_background()
    clock_window_and_dialogs()
    clock_window_with_picture()
    # The longest date the label must hold.
    clock_window_on("2026-12-31 12:59:00", "clock-window-year-end.png")
    # The forms scale as a whole; the buttons' glyphs must stay sharp.
    clock_window_on("2026-03-05 07:05:00", "clock-window-hidpi.png", factor=2,
                    alarm_dialog="alarm-dialog-hidpi.png")


if __name__ == "__main__":
    main()
