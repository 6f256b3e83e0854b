// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

// Windows are known by integer handles; 0 names no window.
using WindowHandle = std::uintptr_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// One message as a window's method sees it: the method fills in the result.
struct TMessage {
    unsigned msg = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    LResult result = 0;
};

// A window procedure: handles one message for a window and answers with its result. It can be
// read from a window, replaced, kept and called later with the same window.
using WindowProc = std::function<LResult(WindowHandle window, unsigned msg, WParam, LParam)>;

// A method of an object that handles messages through a message record.
using WindowMethod = std::function<void(TMessage& message)>;
