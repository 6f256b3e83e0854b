// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/messagenumbers.h"
#include "tests/fakes/fakeformwindow.h"
#include "tests/fakes/fakenotificationarea.h"
#include "tests/fakes/fakepopupmenu.h"
#include "tests/fakes/fakewindowsystem.h"
#include "trayicon/ttrayicon.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A tray icon on a fake owner form, with every platform call going to one log.
class TrayIconFixture : public testing::Test {
public:
    TrayIconFixture() {
        QPixmap pixels(16, 16);
        pixels.fill(Qt::darkBlue);
        picture.loadFromQIcon(QIcon(pixels));
    }

    // A component made at run time: Loaded() is never called.
    void create() {
        tray = std::make_unique<TTrayIcon>(owner, TrayIconPlatform{windows, windows, area});
    }

    // A component read with its owner, as a stored form does: the hint, then the image loaded
    // in place, then Loaded(), which hooks the owner's window, hides a minimised owner and adds
    // the icon.
    void load(bool enabled = true, bool withIcon = true) {
        create();
        if (!enabled)
            tray->SetEnabled(false);
        tray->SetHint(storedHint);
        if (withIcon)
            tray->Icon().assign(&picture);
        tray->Loaded();
    }

    // A component that is active but has not shown its icon: an image loaded in place at run
    // time.
    void activeNotShown() {
        create();
        tray->Icon().assign(&picture);
    }

    // Handlers for every event, each logging its name.
    void logEvents() {
        tray->SetOnClick([this](TTrayIcon* sender) { event(sender, "OnClick"); });
        tray->SetOnDblClick([this](TTrayIcon* sender) { event(sender, "OnDblClick"); });
        const auto mouse = [this](const char* name) {
            return [this, name](TTrayIcon* sender, TMouseButton button, TShiftState shift, int x,
                                int y) {
                event(sender, std::string(name) + "(" + std::to_string(static_cast<int>(button)) +
                                  "," + std::to_string(shift) + "," + std::to_string(x) + "," +
                                  std::to_string(y) + ")");
            };
        };
        tray->SetOnMouseDown(mouse("OnMouseDown"));
        tray->SetOnMouseMove(mouse("OnMouseMove"));
        tray->SetOnMouseUp(mouse("OnMouseUp"));
    }

    // Mouse activity over the icon, as the notification area reports it.
    LResult callback(LParam mouseMessage) {
        return windows.sendMessage(windows.lastAllocated(), TTrayIcon::CallbackMessage, 0,
                                   mouseMessage);
    }

    LResult ownerMessage(unsigned msg, WParam wParam, LParam lParam) {
        return windows.sendMessage(owner.handle(), msg, wParam, lParam);
    }

    static inline const QString storedHint = QStringLiteral("Right-click for options.");

    CallLog log;
    FakeWindowSystem windows{log};
    FakeNotificationArea area{log};
    FakeFormWindow owner{windows};
    FakePopupMenu menu{log};
    TIcon picture;
    std::unique_ptr<TTrayIcon> tray;

private:
    void event(TTrayIcon* sender, std::string text) {
        EXPECT_EQ(sender, tray.get());
        log.add(std::move(text));
    }
};

// One row of a table: how to get there, what to do, and the calls that must follow.
struct TrayIconCase {
    const char* name;
    std::function<void(TrayIconFixture&)> arrange;
    std::function<void(TrayIconFixture&)> act;
    std::vector<std::string> expected;
};

// Names the row in test output instead of dumping its bytes.
inline void PrintTo(const TrayIconCase& row, std::ostream* out) {
    *out << row.name;
}
