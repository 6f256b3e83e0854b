// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

// Runs timed in a child process of its own, for what a process pays only once (a module it
// loads, stays loaded), and returns the seconds it reported, or -1 when it failed or reported -1.
template <typename Timed> double secondsInChild(Timed timed) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const double seconds = timed();
        const bool written = ::write(fds[1], &seconds, sizeof seconds) == sizeof seconds;
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    double seconds = -1;
    const bool read = ::read(fds[0], &seconds, sizeof seconds) == sizeof seconds;
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    return read ? seconds : -1;
}
