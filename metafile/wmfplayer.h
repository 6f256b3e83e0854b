// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QPainter>
#include <QRectF>
#include <QSize>

// A Windows metafile, placeable or not. The constructor checks the header and walks the whole
// record chain, so a broken or truncated file is refused before anything is drawn.
class WmfPlayer {
public:
    // Whether the bytes start like a WMF (placeable key, or a plausible plain header).
    static bool recognises(QByteArrayView bytes);

    explicit WmfPlayer(QByteArrayView bytes);

    // Placeable: the bounding box at its units per inch, shown at 96 dpi. Otherwise the window
    // extent the file sets, one logical unit to a pixel.
    QSize naturalSize() const { return size; }
    // Draws the picture's window into (0, 0, target).
    void play(QPainter& painter, QSize target) const;

private:
    // Where a first, recorded pass draws, in target pixels.
    QRectF drawnArea(QSize target) const;
    // Plays the records with fit after the window mapping; gives the area drawn.
    QRectF replay(QPainter& painter, QSize target, const QTransform& fit) const;

    QByteArrayView data;
    qsizetype firstRecord = 0;
    quint16 objectCount = 0;
    bool placeable = false;
    QRectF window;
    QSize size;
};
