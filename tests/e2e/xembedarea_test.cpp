// SPDX-License-Identifier: GPL-3.0-or-later
// The notification area on X11 with a real XEmbed tray (trayer) that goes and comes back, on an
// Xvfb display of the test's own. Events are run without timers, so the area has to hear of
// the tray from the X server: a poll would never see the change.
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/qtnotificationarea.h"
#include "platform/windowing/qtwindowsystem.h"
#include "platform/windowing/ticon.h"
#include "tests/e2e/childprocess.h"

#include <QApplication>
#include <QPixmap>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::vector<std::string> trayer = {
    "trayer",  "--edge", "top",      "--align", "right",    "--widthtype", "pixel",
    "--width", "200",    "--height", "32",      "--expand", "false"};

// Runs the GUI thread's events, but none of its timers, every 10 ms until condition holds or
// 20 s have passed; returns whether it held.
template <typename Condition> bool processUntil(Condition condition) {
    const auto deadline = Clock::now() + 20s;
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Whether a tray manager owns the selection of the display's only screen, asked of the server.
bool trayOwned() {
    xcb_connection_t* connection =
        qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const char name[] = "_NET_SYSTEM_TRAY_S0";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

class XEmbedAreaTest : public testing::Test {
protected:
    void startTray() { tray = std::make_unique<ChildProcess>(trayer, "/dev/null"); }
    // Returns once trayer has ended, its windows and selection gone with it.
    void stopTray() { tray.reset(); }

    void makeArea() {
        area = std::make_unique<QtNotificationArea>(windows);
        area->setAvailabilityChanged([this](bool available) { reports.push_back(available); });
    }

    bool reported(std::size_t count) {
        return processUntil([this, count] { return reports.size() >= count; });
    }

    QtWindowSystem windows;
    std::unique_ptr<ChildProcess> tray;
    std::unique_ptr<QtNotificationArea> area;
    std::vector<bool> reports;
};

TEST_F(XEmbedAreaTest, ReportsTheTrayGoingAndANewOneTakingItsPlace) {
    startTray();
    ASSERT_TRUE(processUntil(trayOwned)) << "trayer did not take the selection";
    makeArea();
    EXPECT_TRUE(area->isAvailable());

    stopTray();
    ASSERT_TRUE(reported(1)) << "the tray's end was not reported";
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(area->isAvailable());

    startTray();
    ASSERT_TRUE(reported(2)) << "the new tray was not reported";
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
    EXPECT_TRUE(area->isAvailable());
}

// The program started before the desktop's panel: its icon must find the tray when it comes.
// Qt chooses how to show icons once, so it is not asked before there is something to choose:
// the icon added meanwhile gets its tray when the tray comes.
TEST_F(XEmbedAreaTest, ReportsATrayThatComesAfterTheStart) {
    makeArea();
    EXPECT_FALSE(area->isAvailable());
    QPixmap pixels(16, 16);
    pixels.fill(Qt::red);
    TIcon image;
    image.loadFromQIcon(QIcon(pixels));
    NotifyIconData data;
    data.hWnd = windows.allocateHWnd([](TMessage&) {});
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = image.handle();
    area->notifyIcon(NotifyIconMessage::NIM_ADD, data);
    EXPECT_TRUE(area->findChildren<QSystemTrayIcon*>().isEmpty());

    startTray();
    ASSERT_TRUE(reported(1)) << "the tray was not reported";
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_TRUE(area->isAvailable());
    const QList<QSystemTrayIcon*> trays = area->findChildren<QSystemTrayIcon*>();
    ASSERT_EQ(trays.size(), 1);
    EXPECT_TRUE(trays.constFirst()->isVisible());
    EXPECT_FALSE(trays.constFirst()->icon().isNull());
}

} // namespace

int main(int argc, char** argv) try {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    // Xvfb picks a free display and writes its number to the pipe once it takes connections.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0 || ::fcntl(ready[1], F_SETFD, 0) != 0)
        return 1;
    ChildProcess xvfb({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "640x480x24",
                       "-nolisten", "tcp"},
                      "/dev/null");
    ::close(ready[1]);
    std::string display;
    char digit = 0;
    while (::read(ready[0], &digit, 1) == 1 && digit != '\n')
        display += digit;
    ::close(ready[0]);
    if (display.empty()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    ::setenv("DISPLAY", (":" + display).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No StatusNotifierItem host: the XEmbed tray is what is tested.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}
