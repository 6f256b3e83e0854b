# SPDX-License-Identifier: GPL-3.0-or-later
"""Tolvane end to end, as a person uses it: the real program under Xvfb with openbox and the
trayer notification area, a private PulseAudio server and, where the minute matters, a faked
clock. Each test has its own X session, HOME and sound server."""

import os
import pwd
import re
import shlex
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

from program import (BEFORE_THE_ALARM, SoundServer, Tolvane, faketime_library, write_fixed_zone,
                     write_one_hertz, write_tone)
from xsession import XSession, expect_never, wait_for


class ProgramTest(unittest.TestCase):
    tray = True

    def setUp(self):
        self.session = XSession(tray=self.tray)
        self.session.start()
        self.addCleanup(self.session.stop)
        self.sound = SoundServer()
        self.sound.start()
        self.addCleanup(self.sound.stop)
        self.tone = os.path.join(tempfile.mkdtemp(prefix="tolvane-tone-"), "tone.wav")
        write_tone(self.tone)

    def tolvane(self, **options):
        tolvane = Tolvane(self.session, sound=self.sound, **options)
        self.addCleanup(tolvane.cleanup)
        return tolvane

    def net_wm_state(self, window):
        return self.session.window_property(window, "_NET_WM_STATE")

    def show_window(self, tolvane):
        # After the frame's minimise button, openbox now and then keeps the next map for
        # itself (about once in eight runs on two busy cores); a second double-click, as a
        # person would give, brings the window up.
        def shown():
            self.session.double_click(tolvane.icon())
            try:
                return tolvane.window(timeout=8)
            except TimeoutError:
                return None
        return wait_for(shown, "the clock window to show on a double-click", timeout=60)

    def wait_unmapped(self, tolvane):
        wait_for(lambda: not tolvane.clock_windows(), "the clock window to go")


class TrayTest(ProgramTest):
    def test_starts_with_only_the_tray_icon(self):
        tolvane = self.tolvane()
        tolvane.start("--any", "argument")
        tolvane.icon()
        windows = tolvane.top_level_windows("")
        self.assertEqual(windows, [], [self.session.run("xwininfo", "-id", str(window))
                                       for window in windows])

    def test_idles_without_the_sound_libraries_and_the_metafile_player(self):
        tolvane = self.tolvane()
        tolvane.start()
        tolvane.icon()
        module_files = [path for path in tolvane.mapped_files() if re.search(
            r"/(libpulse|libsndfile|tolvane-sound|tolvane-metafile)[^/]*$", path)]
        self.assertEqual(module_files, [])

    def test_shows_its_window_without_image_plugins(self):
        # Its pictures are decoded by Qt's own readers; the menu bar's overflow arrow once
        # made Qt load every image-format plugin and the SVG libraries to guess a PNG.
        tolvane = self.tolvane()
        tolvane.start()
        self.show_window(tolvane)
        plugins = [path for path in tolvane.mapped_files()
                   if re.search(r"/(imageformats|iconengines)/|/libQt6Svg[^/]*$", path)]
        self.assertEqual(plugins, [])

    def test_a_double_click_shows_the_window_at_normal_size_with_its_taskbar_entry(self):
        tolvane = self.tolvane()
        tolvane.start()
        window = self.show_window(tolvane)
        state = self.net_wm_state(window)
        self.assertNotIn("_NET_WM_STATE_HIDDEN", state)
        self.assertNotIn("_NET_WM_STATE_MAXIMIZED", state)
        wait_for(lambda: "_NET_WM_STATE_SKIP_TASKBAR" not in self.net_wm_state(window),
                 "the taskbar entry to come back")
        _, _, width, _ = self.session.geometry(window)
        self.assertGreaterEqual(width, 255)

    def test_minimize_and_the_minimise_button_leave_only_the_icon(self):
        tolvane = self.tolvane()
        tolvane.start()
        self.show_window(tolvane)
        # Edit is the second menu; Minimize is its last item and has no access letter.
        self.session.key("alt+e", "Up", "Return")
        self.wait_unmapped(tolvane)
        self.assertTrue(self.session.tray_icons(tolvane.process.pid))

        window = self.show_window(tolvane)
        self.session.minimize(window)
        self.wait_unmapped(tolvane)
        self.assertTrue(self.session.tray_icons(tolvane.process.pid))

        # The icon brings it back at normal size.
        window = self.show_window(tolvane)
        self.assertNotIn("_NET_WM_STATE_HIDDEN", self.net_wm_state(window))

    def test_exit_from_the_pop_up_menu_ends_with_status_zero(self):
        tolvane = self.tolvane()
        tolvane.start()
        icon = tolvane.icon()
        tolvane.choose_from_tray_menu("x")
        self.assertEqual(tolvane.wait_exit(), 0)
        self.assertNotIn(icon, self.session.windows())

    def test_exit_while_the_alarm_dialog_is_open_cancels_it_and_ends(self):
        tolvane = self.tolvane()
        tolvane.write_settings("06:00", "AM", self.tone)
        tolvane.start()
        tolvane.choose_from_tray_menu("s")
        tolvane.dialog("Set Alarm")
        self.session.key("Delete")
        # The menu still answers while the dialog is open, and the dialog closes as cancelled.
        tolvane.choose_from_tray_menu("x")
        self.assertEqual(tolvane.wait_exit(), 0)
        self.assertIn("Time=06:00", tolvane.read_settings())

    def test_a_second_start_brings_the_window_up_and_ends(self):
        first = self.tolvane()
        first.start()
        first.icon()
        second = Tolvane(self.session, sound=self.sound, home=first.home)
        second.start()
        self.assertEqual(second.wait_exit(), 0)
        first.window()
        self.assertIsNone(first.process.poll())

    def test_a_read_only_runtime_folder_does_not_keep_it_from_starting(self):
        home = tempfile.mkdtemp(prefix="tolvane-home-")
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        tolvane = self.tolvane(home=home, binary=self.program_with_read_only_folder(runtime))
        tolvane.start()
        tolvane.icon()
        self.assertIsNone(tolvane.process.poll())
        notices = [line for line in tolvane.stderr().splitlines()
                   if line.startswith("tolvane: ")]
        self.assertEqual(len(notices), 1, notices)
        self.assertIn(os.path.join(runtime, "tolvane.lock"), notices[0])

    def program_with_read_only_folder(self, folder):
        """The program, started with folder mounted read-only in a mount namespace of its own
        (as root, or as root of a user namespace of its own); it keeps its process id."""
        scripts = tempfile.mkdtemp(prefix="tolvane-launcher-")
        self.addCleanup(shutil.rmtree, scripts, True)
        launcher = os.path.join(scripts, "tolvane")
        namespaces = "-m" if os.geteuid() == 0 else "-r -m"
        with open(launcher, "w") as out:
            out.write("#!/bin/sh\n"
                      "exec unshare %s sh -ec 'mount --bind \"$1\" \"$1\"; "
                      "mount -o remount,bind,ro \"$1\"; exec \"$2\"' sh %s %s\n"
                      % (namespaces, shlex.quote(folder),
                         shlex.quote(os.environ["TOLVANE_BINARY"])))
        os.chmod(launcher, 0o755)
        return launcher

    def test_the_clock_comes_up_when_the_area_goes_and_its_icon_docks_again(self):
        tolvane = self.tolvane()
        tolvane.start()
        tolvane.icon()
        self.session.stop_tray()
        # Hidden in an area that is gone, the clock could not be reached.
        tolvane.window()
        self.session.start_tray()
        icon = tolvane.icon()
        # Docked once in the new area, and it answers.
        self.assertEqual(self.session.tray_icons(tolvane.process.pid), [icon])
        tolvane.choose_from_tray_menu("x")
        self.assertEqual(tolvane.wait_exit(), 0)


class AlarmTest(ProgramTest):
    def test_the_alarm_sounds_five_times_in_its_minute_and_then_never(self):
        tolvane = self.tolvane(start_at=BEFORE_THE_ALARM)
        tolvane.write_settings("07:05", "AM", self.tone)
        tolvane.start()
        tolvane.icon()
        wait_for(lambda: self.sound.plays() >= 5, "five plays", timeout=40)
        # The rest of the minute 07:05 and the first seconds of 07:06.
        tolvane.wait_until_running_for(73)
        self.assertEqual(self.sound.plays(), 5)

    def test_started_inside_the_alarm_minute_three_plays_then_five(self):
        tolvane = self.tolvane(start_at="2026-03-05 07:05:40")
        tolvane.write_settings("07:05", "AM", self.tone)
        tolvane.start()
        wait_for(lambda: self.sound.plays() >= 8, "three plays and five more", timeout=40)
        tolvane.wait_until_running_for(23)
        self.assertEqual(self.sound.plays(), 8)

    def test_an_alarm_set_with_the_keyboard_is_stored_and_sounds(self):
        tolvane = self.tolvane(start_at="2026-03-05 07:04:30")
        tolvane.start()
        tolvane.choose_from_tray_menu("s")
        tolvane.dialog("Set Alarm")
        # Time field first, then AM/PM, then the path; Enter presses OK. Typed at once, as the
        # dialog opens for the first time: the field starts at its first position.
        self.session.key(*"0705", "Tab", "a", "Tab")
        self.session.run("xdotool", "type", "--delay", "20", self.tone)
        self.session.key("Return")
        wait_for(lambda: os.path.exists(tolvane.settings_path), "the settings file")
        settings = tolvane.read_settings()
        self.assertIn("[Tolvane]", settings)
        self.assertIn("Time=07:05\n", settings)
        self.assertIn("AM/PM=AM\n", settings)
        self.assertIn("Wav File=%s\n" % self.tone, settings)
        wait_for(lambda: self.sound.plays() >= 5, "the alarm to sound", timeout=60)

    def test_without_its_sound_module_the_alarm_shows_one_error(self):
        # The program's file alone, as after an installation that lost the module.
        folder = tempfile.mkdtemp(prefix="tolvane-alone-")
        self.addCleanup(shutil.rmtree, folder, True)
        binary = os.path.join(folder, "bin", "tolvane")
        os.makedirs(os.path.dirname(binary))
        shutil.copy2(os.environ["TOLVANE_BINARY"], binary)
        tolvane = self.tolvane(start_at=BEFORE_THE_ALARM, binary=binary)
        tolvane.write_settings("07:05", "AM", self.tone)
        tolvane.start()
        tolvane.icon()
        tolvane.dialog("Tolvane")
        self.session.key("Return")
        wait_for(lambda: not tolvane.top_level_windows("^Tolvane$"), "the error box to close")
        # The alarm's minute goes on ticking, each tick a play, and none brings up another box.
        tolvane.wait_until_running_for(tolvane.seconds_since_start() + 5)
        self.assertEqual(tolvane.top_level_windows("^Tolvane$"), [])
        self.assertEqual(self.sound.plays(), 0)

    def test_a_one_hertz_file_plays_the_default_sound_and_the_clock_goes_on(self):
        # 1000 frames at 1 Hz played for 1000 s, five times, with no clock, menu or Exit.
        odd = os.path.join(os.path.dirname(self.tone), "one-hertz.wav")
        write_one_hertz(odd)
        tolvane = self.tolvane(start_at=BEFORE_THE_ALARM)
        tolvane.write_settings("07:05", "AM", odd)
        tolvane.start()
        tolvane.icon()
        # The default sound in its place, five times (some 6 s each with the sound theme).
        wait_for(lambda: self.sound.plays() >= 5, "five plays", timeout=90)
        tolvane.choose_from_tray_menu("x")
        self.assertEqual(tolvane.wait_exit(), 0)
        self.assertEqual(self.sound.plays(), 5)

    def test_without_a_sound_server_the_alarm_shows_one_error_saying_why(self):
        tolvane = self.tolvane(start_at=BEFORE_THE_ALARM,
                               env={"PULSE_SERVER": "unix:/nonexistent"})
        tolvane.write_settings("07:05", "AM", self.tone)
        tolvane.start()
        tolvane.icon()
        # After the alarm's five plays, which all fail at once: one box, not five.
        box = tolvane.dialog("Tolvane", timeout=40)
        self.assertEqual(tolvane.top_level_windows("^Tolvane$"), [box])
        text = self.session.wait_for_text(box, "could not be heard")
        self.assertIn("no sound server is running", text)
        self.session.key("Return")
        wait_for(lambda: not tolvane.top_level_windows("^Tolvane$"), "the error box to close")
        # The rest of the minute tells nothing more, and the clock turns to the next one.
        tolvane.wait_until_running_for(tolvane.seconds_since_start() + 5)
        self.assertEqual(tolvane.top_level_windows("^Tolvane$"), [])
        window = self.show_window(tolvane)
        tolvane.wait_until_running_for(72)
        wait_for(lambda: "7:06" in self.session.window_text(window), "the clock to show 7:06")
        self.assertEqual(tolvane.top_level_windows("^Tolvane$"), [window])


class MissedAlarmTest(ProgramTest):
    """The faked clock moved on while the program runs, as a suspend or a change of the system
    time moves it."""

    def started_before_the_alarm(self):
        tolvane = self.tolvane(start_at="2026-03-05 07:00:00", movable_clock=True)
        tolvane.write_settings("07:05", "AM", self.tone)
        tolvane.start()
        tolvane.icon()
        # Ticks have looked at the clock before it moves.
        tolvane.wait_until_running_for(3)
        return tolvane

    def test_a_clock_that_jumps_over_the_alarm_minute_tells_once_and_the_alarm_stays_armed(self):
        tolvane = self.started_before_the_alarm()
        tolvane.set_clock("2026-03-05 07:06:10")
        box = tolvane.dialog("Tolvane")
        text = self.session.wait_for_text(box, "The alarm set for 07:05 AM did not sound")
        self.assertIn("asleep or its clock jumped past it", text)
        self.session.key("Return")
        wait_for(lambda: not tolvane.top_level_windows("^Tolvane$"), "the error box to close")
        # Told once, and not played late.
        tolvane.wait_until_running_for(tolvane.seconds_since_start() + 4)
        self.assertEqual(tolvane.top_level_windows("^Tolvane$"), [])
        self.assertEqual(self.sound.plays(), 0)
        # Still armed: the next day's 07:05 sounds it.
        tolvane.set_clock("2026-03-06 07:04:57")
        wait_for(lambda: self.sound.plays() >= 5, "five plays on the next day", timeout=40)
        self.assertEqual(tolvane.top_level_windows("^Tolvane$"), [])

    def test_a_clock_that_jumps_to_just_before_the_alarm_minute_sounds_it_and_tells_nothing(self):
        tolvane = self.started_before_the_alarm()
        tolvane.set_clock("2026-03-05 07:04:57")
        wait_for(lambda: self.sound.plays() >= 5, "five plays", timeout=40)
        tolvane.wait_until_running_for(tolvane.seconds_since_start() + 3)
        self.assertEqual(tolvane.top_level_windows("^Tolvane$"), [])
        self.assertEqual(self.sound.plays(), 5)


class AlarmDialogTest(ProgramTest):
    def test_a_time_that_can_never_sound_is_refused_and_a_one_digit_hour_gets_its_zero(self):
        tolvane = self.tolvane()
        tolvane.write_settings("06:00", "AM", self.tone)
        before = tolvane.read_settings()
        tolvane.start()
        tolvane.choose_from_tray_menu("s")
        dialog = tolvane.dialog("Set Alarm")
        self.session.key(*"1375", "Return")
        box = tolvane.dialog("Tolvane")
        self.session.wait_for_text(box, "the hour must be 1 to 12, not 13")
        self.assertEqual(tolvane.read_settings(), before)
        self.session.key("Return")
        # Back in the dialog, still open, typing replaces the refused time from its start.
        self.assertEqual(tolvane.dialog("Set Alarm"), dialog)
        self.session.key("7", "colon", "3", "0", "Return")
        wait_for(lambda: not tolvane.top_level_windows("^Set Alarm$"), "the dialog to close")
        self.assertIn("Time=07:30\n", tolvane.read_settings())


class DateTest(ProgramTest):
    def test_after_a_suspend_over_midnight_the_date_is_today_s(self):
        tolvane = self.tolvane(start_at="2026-03-05 22:00:00", movable_clock=True)
        tolvane.start()
        window = self.show_window(tolvane)
        wait_for(lambda: "3/5/2026" in self.session.window_text(window), "the date of 5 March")
        # Woken at seven: no tick ran in the minute after midnight.
        tolvane.set_clock("2026-03-06 07:00:00")

        def woken():
            text = self.session.window_text(window)
            return text if re.search(r"\b7:0\d AM", text) else None
        # The tick that shows the new time shows the new date too.
        self.assertIn("3/6/2026", wait_for(woken, "the time after waking"))


class ZoneTest(ProgramTest):
    """The system's time zone changed while the program runs, as timedatectl set-timezone or a
    laptop taken to another zone changes it: the clock follows within seconds. The clock is the
    real one, the times it should show are worked out from it in each zone."""

    def setUp(self):
        super().setUp()
        zones = tempfile.mkdtemp(prefix="tolvane-zones-")
        self.addCleanup(shutil.rmtree, zones, True)
        self.east = write_fixed_zone(os.path.join(zones, "east"), 3)
        self.west = write_fixed_zone(os.path.join(zones, "west"), -5)
        self.zone = os.path.join(zones, "zone")

    def wait_shows_zone(self, window, hours_east):
        """Waits until the clock shows the time of a zone hours_east of UTC (8 hours apart on a
        12-hour clock are never the same hour)."""
        def shown():
            now = time.time() + hours_east * 3600
            # This second's time, or that of the tick the picture may still show.
            times = {time.gmtime(now - late) for late in (0, 2)}
            # The large time is read at its own size too: enlarged, a "5" may read as "9".
            text = self.session.window_text(window) + self.session.window_text(window, False)
            return any(re.search(r"(?<!\d)%d:%02d(?!\d)" % (when.tm_hour % 12 or 12, when.tm_min),
                                 text) for when in times)
        wait_for(shown, "the clock to show the time %+d h from UTC" % hours_east, timeout=30)

    def test_etc_localtime_made_another_file_is_followed(self):
        if os.geteuid() != 0:
            self.skipTest("a private mount namespace needs root")
        # /etc/localtime is the east zone in a mount namespace of the program's own, and TZ is
        # unset, as on a desktop.
        launcher = ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
                    'mount --bind "$0" /etc/localtime && unset TZ && exec "$@"', self.east]
        tolvane = self.tolvane(launcher=launcher)
        tolvane.start()
        window = self.show_window(tolvane)
        self.wait_shows_zone(window, 3)
        # Another file at /etc/localtime, as timedatectl makes it a link to another zone.
        subprocess.run(["nsenter", "--target", str(tolvane.process.pid), "--mount", "--",
                        "mount", "--bind", self.west, "/etc/localtime"], check=True)
        self.wait_shows_zone(window, -5)

    def test_the_file_tz_names_replaced_is_followed(self):
        shutil.copy(self.east, self.zone)
        tolvane = self.tolvane(env={"TZ": self.zone})
        tolvane.start()
        window = self.show_window(tolvane)
        self.wait_shows_zone(window, 3)
        shutil.copy(self.west, self.zone + ".new")
        os.replace(self.zone + ".new", self.zone)
        self.wait_shows_zone(window, -5)


class SettingsFileTest(ProgramTest):
    def test_a_fifo_as_the_settings_file_is_nothing_stored_and_the_program_runs_as_usual(self):
        # The open of a FIFO waits for a writer: had the store opened it, nothing would tick,
        # show or answer a second start.
        first = self.tolvane(start_at="2026-03-05 07:04:45")
        os.makedirs(os.path.dirname(first.settings_path))
        os.mkfifo(first.settings_path)
        first.start()
        first.icon()
        # OK is refused with a message, and the FIFO stays.
        first.choose_from_tray_menu("s")
        first.dialog("Set Alarm")
        self.session.key("Return")
        error = first.dialog("Tolvane")
        self.session.wait_for_text(error, "not a regular file")
        self.session.key("Return")
        wait_for(lambda: not first.top_level_windows("^Tolvane$"), "the error box to close")
        self.session.key("Escape")
        wait_for(lambda: not first.top_level_windows("^Set Alarm$"), "the dialog to close")

        second = Tolvane(self.session, sound=self.sound, home=first.home)
        second.start()
        self.assertEqual(second.wait_exit(), 0)
        window = first.window()
        # The clock ticks: its label turns to the minute after the start.
        wait_for(lambda: "7:05" in self.session.window_text(window), "the clock to show 7:05",
                 timeout=60)
        self.assertTrue(stat.S_ISFIFO(os.lstat(first.settings_path).st_mode))
        first.choose_from_tray_menu("x")
        self.assertEqual(first.wait_exit(), 0)


    def test_settings_made_unreadable_keep_the_alarm_and_are_told_once_each_time(self):
        # As an ordinary user: root reads a file whatever its mode says.
        binary = self.program_as_an_ordinary_user()
        tolvane = self.tolvane(start_at="2026-03-05 07:04:40", binary=binary,
                               env={"LD_PRELOAD": ""} if os.geteuid() == 0 else {})
        tolvane.write_settings("07:05", "AM", self.tone)
        self.give_to_the_ordinary_user(tolvane)
        tolvane.start()
        # The store keeps the file it has read open. Made unreadable after that and before the
        # alarm's minute, the settings are told of at the next tick, and the alarm read before
        # sounds all the same.
        wait_for(lambda: tolvane.settings_path in self.open_files(tolvane), "the settings read")
        os.chmod(tolvane.settings_path, 0)
        box = tolvane.dialog("Tolvane")
        wait_for(lambda: self.sound.plays() >= 5, "the alarm to sound five times", timeout=40)
        text = self.session.wait_for_text(box, "Permission denied")
        self.assertIn("Cannot read the alarm settings from", text)
        self.assertIn("tolvane.ini", text)
        self.assertEqual(tolvane.top_level_windows("^Tolvane$"), [box])
        self.session.key("Return")
        wait_for(lambda: not tolvane.top_level_windows("^Tolvane$"), "the error box to close")
        # Still unreadable: nothing more is said. Readable again: nothing is said either.
        expect_never(lambda: tolvane.top_level_windows("^Tolvane$"),
                     "a second box while the file stays unreadable", 3)
        os.chmod(tolvane.settings_path, 0o600)
        expect_never(lambda: tolvane.top_level_windows("^Tolvane$"),
                     "a box once the file can be read again", 3)
        # Its folder made unreadable is a new failure, told once.
        folder = os.path.dirname(tolvane.settings_path)
        os.chmod(folder, 0)
        self.addCleanup(os.chmod, folder, 0o700)
        box = tolvane.dialog("Tolvane")
        self.session.wait_for_text(box, "Permission denied")
        self.session.key("Return")
        expect_never(lambda: tolvane.top_level_windows("^Tolvane$"),
                     "a second box for the folder", 3)
        self.assertEqual(self.sound.plays(), 5)

    def open_files(self, tolvane):
        folder = "/proc/%d/fd" % tolvane.process.pid
        files = []
        for descriptor in os.listdir(folder):
            try:
                files.append(os.readlink(os.path.join(folder, descriptor)))
            except FileNotFoundError:
                pass  # closed meanwhile
        return files

    def program_as_an_ordinary_user(self):
        """The program with a faked clock, run as the user nobody when the tests run as root;
        it keeps its process id. Start it with an empty LD_PRELOAD: libfaketime goes into the
        program alone, since in the launcher, run as root, it would make shared memory under the
        same process id that the program could then not open."""
        if os.geteuid() != 0:
            return os.environ["TOLVANE_BINARY"]
        scripts = tempfile.mkdtemp(prefix="tolvane-launcher-")
        self.addCleanup(shutil.rmtree, scripts, True)
        os.chmod(scripts, 0o755)
        launcher = os.path.join(scripts, "tolvane")
        with open(launcher, "w") as out:
            out.write("#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --init-groups "
                      "env LD_PRELOAD=%s %s\n" % (shlex.quote(faketime_library()),
                                                   shlex.quote(os.environ["TOLVANE_BINARY"])))
        os.chmod(launcher, 0o755)
        return launcher

    def give_to_the_ordinary_user(self, tolvane):
        """Makes the program's own folders, its sound file and the sound server reachable by
        the user the program runs as."""
        if os.geteuid() != 0:
            return
        tolvane.environment()  # makes its runtime folder
        nobody = pwd.getpwnam("nobody")
        for folder, _, files in os.walk(tolvane.home):
            for name in [folder] + [os.path.join(folder, name) for name in files]:
                os.chown(name, nobody.pw_uid, nobody.pw_gid)
        for folder in (os.path.dirname(self.tone), self.sound.folder):
            os.chmod(folder, 0o755)


class NoTrayTest(ProgramTest):
    tray = False

    def test_without_a_notification_area_the_window_is_shown_and_minimises_normally(self):
        tolvane = self.tolvane()
        tolvane.start()
        window = tolvane.window()
        self.session.minimize(window)
        wait_for(lambda: "_NET_WM_STATE_HIDDEN" in self.net_wm_state(window),
                 "the window to be minimised")
        self.assertIsNone(tolvane.process.poll())

        # Edit > Minimize minimises it too, rather than hiding it where nothing could reach it.
        self.session.run("xdotool", "windowactivate", "--sync", str(window))
        wait_for(lambda: "_NET_WM_STATE_HIDDEN" not in self.net_wm_state(window),
                 "the window to come back")
        # Keys typed while openbox still animates the restore are now and then lost on a busy
        # machine (about one run in four with other tests beside it); a person would press
        # again.
        def minimised_from_menu():
            self.session.key("alt+e", "Up", "Return")
            try:
                return wait_for(lambda: "_NET_WM_STATE_HIDDEN" in self.net_wm_state(window),
                                "the window to be minimised", timeout=5)
            except TimeoutError:
                self.session.key("Escape")
                return False
        wait_for(minimised_from_menu, "the window to be minimised from its menu", timeout=60)


if __name__ == "__main__":
    unittest.main()
