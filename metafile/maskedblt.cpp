// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/maskedblt.h"

#include "metafile/bytereader.h"
#include "metafile/gdicanvas.h"
#include "metafile/recordbitmap.h"
#include "metafile/ternaryrop.h"

#include <QImage>
#include <algorithm>
#include <optional>

namespace {

constexpr quint32 SrcCopy = 0x00CC0020;

// The source bitmap and mask both records end with, decoded (null images where there are none),
// and the mask's position over the source.
struct SourceAndMask {
    QImage image;
    QImage mask;
    QPoint maskOffset;
};

// Nothing when the source's compression is one the player does not decode. xSrc and ySrc are
// read before.
std::optional<SourceAndMask> readSourceAndMask(GdiCanvas& canvas, ByteReader& r,
                                               QPointF sourceOrigin) {
    SourceAndMask blit;
    r.skip(24 + 4); // the source's transform and background colour
    const RecordBitmap source = readRecordBitmap(r);
    const qint32 xMask = r.i32();
    const qint32 yMask = r.i32();
    const RecordBitmap mask = readRecordBitmap(r);
    const GdiPalette& palette = canvas.context().state().palette;
    blit.image = decodeRecordBitmap(source, palette);
    blit.mask = decodeRecordBitmap(mask, palette);
    if (!source.info.isEmpty() && blit.image.isNull())
        return std::nullopt;
    canvas.chargeDecoding(blit.image);
    canvas.chargeDecoding(blit.mask);
    // far-off positions only need to miss the mask, not to overflow
    const auto offset = [](double from, double to) {
        return int(std::clamp(to - from, -1e9, 1e9));
    };
    blit.maskOffset = QPoint(offset(sourceOrigin.x(), xMask), offset(sourceOrigin.y(), yMask));
    return blit;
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
    const std::optional<SourceAndMask> blit = readSourceAndMask(canvas, r, QPointF(xSrc, ySrc));
    if (!blit)
        return;
    const QImage& image = blit->image;
    const QRectF destination(xDest, yDest, cxDest, cyDest);
    const QRectF part(xSrc, ySrc, cxDest, cyDest);
    const quint32 foreground = rop & 0x00FFFFFF;
    if (blit->mask.isNull()) {
        // without a mask MaskBlt is BitBlt with the foreground operation
        if (image.isNull())
            canvas.patternBlt(destination, foreground);
        else
            canvas.drawImage(image, part, destination, foreground);
        return;
    }
    if (cxDest <= 0 || cyDest <= 0 || canvas.context().pathOpen())
        return;
    const QTransform toOutput =
        QTransform::fromTranslate(xDest - xSrc, yDest - ySrc) * canvas.context().logicalToOutput();
    if (!ternaryMaskedBlit(canvas, image, blit->mask, blit->maskOffset, part, toOutput, rop) &&
        !image.isNull())
        canvas.drawImage(image, part, destination, foreground);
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
    const std::optional<SourceAndMask> blit = readSourceAndMask(canvas, r, QPointF(xSrc, ySrc));
    if (!blit || blit->image.isNull() || cxSrc == 0 || cySrc == 0)
        return;
    // the source rectangle's corners onto the three points
    const QPointF across = (corners[1] - corners[0]) / cxSrc;
    const QPointF down = (corners[2] - corners[0]) / cySrc;
    const QTransform onto =
        QTransform(across.x(), across.y(), down.x(), down.y(), corners[0].x(), corners[0].y());
    const QTransform placement = QTransform::fromTranslate(-xSrc, -ySrc) * onto;
    if (!placement.isInvertible())
        return;
    QImage drawn = blit->image.convertToFormat(QImage::Format_ARGB32);
    canvas.chargeDecoding(drawn); // the mask applied pixel by pixel
    if (!blit->mask.isNull())
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (!maskBitSet(blit->mask, QPoint(x, y) + blit->maskOffset))
                    drawn.setPixel(x, y, 0);
    // drawn as a blit onto itself under the placement, which the world transform carries
    QTransform& world = canvas.context().state().world;
    const QTransform kept = world;
    world = placement * world;
    const QRectF part(xSrc, ySrc, cxSrc, cySrc);
    canvas.drawImage(drawn, part.normalized(), part.normalized(), SrcCopy);
    world = kept;
}
