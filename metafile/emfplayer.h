// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QPainter>
#include <QRectF>
#include <QSize>

// An enhanced metafile, EMF+ dual files included (their EMF+ comments are skipped and the EMF
// records drawn); a file whose EMF+ header says EMF+ only is refused. The constructor checks the
// header and walks the whole record chain, so a broken or truncated file is refused before
// anything is drawn.
class EmfPlayer {
public:
    static constexpr qsizetype MinHeaderSize = 88;

    // Whether the bytes start with an EMF header record.
    static bool recognises(QByteArrayView bytes);

    explicit EmfPlayer(QByteArrayView bytes);

    // The frame at 96 dpi, as on a 96 dpi screen, whatever the reference device's resolution;
    // without a frame, the bounds read through the reference device.
    QSize naturalSize() const { return size; }
    void play(QPainter& painter, QSize target) const;

private:
    QByteArrayView data;
    quint16 handleCount = 0;
    QSizeF pixelsPerMm;
    QRectF source; // the device-pixel area shown
    QSize size;
};
