// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/floodfill.h"

#include "metafile/bytereader.h"
#include "metafile/colorref.h"
#include "metafile/gdicanvas.h"
#include "metafile/ternaryrop.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr quint32 FloodFillSurface = 1;
// A fill works on the whole picture whatever it reaches (the marks, the brush layer, the
// drawing), and visits each pixel it reaches a few times over: 32 ns a picture pixel in a
// Release build, as much as 48 solidly filled pixels.
constexpr double FloodPixelCost = 48;

// The pixels to fill, one byte each, found span by span from the start.
std::vector<quint8> reach(const QImage& picture, QPoint start, QRgb colour, bool surface) {
    const int width = picture.width();
    const int height = picture.height();
    std::vector<quint8> filled(size_t(width) * size_t(height), 0);
    const auto fillable = [&](int x, int y) {
        const bool same = (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return same == surface && !filled[size_t(y) * size_t(width) + size_t(x)];
    };
    std::vector<QPoint> seeds{start};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        if (!fillable(seed.x(), seed.y()))
            continue;
        int left = seed.x();
        int right = seed.x();
        while (left > 0 && fillable(left - 1, seed.y()))
            --left;
        while (right + 1 < width && fillable(right + 1, seed.y()))
            ++right;
        for (int x = left; x <= right; ++x)
            filled[size_t(seed.y()) * size_t(width) + size_t(x)] = 1;
        // a seed for each run of fillable pixels in the rows above and below
        for (const int y : {seed.y() - 1, seed.y() + 1}) {
            if (y < 0 || y >= height)
                continue;
            for (int x = left; x <= right; ++x)
                if (fillable(x, y) && (x == left || !fillable(x - 1, y)))
                    seeds.emplace_back(x, y);
        }
    }
    return filled;
}

} // namespace

void floodFill(GdiCanvas& canvas, QPointF start, QColor colour, bool surface) {
    QPainter& painter = canvas.target();
    const QImage* picture = destinationOf(painter);
    const QPointF at = canvas.context().logicalToOutput().map(start);
    if (!picture || canvas.context().pathOpen() || !std::isfinite(at.x()) || !std::isfinite(at.y()))
        return;
    const QPoint pixel(int(std::floor(std::clamp(at.x(), -1.0, 1e7))),
                       int(std::floor(std::clamp(at.y(), -1.0, 1e7))));
    if (!picture->valid(pixel))
        return;
    canvas.chargePixels(double(picture->width()) * picture->height(), FloodPixelCost);
    const std::vector<quint8> filled = reach(*picture, pixel, colour.rgb(), surface);
    QImage layer = brushLayer(canvas, picture->rect()).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < layer.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            if (!filled[size_t(y) * size_t(layer.width()) + size_t(x)])
                line[x] = 0;
    }
    canvas.applyClip();
    painter.resetTransform();
    painter.drawImage(QPoint(0, 0), layer);
    canvas.markPainted(picture->rect());
}

void playExtFloodFill(GdiCanvas& canvas, ByteReader& r) {
    const double x = r.i32();
    const double y = r.i32();
    const QColor colour = colorRef(r, canvas.context().state().palette);
    floodFill(canvas, QPointF(x, y), colour, r.u32() == FloodFillSurface);
}
