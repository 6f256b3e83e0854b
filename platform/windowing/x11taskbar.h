// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class QWidget;
struct xcb_connection_t;

// Takes windows off the taskbar and puts them back, through the window manager's
// _NET_WM_STATE_SKIP_TASKBAR state. Only the X11 platform has it; elsewhere (offscreen, Wayland)
// this does nothing.
class X11Taskbar {
public:
    X11Taskbar();

    // Marks the window as skipping the taskbar, or not. A window without a native window yet
    // is left alone.
    void setSkipTaskbar(QWidget& window, bool skip);

private:
    std::uint32_t internAtom(const char* name);

    xcb_connection_t* connection = nullptr;
    std::uint32_t root = 0;
    std::uint32_t netWmState = 0;
    std::uint32_t skipTaskbarState = 0;
};
