// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/gradientfill.h"

#include "metafile/bytereader.h"
#include "metafile/gdicanvas.h"
#include "metafile/invalidmetafile.h"

#include <QImage>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

enum Mode : quint32 { RectHorizontal = 0, RectVertical = 1, Triangle = 2 };

constexpr qsizetype VertexSize = 16;
// One record's shading quota is this many times the picture's pixels (and at least a million):
// real pictures shade each pixel about once; the rest is left undrawn, so that a record of many
// picture-sized triangles cannot hold the program up. Unlike the work budget, which refuses the
// whole file, the quota only leaves shapes out.
constexpr qint64 QuotaPictures = 4;
constexpr qint64 MinQuotaPixels = qint64{1} << 20;
// Each pixel's colour is worked out on its own: 30 ns a pixel in a Release build, as much as 45
// solidly filled pixels.
constexpr double ShadedPixelCost = 45;
// Rows shaded at a time: the strip, not the whole shape, is what is held in memory.
constexpr int StripRows = 64;

// A vertex in output pixels, with its 16-bit channels.
struct Vertex {
    QPointF at;
    std::array<double, 3> colour;
};

// GDI keeps the high byte of each 16-bit channel.
QRgb shade(const std::array<double, 3>& channels) {
    const auto byte = [](double value) {
        return std::clamp(static_cast<int>(std::floor(value / 256)), 0, 255);
    };
    return qRgb(byte(channels[0]), byte(channels[1]), byte(channels[2]));
}

std::array<double, 3> mix(const std::array<double, 3>& a, const std::array<double, 3>& b,
                          double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

class Shader {
public:
    explicit Shader(GdiCanvas& canvas) : canvas(canvas) {
        const QPaintDevice* device = canvas.target().device();
        reach = QRect(0, 0, device->width(), device->height());
        quota =
            std::max(MinQuotaPixels, QuotaPictures * device->width() * qint64{device->height()});
        if (const auto& clip = canvas.context().state().clip)
            reach &= clip->boundingRect().toAlignedRect();
    }

    // Shades the pixels of box (output pixels) that colourAt gives a colour, strip by strip;
    // the others stay as they are.
    template <typename ColourAt> void paint(QRectF box, ColourAt&& colourAt) {
        if (!std::isfinite(box.left()) || !std::isfinite(box.top()) ||
            !std::isfinite(box.right()) || !std::isfinite(box.bottom()))
            return;
        // the pixels whose top-left corner lies in the box, as GDI fills
        const QRect pixels =
            QRect(QPoint(int(std::ceil(std::clamp(box.left(), -1e7, 1e7))),
                         int(std::ceil(std::clamp(box.top(), -1e7, 1e7)))),
                  QPoint(int(std::ceil(std::clamp(box.right(), -1e7, 1e7))) - 1,
                         int(std::ceil(std::clamp(box.bottom(), -1e7, 1e7))) - 1)) &
            reach;
        if (pixels.isEmpty() || quota < qint64{pixels.width()} * pixels.height())
            return;
        quota -= qint64{pixels.width()} * pixels.height();
        canvas.chargePixels(double(pixels.width()) * pixels.height(), ShadedPixelCost);
        canvas.applyClip();
        QPainter& painter = canvas.target();
        painter.resetTransform();
        for (int top = pixels.top(); top <= pixels.bottom(); top += StripRows) {
            const int rows = std::min(StripRows, pixels.bottom() + 1 - top);
            QImage strip(pixels.width(), rows, QImage::Format_ARGB32);
            strip.fill(Qt::transparent);
            for (int y = 0; y < rows; ++y) {
                auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
                for (int x = 0; x < pixels.width(); ++x)
                    if (const std::optional<QRgb> colour = colourAt(pixels.left() + x, top + y))
                        line[x] = *colour;
            }
            painter.drawImage(QPoint(pixels.left(), top), strip);
        }
        canvas.markPainted(pixels);
    }

private:
    GdiCanvas& canvas;
    QRect reach;
    qint64 quota = 0; // the pixels the record may still shade
};

// The colour runs along x (or y) from the first vertex's position to the second's; GDI gives
// the first pixel the first colour exactly.
void rectangle(Shader& shader, const Vertex& a, const Vertex& b, bool vertical) {
    const double from = vertical ? a.at.y() : a.at.x();
    const double to = vertical ? b.at.y() : b.at.x();
    if (from == to)
        return;
    shader.paint(QRectF(a.at, b.at).normalized(), [&](int x, int y) -> std::optional<QRgb> {
        const double t = std::clamp(((vertical ? y : x) - from) / (to - from), 0.0, 1.0);
        return shade(mix(a.colour, b.colour, t));
    });
}

// Each pixel whose centre lies inside takes the vertices' colours weighted by its barycentric
// coordinates.
void triangle(Shader& shader, const Vertex& a, const Vertex& b, const Vertex& c) {
    const QPointF ab = b.at - a.at;
    const QPointF ac = c.at - a.at;
    const double area = ab.x() * ac.y() - ab.y() * ac.x();
    if (area == 0 || !std::isfinite(area))
        return;
    // the box of the pixels whose centres it may hold
    const QRectF box = QPolygonF({a.at, b.at, c.at}).boundingRect().translated(-0.5, -0.5);
    constexpr double Edge = -1e-9; // a centre on an edge belongs to both triangles
    shader.paint(box, [&](int x, int y) -> std::optional<QRgb> {
        const QPointF p = QPointF(x + 0.5, y + 0.5) - a.at;
        const double wb = (p.x() * ac.y() - p.y() * ac.x()) / area;
        const double wc = (ab.x() * p.y() - ab.y() * p.x()) / area;
        const double wa = 1 - wb - wc;
        if (wa < Edge || wb < Edge || wc < Edge)
            return std::nullopt;
        std::array<double, 3> channels;
        for (size_t i = 0; i < channels.size(); ++i)
            channels[i] = wa * a.colour[i] + wb * b.colour[i] + wc * c.colour[i];
        return shade(channels);
    });
}

} // namespace

void playGradientFill(GdiCanvas& canvas, ByteReader& r) {
    r.skip(16); // bounds
    const quint32 vertexCount = r.u32();
    const quint32 shapeCount = r.u32();
    const quint32 mode = r.u32();
    if (vertexCount > r.remaining() / VertexSize)
        throw invalidMetafile();
    const QTransform toOutput = canvas.context().logicalToOutput();
    std::vector<Vertex> vertices(vertexCount);
    for (Vertex& vertex : vertices) {
        const double x = r.i32();
        const double y = r.i32();
        vertex.at = toOutput.map(QPointF(x, y));
        for (double& channel : vertex.colour)
            channel = r.u16();
        r.skip(2); // alpha
    }
    const qsizetype indices = mode == Triangle ? 3 : 2;
    if (mode > Triangle || canvas.context().pathOpen())
        return;
    if (shapeCount > r.remaining() / (4 * indices))
        throw invalidMetafile();
    Shader shader(canvas);
    for (quint32 i = 0; i < shapeCount; ++i) {
        std::array<quint32, 3> index{};
        for (qsizetype k = 0; k < indices; ++k)
            index[k] = r.u32();
        if (index[0] >= vertexCount || index[1] >= vertexCount ||
            (mode == Triangle && index[2] >= vertexCount))
            continue; // GDI draws nothing for a shape that names a vertex it lacks
        if (mode == Triangle)
            triangle(shader, vertices[index[0]], vertices[index[1]], vertices[index[2]]);
        else
            rectangle(shader, vertices[index[0]], vertices[index[1]], mode == RectVertical);
    }
}
