// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/emfplayer.h"

#include "metafile/bytereader.h"
#include "metafile/emfrecords.h"
#include "metafile/invalidmetafile.h"
#include "metafile/metafilepicture.h"

#include <cmath>
#include <optional>

namespace {
// Far more records than any real picture has; a file with more is taken as broken.
constexpr qsizetype MaxRecords = 1 << 22;
constexpr quint32 HeaderType = 1;
constexpr quint32 EofType = 14;
constexpr quint32 CommentType = 70;
constexpr quint32 Signature = 0x464D4520;
constexpr quint32 EmfPlusSignature = 0x2B464D45;
constexpr quint16 EmfPlusHeaderType = 0x4001;
constexpr quint16 EmfPlusDualFlag = 0x1;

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

// For an EMR_COMMENT that holds the EMF+ header: whether the file is dual (its EMF records draw
// the picture too) or EMF+ only. Nothing for other comments.
std::optional<bool> emfPlusDual(QByteArrayView record) {
    ByteReader r(record);
    r.skip(8);
    if (r.remaining() < 4 + 4 + 12 || r.u32() < 4 || r.u32() != EmfPlusSignature)
        return std::nullopt;
    const quint16 type = r.u16();
    const quint16 flags = r.u16();
    if (type != EmfPlusHeaderType)
        return std::nullopt;
    return (flags & EmfPlusDualFlag) != 0;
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
    // The EMR_HEADER fields in their order; the optional extensions after them are not needed.
    ByteReader r(bytes);
    r.skip(4); // Type
    const quint32 headerSize = r.u32();
    const Box bounds = readBox(r);
    const Box frame = readBox(r);
    r.skip(4 + 4 + 4 + 4); // Signature, Version, Bytes, Records
    handleCount = r.u16();
    r.skip(2 + 4 + 4 + 4); // Reserved, nDescription, offDescription, nPalEntries
    const qint32 deviceWidth = r.i32();
    const qint32 deviceHeight = r.i32();
    const qint32 mmWidth = r.i32();
    const qint32 mmHeight = r.i32();
    if (headerSize < MinHeaderSize)
        throw invalidMetafile();
    bool emfPlusOnly = false;
    bool emfPlusHeaderSeen = false;
    walkRecords(data, [&](quint32 type, QByteArrayView record) {
        if (emfPlusHeaderSeen || type != CommentType)
            return;
        if (const std::optional<bool> dual = emfPlusDual(record)) {
            emfPlusHeaderSeen = true;
            emfPlusOnly = !*dual;
        }
    });
    // Its drawing is all in EMF+ records, which this player does not draw: a white picture
    // would pass for the file's content.
    if (emfPlusOnly)
        throw invalidMetafile();

    // A reference device that gives no size is taken as a 96 dpi screen.
    pixelsPerMm = deviceWidth > 0 && deviceHeight > 0 && mmWidth > 0 && mmHeight > 0
                      ? QSizeF(double(deviceWidth) / mmWidth, double(deviceHeight) / mmHeight)
                      : QSizeF(96 / 25.4, 96 / 25.4);
    const double frameWidth = double(frame.right) - frame.left;
    const double frameHeight = double(frame.bottom) - frame.top;
    QSizeF millimetres(frameWidth / 100, frameHeight / 100);
    if (frameWidth > 0 && frameHeight > 0) {
        source = QRectF(
            frame.left * pixelsPerMm.width() / 100, frame.top * pixelsPerMm.height() / 100,
            millimetres.width() * pixelsPerMm.width(), millimetres.height() * pixelsPerMm.height());
    } else {
        // Without a frame, the bounds in the reference device's pixels give the size.
        source = QRectF(QPointF(bounds.left, bounds.top),
                        QPointF(double(bounds.right) + 1, double(bounds.bottom) + 1));
        millimetres =
            QSizeF(source.width() / pixelsPerMm.width(), source.height() / pixelsPerMm.height());
        if (source.width() <= 0 || source.height() <= 0)
            throw invalidMetafile();
    }
    size = QSize(static_cast<int>(std::min(std::round(millimetres.width() * 96 / 25.4), 1e6)),
                 static_cast<int>(std::min(std::round(millimetres.height() * 96 / 25.4), 1e6)));
    checkPictureSize(size);
}

void EmfPlayer::play(QPainter& painter, QSize target) const {
    const QTransform deviceToOutput(target.width() / source.width(), 0, 0,
                                    target.height() / source.height(),
                                    -source.left() * target.width() / source.width(),
                                    -source.top() * target.height() / source.height());
    DeviceContext dc(deviceToOutput, pixelsPerMm);
    WorkBudget budget;
    GdiCanvas canvas(painter, dc, target, budget);
    EmfRecords records(canvas, handleCount);
    walkRecords(data, [&](quint32 type, QByteArrayView record) { records.play(type, record); });
}
