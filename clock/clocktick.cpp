// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/clocktick.h"

#include "clock/alarmplays.h"
#include "clock/alarmsettings.h"
#include "clock/alarmstate.h"
#include "clock/clockface.h"
#include "clock/clockformat.h"
#include "platform/exception.h"
#include "platform/profilestore.h"
#include "platform/soundoutput.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr int minutesPerDay = 24 * 60;

// Minutes since the epoch of the reading's wall-clock time, to order readings across days.
long long minuteCount(const LocalTime& time) {
    namespace chrono = std::chrono;
    const chrono::sys_days date{chrono::year{time.yearsSince1900 + 1900} /
                                chrono::month{static_cast<unsigned>(time.month + 1)} /
                                chrono::day{static_cast<unsigned>(time.dayOfMonth)}};
    return date.time_since_epoch().count() * minutesPerDay + time.hour * 60 + time.minute;
}

// The minute of the day that an alarm text can match ("07:05 AM" is 425): none unless it has
// the form of a minute's NowText.
std::optional<int> alarmMinuteOfDay(std::string_view alarm) {
    const auto number = [&](std::size_t at) {
        const char tens = alarm[at];
        const char ones = alarm[at + 1];
        const bool digits = tens >= '0' && tens <= '9' && ones >= '0' && ones <= '9';
        return digits ? (tens - '0') * 10 + (ones - '0') : -1;
    };
    if (alarm.size() != 8 || alarm[2] != ':' || alarm[5] != ' ')
        return std::nullopt;
    const int hour = number(0);
    const int minute = number(3);
    const std::string_view marker = alarm.substr(6);
    if (hour < 1 || hour > 12 || minute < 0 || minute > 59 || (marker != "AM" && marker != "PM"))
        return std::nullopt;
    return (hour % 12 + (marker == "PM" ? 12 : 0)) * 60 + minute;
}

// Whether a minute of the day lies after the minute of from and before that of to: it went by
// with no look at the clock inside it.
bool wentByBetween(int minuteOfDay, const LocalTime& from, const LocalTime& to) {
    const long long start = minuteCount(from);
    long long next = start - (from.hour * 60 + from.minute) + minuteOfDay;
    if (next <= start)
        next += minutesPerDay;
    return next < minuteCount(to);
}

} // namespace

ClockTick::ClockTick(AlarmState& state, ProfileStore& store, LocalClock& clock, SoundOutput& sound,
                     ClockFace& face)
    : state(state), store(store), clock(clock), sound(sound), face(face) {}

void ClockTick::reloadSettings() {
    using namespace AlarmSettings;
    const Value time = read(store, Time);
    const Value amPm = read(store, AmPm);
    state.WavFileName.assign(read(store, WavFile).view());
    setAlarmText(state, time.view(), amPm.view());
}

void ClockTick::FormCreate1() {
    state.AlarmPlayed = 0;
    const LocalTime now = clock.now();
    face.setTimeText(ClockFormat::timeText(now));
    showDate(now);
    reloadSettings();
    ClockFormat::buildNowText(state.NowText, now);
    AlarmPlays plays;
    if (alarmIsDue()) {
        play(3, plays);
        if (plays.unheard())
            unheardAtStart.assign(state.NowText.view());
    }
    remember(now);
    plays.throwIfUnheard();
}

void ClockTick::Timer1Timer() {
    AlarmPlays plays;
    const bool missed = runTick(plays);
    // Told once the whole tick has run: the date label due after the plays is not held back by
    // the message.
    // next: the guard of the timer's connection, which shows the error and lets the clock go on.
    // A start inside the alarm minute has told of the silence of its own plays; the first tick's
    // sounding in that minute is the same silence, and its box would stack on the first one.
    if (std::exchange(unheardAtStart, {}) != state.NowText.view())
        plays.throwIfUnheard();
    if (missed)
        throw Exception("The alarm set for " + std::string(state.AlarmText.view()) +
                        " did not sound: the computer was asleep or its clock jumped past it");
    // Last, so that the alarm the store kept from its last good read has sounded first.
    store.throwIfUnreadable();
}

bool ClockTick::runTick(AlarmPlays& plays) {
    reloadSettings();
    const LocalTime now = clock.now();
    const bool missed = missedSinceLastLook(now);
    face.setTimeText(ClockFormat::timeText(now));
    ClockFormat::buildNowText(state.NowText, now);
    if (alarmIsDue() && state.AlarmPlayed == 0) {
        play(1, plays);
        state.AlarmPlayed = 1;
        play(4, plays);
    }
    if (ClockFormat::isDateRefreshMinute(now) || !showsTheDateOf(now))
        showDate(now);
    remember(now);
    return missed;
}

bool ClockTick::missedSinceLastLook(const LocalTime& now) const {
    // Not when the alarm has sounded or was changed since (a new arming or a new time); and a
    // clock set back has passed no minute. The plays' own minutes are no miss either: a tick
    // that sounded the alarm leaves it sounded, and the start's three plays come inside it.
    if (!lastReading || state.AlarmPlayed != 0 || state.AlarmText.view() != armedAtLastReading)
        return false;
    const std::optional<int> alarmMinute = alarmMinuteOfDay(state.AlarmText.view());
    return alarmMinute && wentByBetween(*alarmMinute, *lastReading, now);
}

void ClockTick::remember(const LocalTime& now) {
    lastReading = now;
    armedAtLastReading = state.AlarmPlayed == 0 ? state.AlarmText.view() : std::string_view();
}

bool ClockTick::alarmIsDue() const {
    return state.AlarmText == state.NowText;
}

void ClockTick::play(int times, AlarmPlays& plays) {
    // Nothing is looked at between the plays: a silent first play does not cut the others.
    // next: the program's sound output, a LazySoundOutput that loads the sound module first.
    for (int i = 0; i < times; ++i)
        plays.add(sound.playSync(state.WavFileName.view()));
}

bool ClockTick::showsTheDateOf(const LocalTime& now) const {
    return dateShown && ClockFormat::isSameDay(*dateShown, now);
}

void ClockTick::showDate(const LocalTime& now) {
    face.setDateText(ClockFormat::dateText(now));
    dateShown = now;
}
