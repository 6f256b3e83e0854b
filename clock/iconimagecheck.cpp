// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/iconimagecheck.h"

#include "clock/iconfields.h"

#include <QByteArray>
#include <QIODevice>

namespace {

using namespace iconfields;

constexpr int InfoHeaderSize = 40;
constexpr int PngSignatureSize = 8;
// Ends at byte 29, just after the IHDR data; the chunk's checksum is not read.
constexpr int PngHeaderEnd = PngSignatureSize + 8 + 13; // the IHDR chunk's length, type, data

// The size test comes first, so the reads at 16 and 20 stay inside head. PNG stores its numbers
// big-endian, unlike the icon directory.
bool pngFits(const QByteArray& head, int width, int height) {
    return head.size() >= PngHeaderEnd && head.mid(PngSignatureSize + 4, 4) == "IHDR" &&
           qFromBigEndian<quint32>(head.constData() + 16) == quint32(width) &&
           qFromBigEndian<quint32>(head.constData() + 20) == quint32(height);
}

// The colour bits, mask bits and palette of a bitmap entry: the XOR image and the AND mask,
// both bottom-up, fill a height twice the icon's.
bool bitmapFits(const QByteArray& head, int width, int height, int directoryBitCount,
                qint64 dataSize) {
    // Once 40 bytes are known to be there, every field read below, the last ending at byte 36, is
    // inside head.
    if (head.size() < InfoHeaderSize || dword(head.constData()) != InfoHeaderSize)
        return false;
    const auto headerWidth = static_cast<qint32>(dword(head.constData() + 4));
    const auto headerHeight = static_cast<qint32>(dword(head.constData() + 8));
    const int bitCount =
        word(head.constData() + 14) != 0 ? word(head.constData() + 14) : directoryBitCount;
    const quint32 compression = dword(head.constData() + 16);
    const quint32 coloursUsed = dword(head.constData() + 32);
    // A 32 x 32 icon must say 64 here; a negative height, which marks a top-down bitmap, never
    // matches.
    if (headerWidth != width || headerHeight != 2 * height || compression != 0)
        return false;
    qint64 colours = 0;
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
        // Zero means a full palette: 1 << 4 gives 16 colours at 4 bits.
        colours = coloursUsed != 0 ? coloursUsed : 1 << bitCount;
        if (colours > 256)
            return false;
        break;
    case 24:
    case 32:
        break;
    default:
        return false; // Qt shows 16-bit and other depths as nothing, or wrongly
    }
    // Rows are padded to whole 4-byte units: 17 pixels at 4 bits are 68 bits, so 12 bytes, and
    // their mask row takes 4.
    const qint64 colourStride = (qint64{width} * bitCount + 31) / 32 * 4;
    const qint64 maskStride = (qint64{width} + 31) / 32 * 4;
    // For 32 x 32 at 8 bits with a full palette: 40 + 1024 + (32 + 4) * 32 = 2216 bytes needed.
    return InfoHeaderSize + colours * 4 + (colourStride + maskStride) * height <= dataSize;
}

} // namespace

bool iconImageFits(QIODevice& file, int entry) {
    if (!file.seek(DirectorySize + qint64{entry} * EntrySize))
        return false;
    const QByteArray fields = file.read(EntrySize);
    if (fields.size() != EntrySize)
        return false;
    const int width = side(fields[0]);
    const int height = side(fields[1]);
    const qint64 dataSize = dword(fields.constData() + 8);
    if (!file.seek(dword(fields.constData() + 12)))
        return false;
    // 40 bytes serve both checks, as a PNG needs only 29; shorter data gives a shorter head, which
    // both refuse.
    const QByteArray head = file.read(qMin<qint64>(dataSize, InfoHeaderSize));
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return pngFits(head, width, height);
    return bitmapFits(head, width, height, word(fields.constData() + 6), dataSize);
}
