// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/pixelarticonengine.h"

#include "platform/builtinpicture.h"
#include "platform/guardedhandler.h"

#include <QPainter>

#include <algorithm>

// Draws an icon from a set of built-in pictures, choosing one by the size asked for. Construction
// reads only the sizes and sorts the pictures by width, an order on which the choice of the
// largest fit and of the smallest picture relies. Painting goes through pixmap(), which decodes
// the chosen picture on first use and keeps it in the list.
PixelArtIconEngine::PixelArtIconEngine(const QList<QString>& resourcePaths) {
    for (const QString& path : resourcePaths)
        pictures.append({path, BuiltInPicture::size(path), {}});
    std::sort(pictures.begin(), pictures.end(),
              [](const Picture& a, const Picture& b) { return a.size.width() < b.size.width(); });
}

// Searches from the widest down, so the first fit is the largest. With widths 16, 24 and 32 and a
// size of 22 x 20, the square 16 is found. The pointer leads into the list, so decoding through it
// fills the stored entry.
PixelArtIconEngine::Picture* PixelArtIconEngine::largestWithin(const QSize& size) {
    const auto found = std::find_if(pictures.rbegin(), pictures.rend(), [&](const Picture& p) {
        return p.size.width() <= size.width() && p.size.height() <= size.height();
    });
    return found == pictures.rend() ? nullptr : &*found;
}

const QPixmap& PixelArtIconEngine::decoded(Picture& picture) {
    if (picture.decoded.isNull())
        picture.decoded = QPixmap::fromImage(BuiltInPicture::image(picture.resourcePath));
    return picture.decoded;
}

QSize PixelArtIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    if (const Picture* picture = largestWithin(size))
        return picture->size;
    // Matches the scaling in pixmap(): a 16 x 16 picture asked for at 12 x 10 gives 10 x 10.
    return pictures.isEmpty() ? QSize() : pictures.front().size.scaled(size, Qt::KeepAspectRatio);
}

QPixmap PixelArtIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    // Asked by Qt while it draws: a picture that cannot be read is shown as an error, and
    // nothing is drawn.
    QPixmap result;
    // An exception from decoding leaves result null, and the null pixmap is what the caller gets.
    runGuarded([&] {
        if (Picture* picture = largestWithin(size))
            result = decoded(*picture);
        else if (!pictures.isEmpty() && !size.isEmpty())
            result = decoded(pictures.front())
                         .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    });
    return result;
}

void PixelArtIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    // Chosen in the device's pixels, drawn at its own size in the middle of rect.
    const qreal ratio = painter->device()->devicePixelRatioF();
    // A 22 x 20 rect at ratio 2 asks for 44 x 40 pixels. A 32 x 32 picture then measures 16 x 16
    // in the painter's units and lands 3 right and 2 down.
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    // Changes this copy only; the pixmap kept in the list is not affected.
    picture.setDevicePixelRatio(ratio);
    const QSizeF drawn = picture.deviceIndependentSize();
    painter->drawPixmap(QPointF(rect.x() + (rect.width() - drawn.width()) / 2,
                                rect.y() + (rect.height() - drawn.height()) / 2),
                        picture);
}

QList<QSize> PixelArtIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (const Picture& picture : pictures)
        sizes.append(picture.size);
    return sizes;
}

QString PixelArtIconEngine::key() const {
    return QStringLiteral("PixelArtIconEngine");
}

QIconEngine* PixelArtIconEngine::clone() const {
    // The copy takes over sizes and pixmaps already decoded, so no resource is read again. The
    // caller owns it.
    auto* copy = new PixelArtIconEngine;
    copy->pictures = pictures;
    return copy;
}
