// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/alarmentry.h"

#include "clock/alarmsettings.h"
#include "platform/exception.h"

namespace AlarmEntry {
namespace {

constexpr std::string_view EmptyField = "  :  ";

// Plain comparisons, not std::isdigit, so that a negative char, as a byte above 0x7F can be, is
// simply no digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isDigitOrBlank(char c) {
    return isDigit(c) || c == ' ';
}

[[noreturn]] void refuse(const std::string& reason) {
    throw Exception("Cannot set the alarm: " + reason);
}

// The two-digit hour, a single digit given either side of a blank taking a leading zero.
std::string twoDigitHour(char first, char second) {
    if (isDigit(first) && isDigit(second))
        return {first, second};
    if (isDigit(first) != isDigit(second))
        return {'0', isDigit(first) ? first : second};
    refuse("the hour is missing (leave the whole time empty for no alarm)");
}

// Both characters must already be known to be digits: "07" gives 0 * 10 + 7 = 7, while a blank
// would count as -16.
int valueOf(std::string_view digits) {
    return (digits[0] - '0') * 10 + (digits[1] - '0');
}

} // namespace

std::string storedTime(std::string_view fieldText) {
    if (fieldText == EmptyField)
        return std::string(fieldText);
    // The length is tested first, since the positions read after it exist only in a text of five
    // characters; "7:30", with four, stops here.
    if (fieldText.size() != EmptyField.size() || fieldText[2] != ':' ||
        !isDigitOrBlank(fieldText[0]) || !isDigitOrBlank(fieldText[1]) ||
        !isDigitOrBlank(fieldText[3]) || !isDigitOrBlank(fieldText[4]))
        refuse("the time must be hours and minutes, such as 07:30");
    const std::string hour = twoDigitHour(fieldText[0], fieldText[1]);
    if (valueOf(hour) < 1 || valueOf(hour) > 12)
        refuse("the hour must be 1 to 12, not " + std::to_string(valueOf(hour)));
    const std::string_view minutes = fieldText.substr(3);
    // The shape test above lets blanks through, so they are ruled out here before valueOf
    // calculates with them.
    if (!isDigit(minutes[0]) || !isDigit(minutes[1]))
        refuse("the minutes need two digits");
    if (valueOf(minutes) > 59)
        refuse("the minutes must be 00 to 59, not " + std::string(minutes));
    return hour + ':' + std::string(minutes);
}

void checkWavFilePath(std::string_view path) {
    // One less than the buffer's size, as getProfileString keeps a byte for the closing NUL.
    constexpr std::size_t longest = AlarmSettings::WavFile.bufferSize - 1;
    if (path.size() > longest)
        refuse("the wave file's path is " + std::to_string(path.size()) +
               " bytes long, and at most " + std::to_string(longest) + " can be read back");
}

} // namespace AlarmEntry
