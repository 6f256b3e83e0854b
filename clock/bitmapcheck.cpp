// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/bitmapcheck.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <cstdlib>

namespace {

constexpr int FileHeaderSize = 14;
constexpr int CoreHeaderSize = 12; // the OS/2 1.x header, with 16-bit sizes
constexpr int LargestHeaderSize = 124;
constexpr qint64 BlockSize = 64 * 1024;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

quint16 word(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 dword(const QByteArray& bytes, int at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Walks the run-length data to its end-of-bitmap mark. Data that runs out before it has been
// cut short, unless every row is already full (some writers leave the mark out). A run, an
// absolute run or a move that leaves its row or the image is broken too: Qt would clip it and
// show the picture as if it were whole.
bool runLengthComplete(QIODevice& file, qint64 width, qint64 height, bool fourBit) {
    // a block at a time: a read per two-byte record would cost as much as Qt's whole decoding
    QByteArray block;
    qsizetype at = 0;
    const auto next = [&]() -> int {
        if (at == block.size()) {
            block = file.read(BlockSize);
            at = 0;
            if (block.isEmpty())
                return -1;
        }
        return static_cast<uchar>(block[at++]);
    };
    // pixels go to rows 0 .. height - 1 only; the position may rest just past the last one
    const auto fits = [&](qint64 x, qint64 y, qint64 pixels) {
        return pixels == 0 ? x <= width && y <= height : x + pixels <= width && y < height;
    };

    qint64 x = 0;
    qint64 y = 0;
    for (;;) {
        const int count = next();
        const int code = count < 0 ? -1 : next();
        if (code < 0)
            break;
        if (count != 0) {
            // a run of one colour
            if (!fits(x, y, count))
                return false;
            x += count;
        } else if (code == 0) {
            x = 0;
            ++y;
            if (!fits(x, y, 0))
                return false;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            const int dx = next();
            const int dy = next();
            if (dy < 0 || !fits(x + dx, y + dy, 0))
                return false;
            x += dx;
            y += dy;
        } else {
            // code pixels given one by one, padded to a whole 16-bit word
            if (!fits(x, y, code))
                return false;
            const int bytes = fourBit ? (code + 1) / 2 : code;
            for (int i = 0; i < bytes + (bytes & 1); ++i)
                if (next() < 0)
                    return false;
            x += code;
        }
    }
    return y >= height || (y == height - 1 && x >= width);
}

} // namespace

bool bitmapComplete(QIODevice& file, int maxSide) {
    const qint64 fileSize = file.size();
    if (!file.seek(0))
        return false;
    const QByteArray head = file.read(FileHeaderSize + LargestHeaderSize);
    if (head.size() < FileHeaderSize + 4 || !head.startsWith("BM"))
        return false;
    const qint64 dataOffset = dword(head, 10);
    const qint64 headerSize = dword(head, FileHeaderSize);
    const bool core = headerSize == CoreHeaderSize;
    // a header too short for the fields read below, or cut off by the end of the file
    if ((!core && headerSize < 16) ||
        head.size() < FileHeaderSize + qMin<qint64>(headerSize, LargestHeaderSize))
        return false;

    const int at = FileHeaderSize + 4;
    const qint64 width = core ? word(head, at) : static_cast<qint32>(dword(head, at));
    const qint64 signedHeight =
        core ? word(head, at + 2) : static_cast<qint32>(dword(head, at + 4));
    const int bitCount = word(head, core ? at + 6 : at + 10);
    const quint32 compression = core || headerSize < 20 ? Rgb : dword(head, at + 12);
    const qint64 height = std::llabs(signedHeight);
    if (width <= 0 || height == 0 || width > maxSide || height > maxSide ||
        dataOffset < FileHeaderSize + headerSize || dataOffset >= fileSize)
        return false;

    switch (compression) {
    case Rgb:
    case BitFields: {
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        return stride > 0 && dataOffset + stride * height <= fileSize;
    }
    case Rle8:
    case Rle4:
        // run-length bitmaps are stored bottom-up only
        return signedHeight > 0 && bitCount == (compression == Rle8 ? 8 : 4) &&
               file.seek(dataOffset) && runLengthComplete(file, width, height, compression == Rle4);
    default:
        return false; // PNG, JPEG and other content Qt does not decode
    }
}
