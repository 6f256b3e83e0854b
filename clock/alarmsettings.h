// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock/fixedtext.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

class ProfileStore;
struct AlarmState;

// Where the alarm lives in the profile store, and how each of its settings is read: the clock
// tick and the alarm dialog both read them through here, so that they agree on every limit.
namespace AlarmSettings {

struct AlarmSetting {
    const char* key;
    std::size_t bufferSize; // of the read buffer, terminator included: longer values are cut
    std::string_view defaultValue;
};

inline constexpr const char* Section = "Tolvane";
inline constexpr AlarmSetting Time{"Time", 10, ""};
inline constexpr AlarmSetting AmPm{"AM/PM", 5, ""};
inline constexpr AlarmSetting WavFile{"Wav File", 1000, ""};

inline constexpr std::size_t LargestBufferSize =
    std::max({Time.bufferSize, AmPm.bufferSize, WavFile.bufferSize});

// A value as read: at most its setting's bufferSize - 1 bytes, up to the first NUL.
using Value = FixedText<LargestBufferSize>;

// The stored value of setting, or its default when missing, read into a buffer of the
// setting's own size.
Value read(ProfileStore& store, const AlarmSetting& setting);

// Sets AlarmText to what the clock compares with the current minute: the time, " ", the AM/PM.
void setAlarmText(AlarmState& state, std::string_view time, std::string_view amPm);

} // namespace AlarmSettings
