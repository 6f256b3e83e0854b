// SPDX-License-Identifier: GPL-3.0-or-later
#include "clocktick.h"

#include "alarmsettings.h"
#include "alarmstate.h"
#include "clockface.h"
#include "clockformat.h"
#include "profilestore.h"
#include "soundoutput.h"

#include <array>

ClockTick::ClockTick(AlarmState& state, ProfileStore& store, LocalClock& clock, SoundOutput& sound,
                     ClockFace& face)
    : state(state), store(store), clock(clock), sound(sound), face(face) {}

void ClockTick::reloadSettings() {
    using namespace AlarmSettings;
    std::array<char, TimeBufferSize> time{};
    std::array<char, AmPmBufferSize> amPm{};
    std::array<char, WavFileBufferSize> wavFile{};
    state.AlarmText.clear();
    store.getProfileString(Section, TimeKey, "", time);
    store.getProfileString(Section, AmPmKey, "", amPm);
    store.getProfileString(Section, WavFileKey, "", wavFile);
    state.WavFileName.assign(wavFile.data());
    state.AlarmText.append(time.data());
    state.AlarmText.append(" ");
    state.AlarmText.append(amPm.data());
}

void ClockTick::FormCreate1() {
    state.AlarmPlayed = 0;
    const LocalTime now = clock.now();
    face.setTimeText(ClockFormat::timeText(now));
    showDate(now);
    reloadSettings();
    ClockFormat::buildNowText(state.NowText, now);
    if (alarmIsDue())
        play(3);
}

void ClockTick::Timer1Timer() {
    reloadSettings();
    const LocalTime now = clock.now();
    face.setTimeText(ClockFormat::timeText(now));
    ClockFormat::buildNowText(state.NowText, now);
    if (alarmIsDue() && state.AlarmPlayed == 0) {
        sound.playSync(state.WavFileName.view());
        state.AlarmPlayed = 1;
        play(4);
    }
    if (ClockFormat::isDateRefreshMinute(now) || !showsTheDateOf(now))
        showDate(now);
}

bool ClockTick::alarmIsDue() const {
    return state.AlarmText == state.NowText;
}

void ClockTick::play(int times) {
    for (int i = 0; i < times; ++i)
        sound.playSync(state.WavFileName.view());
}

bool ClockTick::showsTheDateOf(const LocalTime& now) const {
    return dateShown && ClockFormat::isSameDay(*dateShown, now);
}

void ClockTick::showDate(const LocalTime& now) {
    face.setDateText(ClockFormat::dateText(now));
    dateShown = now;
}
