# SPDX-License-Identifier: GPL-3.0-or-later
"""The real Tolvane under test, in an X session of xsession.py, with its own HOME, a private
PulseAudio server that counts the plays reaching it, and optionally a faked clock.

    with XSession() as session, SoundServer() as sound:
        tolvane = Tolvane(session, sound=sound, start_at=BEFORE_THE_ALARM)
        tolvane.write_settings("07:05", "AM", tone)
        tolvane.start()
        session.double_click(tolvane.icon())
        tolvane.window()

The program is the one named by the TOLVANE_BINARY environment variable.
"""

import glob
import math
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import wave

from xsession import Service, XSession, stop_process, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))

# A faked start ten seconds before an alarm at 07:05 AM. A start that ends inside the alarm's
# minute plays three times at creation before the five of the first tick, so a sanitizer build
# on a loaded machine needs the room; two seconds were seen not to be enough.
BEFORE_THE_ALARM = "2026-03-05 07:04:50"


def write_tone(path, seconds=0.25, frequency=880, rate=22050):
    """Writes a mono 16-bit WAV file holding a sine tone."""
    frames = int(seconds * rate)
    samples = (int(12000 * math.sin(2 * math.pi * frequency * i / rate)) for i in range(frames))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(struct.pack("<h", sample) for sample in samples))


def write_one_hertz(path, frames=1000):
    """Writes a valid mono 16-bit WAV file of frames frames of silence at 1 Hz: 2 KB that would
    play for a quarter of an hour."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(1)
        out.writeframes(bytes(2 * frames))


def write_fixed_zone(path, hours_east):
    """Writes a zone file (TZif version 1) of one fixed offset east of UTC, without
    transitions, and returns path."""
    name = b"%+03d" % hours_east
    counts = (0, 0, 0, 0, 1, len(name) + 1)  # indicators, leap seconds, transitions, types, chars
    with open(path, "wb") as out:
        out.write(b"TZif" + bytes(16) + struct.pack(">6l", *counts))
        out.write(struct.pack(">lBB", hours_east * 3600, 0, 0) + name + b"\0")
    return path


def faketime_library():
    """The libfaketime preload library (package faketime)."""
    found = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
    if not found:
        raise RuntimeError("libfaketime is not installed (package faketime)")
    return found[0]


class SoundServer(Service):
    """A private PulseAudio server on a null sink (tests/e2e/pulse-server) that counts every
    stream played to it."""

    def __init__(self):
        self.folder = None
        self.env = {}
        self._processes = []
        self._plays = 0
        self._lock = threading.Lock()


    def start(self):
        # A short path: the socket's path must fit 107 bytes.
        self.folder = tempfile.mkdtemp(prefix="tp-", dir="/tmp")
        self._processes.append(subprocess.Popen([os.path.join(HERE, "pulse-server"), self.folder]))
        wait_for(lambda: os.path.exists(os.path.join(self.folder, "ready")),
                 "the sound server to answer")
        self.env = {"PULSE_SERVER": "unix:" + os.path.join(self.folder, "native"),
                    "PULSE_CLIENTCONFIG": os.path.join(self.folder, "client.conf")}
        env = dict(os.environ, **self.env)
        subscriber = subprocess.Popen(["pactl", "subscribe"], env=env, stdout=subprocess.PIPE,
                                      text=True)
        self._processes.append(subscriber)
        threading.Thread(target=self._count_plays, args=(subscriber.stdout,), daemon=True).start()
        # A recorder asking for low latency keeps the null sink from adding seconds to a play.
        self._processes.append(subprocess.Popen(
            ["parec", "-d", "nullsink.monitor", "--latency-msec=20"], env=env,
            stdout=subprocess.DEVNULL))
        wait_for(self._sink_is_quick, "the null sink to run with low latency")

    def _sink_is_quick(self):
        output = subprocess.run(["pactl", "list", "sinks"], env=dict(os.environ, **self.env),
                                capture_output=True, text=True).stdout
        for line in output.splitlines():
            if line.strip().startswith("Latency:"):
                return int(line.split()[1]) < 100000
        return False

    def _count_plays(self, lines):
        for line in lines:
            if "'new' on sink-input" in line:
                with self._lock:
                    self._plays += 1

    def plays(self):
        """How many streams have been played to the server so far."""
        with self._lock:
            return self._plays

    def stop(self):
        for process in reversed(self._processes):
            stop_process(process)
        self._processes.clear()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None


class Tolvane:
    """One run of the program in its own HOME, config and runtime folders, on the session's
    platform (xcb unless the session names another), with env added to its environment;
    binary is the program's file, TOLVANE_BINARY's unless given. A movable_clock starts at
    start_at and can be moved on while the program runs (set_clock). A launcher is a command
    that runs the program (given after it), in its own process."""

    def __init__(self, session, sound=None, start_at=None, home=None, env=None, binary=None,
                 movable_clock=False, launcher=()):
        self.session = session
        self.binary = binary or os.environ["TOLVANE_BINARY"]
        self.extra_env = env or {}
        self.sound = sound
        self.start_at = start_at
        self.movable_clock = movable_clock
        self.launcher = list(launcher)
        self.home = home or tempfile.mkdtemp(prefix="tolvane-home-")
        self.settings_path = os.path.join(self.home, ".config", "tolvane", "tolvane.ini")
        self.process = None
        self._started = None

    def write_settings(self, time_text, am_pm, wav_file):
        os.makedirs(os.path.dirname(self.settings_path), exist_ok=True)
        with open(self.settings_path, "w") as out:
            out.write("[Tolvane]\nTime=%s\nAM/PM=%s\nWav File=%s\n" % (time_text, am_pm, wav_file))

    def read_settings(self):
        with open(self.settings_path, "rb") as source:
            return source.read().decode("utf-8", "replace")

    def environment(self):
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = {"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
               "XDG_RUNTIME_DIR": runtime,
               "QT_QPA_PLATFORM": self.session.env.get("QT_QPA_PLATFORM", "xcb")}
        if self.sound:
            env.update(self.sound.env)
        else:
            env["PULSE_SERVER"] = "unix:/nonexistent"
        if self.start_at:
            # The start-at form keeps time moving; the frozen form would stop the timers.
            env["LD_PRELOAD"] = faketime_library()
            if self.movable_clock:
                # Read again once a second, so set_clock can move it.
                self.set_clock(self.start_at)
                env.update(FAKETIME_TIMESTAMP_FILE=self._clock_file(), FAKETIME_CACHE_DURATION="1")
            else:
                env["FAKETIME"] = "@" + self.start_at
            # Only the clock is faked, not the times of files: with faked file times, fontconfig
            # finds every font folder changed and writes the system's caches again.
            env["NO_FAKE_STAT"] = "1"
            # A sanitised build wants its runtime loaded first, and libfaketime comes first.
            env["ASAN_OPTIONS"] = ":".join(
                filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        env.update(self.extra_env)
        return env

    def _clock_file(self):
        return os.path.join(self.home, "faketime")

    def set_clock(self, when):
        """Moves a movable clock to when ("2026-03-06 07:00:00"), as a suspend or a change of
        the system time does; the clock goes on from there, in the program within a second."""
        with open(self._clock_file() + ".new", "w") as out:
            out.write("@%s\n" % when)
        os.replace(self._clock_file() + ".new", self._clock_file())

    def start(self, *arguments):
        self._started = time.monotonic()
        with open(os.path.join(self.home, "stdout"), "w") as stdout, \
                open(os.path.join(self.home, "stderr"), "w") as stderr:
            self.process = self.session.spawn([*self.launcher, self.binary, *arguments],
                                              env=self.environment(),
                                              stdout=stdout, stderr=stderr)
        return self.process

    def seconds_since_start(self):
        return time.monotonic() - self._started

    def wait_until_running_for(self, seconds):
        """Waits until the program has run for seconds (so its faked clock has moved on)."""
        wait_for(lambda: self.seconds_since_start() >= seconds,
                 "%s s of running" % seconds, timeout=seconds + 5)

    def icon(self):
        return self.session.find_tray_icon(self.process.pid)

    def top_level_windows(self, title):
        """The program's mapped windows that the window manager took on (not the tray icon,
        which may carry the same name), whose title matches title (a regular expression)."""
        return [window for window in self.session.windows(pid=self.process.pid, name=title)
                if self.session.window_property(window, "WM_STATE")]

    def popup_windows(self, icon):
        """The program's mapped windows that no window manager took on, but its tray icon:
        pop-up menus and tool tips."""
        return [window for window in self.session.windows(pid=self.process.pid)
                if window != icon and not self.session.window_property(window, "WM_STATE")]

    def choose_from_tray_menu(self, key):
        """Right-clicks the tray icon until its menu shows, and presses an item's access key.
        A click that comes right after one of the program's windows was mapped is sometimes
        not delivered under Xvfb and openbox; a person would simply click again."""
        icon = self.icon()

        def open_menu():
            self.session.right_click(icon)
            try:
                return wait_for(lambda: next(iter(self.popup_windows(icon)), None),
                                "the tray menu", timeout=2)
            except TimeoutError:
                return None
        menu = wait_for(open_menu, "the tray menu to show on a right-click")
        self.session.key(key)
        wait_for(lambda: menu not in self.popup_windows(icon), "the tray menu to close")

    def clock_windows(self):
        """The mapped clock window, if any."""
        return self.top_level_windows("^Tolvane$")

    def window(self, timeout=20):
        """The clock window, once it is mapped."""
        return wait_for(lambda: (self.clock_windows() or [None])[0],
                        "the clock window to be mapped", timeout)

    def dialog(self, title, timeout=20):
        """The window titled title, once it is mapped and has the keyboard."""
        window = wait_for(lambda: (self.top_level_windows("^%s$" % title) or [None])[0],
                          "the %s window to be mapped" % title, timeout)
        wait_for(lambda: self.session.run("xdotool", "getactivewindow").strip() == str(window),
                 "the %s window to have the keyboard" % title, timeout)
        return window

    def wait_exit(self, timeout=20):
        return self.process.wait(timeout)

    def mapped_files(self):
        """The files the running program has mapped: its libraries and modules among them."""
        with open("/proc/%d/maps" % self.process.pid) as maps:
            fields = [line.split(maxsplit=5) for line in maps]
        return {line[5].strip() for line in fields if len(line) == 6 and line[5].startswith("/")}

    def stderr(self):
        with open(os.path.join(self.home, "stderr")) as source:
            return source.read()

    def cleanup(self):
        if self.process:
            stop_process(self.process)
        shutil.rmtree(self.home, ignore_errors=True)


def started_under(test, window_manager):
    """An X session under window_manager, with trayer, and the program started in it; both are
    stopped when test ends. Returns (session, tolvane)."""
    session = XSession(wm=window_manager)
    session.start()
    test.addCleanup(session.stop)
    tolvane = Tolvane(session)
    test.addCleanup(tolvane.cleanup)
    tolvane.start()
    return session, tolvane
