// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/gdicanvas.h"

#include <QList>
#include <QString>
#include <optional>

// One ExtTextOut call in logical units.
struct TextRun {
    static constexpr quint32 Opaque = 0x2;
    static constexpr quint32 Clipped = 0x4;

    QPointF reference;
    QString text;
    QList<double> advances; // per character; empty means the font's own
    quint32 options = 0;
    std::optional<QRectF> rect;
};

// Draws the run with the context's font, text colour, alignment and background mode.
void drawText(GdiCanvas& canvas, const TextRun& run);
