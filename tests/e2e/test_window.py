# SPDX-License-Identifier: GPL-3.0-or-later
"""The clock window and the About box as window managers and docks see them: their size with a
large picture, their class (and on Wayland their app id) against the launcher's, their frame's
buttons, and a clean start under xfwm4. The real program under Xvfb with trayer, or under
weston, each test in its own session."""

import os
import struct
import tempfile
import unittest

from program import Tolvane, started_under
from westonsession import WestonSession
from windowmanagers import Xfwm
from xsession import Openbox, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
# Seeds of the metafile fuzzer, written by the unit tests' builders: a dashed pen wider than the
# picture along Bezier curves, and dashes of a pixel along a polyline down and up the picture.
DASHED_FILES = [os.path.join(HERE, "..", "fuzz", "metafile", name)
                for name in ("gen-dashed-wide-beziers.emf", "gen-dashed-long-polyline.emf")]
LAUNCHER = os.path.join(HERE, "..", "..", "resources", "org.example.Tolvane.desktop")


def write_bmp(path, width, height, rgb):
    """Writes a 24-bit bitmap of one colour."""
    row = bytes([rgb[2], rgb[1], rgb[0]]) * width
    row += b"\0" * (-len(row) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def launcher_key(name):
    with open(LAUNCHER, encoding="utf-8") as source:
        for line in source:
            if line.startswith(name + "="):
                return line.rstrip("\n").split("=", 1)[1]
    return None


class WindowTest(unittest.TestCase):
    window_manager = Openbox

    def setUp(self):
        self.session, self.tolvane = started_under(self, self.window_manager())

    def show_window(self):
        def shown():
            self.session.double_click(self.tolvane.icon())
            try:
                return self.tolvane.window(timeout=8)
            except TimeoutError:
                return None
        return wait_for(shown, "the clock window to show on a double-click", timeout=60)

    def hide_window(self):
        # Edit is the second menu; Minimize is its last item and has no access letter.
        self.session.key("alt+e", "Up", "Return")
        wait_for(lambda: not self.tolvane.clock_windows(), "the clock window to go")

    def size(self, window):
        return self.session.geometry(window)[2:]


class OpenboxTest(WindowTest):
    def test_a_larger_picture_is_cut_off_and_the_window_keeps_its_size_and_shrinks(self):
        window = self.show_window()
        size = self.size(window)
        folder = tempfile.mkdtemp(prefix="tolvane-picture-")
        photo = os.path.join(folder, "photo.bmp")
        write_bmp(photo, 1024, 768, (0, 170, 0))
        shot = os.path.join(folder, "window.png")

        self.tolvane.choose_from_tray_menu("c")
        self.tolvane.dialog("Open Picture")
        self.session.run("xdotool", "type", "--delay", "20", photo)
        self.session.key("Return")

        def picture_drawn():
            self.session.screenshot(window, shot)
            corner = self.session.run("convert", shot, "-crop", "1x1+%d+%d" % (size[0] - 2,
                                                                               size[1] - 2),
                                      "-format", "%[hex:p{0,0}]", "info:")
            return corner.strip().startswith("00AA00")
        wait_for(picture_drawn, "the picture to fill the window")
        self.assertEqual(self.size(window), size)
        self.assertFalse(self.metafile_player_loaded(), "a bitmap loaded the metafile player")

        smaller = (size[0] - 60, size[1] - 40)
        self.session.run("xdotool", "windowsize", str(window), *map(str, smaller))
        wait_for(lambda: self.size(window) == smaller, "the window to be made smaller")
        # Nothing of the dialog is left on the screen, though its completions come late.
        self.assertEqual(self.tolvane.popup_windows(self.tolvane.icon()), [])

    def metafile_player_loaded(self):
        return any(path.endswith("/tolvane-metafile.so") for path in self.tolvane.mapped_files())

    def choose_picture(self, path):
        self.tolvane.choose_from_tray_menu("c")
        self.tolvane.dialog("Open Picture")
        self.session.key("ctrl+a")
        self.session.run("xdotool", "type", "--delay", "20", path)
        self.session.key("Return")

    def test_dashed_wide_pens_are_drawn_or_refused_while_the_clock_goes_on(self):
        # Each of these files once kept the program busy for minutes: drawn now, or refused
        # with the message of every metafile that asks for too much drawing.
        window = self.show_window()
        folder = tempfile.mkdtemp(prefix="tolvane-dashes-")
        shot = os.path.join(folder, "window.png")

        def mostly_red():
            self.session.screenshot(window, shot)
            green = self.session.run("convert", shot, "-format", "%[fx:mean.g]", "info:")
            return float(green) < 0.8
        self.assertFalse(self.metafile_player_loaded())
        for path in DASHED_FILES:
            self.choose_picture(path)
            wait_for(mostly_red, "%s to be drawn" % os.path.basename(path))
        self.assertTrue(self.metafile_player_loaded())
        # The polyline once more with its pen made solid: 800 page-high edges in every row.
        solid = os.path.join(folder, "solid-polyline.emf")
        with open(DASHED_FILES[1], "rb") as source:
            data = source.read()
        with open(solid, "wb") as out:
            out.write(data.replace(struct.pack("<I", 0x00012207), struct.pack("<I", 0x00012200), 1))
        self.choose_picture(solid)
        box = wait_for(lambda: [w for w in self.tolvane.top_level_windows("^Tolvane$")
                                if w != window], "the message")[0]
        self.session.wait_for_text(box, "Metafile is not valid.")
        self.session.key("Return")
        wait_for(lambda: self.tolvane.clock_windows() == [window], "the message to close")

    def test_the_window_class_is_the_one_the_launcher_names(self):
        window = self.show_window()
        wm_class = self.session.window_property(window, "WM_CLASS")
        self.assertEqual(wm_class,
                         'WM_CLASS(STRING) = "tolvane", "%s"' % launcher_key("StartupWMClass"))

    def test_the_about_box_can_be_minimised_maximised_and_resized(self):
        self.show_window()
        self.session.key("alt+h", "a")
        about = self.tolvane.dialog("About")
        actions = self.session.window_property(about, "_NET_WM_ALLOWED_ACTIONS")
        for action in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE", "CLOSE"):
            self.assertIn("_NET_WM_ACTION_" + action, actions)


class WaylandTest(unittest.TestCase):
    def test_the_app_id_is_the_launchers_name(self):
        session = WestonSession()
        session.start()
        self.addCleanup(session.stop)
        # No notification area there, so the clock window comes up at start.
        tolvane = Tolvane(session, env={"WAYLAND_DEBUG": "1"})
        self.addCleanup(tolvane.cleanup)
        tolvane.start()
        app_id = os.path.splitext(os.path.basename(LAUNCHER))[0]
        wait_for(lambda: 'set_app_id("%s")' % app_id in tolvane.stderr(),
                 "the clock window to name its app id")


class XfwmTest(WindowTest):
    window_manager = Xfwm

    def test_showing_and_hiding_gives_no_warning(self):
        for _ in range(3):
            self.show_window()
            self.hide_window()
        self.assertNotIn("QXcbWindow", self.tolvane.stderr())


if __name__ == "__main__":
    unittest.main()
