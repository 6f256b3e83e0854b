// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>

class ByteReader;

// A RGNDATA: rectangles, in whatever units the record says, as a path. A region of more
// rectangles than the clip can take is its bounding box; a count beyond the data throws.
QPainterPath regionData(ByteReader& r);
