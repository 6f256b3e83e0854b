// SPDX-License-Identifier: GPL-3.0-or-later
// The notification area through QSystemTrayIcon, on the offscreen platform.
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/qtnotificationarea.h"
#include "platform/windowing/qtwindowsystem.h"

#include <QMenu>
#include <QPixmap>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Keeps the StatusNotifierItem host of a developer's own desktop out of these tests: they are
// about the area without one.
const bool noSessionBus = qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");

// Joins a notification area to a real window system: tests put records in through notifyIcon, look
// at the resulting QSystemTrayIcon objects, and read from received what the area sends back to the
// callback window.
class QtNotificationAreaTest : public testing::Test {
protected:
    QtNotificationAreaTest() {
        EXPECT_TRUE(noSessionBus);
        QPixmap pixels(16, 16);
        pixels.fill(Qt::red);
        icon.loadFromQIcon(QIcon(pixels));
        // The icon's owner is a message window without a form; its procedure only stores each
        // message, so tests can check the number and both parameters.
        window = windows.allocateHWnd([this](TMessage& message) { received.push_back(message); });
    }

    // Builds a record with all three members flagged as valid. The icon's uID is not set here, so
    // every record names the same icon and a later modify or delete finds the one added before.
    NotifyIconData record(const char* tip) const {
        NotifyIconData data;
        data.cbSize = NotifyIconDataV1Size;
        data.hWnd = window;
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = 1025;
        data.hIcon = icon.handle();
        // Copies at most 63 characters into the 64-character field, leaving the last one as it
        // was.
        std::strncpy(data.szTip.data(), tip, data.szTip.size() - 1);
        return data;
    }

    // Searches the area's children afresh on each call, so an icon that was deleted drops out of
    // the list. Pointers from an earlier call must not be used after a delete.
    std::vector<QSystemTrayIcon*> trays() const {
        const QList<QSystemTrayIcon*> found = area.findChildren<QSystemTrayIcon*>();
        return {found.begin(), found.end()};
    }

    // Declared before the area, which is built on it, and therefore destroyed after it.
    QtWindowSystem windows;
    QtNotificationArea area{windows};
    TIcon icon;
    WindowHandle window = 0;
    std::vector<TMessage> received;
};

TEST_F(QtNotificationAreaTest, AddModifyAndDeleteOneTrayIcon) {
    area.notifyIcon(NotifyIconMessage::NIM_ADD, record("First"));
    ASSERT_EQ(trays().size(), 1u);
    EXPECT_EQ(trays()[0]->toolTip(), "First");
    EXPECT_FALSE(trays()[0]->icon().isNull());
    EXPECT_TRUE(trays()[0]->isVisible());

    area.notifyIcon(NotifyIconMessage::NIM_MODIFY, record("Second"));
    ASSERT_EQ(trays().size(), 1u);
    EXPECT_EQ(trays()[0]->toolTip(), "Second");

    area.notifyIcon(NotifyIconMessage::NIM_DELETE, record("Second"));
    EXPECT_TRUE(trays().empty());
    // A second delete, and a modify of an unknown icon, change nothing.
    area.notifyIcon(NotifyIconMessage::NIM_DELETE, record("Second"));
    area.notifyIcon(NotifyIconMessage::NIM_MODIFY, record("Third"));
    EXPECT_TRUE(trays().empty());
}

TEST_F(QtNotificationAreaTest, OnlyTheFlaggedMembersCount) {
    area.notifyIcon(NotifyIconMessage::NIM_ADD, record("Kept"));
    NotifyIconData iconOnly = record("Ignored");
    // The record still carries the tip "Ignored", but without NIF_TIP the area must leave the old
    // tip alone.
    iconOnly.uFlags = NIF_ICON;
    area.notifyIcon(NotifyIconMessage::NIM_MODIFY, iconOnly);
    EXPECT_EQ(trays()[0]->toolTip(), "Kept");
}

TEST_F(QtNotificationAreaTest, AFullTipFieldIsReadOnlyToItsEnd) {
    NotifyIconData data = record("");
    data.szTip.fill('x'); // no terminator at all
    area.notifyIcon(NotifyIconMessage::NIM_ADD, data);
    // All 64 characters arrive and nothing from beyond the field, though no zero marks the end.
    EXPECT_EQ(trays()[0]->toolTip(), QString(64, 'x'));
}

// Pairs a way of activating the tray icon with the mouse message the window must get for it.
struct ActivationCase {
    const char* name;
    QSystemTrayIcon::ActivationReason reason;
    LParam mouseMessage;
};

void PrintTo(const ActivationCase& row, std::ostream* out) {
    *out << row.name;
}

class Activations : public QtNotificationAreaTest,
                    public testing::WithParamInterface<ActivationCase> {};

TEST_P(Activations, ReachTheWindowAsItsCallbackMessage) {
    area.notifyIcon(NotifyIconMessage::NIM_ADD, record("Tip"));
    // Raising the signal directly stands in for a click. The message is expected at once, with no
    // run of the event loop, so it has to be sent and not posted.
    emit trays()[0]->activated(GetParam().reason);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].msg, 1025u);
    // For a double click the window gets 1025 with the icon's id, 0, in wParam and
    // WM_LBUTTONDBLCLK in lParam.
    EXPECT_EQ(received[0].wParam, 0u);
    EXPECT_EQ(received[0].lParam, GetParam().mouseMessage);
}

const ActivationCase activationCases[] = {
    {"Trigger", QSystemTrayIcon::Trigger, WM_LBUTTONUP},
    {"DoubleClick", QSystemTrayIcon::DoubleClick, WM_LBUTTONDBLCLK},
    {"Context", QSystemTrayIcon::Context, WM_RBUTTONUP},
};

INSTANTIATE_TEST_SUITE_P(QtNotificationArea, Activations, testing::ValuesIn(activationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtNotificationAreaTest, WithoutAHostTheHostMenuIsNotGivenAndContextIsStillReported) {
    // An XEmbed tray would pop a given menu itself, on top of the receiver's own.
    QMenu menu;
    area.setHostMenu(&menu);
    area.notifyIcon(NotifyIconMessage::NIM_ADD, record("Tip"));
    EXPECT_EQ(trays()[0]->contextMenu(), nullptr);
    emit trays()[0]->activated(QSystemTrayIcon::Context);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].lParam, WM_RBUTTONUP);
    // The menu is local and dies before the fixture's area, so the area is made to let go of it
    // first.
    area.setHostMenu(nullptr);
}

TEST_F(QtNotificationAreaTest, AMiddleClickIsNotReported) {
    area.notifyIcon(NotifyIconMessage::NIM_ADD, record("Tip"));
    emit trays()[0]->activated(QSystemTrayIcon::MiddleClick);
    EXPECT_TRUE(received.empty());
}

} // namespace
