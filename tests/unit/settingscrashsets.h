// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

// The two complete alarms the crash writer stores in turn. The sound paths differ in length, so
// that a file cut short or mixed from two writes cannot pass for either.
struct AlarmSet {
    std::string time;
    std::string amPm;
    std::string wavFile;
};

inline std::array<AlarmSet, 2> crashSets() {
    return {AlarmSet{"06:15", "AM", "/sounds/" + std::string(700, 'a') + ".wav"},
            AlarmSet{"07:45", "PM", "/sounds/" + std::string(900, 'b') + ".wav"}};
}
