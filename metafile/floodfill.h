// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>

class ByteReader;
class GdiCanvas;

// Fills with the brush the pixels connected (side by side) to the one at start (logical):
// those not of colour, up to a border of it, or with surface those of colour, as GDI's
// ExtFloodFill does. It needs the pixels already drawn, so it fills nothing when the painter
// does not draw onto an image, or when the start pixel is not one to fill.
void floodFill(GdiCanvas& canvas, QPointF start, QColor colour, bool surface);
// EMR_EXTFLOODFILL, its parameters read from r (just after the record's type and size).
void playExtFloodFill(GdiCanvas& canvas, ByteReader& r);
