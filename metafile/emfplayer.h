// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QPainter>
#include <QRectF>
#include <QSize>

// An enhanced metafile, EMF+ dual files included (their EMF+ comments are skipped and the EMF
// records drawn). The constructor checks the header and walks the whole record chain, so a broken
// or truncated file is refused before anything is drawn.
class EmfPlayer {
public:
    static constexpr qsizetype MinHeaderSize = 88;

    // Whether the bytes start with an EMF header record.
    static bool recognises(QByteArrayView bytes);

    explicit EmfPlayer(QByteArrayView bytes);

    // The frame at 96 dpi. When the bounds agree with the frame they are used instead: they
    // give the exact device pixels the picture was made in (a bitmap is then shown 1:1).
    QSize naturalSize() const { return size; }
    void play(QPainter& painter, QSize target) const;

private:
    QByteArrayView data;
    quint16 handleCount = 0;
    QSizeF pixelsPerMm;
    QRectF source; // the device-pixel area shown
    QSize size;
};
