// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>

// A logical brush: solid, hollow, hatched (the hatch drawn in the brush colour over the
// background colour) or a pattern bitmap.
struct GdiBrush {
    enum Style { Solid, Null, Hatched, Pattern };
    enum Hatch { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross };

    Style style = Solid;
    QColor color = Qt::white;
    int hatch = Horizontal;
    QImage pattern;
    // A monochrome pattern takes the text and background colours when it is used.
    bool monochrome = false;
};
