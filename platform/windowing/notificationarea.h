// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/notifyicondata.h"

#include <functional>

class QMenu;

// The desktop's notification area (system tray).
class NotificationArea {
public:
    virtual ~NotificationArea() = default;

    // Adds, changes or removes the icon known by (data.hWnd, data.uID) (Shell_NotifyIcon).
    // Add and modify take the members that data.uFlags names: the image (NIF_ICON), the
    // zero-terminated tip (NIF_TIP) and the callback message (NIF_MESSAGE). Mouse activity over
    // a shown icon is then sent to data.hWnd as the callback message with wParam uID and the
    // mouse message (WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP) in lParam. A delete of an
    // unknown icon does nothing.
    virtual void notifyIcon(NotifyIconMessage message, const NotifyIconData& data) = 0;

    // Whether the desktop offers a notification area at the moment.
    virtual bool isAvailable() = 0;

    // Calls changed with the new availability each time the notification area appears or goes
    // away; an empty function stops the calls.
    virtual void setAvailabilityChanged(std::function<void(bool available)> changed) = 0;

    // Offers menu with the icons where the desktop's notification area shows an icon's menu
    // itself; a context request on such an icon is then no longer reported, as the desktop
    // shows the menu. Elsewhere nothing changes. Null withdraws the offer, which the owner of
    // the menu does before the menu goes.
    virtual void setHostMenu(QMenu* menu) = 0;
};
