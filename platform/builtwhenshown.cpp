// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/builtwhenshown.h"

#include "platform/guardedhandler.h"

#include <QEvent>

bool buildWhenShown(QEvent& event, bool built, const std::function<void()>& build) {
    if (built)
        return false;
    if (event.type() == QEvent::PolishRequest)
        return true;
    // Before Qt polishes the children, so that the widgets built now are polished too.
    if (event.type() == QEvent::Polish)
        runGuarded(build);
    return false;
}
