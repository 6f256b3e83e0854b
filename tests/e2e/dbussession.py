# SPDX-License-Identifier: GPL-3.0-or-later
"""A private D-Bus session bus and our StatusNotifierWatcher (sniwatcher) on it.

    with DBusSession() as bus, SniWatcher(bus) as watcher:
        program = session.spawn([path], env=bus.env, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True)
        item = watcher.wait_registered()
        watcher.props()["ToolTip"]
        watcher.activate()
        watcher.click("E_xit")

Every wait polls with a deadline (xsession.wait_for) and raises TimeoutError naming what it
waited for. Processes are stopped by their own process id. The watcher is the program named by
the SNIWATCHER environment variable.
"""

import os
import shutil
import subprocess
import tempfile
import threading

from xsession import DEFAULT_TIMEOUT, Service, stop_process, wait_for

# Only what a test bus needs: one socket in our own folder, no service activation (so nothing
# installed on the machine is started behind a test's back) and no restrictions.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class Lines:
    """The standard output of a running process, collected line by line as it comes."""

    def __init__(self, process):
        self.process = process
        self._lines = []
        self._lock = threading.Lock()
        self._ended = False
        threading.Thread(target=self._collect, daemon=True).start()

    def _collect(self):
        for line in self.process.stdout:
            with self._lock:
                self._lines.append(line.rstrip("\n"))
        self.process.stdout.close()
        self._ended = True

    def __len__(self):
        with self._lock:
            return len(self._lines)

    def since(self, start=0):
        """The lines from index start on."""
        with self._lock:
            return self._lines[start:]

    def wait_for_line(self, wanted, what=None, start=0, timeout=DEFAULT_TIMEOUT):
        """Waits for a line from index start on equal to wanted (a string) or for which
        wanted (a callable) is true, and returns it. Raises RuntimeError if the process closes
        its output first."""
        match = wanted if callable(wanted) else lambda line: line == wanted

        def found():
            ended = self._ended  # read first: lines collected before it count
            line = next((line for line in self.since(start) if match(line)), None)
            if line is None and ended:
                raise RuntimeError("the process closed its output before printing "
                                   + (what or repr(wanted)))
            return line

        return wait_for(found, what or repr(wanted), timeout)

    def send(self, command):
        """Writes one command line to the process's standard input."""
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()


class DBusSession(Service):
    """A dbus-daemon of our own; env holds DBUS_SESSION_BUS_ADDRESS for programs on it."""

    def __init__(self):
        self.folder = None
        self.process = None
        self.address = None
        self.env = {}


    def start(self):
        """Starts the bus and returns once it has said its address."""
        # A short path: the socket's path must fit 107 bytes.
        self.folder = tempfile.mkdtemp(prefix="tb-", dir="/tmp")
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w", encoding="utf-8") as out:
            out.write(BUS_CONFIG.format(folder=self.folder))
        self.process = subprocess.Popen(
            ["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            self.address = Lines(self.process).wait_for_line(
                lambda line: line.startswith("unix:"), "the bus to say its address")
        except BaseException:
            self.stop()
            raise
        self.env = {"DBUS_SESSION_BUS_ADDRESS": self.address}

    def stop(self):
        """Stops the bus and removes its folder."""
        if self.process is not None:
            stop_process(self.process)
            self.process = None
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
            self.folder = None


class CommandError(Exception):
    """sniwatcher answered a command with an error."""


class SniWatcher(Service):
    """Our StatusNotifierWatcher on a DBusSession, driven through its command lines."""

    NOTICES = ("registered ", "unregistered ")

    def __init__(self, bus, binary=None):
        self._bus = bus
        self._binary = binary or os.environ["SNIWATCHER"]
        self.process = None
        self.output = None


    def start(self):
        """Starts the watcher and returns once it owns its name on the bus."""
        self.process = subprocess.Popen([self._binary], env=dict(os.environ, **self._bus.env),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.output = Lines(self.process)
        try:
            self.output.wait_for_line("ready", "the watcher to own its name")
        except BaseException:
            self.stop()
            raise

    def stop(self):
        """Stops the watcher by its process id (its name leaves the bus with it)."""
        if self.process is not None:
            stop_process(self.process)
            self.process = None

    def quit(self):
        """Asks the watcher to end and waits until it has; returns its exit status."""
        self.output.send("quit")
        status = self.process.wait(DEFAULT_TIMEOUT)
        self.process.stdin.close()
        self.process = None
        return status

    # Notices

    def wait_registered(self, start=0, timeout=DEFAULT_TIMEOUT):
        """Waits for an item to register (in the output from line start on) and returns it
        ("service/path")."""
        line = self.output.wait_for_line(lambda line: line.startswith("registered "),
                                         "an item to register", start, timeout)
        return line.split(" ", 1)[1]

    def wait_unregistered(self, item, timeout=DEFAULT_TIMEOUT):
        """Waits for the item to leave (its program has left the bus)."""
        self.output.wait_for_line("unregistered " + item, "%s to leave" % item, timeout=timeout)

    # Commands

    def command(self, text, timeout=DEFAULT_TIMEOUT):
        """Sends a command and returns its answer's lines (without the final "ok" and without
        notices); raises CommandError with the watcher's message when it fails."""
        start = len(self.output)
        self.output.send(text)
        end = self.output.wait_for_line(lambda line: line == "ok" or line.startswith("error "),
                                        "the answer to " + repr(text), start, timeout)
        answer = []
        for line in self.output.since(start):
            if line == end:
                break
            if not line.startswith(self.NOTICES):
                answer.append(line)
        if end != "ok":
            raise CommandError(end[len("error "):])
        return answer

    def items(self):
        """The registered items."""
        return [line.split(" ", 1)[1] for line in self.command("items")]

    def props(self):
        """The latest item's properties by name (all values are strings)."""
        return dict(line.split("=", 1) for line in self.command("props"))

    def activate(self, x=0, y=0):
        """A primary click on the latest item."""
        self.command("activate %d %d" % (x, y))

    def secondary_activate(self, x=0, y=0):
        """A middle click on the latest item."""
        self.command("secondary %d %d" % (x, y))

    def context_menu(self, x=0, y=0):
        """Asks the latest item to show its menu itself."""
        self.command("contextmenu %d %d" % (x, y))

    def menu(self):
        """The latest item's exported menu: (id, label) per entry, label None for a
        separator and the access letter marked with "_" as exported."""
        entries = []
        for line in self.command("menu"):
            kind, _, rest = line.partition(" ")
            number, _, label = rest.partition(" ")
            entries.append((int(number), label if kind == "entry" else None))
        return entries

    def click(self, label):
        """Clicks the latest item's menu entry with that exported label, as a host does."""
        self.command("click " + label)


class HostFixture:
    """A test mixin: the display session of start_display() (given by the test class), a
    private session bus, and watchers on it started with start_watcher(); all stopped after
    the test."""

    def start_display(self):
        raise NotImplementedError

    def setUp(self):
        self.session = self.start_display()
        self.addCleanup(self.session.stop)
        self.bus = DBusSession()
        self.bus.start()
        self.addCleanup(self.bus.stop)

    def start_watcher(self):
        watcher = SniWatcher(self.bus)
        watcher.start()
        self.addCleanup(watcher.stop)
        return watcher
