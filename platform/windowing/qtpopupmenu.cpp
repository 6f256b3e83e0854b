// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/qtpopupmenu.h"

#include <QMenu>

// Passes the request to the borrowed QMenu, which takes the point in global screen coordinates.
QtPopupMenu::QtPopupMenu(QMenu& menu) : menu(menu) {}

void QtPopupMenu::popup(QPoint at) {
    menu.popup(at);
}
