// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/bytereader.h"

#include <QColor>

// A COLORREF, as both kinds of metafile store a colour: red, green, blue and a byte unused.
inline QColor colorRef(ByteReader& r) {
    const quint8 red = r.u8();
    const quint8 green = r.u8();
    const quint8 blue = r.u8();
    r.skip(1);
    return QColor(red, green, blue);
}
