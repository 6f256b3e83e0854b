// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/notificationarea.h"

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
// Qt chooses once per run between a StatusNotifierItem host on the session bus and an XEmbed
// tray on X11, when it is first asked, and never looks again. So it is asked only once one of
// them is there (or nothing could come later): until then icons are kept and their trays made
// at that moment, so that a program started a little before its panel ends up on it all the
// same. On a host Qt shows the icons over D-Bus for the rest of the run. Such hosts report a
// left click as one activation and never a double-click, so there a click is sent as
// WM_LBUTTONUP followed by WM_LBUTTONDBLCLK; and they show the icon's menu themselves, so the
// host menu goes with the icons and their context requests are not reported.
class QtNotificationArea final : public QObject, public NotificationArea {
    Q_OBJECT
public:
    // Must be made before any other QSystemTrayIcon of the program: that is when Qt chooses.
    explicit QtNotificationArea(WindowMessages& windows);
    ~QtNotificationArea() override;

    // An add of an icon that is already there changes it, like a modify.
    void notifyIcon(NotifyIconMessage message, const NotifyIconData& data) override;
    bool isAvailable() override;
    // A host is followed by the watcher's name on the bus and its host signal; an XEmbed tray
    // on X11 by the owner of its manager selection, which the X server reports. Once Qt has
    // chosen, only the chosen kind counts. Nothing is polled.
    void setAvailabilityChanged(std::function<void(bool available)> changed) override;
    void setHostMenu(QMenu* menu) override;

signals:
    // The watcher's StatusNotifierHostRegistered on the bus, relayed as a signal so that its
    // handler is connected under the guard like any other.
    void hostRegisteredOnBus();

private:
    // The watcher came, or told of a host.
    void hostAppeared();
    struct Icon {
        std::unique_ptr<QSystemTrayIcon> tray; // once Qt has chosen
        QIcon image;
        QString tip;
        std::uint32_t callbackMessage = 0;
    };
    using Key = std::pair<WindowHandle, std::uint32_t>;

    void watchHost();
    void traySelectionChanged(bool owned);
    // host: whether a StatusNotifierItem host is registered now.
    void letQtChoose(bool host);
    void makeTray(Key key, Icon& icon);
    void apply(Icon& icon, const NotifyIconData& data);
    void report(Key key, QSystemTrayIcon::ActivationReason reason);
    void setAvailable(bool now);

    WindowMessages& windows;
    std::map<Key, Icon> icons;
    std::function<void(bool)> availabilityChanged;
    bool chosen = false; // Qt has chosen how to show the icons
    bool onHost = false; // ... on a StatusNotifierItem host, not XEmbed
    bool available = false;
    std::unique_ptr<QDBusServiceWatcher> hostWatcher;
    std::unique_ptr<X11TraySelection> traySelection; // an XEmbed tray that can come and go
    QPointer<QMenu> hostMenu;
};
