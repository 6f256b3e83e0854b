// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafile/dibdecoder.h"

#include "metafile/bytereader.h"
#include "metafile/embeddedimage.h"
#include "metafile/gdipalette.h"
#include "metafile/invalidmetafile.h"

#include <array>
#include <bit>

namespace {
// A bitmap in a record may be longer on one side than a picture may be, but holds no more
// pixels than the largest picture.
constexpr qint64 MaxBitmapSide = 16384;
constexpr qint64 MaxBitmapPixels = 8192 * 8192;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, Png = 5 };

// What readHeader found, already checked: height is positive, with its sign kept in topDown, and
// for depths of 1 to 8 bits palette has an entry for each index a pixel can hold.
struct Header {
    quint32 size = 0;
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bitCount = 0;
    quint32 compression = Rgb;
    quint32 colorsUsed = 0;
    std::array<quint32, 3> masks{};
    QList<QRgb> palette;
    qsizetype infoSize = 0; // header, masks and palette together
};

// Scales a masked channel to 8 bits.
int channel(quint32 pixel, quint32 mask) {
    // A zero mask has 32 trailing zeros, and shifting a 32-bit value by 32 is undefined, so it
    // must be handled first.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int width = std::popcount(mask >> shift);
    const quint32 value = (pixel & mask) >> shift;
    const quint32 max = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    // Half of max is added to round to the nearest value. For mask 0x7C00, shift is 10 and max is
    // 31, so a value of 16 gives (4080 + 15) / 31 = 132.
    return static_cast<int>((quint64(value) * 255 + max / 2) / max);
}

// The colour table of count entries: RGBQUADs (RGBTRIPLEs after a core header), or with
// DIB_PAL_COLORS 16-bit indices into the palette. Some writers give fewer entries than they
// claim; the rest stay black.
QList<QRgb> colourTable(ByteReader& r, quint32 count, bool core, quint32 usage,
                        const GdiPalette& palette) {
    QList<QRgb> table;
    if (usage == DibPalColors) {
        QList<quint16> indices;
        // Running out of bytes ends the table without an error; readHeader pads it afterwards.
        while (qsizetype(indices.size()) < qsizetype(count) && r.remaining() >= 2)
            indices.append(r.u16());
        table = palette.colourTable(indices);
    } else {
        const int entry = core ? 3 : 4;
        while (qsizetype(table.size()) < qsizetype(count) && r.remaining() >= entry) {
            const quint8 b = r.u8();
            const quint8 g = r.u8();
            const quint8 red = r.u8();
            // The fourth byte of an RGBQUAD is reserved and carries no colour.
            if (!core)
                r.skip(1);
            table.append(qRgb(red, g, b));
        }
    }
    return table;
}

Header readHeader(QByteArrayView info, quint32 usage, const GdiPalette& palette) {
    ByteReader r(info);
    Header h;
    h.size = r.u32();
    // A core header has unsigned 16-bit sides, so such a bitmap is never top-down, and its
    // compression stays Rgb.
    if (h.size == 12) {
        h.width = r.u16();
        h.height = r.u16();
        r.skip(2);
        h.bitCount = r.u16();
    } else if (h.size >= 40 && h.size <= 1024) {
        // The sides are held in 64 bits, so negating the lowest 32-bit height further down does
        // not overflow.
        h.width = r.i32();
        h.height = r.i32();
        r.skip(2);
        h.bitCount = r.u16();
        h.compression = r.u32();
        r.skip(12);
        h.colorsUsed = r.u32();
        r.skip(4);
        if (h.compression == BitFields) {
            // Masks follow a plain info header, and are part of the larger ones.
            r.seek(40);
            for (quint32& mask : h.masks)
                mask = r.u32();
        }
        // Moves to the colour table. After a 40-byte header with three 4-byte masks it starts at
        // 52; otherwise it starts where the header's own size says, past any fields not read here.
        r.seek(h.size == 40 && h.compression == BitFields ? 52 : h.size);
    } else {
        throw invalidMetafile();
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    // Both limits matter: 16384 x 4096 holds exactly the permitted number of pixels, while 16384 x
    // 4097 is refused although each side is within its limit.
    if (h.width <= 0 || h.height <= 0 || h.width > MaxBitmapSide || h.height > MaxBitmapSide ||
        h.width * h.height > MaxBitmapPixels)
        throw invalidMetafile();
    // an embedded JPEG or PNG file gives its own depth
    const bool embedded = (h.compression == Jpeg || h.compression == Png) && h.bitCount == 0;
    if (!embedded && h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
        h.bitCount != 24 && h.bitCount != 32)
        throw invalidMetafile();
    const bool core = h.size == 12;
    if (h.bitCount != 0 && h.bitCount <= 8) {
        const quint32 max = 1u << h.bitCount;
        // Zero stands for a full table, and a larger claim is cut to what the depth can address:
        // 300 colours at 8 bits become 256.
        const quint32 count = h.colorsUsed == 0 || h.colorsUsed > max ? max : h.colorsUsed;
        h.palette = colourTable(r, count, core, usage, palette);
        // Pixel values go into the image unchecked, so the table must cover every possible index:
        // 16 entries for 4 bits, even if the file supplies 3.
        while (h.palette.size() < qsizetype(max))
            h.palette.append(qRgb(0, 0, 0));
    } else {
        // A deeper bitmap's table only suggests colours for palette devices, but it lies between
        // the header and the pixels of a packed DIB.
        const qint64 entry = usage == DibPalColors ? 2 : core ? 3 : 4;
        // The product is taken in 64 bits and cut to the bytes left, so an excessive colour count
        // ends at the end of info instead of throwing.
        r.skip(std::min<qint64>(qint64(h.colorsUsed) * entry, r.remaining()));
    }
    h.infoSize = r.position();
    return h;
}

QImage decodePixels(const Header& h, QByteArrayView bits) {
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, and (120 +
    // 31) / 32 * 4 gives 16 bytes.
    const qint64 stride = (h.width * h.bitCount + 31) / 32 * 4;
    // This one check covers every row, as the loops below read through a raw pointer with no check
    // of their own.
    if (stride * h.height > bits.size())
        throw invalidMetafile();
    const int w = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    const auto* data = reinterpret_cast<const uchar*>(bits.data());
    std::array<quint32, 3> masks = h.masks;
    // Without masks in the file, 16-bit pixels hold five bits per channel and 32-bit pixels eight,
    // with blue lowest in both.
    if (h.compression != BitFields)
        masks = h.bitCount == 16 ? std::array<quint32, 3>{0x7C00, 0x03E0, 0x001F}
                                 : std::array<quint32, 3>{0xFF0000, 0xFF00, 0xFF};
    QImage image(w, height, h.bitCount <= 8 ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    if (image.isNull())
        throw invalidMetafile();
    if (h.bitCount <= 8)
        image.setColorTable(h.palette);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up bitmap the top row is stored last, so image row 0 reads stored row height
        // - 1.
        const uchar* row = data + (h.topDown ? y : height - 1 - y) * stride;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            switch (h.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
                out[x] = row[x / 8] >> (7 - x % 8) & 1;
                break;
            case 4:
                out[x] = row[x / 2] >> (x % 2 ? 0 : 4) & 0xF;
                break;
            case 8:
                out[x] = row[x];
                break;
            case 24:
                reinterpret_cast<QRgb*>(out)[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: {
                const quint32 pixel = h.bitCount == 16
                                          ? quint32(row[2 * x] | row[2 * x + 1] << 8)
                                          : quint32(row[4 * x]) | quint32(row[4 * x + 1]) << 8 |
                                                quint32(row[4 * x + 2]) << 16 |
                                                quint32(row[4 * x + 3]) << 24;
                reinterpret_cast<QRgb*>(out)[x] = qRgb(
                    channel(pixel, masks[0]), channel(pixel, masks[1]), channel(pixel, masks[2]));
                break;
            }
            }
        }
    }
    return image;
}

// Run-length encoded 8 or 4 bits per pixel. Pixels the runs skip keep palette index 0; runs
// past the right edge or the last row are dropped.
QImage decodeRle(const Header& h, QByteArrayView bits) {
    const int w = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    const bool nibbles = h.compression == Rle4;
    QImage image(w, height, QImage::Format_Indexed8);
    if (image.isNull())
        throw invalidMetafile();
    image.setColorTable(h.palette);
    image.fill(0);
    ByteReader r(bits);
    int x = 0;
    int y = 0;
    // Writes one pixel and steps right. x stops at w, so the excess of a long run is consumed
    // without wrapping into the next row.
    const auto put = [&](int index) {
        if (x < w && y < height)
            image.scanLine(h.topDown ? y : height - 1 - y)[x] = uchar(index);
        x = std::min(x + 1, w);
    };
    // Data that ends without an end-of-bitmap code is accepted, and the rows decoded so far are
    // kept.
    while (y < height && r.remaining() >= 2) {
        const quint8 count = r.u8();
        const quint8 value = r.u8();
        if (count > 0) {
            // A 4-bit run alternates the two halves of value, high half first: count 5 with 0x12
            // gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i)
                put(nibbles ? (i % 2 ? value & 0xF : value >> 4) : value);
        } else if (value == 0) {
            // End of line. y counts rows in stored order; put turns it into an image row.
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // A delta code moves right, then on by whole rows, leaving the pixels between
            // untouched. If y passes the last row, the loop ends.
            x = std::min(x + r.u8(), w);
            y += r.u8();
        } else {
            // Here value, 3 or more, counts literal pixels. Five 4-bit pixels take (5 + 1) / 2 = 3
            // bytes.
            const int bytes = nibbles ? (value + 1) / 2 : value;
            const QByteArrayView run = r.bytes(bytes);
            for (int i = 0; i < value; ++i) {
                const auto byte = static_cast<quint8>(run[nibbles ? i / 2 : i]);
                put(nibbles ? (i % 2 ? byte & 0xF : byte >> 4) : byte);
            }
            // Literal runs are padded to an even number of bytes. The pad may be absent at the end
            // of the data, whereas missing pixels make r.bytes throw.
            r.skip(std::min<qsizetype>(bytes % 2, r.remaining()));
        }
    }
    return image;
}

Dib decode(const Header& h, QByteArrayView bits) {
    // readHeader lets a depth of 0 through only for Jpeg and Png, so anything but Jpeg is Png
    // here.
    if (h.bitCount == 0)
        return {decodeEmbeddedImage(bits, h.compression == Jpeg ? "jpeg" : "png",
                                    QSize(int(h.width), int(h.height))),
                !h.topDown};
    if ((h.compression == Rle8 && h.bitCount == 8) || (h.compression == Rle4 && h.bitCount == 4))
        return {decodeRle(h, bits), !h.topDown};
    // Also catches run-length data whose depth does not match its compression, and Jpeg or Png
    // with a depth other than 0.
    if (h.compression != Rgb && !(h.compression == BitFields && h.bitCount >= 16))
        return {QImage(), !h.topDown};
    return {decodePixels(h, bits), !h.topDown};
}
} // namespace

Dib decodeDib(QByteArrayView info, QByteArrayView bits, quint32 usage, const GdiPalette& palette) {
    return decode(readHeader(info, usage, palette), bits);
}

Dib decodePackedDib(QByteArrayView packed, quint32 usage, const GdiPalette& palette) {
    const Header h = readHeader(packed, usage, palette);
    // infoSize is a reader position within packed, so it cannot exceed its size, which sliced
    // requires.
    return decode(h, packed.sliced(h.infoSize));
}
