// SPDX-License-Identifier: GPL-3.0-or-later
// StretchDIBits of BI_PNG and BI_JPEG bitmaps: the bits are a whole PNG or JPEG file, drawn as
// the bitmap when it is of the header's size, left out otherwise.
#include "metafile/metafileimage.h"
#include "tests/fakes/metafiles.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

constexpr quint32 BiJpeg = 4;
constexpr quint32 BiPng = 5;

// A 2 x 2 picture, top row blue, white; bottom row red, green; each pixel as a 4 x 4 block so
// that JPEG keeps its colours near.
QByteArray encoded(const char* format) {
    QImage image(8, 8, QImage::Format_RGB32);
    const QRgb colours[2][2] = {{qRgb(0, 0, 255), qRgb(255, 255, 255)},
                                {qRgb(255, 0, 0), qRgb(0, 255, 0)}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, colours[y / 4][x / 4]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

// StretchDIBits of the file as the bits of a header with the size and compression given, over
// the whole picture.
QByteArray stretchDibits(const QByteArray& file, quint32 compression, qint32 side) {
    QByteArray padded = file;
    padded.resize((file.size() + 3) / 4 * 4, '\0');
    std::vector<quint32> words{0, 0, 99, 99, 0, 0, 0, 0, quint32(side), quint32(side), 80, 40, 120,
                               quint32(padded.size()), 0, 0x00CC0020, 100, 100,
                               // BITMAPINFOHEADER: no bit count, the file's size as the image's
                               40, quint32(side), quint32(side), 1, compression,
                               quint32(file.size()), 0, 0, 0, 0};
    for (qsizetype i = 0; i < padded.size(); i += 4)
        words.push_back(qFromLittleEndian<quint32>(padded.constData() + i));
    EmfBuilder emf;
    emf.record(EmrStretchDiBits, words);
    return emf.bytes();
}

struct EmbeddedCase {
    const char* name;
    std::function<QByteArray()> file;
    bool drawn;
    int tolerance;
};
void PrintTo(const EmbeddedCase& row, std::ostream* out) {
    *out << row.name;
}

class EmbeddedImage : public testing::TestWithParam<EmbeddedCase> {};

TEST_P(EmbeddedImage, IsDrawnUprightOnlyAtTheHeadersSize) {
    const QImage image = renderMetafile(GetParam().file());
    const struct {
        int x, y;
        QRgb colour;
    } quadrants[] = {{25, 25, qRgb(0, 0, 255)},
                     {75, 25, qRgb(255, 255, 255)},
                     {25, 75, qRgb(255, 0, 0)},
                     {75, 75, qRgb(0, 255, 0)}};
    for (const auto& q : quadrants) {
        const QRgb want = GetParam().drawn ? q.colour : qRgb(255, 255, 255);
        const QRgb got = image.pixel(q.x, q.y);
        const int tolerance = GetParam().tolerance;
        EXPECT_TRUE(std::abs(qRed(got) - qRed(want)) <= tolerance &&
                    std::abs(qGreen(got) - qGreen(want)) <= tolerance &&
                    std::abs(qBlue(got) - qBlue(want)) <= tolerance)
            << "at (" << q.x << "," << q.y << ") got " << std::hex << got;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, EmbeddedImage,
    testing::Values(
        EmbeddedCase{"Png", [] { return stretchDibits(encoded("PNG"), BiPng, 8); }, true, 0},
        EmbeddedCase{"Jpeg", [] { return stretchDibits(encoded("JPEG"), BiJpeg, 8); }, true, 8},
        // the header's size is the memory allowed: a file of another size is left out
        EmbeddedCase{"PngLargerThanItsHeader",
                     [] { return stretchDibits(encoded("PNG"), BiPng, 4); }, false, 0},
        EmbeddedCase{"JpegSmallerThanItsHeader",
                     [] { return stretchDibits(encoded("JPEG"), BiJpeg, 16); }, false, 0},
        // a PNG under BI_JPEG is not what the header says
        EmbeddedCase{"PngMarkedJpeg", [] { return stretchDibits(encoded("PNG"), BiJpeg, 8); },
                     false, 0},
        EmbeddedCase{"Garbage", [] { return stretchDibits(QByteArray(64, '\x5a'), BiPng, 8); },
                     false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
