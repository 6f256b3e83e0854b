// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtpopupmenu.h"

#include <QMenu>

QtPopupMenu::QtPopupMenu(QMenu& menu) : menu(menu) {}

void QtPopupMenu::popup(QPoint at) {
    menu.popup(at);
}
