// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notificationarea.h"

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include <map>
#include <memory>
#include <utility>

class WindowMessages;

// The notification area through QSystemTrayIcon: one tray icon per (window, id). Activations
// are sent to the window as its callback message: a click as WM_LBUTTONUP, a double-click as
// WM_LBUTTONDBLCLK, a context request as WM_RBUTTONUP. The tray icons carry no context menu:
// the receiver of the callback pops its own.
class QtNotificationArea final : public QObject, public NotificationArea {
    Q_OBJECT
public:
    explicit QtNotificationArea(WindowMessages& windows);
    ~QtNotificationArea() override;

    // An add of an icon that is already there changes it, like a modify.
    void notifyIcon(NotifyIconMessage message, const NotifyIconData& data) override;
    bool isAvailable() override;
    // Qt has no signal for it, so availability is looked at once a second while someone listens.
    void setAvailabilityChanged(std::function<void(bool available)> changed) override;

private:
    struct Icon {
        std::unique_ptr<QSystemTrayIcon> tray;
        std::uint32_t callbackMessage = 0;
    };
    using Key = std::pair<WindowHandle, std::uint32_t>;

    void apply(Icon& icon, const NotifyIconData& data);
    void report(const Key& key, QSystemTrayIcon::ActivationReason reason);
    void checkAvailability();

    WindowMessages& windows;
    std::map<Key, Icon> icons;
    std::function<void(bool)> availabilityChanged;
    bool available = false;
    QTimer availabilityCheck;
};
