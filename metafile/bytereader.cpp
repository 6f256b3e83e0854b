// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/bytereader.h"

#include "metafile/invalidmetafile.h"

#include <cstring>

// Reads numbers from a byte range by moving a cursor. The numeric reads, skip and bytes all go
// through take, which checks the count before it moves pos, so a read that throws leaves the
// position as it was. seek places the cursor directly, and slice neither uses nor moves it.
void ByteReader::seek(qsizetype offset) {
    if (offset < 0 || offset > data.size())
        throw invalidMetafile();
    pos = offset;
}

void ByteReader::skip(qsizetype count) {
    take(count);
}

const uchar* ByteReader::take(qsizetype count) {
    if (count < 0 || count > remaining())
        throw invalidMetafile();
    const auto* start = reinterpret_cast<const uchar*>(data.data()) + pos;
    pos += count;
    return start;
}

quint8 ByteReader::u8() {
    return *take(1);
}

quint16 ByteReader::u16() {
    const uchar* p = take(2);
    return static_cast<quint16>(p[0] | p[1] << 8);
}

quint32 ByteReader::u32() {
    const uchar* p = take(4);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

float ByteReader::f32() {
    const quint32 bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArrayView ByteReader::bytes(qsizetype count) {
    const uchar* start = take(count);
    return QByteArrayView(start, count);
}

QByteArrayView ByteReader::slice(qint64 offset, qint64 count) const {
    // count is compared with the room left after offset, because offset + count could overflow for
    // large values.
    if (offset < 0 || count < 0 || offset > data.size() || count > data.size() - offset)
        throw invalidMetafile();
    return data.sliced(offset, count);
}
