// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/wmfrecords.h"

#include "metafile/bytereader.h"
#include "metafile/colorref.h"
#include "metafile/dibdecoder.h"
#include "metafile/drawingmode.h"
#include "metafile/floodfill.h"
#include "metafile/gditext.h"
#include "metafile/invalidmetafile.h"
#include "metafile/regionpaint.h"
#include "metafile/textdecoding.h"

namespace {
// Record function codes as they stand in the file. In the blit codes the high byte also counts the
// parameter words of the form without a bitmap, and bitmap() computes with it, so these values
// cannot be renumbered.
enum Function : quint16 {
    SaveDc = 0x001E,
    SetPalEntries = 0x0037,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    RestoreDc = 0x0127,
    ResizePalette = 0x0139,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRgn = 0x0220,
    SelectPalette = 0x0234,
    FillRegion = 0x0228,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    FloodFill = 0x0419,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    AnimatePalette = 0x0436,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    ExtFloodFill = 0x0548,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};

// The one stretch mode that turns smoothStretch on; SetStretchBltMode with another value turns it
// off again.
constexpr quint16 HalftoneStretch = 4;

// Most WMF records give a point as y before x.
QPointF pointYX(ByteReader& r) {
    // Each coordinate is read in its own statement because C++ leaves the order of evaluating
    // function arguments open: QPointF(r.i16(), r.i16()) could swap x and y.
    const double y = r.i16();
    const double x = r.i16();
    return QPointF(x, y);
}

// Rectangles stored bottom, right, top, left.
QRectF rectBRTL(ByteReader& r) {
    const double bottom = r.i16();
    const double right = r.i16();
    const double top = r.i16();
    const double left = r.i16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Polygon vertices are stored x before y, unlike the single points pointYX() reads. A point takes
// 4 bytes, so the count is checked against what is left before memory is reserved for it: with 18
// bytes left, 18 / 4 = 4 points fit and a count of 5 throws. Counts read as signed may be
// negative, which throws too.
QPolygonF points(ByteReader& r, qsizetype count) {
    if (count < 0 || count > r.remaining() / 4)
        throw invalidMetafile();
    QPolygonF polygon;
    polygon.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double x = r.i16();
        const double y = r.i16();
        polygon.append(QPointF(x, y));
    }
    return polygon;
}

// A Bitmap16 monochrome pattern, the only kind old pattern brushes use in practice.
QImage bitmap16(ByteReader& r) {
    r.skip(2);
    const qint16 width = r.i16();
    const qint16 height = r.i16();
    const qint16 widthBytes = r.i16();
    const quint8 planes = r.u8();
    const quint8 bitsPixel = r.u8();
    // A layout other than one plane of one bit, or rows too short for the width, gives a null
    // image instead of an exception, so the brush is still created and takes its place in the
    // object table.
    if (width <= 0 || height <= 0 || planes != 1 || bitsPixel != 1 || widthBytes < (width + 7) / 8)
        return QImage();
    const QByteArrayView bits = r.bytes(qsizetype(widthBytes) * height);
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Rows are copied one at a time because the two strides differ: QImage pads its rows to 4
    // bytes, the file to widthBytes. A width of 20 uses (20 + 7) / 8 = 3 bytes of a row, while the
    // next row starts widthBytes further on.
    for (int y = 0; y < height; ++y)
        std::copy_n(bits.data() + y * widthBytes, (width + 7) / 8,
                    reinterpret_cast<char*>(image.scanLine(y)));
    return image;
}

// A region object: scans of rectangles in logical units.
GdiRegion region(ByteReader& r) {
    // Skips the fields ahead of the scan count; the skip after it passes over the largest scan's
    // size and the bounding rectangle. Neither is needed, as the area is built from the scans
    // alone.
    r.skip(2 + 2 + 4 + 2);
    const qint16 scanCount = r.i16();
    r.skip(2 + 8);
    GdiRegion result;
    for (qint16 i = 0; i < scanCount; ++i) {
        const quint16 count = r.u16();
        const double top = r.u16();
        const double bottom = r.u16();
        // count is the number of x coordinates, not of pairs: a count of 4 gives two rectangles,
        // at j = 0 and j = 2, both between the scan's top and bottom.
        for (quint16 j = 0; j + 1 < count; j += 2) {
            const double left = r.u16();
            const double right = r.u16();
            result.area.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
        }
        // An odd count leaves one coordinate without a partner. It has to be passed over, or the
        // next scan would be read 2 bytes too early.
        if (count % 2)
            r.skip(2);
        // Each scan ends with its count repeated.
        r.skip(2);
    }
    // With the winding rule, scans that overlap stay filled where they do; QPainterPath's default
    // odd-even rule would cut a hole there.
    result.area.setFillRule(Qt::WindingFill);
    return result;
}
} // namespace

// Made anew for each pass of WmfPlayer::replay(), so the objects a measuring pass creates are not
// in the table when the drawing pass starts.
WmfRecords::WmfRecords(GdiCanvas& canvas, quint16 objectCount)
    : canvas(canvas), dc(canvas.context()), objects(objectCount) {}

// Plays one record, given without its size and function words. What a record changed before it
// turned out unreadable stays changed. Exceptions other than InvalidMetafile are passed on and end
// the whole playback.
void WmfRecords::play(quint16 function, QByteArrayView parameters) {
    try {
        playRecord(function, parameters);
    } catch (const InvalidMetafile&) {
        // Windows plays on past a record it cannot read; only the file's framing is fatal.
    }
}

// Reads the parameters in the order they are stored, often through locals where a call takes them
// in another order. Records that need more than a few lines go to mapping(), palette(),
// createObject(), text() and bitmap().
void WmfRecords::playRecord(quint16 function, QByteArrayView parameters) {
    ByteReader r(parameters);
    DeviceContext::State& s = dc.state();
    switch (function) {
    case SaveDc:
        dc.save();
        break;
    case RestoreDc:
        dc.restore(r.i16());
        break;
    case SetBkMode:
        s.opaqueBackground = r.u16() == 2;
        break;
    // Only ExtFloodFill has a mode word in front of the colour. The && leaves it unread for
    // FloodFill, so in both cases the reader stands at the colour next.
    case FloodFill:
    case ExtFloodFill: {
        // FLOODFILLBORDER unless ExtFloodFill's mode says FLOODFILLSURFACE
        const bool surface = function == ExtFloodFill && r.u16() == 1;
        const QColor colour = colorRef(r, s.palette);
        const double y = r.i16();
        const double x = r.i16();
        floodFill(canvas, QPointF(x, y), colour, surface);
        break;
    }
    case InvertRegion:
    case PaintRegion:
    case FillRegion:
    case FrameRegion:
        playWmfRegion(canvas, function, r, objects);
        break;
    case SetRop2:
        // A value that is not a drawing mode leaves the current one in force.
        if (const quint16 mode = r.u16(); isDrawingMode(mode))
            s.drawingMode = mode;
        break;
    case SetPolyFillMode:
        s.fillRule = r.u16() == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case SetTextAlign:
        s.textAlign = r.u16();
        break;
    case SetStretchBltMode:
        s.smoothStretch = r.u16() == HalftoneStretch;
        break;
    case SetBkColor:
        s.backgroundColor = colorRef(r, s.palette);
        break;
    case SetTextColor:
        s.textColor = colorRef(r, s.palette);
        break;
    case SetMapMode:
    case SetWindowOrg:
    case SetWindowExt:
    case OffsetWindowOrg:
    case ScaleWindowExt:
    case SetViewportOrg:
    case SetViewportExt:
    case OffsetViewportOrg:
    case ScaleViewportExt:
        mapping(function, r);
        break;
    case SelectPalette:
    case SetPalEntries:
    case ResizePalette:
    case AnimatePalette:
        palette(function, r);
        break;
    case MoveTo:
        canvas.moveTo(pointYX(r));
        break;
    case LineTo:
        canvas.lineTo(pointYX(r));
        break;
    case Polygon:
    case Polyline: {
        const qint16 count = r.i16();
        const QPolygonF polygon = points(r, count);
        if (function == Polygon)
            canvas.polygon(polygon);
        else
            canvas.polyline(polygon);
        break;
    }
    case PolyPolygon: {
        const quint16 count = r.u16();
        // Checked before the list grows: each polygon needs at least its 2-byte size, so a count
        // above remaining / 2 cannot be true.
        if (count > r.remaining() / 2)
            throw invalidMetafile();
        // All the sizes come before the first point, hence two loops: sizes 3 and 4 are followed
        // by 7 points, the first 3 of them for the first polygon. points() checks each size
        // against the bytes left.
        QList<qsizetype> sizes;
        for (quint16 i = 0; i < count; ++i)
            sizes.append(r.u16());
        QList<QPolygonF> polygons;
        for (qsizetype size : sizes)
            polygons.append(points(r, size));
        canvas.polyPolygon(polygons);
        break;
    }
    case Rectangle:
        canvas.rectangle(rectBRTL(r));
        break;
    case Ellipse:
        canvas.ellipse(rectBRTL(r));
        break;
    case RoundRect: {
        // The corner's height and width precede the rectangle, so they must be read before
        // rectBRTL() is called.
        const double height = r.i16();
        const double width = r.i16();
        canvas.roundRect(rectBRTL(r), QSizeF(width, height));
        break;
    }
    case Arc:
    case Pie:
    case Chord: {
        // The file gives the end point before the start point; canvas.arc() takes them the other
        // way round.
        const QPointF end = pointYX(r);
        const QPointF start = pointYX(r);
        const QRectF box = rectBRTL(r);
        canvas.arc(box, start, end,
                   function == Arc   ? GdiCanvas::OpenArc
                   : function == Pie ? GdiCanvas::Pie
                                     : GdiCanvas::Chord);
        break;
    }
    case SetPixel: {
        // The colour comes first in the record. Reading it into a local keeps it ahead of the
        // point, whatever order the call's arguments are evaluated in.
        const QColor color = colorRef(r, s.palette);
        canvas.setPixel(pointYX(r), color);
        break;
    }
    case PatBlt: {
        const quint32 rop = r.u32();
        const double height = r.i16();
        const double width = r.i16();
        const QPointF at = pointYX(r);
        canvas.patternBlt(QRectF(at, QSizeF(width, height)), rop);
        break;
    }
    case IntersectClipRect:
        canvas.intersectClipRect(rectBRTL(r));
        break;
    case ExcludeClipRect:
        canvas.excludeClipRect(rectBRTL(r));
        break;
    case OffsetClipRgn:
        canvas.offsetClip(pointYX(r));
        break;
    // A region replaces the clip, mapped to output with the mapping in force now. An index that
    // holds no region removes the clip altogether, whereas selectObject() leaves the clip alone in
    // that case.
    case SelectClipRegion: {
        const GdiObject* object = objects.find(r.u16());
        if (const auto* area = object ? std::get_if<GdiRegion>(object) : nullptr)
            canvas.combineClip(dc.logicalToOutput().map(area->area), GdiCanvas::Copy);
        else
            dc.setClip(std::nullopt);
        break;
    }
    case SelectObject:
        selectObject(r.u16());
        break;
    case DeleteObject:
        objects.remove(r.u16());
        break;
    case CreatePenIndirect:
    case CreateBrushIndirect:
    case CreateFontIndirect:
    case CreatePalette:
    case CreatePatternBrush:
    case DibCreatePatternBrush:
    case CreateRegion:
        createObject(function, r);
        break;
    case TextOut:
    case ExtTextOut:
        text(function, r);
        break;
    case DibBitBlt:
    case DibStretchBlt:
    case StretchDib:
    case SetDibToDev:
        // The 6 bytes are the record's size and function words, which walkRecords() cut off;
        // bitmap() compares the length of the whole record.
        bitmap(function, r, parameters.size() + 6);
        break;
    default:
        // RealizePalette among them: it matches the palette to a device's colours, and a
        // true-colour picture takes any
        break;
    }
}

void WmfRecords::mapping(quint16 function, ByteReader& r) {
    DeviceContext::State& s = dc.state();
    if (function == SetMapMode) {
        dc.setMapMode(r.u16());
        return;
    }
    // The denominators precede the numerators and y precedes x, while scaleExt() takes x first and
    // each numerator before its denominator.
    if (function == ScaleWindowExt || function == ScaleViewportExt) {
        const double yDenom = r.i16();
        const double yNum = r.i16();
        const double xDenom = r.i16();
        const double xNum = r.i16();
        dc.scaleExt(function == ScaleWindowExt, xNum, xDenom, yNum, yDenom);
        return;
    }
    // The functions that remain all carry one pair, y before x; for the extents, x is the width
    // and y the height.
    const QPointF value = pointYX(r);
    switch (function) {
    case SetWindowOrg:
        s.windowOrg = value;
        break;
    case SetWindowExt:
        dc.setWindowExt(QSizeF(value.x(), value.y()));
        break;
    case OffsetWindowOrg:
        s.windowOrg += value;
        break;
    case SetViewportOrg:
        s.viewportOrg = value;
        break;
    case SetViewportExt:
        dc.setViewportExt(QSizeF(value.x(), value.y()));
        break;
    default: // OffsetViewportOrg
        s.viewportOrg += value;
        break;
    }
}

void WmfRecords::palette(quint16 function, ByteReader& r) {
    if (function == SelectPalette) {
        const GdiObject* object = objects.find(r.u16());
        if (const auto* palette = object ? std::get_if<GdiPalette>(object) : nullptr)
            dc.state().palette = *palette;
        return;
    }
    // The others change the palette selected, which is the table's too: the same handle.
    GdiPalette& palette = dc.state().palette;
    if (function == ResizePalette) {
        palette.resize(r.u16());
        canvas.chargePaletteEntries(palette.size());
        return;
    }
    const quint16 start = r.u16();
    // The count is an argument, so it is read before readPaletteEntries() starts on the entries
    // that follow it.
    const QList<GdiPalette::Entry> entries = readPaletteEntries(r, r.u16());
    canvas.chargePaletteEntries(entries.size());
    if (function == AnimatePalette)
        palette.animate(start, entries);
    else
        palette.setEntries(start, entries);
}

// An object that cannot be read still takes a slot, since later records name objects by index. If
// the second of three objects were dropped, the third would land in its place and be selected by
// the wrong number. Selecting the placeholder does nothing.
void WmfRecords::createObject(quint16 function, ByteReader& r) {
    try {
        objects.add(readObject(function, r));
    } catch (const InvalidMetafile&) {
        objects.add(GdiUnreadable{});
    }
}

// Reads the object a create record describes. Colours are resolved against the palette selected at
// this moment, not the one selected when the object is used. CreatePalette is handled by the
// default branch.
GdiObject WmfRecords::readObject(quint16 function, ByteReader& r) {
    switch (function) {
    case CreatePenIndirect: {
        GdiPen pen;
        pen.style = r.u16();
        pen.width = r.i16();
        // The pen's width is stored as a point, of which only x counts.
        r.skip(2);
        pen.color = colorRef(r, dc.state().palette);
        return pen;
    }
    case CreateBrushIndirect: {
        GdiBrush brush;
        const quint16 style = r.u16();
        brush.color = colorRef(r, dc.state().palette);
        brush.hatch = r.u16();
        // Styles other than 1 and 2 all become a solid brush; the hatch is read in any case but
        // matters only for Hatched.
        brush.style = style == 1   ? GdiBrush::Null
                      : style == 2 ? GdiBrush::Hatched
                                   : GdiBrush::Solid;
        return brush;
    }
    case CreateFontIndirect: {
        GdiFont font;
        font.height = r.i16();
        font.width = r.i16();
        font.escapement = r.i16();
        r.skip(2);
        font.weight = r.i16();
        font.italic = r.u8();
        font.underline = r.u8();
        font.strikeOut = r.u8();
        font.charset = r.u8();
        r.skip(3);
        font.pitchAndFamily = r.u8();
        // The face name may take up to 32 bytes, but a record may end sooner. It stops at the
        // first zero byte, so "Arial", a zero and leftover bytes give "Arial"; without a zero all
        // the bytes count.
        QByteArrayView face = r.bytes(std::min<qsizetype>(32, r.remaining()));
        face = face.first(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
        font.face = decodeAnsiText(face, 0);
        return font;
    }
    case CreatePatternBrush:
    case DibCreatePatternBrush: {
        GdiBrush brush;
        brush.style = GdiBrush::Pattern;
        if (function == CreatePatternBrush) {
            brush.pattern = bitmap16(r);
            brush.monochrome = true;
        } else {
            const quint16 style = r.u16();
            const quint16 usage = r.u16();
            // Style 3 holds the same old bitmap layout as CreatePatternBrush; other styles hold a
            // packed DIB that takes up the rest of the record.
            if (style == 3) {
                brush.pattern = bitmap16(r);
                brush.monochrome = true;
            } else {
                brush.pattern =
                    decodePackedDib(r.bytes(r.remaining()), usage, dc.state().palette).image;
                canvas.chargeDecoding(brush.pattern);
            }
        }
        return brush;
    }
    case CreateRegion:
        return region(r);
    default: {
        r.skip(2); // the version
        GdiPalette palette(readPaletteEntries(r, r.u16()));
        canvas.chargePaletteEntries(palette.size());
        return palette;
    }
    }
}

// The state gets the object's value, so a later DeleteObject does not take the selected pen, brush
// or font away. An empty slot, a palette or an unreadable object changes nothing; palettes are
// selected through SelectPalette.
void WmfRecords::selectObject(quint16 index) {
    const GdiObject* object = objects.find(index);
    if (!object)
        return;
    DeviceContext::State& s = dc.state();
    if (const auto* pen = std::get_if<GdiPen>(object))
        s.pen = *pen;
    else if (const auto* brush = std::get_if<GdiBrush>(object))
        s.brush = *brush;
    else if (const auto* font = std::get_if<GdiFont>(object))
        s.font = *font;
    else if (const auto* area = std::get_if<GdiRegion>(object))
        canvas.combineClip(dc.logicalToOutput().map(area->area), GdiCanvas::Copy);
}

// TextOut stores the string before its position, ExtTextOut the position first, then length,
// options, an optional rectangle and the string. Both decode with the character set of the font
// selected now, so the font has to be selected before the text record.
void WmfRecords::text(quint16 function, ByteReader& r) {
    TextRun run;
    qint16 length = 0;
    if (function == TextOut) {
        length = r.i16();
        if (length < 0)
            throw invalidMetafile();
        // The string is padded to a whole word: for a length of 3, 4 bytes are read and 3 kept,
        // which puts the reader at the position.
        const QByteArrayView bytes = r.bytes(length + length % 2).first(length);
        run.text = decodeAnsiText(bytes, dc.state().font.charset);
        run.reference = pointYX(r);
    } else {
        run.reference = pointYX(r);
        length = r.i16();
        run.options = r.u16();
        if (length < 0)
            throw invalidMetafile();
        // The rectangle is present only when one of these options is set; reading it regardless
        // would eat into the string. Its order is left, top, right, bottom, not that of
        // rectBRTL().
        if (run.options & (TextRun::Opaque | TextRun::Clipped)) {
            const double left = r.i16();
            const double top = r.i16();
            const double right = r.i16();
            const double bottom = r.i16();
            run.rect = QRectF(QPointF(left, top), QPointF(right, bottom));
        }
        // A record may end without the padding byte, so the read is limited to what is left; only
        // a string that is itself cut short is refused.
        const QByteArrayView bytes =
            r.bytes(std::min<qsizetype>(length + length % 2, r.remaining()));
        if (bytes.size() < length)
            throw invalidMetafile();
        run.text = decodeAnsiText(bytes.first(length), dc.state().font.charset);
        // The advances are optional and taken only as a full set, one for each byte of the string:
        // a length of 3 needs 6 more bytes. With fewer, the list stays empty.
        if (r.remaining() >= length * 2)
            for (qint16 i = 0; i < length; ++i)
                run.advances.append(r.i16());
    }
    drawText(canvas, run);
}

void WmfRecords::bitmap(quint16 function, ByteReader& r, qsizetype recordBytes) {
    // SetDibToDev stores no operation, so nothing may be read for it; it gets SRCCOPY, a plain
    // copy.
    const quint32 rop = function == SetDibToDev ? 0x00CC0020 : r.u32();
    // The blits without a bitmap are exactly this long: they only fill with the brush.
    const bool withoutBitmap = (function == DibBitBlt || function == DibStretchBlt) &&
                               recordBytes == ((function >> 8) + 3) * 2;
    // DIBBitBlt and DIBStretchBlt give no usage: their colours are RGB
    const quint32 usage = function == StretchDib || function == SetDibToDev ? quint32(r.u16())
                                                                            : quint32(DibRgbColors);
    if (function == SetDibToDev)
        r.skip(4); // ScanCount and StartScan
    double srcHeight = 0;
    double srcWidth = 0;
    if (function == DibStretchBlt || function == StretchDib) {
        srcHeight = r.i16();
        srcWidth = r.i16();
    }
    const double ySrc = r.i16();
    const double xSrc = r.i16();
    if (withoutBitmap)
        r.skip(2);
    const double destHeight = r.i16();
    const double destWidth = r.i16();
    const QPointF dest = pointYX(r);
    // These two do not stretch and store a single size, which serves for the source as well.
    if (function == DibBitBlt || function == SetDibToDev) {
        srcHeight = destHeight;
        srcWidth = destWidth;
    }
    const QRectF destination(dest, QSizeF(destWidth, destHeight));
    if (withoutBitmap) {
        canvas.patternBlt(destination, rop);
        return;
    }
    // The DIB is whatever follows the fixed fields, so all of those must have been read by now.
    const Dib dib = decodePackedDib(r.bytes(r.remaining()), usage, dc.state().palette);
    canvas.chargeDecoding(dib.image);
    // StretchDIBits counts source rows from the bottom of a bottom-up bitmap.
    const bool fromBottom = dib.bottomUp && (function == StretchDib || function == SetDibToDev);
    // Example: in a bottom-up image 100 rows high, ySrc 10 and srcHeight 30 give top = 100 - 10 -
    // 30 = 60, rows 60 to 89 from the top, which are rows 10 to 39 from the bottom.
    const double top = fromBottom ? dib.image.height() - ySrc - srcHeight : ySrc;
    canvas.drawImage(dib.image, QRectF(xSrc, top, srcWidth, srcHeight), destination, rop);
}
