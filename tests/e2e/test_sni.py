# SPDX-License-Identifier: GPL-3.0-or-later
"""A Qt tray icon (sniprobe) on a StatusNotifierItem host: our own watcher (sniwatcher) on a
private session bus, under Xvfb and under weston's headless Wayland backend. Each test has its
own display session, HOME and bus."""

import os
import subprocess
import unittest

from dbussession import CommandError, DBusSession, HostFixture, Lines, SniWatcher
from westonsession import WestonSession
from xsession import XSession, wait_for

PROBE_ICON = "16x16#ff1e90ff"  # the probe's plain square, as the host receives its pixels
PROBE_MENU = ["S_how", "_Set Alarm", None, "E_xit"]  # exported labels; None for the separator


class SniTestBase(HostFixture):
    """The tests, run on each platform by the classes below."""

    def start_probe(self, *arguments):
        process = self.session.spawn([os.environ["SNIPROBE"], *arguments], env=self.bus.env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        return Lines(process)

    def test_the_item_registers_with_its_tip_and_icon(self):
        watcher = self.start_watcher()
        probe = self.start_probe()
        probe.wait_for_line("available true")
        item = watcher.wait_registered()
        self.assertEqual(watcher.items(), [item])
        props = watcher.props()
        self.assertEqual(props["ToolTip"], "Probe tip")
        self.assertIn(PROBE_ICON, props["IconPixmap"].split(","))
        self.assertEqual(props["IconName"], "")
        self.assertEqual(props["Status"], "Active")
        self.assertEqual(props["Title"], "sniprobe")
        self.assertEqual(props["Menu"], "/MenuBar")

    def test_each_click_on_the_item_reaches_the_program_as_one_activation(self):
        watcher = self.start_watcher()
        probe = self.start_probe()
        watcher.wait_registered()
        rows = [
            # A host's left click: Qt reports it as Trigger, and two in a row never make a
            # DoubleClick, so a program waiting for one would never react.
            ("activate 10 10", "Trigger"),
            ("activate 10 10", "Trigger"),
            # A middle click.
            ("secondary 10 10", "MiddleClick"),
            # A host asking the item to show its own menu (hosts only do that without an
            # exported menu).
            ("contextmenu 10 10", "Context"),
        ]
        for command, reason in rows:
            with self.subTest(command=command):
                start = len(probe)
                watcher.command(command)
                self.assertEqual(probe.wait_for_line(lambda line: line.startswith("activated "),
                                                     start=start), "activated " + reason)
        self.assertNotIn("activated DoubleClick", probe.since())

    def test_the_exported_menu_lists_the_actions_and_a_click_triggers_one(self):
        watcher = self.start_watcher()
        probe = self.start_probe()
        watcher.wait_registered()
        self.assertEqual([label for _, label in watcher.menu()], PROBE_MENU)
        probe.wait_for_line("aboutToShow")
        watcher.click("_Set Alarm")
        probe.wait_for_line("triggered &Set Alarm")
        watcher.click("E_xit")
        probe.wait_for_line("triggered E&xit")
        self.assertEqual(probe.process.wait(20), 0)

    def test_without_a_context_menu_no_menu_is_exported(self):
        watcher = self.start_watcher()
        self.start_probe("--no-menu")
        watcher.wait_registered()
        self.assertEqual(watcher.props()["Menu"], "/NO_DBUSMENU")
        with self.assertRaises(CommandError):
            watcher.menu()

    def test_the_item_leaves_with_its_program(self):
        watcher = self.start_watcher()
        probe = self.start_probe()
        item = watcher.wait_registered()
        probe.send("quit")
        self.assertEqual(probe.process.wait(20), 0)
        watcher.wait_unregistered(item)
        self.assertEqual(watcher.items(), [])

    def test_a_new_tip_reaches_the_host(self):
        watcher = self.start_watcher()
        probe = self.start_probe()
        watcher.wait_registered()
        probe.send("tip Right-click for options.")
        wait_for(lambda: watcher.props()["ToolTip"] == "Right-click for options.",
                 "the new tip to reach the host")

    def test_a_hidden_icon_leaves_the_host_and_comes_back_when_shown(self):
        watcher = self.start_watcher()
        probe = self.start_probe()
        first = watcher.wait_registered()
        probe.send("hide")
        watcher.wait_unregistered(first)
        self.assertEqual(watcher.items(), [])
        start = len(watcher.output)
        probe.send("show")
        second = watcher.wait_registered(start=start)
        self.assertEqual(watcher.items(), [second])
        self.assertEqual(watcher.props()["ToolTip"], "Probe tip")
        watcher.activate()
        probe.wait_for_line("activated Trigger")

    def availability(self, probe):
        start = len(probe)
        probe.send("available")
        return probe.wait_for_line(lambda line: line.startswith("available "), start=start)

    def test_the_item_registers_again_with_a_watcher_that_comes_back(self):
        watcher = self.start_watcher()
        probe = self.start_probe()
        watcher.wait_registered()
        self.assertEqual(watcher.quit(), 0)
        # Once Qt has chosen D-Bus, the tray is there exactly while the watcher is.
        wait_for(lambda: self.availability(probe) == "available false",
                 "the tray to be reported gone")
        watcher = self.start_watcher()
        watcher.wait_registered()
        self.assertEqual(self.availability(probe), "available true")
        self.assertEqual(watcher.props()["ToolTip"], "Probe tip")
        watcher.activate()

    def test_a_watcher_started_after_the_program_is_not_used(self):
        # Qt decides once, when the first tray icon is made, whether a host exists.
        probe = self.start_probe()
        probe.wait_for_line("available false")
        watcher = self.start_watcher()
        self.assertEqual(self.availability(probe), "available false")
        self.assertEqual(watcher.items(), [])


class WatcherTest(unittest.TestCase):
    """The watcher's own D-Bus face, as other item and host implementations see it."""

    def setUp(self):
        self.bus = DBusSession()
        self.bus.start()
        self.addCleanup(self.bus.stop)
        self.watcher = SniWatcher(self.bus)
        self.watcher.start()
        self.addCleanup(self.watcher.stop)

    def dbus_send(self, *arguments):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher",
             "/StatusNotifierWatcher", *arguments],
            env=dict(os.environ, **self.bus.env), capture_output=True, text=True, timeout=20,
            check=True)
        return result.stdout

    def watcher_property(self, name):
        return self.dbus_send("org.freedesktop.DBus.Properties.Get",
                              "string:org.kde.StatusNotifierWatcher", "string:" + name)

    def test_it_says_a_host_is_registered(self):
        # Without that, Qt does not use D-Bus for its tray icons at all.
        self.assertIn("boolean true", self.watcher_property("IsStatusNotifierHostRegistered"))
        self.assertIn("int32 0", self.watcher_property("ProtocolVersion"))

    def test_an_item_registered_by_object_path_belongs_to_its_caller_until_it_leaves(self):
        # Some item implementations pass their object path rather than a service name.
        self.dbus_send("org.kde.StatusNotifierWatcher.RegisterStatusNotifierItem",
                       "string:/org/example/Item")
        item = self.watcher.wait_registered()
        self.assertTrue(item.startswith(":") and item.endswith("/org/example/Item"), item)
        # dbus-send has left the bus by now, so the item goes with it.
        self.watcher.wait_unregistered(item)
        self.assertNotIn("/org/example/Item",
                         self.watcher_property("RegisteredStatusNotifierItems"))


class X11SniTest(SniTestBase, unittest.TestCase):
    """Under Xvfb with no XEmbed notification area, so the item is all there is."""

    def start_display(self):
        session = XSession(tray=False)
        session.start()
        session.env["QT_QPA_PLATFORM"] = "xcb"
        return session


class WaylandSniTest(SniTestBase, unittest.TestCase):
    """Under weston's headless backend: no XEmbed at all there."""

    def start_display(self):
        session = WestonSession()
        session.start()
        return session


if __name__ == "__main__":
    unittest.main()
