// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QtEndian>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

inline void appendLe32(QByteArray& bytes, quint32 value) {
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

inline void appendLe16(QByteArray& bytes, quint16 value) {
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

// The EMF record types and stock objects the files are built of.
enum EmrType : quint32 {
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrPolyBezierTo = 5,
    EmrSetWindowExtEx = 9,
    EmrSetViewportExtEx = 11,
    EmrSetMapMode = 17,
    EmrSetRop2 = 20,
    EmrSetStretchBltMode = 21,
    EmrSetBkColor = 25,
    EmrMoveTo = 27,
    EmrExcludeClip = 29,
    EmrIntersectClip = 30,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSetWorldTransform = 35,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrush = 39,
    EmrDeleteObject = 40,
    EmrEllipse = 42,
    EmrRectangle = 43,
    EmrSelectPalette = 48,
    EmrCreatePalette = 49,
    EmrSetPaletteEntries = 50,
    EmrResizePalette = 51,
    EmrRealizePalette = 52,
    EmrSetMiterLimit = 58,
    EmrBeginPath = 59,
    EmrEndPath = 60,
    EmrExtFloodFill = 53,
    EmrLineTo = 54,
    EmrSelectClipPath = 67,
    EmrComment = 70,
    EmrFillRgn = 71,
    EmrFrameRgn = 72,
    EmrInvertRgn = 73,
    EmrPaintRgn = 74,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrMaskBlt = 78,
    EmrPlgBlt = 79,
    EmrSetDiBitsToDevice = 80,
    EmrStretchDiBits = 81,
    EmrExtCreateFont = 82,
    EmrExtTextOutW = 84,
    EmrPolyline16 = 87,
    EmrCreateDibPatternBrush = 94,
    EmrExtCreatePen = 95,
    EmrAlphaBlend = 114,
    EmrTransparentBlt = 116,
    EmrGradientFill = 118,
};
enum StockObject : quint32 {
    BlackBrush = 0x80000004,
    NullBrush = 0x80000005,
    NullPen = 0x80000008,
};

// Builds an EMF: a header, the records added, and EOF. By default 100 x 100 pixels (a frame of
// 26.46 mm) on a 96 dpi reference device, with four object handles.
class EmfBuilder {
public:
    static quint32 f(float value) { return std::bit_cast<quint32>(value); }

    EmfBuilder& record(quint32 type, std::span<const quint32> parameters) {
        QByteArray payload;
        for (quint32 p : parameters)
            appendLe32(payload, p);
        return rawRecord(type, payload);
    }
    EmfBuilder& record(quint32 type, std::initializer_list<quint32> parameters) {
        return record(type, std::span<const quint32>(parameters.begin(), parameters.size()));
    }
    // payload is everything after the type and size, padded here to whole words.
    EmfBuilder& rawRecord(quint32 type, QByteArray payload) {
        payload.append(QByteArray((4 - payload.size() % 4) % 4, '\0'));
        appendLe32(records, type);
        appendLe32(records, quint32(8 + payload.size()));
        records += payload;
        ++count;
        return *this;
    }

    // In the reference device's pixels, both edges included.
    EmfBuilder& bounds(const QRect& box) {
        boundsBox = box;
        return *this;
    }
    // In hundredths of a millimetre.
    EmfBuilder& frame(const QRect& box) {
        frameBox = box;
        return *this;
    }
    EmfBuilder& referenceDevice(QSize pixels, QSize millimetres) {
        devicePixels = pixels;
        deviceMillimetres = millimetres;
        return *this;
    }
    EmfBuilder& handles(quint16 count) {
        handleCount = count;
        return *this;
    }

    QByteArray bytes() const {
        QByteArray eof;
        for (quint32 v : {14u, 20u, 0u, 0u, 20u})
            appendLe32(eof, v);
        QByteArray header;
        appendLe32(header, 1);
        appendLe32(header, 88);
        for (const QRect& box : {boundsBox, frameBox})
            for (int v : {box.left(), box.top(), box.right(), box.bottom()})
                appendLe32(header, quint32(v));
        appendLe32(header, 0x464D4520);
        appendLe32(header, 0x10000);
        appendLe32(header, quint32(88 + records.size() + eof.size()));
        appendLe32(header, count + 2);
        appendLe16(header, handleCount);
        appendLe16(header, 0);
        for (quint32 v : {0u, 0u, 0u})
            appendLe32(header, v); // no description, no palette
        for (int v : {devicePixels.width(), devicePixels.height(), deviceMillimetres.width(),
                      deviceMillimetres.height()})
            appendLe32(header, quint32(v));
        return header + records + eof;
    }

private:
    QByteArray records;
    quint32 count = 0;
    QRect boundsBox{QPoint(0, 0), QPoint(99, 99)};
    QRect frameBox{QPoint(0, 0), QPoint(2646, 2646)};
    QSize devicePixels{1024, 768};
    QSize deviceMillimetres{271, 203};
    quint16 handleCount = 4;
};

// An EMF of 100 x 100 pixels whose logical units are exactly the picture's pixels: with no frame
// the bounds give the size, where the default frame of 26.46 mm on its reference device scales
// by 1.0002 and so moves an edge on a whole pixel by one.
inline EmfBuilder pixelExactEmf() {
    EmfBuilder emf;
    emf.frame(QRect(QPoint(0, 0), QPoint(0, 0)));
    return emf;
}

// The WMF record functions the files are built of.
enum WmfFunction : quint16 {
    WmfSaveDc = 0x001E,
    WmfRealizePalette = 0x0035,
    WmfSetPalEntries = 0x0037,
    WmfCreatePalette = 0x00F7,
    WmfSetMapMode = 0x0103,
    WmfSetRop2 = 0x0104,
    WmfRestoreDc = 0x0127,
    WmfResizePalette = 0x0139,
    WmfInvertRegion = 0x012A,
    WmfPaintRegion = 0x012B,
    WmfSelectObject = 0x012D,
    WmfDibCreatePatternBrush = 0x0142,
    WmfDeleteObject = 0x01F0,
    WmfSetBkColor = 0x0201,
    WmfSetWindowOrg = 0x020B,
    WmfSetWindowExt = 0x020C,
    WmfSetViewportOrg = 0x020D,
    WmfSetViewportExt = 0x020E,
    WmfOffsetWindowOrg = 0x020F,
    WmfOffsetViewportOrg = 0x0211,
    WmfFillRegion = 0x0228,
    WmfSelectPalette = 0x0234,
    WmfCreatePen = 0x02FA,
    WmfCreateBrush = 0x02FC,
    WmfPolygon = 0x0324,
    WmfScaleWindowExt = 0x0410,
    WmfScaleViewportExt = 0x0412,
    WmfIntersectClip = 0x0416,
    WmfFloodFill = 0x0419,
    WmfRectangle = 0x041B,
    WmfFrameRegion = 0x0429,
    WmfAnimatePalette = 0x0436,
    WmfTextOut = 0x0521,
    WmfExtFloodFill = 0x0548,
    WmfCreateRegion = 0x06FF,
    WmfSetDibToDev = 0x0D33,
    WmfStretchDib = 0x0F43,
};

// Builds a plain (not placeable) WMF whose window is 100 x 100 units.
class WmfBuilder {
public:
    WmfBuilder() { record(0x020C, {100, 100}); } // SetWindowExt, y before x

    WmfBuilder& record(quint16 function, std::span<const quint16> parameters) {
        appendLe32(records, quint32(3 + parameters.size()));
        appendLe16(records, function);
        for (quint16 p : parameters)
            appendLe16(records, p);
        return *this;
    }
    WmfBuilder& record(quint16 function, std::initializer_list<quint16> parameters) {
        return record(function, std::span<const quint16>(parameters.begin(), parameters.size()));
    }

    QByteArray bytes() const {
        QByteArray header;
        for (quint16 v : {1, 9, 0x300})
            appendLe16(header, v);
        appendLe32(header, quint32(18 + records.size() + 6) / 2);
        appendLe16(header, 8); // objects
        appendLe32(header, 0);
        appendLe16(header, 0);
        QByteArray eof;
        appendLe32(eof, 3);
        appendLe16(eof, 0);
        return header + records + eof;
    }

private:
    QByteArray records;
};

// The placeable header that goes before a WMF: its bounding box in logical units, at the units
// per inch given.
inline QByteArray placeableHeader(const QRect& box, quint16 unitsPerInch) {
    QByteArray header;
    appendLe32(header, 0x9AC6CDD7);
    for (int v : {0, box.left(), box.top(), box.right(), box.bottom(), int(unitsPerInch), 0, 0})
        appendLe16(header, quint16(v));
    quint16 checksum = 0;
    for (qsizetype i = 0; i < 20; i += 2)
        checksum ^= qFromLittleEndian<quint16>(header.constData() + i);
    appendLe16(header, checksum);
    return header;
}

// The picture black on its left half (to x = 50) and white on its right, then a yellow brush
// selected (in slot 1): the destination (D) and brush (P) of the raster operation tests.
inline EmfBuilder& blackLeftYellowBrush(EmfBuilder& emf) {
    return emf.record(EmrSelectObject, {NullPen})
        .record(EmrSelectObject, {BlackBrush})
        .record(EmrRectangle, {0, 0, 51, 101})
        .record(EmrCreateBrush, {1, 0, 0x0000FFFF, 0})
        .record(EmrSelectObject, {1});
}

// An EMF of side x side pixels on a 96 dpi reference device: a logical unit is an output pixel.
inline EmfBuilder squareEmf(int side) {
    const int frame = int(std::lround(side * 2540 / 96.0)); // hundredths of a millimetre
    EmfBuilder emf;
    emf.frame(QRect(QPoint(0, 0), QPoint(frame, frame)))
        .bounds(QRect(0, 0, side, side))
        .referenceDevice(QSize(960, 960), QSize(254, 254));
    return emf;
}

// An EMF of 8192 x 8192 pixels, the largest the player draws (a frame of 2167.47 mm).
inline EmfBuilder largestEmf() {
    return squareEmf(8192);
}

// Costly pictures of the largest size, count records of one kind each.

// Ellipses each over the whole picture, with no outline.
inline QByteArray pageEllipsesEmf(int count) {
    EmfBuilder emf = largestEmf();
    emf.record(EmrSelectObject, {NullPen}).record(EmrSelectObject, {BlackBrush});
    for (int i = 0; i < count; ++i)
        emf.record(EmrEllipse, {0, 0, 8192, 8192});
    return emf.bytes();
}

// Lines from the top edge to the bottom one, the first corner to corner, of the given pen width
// (0: a hairline).
inline QByteArray diagonalsEmf(int count, quint32 penWidth) {
    EmfBuilder emf = largestEmf();
    emf.record(EmrCreatePen, {1, 0, penWidth, 0, 0x00FF0000}).record(EmrSelectObject, {1});
    for (int i = 0; i < count; ++i) {
        const quint32 shift = quint32(i % 8192);
        emf.record(EmrPolyline, {0, 0, 8192, 8192, 2, shift, 0, 8192 - shift, 8192});
    }
    return emf.bytes();
}

// Holes cut one by one into the clip, then the picture filled: each cut is a boolean operation
// on a clip ever more complex.
inline QByteArray clipHolesEmf(int count) {
    EmfBuilder emf = largestEmf();
    for (int i = 0; i < count; ++i) {
        const quint32 x = quint32(i * 37 % 8000);
        const quint32 y = quint32(i * 91 % 8000);
        emf.record(EmrExcludeClip, {x, y, x + 10, y + 10});
    }
    emf.record(EmrSelectObject, {NullPen})
        .record(EmrSelectObject, {BlackBrush})
        .record(EmrRectangle, {0, 0, 8192, 8192});
    return emf.bytes();
}

// Pictures of records that the player works out pixel by pixel, count records each over a
// picture of side x side pixels.

// Gradients each over the whole picture, red at the left to blue at the right.
inline QByteArray pageGradientsEmf(int count, quint32 side = 8192) {
    EmfBuilder emf = squareEmf(int(side));
    for (int i = 0; i < count; ++i)
        emf.record(EmrGradientFill,
                   {0, 0, side, side, 2, 1, 0, 0, 0, 0xFF00, 0, side, side, 0, 0xFF00, 0, 1});
    return emf.bytes();
}

// Flood fills in black from the top-left corner up to a red border there is not: each reaches
// the whole picture.
inline QByteArray pageFloodFillsEmf(int count, int side = 8192) {
    EmfBuilder emf = squareEmf(side);
    emf.record(EmrSelectObject, {BlackBrush});
    for (int i = 0; i < count; ++i)
        emf.record(EmrExtFloodFill, {0, 0, 0x000000FF, 0});
    return emf.bytes();
}

// A 1 x 1 cyan bitmap stretched over the whole picture under a raster operation of brush,
// source and picture that no painter mode gives (PSDPxax): each pixel is worked out on its own.
inline QByteArray pageTernaryBlitsEmf(int count, quint32 side = 8192) {
    EmfBuilder emf = squareEmf(int(side));
    emf.record(EmrSelectObject, {BlackBrush});
    for (int i = 0; i < count; ++i)
        emf.record(EmrStretchDiBits,
                   {0,  0,   side, side, 0,          0,    0,         0,  1, 1, 80,
                    40, 120, 4,    0,    0x00B8074A, side, side,      40, 1, 1, 1 | 24 << 16,
                    0,  4,   0,    0,    0,          0,    0x0000FFFF});
    return emf.bytes();
}

// Geometric pens, solid or with a dash pattern, ending flat and joining mitred.
enum DashedPenStyle : quint32 {
    GeometricSolidFlatMitre = 0x00012200,
    GeometricDashFlatMitre = 0x00012201,
    GeometricUserStyleFlatMitre = 0x00012207,
};

// An EMR_EXTCREATEPEN into slot 1, selected: a solid red geometric pen of the style, with the
// user style's dash and gap lengths (logical units).
inline EmfBuilder& selectExtPen(EmfBuilder& emf, quint32 style, quint32 width,
                                const std::vector<quint32>& dashes = {}) {
    QByteArray pen;
    for (quint32 v :
         {1u, 0u, 0u, 0u, 0u, style, width, 0u, 0x000000FFu, 0u, quint32(dashes.size())})
        appendLe32(pen, v);
    for (quint32 dash : dashes)
        appendLe32(pen, dash);
    return emf.rawRecord(EmrExtCreatePen, pen).record(EmrSelectObject, {1});
}

// Found by the fuzzer, 3,304 bytes: a dashed pen 100,000 units wide (wider than the picture
// twice over) along 30 pairs of curves, each a Bezier out across the 1000 px picture and one
// back. The painter's dasher flattens each curve and outlines every step with a mitre of the
// whole width: minutes of drawing.
inline QByteArray dashedWideBeziersEmf() {
    EmfBuilder emf = squareEmf(1000);
    selectExtPen(emf, GeometricDashFlatMitre, 100000).record(EmrSetMiterLimit, {10});
    quint32 seed = 1;
    const auto coordinate = [&seed] {
        seed = seed * 1103515245 + 12345;
        return seed >> 16 & 0x3FF;
    };
    for (int pair = 0; pair < 30; ++pair)
        for (int way = 0; way < 2; ++way) {
            const quint32 x = way ? 1000 - coordinate() % 200 : coordinate() % 200;
            emf.record(EmrPolyBezierTo, {0, 0, 0, 0, 3, coordinate(), coordinate(), coordinate(),
                                         coordinate(), x, coordinate()});
        }
    return emf.bytes();
}

// An 800-point polyline down and up a 2000 px picture, 5 px apart, of a geometric pen 4 px
// wide of the style: 400 page-high strokes, whose outline has 800 edges in every row.
inline QByteArray upAndDownPolylineEmf(quint32 style, const std::vector<quint32>& dashes = {}) {
    EmfBuilder emf = squareEmf(2000);
    selectExtPen(emf, style, 4, dashes).record(EmrSetMiterLimit, {10});
    QByteArray polyline;
    for (quint32 v : {0u, 0u, 2000u, 2000u, 800u})
        appendLe32(polyline, v);
    for (int i = 0; i < 800; ++i) {
        appendLe16(polyline, quint16(i / 2 * 5));
        appendLe16(polyline, (i + 1) / 2 % 2 ? 2000 : 0);
    }
    emf.rawRecord(EmrPolyline16, polyline);
    return emf.bytes();
}

// Found by the fuzzer, 3,420 bytes: that polyline of the user style {1, 1}: 800,000 dashes of a
// pixel, which the painter outlines as one shape of four million edges.
inline QByteArray dashedLongPolylineEmf() {
    return upAndDownPolylineEmf(GeometricUserStyleFlatMitre, {1, 1});
}
