// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <optional>

// GDI's binary raster operations (SetROP2), which combine the pen or brush (P) with the picture
// (D) for lines and filled shapes.
enum DrawingMode : int { R2Black = 1, R2Nop = 11, R2CopyPen = 13, R2White = 16 };

// Whether mode is one of the sixteen; SetROP2 keeps the mode it had for any other value.
bool isDrawingMode(quint32 mode);
// The composition mode that does mode on an image; nothing for R2_NOP, which draws nothing.
std::optional<QPainter::CompositionMode> compositionFor(int mode);
