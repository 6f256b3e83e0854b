// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm dialog under the program's application object, whose error display the guard
// around each handler shows what it throws with: a failed OK must be shown and leave the dialog
// open. Hence the main of applicationgtestmain.cpp, with a TApplication instead of a plain
// QApplication.
#include "alarm/talarm.h"

#include "alarm/inisettingsstore.h"
#include "clock/alarmstate.h"
#include "tests/fakes/applicationgtestmain.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AlarmDialogInTheApplication, FailedOkIsShownAndTheDialogStaysOpen) {
    // A file where the settings folder should be: no user, root included, can store there.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile blocker(home.filePath("tolvane"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const std::string storePath = home.filePath("tolvane/tolvane.ini").toStdString();
    IniSettingsStore store(storePath);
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

    ASSERT_EQ(errorDisplay->messages.size(), 1u);
    EXPECT_NE(errorDisplay->messages[0].find(storePath), std::string::npos)
        << errorDisplay->messages[0];
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(state.AlarmText.view(), "06:00 PM");
    EXPECT_EQ(state.AlarmPlayed, 1);

    // The program goes on: once the store works again, OK stores and closes.
    ASSERT_TRUE(blocker.remove());
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(state.AlarmText.view(), "  :   PM");
    EXPECT_EQ(errorDisplay->messages.size(), 1u);
}

TEST(AlarmDialogInTheApplication, RefusedTimeIsShownAndNothingIsWritten) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString storePath = home.filePath("tolvane/tolvane.ini");
    IniSettingsStore store(storePath.toStdString());
    AlarmState state;
    TAlarm dialog(store, state);
    dialog.FormCreate();
    dialog.open();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    errorDisplay->messages.clear();

    QTest::keyClicks(dialog.focusWidget(), "1375");
    QTest::keyClick(dialog.focusWidget(), Qt::Key_Return); // presses OK a moment later
    ASSERT_TRUE(QTest::qWaitFor([] { return !errorDisplay->messages.empty(); }, 5000));

    EXPECT_EQ(errorDisplay->messages,
              std::vector<std::string>{"Cannot set the alarm: the hour must be 1 to 12, not 13"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("MaskEdit1")->displayText(), "13:75");
    EXPECT_FALSE(QFile::exists(storePath));
    EXPECT_EQ(state.AlarmText.view(), "");
}

} // namespace
