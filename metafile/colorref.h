// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/bytereader.h"
#include "metafile/gdipalette.h"

#include <QColor>

// A COLORREF, as both kinds of metafile store a colour: red, green, blue and a byte that says
// what they are. PALETTEINDEX (0x01) makes the low word an index into the palette; it is taken
// through the palette selected when the record is played, which for an object is when it is
// made: a metafile writes an object out when it is first selected. Any other value is an RGB
// colour (PALETTERGB's nearest palette colour is the colour itself on a true-colour picture).
inline QColor colorRef(ByteReader& r, const GdiPalette& palette) {
    constexpr quint8 PaletteIndex = 0x01;
    const quint8 red = r.u8();
    const quint8 green = r.u8();
    const quint8 blue = r.u8();
    if (r.u8() == PaletteIndex)
        return QColor(palette.colour(quint32(red) | quint32(green) << 8));
    return QColor(red, green, blue);
}
