# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that the end-to-end tests leave the system's fontconfig caches as they were.

    fontconfig_caches.py record STATE   before the tests: the caches' names, sizes, times, sums
    fontconfig_caches.py compare STATE  after them: fails naming each cache that changed

A program run under libfaketime with faked file times sees every font folder changed and
writes the caches again, after which every program on the machine rescans its fonts. Before
recording, the caches are brought to what the machine's own programs make of them (fc-list,
without a faked clock): caches an earlier run left behind are written once more there, never
inside the tests, where that would read as their fault.
"""

import hashlib
import json
import os
import subprocess
import sys

CACHES = "/var/cache/fontconfig"


def state():
    if not os.path.isdir(CACHES):
        return {}
    caches = {}
    for name in sorted(os.listdir(CACHES)):
        path = os.path.join(CACHES, name)
        status = os.stat(path)
        with open(path, "rb") as cache:
            digest = hashlib.sha256(cache.read()).hexdigest()
        caches[name] = [status.st_size, status.st_mtime_ns, digest]
    return caches


def main(command, record):
    if command == "record":
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("LD_PRELOAD", "FAKETIME")}
        subprocess.run(["fc-list"], env=environment, stdout=subprocess.DEVNULL, check=True)
        with open(record, "w") as out:
            json.dump(state(), out)
        return 0
    with open(record) as source:
        before = json.load(source)
    after = state()
    changed = sorted(name for name in before.keys() | after.keys()
                     if before.get(name) != after.get(name))
    for name in changed:
        print("changed while the tests ran: %s" % os.path.join(CACHES, name), file=sys.stderr)
    if changed:
        print("A program run with a faked clock that also fakes file times (libfaketime without "
              "NO_FAKE_STAT=1), here or elsewhere on the machine meanwhile, rewrites them.",
              file=sys.stderr)
    return 1 if changed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
