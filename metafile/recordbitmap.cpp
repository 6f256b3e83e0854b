// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/recordbitmap.h"

#include "metafile/bytereader.h"
#include "metafile/dibdecoder.h"

namespace {
// Reads where a record keeps its bitmap, takes views of the header and bits, and decodes them on
// request. The two readers differ only in whether the usage comes before or after the four place
// fields.
void readPlace(ByteReader& r, RecordBitmap& bitmap) {
    const quint32 offBmi = r.u32();
    const quint32 cbBmi = r.u32();
    const quint32 offBits = r.u32();
    const quint32 cbBits = r.u32();
    // With no header size the offsets are not followed, and the empty info later decodes to a null
    // image.
    if (cbBmi != 0) {
        bitmap.info = r.slice(offBmi, cbBmi);
        bitmap.bits = r.slice(offBits, cbBits);
    }
}
} // namespace

RecordBitmap readRecordBitmap(ByteReader& r) {
    RecordBitmap bitmap;
    bitmap.usage = r.u32();
    readPlace(r, bitmap);
    return bitmap;
}

RecordBitmap readRecordBitmapUsageLast(ByteReader& r) {
    RecordBitmap bitmap;
    readPlace(r, bitmap);
    bitmap.usage = r.u32();
    return bitmap;
}

QImage decodeRecordBitmap(const RecordBitmap& bitmap, const GdiPalette& palette) {
    if (bitmap.info.isEmpty())
        return QImage();
    return decodeDib(bitmap.info, bitmap.bits, bitmap.usage, palette).image;
}
