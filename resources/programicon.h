// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon, a 16-colour round clock face: the window, application and notification-area
// icon. It holds the pixel art drawn for 16, 22, 24 and 32 pixels (the sizes panels give tray
// icons and title bars), the 22 and 24 doubled for 2x panels, and a rendering of the same face at
// 64, all compiled into the program; a size it was not drawn for gets the largest picture that
// fits, never a smoothed one. Each picture is decoded when a size first needs it.
QIcon programIcon();
