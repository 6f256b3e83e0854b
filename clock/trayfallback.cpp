// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/trayfallback.h"

#include "platform/guardedhandler.h"
#include "platform/windowing/messagenumbers.h"
#include "platform/windowing/notificationarea.h"
#include "platform/windowing/windowdisplay.h"
#include "trayicon/ttrayicon.h"

#include <QApplication>
#include <QWidget>

Qt::WindowState TrayFallback::storedWindowState(NotificationArea& area) {
    return area.isAvailable() ? Qt::WindowMinimized : Qt::WindowNoState;
}

TrayFallback::TrayFallback(NotificationArea& area, TTrayIcon& icon, WindowDisplay& display,
                           QWidget& window, std::function<void()> bringUp, TrayGraces graces)
    : area(area), icon(icon), display(display), window(window), bringUp(std::move(bringUp)),
      graces(graces) {
    grace.setSingleShot(true);
    connectGuarded(&grace, &QTimer::timeout, this, &TrayFallback::areaStayedAway);
    icon.SetEnabled(area.isAvailable());
    area.setAvailabilityChanged([this](bool available) { areaChanged(available); });
}

TrayFallback::~TrayFallback() {
    area.setAvailabilityChanged({});
}

void TrayFallback::start() {
    if (!icon.Enabled())
        grace.start(graces.atStart);
}

void TrayFallback::areaChanged(bool available) {
    icon.SetEnabled(available);
    if (!available) {
        // A start grace still running is the shorter wait.
        if (!grace.isActive())
            grace.start(graces.afterTheAreaWent);
        return;
    }
    grace.stop();
    // As if the program had been started with the area there: only the icon. A dialog open
    // over the window means the user is at work in it.
    if (shownForArea && !QApplication::activeModalWidget())
        hideThroughQueue();
    shownForArea = false;
}

void TrayFallback::areaStayedAway() {
    // A window the user has on screen is left as it is.
    if (window.isVisible() && !window.isMinimized())
        return;
    showThroughQueue();
    shownForArea = true;
}

void TrayFallback::showThroughQueue() {
    // next: QtWindowSystem::showWindow puts the program back on the taskbar, then bringUp shows
    // the window, both after the hides already queued.
    display.showWindowAsync(display.applicationWindow(), SW_RESTORE);
    queueGuarded(this, [this] { bringUp(); });
}

void TrayFallback::hideThroughQueue() {
    // next: the window's hide, after a show queued before it; the tray icon then hides the
    // application window too (TTrayIcon::OwnerWndProc).
    queueGuarded(&window, [this] { window.hide(); });
}
