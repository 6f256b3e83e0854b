// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm dialog on the real INI store, in a temporary folder.
#include "alarm/talarm.h"

#include "alarm/inisettingsstore.h"
#include "clock/alarmstate.h"
#include "platform/exception.h"
#include "tests/ui/qstringprinter.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace {

class AlarmDialogOnTheStore : public testing::Test {
protected:
    AlarmDialogOnTheStore() { EXPECT_TRUE(folder.isValid()); }
    ~AlarmDialogOnTheStore() override {
        // Let the temporary folder be removed even after a test made it read-only.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A dialog as the program makes it at start-up, on the store file at storePath.
    struct Run {
        explicit Run(const QString& storePath) : store(storePath.toStdString()) {
            dialog.FormCreate();
        }
        QLineEdit& field(const char* name) {
            dialog.ensurePolished(); // the controls are built when it is first shown
            return *dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
        }
        IniSettingsStore store;
        AlarmState state;
        TAlarm dialog{store, state};
    };

    QByteArray storeFile() {
        QFile file(storePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir folder;
    QString storePath = folder.filePath("tolvane/tolvane.ini");
};

TEST_F(AlarmDialogOnTheStore, FirstRunOkWritesTheEmptyFieldsAndTheNextRunShowsThem) {
    {
        Run first(storePath);
        EXPECT_EQ(first.field("MaskEdit1").displayText(), "__:__");
        first.dialog.BitBtn1Click();
    }
    const QByteArray contents = storeFile();
    EXPECT_TRUE(contents.contains("[Tolvane]")) << contents.toStdString();
    EXPECT_TRUE(contents.contains("AM/PM=PM")) << contents.toStdString();
    Run next(storePath);
    EXPECT_EQ(next.field("MaskEdit1").displayText(), "__:__");
    EXPECT_EQ(next.field("Path").text(), "");
}

TEST_F(AlarmDialogOnTheStore, PathTheClockWouldReadBackCutIsRefusedAndTheLongestIsKeptWhole) {
    const QString longest = "/" + QString(998, 'w');
    {
        Run first(storePath);
        first.field("MaskEdit1").setText("07:30");
        first.field("Path").setText(longest + "w");
        EXPECT_THROW(first.dialog.BitBtn1Click(), Exception);
        EXPECT_FALSE(QFile::exists(storePath));
        EXPECT_EQ(first.state.AlarmText.view(), "");

        first.field("Path").setText(longest);
        first.dialog.BitBtn1Click();
        EXPECT_EQ(first.state.AlarmText.view(), "07:30 PM");
    }
    EXPECT_TRUE(storeFile().contains("Wav File=" + longest.toLatin1() + "\n"));
    Run next(storePath);
    EXPECT_EQ(next.field("Path").text(), longest);
    EXPECT_EQ(next.field("MaskEdit1").displayText(), "07:30");
}

// The path cannot be stored (a line break in it): the time and AM/PM before it must not be
// stored either, or the next tick would take the new time with the old AM/PM.
TEST_F(AlarmDialogOnTheStore, OkThatCannotStoreThePathLeavesTheFileAndTheAlarmAsTheyWere) {
    QDir().mkpath(folder.filePath("tolvane"));
    const QByteArray before =
        "; mine\r\n[Tolvane]\r\nTime=06:00\r\nAM/PM=PM\r\nWav File=/old.wav\r\n";
    {
        QFile file(storePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    Run run(storePath);
    run.state.AlarmText.assign("06:00 PM");
    run.state.AlarmPlayed = 1;
    run.field("MaskEdit1").setText("07:30");
    run.dialog.findChild<QComboBox*>(QStringLiteral("AmList"))->setCurrentIndex(0);
    run.field("Path").setText(QStringLiteral("/new\n[Evil].wav"));
    ASSERT_TRUE(run.field("Path").text().contains('\n'));

    EXPECT_THROW(run.dialog.BitBtn1Click(), Exception);

    EXPECT_EQ(storeFile(), before);
    EXPECT_EQ(run.state.AlarmText.view(), "06:00 PM");
    EXPECT_EQ(run.state.AlarmPlayed, 1);
    char time[10] = {};
    run.store.getProfileString("Tolvane", "Time", "", time);
    EXPECT_STREQ(time, "06:00");
}

// Paths are bytes: what the store holds is given back on OK as it was unless the user changed
// the field, even bytes that are no text in the locale's encoding.
struct PathBytesCase {
    const char* name;
    QByteArray stored;        // the "Wav File" bytes before the dialog is made
    void (*edit)(QLineEdit&); // what the user does to the path field; nullptr: nothing
    QByteArray expected;      // the "Wav File" bytes after OK
    friend void PrintTo(const PathBytesCase& row, std::ostream* out) { *out << row.name; }
};

class AlarmDialogPathBytes : public AlarmDialogOnTheStore,
                             public testing::WithParamInterface<PathBytesCase> {};

TEST_P(AlarmDialogPathBytes, OkStoresThePathTheUserLeftByteForByte) {
    const PathBytesCase& row = GetParam();
    QDir().mkpath(folder.filePath("tolvane"));
    {
        QFile file(storePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Tolvane]\nTime=07:30\nAM/PM=AM\nWav File=" + row.stored + "\n");
    }
    Run run(storePath);
    if (row.edit)
        row.edit(run.field("Path"));
    run.dialog.BitBtn1Click();
    const QByteArray expected = "[Tolvane]\nTime=07:30\nAM/PM=AM\nWav File=" + row.expected + "\n";
    EXPECT_EQ(storeFile(), expected);
    // Shown again and confirmed again, as the next Set Alarm does.
    run.dialog.BitBtn1Click();
    EXPECT_EQ(storeFile(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AlarmDialogPathBytes,
    testing::Values(
        // A name from a Latin-1 system: its é is one byte that UTF-8 does not decode.
        PathBytesCase{"LatinOneKept", "/snd/m\xE9lodie.wav", nullptr, "/snd/m\xE9lodie.wav"},
        PathBytesCase{"StrayBytesKept", "/snd/\xFF\xFE\x80.wav", nullptr, "/snd/\xFF\xFE\x80.wav"},
        PathBytesCase{"Utf8Kept", "/snd/m\xC3\xA9lodie.wav", nullptr, "/snd/m\xC3\xA9lodie.wav"},
        // Typed anew: the text in the file system's encoding.
        PathBytesCase{
            "Typed", "/snd/m\xE9lodie.wav",
            [](QLineEdit& path) { path.setText(QStringLiteral("/snd/\u00e9t\u00e9.wav")); },
            "/snd/\xC3\xA9t\xC3\xA9.wav"},
        // Changed and changed back to what it showed: the path the user left is the stored one.
        PathBytesCase{"ChangedBack", "/snd/m\xE9lodie.wav",
                      [](QLineEdit& path) {
                          const QString shown = path.text();
                          path.setText(QStringLiteral("/other.wav"));
                          path.setText(shown);
                      },
                      "/snd/m\xE9lodie.wav"},
        // Emptied: no sound file, whatever it held.
        PathBytesCase{"Emptied", "/snd/m\xE9lodie.wav", [](QLineEdit& path) { path.clear(); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenFolderCase {
    const char* name;
    bool (*breakFolder)(const QString& folder); // false when it cannot be broken here
    friend void PrintTo(const BrokenFolderCase& row, std::ostream* out) { *out << row.name; }
};

class AlarmDialogOnABrokenStore : public AlarmDialogOnTheStore,
                                  public testing::WithParamInterface<BrokenFolderCase> {};

TEST_P(AlarmDialogOnABrokenStore, OkFailsNamingTheStoreAndKeepsTheDialogAndTheAlarm) {
    Run run(storePath);
    if (!GetParam().breakFolder(folder.filePath("tolvane")))
        GTEST_SKIP() << "this user writes into read-only folders";
    run.state.AlarmText.assign("06:00 PM");
    run.state.AlarmPlayed = 1;
    run.dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.dialog));
    run.field("MaskEdit1").setText("07:30");

    std::optional<std::string> message;
    try {
        run.dialog.BitBtn1Click();
    } catch (const Exception& error) {
        message = error.what();
    }

    ASSERT_TRUE(message.has_value()) << "the write did not fail";
    EXPECT_NE(message->find(storePath.toStdString()), std::string::npos) << *message;
    EXPECT_TRUE(run.dialog.isVisible());
    EXPECT_EQ(run.field("MaskEdit1").displayText(), "07:30");
    EXPECT_EQ(run.state.AlarmText.view(), "06:00 PM");
    EXPECT_EQ(run.state.AlarmPlayed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, AlarmDialogOnABrokenStore,
    testing::Values(
        // The user's settings folder made read-only (root writes there all the same).
        BrokenFolderCase{"ReadOnly",
                         [](const QString& path) {
                             QDir().mkpath(path);
                             QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
                             return geteuid() != 0;
                         }},
        // A file where the settings folder should be: no user can write below it.
        BrokenFolderCase{"FileInItsPlace",
                         [](const QString& path) {
                             QFile file(path);
                             return file.open(QIODevice::WriteOnly);
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
