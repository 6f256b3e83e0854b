// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/clockformat.h"

namespace ClockFormat {

int displayHour(int hour) {
    // Noon stays 12 and midnight becomes 12, so only marker() tells the two apart.
    if (hour == 0)
        return 12;
    return hour <= 12 ? hour : hour - 12;
}

const char* marker(int hour) {
    return hour < 12 ? "AM" : "PM";
}

std::string timeText(const LocalTime& time) {
    std::string text = std::to_string(displayHour(time.hour));
    text += ':';
    // std::to_string pads nothing: without this, five past seven would read "7:5 AM".
    if (time.minute < 10)
        text += '0';
    text += std::to_string(time.minute);
    text += ' ';
    text += marker(time.hour);
    return text;
}

void buildNowText(StateText& nowText, const LocalTime& time) {
    nowText.clear();
    // Tests the displayed hour, not time.hour: 13 shows as 1 and needs the zero, while 0 shows as
    // 12 and does not.
    if (displayHour(time.hour) < 10)
        nowText.append("0");
    nowText.append(timeText(time));
}

std::string dateText(const LocalTime& time) {
    // Months count from 0, so month 2 with yearsSince1900 126 gives "3/" and "/2026".
    return std::to_string(time.month + 1) + '/' + std::to_string(time.dayOfMonth) + '/' +
           std::to_string(time.yearsSince1900 + 1900);
}

bool isDateRefreshMinute(const LocalTime& time) {
    return displayHour(time.hour) == 12 && time.minute == 0;
}

bool isSameDay(const LocalTime& one, const LocalTime& other) {
    return one.dayOfMonth == other.dayOfMonth && one.month == other.month &&
           one.yearsSince1900 == other.yearsSince1900;
}

} // namespace ClockFormat
