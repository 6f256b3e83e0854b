// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Keeps the saves of one settings file from overlapping, in this process or any other: each
// save holds an exclusive lock (flock) on the file "." NAME ".lock" beside it from its re-read of
// the file to its replace, so that no save edits contents that another is about to replace.
// The lock file stays: removing it would let two savers lock two different files.
class SaveLock {
public:
    // Takes the lock for the file at target (no symbolic link), creating the missing folders
    // and the lock file, and waits for a save holding it to finish. Saves hold it for
    // milliseconds, and the wait is the kernel's, which wakes the waiter the moment the holder
    // lets go: polling for it instead left one of two busy savers waiting for seconds.
    explicit SaveLock(const std::string& target);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Why the lock is not held; empty when it is.
    const std::string& failure() const { return why; }

private:
    int descriptor = -1;
    std::string why;
};
