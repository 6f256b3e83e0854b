// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/message.h"

#include <QPoint>

// The visible side of the windowing system: showing, hiding and activating windows, the
// application window and the mouse cursor.
class WindowDisplay {
public:
    virtual ~WindowDisplay() = default;

    // The application window: the program's own window that carries its taskbar presence.
    virtual WindowHandle applicationWindow() = 0;

    // Queues command (SW_HIDE or SW_RESTORE) for the window; it takes effect when the event
    // loop next runs (ShowWindowAsync). Hiding the application window takes the program off
    // the taskbar; restoring it puts it back and brings the program to the front.
    virtual void showWindowAsync(WindowHandle window, int command) = 0;

    // Brings the window to the front and gives it the keyboard (SetForegroundWindow). The
    // application window is never on screen: it becomes the program's foreground window
    // without raising or activating any of the windows on screen.
    virtual void setForegroundWindow(WindowHandle window) = 0;

    // The mouse cursor's position in screen coordinates (GetCursorPos).
    virtual QPoint cursorPos() = 0;
};
