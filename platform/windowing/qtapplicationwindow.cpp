// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/qtapplicationwindow.h"

#include "platform/guardedhandler.h"
#include "platform/windowing/x11windowstate.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QtApplicationWindow::QtApplicationWindow(X11WindowState& windowState) : windowState(windowState) {
    qApp->installEventFilter(this);
}

void QtApplicationWindow::hide() {
    hidden = true;
    applyToAll();
}

void QtApplicationWindow::restore() {
    hidden = false;
    applyToAll();
    bringToFront();
}

void QtApplicationWindow::bringToFront() {
    QWidget* front = QApplication::activeWindow();
    if (!front) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto shown = std::find_if(windows.begin(), windows.end(), [](QWidget* window) {
            return carriesTaskbarEntry(*window) && window->isVisible();
        });
        front = shown == windows.end() ? nullptr : *shown;
    }
    if (!front)
        return;
    front->raise();
    front->activateWindow();
}

bool QtApplicationWindow::carriesTaskbarEntry(const QWidget& widget) {
    // Pop-ups, tool tips and the tray's own embedded window never have a taskbar entry.
    const Qt::WindowType type = widget.windowType();
    return widget.isWindow() && (type == Qt::Window || type == Qt::Dialog) &&
           !widget.windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

void QtApplicationWindow::applyToAll() {
    // Hidden windows are marked when they are next exposed.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (carriesTaskbarEntry(*window) && window->isVisible())
            windowState.setSkipTaskbar(*window, hidden);
    }
}

bool QtApplicationWindow::eventFilter(QObject* watched, QEvent* event) {
    // The first expose of a shown window comes once the window manager has taken it on, the
    // first moment its state can be changed; a mark left from an earlier showing is cleared.
    runGuarded([&] {
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            const auto* exposed = static_cast<const QWindow*>(watched);
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->windowHandle() == exposed && exposed->isExposed() &&
                    carriesTaskbarEntry(*window))
                    windowState.setSkipTaskbar(*window, hidden);
            }
        }
    });
    return QObject::eventFilter(watched, event);
}
