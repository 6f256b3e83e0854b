// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm dialog under the program's application object, whose notify() catches what a
// handler throws and shows it with the error display: a failed OK must be shown and leave the
// dialog open. Its own main, since it needs a TApplication instead of a plain QApplication.
#include "talarm.h"

#include "alarmstate.h"
#include "application.h"
#include "fakeprofilestore.h"
#include "recordingerrordisplay.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

RecordingErrorDisplay* errorDisplay = nullptr;

TEST(AlarmDialogInTheApplication, FailedOkIsShownAndTheDialogStaysOpen) {
    FakeProfileStore store;
    store.failWrites = true;
    AlarmState state;
    state.AlarmText.assign("06:00 PM");
    state.AlarmPlayed = 1;
    TAlarm dialog(store, state);
    dialog.FormCreate();
    dialog.open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); // presses OK a moment later
    ASSERT_TRUE(QTest::qWaitFor([] { return !errorDisplay->messages.empty(); }, 5000));

    EXPECT_EQ(errorDisplay->messages,
              std::vector<std::string>{"Cannot save the alarm settings: the store is broken"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(state.AlarmText.view(), "06:00 PM");
    EXPECT_EQ(state.AlarmPlayed, 1);

    // The program goes on: once the store works again, OK stores and closes.
    store.failWrites = false;
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(state.AlarmText.view(), "  :   PM");
    EXPECT_EQ(errorDisplay->messages.size(), 1u);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RecordingErrorDisplay display;
    errorDisplay = &display;
    TApplication application(argc, argv, display);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
