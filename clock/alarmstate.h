// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock/fixedtext.h"

#include <cstddef>
#include <cstdint>

// The size of each program-wide text's buffer: 1000 characters and the terminator, a byte more
// than the largest read buffer (the sound path's 1000), so that any value read fits whole.
inline constexpr std::size_t StateTextSize = 1001;
using StateText = FixedText<StateTextSize>;

// The program-wide alarm state. One instance lives for the whole run and is touched only on the
// GUI thread: by the clock tick, and (AlarmText, AlarmPlayed) by the alarm dialog's OK.
struct AlarmState {
    StateText AlarmText;          // stored time, " ", stored AM/PM
    StateText NowText;            // the current minute, "07:05 AM"
    StateText WavFileName;        // the stored sound path
    std::int32_t AlarmPlayed = 0; // 0 while armed, 1 once sounded
};
