// SPDX-License-Identifier: GPL-3.0-or-later
// The order of start-up (FormSet::create) seen through one call log: the notification area,
// the settings store and the clock window's own events each leave a trace, and the traces must
// come in the order the steps have to run in. Under the program's application object, offscreen.
#include "alarm/talarm.h"
#include "app/formset.h"
#include "clock/alarmsettings.h"
#include "clock/alarmstate.h"
#include "clock/tabout.h"
#include "clock/ttolvane.h"
#include "platform/singleinstance.h"
#include "platform/windowing/qtwindowsystem.h"
#include "tests/fakes/applicationgtestmain.h"
#include "tests/fakes/calllog.h"
#include "tests/fakes/fakelocalclock.h"
#include "tests/fakes/fakenotificationarea.h"
#include "tests/fakes/fakeprofilestore.h"
#include "tests/fakes/recordingsoundoutput.h"

#include <QChildEvent>
#include <QDateTime>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int deadlineMs = 10'000;

// Logs what start-up does to the clock window: its stored state, its icons and the forms made as
// its children.
class ClockWindowEvents : public QObject {
public:
    explicit ClockWindowEvents(CallLog& log) : log(log) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (qobject_cast<TTolvane*>(watched))
            logEvent(*static_cast<TTolvane*>(watched), *event);
        return false;
    }

private:
    void logEvent(TTolvane& window, QEvent& event) {
        switch (event.type()) {
        case QEvent::WindowStateChange:
            log.add(window.isMinimized() ? "window state minimised" : "window state normal");
            break;
        case QEvent::WindowIconChange:
            if (window.testAttribute(Qt::WA_SetWindowIcon)) // its own, not the application's
                log.add("window icon");
            break;
        case QEvent::ApplicationWindowIconChange:
            log.add("application icon");
            break;
        case QEvent::ChildAdded:
            // Once for each: the About box's frame is set by adding it again.
            if (QObject* child = static_cast<QChildEvent&>(event).child();
                child->isWidgetType() && static_cast<QWidget*>(child)->isWindow() &&
                forms.insert(child).second)
                log.add("form");
            break;
        default:
            break;
        }
    }

    CallLog& log;
    std::set<const QObject*> forms;
};

// Waits until the wall clock has just turned a second, so that the clock's first tick, which
// reads the settings too, comes well after start-up.
void startOfASecond() {
    while (QDateTime::currentMSecsSinceEpoch() % 1000 > 100)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

class StartUpFixture : public testing::Test {
protected:
    StartUpFixture() { clock.set(7, 5); }

    // Start-up up to the start of the event loop, with the area there or not.
    std::vector<std::string> startUp(bool areaThere) {
        area.setAvailable(areaThere);
        startOfASecond();
        forms.create();
        return log.take();
    }

    CallLog log;
    ClockWindowEvents events{log};
    FakeNotificationArea area{log};
    FakeProfileStore store{log};
    FakeLocalClock clock;
    RecordingSoundOutput sound;
    QtWindowSystem windows;
    AlarmState state;
    SingleInstance instance{QString()}; // looks for no other instance
    FormSet forms{FormSetServices{state, store, clock, sound, windows,
                                  [this]() -> NotificationArea& {
                                      log.add("notification area");
                                      return area;
                                  },
                                  instance, [this](QWidget&) { log.add("main form"); }}};
};

struct OrderCase {
    const char* name;
    bool areaThere;
    // Runs at the first look at the event queue inside start-up: the tray icon's, while the
    // clock window's components are made.
    bool areaGoesWhileTheComponentsAreMade;
    std::vector<std::string> calls;
    bool windowComesUp;
};

void PrintTo(const OrderCase& row, std::ostream* out) {
    *out << row.name;
}

class StartUpOrder : public StartUpFixture, public testing::WithParamInterface<OrderCase> {};

TEST_P(StartUpOrder, EachStepComesWhereItMust) {
    const OrderCase& row = GetParam();
    if (row.areaGoesWhileTheComponentsAreMade)
        QMetaObject::invokeMethod(
            &windows, [this] { area.setAvailable(false); }, Qt::QueuedConnection);
    EXPECT_EQ(startUp(row.areaThere), row.calls);
    if (row.windowComesUp) { // after the start grace, from the event loop
        EXPECT_TRUE(QTest::qWaitFor([&] { return forms.clockWindow().isVisible(); }, deadlineMs));
    }
}

// The traces of each step, in their order.
// The hint goes to the area while the icon has no image yet, which takes it out of the area.
const std::vector<std::string> iconAdded{"host menu", "NIM_DELETE 'Right-click for options.'",
                                         "NIM_ADD 'Right-click for options.'"};
const std::vector<std::string> clockCreated{"application icon", "read Time", "read AM/PM",
                                            "read Wav File"};
const std::vector<std::string> dialogsCreated{"form", "read Time", "read AM/PM", "read Wav File",
                                              "form"};

std::vector<std::string> calls(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const std::vector<std::string>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    FormSet, StartUpOrder,
    testing::Values(
        // The window is stored minimised before the icon is loaded, so that Loaded() hides it;
        // the window's icon comes once the icon is docked, then the fallback follows the area;
        // the application's icon, the clock's creation handler (labels, settings), the alarm
        // dialog with its three reads, and the About box.
        OrderCase{"AreaThere", true, false,
                  calls({{"notification area", "main form", "window state minimised"},
                         iconAdded,
                         {"window icon", "followed"},
                         clockCreated,
                         dialogsCreated}),
                  false},
        // Stored normal, as nothing could bring a hidden clock back; the fallback takes the icon
        // away again, and the window comes up after the start grace.
        OrderCase{"NoArea", false, false,
                  calls({{"notification area", "main form"},
                         iconAdded,
                         {"window icon", "NIM_DELETE 'Right-click for options.'", "followed"},
                         clockCreated,
                         dialogsCreated}),
                  true},
        // The area went after the window was stored minimised: the fallback, made right after
        // Loaded(), takes the icon away, and the window comes after the hides Loaded() queued.
        OrderCase{"AreaGoesWhileTheComponentsAreMade", true, true,
                  calls({{"notification area", "main form", "window state minimised"},
                         iconAdded,
                         {"window icon", "NIM_DELETE 'Right-click for options.'", "followed"},
                         clockCreated,
                         dialogsCreated}),
                  true}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

using StartUpForms = StartUpFixture;

// What waits until a form is first shown: its widgets. The reads do not wait: the alarm dialog
// shows what was stored at start-up, whatever the store holds when it is first shown.
TEST_F(StartUpForms, AreBuiltWhenFirstShownWithWhatStartUpRead) {
    store.set(AlarmSettings::Section, AlarmSettings::Time.key, "07:30");
    startUp(true);
    QTest::qWait(50); // Qt polishes new widgets from the event loop
    EXPECT_EQ(forms.clockWindow().findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(forms.alarmDialog().findChild<QWidget*>(), nullptr);
    EXPECT_EQ(forms.aboutBox().findChild<QWidget*>(), nullptr);

    store.set(AlarmSettings::Section, AlarmSettings::Time.key, "09:45");
    forms.alarmDialog().open();
    auto* time = forms.alarmDialog().findChild<QLineEdit*>("MaskEdit1");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->displayText(), "07:30");
    forms.alarmDialog().reject();
}

} // namespace
