// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "exception.h"
#include "recordingerrordisplay.h"
#include "secondtimer.h"

#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

RecordingErrorDisplay* errors = nullptr;
TApplication* application = nullptr;

TEST(ApplicationTest, AnErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    errors->messages.clear();
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] { throw Exception("Out of paper"); });
    int ticksAfterTheError = 0;
    QTimer::singleShot(0, &button, [&] { button.click(); });
    QTimer::singleShot(10, [&] {
        ++ticksAfterTheError;
        TApplication::quit();
    });
    TApplication::exec();
    EXPECT_EQ(errors->messages, std::vector<std::string>{"Out of paper"});
    EXPECT_EQ(ticksAfterTheError, 1);
}

TEST(ApplicationTest, ASecondTimerWhoseHandlerThrowsTicksOn) {
    errors->messages.clear();
    SecondTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &SecondTimer::timeout, [&] {
        if (++ticks == 1)
            throw Exception("Cannot load the sound module");
        TApplication::quit();
    });
    timer.start();
    QTimer::singleShot(5000, [] { TApplication::quit(); });
    TApplication::exec();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(errors->messages, std::vector<std::string>{"Cannot load the sound module"});
}

TEST(ApplicationTest, DispatchShowsTheErrorAndSkipsTheRestOfTheHandler) {
    errors->messages.clear();
    bool restRan = false;
    application->dispatch([&] {
        throw Exception("Bitmap image is not valid");
        restRan = true;
    });
    EXPECT_FALSE(restRan);
    EXPECT_EQ(errors->messages, std::vector<std::string>{"Bitmap image is not valid"});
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
