// SPDX-License-Identifier: GPL-3.0-or-later
#include "maskedblt.h"

#include "bytereader.h"
#include "dibdecoder.h"
#include "gdicanvas.h"
#include "ternaryrop.h"

#include <QImage>
#include <optional>

namespace {

constexpr quint32 SrcCopy = 0x00CC0020;
constexpr quint32 DibPalColors = 1;

// A bitmap of the record: its usage, then the offsets and sizes of its header and bits.
struct Bitmap {
    quint32 usage = 0;
    QByteArrayView info;
    QByteArrayView bits;
};

Bitmap readBitmap(ByteReader& r, bool usageFirst) {
    Bitmap bitmap;
    if (usageFirst)
        bitmap.usage = r.u32();
    const quint32 offBmi = r.u32();
    const quint32 cbBmi = r.u32();
    const quint32 offBits = r.u32();
    const quint32 cbBits = r.u32();
    if (cbBmi != 0) {
        bitmap.info = r.slice(offBmi, cbBmi);
        bitmap.bits = r.slice(offBits, cbBits);
    }
    return bitmap;
}

// The decoded image; null when there is none. Nothing when its colours index a palette this
// player does not keep.
std::optional<QImage> decoded(const Bitmap& bitmap) {
    if (bitmap.usage == DibPalColors)
        return std::nullopt;
    if (bitmap.info.isEmpty())
        return QImage();
    return decodeDib(bitmap.info, bitmap.bits).image;
}

} // namespace

void playMaskBlt(GdiCanvas& canvas, ByteReader& r) {
    r.skip(16); // bounds
    const double xDest = r.i32();
    const double yDest = r.i32();
    const double cxDest = r.i32();
    const double cyDest = r.i32();
    const quint32 rop = r.u32();
    const double xSrc = r.i32();
    const double ySrc = r.i32();
    r.skip(24 + 4); // the source's transform and background colour
    const Bitmap source = readBitmap(r, true);
    const qint32 xMask = r.i32();
    const qint32 yMask = r.i32();
    const Bitmap maskBitmap = readBitmap(r, true);
    const std::optional<QImage> image = decoded(source);
    const std::optional<QImage> mask = decoded(maskBitmap);
    if (!image || !mask || (!source.info.isEmpty() && image->isNull()))
        return;
    const QRectF destination(xDest, yDest, cxDest, cyDest);
    const QRectF part(xSrc, ySrc, cxDest, cyDest);
    const quint32 foreground = rop & 0x00FFFFFF;
    if (mask->isNull()) {
        // without a mask MaskBlt is BitBlt with the foreground operation
        if (image->isNull())
            canvas.patternBlt(destination, foreground);
        else
            canvas.drawImage(*image, part, destination, foreground);
        return;
    }
    if (cxDest <= 0 || cyDest <= 0 || canvas.context().pathOpen())
        return;
    const QTransform toOutput =
        QTransform::fromTranslate(xDest - xSrc, yDest - ySrc) * canvas.context().logicalToOutput();
    const QPoint maskOffset(int(xMask - xSrc), int(yMask - ySrc));
    if (!ternaryMaskedBlit(canvas, *image, *mask, maskOffset, part, toOutput, rop) &&
        !image->isNull())
        canvas.drawImage(*image, part, destination, foreground);
}

void playPlgBlt(GdiCanvas& canvas, ByteReader& r) {
    r.skip(16); // bounds
    QPointF corners[3];
    for (QPointF& corner : corners) {
        const double x = r.i32();
        const double y = r.i32();
        corner = QPointF(x, y);
    }
    const double xSrc = r.i32();
    const double ySrc = r.i32();
    const double cxSrc = r.i32();
    const double cySrc = r.i32();
    r.skip(24 + 4); // the source's transform and background colour
    const Bitmap source = readBitmap(r, true);
    const qint32 xMask = r.i32();
    const qint32 yMask = r.i32();
    const Bitmap maskBitmap = readBitmap(r, true);
    const std::optional<QImage> image = decoded(source);
    const std::optional<QImage> mask = decoded(maskBitmap);
    if (!image || !mask || image->isNull() || cxSrc == 0 || cySrc == 0)
        return;
    // the source rectangle's corners onto the three points
    const QPointF across = (corners[1] - corners[0]) / cxSrc;
    const QPointF down = (corners[2] - corners[0]) / cySrc;
    const QTransform onto =
        QTransform(across.x(), across.y(), down.x(), down.y(), corners[0].x(), corners[0].y());
    const QTransform placement = QTransform::fromTranslate(-xSrc, -ySrc) * onto;
    if (!placement.isInvertible())
        return;
    QImage drawn = image->convertToFormat(QImage::Format_ARGB32);
    if (!mask->isNull())
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (!maskBitSet(*mask, QPoint(x + xMask - int(xSrc), y + yMask - int(ySrc))))
                    drawn.setPixel(x, y, 0);
    // drawn as a blit onto itself under the placement, which the world transform carries
    QTransform& world = canvas.context().state().world;
    const QTransform kept = world;
    world = placement * world;
    const QRectF part(xSrc, ySrc, cxSrc, cySrc);
    canvas.drawImage(drawn, part.normalized(), part.normalized(), SrcCopy);
    world = kept;
}
