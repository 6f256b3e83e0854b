// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/qtformwindow.h"

#include "platform/windowing/qtwindowsystem.h"

#include <QWidget>

// Keeps no copy of handle or state: each call asks the window system or the form, and both must
// outlive it.
QtFormWindow::QtFormWindow(QWidget& form, QtWindowSystem& windows) : form(form), windows(windows) {}

WindowHandle QtFormWindow::handle() {
    // The first call registers the form and starts watching its events; later ones find the same
    // handle.
    return windows.formHandle(form);
}

bool QtFormWindow::isMinimized() {
    return form.windowState().testFlag(Qt::WindowMinimized);
}
