// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/tpopupmenu.h"
#include "tests/fakes/calllog.h"

#include <string>

// A pop-up menu that logs "popup(x,y)".
class FakePopupMenu final : public TPopupMenu {
public:
    explicit FakePopupMenu(CallLog& log) : log(log) {}

    // Opens nothing and returns at once: a call at (3, 4) only adds "popup(3,4)".
    void popup(QPoint at) override {
        log.add("popup(" + std::to_string(at.x()) + "," + std::to_string(at.y()) + ")");
    }

private:
    // Not owned: the log must outlive this menu.
    CallLog& log;
};
