// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Where the alarm lives in the profile store, and the read buffers (terminator included) its
// readers use.
namespace AlarmSettings {
inline constexpr const char* Section = "Tolvane";
inline constexpr const char* TimeKey = "Time";
inline constexpr const char* AmPmKey = "AM/PM";
inline constexpr const char* WavFileKey = "Wav File";
inline constexpr std::size_t TimeBufferSize = 10;
inline constexpr std::size_t AmPmBufferSize = 5;
inline constexpr std::size_t WavFileBufferSize = 1000;
} // namespace AlarmSettings
