// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Little-endian reads over a byte range. Every read is checked against the range, and a read
// past its end throws "Metafile is not valid", so a parser never sees a byte it does not own.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : data(bytes) {}

    qsizetype size() const { return data.size(); }
    qsizetype position() const { return pos; }
    qsizetype remaining() const { return data.size() - pos; }
    bool atEnd() const { return pos >= data.size(); }

    void seek(qsizetype offset);
    void skip(qsizetype count);
    quint8 u8();
    quint16 u16();
    qint16 i16() { return static_cast<qint16>(u16()); }
    quint32 u32();
    qint32 i32() { return static_cast<qint32>(u32()); }
    float f32();
    QByteArrayView bytes(qsizetype count);
    // The part [offset, offset + count) of the whole range, checked.
    QByteArrayView slice(qint64 offset, qint64 count) const;

private:
    const uchar* take(qsizetype count);

    QByteArrayView data;
    qsizetype pos = 0;
};
