// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ByteReader;
class GdiCanvas;

// EMR_GRADIENTFILL, its parameters read from r (just after the record's type and size): filled
// rectangles whose colour runs from one vertex's to the other's, left to right or top to
// bottom, and triangles shaded between their three vertices' colours, as GDI fills them: each
// pixel's colour from its position, the vertices' alpha ignored.
void playGradientFill(GdiCanvas& canvas, ByteReader& r);
