// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

// Keeps the saves of one settings file from overlapping, in this process or any other: each
// save holds an exclusive lock (flock) on the file "." NAME ".lock" beside it from its re-read of
// the file to its replace, so that no save edits contents that another is about to replace.
// The lock file stays: removing it would let two savers lock two different files.
class SaveLock {
public:
    // How long a save waits for another to finish before it gives up.
    static constexpr std::chrono::seconds Patience{5};

    // Takes the lock for the file at target (no symbolic link), creating the missing folders
    // and the lock file, and waits up to Patience for a save holding it.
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
