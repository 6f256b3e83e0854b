// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/recordbitmap.h"

#include "metafile/bytereader.h"
#include "metafile/dibdecoder.h"

namespace {
constexpr quint32 DibPalColors = 1;
} // namespace

RecordBitmap readRecordBitmap(ByteReader& r) {
    RecordBitmap bitmap;
    bitmap.usage = r.u32();
    const quint32 offBmi = r.u32();
    const quint32 cbBmi = r.u32();
    const quint32 offBits = r.u32();
    const quint32 cbBits = r.u32();
    if (cbBmi != 0) {
        bitmap.info = r.slice(offBmi, cbBmi);
        bitmap.bits = r.slice(offBits, cbBits);
    }
    return bitmap;
}

std::optional<QImage> decodeRecordBitmap(const RecordBitmap& bitmap) {
    if (bitmap.usage == DibPalColors)
        return std::nullopt;
    if (bitmap.info.isEmpty())
        return QImage();
    return decodeDib(bitmap.info, bitmap.bits).image;
}
