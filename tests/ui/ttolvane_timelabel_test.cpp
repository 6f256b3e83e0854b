// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/alarmstate.h"
#include "clock/ttolvane.h"
#include "platform/windowing/qtwindowsystem.h"
#include "resources/programicon.h"
#include "tests/fakes/calllog.h"
#include "tests/fakes/fakelocalclock.h"
#include "tests/fakes/fakenotificationarea.h"
#include "tests/fakes/fakeprofilestore.h"
#include "tests/fakes/recordingsoundoutput.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The time label sizes itself to its text; the clock window only lays it out again when the
// text changes, and only on screen, so these check that it still fits every new text.
class ClockWindowTimeLabel : public testing::Test {
protected:
    ClockWindowTimeLabel() : notificationArea(log) { window->show(); }

    QLabel& timeLabel() { return *window->findChild<QLabel*>(QStringLiteral("Time1")); }

    void tickAt(int hour, int minute) {
        clock.set(hour, minute);
        window->Timer1Timer();
    }

    CallLog log;
    AlarmState state;
    FakeProfileStore store;
    FakeLocalClock clock;
    RecordingSoundOutput sound;
    QtWindowSystem windows;
    FakeNotificationArea notificationArea;
    const QIcon icon = programIcon();
    std::unique_ptr<TTolvane> window = std::make_unique<TTolvane>(
        ClockWindowServices{state, store, clock, sound, windows, notificationArea, icon});
};

TEST_F(ClockWindowTimeLabel, FitsEachNewTimeAndKeepsItsSizeWithinTheMinute) {
    tickAt(7, 5);
    EXPECT_EQ(timeLabel().text(), QStringLiteral("7:05 AM"));
    const QSize narrow = timeLabel().size();
    EXPECT_EQ(narrow, timeLabel().sizeHint());

    tickAt(22, 55);
    EXPECT_EQ(timeLabel().text(), QStringLiteral("10:55 PM"));
    EXPECT_EQ(timeLabel().size(), timeLabel().sizeHint());
    EXPECT_GT(timeLabel().width(), narrow.width());

    // A later tick in the same minute leaves the label as it is.
    const QSize wide = timeLabel().size();
    tickAt(22, 55);
    EXPECT_EQ(timeLabel().size(), wide);

    tickAt(7, 5);
    EXPECT_EQ(timeLabel().size(), narrow);
}

} // namespace
