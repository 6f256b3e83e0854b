// SPDX-License-Identifier: GPL-3.0-or-later
#include "alarm/talarm.h"

#include "alarm/maskedit.h"
#include "clock/alarmsettings.h"
#include "clock/alarmstate.h"
#include "platform/exception.h"
#include "tests/fakes/fakeprofilestore.h"
#include "tests/ui/modalwaiter.h"
#include "tests/ui/qstringprinter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using Write = FakeProfileStore::Write;
using namespace AlarmSettings;

// A store that takes the first `good` key writes (none unless told) and throws on the ones
// after. Like the real store, a write of several keys that fails stores none of them.
class FailingStore : public FakeProfileStore {
public:
    explicit FailingStore(std::size_t good = 0) : good(good) {}
    void writeProfileStrings(std::string_view section,
                             std::span<const ProfileValue> entries) override {
        if (writes.size() + entries.size() > good)
            throw Exception("Cannot save the alarm settings: the disk is full");
        FakeProfileStore::writeProfileStrings(section, entries);
    }

private:
    std::size_t good;
};

template <typename Store = FakeProfileStore> class AlarmDialogOn : public testing::Test {
protected:
    template <typename... Args> explicit AlarmDialogOn(Args... args) : store(args...) {}

    // The dialog as start-up makes it: made, then filled from the store.
    void create() { dialog.FormCreate(); }
    // A control as the dialog shows it: its controls are built when it is first shown or
    // polished.
    template <typename W> W& control(const char* name) {
        dialog.ensurePolished();
        W* widget = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    MaskEdit& time() { return control<MaskEdit>("MaskEdit1"); }
    QComboBox& amList() { return control<QComboBox>("AmList"); }
    QLineEdit& path() { return control<QLineEdit>("Path"); }
    QPushButton& button(const char* name) { return control<QPushButton>(name); }
    std::string storedValue(const char* key) { return store.values[{Section, key}]; }

    // Shows the dialog modally, without blocking, as the clock window's command would.
    void openDialog() {
        dialog.open();
        dialog.activateWindow(); // shortcuts only reach the active window
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Types into the time field as it is once focused: no caret put anywhere by hand.
    void typeTime(const QString& keys) {
        time().setFocus();
        QTest::keyClicks(&time(), keys);
    }
    std::vector<Write> writesOf(const char* time, const char* amPm, const char* wavFile) {
        return {
            {Section, Time.key, time}, {Section, AmPm.key, amPm}, {Section, WavFile.key, wavFile}};
    }

    Store store;
    AlarmState state;
    TAlarm dialog{store, state};
};

using AlarmDialog = AlarmDialogOn<>;

TEST_F(AlarmDialog, FirstRunShowsTheDefaultsAndOkStoresThem) {
    create();
    // Empty positions show "_" on screen and read as blanks.
    EXPECT_EQ(time().displayText(), "__:__");
    EXPECT_EQ(time().fieldText(), "  :  ");
    EXPECT_EQ(amList().currentText(), "PM");
    EXPECT_EQ(path().text(), "");
    state.AlarmPlayed = 1;
    openDialog();

    QTest::mouseClick(&button("BitBtn1"), Qt::LeftButton);

    EXPECT_EQ(store.writes, writesOf("  :  ", "PM", ""));
    EXPECT_EQ(store.replaces, 1) << "the three keys must be stored together";
    EXPECT_EQ(state.AlarmText.view(), "  :   PM");
    EXPECT_EQ(state.AlarmPlayed, 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(AlarmDialog, StoredAlarmIsShownAndOkArmsItAgain) {
    store.set(Section, Time.key, "07:30");
    store.set(Section, AmPm.key, "AM");
    store.set(Section, WavFile.key, "/usr/share/sounds/alarm.wav");
    create();
    EXPECT_EQ(time().displayText(), "07:30");
    EXPECT_EQ(amList().currentText(), "AM");
    EXPECT_EQ(path().text(), "/usr/share/sounds/alarm.wav");
    // The alarm has sounded: OK without any change must arm it again.
    state.AlarmPlayed = 1;
    state.AlarmText.assign("07:30 AM");
    openDialog();

    dialog.BitBtn1Click();

    EXPECT_EQ(store.writes, writesOf("07:30", "AM", "/usr/share/sounds/alarm.wav"));
    EXPECT_EQ(state.AlarmText.view(), "07:30 AM");
    EXPECT_EQ(state.AlarmPlayed, 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AlarmDialog, OkTakesWhatTheUserTypedAndTheDialogShowsItWhenOpenedAgain) {
    create();
    openDialog();
    typeTime("0730");
    amList().setCurrentIndex(0);
    path().setText("/home/me/wake up.wav");

    QTest::keyClick(&time(), Qt::Key_Return); // Enter in a field presses the default button
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));

    EXPECT_EQ(store.writes, writesOf("07:30", "AM", "/home/me/wake up.wav"));
    EXPECT_EQ(state.AlarmText.view(), "07:30 AM");
    openDialog();
    EXPECT_EQ(time().displayText(), "07:30");
    EXPECT_EQ(amList().currentText(), "AM");
    EXPECT_EQ(path().text(), "/home/me/wake up.wav");
}

TEST_F(AlarmDialog, ReadsEachSettingWithItsOwnBufferSize) {
    store.set(Section, Time.key, "07:30:00 and more");
    store.set(Section, AmPm.key, "AMPM"); // cut to four letters it is still not "AM"
    store.set(Section, WavFile.key, std::string(1200, 'w'));
    create();
    EXPECT_EQ(time().displayText(), "07:30");
    EXPECT_EQ(amList().currentText(), "PM");
    EXPECT_EQ(path().text(), QString(999, 'w'));
}

struct AmPmCase {
    const char* name;
    friend void PrintTo(const AmPmCase& row, std::ostream* out) { *out << row.name; }
    const char* stored;
    const char* shown;
};

class AlarmDialogAmPm : public AlarmDialog, public testing::WithParamInterface<AmPmCase> {};

TEST_P(AlarmDialogAmPm, OnlyAnExactAmChoosesAmAndOkStoresWhatIsShown) {
    store.set(Section, AmPm.key, GetParam().stored);
    create();
    EXPECT_EQ(amList().currentText(), GetParam().shown);
    dialog.BitBtn1Click();
    EXPECT_EQ(storedValue(AmPm.key), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    StoredValues, AlarmDialogAmPm,
    testing::Values(
        // The two values the dialog itself writes.
        AmPmCase{"Am", "AM", "AM"}, AmPmCase{"Pm", "PM", "PM"},
        // Hand-edited stores: small letters, a trailing blank, a longer word are all PM.
        AmPmCase{"SmallLetters", "am", "PM"}, AmPmCase{"TrailingBlank", "AM ", "PM"},
        AmPmCase{"Morning", "Morning", "PM"},
        // Nothing stored.
        AmPmCase{"Empty", "", "PM"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredTimeCase {
    const char* name;
    friend void PrintTo(const StoredTimeCase& row, std::ostream* out) { *out << row.name; }
    const char* stored;
    const char* shown; // on screen, "_" in each empty position
};

class TimeFieldSetText : public AlarmDialog, public testing::WithParamInterface<StoredTimeCase> {};

TEST_P(TimeFieldSetText, ShowsAStoredTextThroughTheMaskAsFiveCharacters) {
    store.set(Section, Time.key, GetParam().stored);
    create();
    EXPECT_EQ(time().displayText(), GetParam().shown);
    EXPECT_EQ(time().fieldText(), QString::fromLatin1(GetParam().shown).replace('_', ' '));
}

INSTANTIATE_TEST_SUITE_P(
    StoredTimes, TimeFieldSetText,
    testing::Values(
        // Nothing stored, or the empty field stored: empty on both sides of the colon.
        StoredTimeCase{"Nothing", "", "__:__"}, StoredTimeCase{"EmptyField", "  :  ", "__:__"},
        StoredTimeCase{"Complete", "07:30", "07:30"},
        // A blank for the optional first digit stays empty.
        StoredTimeCase{"BlankFirstDigit", " 7:30", "_7:30"},
        // No leading zero: Qt puts the 7 first and leaves the position before the colon empty.
        StoredTimeCase{"NoLeadingZero", "7:30", "7_:30"},
        // Digits without a colon flow round the fixed separator.
        StoredTimeCase{"DigitsOnly", "0730", "07:30"},
        // Longer texts (up to the nine characters read) keep their first five positions.
        StoredTimeCase{"WithSeconds", "07:30:00", "07:30"},
        StoredTimeCase{"NineDigits", "123456789", "12:34"},
        // Missing minutes and letters leave positions empty.
        StoredTimeCase{"OneMinuteDigit", "12:3", "12:3_"},
        StoredTimeCase{"Letters", "ab:cd", "__:__"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MaskCase {
    const char* name;
    friend void PrintTo(const MaskCase& row, std::ostream* out) { *out << row.name; }
    const char* input;  // the keys typed
    const char* shown;  // on screen, "_" in each empty position
    const char* stored; // what OK stores, or nullptr when it refuses
};

class TimeFieldTyping : public AlarmDialog, public testing::WithParamInterface<MaskCase> {};

TEST_P(TimeFieldTyping, OkStoresATimeThatCanSoundAndRefusesOneThatCannot) {
    const MaskCase& row = GetParam();
    create();
    state.AlarmText.assign("06:00 PM");
    state.AlarmPlayed = 1;
    openDialog();
    typeTime(QString::fromLatin1(row.input));
    EXPECT_EQ(time().displayText(), row.shown);
    // text() drops the empty positions, which is why the dialog must not store it.
    EXPECT_EQ(time().text(), QString::fromLatin1(row.shown).remove('_'));
    if (row.stored) {
        dialog.BitBtn1Click();
        EXPECT_EQ(store.writes, writesOf(row.stored, "PM", ""));
        EXPECT_EQ(state.AlarmText.view(), std::string(row.stored) + " PM");
        EXPECT_EQ(state.AlarmPlayed, 0);
        EXPECT_EQ(time().fieldText(), row.stored); // shown again as stored
    } else {
        EXPECT_THROW(dialog.BitBtn1Click(), Exception);
        EXPECT_TRUE(store.writes.empty());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(time().displayText(), row.shown);
        EXPECT_EQ(state.AlarmText.view(), "06:00 PM");
        EXPECT_EQ(state.AlarmPlayed, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeysTyped, TimeFieldTyping,
    testing::Values(MaskCase{"FourDigits", "0730", "07:30", "07:30"},
                    // The colon is skipped over, not typed.
                    MaskCase{"WithColon", "07:30", "07:30", "07:30"},
                    MaskCase{"Noon", "1200", "12:00", "12:00"},
                    // A one-digit hour typed either way is stored with its leading zero.
                    MaskCase{"BlankThenDigits", " 730", "_7:30", "07:30"},
                    MaskCase{"DigitThenColon", "7:30", "7_:30", "07:30"},
                    // Nothing typed: the empty field, which means no alarm.
                    MaskCase{"NothingTyped", "", "__:__", "  :  "},
                    MaskCase{"LettersRefused", "a0b7c3d0", "07:30", "07:30"},
                    // Three digits fill from the left: Qt does not right-align a short hour.
                    MaskCase{"ThreeDigits", "730", "73:0_", nullptr},
                    MaskCase{"HourOnly", "07", "07:__", nullptr},
                    MaskCase{"MinutesOnly", ":30", "__:30", nullptr},
                    // Hours and minutes the 12-hour clock never shows.
                    MaskCase{"HourZero", "0030", "00:30", nullptr},
                    MaskCase{"Afternoon", "1330", "13:30", nullptr},
                    MaskCase{"Minutes75", "0775", "07:75", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct FocusCase {
    const char* name;
    friend void PrintTo(const FocusCase& row, std::ostream* out) { *out << row.name; }
    void (*focus)(TAlarm&, MaskEdit&); // gives the time field the focus, as a user does
};

class TimeFieldFocus : public AlarmDialog, public testing::WithParamInterface<FocusCase> {};

TEST_P(TimeFieldFocus, TypingStartsAtTheFirstPositionAndReplacesTheTime) {
    store.set(Section, Time.key, "06:45");
    create();
    openDialog();
    GetParam().focus(dialog, time());
    ASSERT_TRUE(time().hasFocus());
    EXPECT_EQ(time().selectedText(), "06:45");
    QTest::keyClicks(&time(), "1");
    EXPECT_EQ(time().displayText(), "1_:__");
}

void activate(TAlarm& dialog) {
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

INSTANTIATE_TEST_SUITE_P(
    WaysToFocus, TimeFieldFocus,
    testing::Values(
        // The first opening, whose caret Qt leaves after the last position.
        FocusCase{"DialogShown", [](TAlarm&, MaskEdit&) {}},
        // A later opening, which Qt starts as if the field were reached by Tab.
        FocusCase{"ShownAgain",
                  [](TAlarm& d, MaskEdit& field) {
                      field.setCursorPosition(3);
                      d.reject();
                      d.open();
                      activate(d);
                  }},
        FocusCase{"Tab",
                  [](TAlarm& d, MaskEdit&) {
                      d.findChild<QPushButton*>("BitBtn2")->setFocus();
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                  }},
        FocusCase{"ShiftTab",
                  [](TAlarm& d, MaskEdit&) {
                      d.findChild<QComboBox*>("AmList")->setFocus();
                      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
                  }},
        // A click between the minutes would otherwise put the caret there.
        FocusCase{"Click",
                  [](TAlarm& d, MaskEdit& field) {
                      d.findChild<QLineEdit*>("Path")->setFocus();
                      QTest::mouseClick(&field, Qt::LeftButton, {},
                                        QPoint(field.width() - 8, field.height() / 2));
                  }},
        // Back to the dialog from another window, such as the error box of a refused time.
        FocusCase{"WindowActivatedAgain",
                  [](TAlarm& d, MaskEdit& field) {
                      field.setCursorPosition(3);
                      QMessageBox box(QMessageBox::Critical, "Tolvane", "Refused.",
                                      QMessageBox::Ok);
                      box.open();
                      box.activateWindow();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
                      box.accept();
                      activate(d);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    friend void PrintTo(const PathCase& row, std::ostream* out) { *out << row.name; }
    QString path;
    bool stored;
};

class AlarmDialogPathLimit : public AlarmDialog, public testing::WithParamInterface<PathCase> {};

TEST_P(AlarmDialogPathLimit, OkRefusesAPathLongerThanTheClockReadsBackAndWritesNothing) {
    create();
    path().setText(GetParam().path);
    if (GetParam().stored) {
        dialog.BitBtn1Click();
        EXPECT_EQ(QString::fromUtf8(storedValue(WavFile.key)), GetParam().path);
    } else {
        EXPECT_THROW(dialog.BitBtn1Click(), Exception);
        EXPECT_TRUE(store.writes.empty());
        EXPECT_EQ(path().text(), GetParam().path);
    }
}

// The limit is in bytes of the stored 8-bit (UTF-8) text, not in characters.
INSTANTIATE_TEST_SUITE_P(
    Paths, AlarmDialogPathLimit,
    testing::Values(PathCase{"Longest", "/" + QString(998, 'w'), true},
                    PathCase{"OneByteTooLong", "/" + QString(999, 'w'), false},
                    PathCase{"LongestInTwoByteLetters", "/" + QString(499, u'\u00e9'), true},
                    PathCase{"TwoByteLettersTooLong", "/" + QString(500, u'\u00e9'), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct CancelCase {
    const char* name;
    friend void PrintTo(const CancelCase& row, std::ostream* out) { *out << row.name; }
    void (*cancel)(TAlarm&);
};

class AlarmDialogCancel : public AlarmDialog, public testing::WithParamInterface<CancelCase> {};

TEST_P(AlarmDialogCancel, WritesNothingAndKeepsTheUnsavedChangesForTheNextOpening) {
    store.set(Section, Time.key, "06:00");
    create();
    state.AlarmText.assign("06:00 PM");
    state.AlarmPlayed = 1;
    openDialog();
    typeTime("0745");
    amList().setCurrentIndex(0);
    path().setText("/tmp/new.wav");

    GetParam().cancel(dialog);

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(state.AlarmText.view(), "06:00 PM");
    EXPECT_EQ(state.AlarmPlayed, 1);

    openDialog();
    EXPECT_EQ(time().displayText(), "07:45");
    EXPECT_EQ(amList().currentText(), "AM");
    EXPECT_EQ(path().text(), "/tmp/new.wav");
    dialog.BitBtn1Click();
    EXPECT_EQ(store.writes, writesOf("07:45", "AM", "/tmp/new.wav"));
}

INSTANTIATE_TEST_SUITE_P(
    WaysToCancel, AlarmDialogCancel,
    testing::Values(CancelCase{"CancelButton",
                               [](TAlarm& d) {
                                   QTest::mouseClick(d.findChild<QPushButton*>("BitBtn2"),
                                                     Qt::LeftButton);
                               }},
                    // Esc reaches the dialog from the focused field.
                    CancelCase{"Escape",
                               [](TAlarm& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }},
                    CancelCase{"CloseBox", [](TAlarm& d) { d.close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

class AlarmDialogBrowse : public AlarmDialog {
protected:
    AlarmDialogBrowse() {
        EXPECT_TRUE(folder.isValid());
        wavFile = folder.filePath("bell.wav");
        QFile file(wavFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    static void press(QFileDialog& chooser, QDialogButtonBox::StandardButton which) {
        QPushButton* button = chooser.findChild<QDialogButtonBox*>()->button(which);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void browse() { QTest::mouseClick(&button("Button1"), Qt::LeftButton); }

    QTemporaryDir folder;
    QString wavFile;
};

TEST_F(AlarmDialogBrowse, ChooserIsBuiltOnTheFirstBrowseAsOpenWavFile) {
    create();
    EXPECT_EQ(dialog.findChild<QFileDialog*>(), nullptr);
    openDialog();
    bool shown = false;
    const auto waiter = whenModalShows<QFileDialog>([&](QFileDialog& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Open Wav File");
        EXPECT_EQ(chooser.nameFilters(), QStringList{"Wav Files (*.wav)"});
        EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(chooser.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(chooser.defaultSuffix(), "wav");
        shown = true;
        chooser.reject();
    });
    // The access key of "&Browse"; the button then clicks itself a moment later.
    QTest::keyClick(dialog.focusWidget(), Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, 10'000));
    EXPECT_EQ(dialog.findChildren<QFileDialog*>().size(), 1);
}

TEST_F(AlarmDialogBrowse, ConfirmedFileFillsThePathAndStoresNothing) {
    create();
    openDialog();
    path().setText("/old/path.wav");
    const auto waiter = whenModalShows<QFileDialog>([&](QFileDialog& chooser) {
        chooser.selectFile(wavFile);
        press(chooser, QDialogButtonBox::Open);
    });
    browse();
    EXPECT_EQ(path().text(), wavFile);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(AlarmDialogBrowse, CancelledChooserKeepsThePath) {
    create();
    openDialog();
    path().setText("/old/path.wav");
    const auto waiter = whenModalShows<QFileDialog>(
        [](QFileDialog& chooser) { QTest::keyClick(&chooser, Qt::Key_Escape); });
    browse();
    EXPECT_EQ(path().text(), "/old/path.wav");
    // The second Browse shows the same chooser again.
    const auto secondWaiter = whenModalShows<QFileDialog>(
        [](QFileDialog& chooser) { press(chooser, QDialogButtonBox::Cancel); });
    browse();
    EXPECT_EQ(path().text(), "/old/path.wav");
    EXPECT_EQ(dialog.findChildren<QFileDialog*>().size(), 1);
}

TEST_F(AlarmDialogBrowse, ChooserRefusesAFileThatDoesNotExist) {
    create();
    openDialog();
    const auto waiter = whenModalShows<QFileDialog>([&](QFileDialog& chooser) {
        chooser.selectFile(folder.filePath("missing.wav"));
        // The chooser says the file is not there and stays up.
        const auto warningWaiter =
            whenModalShows<QMessageBox>([](QMessageBox& warning) { warning.accept(); });
        press(chooser, QDialogButtonBox::Open);
        EXPECT_TRUE(chooser.isVisible());
        chooser.reject();
    });
    browse();
    EXPECT_EQ(path().text(), "");
}

using AlarmDialogStoreFailsFirst = AlarmDialogOn<FailingStore>;

class AlarmDialogStoreFails : public AlarmDialogOn<FailingStore>,
                              public testing::WithParamInterface<std::size_t> {
protected:
    AlarmDialogStoreFails() : AlarmDialogOn<FailingStore>(GetParam()) {}
};

TEST_P(AlarmDialogStoreFails, FailedWriteKeepsTheDialogOpenAndTheAlarmAsItWas) {
    store.set(Section, Time.key, "06:00");
    store.set(Section, AmPm.key, "PM");
    store.set(Section, WavFile.key, "/tmp/old.wav");
    const auto storedBefore = store.values;
    create();
    state.AlarmText.assign("06:00 PM");
    state.AlarmPlayed = 1;
    openDialog();
    typeTime("0730");
    amList().setCurrentIndex(0);
    path().setText("/tmp/bell.wav");

    EXPECT_THROW(dialog.BitBtn1Click(), Exception);

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(time().displayText(), "07:30");
    EXPECT_EQ(amList().currentText(), "AM");
    EXPECT_EQ(path().text(), "/tmp/bell.wav");
    EXPECT_EQ(state.AlarmText.view(), "06:00 PM");
    EXPECT_EQ(state.AlarmPlayed, 1);
    // Whichever key the store fails on, none is stored: a tick must not find the new time
    // with the old AM/PM.
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(store.values, storedBefore);
}

// The store fails on the first, the second or the last of the three keys.
INSTANTIATE_TEST_SUITE_P(FailingWrite, AlarmDialogStoreFails, testing::Values(0u, 1u, 2u),
                         [](const auto& info) {
                             return std::string(std::array{"Time", "AmPm", "WavFile"}[info.param]);
                         });

TEST_F(AlarmDialogStoreFailsFirst, ErrorOfAClickedOkStopsAtTheButton) {
    create();
    openDialog();
    // OK's handler runs inside its guard: its error is shown there and never unwinds through
    // the button's own frames, which would leave the button pressed.
    EXPECT_NO_THROW(QTest::mouseClick(&button("BitBtn1"), Qt::LeftButton));
    EXPECT_FALSE(button("BitBtn1").isDown());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(state.AlarmText.view(), "");
}

TEST_F(AlarmDialog, LayoutMatchesTheForm) {
    create();
    dialog.ensurePolished();
    EXPECT_EQ(dialog.objectName(), "Alarm");
    EXPECT_EQ(dialog.windowTitle(), "Set Alarm");
    EXPECT_EQ(dialog.pos(), QPoint(200, 108));
    EXPECT_EQ(dialog.size(), QSize(204, 175));
    const struct {
        const char* name;
        const char* parent;
        QRect geometry;
    } controls[] = {
        {"Panel1", "Alarm", {5, 5, 191, 131}},  {"MaskEdit1", "Panel1", {10, 20, 121, 21}},
        {"Path", "Panel1", {10, 65, 171, 21}},  {"Button1", "Panel1", {10, 95, 75, 25}},
        {"BitBtn1", "Alarm", {5, 145, 75, 25}}, {"BitBtn2", "Alarm", {125, 145, 75, 25}},
    };
    for (const auto& [name, parent, geometry] : controls) {
        QWidget& widget = control<QWidget>(name);
        EXPECT_EQ(widget.parentWidget()->objectName(), parent) << name;
        EXPECT_EQ(widget.geometry(), geometry) << name;
    }
    // The list is 41 wide, or as wide as this style needs to show its text, inside the panel.
    EXPECT_EQ(amList().geometry().topLeft(), QPoint(140, 20));
    EXPECT_EQ(amList().height(), 21);
    EXPECT_GE(amList().width(), std::max(41, amList().minimumSizeHint().width()));
    EXPECT_LE(amList().geometry().right(), control<QFrame>("Panel1").contentsRect().right());
    EXPECT_EQ(button("Button1").text(), "&Browse");
    EXPECT_EQ(button("BitBtn1").text(), "OK");
    EXPECT_EQ(button("BitBtn2").text(), "Cancel");
    EXPECT_TRUE(button("BitBtn1").isDefault());
    EXPECT_FALSE(button("BitBtn1").icon().isNull());
    EXPECT_FALSE(button("BitBtn2").icon().isNull());
    EXPECT_EQ(amList().count(), 2);
    EXPECT_EQ(amList().itemText(0), "AM");
    EXPECT_EQ(amList().itemText(1), "PM");
    EXPECT_FALSE(amList().isEditable());
    EXPECT_EQ(time().inputMask(), "09:99;_"); // an empty position shows "_"
    const QList<QSize> iconSizes = dialog.windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)));
}

TEST_F(AlarmDialog, LabelsSitWhereLaidOutAndShowTheirWholeText) {
    create();
    const struct {
        const char* name;
        const char* text;
        QPoint position;
    } labels[] = {{"Label1", "Alarm Time", {10, 5}},
                  {"AmPm", "Am/Pm", {140, 5}},
                  {"Label2", "Alarm Wav File", {10, 50}}};
    for (const auto& [name, text, position] : labels) {
        QLabel& label = control<QLabel>(name);
        EXPECT_EQ(label.text(), text);
        EXPECT_EQ(label.pos(), position) << name;
        EXPECT_GE(label.width(), label.fontMetrics().horizontalAdvance(label.text())) << name;
        EXPECT_GE(label.height(), label.fontMetrics().height()) << name;
        EXPECT_LE(label.geometry().right(), label.parentWidget()->contentsRect().right()) << name;
        EXPECT_EQ(QFontInfo(label.font()).pixelSize(), 11) << name;
    }
}

TEST_F(AlarmDialog, TabGoesThroughTheFieldsThenOkAndCancel) {
    create();
    openDialog();
    time().setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"MaskEdit1", "AmList", "Path", "Button1", "BitBtn1", "BitBtn2",
                                  "MaskEdit1"}));
}

} // namespace
