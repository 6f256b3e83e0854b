// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/localclock.h"

// A clock that reads whatever the test set.
class FakeLocalClock : public LocalClock {
public:
    LocalTime now() override { return time; }

    void set(int hour, int minute, int dayOfMonth = 5, int month = 2, int year = 2026) {
        time = LocalTime{minute, hour, dayOfMonth, month, year - 1900};
    }

    LocalTime time{};
};
