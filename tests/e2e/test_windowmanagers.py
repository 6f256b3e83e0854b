# SPDX-License-Identifier: GPL-3.0-or-later
"""The clock window under each window manager of the table in windowmanagers.py, kwin_x11 and
icewm among them, which map a window their own way: on a fresh start the first double-click on
the icon, the first "S&how" and the first second start each leave the window up, and a minimise
the window manager keeps still sends it to the notification area, from where the next
double-click brings it up again. The real program under Xvfb
with trayer, each test in its own session; one CTest per window manager,
e2e_windowmanagers_NAMETest."""

import unittest

from program import Tolvane, started_under
from windowmanagers import WINDOW_MANAGERS
from xsession import expect_never, wait_for

# Long enough for a window manager to have settled what it does with a window it has just
# mapped: a passing state taken for a minimise hid the window well within a second.
SETTLE_SECONDS = 3
SKIP_TASKBAR = "_NET_WM_STATE_SKIP_TASKBAR"


class WindowManagerChecks:
    """Each test starts the program afresh, waits for its icon, and asks for the window once:
    no second attempt, which would hide a first one undone."""

    window_manager = None

    def setUp(self):
        self.session, self.tolvane = started_under(self, self.window_manager())
        self.icon = self.tolvane.icon()

    def window_stays_up(self):
        """The clock window, once mapped and still mapped when the window manager has settled."""
        window = self.tolvane.window()
        expect_never(lambda: not self.session.is_mapped(window),
                     "the clock window went back into the notification area", SETTLE_SECONDS)
        return window

    def skips_taskbar(self, window):
        return SKIP_TASKBAR in self.session.window_property(window, "_NET_WM_STATE")

    def test_the_first_double_click_leaves_the_window_up_and_a_minimise_hides_it(self):
        self.session.double_click(self.icon)
        window = self.window_stays_up()
        wait_for(lambda: not self.skips_taskbar(window), "the taskbar button to come")
        self.session.minimize(window)
        wait_for(lambda: not self.tolvane.clock_windows(), "the minimised window to go")
        self.assertEqual(self.session.tray_icons(self.tolvane.process.pid), [self.icon])
        # Minimised once, the window is mapped again the same way.
        self.session.double_click(self.icon)
        self.window_stays_up()

    def test_the_first_show_leaves_the_window_up_without_its_taskbar_button(self):
        self.tolvane.choose_from_tray_menu("h")
        window = self.window_stays_up()
        self.assertTrue(self.skips_taskbar(window))

    def test_the_first_second_start_leaves_the_window_up_with_its_taskbar_button(self):
        second = Tolvane(self.session, home=self.tolvane.home)
        second.start()
        self.assertEqual(second.wait_exit(), 0)
        window = self.window_stays_up()
        wait_for(lambda: not self.skips_taskbar(window), "the taskbar button to come")


for _name, _manager in WINDOW_MANAGERS.items():
    globals()[_name + "Test"] = type(_name + "Test", (WindowManagerChecks, unittest.TestCase),
                                     {"window_manager": _manager})


if __name__ == "__main__":
    unittest.main()
