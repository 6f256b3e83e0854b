# SPDX-License-Identifier: GPL-3.0-or-later
"""Tolvane end to end on real notification-area hosts: trayer, tint2 and xfce4-panel's systray
plugin under Xvfb and openbox, each run over the XEmbed icon; and programs started before
their host, on X11 (xfce4-panel) and on Wayland (our own watcher started late). Each test has
its own display session and HOME."""

import os
import subprocess
import tempfile
import time
import unittest

from dbussession import HostFixture
from program import Tolvane
from test_desktops import WaylandDisplay
from trayhosts import Tint2, XfcePanel
from xsession import Trayer, XSession, expect_never, wait_for

# The program's graces, and some room for a loaded machine: the area may be away this long at
# start-up, and after it went, before the clock window stands in for it.
START_GRACE = 2
RETURN_GRACE = 3
ROOM = 3


# Where xfce4-panel shows the item: its systray plugin is alone at the left of a panel 32
# pixels high along the top of the screen (trayhosts.XFCE4_PANEL_XML).
XFCE4_PANEL_ITEM = (12, 15)


def read_text(session, window="root", crop=None):
    """The text in a window, or in a part of it (crop: "WxH+X+Y"), read from a screenshot."""
    with tempfile.TemporaryDirectory() as folder:
        picture = os.path.join(folder, "shot.png")
        session.screenshot(window, picture)
        subprocess.run(["convert", picture, *(["-crop", crop] if crop else []),
                        "-resize", "400%", picture], check=True)
        return subprocess.run(["tesseract", picture, "-"], capture_output=True, text=True,
                              check=True).stdout


class HostRestartChecks:
    """A host that goes and comes back, for a test class whose wait_icon() waits for the icon
    to be on the host and wait_icon_gone() for it to have gone with the host."""

    def test_a_host_back_within_the_grace_brings_back_only_the_icon(self):
        # As xfce4-panel -r, a crash and respawn or a theme change do.
        stopped = time.monotonic()
        self.session.stop_tray()
        # Not the icon of the host that went, which may still be about for a moment.
        self.wait_icon_gone()
        self.session.start_tray()
        self.wait_icon()
        # A machine too busy to bring the host back well within the grace cannot show this:
        # the program, slowed down as much, may hear of the host later than the test does.
        if time.monotonic() - stopped > RETURN_GRACE / 2:
            self.skipTest("the host took longer than the grace to come back")
        expect_never(self.tolvane.clock_windows, "the clock window came up",
                     RETURN_GRACE + ROOM)

    def test_a_host_away_longer_than_the_grace_brings_the_window_until_it_is_back(self):
        self.session.stop_tray()
        self.tolvane.window()
        self.session.start_tray()
        self.wait_icon()
        wait_for(lambda: not self.tolvane.clock_windows(), "the clock window to go back")


class HostTest(HostRestartChecks):
    """The program's icon on the host of make_host(), docked through XEmbed."""

    def make_host(self):
        raise NotImplementedError

    def setUp(self):
        self.host = self.make_host()
        if hasattr(self.host, "stop"):
            self.addCleanup(self.host.stop)
        self.session = XSession(host=self.host)
        self.session.start()
        self.addCleanup(self.session.stop)
        self.tolvane = Tolvane(self.session)
        self.addCleanup(self.tolvane.cleanup)
        self.tolvane.start()
        self.wait_icon()

    def wait_icon(self):
        self.icon = self.tolvane.icon()

    def wait_icon_gone(self):
        wait_for(lambda: not self.session.tray_icons(self.tolvane.process.pid),
                 "the icon to go with its host")

    def open_menu(self):
        """Right-clicks the icon until its menu shows (see Tolvane.choose_from_tray_menu)."""
        def opened():
            self.session.right_click(self.icon)
            try:
                return wait_for(lambda: next(iter(self.tolvane.popup_windows(self.icon)), None),
                                "the tray menu", timeout=2)
            except TimeoutError:
                return None
        return wait_for(opened, "the tray menu to show on a right-click")

    def menu_closed(self, menu):
        return menu not in self.tolvane.popup_windows(self.icon)

    def stacking(self):
        """The managed windows from bottom to top but the host's own panel, which some hosts
        (tint2) lower and raise as they please."""
        panel = set(self.session.windows(pid=self.session.tray.pid, visible=False))
        return [window for window in self.session.stacking() if window not in panel]

    def test_the_icon_docks_and_shows_its_tip_and_no_window(self):
        self.assertEqual(self.tolvane.clock_windows(), [])
        self.session.run("xdotool", "mousemove", "--window", str(self.icon), "11", "15")
        tip = wait_for(lambda: next(iter(self.tolvane.popup_windows(self.icon)), None),
                       "the tool tip to show")
        # Read until painted: a tip just mapped can still be blank.
        wait_for(lambda: "options" in read_text(self.session, tip), "the tip's text")

    def show_clock_window(self):
        """Double-clicks the icon until the clock window is mapped, and returns it. A click
        that comes right after a window was mapped is sometimes not delivered under Xvfb and
        openbox; a person would simply click again."""
        def shown():
            self.session.double_click(self.icon)
            try:
                return self.tolvane.window(timeout=8)
            except TimeoutError:
                return None
        return wait_for(shown, "the clock window to show on a double-click", timeout=60)

    def test_a_double_click_shows_the_clock_window(self):
        self.show_clock_window()

    def test_the_menu_holds_the_four_commands_and_exit_ends_with_status_zero(self):
        menu = self.open_menu()
        text = read_text(self.session, menu).lower()
        for caption in ("how", "set alarm", "change background picture", "xit"):
            self.assertIn(caption, text)
        self.session.key("x")
        self.assertEqual(self.tolvane.wait_exit(), 0)

    def test_a_right_click_leaves_the_windows_stacked_as_they_were(self):
        clock = self.show_clock_window()
        other = self.session.spawn(["xclock"])
        front = wait_for(lambda: next(iter(self.session.windows(pid=other.pid)), None),
                         "xclock to be mapped")
        self.session.run("xdotool", "windowactivate", "--sync", str(front))
        def in_front():
            stacked = self.stacking()
            return clock in stacked and front in stacked and \
                stacked.index(front) > stacked.index(clock)
        wait_for(in_front, "xclock in front of the clock window")
        before = self.stacking()
        active = self.session.active_window()

        menu = self.open_menu()
        self.session.key("Escape")
        wait_for(lambda: self.menu_closed(menu), "the menu to close on Escape")
        # The menu closes on a click elsewhere too.
        menu = self.open_menu()
        x, y, width, height = self.session.geometry(front)
        self.session.click_at(x + width // 2, y + height // 2)
        wait_for(lambda: self.menu_closed(menu), "the menu to close on a click elsewhere")

        self.assertEqual(self.stacking(), before)
        self.assertEqual(self.session.active_window(), active)


class TrayerTest(HostTest, unittest.TestCase):
    def make_host(self):
        return Trayer()


class Tint2Test(HostTest, unittest.TestCase):
    def make_host(self):
        return Tint2()


class XfcePanelTest(HostTest, unittest.TestCase):
    """The program off the panel's bus, so it docks through XEmbed."""

    def make_host(self):
        return XfcePanel()


class XfcePanelItemTest(HostRestartChecks, unittest.TestCase):
    """The program on the panel's bus: its icon is a StatusNotifierItem that the panel shows,
    with the tip and the menu the program exported."""

    def setUp(self):
        self.host = XfcePanel()
        self.addCleanup(self.host.stop)
        self.session = XSession(host=self.host)
        self.session.start()
        self.addCleanup(self.session.stop)
        # Started after the plugin, or the program may find its XEmbed tray first and dock there.
        wait_for(self.host.hosts_items, "the panel to host items")
        self.tolvane = Tolvane(self.session, env=self.host.env())
        self.addCleanup(self.tolvane.cleanup)
        self.tolvane.start()
        self.wait_icon()

    def wait_icon_gone(self):
        """The item's registration went with the watcher that held it."""

    def wait_icon(self):
        # The program is the only client of the bus that could register an item.
        wait_for(lambda: "/StatusNotifierItem" in self.host.registered_items(),
                 "the item to register with the panel")

    def panel_reads(self, *wanted):
        """Whether the top left of the screen, where the panel shows the item's tip and menu,
        reads wanted (each in lower case)."""
        text = read_text(self.session, crop="400x200+0+0").lower()
        return all(part in text for part in wanted)

    def click_item_until(self, button, shown, what):
        """Clicks the item until shown() is true. The panel draws an item and fetches its menu
        a moment after the item registered; a click before then meets nothing, and a person
        would click again."""
        def clicked():
            self.session.click_at(*XFCE4_PANEL_ITEM, button=button)
            try:
                return wait_for(shown, what, timeout=5)
            except TimeoutError:
                self.session.key("Escape")
                return False
        wait_for(clicked, what + " on a click of the item", timeout=60)

    def test_the_item_shows_its_tip_and_no_window(self):
        self.session.run("xdotool", "mousemove", *map(str, XFCE4_PANEL_ITEM))
        wait_for(lambda: self.panel_reads("right-click for options."), "the item's tip")
        # On a busy machine the panel's plugin can come after the start grace, and the clock
        # window that stood in for it goes back.
        wait_for(lambda: not self.tolvane.clock_windows(), "no clock window")

    def test_a_click_on_the_item_shows_the_clock_window(self):
        # The panel reports a left click as one activation; the icon opens on a double-click.
        self.click_item_until(1, self.tolvane.clock_windows, "the clock window")

    def test_the_panels_menu_holds_the_four_commands_and_exit_ends_with_status_zero(self):
        self.click_item_until(
            3, lambda: self.panel_reads("show", "set alarm", "change background picture", "exit"),
            "the panel's menu of the item")
        self.session.key("x")
        self.assertEqual(self.tolvane.wait_exit(), 0)


class LateHostTest(unittest.TestCase):
    """Started a little before the panel: in the end only the icon, as if started after it."""

    def test_xfce4_panel_started_late_on_x11_gets_only_the_icon(self):
        host = XfcePanel()
        self.addCleanup(host.stop)
        session = XSession(tray=False, host=host)
        session.start()
        self.addCleanup(session.stop)
        # The panel's bus is up before the program, its panel not yet.
        host.command(session)
        tolvane = Tolvane(session, env=host.env())
        self.addCleanup(tolvane.cleanup)
        tolvane.start()
        # No area at first: the clock window stands in for it once the start grace is over.
        tolvane.window()
        session.start_tray()
        # Either kind of icon, whichever the panel offered first; the program is the only
        # client of the bus that could register an item.
        wait_for(lambda: session.tray_icons(tolvane.process.pid)
                 or "/StatusNotifierItem" in host.registered_items(), "the icon")
        wait_for(lambda: not tolvane.clock_windows(), "the clock window to go into the panel")


class WaylandLateHostTest(WaylandDisplay, HostFixture, unittest.TestCase):
    """On Wayland only a StatusNotifierItem host can show the icon, and Qt looks for one once."""

    def start_program(self):
        tolvane = Tolvane(self.session, env=dict(self.program_env(), **self.bus.env))
        self.addCleanup(tolvane.cleanup)
        tolvane.start()
        return tolvane

    def test_a_watcher_within_the_start_grace_gets_the_icon_and_no_window(self):
        tolvane = self.start_program()
        watcher = self.start_watcher()
        watcher.wait_registered()
        expect_never(lambda: self.shown_titled(tolvane, "Tolvane"), "the clock window came up",
                     START_GRACE + ROOM)

    def test_a_watcher_after_the_start_grace_takes_the_clock_window_in(self):
        tolvane = self.start_program()
        wait_for(lambda: self.shown_titled(tolvane, "Tolvane"), "the clock window to stand in")
        watcher = self.start_watcher()
        watcher.wait_registered()
        wait_for(lambda: not self.shown_titled(tolvane, "Tolvane"),
                 "the clock window to go into the area")
        self.assertEqual(watcher.props()["ToolTip"], "Right-click for options.")


if __name__ == "__main__":
    unittest.main()
