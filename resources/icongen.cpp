// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: writes one of the program's icons as a PNG of a given size, for the icon theme and
// the program's own resources. The scalable drawing is rendered at that size; the pixel art is
// converted as it is, or doubled pixel for pixel, since a 16-colour picture drawn for one size
// must never be smoothed.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>

namespace {

QImage render(const QString& input, int size) {
    if (input.endsWith(QStringLiteral(".svg"))) {
        QSvgRenderer renderer(input);
        if (!renderer.isValid())
            return {};
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    // Pixel art is drawn at its own size, or at a whole multiple of it with every pixel
    // repeated, as a 2x screen shows it.
    const QImage image(input);
    if (image.isNull() || image.width() != image.height() || size % image.width() != 0)
        return {};
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT.png SIZE\n", argv[0]);
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    const int size = QString::fromLocal8Bit(argv[3]).toInt();
    const QImage image = render(input, size);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot draw %s at %d x %d pixels\n", argv[0], argv[1], size,
                     size);
        return 1;
    }
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
