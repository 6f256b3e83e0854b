// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QEvent;

// For a form that builds its widgets when it is first shown, not when it is made: Qt polishes
// every new widget from the event loop (a posted polish request), and showing a widget polishes
// it first. The request is put off until the form is shown; the polish, by showing it or by an
// explicit ensurePolished(), builds it. Called from the form's event() before the base class's;
// returns true when the event is done with.
bool buildWhenShown(QEvent& event, bool built, const std::function<void()>& build);
