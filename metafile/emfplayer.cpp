// SPDX-License-Identifier: GPL-3.0-or-later
#include "emfplayer.h"

#include "bytereader.h"
#include "emfrecords.h"
#include "invalidmetafile.h"
#include "metafilepicture.h"

#include <cmath>

namespace {
// Far more records than any real picture has; a file with more is taken as broken.
constexpr qsizetype MaxRecords = 1 << 22;
constexpr quint32 HeaderType = 1;
constexpr quint32 EofType = 14;
constexpr quint32 Signature = 0x464D4520;

struct Box {
    qint32 left, top, right, bottom;
};

Box readBox(ByteReader& r) {
    Box box;
    box.left = r.i32();
    box.top = r.i32();
    box.right = r.i32();
    box.bottom = r.i32();
    return box;
}

// Calls visit for each record after the header up to EOF; throws when the chain leaves the buffer
// or never ends.
template <typename Visit> void walkRecords(QByteArrayView data, Visit&& visit) {
    ByteReader r(data);
    for (qsizetype count = 0;; ++count) {
        if (count > MaxRecords)
            throw invalidMetafile();
        const qsizetype start = r.position();
        const quint32 type = r.u32();
        const quint32 size = r.u32();
        if (size < 8 || size % 4 != 0)
            throw invalidMetafile();
        const QByteArrayView record = r.slice(start, size);
        if (type == EofType)
            return;
        if (start > 0)
            visit(type, record);
        r.seek(start + qsizetype(size));
    }
}

bool close(double a, double b, double tolerance) {
    return std::abs(a - b) <= tolerance;
}
} // namespace

bool EmfPlayer::recognises(QByteArrayView bytes) {
    if (bytes.size() < MinHeaderSize)
        return false;
    ByteReader r(bytes);
    const quint32 type = r.u32();
    r.seek(40);
    return type == HeaderType && r.u32() == Signature;
}

EmfPlayer::EmfPlayer(QByteArrayView bytes) : data(bytes) {
    if (!recognises(bytes))
        throw invalidMetafile();
    ByteReader r(bytes);
    r.skip(4);
    const quint32 headerSize = r.u32();
    const Box bounds = readBox(r);
    const Box frame = readBox(r);
    r.seek(48);
    handleCount = r.u16();
    r.seek(72);
    const qint32 deviceWidth = r.i32();
    const qint32 deviceHeight = r.i32();
    const qint32 mmWidth = r.i32();
    const qint32 mmHeight = r.i32();
    if (headerSize < MinHeaderSize)
        throw invalidMetafile();
    walkRecords(data, [](quint32, QByteArrayView) {});

    // A reference device that gives no size is taken as a 96 dpi screen.
    pixelsPerMm = deviceWidth > 0 && deviceHeight > 0 && mmWidth > 0 && mmHeight > 0
                      ? QSizeF(double(deviceWidth) / mmWidth, double(deviceHeight) / mmHeight)
                      : QSizeF(96 / 25.4, 96 / 25.4);
    const double frameWidth = double(frame.right) - frame.left;
    const double frameHeight = double(frame.bottom) - frame.top;
    const QRectF frameInDevice(
        frame.left * pixelsPerMm.width() / 100, frame.top * pixelsPerMm.height() / 100,
        frameWidth * pixelsPerMm.width() / 100, frameHeight * pixelsPerMm.height() / 100);
    const QRectF boundsRect(QPointF(bounds.left, bounds.top),
                            QPointF(double(bounds.right) + 1, double(bounds.bottom) + 1));
    const double tolerance =
        std::max(2.0, 0.02 * std::max(boundsRect.width(), boundsRect.height()));
    const bool boundsAgree = boundsRect.width() > 0 && boundsRect.height() > 0 &&
                             close(frameInDevice.left(), boundsRect.left(), tolerance) &&
                             close(frameInDevice.top(), boundsRect.top(), tolerance) &&
                             close(frameInDevice.right(), boundsRect.right(), tolerance) &&
                             close(frameInDevice.bottom(), boundsRect.bottom(), tolerance);
    if (boundsAgree) {
        source = boundsRect;
        size = QSize(static_cast<int>(std::min(boundsRect.width(), 1e6)),
                     static_cast<int>(std::min(boundsRect.height(), 1e6)));
    } else {
        if (frameWidth <= 0 || frameHeight <= 0)
            throw invalidMetafile();
        source = frameInDevice;
        size = QSize(static_cast<int>(std::min(std::round(frameWidth * 96 / 2540), 1e6)),
                     static_cast<int>(std::min(std::round(frameHeight * 96 / 2540), 1e6)));
    }
    checkPictureSize(size);
}

void EmfPlayer::play(QPainter& painter, QSize target) const {
    const QTransform deviceToOutput(target.width() / source.width(), 0, 0,
                                    target.height() / source.height(),
                                    -source.left() * target.width() / source.width(),
                                    -source.top() * target.height() / source.height());
    DeviceContext dc(deviceToOutput, pixelsPerMm);
    GdiCanvas canvas(painter, dc, target);
    EmfRecords records(canvas, handleCount);
    walkRecords(data, [&](quint32 type, QByteArrayView record) { records.play(type, record); });
}
