// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/localclock.h"

#include <optional>
#include <string>

class AlarmPlays;
struct AlarmState;
class ClockFace;
class ProfileStore;
class SoundOutput;

// The clock's logic: fills the labels from one local-time reading, rebuilds the alarm from the
// stored settings and sounds it once per arming. The clock window binds its events to these
// methods; everything else is reached through the services handed in.
class ClockTick {
public:
    ClockTick(AlarmState& state, ProfileStore& store, LocalClock& clock, SoundOutput& sound,
              ClockFace& face);

    // The window's creation: both labels, and three plays if started inside the alarm minute.
    // Throws Exception after the plays when none of them could be heard.
    void FormCreate1();
    // Once a second: the time label, the alarm (five plays, once per arming), and the date
    // label in the minutes 12:00 AM and 12:00 PM, and whenever it does not show today's date
    // (after a suspend or a change of the system clock). Throws Exception at its end when none
    // of the plays could be heard; else when the minute of the armed alarm went by since the
    // last look at the clock without a tick inside it (a suspend, the clock set forward, the
    // program stopped: the alarm is not played late, and stays armed); else when the store has
    // become unreadable (Exception from ProfileStore::throwIfUnreadable).
    void Timer1Timer();
    // Activation, painting and deactivation of the window only reload the settings.
    void FormActivate() { reloadSettings(); }
    void FormPaint() { reloadSettings(); }
    void FormDeactivate() { reloadSettings(); }

    // Rebuilds AlarmText ("Time", " ", "AM/PM") and WavFileName from the store.
    void reloadSettings();

private:
    // Returns whether the armed alarm's minute went by unseen since the last look.
    bool runTick(AlarmPlays& plays);
    bool missedSinceLastLook(const LocalTime& now) const;
    void remember(const LocalTime& now);
    bool alarmIsDue() const;
    void play(int times, AlarmPlays& plays);
    bool showsTheDateOf(const LocalTime& now) const;
    void showDate(const LocalTime& now);

    AlarmState& state;
    ProfileStore& store;
    LocalClock& clock;
    SoundOutput& sound;
    ClockFace& face;
    std::optional<LocalTime> dateShown; // the reading whose date the date label shows
    std::string unheardAtStart; // the minute whose silent plays at creation the user was told of
    // The last look at the clock (creation or a tick), and the alarm as it then stood armed
    // (empty when it had sounded): a tick misses only an alarm that was armed as it is now.
    std::optional<LocalTime> lastReading;
    std::string armedAtLastReading;
};
