# SPDX-License-Identifier: GPL-3.0-or-later
"""Tolvane end to end where the icon goes to a StatusNotifierItem host, and on Wayland: the
real program with our own watcher (sniwatcher) on a private session bus, under Xvfb without an
XEmbed tray and under weston, on its headless backend or, where the pointer must reach the title
bar Qt draws itself, on its X11 backend. Each test has its own display session, HOME and bus.

On Wayland the program's windows are read from its protocol log (waylandlog), as no X tool
reaches them there."""

import os
import tempfile
import unittest

from dbussession import HostFixture
from program import BEFORE_THE_ALARM, SoundServer, Tolvane, write_tone
from waylandlog import live_windows, pointer_events, shown_windows
from westonsession import WestonSession
from xsession import XSession, wait_for

TIP = "Right-click for options."
# The tray menu as the host receives it: the access letter marked with "_".
MENU = ["S_how", "_Set Alarm", "_Change Background Picture", "E_xit"]
# The middle of the minimise button of the title bar Qt draws itself, from the window's top
# right corner: the first of three 18-pixel buttons 5 pixels apart, 8 from the right edge, in
# a 30-pixel bar.
MINIMISE_BUTTON = (-(8 + 18 + 5 + 18 + 5 + 9), 15)


class DesktopTest(HostFixture):
    """Starting the program in a display session of the subclass, with or without a host."""

    def program_env(self):
        """What the program's environment needs on this platform."""
        return {}

    def shown_titled(self, tolvane, title):
        """Whether a window of the program titled title is on the screen."""
        raise NotImplementedError

    def clock_window_shown(self, tolvane):
        return self.shown_titled(tolvane, "Tolvane")

    def start_program(self, env=None, **options):
        env = dict(self.program_env(), **self.bus.env, **(env or {}))
        tolvane = Tolvane(self.session, env=env, **options)
        self.addCleanup(tolvane.cleanup)
        tolvane.start()
        return tolvane

    def wait_window(self, tolvane):
        wait_for(lambda: self.clock_window_shown(tolvane), "the clock window to be shown")


class HostTest(DesktopTest):
    """The icon on a StatusNotifierItem host, as on KDE Plasma or GNOME with AppIndicator."""

    def setUp(self):
        super().setUp()
        self.watcher = self.start_watcher()
        self.tolvane = self.start_program()
        self.watcher.wait_registered()
        # The item registers while the clock window is built, and a click before the start-up
        # hides have run would be undone by them. The program answers a call only from its
        # event loop, after the hides queued before it; those queue their last ones first.
        self.watcher.props()

    def test_the_item_registers_with_its_tip_and_icon_and_no_window_shows(self):
        props = self.watcher.props()
        self.assertEqual(props["ToolTip"], TIP)
        self.assertRegex(props["IconPixmap"], r"\d+x\d+#")
        self.assertEqual(props["Status"], "Active")
        self.assertNotEqual(props["Menu"], "/NO_DBUSMENU")
        self.assertFalse(self.clock_window_shown(self.tolvane))

    def test_a_click_on_the_item_shows_the_clock_window(self):
        # A host reports a left click as one activation; the icon opens on a double-click.
        self.watcher.activate(10, 10)
        self.wait_window(self.tolvane)

    def test_the_exported_menu_holds_the_commands_and_exit_ends_with_status_zero(self):
        self.assertEqual([label for _, label in self.watcher.menu()], MENU)
        self.watcher.click("E_xit")
        self.assertEqual(self.tolvane.wait_exit(), 0)

    def test_show_from_the_menu_shows_the_clock_window(self):
        self.watcher.click("S_how")
        self.wait_window(self.tolvane)

    def test_set_alarm_from_the_menu_opens_the_alarm_dialog(self):
        self.watcher.click("_Set Alarm")
        wait_for(lambda: self.shown_titled(self.tolvane, "Set Alarm"),
                 "the alarm dialog to be shown")

    def test_the_item_comes_back_with_its_menu_when_the_host_does(self):
        # As when a desktop's panel restarts.
        self.assertEqual(self.watcher.quit(), 0)
        watcher = self.start_watcher()
        watcher.wait_registered()
        self.assertEqual(watcher.props()["ToolTip"], TIP)
        self.assertEqual([label for _, label in watcher.menu()], MENU)
        watcher.click("E_xit")
        self.assertEqual(self.tolvane.wait_exit(), 0)



class NoHostTest(DesktopTest):
    """No notification area at all: the clock window is the way in."""

    def test_without_a_host_the_clock_window_comes_up(self):
        tolvane = self.start_program()
        self.wait_window(tolvane)
        self.assertIsNone(tolvane.process.poll())


class X11Display:
    """Xvfb and openbox without an XEmbed tray, so the item is all there is."""

    def start_display(self):
        session = XSession(tray=False)
        session.start()
        return session

    def shown_titled(self, tolvane, title):
        return bool(tolvane.top_level_windows("^%s$" % title))


class WaylandDisplay:
    """weston's headless backend; the program logs its Wayland traffic."""

    def start_display(self):
        session = WestonSession()
        session.start()
        return session

    def program_env(self):
        return {"WAYLAND_DEBUG": "1"}

    def shown_titled(self, tolvane, title):
        return title in shown_windows(tolvane.stderr())


class X11HostTest(X11Display, HostTest, unittest.TestCase):
    pass


class WaylandHostTest(WaylandDisplay, HostTest, unittest.TestCase):
    pass


class WaylandNoHostTest(WaylandDisplay, NoHostTest, unittest.TestCase):
    def test_qt_choosing_wayland_by_itself_brings_the_window_up(self):
        # As a desktop session starts programs: no platform named, the session type set.
        tolvane = self.start_program(env={"QT_QPA_PLATFORM": "", "XDG_SESSION_TYPE": "wayland"})
        self.wait_window(tolvane)


class WaylandTitleBarTest(WaylandDisplay, DesktopTest, unittest.TestCase):
    """weston, which leaves the decorations to its clients as GNOME does, on an X display of
    its own, where the pointer reaches the title bar Qt draws."""

    def start_display(self):
        session = WestonSession(pointer=True)
        session.start()
        return session

    def test_the_title_bars_minimise_button_sends_the_window_to_the_notification_area(self):
        watcher = self.start_watcher()
        tolvane = self.start_program()
        item = watcher.wait_registered()
        watcher.props()
        watcher.activate(10, 10)
        x, y, width, _ = wait_for(lambda: self.session.window_area("Tolvane"),
                                  "the clock window to be shown")
        before = pointer_events(tolvane.stderr())
        self.session.click_at(x + width + MINIMISE_BUTTON[0], y + MINIMISE_BUTTON[1],
                              lambda: pointer_events(tolvane.stderr()) > before)
        # Hidden, not merely minimised: a minimised window keeps its toplevel.
        wait_for(lambda: "Tolvane" not in live_windows(tolvane.stderr()),
                 "the clock window to be hidden")
        self.assertEqual(watcher.items(), [item])
        watcher.activate(10, 10)
        self.wait_window(tolvane)


class WaylandAlarmTest(WaylandDisplay, DesktopTest, unittest.TestCase):
    def test_the_alarm_sounds_five_times_in_its_minute_and_then_never(self):
        sound = SoundServer()
        sound.start()
        self.addCleanup(sound.stop)
        tone = os.path.join(tempfile.mkdtemp(prefix="tolvane-tone-"), "tone.wav")
        write_tone(tone)
        watcher = self.start_watcher()
        tolvane = Tolvane(self.session, sound=sound, start_at=BEFORE_THE_ALARM,
                          env=dict(self.program_env(), **self.bus.env))
        self.addCleanup(tolvane.cleanup)
        tolvane.write_settings("07:05", "AM", tone)
        tolvane.start()
        watcher.wait_registered()
        wait_for(lambda: sound.plays() >= 5, "five plays", timeout=40)
        # The rest of the minute 07:05 and the first seconds of 07:06.
        tolvane.wait_until_running_for(73)
        self.assertEqual(sound.plays(), 5)


if __name__ == "__main__":
    unittest.main()
