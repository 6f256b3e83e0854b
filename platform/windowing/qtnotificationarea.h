// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "notificationarea.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <map>
#include <memory>
#include <utility>

class QDBusServiceWatcher;
class WindowMessages;
class X11TraySelection;

// The notification area through QSystemTrayIcon: one tray icon per (window, id). Activations
// are sent to the window as its callback message: a click as WM_LBUTTONUP, a double-click as
// WM_LBUTTONDBLCLK, a context request as WM_RBUTTONUP. The tray icons carry no context menu:
// the receiver of the callback pops its own.
//
// Where a StatusNotifierItem host is on the session bus when the area is made, Qt shows the
// icons over D-Bus for the rest of the run. Such hosts report a left click as one activation
// and never a double-click, so there a click is sent as WM_LBUTTONUP followed by
// WM_LBUTTONDBLCLK; and they show the icon's menu themselves, so the host menu goes with the
// icons and their context requests are not reported.
class QtNotificationArea final : public QObject, public NotificationArea {
    Q_OBJECT
public:
    // Must be made before any other QSystemTrayIcon of the program: that is when Qt chooses.
    explicit QtNotificationArea(WindowMessages& windows);
    ~QtNotificationArea() override;

    // An add of an icon that is already there changes it, like a modify.
    void notifyIcon(NotifyIconMessage message, const NotifyIconData& data) override;
    bool isAvailable() override;
    // A host on the bus is followed by its name's comings and goings; an XEmbed tray on X11
    // by the owner of its manager selection, which the X server reports. Nothing is polled.
    void setAvailabilityChanged(std::function<void(bool available)> changed) override;
    void setHostMenu(QMenu* menu) override;

private:
    struct Icon {
        std::unique_ptr<QSystemTrayIcon> tray;
        std::uint32_t callbackMessage = 0;
    };
    using Key = std::pair<WindowHandle, std::uint32_t>;

    void watchHost();
    void watchTraySelection();
    void apply(Icon& icon, const NotifyIconData& data);
    void report(Key key, QSystemTrayIcon::ActivationReason reason);
    void setAvailable(bool now);

    WindowMessages& windows;
    std::map<Key, Icon> icons;
    std::function<void(bool)> availabilityChanged;
    bool onHost = false; // a StatusNotifierItem host, not XEmbed
    bool available = false;
    std::unique_ptr<QDBusServiceWatcher> hostWatcher;
    std::unique_ptr<X11TraySelection> traySelection; // an XEmbed tray that can come and go
    QPointer<QMenu> hostMenu;
};
