// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/localzone.h"

// One reading of the local wall-clock time, broken down as the C library does.
struct LocalTime {
    int minute = 0;         // 0 to 59
    int hour = 0;           // 0 to 23
    int dayOfMonth = 1;     // 1 to 31
    int month = 0;          // 0 to 11
    int yearsSince1900 = 0; // 126 for 2026
};

// The source of local-time readings.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalTime now() = 0;
};

// Reads the time from the C library (time, then localtime), in the zone the system is set to at
// that reading.
class SystemLocalClock final : public LocalClock {
public:
    LocalTime now() override;

private:
    LocalZone zone;
};
