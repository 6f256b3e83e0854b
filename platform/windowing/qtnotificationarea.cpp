// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtnotificationarea.h"

#include "messagenumbers.h"
#include "windowmessages.h"

#include <cstring>

QtNotificationArea::QtNotificationArea(WindowMessages& windows) : windows(windows) {
    availabilityCheck.setInterval(1000);
    connect(&availabilityCheck, &QTimer::timeout, this, &QtNotificationArea::checkAvailability);
}

QtNotificationArea::~QtNotificationArea() = default;

void QtNotificationArea::notifyIcon(NotifyIconMessage message, const NotifyIconData& data) {
    const Key key{data.hWnd, data.uID};
    const auto found = icons.find(key);
    switch (message) {
    case NotifyIconMessage::NIM_ADD: {
        Icon& icon = found != icons.end() ? found->second : icons[key];
        if (!icon.tray) {
            icon.tray = std::make_unique<QSystemTrayIcon>(this);
            connect(icon.tray.get(), &QSystemTrayIcon::activated, this,
                    [this, key](QSystemTrayIcon::ActivationReason reason) { report(key, reason); });
        }
        apply(icon, data);
        icon.tray->show();
        break;
    }
    case NotifyIconMessage::NIM_MODIFY:
        if (found != icons.end())
            apply(found->second, data);
        break;
    case NotifyIconMessage::NIM_DELETE:
        if (found != icons.end())
            icons.erase(found);
        break;
    }
}

void QtNotificationArea::apply(Icon& icon, const NotifyIconData& data) {
    if (data.uFlags & NIF_ICON)
        icon.tray->setIcon(TIcon::fromHandle(data.hIcon));
    if (data.uFlags & NIF_TIP)
        icon.tray->setToolTip(QString::fromUtf8(
            data.szTip.data(),
            static_cast<qsizetype>(strnlen(data.szTip.data(), data.szTip.size()))));
    if (data.uFlags & NIF_MESSAGE)
        icon.callbackMessage = data.uCallbackMessage;
}

void QtNotificationArea::report(const Key& key, QSystemTrayIcon::ActivationReason reason) {
    LParam mouseMessage = 0;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        mouseMessage = WM_LBUTTONUP;
        break;
    case QSystemTrayIcon::DoubleClick:
        mouseMessage = WM_LBUTTONDBLCLK;
        break;
    case QSystemTrayIcon::Context:
        mouseMessage = WM_RBUTTONUP;
        break;
    default:
        return;
    }
    const auto found = icons.find(key);
    if (found == icons.end() || found->second.callbackMessage == 0)
        return;
    windows.sendMessage(key.first, found->second.callbackMessage, key.second, mouseMessage);
}

bool QtNotificationArea::isAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtNotificationArea::setAvailabilityChanged(std::function<void(bool available)> changed) {
    availabilityChanged = std::move(changed);
    available = isAvailable();
    if (availabilityChanged)
        availabilityCheck.start();
    else
        availabilityCheck.stop();
}

void QtNotificationArea::checkAvailability() {
    const bool now = isAvailable();
    if (now == available)
        return;
    available = now;
    availabilityChanged(now);
}
