// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/alarmentry.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TimeCase {
    const char* name;
    friend void PrintTo(const TimeCase& row, std::ostream* out) { *out << row.name; }
    const char* field;  // the time field's five characters, a blank in each empty position
    const char* stored; // what OK stores, or nullptr when it refuses
    const char* reason; // what the refusal says
};

class AlarmTimeEntry : public testing::TestWithParam<TimeCase> {};

TEST_P(AlarmTimeEntry, StoresATimeTheClockCanMatchOrSaysWhyNot) {
    const TimeCase& row = GetParam();
    if (row.stored) {
        EXPECT_EQ(AlarmEntry::storedTime(row.field), row.stored);
        return;
    }
    try {
        const std::string stored = AlarmEntry::storedTime(row.field);
        ADD_FAILURE() << "stored \"" << stored << "\"";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()), std::string("Cannot set the alarm: ") + row.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FieldTexts, AlarmTimeEntry,
    testing::Values(
        // Complete times on the 12-hour clock are stored as they are.
        TimeCase{"Complete", "07:30", "07:30", nullptr},
        TimeCase{"LowestHour", "01:00", "01:00", nullptr},
        TimeCase{"Noon", "12:00", "12:00", nullptr},
        TimeCase{"LastMinute", "12:59", "12:59", nullptr},
        // The empty field means no alarm, as before: stored and never sounding.
        TimeCase{"EmptyField", "  :  ", "  :  ", nullptr},
        // A one-digit hour, typed before or after the blank, gets the zero the clock needs.
        TimeCase{"DigitThenBlank", "7 :30", "07:30", nullptr},
        TimeCase{"BlankThenDigit", " 7:30", "07:30", nullptr},
        TimeCase{"BlankThenOne", " 1:05", "01:05", nullptr},
        // Hours the 12-hour clock never shows.
        TimeCase{"HourZero", "00:30", nullptr, "the hour must be 1 to 12, not 0"},
        TimeCase{"OneDigitZero", "0 :30", nullptr, "the hour must be 1 to 12, not 0"},
        TimeCase{"Afternoon", "13:30", nullptr, "the hour must be 1 to 12, not 13"},
        TimeCase{"ThreeDigitsTyped", "73:0 ", nullptr, "the hour must be 1 to 12, not 73"},
        // The hour is named first when both halves are wrong.
        TimeCase{"BothWrong", "13:75", nullptr, "the hour must be 1 to 12, not 13"},
        // Minutes the clock never shows, or not given in full.
        TimeCase{"Minutes60", "07:60", nullptr, "the minutes must be 00 to 59, not 60"},
        TimeCase{"Minutes75", "07:75", nullptr, "the minutes must be 00 to 59, not 75"},
        TimeCase{"OneMinuteDigit", "12:3 ", nullptr, "the minutes need two digits"},
        TimeCase{"BlankFirstMinute", "12: 3", nullptr, "the minutes need two digits"},
        TimeCase{"HourOnly", "07:  ", nullptr, "the minutes need two digits"},
        // Minutes without an hour are no alarm and not the empty field either.
        TimeCase{"MinutesOnly", "  :30", nullptr,
                 "the hour is missing (leave the whole time empty for no alarm)"},
        TimeCase{"OneMinuteOnly", "  : 3", nullptr,
                 "the hour is missing (leave the whole time empty for no alarm)"},
        // Texts the mask cannot give.
        TimeCase{"Letters", "ab:cd", nullptr, "the time must be hours and minutes, such as 07:30"},
        TimeCase{"WithSeconds", "07:30:00", nullptr,
                 "the time must be hours and minutes, such as 07:30"},
        TimeCase{"OtherSeparator", "07.30", nullptr,
                 "the time must be hours and minutes, such as 07:30"},
        TimeCase{"Nothing", "", nullptr, "the time must be hours and minutes, such as 07:30"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavFilePathEntry, TakesWhatTheClockReadsBackWholeAndRefusesLonger) {
    // The clock reads at most 999 bytes of the path back, so a longer one would play the
    // default sound instead of the chosen one.
    EXPECT_NO_THROW(AlarmEntry::checkWavFilePath(""));
    EXPECT_NO_THROW(AlarmEntry::checkWavFilePath(std::string(999, 'p')));
    try {
        AlarmEntry::checkWavFilePath(std::string(1000, 'p'));
        ADD_FAILURE() << "a path of 1000 bytes was taken";
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot set the alarm: the wave file's path is 1000 bytes long, and at most "
                  "999 can be read back");
    }
}

} // namespace
