// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

// A pop-up menu.
class TPopupMenu {
public:
    virtual ~TPopupMenu() = default;

    // Shows the menu at a point in screen coordinates; the item the user then chooses carries
    // out its own command.
    virtual void popup(QPoint at) = 0;
};
