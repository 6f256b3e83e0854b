// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/pixelarticonengine.h"

#include <QPainter>

#include <algorithm>

PixelArtIconEngine::PixelArtIconEngine(QList<QPixmap> pictures) : pictures(std::move(pictures)) {
    std::sort(this->pictures.begin(), this->pictures.end(),
              [](const QPixmap& a, const QPixmap& b) { return a.width() < b.width(); });
}

const QPixmap* PixelArtIconEngine::largestWithin(const QSize& size) const {
    const auto found = std::find_if(pictures.rbegin(), pictures.rend(), [&](const QPixmap& p) {
        return p.width() <= size.width() && p.height() <= size.height();
    });
    return found == pictures.rend() ? nullptr : &*found;
}

QSize PixelArtIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    if (const QPixmap* picture = largestWithin(size))
        return picture->size();
    return pictures.isEmpty() ? QSize() : pictures.front().size().scaled(size, Qt::KeepAspectRatio);
}

QPixmap PixelArtIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
    if (const QPixmap* picture = largestWithin(size))
        return *picture;
    if (pictures.isEmpty() || size.isEmpty())
        return {};
    return pictures.front().scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PixelArtIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    // Chosen in the device's pixels, drawn at its own size in the middle of rect.
    const qreal ratio = painter->device()->devicePixelRatioF();
    QPixmap picture = pixmap(rect.size() * ratio, mode, state);
    picture.setDevicePixelRatio(ratio);
    const QSizeF drawn = picture.deviceIndependentSize();
    painter->drawPixmap(QPointF(rect.x() + (rect.width() - drawn.width()) / 2,
                                rect.y() + (rect.height() - drawn.height()) / 2),
                        picture);
}

QList<QSize> PixelArtIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    QList<QSize> sizes;
    for (const QPixmap& picture : pictures)
        sizes.append(picture.size());
    return sizes;
}

QString PixelArtIconEngine::key() const {
    return QStringLiteral("PixelArtIconEngine");
}

QIconEngine* PixelArtIconEngine::clone() const {
    return new PixelArtIconEngine(pictures);
}
