// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/emfrecords.h"

#include "metafile/blendblt.h"
#include "metafile/bytereader.h"
#include "metafile/colorref.h"
#include "metafile/dibdecoder.h"
#include "metafile/drawingmode.h"
#include "metafile/floodfill.h"
#include "metafile/gditext.h"
#include "metafile/gradientfill.h"
#include "metafile/invalidmetafile.h"
#include "metafile/maskedblt.h"
#include "metafile/recordbitmap.h"
#include "metafile/regiondata.h"
#include "metafile/regionpaint.h"
#include "metafile/textdecoding.h"

#include <cmath>

namespace {
// Turns EMF records into canvas calls and changes to the canvas's device context. playRecord
// offers a record to the state, shape and path or clip handlers in turn, then dispatches what is
// left to object, text, bitmap, region and palette code. Create records fill numbered slots in the
// object table. SelectObject puts a pen, brush or font from there, or a stock one, into the
// context's state, which later drawing reads, so records must be played in file order. A record
// that cannot be read throws inside its handler, and play() drops it there. The enum values are
// the type numbers stored in the file.
enum Type : quint32 {
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetRop2 = 20,
    SetPolyFillMode = 19,
    SetStretchBltMode = 21,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    OffsetClipRgn = 26,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    SelectPalette = 48,
    CreatePalette = 49,
    SetPaletteEntries = 50,
    ResizePalette = 51,
    RealizePalette = 52,
    ExtFloodFill = 53,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    SelectClipPath = 67,
    AbortPath = 68,
    FillRgn = 71,
    FrameRgn = 72,
    InvertRgn = 73,
    PaintRgn = 74,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    MaskBlt = 78,
    PlgBlt = 79,
    SetDiBitsToDevice = 80,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
    AlphaBlend = 114,
    TransparentBlt = 116,
    GradientFill = 118,
};

// The top bit of an object index marks a stock object, and the remaining bits are its number:
// 0x80000005 is stock object 5. An index without the bit is a slot in the object table.
constexpr quint32 StockObject = 0x80000000;
// Compared whole in palette(), because stockObject() has no entry for 15 and would give an empty
// object.
constexpr quint32 DefaultPalette = StockObject | 15;
// No drawing needs more points in one record; more is taken as a broken file.
constexpr quint32 MaxPoints = 1 << 20;
constexpr quint32 GlyphIndex = 0x10;
// With this option set, the advance array holds two 32-bit values per character instead of one.
constexpr quint32 PdyPairs = 0x2000;
constexpr quint32 HalftoneStretch = 4;

// The coordinates go through named locals because C++ does not fix the order in which constructor
// arguments in parentheses are evaluated: QPointF(r.i32(), r.i32()) could swap x and y. The same
// holds for the other multi-field reads below.
QPointF pointL(ByteReader& r) {
    const double x = r.i32();
    const double y = r.i32();
    return QPointF(x, y);
}

QSizeF sizeL(ByteReader& r) {
    const double cx = r.i32();
    const double cy = r.i32();
    return QSizeF(cx, cy);
}

// The corners are kept as stored, not normalised, so a record with left 50 and right 20 gives a
// width of -30.
QRectF rectL(ByteReader& r) {
    const QPointF topLeft = pointL(r);
    const QPointF bottomRight = pointL(r);
    return QRectF(topLeft, bottomRight);
}

// Reads count points of 4 bytes (small, 16-bit coordinates) or 8 bytes. The count is checked
// against the bytes left before reserve(), so a broken count cannot ask for a huge allocation:
// with 40 bytes left, at most 10 small or 5 large points pass.
QPolygonF points(ByteReader& r, quint32 count, bool small) {
    if (count > MaxPoints || count > r.remaining() / (small ? 4 : 8))
        throw invalidMetafile();
    QPolygonF polygon;
    polygon.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        if (small) {
            const double x = r.i16();
            const double y = r.i16();
            polygon.append(QPointF(x, y));
        } else {
            polygon.append(pointL(r));
        }
    }
    return polygon;
}

// Gives nothing when an element is not finite or is beyond 1e9 in size. It returns at the first
// such element, leaving the reader in the middle of the matrix, so a caller that reads on must
// seek first.
std::optional<QTransform> xform(ByteReader& r) {
    double m[6];
    for (double& value : m) {
        value = r.f32();
        if (!std::isfinite(value) || std::abs(value) > 1e9)
            return std::nullopt;
    }
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Takes the number without the StockObject bit. A number not listed gives monostate, which
// selectObject() ignores, so the earlier selection stays.
GdiObject stockObject(quint32 index) {
    switch (index) {
    case 0:
    case 18:
        return GdiBrush{GdiBrush::Solid, Qt::white, 0, {}, false};
    case 1:
        return GdiBrush{GdiBrush::Solid, QColor(192, 192, 192), 0, {}, false};
    case 2:
        return GdiBrush{GdiBrush::Solid, QColor(128, 128, 128), 0, {}, false};
    case 3:
        return GdiBrush{GdiBrush::Solid, QColor(64, 64, 64), 0, {}, false};
    case 4:
        return GdiBrush{GdiBrush::Solid, Qt::black, 0, {}, false};
    case 5:
        return GdiBrush{GdiBrush::Null, Qt::black, 0, {}, false};
    case 6:
        return GdiPen{GdiPen::Solid, 0, Qt::white, {}};
    case 7:
    case 19:
        return GdiPen{GdiPen::Solid, 0, Qt::black, {}};
    case 8:
        return GdiPen{GdiPen::Null, 0, Qt::black, {}};
    case 10:
    case 11:
    case 16:
        return GdiFont{-12, 0, 0, 400, false, false, false, 0, 0x31, QString()};
    case 12:
    case 13:
    case 14:
    case 17:
        return GdiFont{-12, 0, 0, 400, false, false, false, 0, 0x20, QString()};
    default:
        return std::monostate{};
    }
}
} // namespace

// dc refers to the canvas's own context, so state set here is what the canvas draws with. Both are
// held by reference, and the canvas must outlive this object.
EmfRecords::EmfRecords(GdiCanvas& canvas, quint16 handleCount)
    : canvas(canvas), dc(canvas.context()), objects(handleCount) {}

// InvalidMetafile ends the one record and playback can go on with the next; other exceptions pass
// through to the caller. Nothing is rolled back: what the record changed before the throw stays
// changed.
void EmfRecords::play(quint32 type, QByteArrayView record) {
    try {
        playRecord(type, record);
    } catch (const InvalidMetafile&) {
        // Windows plays on past a record it cannot read; only the file's framing is fatal.
    }
}

// A handler returns true once it recognises the type, even if the record then had no effect. When
// it returns false it has read nothing, so the next one still finds the reader at the first field;
// a new case must keep to that.
void EmfRecords::playRecord(quint32 type, QByteArrayView record) {
    ByteReader r(record);
    // Steps over the record's type and size, 4 bytes each.
    r.seek(8);
    if (mapping(type, r) || drawing(type, r) || pathOrClip(type, r))
        return;
    switch (type) {
    case SelectObject:
        selectObject(r.u32());
        break;
    case DeleteObject:
        objects.remove(r.u32());
        break;
    case CreatePen:
    case ExtCreatePen:
    case CreateBrushIndirect:
    case CreateMonoBrush:
    case CreateDibPatternBrushPt:
    case ExtCreateFontIndirectW:
    case CreatePalette:
        createObject(type, r);
        break;
    case ExtTextOutA:
    case ExtTextOutW:
        text(type, r);
        break;
    case BitBlt:
    case StretchBlt:
    case StretchDiBits:
    case SetDiBitsToDevice:
        bitmap(type, r);
        break;
    case FillRgn:
    case PaintRgn:
        region(type, r);
        break;
    case SelectPalette:
    case SetPaletteEntries:
    case ResizePalette:
        palette(type, r);
        break;
    case SetRop2:
        // A mode that isDrawingMode() rejects leaves the previous one in force.
        if (const quint32 mode = r.u32(); isDrawingMode(mode))
            dc.state().drawingMode = int(mode);
        break;
    case ExtFloodFill:
        playExtFloodFill(canvas, r);
        break;
    case FrameRgn:
        // The callback gives the frame code access to brushes by index, stock ones included,
        // without handing it the object table.
        playFrameRgn(canvas, r, [this](quint32 index) { return objectAt(index); });
        break;
    case InvertRgn:
        playInvertRgn(canvas, r);
        break;
    case MaskBlt:
        playMaskBlt(canvas, r);
        break;
    case PlgBlt:
        playPlgBlt(canvas, r);
        break;
    case AlphaBlend:
        playAlphaBlend(canvas, r);
        break;
    case TransparentBlt:
        playTransparentBlt(canvas, r);
        break;
    case GradientFill:
        playGradientFill(canvas, r);
        break;
    default:
        // comments (EMF+ among them), colour management, RealizePalette (which matches the
        // palette to a device's colours: a true-colour picture takes any), ...
        break;
    }
}

bool EmfRecords::mapping(quint32 type, ByteReader& r) {
    DeviceContext::State& s = dc.state();
    switch (type) {
    case SetMapMode:
        dc.setMapMode(r.u32());
        return true;
    case SetWindowExtEx:
        dc.setWindowExt(sizeL(r));
        return true;
    case SetViewportExtEx:
        dc.setViewportExt(sizeL(r));
        return true;
    case SetWindowOrgEx:
        s.windowOrg = pointL(r);
        return true;
    case SetViewportOrgEx:
        s.viewportOrg = pointL(r);
        return true;
    case ScaleViewportExtEx:
    case ScaleWindowExtEx: {
        const double xNum = r.i32();
        const double xDenom = r.i32();
        const double yNum = r.i32();
        const double yDenom = r.i32();
        dc.scaleExt(type == ScaleWindowExtEx, xNum, xDenom, yNum, yDenom);
        return true;
    }
    // A matrix that xform() rejects leaves the world transform as it was.
    case SetWorldTransform:
        if (const auto t = xform(r))
            s.world = *t;
        return true;
    case ModifyWorldTransform: {
        const auto t = xform(r);
        // xform() may have stopped early, so the mode is read from its fixed place: 8 bytes of
        // type and size plus 24 of matrix.
        r.seek(8 + 24);
        const quint32 mode = r.u32();
        // Mode 1 resets to identity and needs no usable matrix. In a Qt product the left factor
        // applies first, so mode 2 puts the record's matrix before the current one and mode 3
        // after it. With a world scale of 2 and a record that moves by 10, x = 0 ends at 20 in
        // mode 2 and at 10 in mode 3. Mode 4 replaces the transform, and other modes change
        // nothing.
        if (mode == 1)
            s.world = QTransform();
        else if (t && mode == 2)
            s.world = *t * s.world;
        else if (t && mode == 3)
            s.world = s.world * *t;
        else if (t && mode == 4)
            s.world = *t;
        return true;
    }
    case SaveDc:
        dc.save();
        return true;
    case RestoreDc:
        dc.restore(r.i32());
        return true;
    case SetBkMode:
        s.opaqueBackground = r.u32() == 2;
        return true;
    case SetPolyFillMode:
        s.fillRule = r.u32() == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        return true;
    case SetTextAlign:
        s.textAlign = r.u32();
        return true;
    case SetStretchBltMode:
        s.smoothStretch = r.u32() == HalftoneStretch;
        return true;
    case SetTextColor:
        // The colour is resolved against the palette selected at this moment, so the palette has
        // to be selected before the records that use it.
        s.textColor = colorRef(r, s.palette);
        return true;
    case SetBkColor:
        s.backgroundColor = colorRef(r, s.palette);
        return true;
    case SetArcDirection:
        s.arcClockwise = r.u32() == 2;
        return true;
    default:
        return false;
    }
}

bool EmfRecords::drawing(quint32 type, ByteReader& r) {
    switch (type) {
    case Polygon:
    case Polyline:
    case PolyBezier:
    case PolyBezierTo:
    case PolylineTo:
    case Polygon16:
    case Polyline16:
    case PolyBezier16:
    case PolyBezierTo16:
    case PolylineTo16: {
        // Skips the record's bounding rectangle, which is not needed for drawing; the other skips
        // of 16 in the shape, bitmap and region records do the same.
        r.skip(16);
        // Within this group of cases the comparison is enough: the 16-bit types are 85 to 89 and
        // the 32-bit ones 2 to 6.
        const bool small = type >= PolyBezier16;
        const QPolygonF polygon = points(r, r.u32(), small);
        // Maps a 16-bit type to its 32-bit twin, which works because both runs list the shapes in
        // the same order: Polyline16 gives 87 - 85 + 2 = 4, Polyline.
        const quint32 shape = small ? type - PolyBezier16 + PolyBezier : type;
        if (shape == Polygon)
            canvas.polygon(polygon);
        else if (shape == Polyline)
            canvas.polyline(polygon);
        else if (shape == PolyBezier)
            canvas.polyBezier(polygon);
        else if (shape == PolyBezierTo)
            canvas.polyBezierTo(polygon);
        else
            canvas.polylineTo(polygon);
        return true;
    }
    case PolyPolygon:
    case PolyPolyline:
    case PolyPolygon16:
    case PolyPolyline16: {
        r.skip(16);
        const quint32 count = r.u32();
        const quint32 total = r.u32();
        // Each size takes 4 bytes, so a count that the rest of the record cannot hold is refused
        // before the list grows.
        if (count > r.remaining() / 4)
            throw invalidMetafile();
        QList<quint32> sizes;
        // 64 bits wide so that the sum cannot wrap: two sizes of 0x80000000 would add up to 0 in
        // 32 bits and match a total of 0.
        quint64 sum = 0;
        for (quint32 i = 0; i < count; ++i) {
            sizes.append(r.u32());
            sum += sizes.last();
        }
        if (sum != total)
            throw invalidMetafile();
        const bool small = type == PolyPolygon16 || type == PolyPolyline16;
        QList<QPolygonF> polygons;
        // The point lists are read in full before the first is drawn, so a record that runs short
        // draws none of them.
        for (quint32 size : sizes)
            polygons.append(points(r, size, small));
        if (type == PolyPolygon || type == PolyPolygon16)
            canvas.polyPolygon(polygons);
        else
            for (const QPolygonF& line : polygons)
                canvas.polyline(line);
        return true;
    }
    case PolyDraw:
    case PolyDraw16: {
        r.skip(16);
        const quint32 count = r.u32();
        // The points come first and one type byte per point follows them, so they must be read
        // before r.bytes(count).
        const QPolygonF polygon = points(r, count, type == PolyDraw16);
        canvas.polyDraw(polygon, r.bytes(count));
        return true;
    }
    case Rectangle:
        canvas.rectangle(rectL(r));
        return true;
    case Ellipse:
        canvas.ellipse(rectL(r));
        return true;
    case RoundRect: {
        const QRectF box = rectL(r);
        canvas.roundRect(box, sizeL(r));
        return true;
    }
    case Arc:
    case Chord:
    case Pie:
    case ArcTo: {
        const QRectF box = rectL(r);
        const QPointF start = pointL(r);
        const QPointF end = pointL(r);
        // ArcTo goes to a separate canvas call because it also joins the arc to the current
        // position and moves that position.
        if (type == ArcTo)
            canvas.arcTo(box, start, end);
        else
            canvas.arc(box, start, end,
                       type == Arc   ? GdiCanvas::OpenArc
                       : type == Pie ? GdiCanvas::Pie
                                     : GdiCanvas::Chord);
        return true;
    }
    case AngleArc: {
        const QPointF center = pointL(r);
        const double radius = r.u32();
        const double start = r.f32();
        const double sweep = r.f32();
        canvas.angleArc(center, radius, start, sweep);
        return true;
    }
    case SetPixelV: {
        const QPointF at = pointL(r);
        canvas.setPixel(at, colorRef(r, dc.state().palette));
        return true;
    }
    case MoveToEx:
        canvas.moveTo(pointL(r));
        return true;
    case LineTo:
        canvas.lineTo(pointL(r));
        return true;
    default:
        return false;
    }
}

// Beginning, ending and aborting a path only concern the context, while painting it or clipping
// with it goes through the canvas. The bounds carried by the fill and stroke path records are left
// unread.
bool EmfRecords::pathOrClip(quint32 type, ByteReader& r) {
    switch (type) {
    case BeginPath:
        dc.beginPath();
        return true;
    case EndPath:
        dc.endPath();
        return true;
    case AbortPath:
        dc.abortPath();
        return true;
    case CloseFigure:
        canvas.closeFigure();
        return true;
    case FillPath:
        canvas.fillPath();
        return true;
    case StrokePath:
        canvas.strokePath();
        return true;
    case StrokeAndFillPath:
        canvas.strokeAndFillPath();
        return true;
    case SelectClipPath:
        canvas.selectClipPath(int(r.u32()));
        return true;
    case IntersectClipRect:
        canvas.intersectClipRect(rectL(r));
        return true;
    case ExcludeClipRect:
        canvas.excludeClipRect(rectL(r));
        return true;
    case OffsetClipRgn:
        canvas.offsetClip(pointL(r));
        return true;
    case ExtSelectClipRgn: {
        const quint32 size = r.u32();
        const int mode = int(r.u32());
        if (size == 0) {
            // No region: only "copy" means anything, and it removes the clip.
            if (mode == GdiCanvas::Copy)
                dc.setClip(std::nullopt);
            return true;
        }
        // A reader over just the region's bytes keeps a wrong count inside the region from running
        // on into whatever follows it.
        ByteReader data(r.bytes(size));
        // The region is in device units.
        canvas.combineClip(dc.deviceToOutput().map(regionData(data)), mode);
        return true;
    }
    default:
        return false;
    }
}

// Reads the slot number outside the try block: without it there is no slot to mark, and the whole
// record is dropped by play(). A failure after that is caught here instead, so that the slot can
// still be filled.
void EmfRecords::createObject(quint32 type, ByteReader& r) {
    const quint32 index = r.u32();
    if (index == 0)
        return; // slot 0 is the metafile itself
    try {
        objects.put(index, readObject(type, r));
    } catch (const InvalidMetafile&) {
        // Replaces whatever the slot held, so a later SelectObject does not pick up an older
        // object by the same number; it finds nothing selectable and keeps the current selection.
        objects.put(index, GdiUnreadable{});
    }
}

// Reads the fields in file order for the types playRecord() sends to createObject(). The default
// case is the palette, so a type added to that list needs its own case here or it would be read as
// one. Colours are resolved against the palette selected at creation.
GdiObject EmfRecords::readObject(quint32 type, ByteReader& r) {
    switch (type) {
    case CreatePen: {
        GdiPen pen;
        pen.style = r.u32() & ~GdiPen::Geometric;
        pen.width = r.i32();
        // The pen width is stored as a point, of which x is the width; this passes over y.
        r.skip(4);
        pen.color = colorRef(r, dc.state().palette);
        return pen;
    }
    case ExtCreatePen: {
        // Passes over the offsets and sizes of a brush bitmap. A pen made with a pattern is
        // therefore drawn in its plain colour.
        r.skip(16);
        GdiPen pen;
        pen.style = r.u32();
        const double width = r.u32();
        // Only a geometric pen keeps its stored width; a cosmetic one gets 0.
        pen.width = pen.style & GdiPen::Geometric ? width : 0;
        const quint32 brushStyle = r.u32();
        pen.color = colorRef(r, dc.state().palette);
        r.skip(4);
        // Brush style 1 is the null brush, so the pen must draw nothing. Only the line style bits
        // are replaced; the other style bits stay.
        if (brushStyle == 1)
            pen.style = (pen.style & ~GdiPen::StyleMask) | GdiPen::Null;
        const quint32 entries = r.u32();
        if (entries > r.remaining() / 4)
            throw invalidMetafile();
        // At most 16 dash lengths are kept: from a record with 20, the last four are left unread
        // and the pen is still valid.
        for (quint32 i = 0; i < entries && i < 16; ++i)
            pen.dashes.append(r.u32());
        return pen;
    }
    case CreateBrushIndirect: {
        GdiBrush brush;
        const quint32 style = r.u32();
        brush.color = colorRef(r, dc.state().palette);
        brush.hatch = int(r.u32());
        // Style 1 draws nothing and 2 is hatched; other values fall back to a solid brush of the
        // stored colour. The hatch is read regardless, as it is part of the record.
        brush.style = style == 1   ? GdiBrush::Null
                      : style == 2 ? GdiBrush::Hatched
                                   : GdiBrush::Solid;
        return brush;
    }
    case CreateMonoBrush:
    case CreateDibPatternBrushPt: {
        const RecordBitmap bitmap = readRecordBitmap(r);
        GdiBrush brush;
        brush.style = GdiBrush::Pattern;
        brush.monochrome = type == CreateMonoBrush;
        brush.pattern = decodeRecordBitmap(bitmap, dc.state().palette);
        canvas.chargeDecoding(brush.pattern);
        return brush;
    }
    case ExtCreateFontIndirectW: {
        GdiFont font;
        font.height = r.i32();
        font.width = r.i32();
        font.escapement = r.i32();
        r.skip(4);
        font.weight = r.i32();
        font.italic = r.u8();
        font.underline = r.u8();
        font.strikeOut = r.u8();
        font.charset = r.u8();
        r.skip(3);
        font.pitchAndFamily = r.u8();
        // The face name field is 32 UTF-16 units, 64 bytes; a shorter record gives what it has.
        QString face = decodeUtf16Text(r.bytes(std::min<qsizetype>(64, r.remaining())), 0);
        // Cuts at the first NUL. Without one, indexOf() gives -1 and left(-1) returns the whole
        // string, so a name that fills the field survives.
        font.face = face.left(face.indexOf(QChar(0)));
        return font;
    }
    default: {
        r.skip(2); // the version
        GdiPalette palette(readPaletteEntries(r, r.u16()));
        canvas.chargePaletteEntries(palette.size());
        return palette;
    }
    }
}

GdiObject EmfRecords::objectAt(quint32 index) const {
    if (index & StockObject)
        return stockObject(index & ~StockObject);
    const GdiObject* object = objects.find(index);
    return object ? *object : GdiObject();
}

// Works on a local copy, so the selection does not point into the table and outlasts a
// DeleteObject of its slot. An empty slot, an unreadable object or a palette matches none of the
// branches and changes nothing; palettes are selected by palette().
void EmfRecords::selectObject(quint32 index) {
    const GdiObject object = objectAt(index);
    DeviceContext::State& s = dc.state();
    if (const auto* pen = std::get_if<GdiPen>(&object))
        s.pen = *pen;
    else if (const auto* brush = std::get_if<GdiBrush>(&object))
        s.brush = *brush;
    else if (const auto* font = std::get_if<GdiFont>(&object))
        s.font = *font;
}

void EmfRecords::text(quint32 type, ByteReader& r) {
    // Passes over the bounds (16), the graphics mode (4) and the two scale factors (8), which
    // leaves the reader at the reference point, 36 bytes into the record.
    r.skip(16 + 4 + 8);
    TextRun run;
    run.reference = pointL(r);
    const quint32 count = r.u32();
    const quint32 offString = r.u32();
    run.options = r.u32();
    const QRectF rect = rectL(r);
    const quint32 offDx = r.u32();
    // The rectangle counts only when the options ask for an opaque background or clipping;
    // otherwise run.rect keeps its default.
    if (run.options & (TextRun::Opaque | TextRun::Clipped))
        run.rect = rect;
    const quint8 charset = dc.state().font.charset;
    if (run.options & GlyphIndex) {
        // Glyph indices of the writer's font mean nothing with another font: only the box.
        drawText(canvas, run);
        return;
    }
    // The string is found by its offset from the start of the record, not at the reader's
    // position. count is in UTF-16 units, and the product is 64-bit because 0x80000000 * 2 would
    // wrap to 0 in 32 bits.
    if (type == ExtTextOutW)
        run.text = decodeUtf16Text(r.slice(offString, qint64(count) * 2), charset);
    else
        run.text = decodeAnsiText(r.slice(offString, count), charset);
    if (offDx != 0) {
        // With pairs, the x advance is kept and the y advance after it skipped: 3 characters take
        // 24 bytes and give 3 advances. Without pairs, the array is 12 bytes and the skip below is
        // 0. An offset of 0 means no array, and advances stays empty.
        const int step = run.options & PdyPairs ? 2 : 1;
        ByteReader dx(r.slice(offDx, qint64(count) * 4 * step));
        for (quint32 i = 0; i < count; ++i) {
            run.advances.append(dx.i32());
            dx.skip(4 * (step - 1));
        }
    }
    drawText(canvas, run);
}

// Brings four record layouts down to a destination, a source, a raster operation and a bitmap,
// then draws them in one way. The fields must be read in the order written, since some sizes come
// after the bitmap's own fields.
void EmfRecords::bitmap(quint32 type, ByteReader& r) {
    r.skip(16);
    const double xDest = r.i32();
    const double yDest = r.i32();
    QRectF destination;
    QRectF source;
    // This value stands for SetDiBitsToDevice, which has no raster operation field; the other
    // three types overwrite it.
    quint32 rop = 0x00CC0020;
    RecordBitmap bitmap;
    bool fromBottom = false;
    if (type == BitBlt || type == StretchBlt) {
        const double cxDest = r.i32();
        const double cyDest = r.i32();
        rop = r.u32();
        const double xSrc = r.i32();
        const double ySrc = r.i32();
        // Passes over the source's transform and background colour, so the source rectangle is
        // used as it is stored.
        r.skip(24 + 4);
        bitmap = readRecordBitmap(r);
        // BitBlt has no source size and copies one to one, so it takes the destination's;
        // StretchBlt's own size comes after the bitmap fields.
        double cxSrc = cxDest;
        double cySrc = cyDest;
        if (type == StretchBlt) {
            cxSrc = r.i32();
            cySrc = r.i32();
        }
        destination = QRectF(xDest, yDest, cxDest, cyDest);
        source = QRectF(xSrc, ySrc, cxSrc, cySrc);
    } else {
        const double xSrc = r.i32();
        const double ySrc = r.i32();
        const double cxSrc = r.i32();
        const double cySrc = r.i32();
        bitmap = readRecordBitmapUsageLast(r);
        double cxDest = cxSrc;
        double cyDest = cySrc;
        // SetDiBitsToDevice does not scale, so its destination keeps the source's size.
        if (type == StretchDiBits) {
            rop = r.u32();
            cxDest = r.i32();
            cyDest = r.i32();
        }
        destination = QRectF(xDest, yDest, cxDest, cyDest);
        source = QRectF(xSrc, ySrc, cxSrc, cySrc);
        fromBottom = true;
    }
    // A record may come without a bitmap; the raster operation then works on the destination with
    // the brush alone.
    if (bitmap.info.isEmpty()) {
        canvas.patternBlt(destination, rop);
        return;
    }
    const Dib dib = decodeDib(bitmap.info, bitmap.bits, bitmap.usage, dc.state().palette);
    canvas.chargeDecoding(dib.image);
    // These two records count the source's y from the bottom of a bottom-up bitmap, while the
    // image has its first row at the top. With an image 100 high, a source at y 10 and 30 high
    // moves to 100 - 10 - 30 = 60. moveTop() keeps the size.
    if (fromBottom && dib.bottomUp)
        source.moveTop(dib.image.height() - source.top() - source.height());
    canvas.drawImage(dib.image, source, destination, rop);
}

// Fills a region with the brush named in the record (FillRgn) or the current one (PaintRgn). The
// region is in logical units here, unlike the clip region of ExtSelectClipRgn, which is in device
// units.
void EmfRecords::region(quint32 type, ByteReader& r) {
    r.skip(16);
    const quint32 size = r.u32();
    // FillRgn has its brush index between the size and the region data, so it must be read before
    // the bytes are taken. The 0 for PaintRgn is not used.
    const quint32 brushIndex = type == FillRgn ? r.u32() : 0;
    ByteReader data(r.bytes(size));
    // Read whole before the brush changes, so a region that cannot be read leaves it as it was.
    const QPainterPath area = dc.logicalToOutput().map(regionData(data));
    // Painting takes its brush from the context, so the record's brush is put there for the one
    // call and the selected one put back afterwards. An index that is not a brush returns before
    // anything is changed.
    const GdiBrush current = dc.state().brush;
    if (type == FillRgn) {
        const GdiObject object = objectAt(brushIndex);
        const auto* brush = std::get_if<GdiBrush>(&object);
        if (!brush)
            return;
        dc.state().brush = *brush;
    }
    canvas.paintOutput(area, true, false);
    dc.state().brush = current;
}

void EmfRecords::palette(quint32 type, ByteReader& r) {
    const quint32 index = r.u32();
    // The default palette has no slot in the table, so it is handled before the lookup and becomes
    // an empty GdiPalette.
    if (type == SelectPalette && index == DefaultPalette) {
        dc.state().palette = GdiPalette();
        return;
    }
    // Only palettes in the table can be selected or changed; an empty slot or an object of another
    // kind makes the record do nothing.
    const GdiObject* object = objects.find(index);
    const auto* found = object ? std::get_if<GdiPalette>(object) : nullptr;
    if (!found)
        return;
    // a handle: changing it changes the table's palette, and the context's when it is selected
    GdiPalette palette = *found;
    if (type == SelectPalette) {
        dc.state().palette = palette;
    } else if (type == ResizePalette) {
        palette.resize(r.u32());
        canvas.chargePaletteEntries(palette.size());
    } else {
        const quint32 start = r.u32();
        // The start index, the number of entries and the entries follow one another in the record,
        // so start has to be read first.
        const QList<GdiPalette::Entry> entries = readPaletteEntries(r, r.u32());
        canvas.chargePaletteEntries(entries.size());
        palette.setEntries(start, entries);
    }
}
