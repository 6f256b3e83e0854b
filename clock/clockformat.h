// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clock/alarmstate.h"
#include "platform/localclock.h"

#include <string>

// How the clock writes one local-time reading on its 12-hour face.
namespace ClockFormat {

// 12 for hour 0, the hour itself for 1 to 12, the hour less 12 for 13 to 23.
int displayHour(int hour);

// "AM" for hours 0 to 11, "PM" for 12 to 23.
const char* marker(int hour);

// The time label's text: "7:05 AM", "12:30 PM".
std::string timeText(const LocalTime& time);

// The text the stored alarm must equal: the time text with a two-digit hour, "07:05 AM".
void buildNowText(StateText& nowText, const LocalTime& time);

// The date label's text: month/day/full year, "3/5/2026".
std::string dateText(const LocalTime& time);

// True in the first minute after midnight and after midday, when the date label is refreshed.
bool isDateRefreshMinute(const LocalTime& time);

// True when both readings fall on the same day, and so have the same date text.
bool isSameDay(const LocalTime& one, const LocalTime& other);

} // namespace ClockFormat
