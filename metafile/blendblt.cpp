// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/blendblt.h"

#include "metafile/bytereader.h"
#include "metafile/gdicanvas.h"
#include "metafile/recordbitmap.h"

#include <QImage>
#include <algorithm>
#include <optional>

namespace {

constexpr quint32 SrcCopy = 0x00CC0020;
constexpr quint8 SourceAlpha = 0x01; // AC_SRC_ALPHA
constexpr quint32 Rgb = 0;
constexpr quint32 BitFields = 3;

// The parameters both records share; extra is the blend function or the transparent colour.
struct Blit {
    QRectF destination;
    QRectF source;
    quint32 extra = 0;
    RecordBitmap bitmap;
    QImage image; // decoded
};

// Nothing when there is no bitmap, or its compression is one the player does not decode.
std::optional<Blit> readBlit(GdiCanvas& canvas, ByteReader& r) {
    Blit blit;
    r.skip(16); // bounds
    const double xDest = r.i32();
    const double yDest = r.i32();
    const double cxDest = r.i32();
    const double cyDest = r.i32();
    blit.extra = r.u32();
    const double xSrc = r.i32();
    const double ySrc = r.i32();
    r.skip(24 + 4); // the source's transform and background colour
    blit.bitmap = readRecordBitmap(r);
    const double cxSrc = r.i32();
    const double cySrc = r.i32();
    blit.image = decodeRecordBitmap(blit.bitmap, canvas.context().state().palette);
    if (blit.image.isNull())
        return std::nullopt;
    // decoded, then taken pixel by pixel once more (alpha, transparent colour)
    canvas.chargePixels(double(blit.image.width()) * blit.image.height(), 2);
    blit.destination = QRectF(xDest, yDest, cxDest, cyDest);
    blit.source = QRectF(xSrc, ySrc, cxSrc, cySrc);
    return blit;
}

// The decoded colours with the alpha bytes of a 32-bit bitmap, premultiplied as GDI keeps them;
// a colour above its alpha (not validly premultiplied) is taken at the alpha.
QImage withOwnAlpha(const QImage& colours, QByteArrayView info, QByteArrayView bits) {
    ByteReader header(info);
    header.skip(14);
    const quint16 bitCount = header.u16();
    const quint32 compression = header.u32();
    if (bitCount != 32 || (compression != Rgb && compression != BitFields))
        return colours;
    ByteReader height(info);
    height.seek(8);
    const bool bottomUp = height.i32() > 0;
    const qsizetype stride = qsizetype{colours.width()} * 4;
    QImage image(colours.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const qsizetype row = bottomUp ? image.height() - 1 - y : y;
        const QByteArrayView raw = ByteReader(bits).slice(row * stride, stride);
        const auto* in = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = static_cast<uchar>(raw[4 * x + 3]);
            out[x] = qRgba(std::min(qRed(in[x]), alpha), std::min(qGreen(in[x]), alpha),
                           std::min(qBlue(in[x]), alpha), alpha);
        }
    }
    return image;
}

} // namespace

void playAlphaBlend(GdiCanvas& canvas, ByteReader& r) {
    const std::optional<Blit> blit = readBlit(canvas, r);
    if (!blit)
        return;
    const quint8 constantAlpha = blit->extra >> 16 & 0xFF;
    const quint8 format = blit->extra >> 24 & 0xFF;
    if (constantAlpha == 0)
        return;
    const QImage image = format & SourceAlpha
                             ? withOwnAlpha(blit->image.convertToFormat(QImage::Format_RGB32),
                                            blit->bitmap.info, blit->bitmap.bits)
                             : blit->image;
    QPainter& painter = canvas.target();
    painter.setOpacity(constantAlpha / 255.0);
    canvas.drawImage(image, blit->source, blit->destination, SrcCopy);
    painter.setOpacity(1);
}

void playTransparentBlt(GdiCanvas& canvas, ByteReader& r) {
    const std::optional<Blit> blit = readBlit(canvas, r);
    if (!blit)
        return;
    // a COLORREF: red in the low byte
    const QRgb key = qRgb(blit->extra & 0xFF, blit->extra >> 8 & 0xFF, blit->extra >> 16 & 0xFF);
    QImage image = blit->image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000) == key)
                line[x] = 0;
    }
    bool& smooth = canvas.context().state().smoothStretch;
    const bool wasSmooth = smooth;
    smooth = false;
    canvas.drawImage(image, blit->source, blit->destination, SrcCopy);
    smooth = wasSmooth;
}
