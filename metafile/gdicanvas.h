// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile/devicecontext.h"
#include "metafile/workbudget.h"

#include <QPainter>

// The drawing operations both formats share, in logical units, with the device context's pen,
// brush, modes and clip. While the context's path bracket is open, shapes go into the path.
class GdiCanvas {
public:
    enum ArcKind { OpenArc, Chord, Pie };
    enum ClipMode { And = 1, Or, Xor, Diff, Copy };

    // picture is the size of the output, the area outside which nothing shows. Every operation
    // is charged to the budget before it is drawn.
    GdiCanvas(QPainter& painter, DeviceContext& dc, QSize picture, WorkBudget& budget);

    DeviceContext& context() { return dc; }
    QPainter& target() { return painter; }
    // Brings the painter's clip up to date with the context; every drawing operation calls it.
    void applyClip();

    void polyline(const QPolygonF& points);
    void polygon(const QPolygonF& points);
    void polyPolygon(const QList<QPolygonF>& polygons);
    void polyBezier(const QPolygonF& points);
    void rectangle(const QRectF& box);
    void roundRect(const QRectF& box, QSizeF corner);
    void ellipse(const QRectF& box);
    void arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF point, const QColor& color);

    // Operations that start from, and move, the current position.
    void moveTo(QPointF point);
    void lineTo(QPointF point);
    void polylineTo(const QPolygonF& points);
    void polyBezierTo(const QPolygonF& points);
    void arcTo(const QRectF& box, QPointF start, QPointF end);
    // Points with one type byte each: move, line or Bézier, possibly closing the figure.
    void polyDraw(const QPolygonF& points, QByteArrayView types);

    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(int mode);

    void intersectClipRect(const QRectF& rect);
    void excludeClipRect(const QRectF& rect);
    void offsetClip(QPointF logicalOffset);
    // area is in output pixels.
    void combineClip(const QPainterPath& area, int mode);

    // A raster operation without a source (PatBlt, or BitBlt without a bitmap).
    void patternBlt(const QRectF& rect, quint32 rop);
    // Draws the source part of the image into the logical rectangle.
    void drawImage(const QImage& image, const QRectF& source, const QRectF& destination,
                   quint32 rop);

    // Charges drawing over area (output pixels): the part of it that can show, at perPixel each,
    // and the path elements the rasteriser is given.
    void chargeDrawing(const QRectF& area, double perPixel, qsizetype elements = 0);
    // Charges decoding a bitmap of the image's size.
    void chargeDecoding(const QImage& image);
    // Charges work done pixel by pixel over pixels, at perPixel each: all of them count, also
    // those outside the clip.
    void chargePixels(double pixels, double perPixel);
    // Charges a boolean operation (union, intersection, difference) of paths of elements path
    // elements in all.
    void chargePathOperation(double elements);
    // Charges palette entries made or changed.
    void chargePaletteEntries(qsizetype count);

    // The union of everything drawn so far, in output pixels.
    QRectF paintedArea() const { return painted; }
    // Adds the area (output pixels) to what was drawn, less what the clip hides.
    void markPainted(const QRectF& area);

    QPen currentPen() const;
    QBrush currentBrush() const;
    // The pen and brush for an already-mapped (output pixel) path, or adds it to an open path.
    void paintOutput(const QPainterPath& path, bool fill, bool stroke);

private:
    void paint(const QPainterPath& logical, bool fill, bool stroke);
    QPainterPath arcPath(const QRectF& box, QPointF start, QPointF end, bool clockwise) const;
    // Continues the open figure of the path bracket from the current position.
    void extendOpenPath(const QPainterPath& logical);
    QPainterPath pictureArea() const;
    // The part of the area (output pixels) inside the picture and the clip's bounds.
    double visibleArea(const QRectF& area) const;
    // The rasteriser's work on the path's edges (output pixels), counted sides times.
    double outlineWork(const QPainterPath& path, double sides) const;
    // Strokes an output path with a wide pen that is not solid, dash by dash.
    void strokeDashes(const QPainterPath& path, const QPen& pen);

    QPainter& painter;
    DeviceContext& dc;
    QSize picture;
    WorkBudget& budget;
    quint64 appliedClip = ~quint64(0);
    QRectF painted;
};
