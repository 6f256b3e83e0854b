// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/tpopupmenu.h"

class QMenu;

// A QMenu as a pop-up menu. The menu must outlive this object.
class QtPopupMenu final : public TPopupMenu {
public:
    explicit QtPopupMenu(QMenu& menu);

    // Shows the menu without waiting for the choice; the chosen action's triggered signal
    // carries out its command.
    void popup(QPoint at) override;

private:
    QMenu& menu;
};
