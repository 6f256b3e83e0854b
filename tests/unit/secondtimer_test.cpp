// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/secondtimer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct DelayCase {
    const char* name;
    qint64 usecsSinceEpoch;
    int delay;
};

class SecondTimerDelay : public testing::TestWithParam<DelayCase> {};

TEST_P(SecondTimerDelay, AimsJustPastTheNextWholeSecond) {
    EXPECT_EQ(SecondTimer::millisecondsToNextTick(GetParam().usecsSinceEpoch), GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(
    WallClockTimes, SecondTimerDelay,
    testing::Values(
        // Right on a second: wait the whole next second, never zero (that would tick twice).
        DelayCase{"OnTheSecond", 1'700'000'000'000'000, 1000},
        DelayCase{"Midway", 1'700'000'000'500'000, 500},
        // Rounded up, never down: a tick that came early would still show the old second.
        DelayCase{"JustAfter", 1'700'000'000'000'001, 1000},
        DelayCase{"JustBefore", 1'700'000'000'999'999, 1},
        DelayCase{"FractionOfAMillisecond", 1'700'000'000'499'500, 501},
        // Times before 1970 (a badly set clock) still give a delay within one second.
        DelayCase{"BeforeEpoch", -1'250'000, 250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SecondTimerTest, TicksOncePerWallClockSecondAndStopsWhenToldInAHandler) {
    SecondTimer timer;
    std::vector<qint64> seconds;
    QObject::connect(&timer, &SecondTimer::timeout, [&] {
        seconds.push_back(QDateTime::currentMSecsSinceEpoch() / 1000);
        if (seconds.size() == 3)
            timer.stop();
    });
    timer.start();
    QElapsedTimer deadline;
    deadline.start();
    while (timer.isActive() && deadline.elapsed() < 10'000)
        QTest::qWait(50);
    ASSERT_EQ(seconds.size(), 3u);
    EXPECT_LT(seconds[0], seconds[1]);
    EXPECT_LT(seconds[1], seconds[2]);
    QTest::qWait(1200);
    EXPECT_EQ(seconds.size(), 3u);
}

// An error box shown by a tick's guard runs a nested loop until the user closes it: the clock
// must tick on meanwhile, so that an alarm due then sounds.
TEST(SecondTimerTest, TicksOnWhileAHandlerWaitsInANestedLoop) {
    SecondTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &SecondTimer::timeout, [&] {
        if (++ticks > 1)
            return;
        QEventLoop box;
        QObject::connect(&timer, &SecondTimer::timeout, &box, &QEventLoop::quit);
        QTimer::singleShot(5000, &box, &QEventLoop::quit);
        box.exec();
        timer.stop();
    });
    timer.start();
    QElapsedTimer deadline;
    deadline.start();
    while (timer.isActive() && deadline.elapsed() < 10'000)
        QTest::qWait(50);
    EXPECT_EQ(ticks, 2) << "the clock stood still while the handler waited in its loop";
}

} // namespace
