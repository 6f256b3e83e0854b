// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowing/message.h"

// The message side of the windowing system: window procedures, message delivery, the event
// loop and hidden message windows.
class WindowMessages {
public:
    virtual ~WindowMessages() = default;

    // The procedure that currently handles the window's messages (GetWindowLong, GWL_WNDPROC).
    // An unknown window gives an empty procedure.
    virtual WindowProc windowProc(WindowHandle window) = 0;

    // Makes procedure handle every later message of the window (SetWindowLong, GWL_WNDPROC).
    // An unknown window is left alone.
    virtual void setWindowProc(WindowHandle window, WindowProc procedure) = 0;

    // The system's standard handling of a message for the window, and its result
    // (DefWindowProc).
    virtual LResult defWindowProc(WindowHandle window, unsigned msg, WParam wParam,
                                  LParam lParam) = 0;

    // Hands the message to the window's current procedure now and answers its result
    // (SendMessage); 0 for an unknown window.
    virtual LResult sendMessage(WindowHandle window, unsigned msg, WParam wParam,
                                LParam lParam) = 0;

    // Queues the message; the window's procedure gets it when the event loop next runs, unless
    // the window is gone by then (PostMessage).
    virtual void postMessage(WindowHandle window, unsigned msg, WParam wParam, LParam lParam) = 0;

    // Dispatches everything waiting in the event loop's queue and returns when it is empty.
    virtual void processMessages() = 0;

    // Creates a hidden window that is never shown and whose messages reach method through a
    // message record (AllocateHWnd).
    virtual WindowHandle allocateHWnd(WindowMethod method) = 0;

    // Destroys a window made by allocateHWnd; later messages for it are dropped.
    virtual void deallocateHWnd(WindowHandle window) = 0;
};
