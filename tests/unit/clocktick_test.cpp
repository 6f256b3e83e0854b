// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/alarmsettings.h"
#include "clock/alarmstate.h"
#include "clock/clockface.h"
#include "clock/clockformat.h"
#include "clock/clocktick.h"
#include "platform/exception.h"
#include "tests/fakes/fakelocalclock.h"
#include "tests/fakes/fakeprofilestore.h"
#include "tests/fakes/recordingsoundoutput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

class RecordingClockFace : public ClockFace {
public:
    void setTimeText(std::string_view text) override { timeTexts.emplace_back(text); }
    void setDateText(std::string_view text) override { dateTexts.emplace_back(text); }
    std::vector<std::string> timeTexts, dateTexts;
};

class ClockTickTest : public testing::Test {
protected:
    void storeAlarm(std::string_view time, std::string_view amPm,
                    std::string_view wavFile = "/sounds/alarm.wav") {
        store.set(AlarmSettings::Section, AlarmSettings::Time.key, time);
        store.set(AlarmSettings::Section, AlarmSettings::AmPm.key, amPm);
        store.set(AlarmSettings::Section, AlarmSettings::WavFile.key, wavFile);
    }
    void tickAt(int hour, int minute, int day = 5) {
        clock.set(hour, minute, day);
        tick.Timer1Timer();
    }

    AlarmState state;
    FakeProfileStore store;
    FakeLocalClock clock;
    RecordingSoundOutput sound;
    RecordingClockFace face;
    ClockTick tick{state, store, clock, sound, face};
};

struct FaceCase {
    const char* name;
    int hour, minute;
    const char* timeText;
    const char* nowText;
    bool setsDate;
};

class ClockFaceTable : public ClockTickTest, public testing::WithParamInterface<FaceCase> {};

TEST_P(ClockFaceTable, TickWritesTimeNowTextAndDateWhenDue) {
    const FaceCase& row = GetParam();
    // Created earlier the same day, so the date label already shows today.
    clock.set(row.hour, 0);
    tick.FormCreate1();
    tickAt(row.hour, row.minute);
    ASSERT_EQ(face.timeTexts.size(), 2u);
    EXPECT_EQ(face.timeTexts[1], row.timeText);
    EXPECT_EQ(state.NowText.view(), row.nowText);
    EXPECT_EQ(face.dateTexts.size(), row.setsDate ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    LocalTimes, ClockFaceTable,
    testing::Values(
        // Midnight is 12 AM, and its first minute refreshes the date.
        FaceCase{"Midnight", 0, 0, "12:00 AM", "12:00 AM", true},
        // Only the first minute after midnight refreshes the date.
        FaceCase{"AfterMidnight", 0, 5, "12:05 AM", "12:05 AM", false},
        // One-digit hours: no leading zero on the label, one in the comparison text.
        FaceCase{"Morning", 7, 5, "7:05 AM", "07:05 AM", false},
        FaceCase{"LastOneDigitHour", 9, 59, "9:59 AM", "09:59 AM", false},
        // Two-digit hours are the same on the label and in the comparison text.
        FaceCase{"FirstTwoDigitHour", 10, 0, "10:00 AM", "10:00 AM", false},
        FaceCase{"BeforeNoon", 11, 59, "11:59 AM", "11:59 AM", false},
        // Noon is 12 PM and refreshes the date.
        FaceCase{"Noon", 12, 0, "12:00 PM", "12:00 PM", true},
        FaceCase{"AfterNoon", 12, 30, "12:30 PM", "12:30 PM", false},
        // Afternoon hours lose 12.
        FaceCase{"Afternoon", 13, 7, "1:07 PM", "01:07 PM", false},
        FaceCase{"LastMinute", 23, 59, "11:59 PM", "11:59 PM", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClockFormatTest, DateTextHasMonthDayAndFullYear) {
    EXPECT_EQ(ClockFormat::dateText(LocalTime{0, 0, 5, 2, 126}), "3/5/2026");
    EXPECT_EQ(ClockFormat::dateText(LocalTime{0, 0, 31, 11, 99}), "12/31/1999");
    EXPECT_EQ(ClockFormat::dateText(LocalTime{0, 0, 1, 0, 100}), "1/1/2000");
}

TEST_F(ClockTickTest, EveryTickOfTheMidnightMinuteSetsTheDateAndTheNextMinuteDoesNot) {
    clock.set(0, 0, 6);
    tick.Timer1Timer();
    tick.Timer1Timer();
    tickAt(0, 1, 6);
    EXPECT_EQ(face.dateTexts, (std::vector<std::string>{"3/6/2026", "3/6/2026"}));
}

struct DayChangeCase {
    const char* name;
    LocalTime created, ticked;
    bool setsDate;
};

class DateLabelTable : public ClockTickTest, public testing::WithParamInterface<DayChangeCase> {};

TEST_P(DateLabelTable, ATickOutsideTheRefreshMinutesSetsTheDateOnlyWhenTheDayIsNotTheOneShown) {
    const DayChangeCase& row = GetParam();
    clock.time = row.created;
    tick.FormCreate1();
    clock.time = row.ticked;
    tick.Timer1Timer();
    tick.Timer1Timer();
    // Set on the first tick of a new day only: the label's text is not built again each second.
    std::vector<std::string> expected{ClockFormat::dateText(row.created)};
    if (row.setsDate)
        expected.push_back(ClockFormat::dateText(row.ticked));
    EXPECT_EQ(face.dateTexts, expected);
}

INSTANTIATE_TEST_SUITE_P(
    ClockReadings, DateLabelTable,
    testing::Values(
        // Later the same day: the date shown is still right.
        DayChangeCase{"SameDay", {30, 7, 5, 2, 126}, {15, 19, 5, 2, 126}, false},
        // A laptop asleep over midnight wakes at seven: no tick ran at 12:00 AM.
        DayChangeCase{"SuspendOverMidnight", {30, 23, 5, 2, 126}, {0, 7, 6, 2, 126}, true},
        // The system clock put back a day.
        DayChangeCase{"ClockSetBack", {0, 10, 6, 2, 126}, {0, 10, 5, 2, 126}, true},
        // The same day of the month in another month or year is another date.
        DayChangeCase{"OtherMonth", {0, 10, 5, 2, 126}, {0, 10, 5, 3, 126}, true},
        DayChangeCase{"OtherYear", {0, 10, 5, 2, 126}, {0, 10, 5, 2, 127}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTickTest, AfterASuspendIntoTheAlarmMinuteTheNewDateComesAfterThePlays) {
    storeAlarm("07:05", "AM");
    clock.set(23, 30, 5);
    tick.FormCreate1();
    std::vector<std::size_t> datesSeenDuringPlays;
    sound.duringPlay = [&] { datesSeenDuringPlays.push_back(face.dateTexts.size()); };
    tickAt(7, 5, 6);
    EXPECT_EQ(datesSeenDuringPlays, std::vector<std::size_t>(5, 1));
    EXPECT_EQ(face.dateTexts, (std::vector<std::string>{"3/5/2026", "3/6/2026"}));
}

TEST_F(ClockTickTest, CreationFillsBothLabels) {
    clock.set(19, 5, 31, 11);
    tick.FormCreate1();
    EXPECT_EQ(face.timeTexts, std::vector<std::string>{"7:05 PM"});
    EXPECT_EQ(face.dateTexts, std::vector<std::string>{"12/31/2026"});
    EXPECT_TRUE(sound.plays.empty());
}

TEST_F(ClockTickTest, AlarmSoundsFiveTimesOnTheFirstMatchingTickOnly) {
    storeAlarm("07:05", "AM");
    clock.set(7, 4);
    tick.FormCreate1();
    tickAt(7, 4);
    EXPECT_TRUE(sound.plays.empty());

    tickAt(7, 5);
    EXPECT_EQ(sound.plays, std::vector<std::string>(5, "/sounds/alarm.wav"));
    EXPECT_EQ(state.AlarmPlayed, 1);

    tickAt(7, 5);
    tickAt(7, 6);
    tickAt(7, 5, 6); // the same minute on the next day
    EXPECT_EQ(sound.plays.size(), 5u);
}

TEST_F(ClockTickTest, TheFlagIsSetWhenTheFirstPlayReturns) {
    storeAlarm("07:05", "AM");
    std::vector<int> flagDuringPlays;
    sound.duringPlay = [&] { flagDuringPlays.push_back(state.AlarmPlayed); };
    tickAt(7, 5);
    EXPECT_EQ(flagDuringPlays, (std::vector<int>{0, 1, 1, 1, 1}));
}

TEST_F(ClockTickTest, RearmingMakesTheAlarmSoundAgainInTheSameMinute) {
    storeAlarm("07:05", "AM");
    tickAt(7, 5);
    state.AlarmPlayed = 0; // what the alarm dialog's OK does
    tickAt(7, 5);
    EXPECT_EQ(sound.plays.size(), 10u);
}

TEST_F(ClockTickTest, StartedInsideTheAlarmMinuteThreePlaysThatDoNotCount) {
    storeAlarm("07:05", "AM");
    clock.set(7, 5);
    state.AlarmPlayed = 1;
    tick.FormCreate1();
    EXPECT_EQ(sound.plays.size(), 3u);
    EXPECT_EQ(state.AlarmPlayed, 0);

    tickAt(7, 5);
    tickAt(7, 5);
    EXPECT_EQ(sound.plays.size(), 8u);
}

TEST_F(ClockTickTest, TheDateOfTheAlarmMinuteAtMidnightIsSetOnlyAfterThePlays) {
    storeAlarm("12:00", "AM");
    std::vector<std::size_t> datesSeenDuringPlays;
    sound.duringPlay = [&] { datesSeenDuringPlays.push_back(face.dateTexts.size()); };
    tickAt(0, 0, 6);
    EXPECT_EQ(datesSeenDuringPlays, std::vector<std::size_t>(5, 0));
    EXPECT_EQ(face.dateTexts, std::vector<std::string>{"3/6/2026"});
    EXPECT_EQ(face.timeTexts, std::vector<std::string>{"12:00 AM"});
}

TEST_F(ClockTickTest, MissingOrEmptySoundPathStillSoundsAndArmsOff) {
    storeAlarm("07:05", "AM", "");
    tickAt(7, 5);
    EXPECT_EQ(sound.plays, std::vector<std::string>(5, ""));
    EXPECT_EQ(state.AlarmPlayed, 1);
}

// The message a handler's Exception carries, or nothing when it threw none.
template <typename Handler> std::optional<std::string> errorOf(Handler handler) {
    try {
        handler();
    } catch (const Exception& error) {
        return error.what();
    }
    return std::nullopt;
}

// What the plays of one sounding answer: the first, every one between, the last.
struct HearingCase {
    const char* name;
    PlayResult first, between, last;
    const char* error; // what the user is told after the plays, or null for nothing
};

// A run of the handlers that sounds the alarm, and how many plays it makes.
struct SoundingRun {
    const char* name;
    int plays;
    void (*run)(ClockTick& tick, FakeLocalClock& clock);
};

class AlarmHearingTable : public ClockTickTest,
                          public testing::WithParamInterface<std::tuple<HearingCase, SoundingRun>> {
};

TEST_P(AlarmHearingTable, TheUserIsToldOnceAfterThePlaysWhenNoneCouldBeHeard) {
    const auto& [row, sounding] = GetParam();
    storeAlarm("07:05", "AM");
    sound.answers.assign(static_cast<std::size_t>(sounding.plays), row.between);
    sound.answers.front() = row.first;
    sound.answers.back() = row.last;

    // The binding by name: clang-tidy's clang 14 cannot capture a structured binding.
    const auto error = errorOf([&, &sounding = sounding] { sounding.run(tick, clock); });
    EXPECT_EQ(error, row.error != nullptr ? std::optional<std::string>(row.error) : std::nullopt);
    // Every play ran, in order, whatever the others answered: nothing is tested between them.
    EXPECT_EQ(sound.plays, std::vector<std::string>(static_cast<std::size_t>(sounding.plays),
                                                    "/sounds/alarm.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AlarmHearingTable,
    testing::Combine(
        testing::Values(
            // The ordinary alarm: nothing to tell.
            HearingCase{"AllHeard", PlayResult::Reached, PlayResult::Reached, PlayResult::Reached,
                        nullptr},
            // No sound server on this desktop: the alarm minute would pass in silence.
            HearingCase{"NoServer", PlayResult::NoServer, PlayResult::NoServer,
                        PlayResult::NoServer,
                        "The alarm could not be heard: no sound server is running"},
            // A server that takes no stream (its last output gone) is as silent.
            HearingCase{"AllRefused", PlayResult::Refused, PlayResult::Refused, PlayResult::Refused,
                        "The alarm could not be heard: the sound server would not play it"},
            // A server that took the connections and never answered them: it has hung.
            HearingCase{"NoAnswer", PlayResult::NoAnswer, PlayResult::NoAnswer,
                        PlayResult::NoAnswer,
                        "The alarm could not be heard: the sound server did not answer"},
            // The server went between the plays: the latest reason is the one that holds.
            HearingCase{"RefusedThenNoServer", PlayResult::Refused, PlayResult::Refused,
                        PlayResult::NoServer,
                        "The alarm could not be heard: no sound server is running"},
            // One play heard is an alarm heard, first or last.
            HearingCase{"OnlyTheFirstHeard", PlayResult::Reached, PlayResult::NoServer,
                        PlayResult::NoServer, nullptr},
            HearingCase{"OnlyTheLastHeard", PlayResult::NoServer, PlayResult::NoServer,
                        PlayResult::Reached, nullptr},
            // A lost sound module was reported at its first play: no second box for it.
            HearingCase{"AlreadyReported", PlayResult::AlreadyReported, PlayResult::AlreadyReported,
                        PlayResult::AlreadyReported, nullptr}),
        testing::Values(
            // The arming's five plays at the first tick of the alarm minute.
            SoundingRun{"Tick", 5,
                        [](ClockTick& tick, FakeLocalClock& clock) {
                            clock.set(7, 5);
                            tick.Timer1Timer();
                        }},
            // The three plays of a start inside the alarm minute.
            SoundingRun{"Creation", 3,
                        [](ClockTick& tick, FakeLocalClock& clock) {
                            clock.set(7, 5);
                            tick.FormCreate1();
                        }})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

TEST_F(ClockTickTest, AnUnheardAlarmIsToldOncePerArmingAndStillCountsAsSounded) {
    storeAlarm("07:05", "AM");
    sound.answer = PlayResult::NoServer;
    EXPECT_TRUE(errorOf([&] { tickAt(7, 5); }));
    EXPECT_EQ(state.AlarmPlayed, 1);
    // The rest of the minute neither plays nor tells again.
    EXPECT_FALSE(errorOf([&] { tickAt(7, 5); }));
    EXPECT_EQ(sound.plays.size(), 5u);
    // The alarm dialog's OK arms it again, and its sounding is told again.
    state.AlarmPlayed = 0;
    EXPECT_TRUE(errorOf([&] { tickAt(7, 5); }));
    EXPECT_EQ(sound.plays.size(), 10u);
}

TEST_F(ClockTickTest, AStartInsideAnUnheardAlarmMinuteIsToldOnceForItsPlaysAndTheFirstTicks) {
    // The first tick runs while the start's box is open: a second box would stack on it.
    storeAlarm("07:05", "AM");
    sound.answer = PlayResult::NoServer;
    clock.set(7, 5);
    EXPECT_TRUE(errorOf([&] { tick.FormCreate1(); }));
    EXPECT_FALSE(errorOf([&] { tickAt(7, 5); }));
    EXPECT_EQ(sound.plays.size(), 8u);
    EXPECT_EQ(state.AlarmPlayed, 1);
    // An arming after that is a sounding of its own, and told.
    state.AlarmPlayed = 0;
    EXPECT_TRUE(errorOf([&] { tickAt(7, 5); }));
}

TEST_F(ClockTickTest, AStartToldOfSilenceDoesNotKeepALaterMinutesSilenceUntold) {
    storeAlarm("07:05", "AM");
    sound.answer = PlayResult::NoServer;
    clock.set(7, 5);
    EXPECT_TRUE(errorOf([&] { tick.FormCreate1(); }));
    // The box stayed open past the minute: the first tick comes in the next one.
    EXPECT_FALSE(errorOf([&] { tickAt(7, 6); }));
    storeAlarm("07:07", "AM");
    state.AlarmPlayed = 0;
    EXPECT_TRUE(errorOf([&] { tickAt(7, 7); }));
}

TEST_F(ClockTickTest, AnUnheardAlarmAtMidnightStillSetsTheNewDateBeforeTelling) {
    // The message holds the program while it is open, maybe past the minute that sets the date.
    storeAlarm("12:00", "AM");
    sound.answer = PlayResult::NoServer;
    EXPECT_TRUE(errorOf([&] { tickAt(0, 0, 6); }));
    EXPECT_EQ(face.dateTexts, std::vector<std::string>{"3/6/2026"});
}

// The store keeps the alarm last read when its file can no longer be read and says so once:
// the tick sounds that alarm first and tells after it, so the message never costs the alarm.
TEST_F(ClockTickTest, AnUnreadableStoreIsToldAfterTheAlarmItKept) {
    storeAlarm("07:05", "AM");
    const std::string told =
        "Cannot read the alarm settings from /s/tolvane.ini: Permission denied";
    store.unreadable = told;
    EXPECT_EQ(errorOf([&] { tickAt(7, 5); }), std::optional(told));
    EXPECT_EQ(sound.plays.size(), 5u);
    EXPECT_EQ(state.AlarmPlayed, 1);
    EXPECT_FALSE(errorOf([&] { tickAt(7, 5); }));
    // Window events only reload: the telling is the tick's.
    tick.FormPaint();
    EXPECT_EQ(store.unreadableChecks, 2);
}

// Both to tell in one tick: the unheard alarm first, the store at the next tick.
TEST_F(ClockTickTest, AnUnheardAlarmIsToldBeforeAnUnreadableStore) {
    storeAlarm("07:05", "AM");
    sound.answer = PlayResult::NoServer;
    store.unreadable = "unreadable";
    EXPECT_EQ(
        errorOf([&] { tickAt(7, 5); }),
        std::optional<std::string>("The alarm could not be heard: no sound server is running"));
    EXPECT_EQ(errorOf([&] { tickAt(7, 5); }), std::optional<std::string>("unreadable"));
}

TEST_F(ClockTickTest, NothingStoredGivesASingleSpaceThatNeverSounds) {
    for (int hour = 0; hour < 24; ++hour)
        for (int minute = 0; minute < 60; ++minute)
            tickAt(hour, minute);
    EXPECT_EQ(state.AlarmText.view(), " ");
    EXPECT_TRUE(sound.plays.empty());
}

struct StoredAlarmCase {
    const char* name;
    const char* time;
    const char* amPm;
    int hour, minute;
    bool sounds;
};

class StoredAlarmTable : public ClockTickTest,
                         public testing::WithParamInterface<StoredAlarmCase> {};

TEST_P(StoredAlarmTable, OnlyTheExactFormSounds) {
    const StoredAlarmCase& row = GetParam();
    storeAlarm(row.time, row.amPm);
    tickAt(row.hour, row.minute);
    EXPECT_EQ(sound.plays.size(), row.sounds ? 5u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, StoredAlarmTable,
    testing::Values(
        StoredAlarmCase{"Exact", "07:05", "AM", 7, 5, true},
        StoredAlarmCase{"Evening", "07:05", "PM", 19, 5, true},
        // 12:00 AM is the minute after midnight, 12:00 PM the minute after midday.
        StoredAlarmCase{"MidnightIsTwelveAm", "12:00", "AM", 0, 0, true},
        StoredAlarmCase{"NoonIsTwelvePm", "12:00", "PM", 12, 0, true},
        StoredAlarmCase{"TwelveAmIsNotNoon", "12:00", "AM", 12, 0, false},
        // Anything but the two-digit twelve-hour form never matches.
        StoredAlarmCase{"HourZero", "00:30", "AM", 0, 30, false},
        StoredAlarmCase{"TwentyFourHour", "19:30", "PM", 19, 30, false},
        StoredAlarmCase{"NoLeadingZero", "7:05", "AM", 7, 5, false},
        StoredAlarmCase{"BlankForLeadingZero", " 7:05", "AM", 7, 5, false},
        StoredAlarmCase{"LowerCaseMarker", "07:05", "am", 7, 5, false},
        StoredAlarmCase{"NoMarker", "07:05", "", 7, 5, false},
        StoredAlarmCase{"WrongMarker", "07:05", "PM", 7, 5, false},
        // A stored time with seconds is read whole (it fits the 9 characters) and never matches.
        StoredAlarmCase{"WithSeconds", "07:05:00", "AM", 7, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTickTest, ReloadCutsValuesToTheirReadLimits) {
    const std::string longPath(1200, 'p');
    storeAlarm("07:05 and more", "Morning", longPath);
    tick.reloadSettings();
    EXPECT_EQ(state.AlarmText.view(), "07:05 and Morn");
    EXPECT_EQ(state.WavFileName.view(), longPath.substr(0, 999));
}

TEST_F(ClockTickTest, EveryWindowEventReloadsTheStoredAlarm) {
    storeAlarm("07:05", "AM");
    for (auto handler :
         {&ClockTick::FormActivate, &ClockTick::FormPaint, &ClockTick::FormDeactivate}) {
        state.AlarmText.assign("stale");
        (tick.*handler)();
        EXPECT_EQ(state.AlarmText.view(), "07:05 AM");
    }
}

} // namespace

// The looks at the clock of one run: the creation, then ticks. The stored alarm's time is
// stored (with AM) until storedBeforeLast, if any, replaces it just before the last look.
struct MissCase {
    const char* name;
    std::vector<LocalTime> looks;
    // The look that tells of a missed alarm, or -1 for none.
    int toldAt;
    const char* stored = "07:05";
    const char* storedBeforeLast = nullptr;
};

LocalTime at(int hour, int minute, int day = 5) {
    return LocalTime{minute, hour, day, 2, 126};
}

class MissedAlarmTable : public ClockTickTest, public testing::WithParamInterface<MissCase> {};

TEST_P(MissedAlarmTable, AnArmedAlarmMinuteThatWentByUnseenIsToldOnceAndNotPlayed) {
    const MissCase& row = GetParam();
    storeAlarm(row.stored, "AM");
    std::vector<std::string> told;
    const auto look = [&](std::size_t index) {
        clock.time = row.looks[index];
        if (index + 1 == row.looks.size() && row.storedBeforeLast)
            storeAlarm(row.storedBeforeLast, "AM");
        try {
            index == 0 ? tick.FormCreate1() : tick.Timer1Timer();
        } catch (const Exception& error) {
            told.push_back(std::to_string(index) + ": " + error.what());
        }
    };
    for (std::size_t index = 0; index < row.looks.size(); ++index)
        look(index);
    const std::size_t playsBefore = sound.plays.size();
    const int playedBefore = state.AlarmPlayed;
    // One more tick in the same minute tells nothing more and plays nothing late.
    look(row.looks.size() - 1);

    std::vector<std::string> expected;
    if (row.toldAt >= 0)
        expected.push_back(std::to_string(row.toldAt) +
                           ": The alarm set for 07:05 AM did not sound: the computer was asleep "
                           "or its clock jumped past it");
    EXPECT_EQ(told, expected);
    EXPECT_EQ(sound.plays.size(), playsBefore);
    // Told or not, the alarm stays as it was: still armed after a miss.
    EXPECT_EQ(state.AlarmPlayed, playedBefore);
    if (row.toldAt >= 0) {
        EXPECT_EQ(state.AlarmPlayed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Looks, MissedAlarmTable,
    testing::Values(
        // Asleep from 07:04 to 07:06: the minute went by with no tick inside it.
        MissCase{"SleptOverTheMinute", {at(7, 4), at(7, 4), at(7, 6)}, 2},
        // The clock set forward past it, from a creation before it.
        MissCase{"ClockJumpedPastAtTheFirstTick", {at(7, 4), at(7, 30)}, 1},
        // Asleep over several days: told once, not once a day.
        MissCase{"AsleepForDays", {at(8, 0), at(8, 0), at(6, 0, 8)}, 2},
        // Asleep over midnight into the next morning, past the alarm.
        MissCase{"AsleepOverMidnight", {at(22, 0), at(22, 0), at(9, 0, 6)}, 2},
        // Woken inside the minute: it sounds, so nothing was missed.
        MissCase{"WokenInsideTheMinute", {at(7, 0), at(7, 0), at(7, 5)}, -1},
        // Woken just before it: it is still to come.
        MissCase{"WokenJustBefore", {at(6, 0), at(6, 0), at(7, 4)}, -1},
        // Ticks every minute through it: it sounds.
        MissCase{"EveryMinuteTicked", {at(7, 4), at(7, 4), at(7, 5), at(7, 6)}, -1},
        // The clock set back over it passes no minute.
        MissCase{"ClockSetBackOverIt", {at(7, 10), at(7, 10), at(7, 0)}, -1},
        MissCase{"ClockSetBackADay", {at(7, 10), at(7, 10), at(7, 0, 4)}, -1},
        // The tick after five long plays comes minutes later: the alarm has sounded.
        MissCase{"ThePlaysOwnLength", {at(7, 4), at(7, 5), at(7, 9)}, -1},
        // A start inside the minute plays three times, and the first tick may come after it.
        MissCase{"TheStartsPlaysOwnLength", {at(7, 5), at(7, 8)}, -1},
        // Started after the minute: the program never looked before it.
        MissCase{"StartedAfterTheMinute", {at(7, 6), at(7, 6)}, -1},
        // The stored time changed between the two looks: the new one was never armed before.
        MissCase{"StoredTimeChangedBetween", {at(7, 4), at(7, 4), at(7, 6)}, -1, "06:00", "07:05"},
        // Only a time in the exact form can sound, and so be missed.
        MissCase{"NoLeadingZero", {at(7, 4), at(7, 4), at(7, 6)}, -1, "7:05"},
        MissCase{"HourZero", {at(0, 4), at(0, 4), at(0, 6)}, -1, "00:05"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTickTest, AMissedAlarmStaysArmedAndSoundsTheNextTimeItsMinuteComes) {
    storeAlarm("07:05", "AM");
    clock.set(7, 4);
    tick.FormCreate1();
    clock.set(7, 6);
    EXPECT_THROW(tick.Timer1Timer(), Exception);
    tickAt(7, 4, 6);
    tickAt(7, 5, 6);
    EXPECT_EQ(sound.plays.size(), 5u);
}

TEST_F(ClockTickTest, ASoundedAlarmIsNotMissedOnTheNextDay) {
    storeAlarm("07:05", "AM");
    tickAt(7, 5);
    // Once per arming: asleep over the next day's minute misses nothing.
    EXPECT_NO_THROW(tickAt(8, 0, 6));
    // Armed again by the dialog's OK, and then asleep over it.
    state.AlarmPlayed = 0;
    tickAt(7, 0, 7);
    EXPECT_THROW(tickAt(7, 10, 7), Exception);
}
