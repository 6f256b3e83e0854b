// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/clocktick.h"

#include "clock/alarmplays.h"
#include "clock/alarmsettings.h"
#include "clock/alarmstate.h"
#include "clock/clockface.h"
#include "clock/clockformat.h"
#include "platform/profilestore.h"
#include "platform/soundoutput.h"

#include <utility>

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
    if (alarmIsDue()) {
        AlarmPlays plays;
        play(3, plays);
        if (plays.unheard())
            unheardAtStart.assign(state.NowText.view());
        plays.throwIfUnheard();
    }
}

void ClockTick::Timer1Timer() {
    AlarmPlays plays;
    runTick(plays);
    // A start inside the alarm minute has told of the silence of its own plays; the first tick's
    // sounding in that minute is the same silence, and its box would stack on the first one.
    // Told once the whole tick has run: the date label due after the plays is not held back by
    // the message.
    if (std::exchange(unheardAtStart, {}) != state.NowText.view())
        plays.throwIfUnheard();
    // Last, so that the alarm the store kept from its last good read has sounded first.
    store.throwIfUnreadable();
}

void ClockTick::runTick(AlarmPlays& plays) {
    reloadSettings();
    const LocalTime now = clock.now();
    face.setTimeText(ClockFormat::timeText(now));
    ClockFormat::buildNowText(state.NowText, now);
    if (alarmIsDue() && state.AlarmPlayed == 0) {
        play(1, plays);
        state.AlarmPlayed = 1;
        play(4, plays);
    }
    if (ClockFormat::isDateRefreshMinute(now) || !showsTheDateOf(now))
        showDate(now);
}

bool ClockTick::alarmIsDue() const {
    return state.AlarmText == state.NowText;
}

void ClockTick::play(int times, AlarmPlays& plays) {
    // Nothing is looked at between the plays: a silent first play does not cut the others.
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
