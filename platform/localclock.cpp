// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/localclock.h"

#include <ctime>

// Breaks the system time down into local fields, calling follow() first because localtime_r need
// not notice a changed zone.
LocalTime SystemLocalClock::now() {
    const std::time_t seconds = std::time(nullptr);
    std::tm broken{};
    zone.follow();
    localtime_r(&seconds, &broken);
    return LocalTime{broken.tm_min, broken.tm_hour, broken.tm_mday, broken.tm_mon, broken.tm_year};
}
