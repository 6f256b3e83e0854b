// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

class GdiCanvas;
class QPainter;

// Any of GDI's 256 ternary raster operations, worked out bit by bit from the brush (P), the
// source bitmap (S) and what the picture already holds (D), for the operations Qt has no
// composition mode for. Both need the painter to draw on an image, whose pixels are D, and
// return false when it does not; the result is drawn through the painter, so the clip holds.

// The part of image placed by toOutput (a scale and a move only), stretched pixel by pixel.
bool ternaryBlit(GdiCanvas& canvas, const QImage& image, const QRectF& part,
                 const QTransform& toOutput, quint32 rop);
// The image the painter draws straight onto, when it does (and it has 32-bit pixels): its
// pixels are what the picture already holds.
const QImage* destinationOf(const QPainter& painter);
// The canvas's brush over area (output pixels), from the device's origin as GDI aligns
// patterns; a hatch lies over the background colour.
QImage brushLayer(GdiCanvas& canvas, const QRect& area);
// Whether a monochrome mask (decoded with its palette's indices, or as colours) is set at a
// pixel: index 1, or not black. Outside the mask nothing is set.
bool maskBitSet(const QImage& mask, QPoint at);
// MaskBlt's pair of operations: where the mask (its pixel at a source pixel plus maskOffset)
// is set, the operation's low three bytes, elsewhere its high byte. A null image is a blit
// without a source.
bool ternaryMaskedBlit(GdiCanvas& canvas, const QImage& image, const QImage& mask,
                       QPoint maskOffset, const QRectF& part, const QTransform& toOutput,
                       quint32 rop);
// An operation without a source over area (output pixels).
bool ternaryPattern(GdiCanvas& canvas, const QPainterPath& area, quint32 rop);
