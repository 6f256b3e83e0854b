// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/gdicanvas.h"

#include "metafile/drawingmode.h"
#include "metafile/pendashes.h"
#include "metafile/ternaryrop.h"

#include <QtMath>
#include <cmath>

namespace {
// Geometry reaching beyond this many output pixels is not drawn: no real picture puts shapes
// sixteen pictures away, and Qt's stroker and rasteriser take ever longer over such extents.
constexpr double MaxDrawnCoordinate = 1 << 17;
// A clip made of more elements than this is replaced by its bounding box, so that a file of many
// clip records cannot make each boolean operation slower than the last.
constexpr int ClipElementLimit = 20000;

// The work budget's prices, in solidly filled pixels, measured on the raster engine: what any
// operation costs however small, each path element the rasteriser or stroker takes, and the
// pixel of each kind of fill relative to a solid one.
constexpr double OperationCost = 2000;
constexpr double ElementCost = 50;
constexpr double PatternPixelCost = 2;
constexpr double StrokePixelCost = 2;
constexpr double OutsideStrokePixelCost = 0.15;
// An antialiased hairline, per pixel of its length.
constexpr double ThinStrokeLengthCost = 75;
// A dash of a wide pen, cut from the path and outlined with flat or square caps, on top of its
// elements and pixels; each round cap or join on top of that (the outline's arcs are flattened
// before they are rasterised); cutting a dash that turns out to be out of sight.
constexpr double DashCost = 2000;
constexpr double RoundEndCost = 4000;
constexpr double DashCutCost = 300;
// The dashes of a wide pen go to the painter in parts of about this many elements, and their
// work is charged at least this often.
constexpr int DashedPartElements = 200;
constexpr double MaxUnchargedWork = 1e7;
constexpr double BlitPixelCost = 2;
constexpr double ImagePixelCost = 2;
constexpr double SmoothImagePixelCost = 6;
constexpr double ClipPixelCost = 1;
// Combining clips is a boolean operation on paths, far dearer per element than filling, and
// dearer still the more elements the other path has: on top of this, each pair of elements
// has a price (Qt 6.4: 1600 holes cut one by one into the clip take 23 s).
constexpr double ClipElementCost = 200;
constexpr double ClipPairCost = 2;
// A palette entry is little work but lasts the whole play: priced high, so that a file of
// palettes grown to their largest is refused before they fill the memory (the budget allows
// some fifteen million entries, 120 MB; a real picture has a few hundred).
constexpr double PaletteEntryCost = 100;
// The rasteriser's work on slanted edges grows with the square of the rows each crosses, times
// how many edges share a row, up to a limit (Qt 6.4: a page-high zigzag of 50 edges on an
// 8192 px picture takes 20 s to fill, a page-sized ellipse 50 ms).
constexpr double EdgeSharingCost = 0.4;
constexpr double MaxEdgeSharing = 10;
// Every edge, vertical ones too, leaves a cell in each row it crosses, and the rasteriser sorts
// each row's cells into a list one by one: per row, the square of the edges that cross it (Qt
// 6.4: a 4 px pen down and up a 2000 px picture 200 times takes 0.57 s, 400 times 2.3 s).
constexpr double RowSortCost = 3;

constexpr quint32 PatCopy = 0x00F00021;
constexpr quint32 PatInvert = 0x005A0049;
constexpr quint32 DstInvert = 0x00550009;
constexpr quint32 Blackness = 0x00000042;
constexpr quint32 Whiteness = 0x00FF0062;

// A wide pen is outlined, an edge each side of the path, and the outline rasterised over all
// it reaches, dearly where it can show (visible pixels of reach) and a little elsewhere.
double wideStrokePixels(double visible, const QRectF& reach, double length, double width) {
    return std::min(visible, (length + width) * width) * StrokePixelCost +
           reach.width() * reach.height() * OutsideStrokePixelCost;
}

bool withinLimits(const QRectF& r) {
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom()) && std::abs(r.left()) < MaxDrawnCoordinate &&
           std::abs(r.right()) < MaxDrawnCoordinate && std::abs(r.top()) < MaxDrawnCoordinate &&
           std::abs(r.bottom()) < MaxDrawnCoordinate;
}

double transformScale(const QTransform& t) {
    return std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
}

// Whether a ternary raster operation reads the source bitmap.
bool usesSource(quint32 rop) {
    const quint32 code = rop >> 16 & 0xFF;
    return ((code >> 2) ^ code) & 0x33;
}

std::optional<QPainter::CompositionMode> sourceMode(quint32 rop) {
    switch (rop) {
    case 0x00CC0020: // SRCCOPY
        return QPainter::CompositionMode_SourceOver;
    case 0x008800C6: // SRCAND
        return QPainter::RasterOp_SourceAndDestination;
    case 0x00EE0086: // SRCPAINT
        return QPainter::RasterOp_SourceOrDestination;
    case 0x00660046: // SRCINVERT
        return QPainter::RasterOp_SourceXorDestination;
    case 0x00330008: // NOTSRCCOPY
        return QPainter::RasterOp_NotSource;
    case 0x00440328: // SRCERASE
        return QPainter::RasterOp_SourceAndNotDestination;
    case 0x001100A6: // NOTSRCERASE
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 0x00BB0226: // MERGEPAINT
        return QPainter::RasterOp_NotSourceOrDestination;
    default:
        return std::nullopt;
    }
}

Qt::BrushStyle hatchStyle(int hatch) {
    switch (hatch) {
    case GdiBrush::Vertical:
        return Qt::VerPattern;
    case GdiBrush::ForwardDiagonal:
        return Qt::FDiagPattern;
    case GdiBrush::BackwardDiagonal:
        return Qt::BDiagPattern;
    case GdiBrush::Cross:
        return Qt::CrossPattern;
    case GdiBrush::DiagonalCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::HorPattern;
    }
}

// A pen that names no end cap or join ends flat and joins mitred when it is one pixel wide
// whatever the mapping, and rounds both when it has a width of its own.
Qt::PenCapStyle capStyle(quint32 penStyle, bool cosmetic) {
    switch (penStyle & GdiPen::EndCapMask) {
    case GdiPen::EndCapSquare:
        return Qt::SquareCap;
    case GdiPen::EndCapFlat:
        return Qt::FlatCap;
    default:
        return cosmetic ? Qt::FlatCap : Qt::RoundCap;
    }
}

Qt::PenJoinStyle joinStyle(quint32 penStyle, bool cosmetic) {
    switch (penStyle & GdiPen::JoinMask) {
    case GdiPen::JoinBevel:
        return Qt::BevelJoin;
    case GdiPen::JoinMiter:
        return Qt::MiterJoin;
    default:
        return cosmetic ? Qt::MiterJoin : Qt::RoundJoin;
    }
}

// The predefined dashed styles; every other style but the user's draws solid.
Qt::PenStyle dashStyle(quint32 style) {
    switch (style) {
    case GdiPen::Dash:
        return Qt::DashLine;
    case GdiPen::Dot:
        return Qt::DotLine;
    case GdiPen::DashDot:
        return Qt::DashDotLine;
    case GdiPen::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// A user style's dashes as Qt takes them; empty when the style gives none.
QList<qreal> userDashPattern(const GdiPen& gdi) {
    // Qt counts dashes in pen widths and wants pairs of positive lengths.
    const double logicalWidth = gdi.width > 0 ? gdi.width : 1;
    QList<qreal> pattern;
    for (qreal dash : gdi.dashes)
        pattern.append(std::max<qreal>(dash / logicalWidth, 0.1));
    if (pattern.size() % 2 == 1)
        pattern.append(pattern);
    return pattern;
}

QPainterPath limitComplexity(const QPainterPath& path) {
    if (path.elementCount() <= ClipElementLimit)
        return path;
    QPainterPath box;
    box.addRect(path.boundingRect());
    return box;
}
} // namespace

GdiCanvas::GdiCanvas(QPainter& painter, DeviceContext& dc, QSize picture, WorkBudget& budget)
    : painter(painter), dc(dc), picture(picture), budget(budget) {}

void GdiCanvas::applyClip() {
    if (appliedClip == dc.clipGeneration())
        return;
    appliedClip = dc.clipGeneration();
    painter.resetTransform();
    if (dc.state().clip) {
        // The painter rasterises a clip path into spans over its whole extent.
        chargeDrawing(dc.state().clip->boundingRect(), ClipPixelCost,
                      dc.state().clip->elementCount());
        budget.charge(outlineWork(*dc.state().clip, 1));
        painter.setClipPath(*dc.state().clip);
    } else {
        painter.setClipping(false);
    }
}

void GdiCanvas::markPainted(const QRectF& area) {
    // A drawing that overhangs its window but is clipped to it keeps the window (LibreOffice).
    painted |= dc.state().clip ? area & dc.state().clip->boundingRect() : area;
}

double GdiCanvas::visibleArea(const QRectF& area) const {
    QRectF visible = area.normalized() & QRectF(QPointF(0, 0), QSizeF(picture));
    if (dc.state().clip)
        visible &= dc.state().clip->boundingRect();
    return visible.isValid() ? visible.width() * visible.height() : 0;
}

double GdiCanvas::outlineWork(const QPainterPath& path, double sides) const {
    double top = 0;
    double bottom = picture.height();
    if (dc.state().clip) {
        top = std::max(top, dc.state().clip->boundingRect().top());
        bottom = std::min(bottom, dc.state().clip->boundingRect().bottom());
    }
    if (bottom <= top)
        return 0;
    double squares = 0;
    double crossings = 0;
    double allCrossings = 0;
    const auto edge = [&](QPointF from, QPointF to) {
        const double rows = std::min(std::max(from.y(), to.y()), bottom) -
                            std::max(std::min(from.y(), to.y()), top);
        if (rows <= 0)
            return;
        allCrossings += rows;
        if (from.x() == to.x())
            return; // vertical edges are filled span by span
        squares += rows * rows;
        crossings += rows;
    };
    // Curves are taken by their control polygons, which cross at least the rows they do.
    QPointF start;
    QPointF previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        if (element.isMoveTo()) {
            edge(previous, start); // a fill closes each figure
            start = point;
        } else {
            edge(previous, point);
        }
        previous = point;
    }
    edge(previous, start);
    // The edges share the rows the path spans, not the whole picture's.
    const QRectF bounds = path.boundingRect();
    const double spanned = std::min(bottom, bounds.bottom()) - std::max(top, bounds.top());
    if (spanned <= 0)
        return 0;
    const double sharing = sides * crossings / spanned;
    const double rowCells = sides * allCrossings;
    return sides * squares * std::min(MaxEdgeSharing, EdgeSharingCost * sharing) +
           rowCells * rowCells / spanned * RowSortCost;
}

void GdiCanvas::chargeDrawing(const QRectF& area, double perPixel, qsizetype elements) {
    budget.charge(OperationCost + double(elements) * ElementCost + visibleArea(area) * perPixel);
}

void GdiCanvas::chargeDecoding(const QImage& image) {
    budget.charge(OperationCost + double(image.width()) * image.height());
}

void GdiCanvas::chargePixels(double pixels, double perPixel) {
    budget.charge(OperationCost + pixels * perPixel);
}

void GdiCanvas::chargePathOperation(double elements) {
    budget.charge(OperationCost + elements * ClipElementCost + elements * elements * ClipPairCost);
}

void GdiCanvas::chargePaletteEntries(qsizetype count) {
    budget.charge(OperationCost + double(count) * PaletteEntryCost);
}

QPen GdiCanvas::currentPen() const {
    const GdiPen& gdi = dc.state().pen;
    const quint32 style = gdi.style & GdiPen::StyleMask;
    if (style == GdiPen::Null)
        return Qt::NoPen;
    const bool cosmetic = gdi.width <= 0;
    const double width =
        cosmetic ? 1.0 : std::max(1.0, gdi.width * transformScale(dc.logicalToOutput()));
    // A pen wider than the picture's diagonal twice over covers it whatever the path.
    const double widest = 2.0 * (picture.width() + picture.height());
    QPen pen(gdi.color, std::min(width, widest));
    pen.setCapStyle(capStyle(gdi.style, cosmetic));
    pen.setJoinStyle(joinStyle(gdi.style, cosmetic));
    // Plain pens wider than a pixel are always solid; geometric ones keep their style.
    if (width > 1.5 && !(gdi.style & GdiPen::Geometric))
        return pen;
    if (style != GdiPen::UserStyle)
        pen.setStyle(dashStyle(style));
    else if (const QList<qreal> pattern = userDashPattern(gdi); !pattern.isEmpty())
        pen.setDashPattern(pattern);
    return pen;
}

QBrush GdiCanvas::currentBrush() const {
    const GdiBrush& gdi = dc.state().brush;
    switch (gdi.style) {
    case GdiBrush::Null:
        return Qt::NoBrush;
    case GdiBrush::Hatched:
        return QBrush(gdi.color, hatchStyle(gdi.hatch));
    case GdiBrush::Pattern: {
        if (gdi.pattern.isNull())
            return Qt::NoBrush;
        if (!gdi.monochrome)
            return QBrush(gdi.pattern);
        // A monochrome brush paints its bits, not its bitmap's colours: 0 in the text colour, 1
        // in the background colour. Some writers give no colour table at all (gnuplot).
        QImage recoloured = gdi.pattern.colorCount() == 2
                                ? gdi.pattern
                                : gdi.pattern.convertToFormat(QImage::Format_Mono);
        recoloured.setColorTable({dc.state().textColor.rgb(), dc.state().backgroundColor.rgb()});
        return QBrush(recoloured);
    }
    default:
        return QBrush(gdi.color);
    }
}

void GdiCanvas::paintOutput(const QPainterPath& path, bool fill, bool stroke) {
    if (dc.pathOpen()) {
        dc.openPath().addPath(path);
        return;
    }
    const std::optional<QPainter::CompositionMode> mode = compositionFor(dc.state().drawingMode);
    if (!withinLimits(path.boundingRect()) || !mode)
        return;
    applyClip();
    painter.resetTransform();
    // a raster operation applies to whole pixels: an antialiased edge would be combined twice
    const bool rasterOp = *mode != QPainter::CompositionMode_SourceOver;
    painter.setCompositionMode(*mode);
    painter.setRenderHint(QPainter::Antialiasing, !rasterOp);
    if (fill) {
        const QBrush brush = currentBrush();
        const bool plain = brush.style() == Qt::SolidPattern || brush.style() == Qt::NoBrush;
        if (dc.state().brush.style == GdiBrush::Hatched && dc.state().opaqueBackground) {
            chargeDrawing(path.boundingRect(), 1, path.elementCount());
            budget.charge(outlineWork(path, 1));
            painter.fillPath(path, dc.state().backgroundColor);
        }
        if (brush.style() != Qt::NoBrush) {
            chargeDrawing(path.boundingRect(), plain ? 1 : PatternPixelCost, path.elementCount());
            budget.charge(outlineWork(path, 1));
            painter.fillPath(path, brush);
            markPainted(path.boundingRect());
        }
    }
    if (stroke) {
        const QPen pen = currentPen();
        if (pen.style() != Qt::NoPen) {
            const double half = pen.widthF() / 2;
            const QRectF reach = path.boundingRect().adjusted(-half, -half, half, half);
            // GDI puts a pen's centre on the middle of the device pixel a coordinate names.
            const QTransform& device = dc.deviceToOutput();
            const QPointF centre = device.map(QPointF(0.5, 0.5)) - device.map(QPointF(0, 0));
            // A thin pen is drawn line by line, clipped to the picture: its cost is its length.
            if (pen.widthF() <= 1) {
                budget.charge(OperationCost + double(path.elementCount()) * ElementCost +
                              std::min(path.length(), visibleArea(reach)) * ThinStrokeLengthCost);
                painter.strokePath(path.translated(centre), pen);
            } else if (pen.style() == Qt::SolidLine) {
                budget.charge(
                    OperationCost + double(path.elementCount()) * ElementCost +
                    wideStrokePixels(visibleArea(reach), reach, path.length(), pen.widthF()) +
                    outlineWork(path, 2));
                painter.strokePath(path.translated(centre), pen);
            } else {
                strokeDashes(path.translated(centre), pen);
            }
            markPainted(reach);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing, true);
}

void GdiCanvas::strokeDashes(const QPainterPath& path, const QPen& pen) {
    // The painter would outline all dashes as one shape, and its rasteriser's work on a shape
    // grows with the square of its edges: tens of thousands of dashes take minutes. Stroked a
    // few hundred elements at a time, each dash costs what its own outline does.
    const PenDashes dashes(pen);
    QPen solid = pen;
    solid.setStyle(Qt::SolidLine);
    QRectF shown(QPointF(0, 0), QSizeF(picture));
    if (dc.state().clip)
        shown &= dc.state().clip->boundingRect();
    const double reach = dashes.reach();
    const double capsWork = pen.capStyle() == Qt::RoundCap ? 2 * RoundEndCost : 0;
    const double joinWork = pen.joinStyle() == Qt::RoundJoin ? RoundEndCost : 0;
    QPainterPath part;
    double work = 0; // of the dashes cut since the last charge
    const auto strokePart = [&] {
        if (!part.isEmpty())
            work += OperationCost + outlineWork(part, 2);
        budget.charge(work);
        work = 0;
        if (part.isEmpty())
            return;
        painter.strokePath(part, solid);
        part.clear();
    };
    dashes.cut(path, shown, [&](const QPainterPath& dash) {
        work += DashCutCost;
        const QRectF ink = dash.controlPointRect().adjusted(-reach, -reach, reach, reach);
        const QRectF visible = ink & shown;
        if (visible.isValid()) {
            const int elements = dash.elementCount();
            work += DashCost + elements * ElementCost + capsWork +
                    std::max(0, elements - 2) * joinWork +
                    wideStrokePixels(visible.width() * visible.height(), ink, dash.length(),
                                     pen.widthF());
            part.addPath(dash);
        }
        if (part.elementCount() >= DashedPartElements || work > MaxUnchargedWork)
            strokePart();
        return true;
    });
    strokePart();
}

void GdiCanvas::paint(const QPainterPath& logical, bool fill, bool stroke) {
    QPainterPath path = dc.logicalToOutput().map(logical);
    path.setFillRule(dc.state().fillRule);
    paintOutput(path, fill, stroke);
}

void GdiCanvas::polyline(const QPolygonF& points) {
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    paint(path, false, true);
}

void GdiCanvas::polygon(const QPolygonF& points) {
    polyPolygon({points});
}

void GdiCanvas::polyPolygon(const QList<QPolygonF>& polygons) {
    QPainterPath path;
    for (const QPolygonF& points : polygons) {
        if (points.size() < 2)
            continue;
        path.addPolygon(points);
        path.closeSubpath();
    }
    paint(path, true, true);
}

void GdiCanvas::polyBezier(const QPolygonF& points) {
    if (points.size() < 4)
        return;
    QPainterPath path(points[0]);
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    paint(path, false, true);
}

void GdiCanvas::rectangle(const QRectF& box) {
    QPainterPath path;
    path.addRect(box.normalized());
    paint(path, true, true);
}

void GdiCanvas::roundRect(const QRectF& box, QSizeF corner) {
    QPainterPath path;
    path.addRoundedRect(box.normalized(), std::abs(corner.width()) / 2,
                        std::abs(corner.height()) / 2);
    paint(path, true, true);
}

void GdiCanvas::ellipse(const QRectF& box) {
    QPainterPath path;
    path.addEllipse(box.normalized());
    paint(path, true, true);
}

QPainterPath GdiCanvas::arcPath(const QRectF& rawBox, QPointF start, QPointF end,
                                bool clockwise) const {
    const QRectF box = rawBox.normalized();
    QPainterPath path;
    const double a = box.width() / 2;
    const double b = box.height() / 2;
    if (a <= 0 || b <= 0)
        return path;
    const QPointF c = box.center();
    // Qt's arc angles are parametric, counter-clockwise from three o'clock with y down.
    const auto angle = [&](QPointF p) {
        return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / b, (p.x() - c.x()) / a));
    };
    const double from = angle(start);
    double sweep = angle(end) - from;
    if (clockwise) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    path.arcMoveTo(box, from);
    path.arcTo(box, from, sweep);
    return path;
}

void GdiCanvas::arc(const QRectF& box, QPointF start, QPointF end, ArcKind kind) {
    QPainterPath path = arcPath(box, start, end, dc.state().arcClockwise);
    if (path.isEmpty())
        return;
    if (kind == Pie) {
        QPainterPath pie(box.normalized().center());
        pie.connectPath(path);
        path = pie;
    }
    if (kind != OpenArc)
        path.closeSubpath();
    paint(path, kind != OpenArc, true);
}

void GdiCanvas::angleArc(QPointF center, double radius, double startDegrees, double sweepDegrees) {
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || radius <= 0)
        return;
    // More than one turn draws nothing new.
    sweepDegrees = std::clamp(sweepDegrees, -360.0, 360.0);
    startDegrees = std::fmod(startDegrees, 360.0);
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path(dc.state().position);
    path.arcTo(box, startDegrees, sweepDegrees);
    const QPointF end = path.currentPosition();
    extendOpenPath(path);
    dc.state().position = end;
}

void GdiCanvas::setPixel(QPointF point, const QColor& color) {
    const QPointF p = dc.logicalToOutput().map(point);
    if (!withinLimits(QRectF(p, QSizeF(1, 1))) || dc.pathOpen())
        return;
    const QRectF pixel(std::floor(p.x()), std::floor(p.y()), 1, 1);
    chargeDrawing(pixel, 1);
    applyClip();
    painter.resetTransform();
    painter.fillRect(pixel, color);
    markPainted(pixel);
}

void GdiCanvas::moveTo(QPointF point) {
    dc.state().position = point;
}

void GdiCanvas::extendOpenPath(const QPainterPath& logical) {
    const QPainterPath mapped = dc.logicalToOutput().map(logical);
    if (!dc.pathOpen()) {
        paintOutput(mapped, false, true);
        return;
    }
    QPainterPath& open = dc.openPath();
    if (open.elementCount() == 0 || open.currentPosition() != mapped.pointAtPercent(0))
        open.moveTo(mapped.elementAt(0));
    open.connectPath(mapped);
}

void GdiCanvas::lineTo(QPointF point) {
    QPainterPath path(dc.state().position);
    path.lineTo(point);
    extendOpenPath(path);
    dc.state().position = point;
}

void GdiCanvas::polylineTo(const QPolygonF& points) {
    if (points.isEmpty())
        return;
    QPainterPath path(dc.state().position);
    for (QPointF p : points)
        path.lineTo(p);
    extendOpenPath(path);
    dc.state().position = points.last();
}

void GdiCanvas::polyBezierTo(const QPolygonF& points) {
    if (points.size() < 3)
        return;
    QPainterPath path(dc.state().position);
    qsizetype i = 0;
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    extendOpenPath(path);
    dc.state().position = points[i - 1];
}

void GdiCanvas::arcTo(const QRectF& box, QPointF start, QPointF end) {
    const QPainterPath arc = arcPath(box, start, end, dc.state().arcClockwise);
    if (arc.isEmpty())
        return;
    QPainterPath path(dc.state().position);
    path.connectPath(arc);
    extendOpenPath(path);
    dc.state().position = arc.currentPosition();
}

void GdiCanvas::polyDraw(const QPolygonF& points, QByteArrayView types) {
    constexpr char CloseFlag = 0x1;
    constexpr char LineTo = 0x2;
    constexpr char BezierTo = 0x4;
    constexpr char MoveTo = 0x6;
    QPainterPath path(dc.state().position);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char kind = types[i] & MoveTo;
        if (kind == MoveTo) {
            path.moveTo(points[i]);
        } else if (kind == LineTo) {
            path.lineTo(points[i]);
        } else if (kind == BezierTo && i + 2 < points.size()) {
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
            i += 2;
        }
        if (types[i] & CloseFlag)
            path.closeSubpath();
    }
    if (!points.isEmpty())
        dc.state().position = points.last();
    if (dc.pathOpen())
        dc.openPath().addPath(dc.logicalToOutput().map(path));
    else
        paint(path, false, true);
}

void GdiCanvas::closeFigure() {
    if (dc.pathOpen())
        dc.openPath().closeSubpath();
}

void GdiCanvas::fillPath() {
    paintOutput(dc.takePath(), true, false);
}

void GdiCanvas::strokePath() {
    paintOutput(dc.takePath(), false, true);
}

void GdiCanvas::strokeAndFillPath() {
    paintOutput(dc.takePath(), true, true);
}

void GdiCanvas::selectClipPath(int mode) {
    combineClip(dc.takePath(), mode);
}

QPainterPath GdiCanvas::pictureArea() const {
    QPainterPath area;
    area.addRect(QRectF(-1, -1, picture.width() + 2, picture.height() + 2));
    return area;
}

void GdiCanvas::intersectClipRect(const QRectF& rect) {
    QPainterPath area;
    area.addRect(rect.normalized());
    combineClip(dc.logicalToOutput().map(area), And);
}

void GdiCanvas::excludeClipRect(const QRectF& rect) {
    QPainterPath area;
    area.addRect(rect.normalized());
    combineClip(dc.logicalToOutput().map(area), Diff);
}

void GdiCanvas::offsetClip(QPointF logicalOffset) {
    if (!dc.state().clip)
        return;
    const QTransform t = dc.logicalToOutput();
    const QPointF offset = t.map(logicalOffset) - t.map(QPointF(0, 0));
    if (!withinLimits(QRectF(offset, QSizeF(0, 0))))
        return;
    QPainterPath moved = *dc.state().clip;
    budget.charge(OperationCost + double(moved.elementCount()) * ElementCost);
    moved.translate(offset);
    dc.setClip(moved);
}

void GdiCanvas::combineClip(const QPainterPath& area, int mode) {
    if (!withinLimits(area.boundingRect()))
        return;
    const QPainterPath base = dc.state().clip ? *dc.state().clip : pictureArea();
    // Copying only takes the area's elements over; the others are boolean operations, whose
    // time grows with the square of the elements of both paths.
    const double elements = base.elementCount() + area.elementCount();
    if (mode == Copy)
        budget.charge(OperationCost + double(area.elementCount()) * ElementCost);
    else
        chargePathOperation(elements);
    QPainterPath result;
    switch (mode) {
    case And:
        result = base.intersected(area);
        break;
    case Or:
        result = base.united(area);
        break;
    case Xor:
        result = base.subtracted(area).united(area.subtracted(base));
        break;
    case Diff:
        result = base.subtracted(area);
        break;
    case Copy:
        result = area;
        break;
    default:
        return;
    }
    dc.setClip(limitComplexity(result));
}

void GdiCanvas::patternBlt(const QRectF& rect, quint32 rop) {
    QPainterPath area;
    area.addRect(rect.normalized());
    area = dc.logicalToOutput().map(area);
    if (dc.pathOpen() || !withinLimits(area.boundingRect()))
        return;
    chargeDrawing(area.boundingRect(), BlitPixelCost, area.elementCount());
    applyClip();
    painter.resetTransform();
    markPainted(area.boundingRect());
    switch (rop) {
    case PatCopy:
        painter.fillPath(area, currentBrush());
        break;
    case Blackness:
        painter.fillPath(area, Qt::black);
        break;
    case Whiteness:
        painter.fillPath(area, Qt::white);
        break;
    case DstInvert:
    case PatInvert:
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setCompositionMode(rop == DstInvert ? QPainter::RasterOp_NotDestination
                                                    : QPainter::RasterOp_SourceXorDestination);
        painter.fillPath(area, rop == DstInvert ? QBrush(Qt::black) : currentBrush());
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing, true);
        break;
    default:
        ternaryPattern(*this, area, rop); // left undrawn where the painter's device is no image
        break;
    }
}

void GdiCanvas::drawImage(const QImage& image, const QRectF& source, const QRectF& destination,
                          quint32 rop) {
    if (!usesSource(rop)) {
        patternBlt(destination, rop);
        return;
    }
    const QRectF part = source.intersected(QRectF(image.rect()));
    if (image.isNull() || part.isEmpty() || source.width() <= 0 || source.height() <= 0 ||
        destination.width() == 0 || destination.height() == 0 || dc.pathOpen())
        return;
    const double sx = destination.width() / source.width();
    const double sy = destination.height() / source.height();
    const QTransform placement(sx, 0, 0, sy, destination.x() - source.x() * sx,
                               destination.y() - source.y() * sy);
    const QTransform toOutput = placement * dc.logicalToOutput();
    if (!withinLimits(toOutput.mapRect(part)))
        return;
    // The part is copied (and mirrored) first, then drawn over the destination; the ternary
    // code charges the pixels it works out itself.
    budget.charge(part.width() * part.height());
    const auto mode = sourceMode(rop);
    if (!mode && ternaryBlit(*this, image, part, toOutput, rop))
        return;
    chargeDrawing(toOutput.mapRect(part),
                  dc.state().smoothStretch ? SmoothImagePixelCost : ImagePixelCost);
    applyClip();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, dc.state().smoothStretch);
    painter.setCompositionMode(mode.value_or(QPainter::CompositionMode_SourceOver));
    if (toOutput.type() <= QTransform::TxScale) {
        // Qt 6.4 reads outside the image when it draws one through a mirroring scale, so a
        // flip is done on the image and the painter only ever scales up or down.
        const QImage source =
            image.copy(part.toAlignedRect()).mirrored(toOutput.m11() < 0, toOutput.m22() < 0);
        painter.resetTransform();
        painter.drawImage(toOutput.mapRect(part), source);
    } else {
        painter.setTransform(toOutput);
        painter.drawImage(part, image, part);
    }
    markPainted(toOutput.mapRect(part));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.resetTransform();
}
