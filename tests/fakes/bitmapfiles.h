// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtEndian>

// A bitmap file's two headers (BITMAPFILEHEADER, BITMAPINFOHEADER) and a palette of
// paletteSize entries, all zero, for pixel data of dataSize bytes.
inline QByteArray bitmapHeaders(int width, int height, int bitCount, quint32 compression,
                                int paletteSize, qint64 dataSize) {
    QByteArray bytes(54 + 4 * paletteSize, '\0');
    char* at = bytes.data();
    at[0] = 'B';
    at[1] = 'M';
    qToLittleEndian<quint32>(bytes.size() + dataSize, at + 2);
    qToLittleEndian<quint32>(bytes.size(), at + 10);
    qToLittleEndian<quint32>(40, at + 14);
    qToLittleEndian<qint32>(width, at + 18);
    qToLittleEndian<qint32>(height, at + 22);
    qToLittleEndian<quint16>(1, at + 26);
    qToLittleEndian<quint16>(bitCount, at + 28);
    qToLittleEndian<quint32>(compression, at + 30);
    qToLittleEndian<quint32>(dataSize, at + 34);
    qToLittleEndian<quint32>(paletteSize, at + 46);
    return bytes;
}
