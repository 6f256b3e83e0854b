// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class QWidget;
struct xcb_connection_t;

// What the window manager keeps about the program's windows: whether they skip the taskbar, and
// how a window is to be mapped. Only the X11 platform has it; elsewhere (offscreen, Wayland)
// this does nothing.
class X11WindowState {
public:
    X11WindowState();

    // Asks the window manager to keep the window off the taskbar, or to put it back. Only a
    // window the manager has taken on (mapped and exposed) can be changed; one already marked
    // so is left alone.
    void setSkipTaskbar(QWidget& window, bool skip);

    // Makes the window come up normal, not iconified, when it is next mapped. Qt leaves the
    // initial iconic state of a window shown minimised in its hints when the window manager,
    // rather than Qt, ended the minimised state, and a later show would map it iconified.
    void mapNormal(QWidget& window);

    // Whether the window manager keeps the window iconified: its WM_STATE, which only the
    // manager writes, says so. Qt's own minimised state can be stale while a window is being
    // mapped. Where there is no X11 window manager state (offscreen, Wayland), the window
    // system's own word is all there is: true.
    bool isIconic(QWidget& window);

private:
    std::uint32_t internAtom(const char* name);

    xcb_connection_t* connection = nullptr;
    std::uint32_t root = 0;
    std::uint32_t wmState = 0;
    std::uint32_t netWmState = 0;
    std::uint32_t skipTaskbarState = 0;
};
