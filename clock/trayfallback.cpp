// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/trayfallback.h"

#include "platform/windowing/notificationarea.h"
#include "trayicon/ttrayicon.h"

#include <QApplication>
#include <QWidget>

TrayFallback::TrayFallback(NotificationArea& area, TTrayIcon& icon, QWidget& window,
                           std::function<void()> bringUp)
    : area(area), icon(icon), window(window), bringUp(std::move(bringUp)) {
    grace.setSingleShot(true);
    connect(&grace, &QTimer::timeout, this, &TrayFallback::areaStayedAway);
    area.setAvailabilityChanged([this](bool available) { areaChanged(available); });
}

TrayFallback::~TrayFallback() {
    area.setAvailabilityChanged({});
}

void TrayFallback::awaitArea() {
    grace.start(startGrace);
}

void TrayFallback::areaChanged(bool available) {
    icon.SetEnabled(available);
    if (!available) {
        // A start grace still running is the shorter wait.
        if (!grace.isActive())
            grace.start(returnGrace);
        return;
    }
    grace.stop();
    // As if the program had been started with the area there: only the icon. A dialog open
    // over the window means the user is at work in it. Through the queue, so that a show the
    // grace queued just before cannot come after the hide.
    if (shownForArea && !QApplication::activeModalWidget())
        QMetaObject::invokeMethod(&window, &QWidget::hide, Qt::QueuedConnection);
    shownForArea = false;
}

void TrayFallback::areaStayedAway() {
    // A window the user has on screen is left as it is.
    if (window.isVisible() && !window.isMinimized())
        return;
    bringUp();
    shownForArea = true;
}
