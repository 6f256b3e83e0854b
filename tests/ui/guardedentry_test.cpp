// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of place where Qt hands control to the program, each with every kind of error a
// handler can let escape: the error is shown once by the error display, and afterwards the
// same place works again (the button clicks, the menu opens, the timer ticks). The clock window
// and the alarm dialog are built as start-up builds them, under the program's application
// object (applicationgtestmain.cpp), offscreen.
#include "alarm/talarm.h"
#include "app/formset.h"
#include "clock/alarmstate.h"
#include "clock/ttolvane.h"
#include "platform/exception.h"
#include "platform/guardedhandler.h"
#include "platform/secondtimer.h"
#include "platform/singleinstance.h"
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/qtwindowsystem.h"
#include "tests/fakes/applicationgtestmain.h"
#include "tests/fakes/calllog.h"
#include "tests/fakes/fakelocalclock.h"
#include "tests/fakes/fakenotificationarea.h"
#include "tests/fakes/fakeprofilestore.h"
#include "tests/fakes/recordingsoundoutput.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int deadlineMs = 10'000;

// An error a handler lets escape, and what the user is told of it.
struct ErrorKind {
    const char* name;
    void (*raise)();
    std::string shown;
};

// Raises the error it was armed with, once.
struct ArmedError {
    void (*raise)() = nullptr;
    void fireIfArmed() {
        if (const auto armed = std::exchange(raise, nullptr))
            armed();
    }
};

// A store whose next read or next write raises the error armed for it: the clock window's
// tick, paint and creation read it, the alarm dialog's OK writes it.
class ArmedStore : public FakeProfileStore {
public:
    void getProfileString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::span<char> buffer) override {
        readError.fireIfArmed();
        FakeProfileStore::getProfileString(section, key, defaultValue, buffer);
    }
    void writeProfileStrings(std::string_view section,
                             std::span<const ProfileValue> entries) override {
        writeError.fireIfArmed();
        FakeProfileStore::writeProfileStrings(section, entries);
    }
    ArmedError readError;
    ArmedError writeError;
};

// The clock window and the alarm dialog, made by start-up, with a command of the test's own in the
// menu bar's Edit menu and in the icon's menu, connected as the program connects its commands.
class Program {
public:
    Program() {
        clock.set(7, 5);
        forms.create();
        window = &forms.clockWindow();
        alarm = &forms.alarmDialog();
        // Its menu bar is built when it is first shown or polished.
        window->ensurePolished();
        for (QMenu* menu : {window->findChild<QMenu*>("Edit1"), &iconMenu()}) {
            QAction* command = menu->addAction(QStringLiteral("Raise"));
            connectGuarded(command, &QAction::triggered, window, [this] { runCommand(); });
        }
        // Only the row that is about ticks lets the timer run: a tick reads the store too.
        timer().stop();
    }
    void runCommand() {
        ++commandRuns;
        commandError.fireIfArmed();
    }

    SecondTimer& timer() { return *window->findChild<SecondTimer*>(); }

    QMenu& iconMenu() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget);
                menu && menu->findChild<QAction*>("Show1"))
                return *menu;
        throw std::runtime_error("no icon menu");
    }

    // Opens the Edit menu from the menu bar with a click, as the user does.
    QMenu& openEditMenu() {
        auto& bar = *window->findChild<QMenuBar*>("MainMenu1");
        auto& edit = *window->findChild<QMenu*>("Edit1");
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(edit.menuAction()).center());
        return edit;
    }

    // Right-clicks the icon, as the notification area reports it to the icon's window.
    QMenu& openIconMenu() {
        const NotifyIconData& record = area.records.back();
        windows.sendMessage(record.hWnd, record.uCallbackMessage, record.uID, WM_RBUTTONUP);
        return iconMenu();
    }

    // Clicks the test's command in an open menu; false when the menu did not open.
    static bool clickCommand(QMenu& menu) {
        if (!QTest::qWaitFor([&] { return menu.isVisible(); }, deadlineMs))
            return false;
        QAction* command = menu.actions().constLast();
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(command).center());
        return true;
    }

    QPushButton& okButton() { return *alarm->findChild<QPushButton*>("BitBtn1"); }
    QString timeText() { return window->findChild<QLabel*>("Time1")->text(); }

    CallLog log;
    FakeNotificationArea area{log};
    ArmedStore store;
    FakeLocalClock clock;
    RecordingSoundOutput sound;
    QtWindowSystem windows;
    AlarmState state;
    SingleInstance instance{QString()}; // looks for no other instance
    FormSet forms{FormSetServices{state, store, clock, sound, windows,
                                  [this]() -> NotificationArea& { return area; }, instance,
                                  [](QWidget&) {}}};
    TTolvane* window = nullptr;
    TAlarm* alarm = nullptr;
    ArmedError commandError;
    int commandRuns = 0;
};

// A place where Qt calls the program: enter makes Qt call it, as the user or the event loop
// would, and returns once the handler has run; worksAgain uses the same place once more.
struct EntryPoint {
    const char* name;
    // The error that the handler called there raises.
    ArmedError& (*error)(Program&);
    void (*enter)(Program&);
    bool (*worksAgain)(Program&);
};

void PrintTo(const std::tuple<EntryPoint, ErrorKind>& row, std::ostream* out) {
    *out << std::get<0>(row).name << " " << std::get<1>(row).name;
}

const EntryPoint entryPoints[] = {
    {"ButtonClick", [](Program& program) -> ArmedError& { return program.store.writeError; },
     [](Program& program) {
         program.alarm->open();
         QTest::mouseClick(&program.okButton(), Qt::LeftButton);
     },
     [](Program& program) {
         // The click was not left half done: the button is up, and a click stores and closes.
         if (program.okButton().isDown() || !program.alarm->isVisible())
             return false;
         QTest::mouseClick(&program.okButton(), Qt::LeftButton);
         return !program.alarm->isVisible() && program.store.replaces == 1;
     }},
    {"MenuBarCommand", [](Program& program) -> ArmedError& { return program.commandError; },
     [](Program& program) { ASSERT_TRUE(Program::clickCommand(program.openEditMenu())); },
     [](Program& program) {
         return Program::clickCommand(program.openEditMenu()) &&
                QTest::qWaitFor([&] { return program.commandRuns == 2; }, deadlineMs);
     }},
    {"IconMenuCommand", [](Program& program) -> ArmedError& { return program.commandError; },
     [](Program& program) { ASSERT_TRUE(Program::clickCommand(program.openIconMenu())); },
     [](Program& program) {
         return Program::clickCommand(program.openIconMenu()) &&
                QTest::qWaitFor([&] { return program.commandRuns == 2; }, deadlineMs);
     }},
    {"TimerTick", [](Program& program) -> ArmedError& { return program.store.readError; },
     [](Program& program) {
         program.timer().start();
         ASSERT_TRUE(
             QTest::qWaitFor([&] { return program.store.readError.raise == nullptr; }, deadlineMs));
     },
     [](Program& program) {
         program.clock.set(8, 0);
         return QTest::qWaitFor([&] { return program.timeText() == "8:00 AM"; }, deadlineMs);
     }},
    {"QueuedCall", [](Program& program) -> ArmedError& { return program.commandError; },
     [](Program& program) {
         bool ran = false;
         queueGuarded(program.window, [&] {
             ran = true;
             program.runCommand();
         });
         ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, deadlineMs));
     },
     [](Program& program) {
         queueGuarded(program.window, [&] { program.runCommand(); });
         return QTest::qWaitFor([&] { return program.commandRuns == 2; }, deadlineMs);
     }},
    {"FormCreation", [](Program& program) -> ArmedError& { return program.store.readError; },
     [](Program& program) { runGuarded([&] { program.window->FormCreate1(); }); },
     [](Program& program) {
         program.clock.set(8, 0);
         runGuarded([&] { program.window->FormCreate1(); });
         return program.timeText() == "8:00 AM";
     }},
    {"Paint", [](Program& program) -> ArmedError& { return program.store.readError; },
     [](Program& program) { program.window->repaint(); },
     [](Program& program) {
         const int readsBefore = program.store.reads;
         program.window->repaint();
         return program.store.reads > readsBefore;
     }},
};

const ErrorKind errorKinds[] = {
    {"ProgramError", [] { throw Exception("Cannot read the settings"); },
     "Cannot read the settings"},
    {"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory"},
    {"LibraryError", [] { throw std::out_of_range("map::at"); }, "map::at"},
};

class GuardedEntry : public testing::TestWithParam<std::tuple<EntryPoint, ErrorKind>> {
protected:
    void SetUp() override {
        errorDisplay->messages.clear();
        // As the user finds it: hidden to the icon by start-up's queued hides, then brought up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !program.window->isVisible(); }, deadlineMs));
        QTest::qWait(0);
        program.window->TrayIcon1DblClick();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(program.window, deadlineMs));
        // Whatever start-up left queued has run, and nothing was shown.
        QTest::qWait(0);
        ASSERT_TRUE(errorDisplay->messages.empty());
    }
    Program program;
};

TEST_P(GuardedEntry, TheErrorIsShownOnceAndThePlaceWorksAgain) {
    const auto& [entry, error] = GetParam();
    ArmedError& armed = entry.error(program);
    armed.raise = error.raise;
    // The application object's last net tells there of an error that crossed Qt's frames.
    testing::internal::CaptureStderr();
    entry.enter(program);
    ASSERT_TRUE(QTest::qWaitFor([] { return !errorDisplay->messages.empty(); }, deadlineMs));
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::Not(testing::HasSubstr("tolvane:")));
    EXPECT_EQ(armed.raise, nullptr) << "the error was not raised";

    EXPECT_TRUE(entry.worksAgain(program));
    EXPECT_EQ(errorDisplay->messages, std::vector<std::string>{error.shown});
}

INSTANTIATE_TEST_SUITE_P(Kinds, GuardedEntry,
                         testing::Combine(testing::ValuesIn(entryPoints),
                                          testing::ValuesIn(errorKinds)),
                         [](const testing::TestParamInfo<GuardedEntry::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
