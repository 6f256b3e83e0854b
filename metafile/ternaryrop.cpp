// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/ternaryrop.h"

#include "metafile/gdicanvas.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Each pixel is worked out on its own (source sample, brush, destination, eight terms): 31 ns a
// pixel in a Release build, as much as 46 solidly filled pixels.
constexpr double TernaryPixelCost = 46;

// Bit i of the operation's code is the result where P, S and D are the bits of i, from the top.
QRgb ternary(quint8 code, QRgb p, QRgb s, QRgb d) {
    QRgb result = 0;
    for (int i = 0; i < 8; ++i)
        if (code >> i & 1)
            result |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    return result | 0xFF000000;
}

// A source pixel and the operation that applies to it.
struct Sample {
    QRgb colour;
    quint8 code;
};

// Works out each pixel of area that source gives a sample for, and draws them.
template <typename Source>
bool apply(GdiCanvas& canvas, QRectF areaF, const QPainterPath* shape, Source&& source) {
    QPainter& painter = canvas.target();
    const QImage* destination = destinationOf(painter);
    if (!destination)
        return false;
    if (!std::isfinite(areaF.left()) || !std::isfinite(areaF.top()) ||
        !std::isfinite(areaF.right()) || !std::isfinite(areaF.bottom()))
        return true;
    // the whole area counts as drawn, as for the other operations, also where it leaves the image
    canvas.markPainted(areaF);
    areaF &= QRectF(destination->rect()); // keeps far-off coordinates out of int's range too
    // the pixels whose centres lie in the area
    const QRect area =
        QRect(QPoint(int(std::ceil(areaF.left() - 0.5)), int(std::ceil(areaF.top() - 0.5))),
              QPoint(int(std::ceil(areaF.right() - 0.5)) - 1,
                     int(std::ceil(areaF.bottom() - 0.5)) - 1)) &
        destination->rect();
    if (area.isEmpty())
        return true;
    canvas.chargePixels(double(area.width()) * area.height(), TernaryPixelCost);
    const QImage pattern = brushLayer(canvas, area);
    QImage result(area.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    for (int y = 0; y < area.height(); ++y) {
        const auto* d =
            reinterpret_cast<const QRgb*>(destination->constScanLine(area.top() + y)) + area.left();
        const auto* p = reinterpret_cast<const QRgb*>(pattern.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < area.width(); ++x)
            if (const std::optional<Sample> s = source(area.left() + x, area.top() + y))
                out[x] = ternary(s->code, p[x], s->colour, d[x]);
    }
    canvas.applyClip();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (shape) {
        painter.save();
        painter.setClipPath(*shape, Qt::IntersectClip);
        painter.drawImage(area.topLeft(), result);
        painter.restore();
    } else {
        painter.drawImage(area.topLeft(), result);
    }
    return true;
}

quint8 codeOf(quint32 rop) {
    return rop >> 16 & 0xFF;
}

// The pixels of the part of image placed by toOutput, stretched pixel by pixel; codeAt gives
// the operation for a source pixel. A null image gives black as its colour.
template <typename CodeAt>
bool sampled(GdiCanvas& canvas, const QImage& image, const QRectF& part, const QTransform& toOutput,
             CodeAt&& codeAt) {
    if (toOutput.type() > QTransform::TxScale)
        return false;
    const QTransform toSource = toOutput.inverted();
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRect inside =
        image.isNull() ? part.toAlignedRect() : part.toAlignedRect() & pixels.rect();
    return apply(canvas, toOutput.mapRect(part), nullptr,
                 [&](int x, int y) -> std::optional<Sample> {
                     const QPointF at = toSource.map(QPointF(x + 0.5, y + 0.5));
                     // far-off source positions only need to miss the bitmap, not to overflow
                     const QPoint pixel(int(std::floor(std::clamp(at.x(), -1e9, 1e9))),
                                        int(std::floor(std::clamp(at.y(), -1e9, 1e9))));
                     if (!inside.contains(pixel))
                         return std::nullopt;
                     return Sample{pixels.isNull() ? 0 : pixels.pixel(pixel), codeAt(pixel)};
                 });
}

} // namespace

const QImage* destinationOf(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    return image->depth() == 32 ? image : nullptr;
}

QImage brushLayer(GdiCanvas& canvas, const QRect& area) {
    QImage layer(area.size(), QImage::Format_RGB32);
    const auto& state = canvas.context().state();
    layer.fill(state.brush.style == GdiBrush::Hatched ? state.backgroundColor : Qt::black);
    QPainter painter(&layer);
    painter.setBrushOrigin(-area.topLeft());
    painter.fillRect(layer.rect(), canvas.currentBrush());
    return layer;
}

bool maskBitSet(const QImage& mask, QPoint at) {
    return mask.valid(at) &&
           (mask.format() == QImage::Format_Indexed8 ? mask.pixelIndex(at) != 0
                                                     : (mask.pixel(at) & 0xFFFFFF) != 0);
}

bool ternaryBlit(GdiCanvas& canvas, const QImage& image, const QRectF& part,
                 const QTransform& toOutput, quint32 rop) {
    return sampled(canvas, image, part, toOutput, [&](QPoint) { return codeOf(rop); });
}

bool ternaryMaskedBlit(GdiCanvas& canvas, const QImage& image, const QImage& mask,
                       QPoint maskOffset, const QRectF& part, const QTransform& toOutput,
                       quint32 rop) {
    const quint8 foreground = codeOf(rop);
    const quint8 background = rop >> 24 & 0xFF;
    return sampled(canvas, image, part, toOutput, [&](QPoint pixel) {
        return maskBitSet(mask, pixel + maskOffset) ? foreground : background;
    });
}

bool ternaryPattern(GdiCanvas& canvas, const QPainterPath& area, quint32 rop) {
    return apply(canvas, area.boundingRect(), &area, [&](int, int) -> std::optional<Sample> {
        return Sample{0, codeOf(rop)};
    });
}
