// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIconEngine>
#include <QList>
#include <QPixmap>

// An icon of pictures drawn pixel by pixel at their own sizes, which are never smoothed: a size
// it was not drawn for gets the largest picture that fits, whole and centred, as a tray host
// with an odd slot (22 x 20, say) would otherwise get a blurred one. Only below its smallest
// picture is one scaled down.
class PixelArtIconEngine final : public QIconEngine {
public:
    explicit PixelArtIconEngine(QList<QPixmap> pictures);

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    // The largest picture within size, or none.
    const QPixmap* largestWithin(const QSize& size) const;

    QList<QPixmap> pictures; // smallest first
};
