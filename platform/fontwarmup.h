// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Reads fontconfig's configuration and font caches on a thread of its own while the rest of
// start-up goes on, so that the first form to lay out a text finds them ready. Start it first
// thing in main; wait() before the first form is built, so that Qt and this thread never set up
// fontconfig at the same time (fontconfig allows it, but would do the work twice).
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Returns once fontconfig is set up; calling it again returns at once.
    void wait();

private:
    std::thread worker;
};
