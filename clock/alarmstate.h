// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock/fixedtext.h"

#include <cstdint>

// The program-wide alarm state. One instance lives for the whole run and is touched only on the
// GUI thread: by the clock tick, and (AlarmText, AlarmPlayed) by the alarm dialog's OK.
struct AlarmState {
    FixedText<1001> AlarmText;    // stored time, " ", stored AM/PM
    FixedText<1001> NowText;      // the current minute, "07:05 AM"
    FixedText<1001> WavFileName;  // the stored sound path
    std::int32_t AlarmPlayed = 0; // 0 while armed, 1 once sounded
};
