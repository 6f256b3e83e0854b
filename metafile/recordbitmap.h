// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>

class ByteReader;
class GdiPalette;

// A bitmap an EMF bitmap record carries: how its colours are given, its header and its bits.
struct RecordBitmap {
    quint32 usage = 0;
    QByteArrayView info; // empty: the record has no bitmap
    QByteArrayView bits;
};

// Reads the usage, then the offsets and sizes of the header and bits (from the record's start),
// and takes both out of the record; throws when they lie outside it.
RecordBitmap readRecordBitmap(ByteReader& r);
// The same for the records that give the usage after the offsets and sizes (StretchDIBits,
// SetDIBitsToDevice).
RecordBitmap readRecordBitmapUsageLast(ByteReader& r);
// The decoded image, its DIB_PAL_COLORS through the palette; null when there is no bitmap.
QImage decodeRecordBitmap(const RecordBitmap& bitmap, const GdiPalette& palette);
