// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIconEngine>
#include <QList>
#include <QPixmap>
#include <QString>

// An icon of pictures drawn pixel by pixel at their own sizes, which are never smoothed: a size
// it was not drawn for gets the largest picture that fits, whole and centred, as a tray host
// with an odd slot (22 x 20, say) would otherwise get a blurred one. Only below its smallest
// picture is one scaled down.
//
// The pictures are built-in ones, each decoded when it is first drawn: the notification area
// needs one size at start-up, the window manager all of them only once a window is given the
// icon.
class PixelArtIconEngine final : public QIconEngine {
public:
    // Throws Exception when a picture's size cannot be read.
    explicit PixelArtIconEngine(const QList<QString>& resourcePaths);

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    struct Picture {
        QString resourcePath;
        QSize size;
        QPixmap decoded; // null until first drawn
    };

    PixelArtIconEngine() = default;
    // The largest picture within size, or none.
    Picture* largestWithin(const QSize& size);
    static const QPixmap& decoded(Picture& picture);

    QList<Picture> pictures; // smallest first
};
