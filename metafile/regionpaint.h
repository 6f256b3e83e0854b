// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/gdiobject.h"

#include <QPainterPath>
#include <QSizeF>
#include <functional>

class ByteReader;
class GdiCanvas;
class ObjectTable;

// The region operations both formats share, on an area in logical units: filled with a brush
// (FillRgn, and PaintRgn with the selected one), framed inside its edges with a brush, the
// frame width wide and height high (FrameRgn), and inverted (InvertRgn).
void fillRegion(GdiCanvas& canvas, const QPainterPath& area, const GdiBrush& brush);
void frameRegion(GdiCanvas& canvas, const QPainterPath& area, const GdiBrush& brush, QSizeF frame);
void invertRegion(GdiCanvas& canvas, const QPainterPath& area);

// EMR_FRAMERGN and EMR_INVERTRGN, their parameters read from r (just after the record's type and
// size); objectAt finds the frame's brush.
void playFrameRgn(GdiCanvas& canvas, ByteReader& r,
                  const std::function<GdiObject(quint32)>& objectAt);
void playInvertRgn(GdiCanvas& canvas, ByteReader& r);

// META_FILLREGION, META_PAINTREGION, META_FRAMEREGION and META_INVERTREGION on the region objects
// of the table; a region or brush that is not there draws nothing.
void playWmfRegion(GdiCanvas& canvas, quint16 function, ByteReader& r, const ObjectTable& objects);
