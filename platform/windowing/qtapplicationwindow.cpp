// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtapplicationwindow.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

QtApplicationWindow::QtApplicationWindow() {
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
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (carriesTaskbarEntry(*window))
            taskbar.setSkipTaskbar(*window, hidden);
    }
}

bool QtApplicationWindow::eventFilter(QObject* watched, QEvent* event) {
    // A window's show event comes before it is mapped: the time to mark it.
    if (hidden && event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (carriesTaskbarEntry(*widget))
            taskbar.setSkipTaskbar(*widget, true);
    }
    return QObject::eventFilter(watched, event);
}
