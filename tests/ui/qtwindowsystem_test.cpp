// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt message model on the offscreen platform: how forms' hides reach their procedures, and
// what is queued and what is not.
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/qtwindowsystem.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A form that logs its own hide handling, to see that the procedure comes first.
class LoggingForm : public QWidget {
public:
    explicit LoggingForm(std::vector<std::string>& log) : log(log) {}

protected:
    void hideEvent(QHideEvent* event) override {
        log.emplace_back("form hideEvent");
        QWidget::hideEvent(event);
    }

private:
    std::vector<std::string>& log;
};

class QtWindowSystemTest : public testing::Test {
protected:
    QtWindowSystemTest() {
        form.resize(200, 100);
        handle = windows.formHandle(form);
        const WindowProc own = windows.windowProc(handle);
        windows.setWindowProc(
            handle, [this, own](WindowHandle window, unsigned msg, WParam wParam, LParam lParam) {
                log.push_back("procedure " + std::to_string(msg) + "," + std::to_string(wParam) +
                              "," + std::to_string(lParam));
                return own(window, msg, wParam, lParam);
            });
    }

    std::vector<std::string> take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    QtWindowSystem windows;
    LoggingForm form{log};
    WindowHandle handle = 0;
};

struct HideCase {
    const char* name;
    void (*hide)(QWidget& form);
    std::vector<std::string> expected;
};

void PrintTo(const HideCase& row, std::ostream* out) {
    *out << row.name;
}

class FormHides : public QtWindowSystemTest, public testing::WithParamInterface<HideCase> {};

TEST_P(FormHides, ReachTheProcedureBeforeTheFormsOwnHandling) {
    form.show();
    take();
    GetParam().hide(form);
    // What the window system reports of it afterwards is not reported again.
    QCoreApplication::processEvents();
    EXPECT_EQ(take(), GetParam().expected);
}

const HideCase hideCases[] = {
    {"Hide", [](QWidget& form) { form.hide(); }, {"procedure 24,0,0", "form hideEvent"}},
    {"Close", [](QWidget& form) { form.close(); }, {"procedure 24,0,0", "form hideEvent"}},
    // The frame's minimise button: the state change is reported once, with its reason, and the
    // window system's own hide that follows is not reported again.
    {"Minimise",
     [](QWidget& form) { form.setWindowState(Qt::WindowMinimized); },
     {"procedure 24,0,1", "form hideEvent"}},
    // Qt's own title bar, where the compositor leaves the decorations to the program, minimises
    // the native window alone: the form itself hears of it only if the window system reports
    // it back, as this one does and Wayland does not.
    {"MinimiseFromQtsOwnTitleBar",
     [](QWidget& form) { form.windowHandle()->setWindowState(Qt::WindowMinimized); },
     {"procedure 24,0,1", "form hideEvent"}},
    // A form that is not on screen is not being hidden.
    {"HideOfAHiddenForm",
     [](QWidget& form) {
         form.hide();
         form.hide();
     },
     {"procedure 24,0,0", "form hideEvent"}},
};

INSTANTIATE_TEST_SUITE_P(QtWindowSystem, FormHides, testing::ValuesIn(hideCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtWindowSystemTest, EachMinimiseIsReportedOnce) {
    const auto minimiseAndRestore = [this] {
        form.showNormal();
        QCoreApplication::processEvents();
        form.windowHandle()->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
    };
    minimiseAndRestore();
    minimiseAndRestore();
    const std::vector<std::string> procedures = take();
    EXPECT_EQ(std::count(procedures.begin(), procedures.end(), "procedure 24,0,1"), 2);
}

TEST_F(QtWindowSystemTest, AFormKeepsItsHandle) {
    EXPECT_EQ(windows.formHandle(form), handle);
}

TEST_F(QtWindowSystemTest, HidesAndRestoresWaitForTheEventLoop) {
    form.show();
    windows.showWindowAsync(handle, SW_HIDE);
    EXPECT_TRUE(form.isVisible());
    windows.processMessages();
    EXPECT_FALSE(form.isVisible());
    form.setWindowState(Qt::WindowMaximized);
    windows.showWindowAsync(handle, SW_RESTORE);
    windows.processMessages();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
}

TEST_F(QtWindowSystemTest, PostedMessagesWaitForTheEventLoop) {
    windows.postMessage(handle, WM_USER, 1, 2);
    EXPECT_TRUE(take().empty());
    windows.processMessages();
    EXPECT_EQ(take(), std::vector<std::string>{"procedure 1024,1,2"});
}

TEST_F(QtWindowSystemTest, MessageWindowsHandOutRecordsAndDropMessagesOnceGone) {
    std::vector<unsigned> seen;
    const WindowHandle hidden = windows.allocateHWnd([&](TMessage& message) {
        seen.push_back(message.msg);
        message.result = 3;
    });
    EXPECT_EQ(windows.sendMessage(hidden, 1025, 0, 515), 3);
    windows.postMessage(hidden, 1026, 0, 0);
    windows.deallocateHWnd(hidden);
    windows.processMessages();
    EXPECT_EQ(windows.sendMessage(hidden, 1025, 0, 515), 0);
    EXPECT_EQ(seen, std::vector<unsigned>{1025});
    EXPECT_FALSE(windows.windowProc(hidden));
}

TEST_F(QtWindowSystemTest, TheDefaultHandlingLeavesTheFormToQt) {
    EXPECT_EQ(windows.defWindowProc(handle, WM_SHOWWINDOW, 0, 0), 0);
    EXPECT_EQ(windows.sendMessage(windows.applicationWindow(), WM_USER, 0, 0), 0);
}

TEST(QtWindowSystem, AFormsHandleGoesWithTheForm) {
    QtWindowSystem windows;
    auto form = std::make_unique<QWidget>();
    const WindowHandle handle = windows.formHandle(*form);
    EXPECT_TRUE(windows.windowProc(handle));
    form.reset();
    EXPECT_FALSE(windows.windowProc(handle));
    windows.showWindowAsync(handle, SW_HIDE);
    windows.processMessages(); // must not touch the destroyed form
}

TEST(QtWindowSystem, TheApplicationWindowHidesAndRestoresOffX11WithoutHarm) {
    QtWindowSystem windows;
    QWidget form;
    form.show();
    windows.showWindowAsync(windows.applicationWindow(), SW_HIDE);
    windows.showWindowAsync(windows.applicationWindow(), SW_RESTORE);
    windows.setForegroundWindow(windows.applicationWindow());
    windows.processMessages();
    EXPECT_TRUE(form.isVisible());
}

// The call that comes before the icon's menu pops up: a clock window behind another program's
// window must stay there, not be raised and given the keyboard on every right-click.
TEST(QtWindowSystem, TheApplicationWindowInTheForegroundActivatesNoForm) {
    QtWindowSystem windows;
    QWidget form;
    form.show();
    // Not a form of the program: it stands for another program's window in front.
    QWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &other; }));
    windows.setForegroundWindow(windows.applicationWindow());
    windows.processMessages();
    EXPECT_EQ(QGuiApplication::focusWindow(), &other);
    EXPECT_TRUE(form.isVisible());
}

} // namespace
