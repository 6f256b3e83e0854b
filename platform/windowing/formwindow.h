// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/message.h"

// What a component needs of the form that owns it.
class FormWindow {
public:
    virtual ~FormWindow() = default;

    // The form's window handle; the form gets one now if it has none yet.
    virtual WindowHandle handle() = 0;

    // Whether the form's stored window state is minimised.
    virtual bool isMinimized() = 0;
};
