# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's dialogs and messages as a person meets them, under Xvfb with openbox and trayer:
while any of them is open the notification area's icon and its menu still answer, and a typed
name in a file dialog leaves nothing of the dialog on the screen."""

import os
import shutil
import tempfile
import unittest

from program import BEFORE_THE_ALARM, SoundServer, Tolvane, write_tone
from xsession import XSession, expect_never, wait_for


def open_font_dialog(tolvane, session):
    # "S&how" brings the window up without its taskbar entry, which a double-click then gives
    # it; Change Font is the second item of its Edit menu.
    tolvane.choose_from_tray_menu("h")
    tolvane.window()
    session.key("alt+e", "Down", "Return")
    return tolvane.dialog("Font")


def open_picture_dialog(tolvane, session):
    tolvane.choose_from_tray_menu("c")
    return tolvane.dialog("Open Picture")


def open_wav_file_dialog(tolvane, session):
    tolvane.choose_from_tray_menu("s")
    tolvane.dialog("Set Alarm")
    session.key("alt+b")
    return tolvane.dialog("Open Wav File")


def refuse_a_time(tolvane, session):
    # The hour 13 is refused with a message over the dialog.
    tolvane.choose_from_tray_menu("s")
    tolvane.dialog("Set Alarm")
    session.key(*"1375", "Return")
    return tolvane.dialog("Tolvane")


def wait_for_the_unheard_alarm(tolvane, session):
    # The alarm's tick finds no sound server and says so; no form is on the screen.
    return tolvane.dialog("Tolvane", timeout=40)


# What is open, how a person opens it, and the run it needs.
OPEN_DIALOGS = [
    ("font dialog", open_font_dialog, {}),
    ("Open Picture", open_picture_dialog, {}),
    ("Open Wav File", open_wav_file_dialog, {}),
    ("an error box over Set Alarm", refuse_a_time, {}),
    ("an error box raised by a tick", wait_for_the_unheard_alarm,
     {"alarm": "07:05", "start_at": BEFORE_THE_ALARM,
      "env": {"PULSE_SERVER": "unix:/nonexistent"}}),
]


class DialogTest(unittest.TestCase):
    def setUp(self):
        self.session = XSession()
        self.session.start()
        self.addCleanup(self.session.stop)
        self.sound = SoundServer()
        self.sound.start()
        self.addCleanup(self.sound.stop)
        folder = tempfile.mkdtemp(prefix="tolvane-tone-")
        self.addCleanup(shutil.rmtree, folder, True)
        self.tone = os.path.join(folder, "tone.wav")
        write_tone(self.tone)

    def tolvane(self, alarm="06:00", **options):
        """The program started with an alarm at alarm AM on the tone, once its icon is docked."""
        tolvane = Tolvane(self.session, sound=self.sound, **options)
        self.addCleanup(tolvane.cleanup)
        tolvane.write_settings(alarm, "AM", self.tone)
        tolvane.start()
        tolvane.icon()
        return tolvane

    def clocks_on_the_taskbar(self, tolvane, dialog):
        # The clock window and the error box have the same title.
        return [window for window in tolvane.clock_windows() if window != dialog and
                "_NET_WM_STATE_SKIP_TASKBAR" not in
                self.session.window_property(window, "_NET_WM_STATE")]


class IconTest(DialogTest):
    def test_while_a_dialog_is_open_a_double_click_shows_the_clock_and_exit_ends(self):
        for name, open_dialog, options in OPEN_DIALOGS:
            with self.subTest(name):
                tolvane = self.tolvane(**options)
                before = tolvane.read_settings()
                dialog = open_dialog(tolvane, self.session)

                # A click that comes right after a window was mapped is now and then lost
                # under Xvfb and openbox; a person would double-click again.
                def shown():
                    self.session.double_click(tolvane.icon())
                    try:
                        return wait_for(lambda: self.clocks_on_the_taskbar(tolvane, dialog),
                                        "the clock window on the taskbar", timeout=8)
                    except TimeoutError:
                        return None
                wait_for(shown, "the clock window to come on a double-click", timeout=60)

                # The dialog closes as cancelled, and the program ends as it always does.
                tolvane.choose_from_tray_menu("x")
                self.assertEqual(tolvane.wait_exit(), 0)
                self.assertEqual(tolvane.read_settings(), before)
                tolvane.cleanup()


class CompletionTest(DialogTest):
    def test_a_typed_path_in_open_wav_file_leaves_only_the_alarm_dialog(self):
        tolvane = self.tolvane()
        icon = tolvane.icon()
        chosen = os.path.join(os.path.dirname(self.tone), "chosen.wav")
        shutil.copy(self.tone, chosen)
        open_wav_file_dialog(tolvane, self.session)
        self.session.run("xdotool", "type", "--delay", "20", chosen)
        self.session.key("Return")
        wait_for(lambda: not tolvane.top_level_windows("^Open Wav File$"), "the chooser to close")
        # The name field's completions come once their folder has been read: late.
        expect_never(lambda: tolvane.popup_windows(icon), "a list was left on the desktop", 2)
        self.assertEqual(tolvane.top_level_windows(""), tolvane.top_level_windows("^Set Alarm$"))
        # Enter reaches the alarm dialog, whose OK stores the chosen file.
        self.session.key("Return")
        wait_for(lambda: not tolvane.top_level_windows("^Set Alarm$"), "the dialog to close")
        self.assertIn("Wav File=%s\n" % chosen, tolvane.read_settings())


if __name__ == "__main__":
    unittest.main()
