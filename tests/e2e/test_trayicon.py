# SPDX-License-Identifier: GPL-3.0-or-later
"""The tray icon component in a real X session: trayprobe (a form owning a TTrayIcon) under
Xvfb, openbox and trayer."""

import os
import subprocess
import threading
import unittest

from xsession import XSession, wait_for

PROBE = os.environ.get("TRAYPROBE", "trayprobe")
HINT = "Right-click for options."


class Probe:
    """The running trayprobe: its output lines as they come, and its commands."""

    def __init__(self, session):
        self.process = session.spawn([PROBE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1, env={"QT_QPA_PLATFORM": "xcb"})
        self.pid = self.process.pid
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        self.expect("ready")

    def _read(self):
        with self.process.stdout:
            for line in self.process.stdout:
                with self._lock:
                    self._lines.append(line.rstrip("\n"))

    def expect(self, prefix):
        """Waits for an output line starting with prefix, takes it and returns it."""
        def take():
            with self._lock:
                for line in self._lines:
                    if line.startswith(prefix):
                        self._lines.remove(line)
                        return line
            return None
        return wait_for(take, "trayprobe to print %r" % prefix)

    def said(self, prefix):
        """Whether an output line starting with prefix has come and not been taken."""
        with self._lock:
            return any(line.startswith(prefix) for line in self._lines)

    def command(self, command):
        """Sends a command and waits until the probe has carried it out."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self.expect("done " + command)

    def form_window(self):
        self.process.stdin.write("window\n")
        self.process.stdin.flush()
        return int(self.expect("window ").split()[1])


class TrayIconTest(unittest.TestCase):
    def setUp(self):
        self.session = XSession()
        self.session.start()
        self.addCleanup(self.session.stop)
        self.probe = Probe(self.session)
        self.icon = self.session.find_tray_icon(self.probe.pid)
        self.form = self.probe.form_window()

    def skips_taskbar(self):
        return "_NET_WM_STATE_SKIP_TASKBAR" in self.session.window_property(
            self.form, "_NET_WM_STATE")

    def wait_mapped(self, window, mapped=True):
        wait_for(lambda: self.session.is_mapped(window) == mapped,
                 "window %d to be %s" % (window, "mapped" if mapped else "unmapped"))

    def restore_by_double_click(self):
        self.session.double_click(self.icon)
        self.probe.expect("OnDblClick")
        self.wait_mapped(self.form)
        wait_for(lambda: not self.skips_taskbar(), "the form to be back on the taskbar")

    def popup_menu(self):
        """Right-clicks the icon and returns the menu's window once it is mapped."""
        self.session.right_click(self.icon)
        self.probe.expect("menu shown")
        others = {self.icon, self.form}
        return wait_for(lambda: next((window for window in self.session.windows(pid=self.probe.pid)
                                      if window not in others), None), "the menu to be mapped")

    def test_starts_with_only_the_icon_which_shows_its_tip(self):
        self.assertFalse(self.session.is_mapped(self.form))
        self.session.run("xdotool", "mousemove", "--window", str(self.icon), "11", "15")
        others = {self.icon, self.form}
        tip = wait_for(lambda: next((window for window in self.session.windows(pid=self.probe.pid)
                                     if window not in others), None), "the tool tip to show")
        self.session.wait_for_text(tip, "options")

    def test_double_click_restores_the_application_and_fires_the_event(self):
        self.assertTrue(self.skips_taskbar() or not self.session.is_mapped(self.form))
        self.restore_by_double_click()

    def test_hiding_the_owner_hides_the_application(self):
        self.restore_by_double_click()
        self.probe.command("hide")
        self.wait_mapped(self.form, False)
        # Shown again without the icon's restore, the form stays off the taskbar: the
        # application went with it.
        self.probe.command("show")
        self.wait_mapped(self.form)
        wait_for(self.skips_taskbar, "the form to skip the taskbar")

    def test_minimising_the_owner_from_its_frame_hides_the_application(self):
        self.restore_by_double_click()
        self.session.minimize(self.form)
        self.wait_mapped(self.form, False)
        # Right after openbox iconified the form and the component withdrew it, openbox now and
        # then keeps the next map for itself; asking once more brings the form up. (Known: seen
        # about once in eight runs on two busy cores.)
        def shown():
            self.probe.command("show")
            try:
                self.wait_mapped(self.form)
                return True
            except TimeoutError:
                return False
        wait_for(shown, "the form to be shown again", timeout=60)
        wait_for(self.skips_taskbar, "the form to skip the taskbar")

    def test_right_click_pops_the_menu_at_the_cursor_and_a_key_chooses(self):
        menu = self.popup_menu()
        x, y, width, height = self.session.geometry(menu)
        cursor_x, cursor_y = self.session.mouse_location()
        # Qt keeps the menu on the screen: it opens below the cursor, to either side.
        self.assertLessEqual(abs(y - cursor_y), 4)
        self.assertTrue(x - 4 <= cursor_x <= x + width + 4, (x, width, cursor_x))
        self.session.key("g")
        self.probe.expect("menu greet")
        self.wait_mapped(menu, False)

    def test_a_clicked_menu_item_runs_its_command(self):
        menu = self.popup_menu()
        x, y, width, _ = self.session.geometry(menu)
        self.session.click_at(x + width // 2, y + 12)
        self.probe.expect("menu show")
        self.wait_mapped(self.form)

    def test_destroying_the_component_removes_the_icon(self):
        self.probe.command("destroy")
        wait_for(lambda: not self.session.tray_icons(self.probe.pid), "the icon to go")

    def test_the_icon_comes_back_when_the_notification_area_restarts(self):
        self.session.stop_tray()
        wait_for(lambda: not self.session.tray_icons(self.probe.pid), "the icon to go")
        self.probe.expect("area gone")
        self.session.start_tray()
        self.probe.expect("area available")
        self.icon = self.session.find_tray_icon(self.probe.pid)
        self.restore_by_double_click()


if __name__ == "__main__":
    unittest.main()
