// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/gdibrush.h"
#include "metafile/gdifont.h"
#include "metafile/gdipalette.h"
#include "metafile/gdipen.h"

#include <QPainterPath>
#include <variant>

// A region in logical units, as the WMF region object holds it.
struct GdiRegion {
    QPainterPath area;
};

// An object whose record could not be read. It takes its slot, as the object would have, so the
// indices of later objects stay right; selecting it changes nothing.
struct GdiUnreadable {};

// What a slot of the object table holds; monostate is an empty slot.
using GdiObject =
    std::variant<std::monostate, GdiPen, GdiBrush, GdiFont, GdiRegion, GdiPalette, GdiUnreadable>;
