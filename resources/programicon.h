// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The program's icon, a 16-colour round clock face: the window, application and notification-area
// icon. It holds the pixel art drawn for 16 and 32 pixels and larger renderings of the same face
// for HiDPI screens, all compiled into the program. Each call decodes them all: make it once.
QIcon programIcon();
