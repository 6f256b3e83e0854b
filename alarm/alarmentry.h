// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// What the Set Alarm dialog may store, checked before anything is written: a time the 12-hour
// clock can never match, or a path the clock would read back cut short, is refused with a
// message (the program's Exception) instead of being stored as if it were an alarm.
namespace AlarmEntry {

// The "Time" to store for the time field's five characters, with a blank in each empty
// position. A complete time ("07:30") and the empty field ("  :  ", no alarm) are stored as they
// are; a one-digit hour typed either way ("7 :30", " 7:30") gets its leading zero ("07:30").
// Anything else (hour 00 or above 12, minutes above 59, a blank among the minutes, a blank hour
// with minutes) throws, saying what is wrong.
std::string storedTime(std::string_view fieldText);

// Throws when the path, in the 8-bit encoding it is stored in, is longer than the clock reads.
void checkWavFilePath(std::string_view path);

} // namespace AlarmEntry
