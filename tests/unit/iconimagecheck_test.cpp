// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/iconimagecheck.h"

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// The fields of a bitmap entry's header that the check reads.
struct Header {
    qint32 width;
    qint32 height; // the colour image and the mask: twice the icon's
    quint16 bitCount;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
    quint32 size = 40;
};

QByteArray infoHeader(const Header& header) {
    QByteArray bytes(40, '\0');
    char* at = bytes.data();
    qToLittleEndian<quint32>(header.size, at);
    qToLittleEndian<qint32>(header.width, at + 4);
    qToLittleEndian<qint32>(header.height, at + 8);
    qToLittleEndian<quint16>(1, at + 12);
    qToLittleEndian<quint16>(header.bitCount, at + 14);
    qToLittleEndian<quint32>(header.compression, at + 16);
    qToLittleEndian<quint32>(header.coloursUsed, at + 32);
    return bytes;
}

// A bitmap entry with the header given and dataSize bytes in all (header included), zeros
// after the header.
QByteArray bitmapData(const Header& header, int dataSize) {
    QByteArray bytes = infoHeader(header);
    bytes.resize(dataSize, '\0');
    return bytes;
}

// The start of a PNG: its signature and the IHDR chunk with the size given.
QByteArray pngData(quint32 width, quint32 height) {
    QByteArray bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    bytes.resize(16 + 13 + 4, '\0');
    qToBigEndian<quint32>(width, bytes.data() + 16);
    qToBigEndian<quint32>(height, bytes.data() + 20);
    bytes[24] = 8; // bit depth
    bytes[25] = 6; // RGBA
    return bytes;
}

// A one-entry icon file whose directory gives the side (0 for 256) and bit count; the entry's
// data size is the data's, less shortBy; trailing bytes follow the data, for a reader that goes
// past the entry to find.
QByteArray iconFile(int side, quint16 bitCount, const QByteArray& data, int shortBy = 0,
                    int trailing = 0) {
    QByteArray bytes(6 + 16, '\0');
    char* at = bytes.data();
    qToLittleEndian<quint16>(1, at + 2);
    qToLittleEndian<quint16>(1, at + 4);
    at[6] = at[7] = static_cast<char>(side);
    qToLittleEndian<quint16>(1, at + 10);
    qToLittleEndian<quint16>(bitCount, at + 12);
    qToLittleEndian<quint32>(data.size() - shortBy, at + 14);
    qToLittleEndian<quint32>(6 + 16, at + 18);
    return bytes + data + QByteArray(trailing, '\0');
}

// A 16 x 16 entry's data: header, the palette the depth needs, colour rows and mask rows.
constexpr int Size1Bit16 = 40 + 2 * 4 + 16 * 4 + 16 * 4;
constexpr int Size4Bit16 = 40 + 16 * 4 + 16 * 8 + 16 * 4;
constexpr int Size32Bit16 = 40 + 16 * 64 + 16 * 4;
constexpr int Size32Bit256 = 40 + 256 * 1024 + 256 * 32;

struct FitCase {
    const char* name;
    QByteArray file;
    bool fits;
};
void PrintTo(const FitCase& row, std::ostream* out) {
    *out << row.name;
}

class IconImageFit : public testing::TestWithParam<FitCase> {};

TEST_P(IconImageFit, AcceptsOnlyTheDirectorysSizeWithinTheEntry) {
    QByteArray bytes = GetParam().file;
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(iconImageFits(buffer, 0), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, IconImageFit,
    testing::Values(
        // the usual depths, each exactly as long as its pixels, mask and palette
        FitCase{"OneBit", iconFile(16, 1, bitmapData({16, 32, 1}, Size1Bit16)), true},
        FitCase{"FourBit", iconFile(16, 4, bitmapData({16, 32, 4}, Size4Bit16)), true},
        FitCase{"ThirtyTwoBit", iconFile(16, 32, bitmapData({16, 32, 32}, Size32Bit16)), true},
        // a palette shorter than the depth allows takes less room
        FitCase{"FewerColours", iconFile(16, 4, bitmapData({16, 32, 4, 0, 2}, Size4Bit16 - 14 * 4)),
                true},
        // a header bit count of 0 takes the directory's
        FitCase{"DepthFromDirectory", iconFile(16, 1, bitmapData({16, 32, 0}, Size1Bit16)), true},
        // a size byte of 0 is 256
        FitCase{"Side256", iconFile(0, 32, bitmapData({256, 512, 32}, Size32Bit256)), true},
        FitCase{"PngOfItsSize", iconFile(16, 32, pngData(16, 16)), true},
        FitCase{"Png256", iconFile(0, 32, pngData(256, 256)), true},
        // the header claims far more than the directory and the 176 bytes of data hold: Qt
        // would read 65535 x 65535 pixels where the directory says 0
        FitCase{"HeaderClaims65535", iconFile(16, 1, bitmapData({65535, 131070, 1}, Size1Bit16)),
                false},
        FitCase{"Side256HeaderClaims65535", iconFile(0, 32, bitmapData({65535, 131070, 32}, 176)),
                false},
        FitCase{"HeaderSmallerThanDirectory", iconFile(32, 1, bitmapData({16, 32, 1}, Size1Bit16)),
                false},
        // without the mask's half the mask would be read from beyond the pixels
        FitCase{"HeightNotDoubled", iconFile(16, 1, bitmapData({16, 16, 1}, Size1Bit16)), false},
        // the PNG's own size decides what Qt allocates
        FitCase{"PngClaims8000", iconFile(16, 32, pngData(8000, 8000)), false},
        FitCase{"PngSmallerThanDirectory", iconFile(32, 32, pngData(16, 16)), false},
        FitCase{"PngCutBeforeItsSize", iconFile(16, 32, pngData(16, 16).left(20)), false},
        // Qt reads the pixels on past the entry's end, into whatever follows
        FitCase{"MaskBeyondEntry", iconFile(16, 1, bitmapData({16, 32, 1}, Size1Bit16), 1, 64),
                false},
        FitCase{"PixelsBeyondEntry",
                iconFile(16, 32, bitmapData({16, 32, 32}, Size32Bit16), 1024, 1024), false},
        FitCase{"PaletteBeyondEntry",
                iconFile(16, 8, bitmapData({16, 32, 8}, 40 + 16 * 16 + 16 * 4), 0, 1024), false},
        // kinds Qt does not decode as such
        FitCase{"SixteenBit", iconFile(16, 16, bitmapData({16, 32, 16}, 40 + 16 * 32 + 64)), false},
        FitCase{"RunLength", iconFile(16, 8, bitmapData({16, 32, 8, 1}, 40 + 1024 + 256 + 64)),
                false},
        FitCase{"PaletteOver256",
                iconFile(16, 8, bitmapData({16, 32, 8, 0, 257}, 40 + 257 * 4 + 256 + 64)), false},
        // Qt reads the palette right after 40 bytes, whatever the header's size says
        FitCase{"LongerHeader", iconFile(16, 32, bitmapData({16, 32, 32, 0, 0, 108}, 2000)), false},
        FitCase{"HeaderCutShort", iconFile(16, 32, bitmapData({16, 32, 32}, 30)), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
