// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/application.h"
#include "platform/exception.h"
#include "platform/guardedhandler.h"
#include "platform/secondtimer.h"
#include "tests/fakes/recordingerrordisplay.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

RecordingErrorDisplay* errors = nullptr;
TApplication* application = nullptr;

// An error a handler lets escape, and what the user is told of it.
struct EscapingError {
    const char* name;
    void (*raise)();
    std::string shown;
};

void PrintTo(const EscapingError& row, std::ostream* out) {
    *out << row.name;
}

class ApplicationErrorTest : public testing::TestWithParam<EscapingError> {
protected:
    void SetUp() override { errors->messages.clear(); }
    std::vector<std::string> shownOnce() const { return {GetParam().shown}; }
};

// The last net, for a handler connected without its guard: a fault of the program, but the user
// is told and the program goes on all the same. A timer's handler, whose error unwinds only
// through Qt Core's frames, which clean up: through a widget's, it would leak their locals.
TEST_P(ApplicationErrorTest, AnErrorEscapingAnUnguardedHandlerIsShownAndTheLoopGoesOn) {
    QObject context;
    int ticksAfterTheError = 0;
    QTimer::singleShot(0, &context, [] { GetParam().raise(); });
    QTimer::singleShot(10, [&] {
        ++ticksAfterTheError;
        TApplication::quit();
    });
    testing::internal::CaptureStderr();
    TApplication::exec();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tolvane: programming error, an error escaped a handler without its guard: " +
                  GetParam().shown + "\n");
    EXPECT_EQ(errors->messages, shownOnce());
    EXPECT_EQ(ticksAfterTheError, 1);
}

TEST_P(ApplicationErrorTest, ASecondTimerWhoseHandlerThrowsTicksOn) {
    SecondTimer timer;
    int ticks = 0;
    connectGuarded(&timer, &SecondTimer::timeout, &timer, [&] {
        if (++ticks == 1)
            GetParam().raise();
        TApplication::quit();
    });
    timer.start();
    // Bound to the timer, so that it cannot end a later test's loop.
    QTimer::singleShot(5000, &timer, [] { TApplication::quit(); });
    TApplication::exec();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(errors->messages, shownOnce());
}

TEST_P(ApplicationErrorTest, TheGuardShowsTheErrorAndSkipsTheRestOfTheHandler) {
    bool restRan = false;
    const bool ranToItsEnd = runGuarded([&] {
        GetParam().raise();
        restRan = true;
    });
    EXPECT_FALSE(ranToItsEnd);
    EXPECT_FALSE(restRan);
    EXPECT_EQ(errors->messages, shownOnce());
}

TEST_P(ApplicationErrorTest, AnErrorEscapingStartUpIsShownAndEndsWithStatusZero) {
    bool looped = false;
    testing::internal::CaptureStderr();
    const int status = application->run([&] {
        QTimer::singleShot(0, application, [&] { looped = true; });
        GetParam().raise();
    });
    // Shown to the user, and told to the session's log in one line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tolvane: cannot start: " + GetParam().shown + "\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors->messages, shownOnce());
    // The loop was never entered: what start-up left for it is still waiting.
    EXPECT_FALSE(looped);
    QCoreApplication::processEvents();
    EXPECT_TRUE(looped);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ApplicationErrorTest,
    testing::Values(
        // The program's own errors, which say what went wrong.
        EscapingError{"ProgramError", [] { throw Exception("Out of paper"); }, "Out of paper"},
        // A library's error says so too, and must not end the program unexplained.
        EscapingError{"LibraryError",
                      [] { throw std::out_of_range("vector::_M_range_check: __n is 3"); },
                      "vector::_M_range_check: __n is 3"},
        // A failed allocation names only its type in what(): the user is told what it means.
        EscapingError{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory"},
        // Its kin, an allocation of a size that cannot be, is the same to the user.
        EscapingError{"ImpossibleSize", [] { throw std::bad_array_new_length(); },
                      "Out of memory"}),
    [](const testing::TestParamInfo<EscapingError>& info) { return info.param.name; });

TEST(ApplicationTest, StartUpThatDoesNotThrowRunsTheLoopAndEndsWithStatusZero) {
    errors->messages.clear();
    bool looped = false;
    const int status = application->run([&] {
        QTimer::singleShot(0, [&] {
            looped = true;
            TApplication::exit(3);
        });
    });
    EXPECT_TRUE(looped);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(errors->messages.empty());
}

// "E&xit" from the icon while a message of start-up is open: the program ends there.
TEST(ApplicationTest, TerminatedDuringStartUpTheLoopDoesNotStart) {
    bool looped = false;
    const int status = application->run([&] {
        QTimer::singleShot(0, application, [&] {
            looped = true;
            TApplication::exit(1);
        });
        TApplication::terminate();
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(looped);
    // Nothing of it is left to end a later loop before what that loop has to do.
    EXPECT_EQ(TApplication::exec(), 1);
    EXPECT_TRUE(looped);
}

TEST(ApplicationTest, TheTitleNamesTheApplication) {
    application->setTitle(QStringLiteral("Tolvane"));
    EXPECT_EQ(TApplication::applicationName(), QStringLiteral("Tolvane"));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RecordingErrorDisplay display;
    TApplication app(argc, argv, display);
    errors = &display;
    application = &app;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
