// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A logical font. A negative height is the character height, a positive one the cell height,
// both in logical units; angles are in tenths of a degree, counter-clockwise.
struct GdiFont {
    static constexpr quint8 SymbolCharset = 2;

    double height = -12;
    double width = 0;
    double escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 charset = 0;
    quint8 pitchAndFamily = 0;
    QString face;
};
