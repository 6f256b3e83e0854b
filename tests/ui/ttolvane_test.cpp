// SPDX-License-Identifier: GPL-3.0-or-later
// The clock window offscreen, built as the entry routine builds it, with the alarm dialog and the
// About box as its forms. Under a TApplication (applicationgtestmain.cpp), whose error display
// the guard around each handler shows what it throws with, so the menu items are triggered from
// the event loop as a click triggers them.
#include "clock/ttolvane.h"

#include "alarm/talarm.h"
#include "app/formset.h"
#include "clock/alarmstate.h"
#include "clock/forms.h"
#include "clock/pictureloader.h"
#include "clock/tabout.h"
#include "clock/trayfallback.h"
#include "platform/singleinstance.h"
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/qtwindowsystem.h"
#include "tests/fakes/applicationgtestmain.h"
#include "tests/fakes/calllog.h"
#include "tests/fakes/fakelocalclock.h"
#include "tests/fakes/fakenotificationarea.h"
#include "tests/fakes/fakeprofilestore.h"
#include "tests/fakes/metafiles.h"
#include "tests/fakes/recordingsoundoutput.h"
#include "tests/ui/modalwaiter.h"
#include "tests/ui/qstringprinter.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int deadlineMs = 10'000;

QString picture(const char* name) {
    return QStringLiteral(TOLVANE_TEST_DATA "/pictures/") + QString::fromLatin1(name);
}

struct SetOnExit {
    bool& flag;
    ~SetOnExit() { flag = true; }
};

// Triggers item from the event loop, as a click does, so that an Exception its handler throws
// is shown by the guard; returns once the handler has returned or thrown.
void triggerFromEventLoop(QAction& item) {
    bool returned = false;
    QTimer::singleShot(0, &item, [&] {
        const SetOnExit done{returned};
        item.trigger();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return returned; }, deadlineMs)) << "handler still running";
}

// A clock that runs a step the first time it is read, which FormCreate1 does: between the
// tray fallback's making and the start of the event loop.
class ClockWithStep : public FakeLocalClock {
public:
    std::function<void()> atFirstRead;

    LocalTime now() override {
        if (atFirstRead)
            std::exchange(atFirstRead, {})();
        return FakeLocalClock::now();
    }
};

// The window, its services and the two dialogs, created as the entry routine creates them.
class ClockWindow : public testing::Test {
protected:
    void SetUp() override {
        errorDisplay->messages.clear();
        clock.set(7, 5); // 7:05 AM on 3/5/2026
    }

    // Start-up up to the start of the event loop.
    void create() {
        forms.create();
        window = &forms.clockWindow();
        alarm = &forms.alarmDialog();
        about = &forms.aboutBox();
    }

    // Started as with a notification area: kept hidden in its stored, minimised state, as
    // the tray icon asks.
    void createHidden() {
        create();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, deadlineMs))
            << "the window stayed on screen";
        // The hide itself queues another one, which would undo a show that came before it.
        runWhatIsQueued();
    }

    // Returns once what is queued so far has run.
    void runWhatIsQueued() {
        bool ran = false;
        QMetaObject::invokeMethod(
            &windows, [&] { ran = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, deadlineMs));
    }

    // A widget of the window as it shows it: they are built when it is first shown or polished.
    template <typename T> T& child(const char* name) {
        window->ensurePolished();
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr)
            throw std::runtime_error(std::string("no child ") + name);
        return *found;
    }
    QLabel& Image1() { return child<QLabel>("Image1"); }
    QLabel& Time1() { return child<QLabel>("Time1"); }
    QLabel& Date1() { return child<QLabel>("Date1"); }
    QAction& item(const char* name) { return child<QAction>(name); }

    // The tray icon's pop-up menu: a top-level menu of its own, so that a dialog modal to the
    // window does not block it.
    QMenu& popupMenu() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget);
                menu && menu->findChild<QAction*>("Show1"))
                return *menu;
        throw std::runtime_error("no pop-up menu");
    }
    QAction& popupItem(const char* name) {
        return *popupMenu().findChild<QAction*>(QString::fromLatin1(name));
    }

    void waitUntilActive() { ASSERT_TRUE(QTest::qWaitForWindowActive(window, deadlineMs)); }

    // Once the window is shown, which may come after a grace, and on screen.
    void waitUntilExposed() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, deadlineMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, deadlineMs));
    }

    CallLog log;
    FakeNotificationArea area{log};
    FakeProfileStore store;
    ClockWithStep clock;
    RecordingSoundOutput sound;
    QtWindowSystem windows;
    AlarmState state;
    SingleInstance instance{QString()}; // looks for no other instance
    FormSet forms{FormSetServices{state, store, clock, sound, windows,
                                  [this]() -> NotificationArea& { return area; }, instance,
                                  [](QWidget&) {}}};
    TTolvane* window = nullptr;
    TAlarm* alarm = nullptr;
    TAbout* about = nullptr;
};

TEST_F(ClockWindow, StartsHiddenWithTheLaidOutLabels) {
    createHidden();
    EXPECT_EQ(window->windowTitle(), "Tolvane");
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(Time1().text(), "7:05 AM");
    EXPECT_EQ(Date1().text(), "3/5/2026");

    EXPECT_EQ(Time1().pos(), QPoint(38, 33));
    EXPECT_EQ(Time1().size(), Time1().sizeHint()); // sized to its text
    EXPECT_EQ(Date1().geometry(), QRect(135, 103, 116, 26));
    EXPECT_EQ(Image1().alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_TRUE(Image1().pixmap().isNull());
    struct Expected {
        QLabel* label;
        int pixelSize;
    };
    for (const Expected& expected : {Expected{&Time1(), 43}, Expected{&Date1(), 20}}) {
        SCOPED_TRACE(expected.label->objectName().toStdString());
        EXPECT_TRUE(expected.label->autoFillBackground());
        EXPECT_EQ(expected.label->palette().color(QPalette::WindowText), QColor(Qt::black));
        EXPECT_EQ(expected.label->font().family(), "MS Sans Serif");
        EXPECT_EQ(expected.label->font().pixelSize(), expected.pixelSize);
        EXPECT_TRUE(expected.label->font().bold());
    }
}

TEST_F(ClockWindow, MenusHaveTheirCaptionsInOrderAndNoShortcuts) {
    createHidden();
    auto captions = [](const QList<QAction*>& actions) {
        QStringList texts;
        for (const QAction* action : actions) {
            texts << action->text();
            EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
        }
        return texts;
    };
    const QMenuBar& bar = child<QMenuBar>("MainMenu1");
    EXPECT_EQ(captions(bar.actions()), QStringList({"&File", "&Edit", "&Help"}));
    EXPECT_EQ(captions(child<QMenu>("File1").actions()), QStringList({"E&xit"}));
    EXPECT_EQ(captions(child<QMenu>("Edit1").actions()),
              QStringList({"Set Alarm", "Change Font", "Change Background Picture", "Minimize"}));
    EXPECT_EQ(captions(child<QMenu>("Help1").actions()), QStringList({"&About"}));
    EXPECT_EQ(captions(popupMenu().actions()),
              QStringList({"S&how", "&Set Alarm", "&Change Background Picture", "E&xit"}));
}

// A right-click anywhere in the window, labels included, must show nothing (a main window
// would otherwise offer its tool bar menu).
TEST_F(ClockWindow, RightClickInTheWindowShowsNoMenu) {
    createHidden();
    window->TrayIcon1DblClick();
    waitUntilActive();
    for (QWidget* target : {static_cast<QWidget*>(&Time1()), static_cast<QWidget*>(&Image1()),
                            static_cast<QWidget*>(window)}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &event);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << target->objectName().toStdString();
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
}

TEST_F(ClockWindow, TimerTicksMoveTheTime) {
    createHidden();
    window->TrayIcon1DblClick();
    clock.set(7, 6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Time1().text() == "7:06 AM"; }, deadlineMs))
        << Time1().text().toStdString();
    EXPECT_EQ(Time1().pos(), QPoint(38, 33));
}

// Hidden, the window keeps the tick's texts without laying them out, and shows the latest
// when it comes up: the first time, and again after it was hidden.
TEST_F(ClockWindow, AHiddenWindowShowsTheLatestTimeWhenItComesUp) {
    createHidden();
    const auto waitForATick = [&] {
        const int readsBefore = store.reads;
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.reads > readsBefore; }, deadlineMs));
    };
    clock.set(7, 6, 6);
    waitForATick();
    EXPECT_EQ(window->findChild<QLabel*>("Time1"), nullptr) << "built while never shown";
    window->TrayIcon1DblClick();
    EXPECT_EQ(Time1().text(), "7:06 AM");
    EXPECT_EQ(Date1().text(), "3/6/2026");
    triggerFromEventLoop(item("Minimize1"));
    ASSERT_FALSE(window->isVisible());

    clock.set(10, 55, 6);
    waitForATick();
    EXPECT_EQ(Time1().text(), "7:06 AM") << "laid out while hidden";
    window->TrayIcon1DblClick();
    EXPECT_EQ(Time1().text(), "10:55 AM");
    EXPECT_EQ(Time1().size(), Time1().sizeHint());
    EXPECT_EQ(Time1().pos(), QPoint(38, 33));
}

// "S&how" brings the window at normal size in front of another window, from each state.
struct ShowCase {
    const char* name;
    std::function<void(QWidget&)> before;
};

void PrintTo(const ShowCase& row, std::ostream* out) {
    *out << row.name;
}

class ShowFromState : public ClockWindow, public testing::WithParamInterface<ShowCase> {};

TEST_P(ShowFromState, ShowsAtNormalSizeInFront) {
    createHidden();
    GetParam().before(*window);
    QWidget other;
    other.setWindowTitle("other");
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, deadlineMs));

    triggerFromEventLoop(popupItem("Show1"));

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window, deadlineMs));
    EXPECT_TRUE(errorDisplay->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ClockWindow, ShowFromState,
    testing::Values(
        // As after start-up: hidden with the stored minimised state.
        ShowCase{"Hidden", [](QWidget&) {}},
        // Already shown: only brought to the front.
        ShowCase{"Shown",
                 [](QWidget& window) {
                     window.setWindowState(Qt::WindowNoState);
                     window.show();
                 }},
        // Maximised: back to normal size.
        ShowCase{"Maximised", [](QWidget& window) { window.showMaximized(); }}),
    [](const testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

// A double-click on the icon, as the notification area reports it to the icon's window.
TEST_F(ClockWindow, DoubleClickOnTheIconShowsTheWindow) {
    createHidden();
    ASSERT_FALSE(area.records.empty());
    const NotifyIconData& icon = area.records.back();
    windows.sendMessage(icon.hWnd, icon.uCallbackMessage, icon.uID, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    waitUntilActive();
    EXPECT_TRUE(errorDisplay->messages.empty());
}

TEST_F(ClockWindow, MinimizeHidesToTheNotificationArea) {
    createHidden();
    window->TrayIcon1DblClick();
    waitUntilActive();
    triggerFromEventLoop(item("Minimize1"));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
}

// Without a notification area a hidden window could not be reached again.
TEST_F(ClockWindow, WithoutNotificationAreaMinimizeMinimises) {
    area.setAvailable(false);
    create();
    waitUntilExposed();
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    triggerFromEventLoop(item("Minimize1"));
    QTest::qWait(0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
}

TEST_F(ClockWindow, OnceTheNotificationAreaAppearsMinimizeHides) {
    area.setAvailable(false);
    create();
    // Brought up by the user (a second start), so it stays when the area comes.
    window->TrayIcon1DblClick();
    waitUntilExposed();
    area.setAvailable(true);
    runWhatIsQueued();
    EXPECT_TRUE(window->isVisible());
    triggerFromEventLoop(item("Minimize1"));
    EXPECT_FALSE(window->isVisible());
}

// Runs the event loop until the grace of the fallback has passed; what it must not do shows
// only then.
void outlast(std::chrono::milliseconds grace) {
    QElapsedTimer running;
    running.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return std::chrono::milliseconds(running.elapsed()) > grace + 500ms; },
        static_cast<int>((grace + 2s).count())));
}

// Whether the icon's last call to the area added it; the log starts again empty.
bool iconAdded(CallLog& log) {
    const std::vector<std::string> calls = log.take();
    const auto last = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
        return call.rfind("NIM_", 0) == 0;
    });
    return last != calls.rend() && last->rfind("NIM_ADD", 0) == 0;
}

// Where the clock is once start-up is over, for each way the notification area can come and go
// around it: only the icon, or the window at normal size once the start grace is over, and not
// before it.
// When the area turns the other way from how it was when the window was made: while the forms
// are made (at FormCreate1, after the tray fallback is there), or right after start-up.
enum class AreaTurns { Never, WhileTheFormsAreMade, RightAfterStartUp };

struct StartUpCase {
    const char* name;
    bool areaAtFirst;
    AreaTurns turns;
    bool windowComesUp;
};

void PrintTo(const StartUpCase& row, std::ostream* out) {
    *out << row.name;
}

class StartUp : public ClockWindow, public testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUp, OnlyTheIconWithTheAreaTheWindowAfterTheGraceWithout) {
    const StartUpCase& row = GetParam();
    area.setAvailable(row.areaAtFirst);
    if (row.turns == AreaTurns::WhileTheFormsAreMade)
        clock.atFirstRead = [&] { area.setAvailable(!row.areaAtFirst); };
    QElapsedTimer sinceRunStep;
    sinceRunStep.start();
    create();
    if (row.turns == AreaTurns::RightAfterStartUp)
        area.setAvailable(!row.areaAtFirst);
    runWhatIsQueued();
    // The grace's timer cannot have fired yet, unless the machine took that long for the queue.
    if (std::chrono::milliseconds(sinceRunStep.elapsed()) < TrayFallback::startGrace) {
        EXPECT_FALSE(window->isVisible()) << "shown before the grace was over";
    }
    outlast(TrayFallback::startGrace);
    if (row.windowComesUp) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, deadlineMs));
    }
    // What the icon queued before cannot take it away again.
    runWhatIsQueued();
    EXPECT_EQ(window->isVisible(), row.windowComesUp);
    if (row.windowComesUp) {
        EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    }
    EXPECT_EQ(iconAdded(log), !row.windowComesUp) << "the icon's last call to the area";
}

INSTANTIATE_TEST_SUITE_P(
    ClockWindow, StartUp,
    testing::Values(
        // The usual start: the icon, and the window hidden in the area as the icon asked.
        StartUpCase{"AreaThere", true, AreaTurns::Never, false},
        // Nothing else could reach the clock: the window, once the grace has passed.
        StartUpCase{"NoArea", false, AreaTurns::Never, true},
        // A panel that comes while the forms are made, with the window stored at normal size
        // and so not hidden by the icon: still only the icon.
        StartUpCase{"AreaComesWhileTheFormsAreMade", false, AreaTurns::WhileTheFormsAreMade, false},
        // A panel that comes up a moment after the program: as if it had been first.
        StartUpCase{"AreaComesWithinTheGrace", false, AreaTurns::RightAfterStartUp, false},
        // The area went after the icon's Loaded() had queued its hides: the window comes
        // after them, and stays.
        StartUpCase{"AreaGoesWhileTheFormsAreMade", true, AreaTurns::WhileTheFormsAreMade, true},
        // The same while the start-up hides still wait in the queue when the event loop starts.
        StartUpCase{"AreaGoesWhileTheStartUpHidesWait", true, AreaTurns::RightAfterStartUp, true}),
    [](const testing::TestParamInfo<StartUpCase>& info) { return info.param.name; });

// A panel that comes later still: the window that stood in for it goes back into it.
TEST_F(ClockWindow, AnAreaThatComesAfterTheStartGraceTakesTheWindowBack) {
    area.setAvailable(false);
    create();
    waitUntilExposed();
    area.setAvailable(true);
    EXPECT_TRUE(iconAdded(log));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, deadlineMs));
}

// A modal dialog open over the stand-in window: the user is at work in it.
TEST_F(ClockWindow, AnAreaThatComesWhileADialogIsOpenLeavesTheWindow) {
    area.setAvailable(false);
    create();
    waitUntilExposed();
    bool stayed = false;
    auto waiter = whenModalShows<TAbout>([&](TAbout& box) {
        area.setAvailable(true);
        QApplication::processEvents();
        stayed = window->isVisible() && box.isVisible();
        box.findChild<QPushButton*>("BitBtn1")->click();
    });
    triggerFromEventLoop(item("About1"));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ClockWindow, WhenTheNotificationAreaGoesTheHiddenClockComesBack) {
    createHidden();
    area.setAvailable(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, deadlineMs));
    EXPECT_FALSE(window->isMinimized());
    // Without the area, Minimize minimises instead of hiding.
    triggerFromEventLoop(item("Minimize1"));
    EXPECT_TRUE(window->isVisible());
    // Shown only for the missing area, it goes back when the area does.
    area.setAvailable(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, deadlineMs));
}

// A panel that restarts is back within the grace: the icon returns and nothing pops up.
TEST_F(ClockWindow, AnAreaBackWithinTheGraceLeavesTheWindowAsItWas) {
    createHidden();
    area.setAvailable(false);
    EXPECT_FALSE(iconAdded(log));
    area.setAvailable(true);
    EXPECT_TRUE(iconAdded(log));
    outlast(TrayFallback::returnGrace);
    EXPECT_FALSE(window->isVisible());
}

// The window the user has open stays, in front of nothing new, while the area is away and
// when it comes back.
TEST_F(ClockWindow, AnOpenWindowStaysWhileTheAreaGoesAndComes) {
    createHidden();
    window->TrayIcon1DblClick();
    waitUntilActive();
    area.setAvailable(false);
    outlast(TrayFallback::returnGrace);
    EXPECT_TRUE(window->isVisible());
    area.setAvailable(true);
    runWhatIsQueued();
    EXPECT_TRUE(window->isVisible());
}

// The font dialog's controls, found by their names as a person finds them by their labels.
void chooseItalicBlue28(QDialog& dialog) {
    auto* face = dialog.findChild<QFontComboBox*>("faceBox");
    const int dejaVu = face->findText("DejaVu Sans"); // fonts-dejavu-core
    ASSERT_GE(dejaVu, 0);
    face->setCurrentIndex(dejaVu);
    dialog.findChild<QComboBox*>("styleBox")->setCurrentText("Italic");
    dialog.findChild<QComboBox*>("sizeBox")->setEditText("28");
    dialog.findChild<QComboBox*>("colourBox")->setCurrentText("Blue");
}

void press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(which)->click();
}

TEST_F(ClockWindow, AcceptedFontGoesToTheTimeAloneKeepingItsLeftEdge) {
    createHidden();
    window->TrayIcon1DblClick();
    const QFont dateFont = Date1().font();
    const QRect dateGeometry = Date1().geometry();
    const int narrowWidth = Time1().width();
    auto waiter = whenModalShows<QDialog>([](QDialog& dialog) {
        chooseItalicBlue28(dialog);
        press(dialog, QDialogButtonBox::Ok);
    });
    triggerFromEventLoop(item("ChangeFont1"));

    EXPECT_EQ(Time1().font().family(), "DejaVu Sans");
    EXPECT_TRUE(Time1().font().italic());
    EXPECT_FALSE(Time1().font().bold());
    EXPECT_EQ(Time1().font().pixelSize(), 37); // 28 points at 96 pixels per inch
    EXPECT_EQ(Time1().palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(Time1().pos(), QPoint(38, 33));
    EXPECT_EQ(Time1().size(), Time1().sizeHint());
    EXPECT_NE(Time1().width(), narrowWidth);
    EXPECT_EQ(Date1().font(), dateFont);
    EXPECT_EQ(Date1().geometry(), dateGeometry);
    EXPECT_EQ(Date1().palette().color(QPalette::WindowText), QColor(Qt::black));
    // The next tick keeps the new size to the new text.
    clock.set(10, 55);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Time1().text() == "10:55 AM"; }, deadlineMs));
    EXPECT_EQ(Time1().size(), Time1().sizeHint());
    EXPECT_EQ(Time1().pos(), QPoint(38, 33));
}

TEST_F(ClockWindow, CancelledFontChangesNothing) {
    createHidden();
    const QFont timeFont = Time1().font();
    const QRect timeGeometry = Time1().geometry();
    auto waiter = whenModalShows<QDialog>([](QDialog& dialog) {
        chooseItalicBlue28(dialog);
        press(dialog, QDialogButtonBox::Cancel);
    });
    triggerFromEventLoop(item("ChangeFont1"));
    EXPECT_EQ(Time1().font(), timeFont);
    EXPECT_EQ(Time1().geometry(), timeGeometry);
    EXPECT_EQ(Time1().palette().color(QPalette::WindowText), QColor(Qt::black));
}

// Types name into the open-picture dialog once it is up and accepts it, checking what the
// dialog offers on the way.
class PictureDialogDriver {
public:
    explicit PictureDialogDriver(QString name) : name(std::move(name)) {}

    void operator()(QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Open Picture");
        EXPECT_EQ(dialog.nameFilters(), QStringList{"Bitmap Pictures (*.bmp)"});
        offered = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
        offeredFiles = dialog.selectedFiles();
        if (name.isNull()) {
            dialog.reject();
            return;
        }
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(name);
        dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog refused " << name.toStdString();
            dialog.reject();
        }
    }

    QString name;
    QString offered;
    QStringList offeredFiles;
};

class PictureTest : public ClockWindow {
protected:
    // Runs "Change Background Picture" from the pop-up menu, typing name (a null name
    // cancels); returns the dialog as it came up.
    PictureDialogDriver choosePicture(const QString& name) {
        auto driver = std::make_shared<PictureDialogDriver>(name);
        auto waiter =
            whenModalShows<QFileDialog>([driver](QFileDialog& dialog) { (*driver)(dialog); });
        triggerFromEventLoop(popupItem("Change1"));
        return *driver;
    }

    // Shows the file's picture, of which the window keeps no more than the screens show.
    void expectShows(const QString& file) {
        const QImage whole = loadPicture(file);
        const QImage expected = whole.copy(
            QRect(QPoint(0, 0), whole.size().boundedTo(window->screen()->virtualSize())));
        ASSERT_FALSE(Image1().pixmap().isNull());
        EXPECT_EQ(Image1().pixmap().size(), expected.size());
        EXPECT_EQ(Image1().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
        EXPECT_FALSE(Image1().hasScaledContents());
        EXPECT_EQ(Image1().alignment(), Qt::AlignLeft | Qt::AlignTop);
        EXPECT_EQ(Image1().geometry(), window->centralWidget()->geometry());
    }

    void expectLabelsTransparent(bool transparent) {
        EXPECT_EQ(Time1().autoFillBackground(), !transparent);
        EXPECT_EQ(Date1().autoFillBackground(), !transparent);
    }

    std::vector<std::string> shown() const { return errorDisplay->messages; }

    QTemporaryDir scratch;
};

struct GoodPicture {
    const char* name;
    const char* file;
};

void PrintTo(const GoodPicture& row, std::ostream* out) {
    *out << row.name;
}

class GoodPictures : public PictureTest, public testing::WithParamInterface<GoodPicture> {};

TEST_P(GoodPictures, ShownAtNaturalSizeFromTheTopLeftWithTransparentLabels) {
    createHidden();
    window->TrayIcon1DblClick();
    const QString file = picture(GetParam().file);
    choosePicture(file);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    expectShows(file);
    expectLabelsTransparent(true);
}

INSTANTIATE_TEST_SUITE_P(ClockWindow, GoodPictures,
                         testing::Values(
                             // The kind the filter offers.
                             GoodPicture{"Bitmap", "bmp-24bit.bmp"},
                             // Chosen by extension: the filter's *.bmp does not stop a typed .ico.
                             GoodPicture{"Icon", "ico-16colour-16-then-32.ico"},
                             // The two metafile kinds, drawn by the metafile player.
                             GoodPicture{"Metafile", "wmf-pillow-drawing.wmf"},
                             GoodPicture{"EnhancedMetafile", "emf-pillow-drawing.emf"}),
                         [](const testing::TestParamInfo<GoodPicture>& info) {
                             return info.param.name;
                         });

TEST_F(PictureTest, CapitalExtensionLoadsLikeSmall) {
    createHidden();
    const QString file = scratch.filePath("PICTURE.BMP");
    ASSERT_TRUE(QFile::copy(picture("bmp-24bit.bmp"), file));
    choosePicture(file);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    expectShows(file);
}

// An ordinary photo is far larger than the window: it is cut off at the right and bottom, and
// neither grows the window past the screen nor keeps it from being made smaller again.
TEST_F(PictureTest, LargerPictureIsCutOffAndTheWindowKeepsItsSizeAndStaysResizable) {
    createHidden();
    window->TrayIcon1DblClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, deadlineMs));
    const QSize before = window->size();
    const QString file = scratch.filePath("photo.bmp");
    QImage photo(1024, 768, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(file, "BMP"));

    choosePicture(file);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), std::vector<std::string>{});
    expectShows(file);
    EXPECT_EQ(window->size(), before);
    EXPECT_EQ(Image1().size(), window->centralWidget()->size());

    const QSize smaller = before - QSize(60, 40);
    window->resize(smaller);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), smaller);
}

// A picture larger than the screens keeps only the part the window can show: a 56-byte
// metafile of 8192 x 8192 pixels held 256 MB for the rest of the run.
TEST_F(PictureTest, PictureLargerThanTheScreensKeepsOnlyWhatTheyShow) {
    createHidden();
    const QString file = scratch.filePath("page.wmf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    WmfBuilder wmf; // a black square in the top-left corner, 410 px a side
    wmf.record(WmfCreateBrush, {0, 0, 0, 0})
        .record(WmfSelectObject, {0})
        .record(WmfRectangle, {5, 5, 0, 0});
    out.write(placeableHeader(QRect(QPoint(0, 0), QPoint(8192, 8192)), 96) + wmf.bytes());
    out.close();
    ASSERT_EQ(loadPicture(file).size(), QSize(8192, 8192));
    const QSize screens = window->screen()->virtualSize();
    ASSERT_LT(screens.width(), 8192);

    choosePicture(file);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(Image1().pixmap().size(), screens);
    expectShows(file);
    expectLabelsTransparent(true);
}

struct BadPicture {
    const char* name;
    std::function<QString(const QTemporaryDir&)> file;
    std::function<std::string(const QString& file)> message;
};

void PrintTo(const BadPicture& row, std::ostream* out) {
    *out << row.name;
}

class BadPictures : public PictureTest, public testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictures, MessageShownAndNothingChanges) {
    createHidden();
    const QString file = GetParam().file(scratch);
    choosePicture(file);
    EXPECT_EQ(shown(), std::vector<std::string>{GetParam().message(file)});
    EXPECT_TRUE(Image1().pixmap().isNull());
    expectLabelsTransparent(false);
}

// After a good picture, a failed load keeps it and the labels stay transparent.
TEST_P(BadPictures, FailedSecondLoadKeepsTheFirstPicture) {
    createHidden();
    const QString first = picture("bmp-8bit.bmp");
    choosePicture(first);
    const QString file = GetParam().file(scratch);
    choosePicture(file);
    EXPECT_EQ(shown(), std::vector<std::string>{GetParam().message(file)});
    expectShows(first);
    expectLabelsTransparent(true);
}

INSTANTIATE_TEST_SUITE_P(
    ClockWindow, BadPictures,
    testing::Values(
        // A typed name need not exist; the extension is judged before the file is opened.
        BadPicture{
            "UnknownExtension", [](const QTemporaryDir& dir) { return dir.filePath("notes.txt"); },
            [](const QString&) -> std::string { return "Unknown picture file extension (.txt)"; }},
        // A typed name of a file that is not there.
        BadPicture{"MissingFile",
                   [](const QTemporaryDir& dir) { return dir.filePath("missing.bmp"); },
                   [](const QString& file) { return "Cannot open file " + file.toStdString(); }},
        // Qt would show the rows it could read, with garbage below.
        BadPicture{"TruncatedBitmap",
                   [](const QTemporaryDir&) { return picture("broken-truncated.bmp"); },
                   [](const QString&) -> std::string { return "Bitmap image is not valid"; }},
        BadPicture{"GarbageBitmap",
                   [](const QTemporaryDir&) { return picture("broken-garbage.bmp"); },
                   [](const QString&) -> std::string { return "Bitmap image is not valid"; }},
        BadPicture{"BrokenIcon",
                   [](const QTemporaryDir&) { return picture("broken-truncated.ico"); },
                   [](const QString&) -> std::string { return "Icon image is not valid"; }}),
    [](const testing::TestParamInfo<BadPicture>& info) { return info.param.name; });

TEST_F(PictureTest, DialogOffersTheLastAcceptedNameAgainAndCancelChangesNothing) {
    createHidden();
    const QString first = picture("bmp-4bit.bmp");
    EXPECT_EQ(choosePicture(first).offered, "");
    EXPECT_EQ(choosePicture(QString()).offeredFiles, QStringList{first});
    expectShows(first);
    expectLabelsTransparent(true);
    EXPECT_EQ(shown(), std::vector<std::string>{});
}

TEST_F(ClockWindow, SetAlarmWhileTheDialogIsOpenIsRefusedAndLeavesItOpen) {
    createHidden();
    bool secondReturned = false;
    bool stillOpen = false;
    auto waiter = whenModalShows<TAlarm>([&](TAlarm& dialog) {
        triggerFromEventLoop(popupItem("SetAlarm2"));
        secondReturned = true;
        stillOpen = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
        dialog.reject();
    });
    triggerFromEventLoop(item("SetAlarm1"));
    EXPECT_TRUE(secondReturned);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(errorDisplay->messages,
              std::vector<std::string>{"Cannot make a visible window modal"});
    EXPECT_FALSE(alarm->isVisible());
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(ClockWindow, AboutIsShownModallyAndReturnsWhenClosed) {
    createHidden();
    window->TrayIcon1DblClick();
    bool wasModal = false;
    auto waiter = whenModalShows<TAbout>([&](TAbout& box) {
        wasModal = box.isModal() || box.windowModality() != Qt::NonModal;
        box.findChild<QPushButton*>("BitBtn1")->click();
    });
    triggerFromEventLoop(item("About1"));
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(window->isVisible());
}

// Runs the event loop as the entry routine does, with a watchdog ending it after the deadline
// with status 1.
int runLoop() {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(deadlineMs);
    return QApplication::exec();
}

TEST_F(ClockWindow, ExitClosesTheWindowAndEndsTheLoop) {
    createHidden();
    window->TrayIcon1DblClick();
    QTimer::singleShot(0, &item("Exit1"), &QAction::trigger);
    EXPECT_EQ(runLoop(), 0);
    EXPECT_FALSE(window->isVisible());
}

// "E&xit" from the pop-up menu, which stays reachable while a dialog is modal to the window.
struct ExitCase {
    const char* name;
    const char* opener; // the window's menu item that opens the dialog
    const char* over;   // a button of that dialog that opens another one over it, if any
};

void PrintTo(const ExitCase& row, std::ostream* out) {
    *out << row.name;
}

class ExitWithDialogOpen : public ClockWindow, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitWithDialogOpen, CancelsTheDialogsAndEndsTheLoop) {
    createHidden();
    window->TrayIcon1DblClick();
    const QFont timeFont = Time1().font();
    std::vector<QPointer<QDialog>> open;
    std::unique_ptr<QTimer> innerWaiter;
    auto exitWhenShown = [&](QDialog& dialog) {
        open.emplace_back(&dialog);
        popupItem("Exit2").trigger();
    };
    auto waiter = whenModalShows<QDialog>([&](QDialog& dialog) {
        if (!GetParam().over)
            return exitWhenShown(dialog);
        open.emplace_back(&dialog);
        innerWaiter = whenModalShows<QFileDialog>(exitWhenShown);
        QTimer::singleShot(0, dialog.findChild<QPushButton*>(GetParam().over), &QPushButton::click);
    });
    QTimer::singleShot(0, &item(GetParam().opener), &QAction::trigger);
    EXPECT_EQ(runLoop(), 0);
    ASSERT_EQ(open.size(), GetParam().over ? 2U : 1U);
    for (const QPointer<QDialog>& dialog : open) {
        ASSERT_TRUE(dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(Time1().font(), timeFont);
    EXPECT_TRUE(Image1().pixmap().isNull());
    EXPECT_TRUE(errorDisplay->messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ClockWindow, ExitWithDialogOpen,
    testing::Values(
        // Its OK would store the settings.
        ExitCase{"AlarmDialog", "SetAlarm1", nullptr}, ExitCase{"AboutBox", "About1", nullptr},
        // Closed as cancelled, its choice must not reach the label.
        ExitCase{"FontDialog", "ChangeFont1", nullptr},
        ExitCase{"OpenPicture", "ChangeBackgroundPicture1", nullptr},
        // Two loops, one in the other: both close, and the alarm dialog stores nothing.
        ExitCase{"OpenWavFileOverSetAlarm", "SetAlarm1", "Button1"}),
    [](const testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

} // namespace
