// SPDX-License-Identifier: GPL-3.0-or-later
// EMR_MASKBLT and EMR_PLGBLT against what GDI draws, over a picture black on the left half and
// white on the right, with a yellow brush selected.
#include "tests/unit/drawncase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// A bitmap as header and bits words; empty for none.
struct Bitmap {
    std::vector<quint32> info;
    std::vector<quint32> bits;
};

Bitmap bitmap(qint32 width, qint32 height, quint16 bitCount, std::vector<quint32> palette,
              std::vector<quint32> rows) {
    Bitmap b{{40, quint32(width), quint32(height), 1 | quint32(bitCount) << 16, 0, 0, 0, 0,
              quint32(palette.size()), 0},
             std::move(rows)};
    b.info.insert(b.info.end(), palette.begin(), palette.end());
    return b;
}

// 4 x 4, 24 bits, every pixel cyan (blue, green, red: FF, FF, 00): each row three words.
Bitmap cyan4() {
    const quint8 row[12] = {0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0};
    std::vector<quint32> rows;
    for (int y = 0; y < 4; ++y)
        for (int w = 0; w < 3; ++w)
            rows.push_back(qFromLittleEndian<quint32>(row + 4 * w));
    return bitmap(4, 4, 24, {}, rows);
}
// 4 x 4, one bit: the left two columns set (palette black, white).
const Bitmap LeftHalfMask = bitmap(4, 4, 1, {0x000000, 0xFFFFFF}, {0xC0, 0xC0, 0xC0, 0xC0});
// 2 x 2, 24 bits: top row blue, yellow; bottom row red, green.
const Bitmap Quadrants = bitmap(2, 2, 24, {}, {0x00FF0000, 0x000000FF, 0x000000FF, 0x0000FFFF});
// 2 x 2, one bit: only the top-left pixel set (rows bottom first).
const Bitmap TopLeftMask = bitmap(2, 2, 1, {0x000000, 0xFFFFFF}, {0x00, 0x80});

// The usage and the offsets and sizes of each bitmap, then the bitmaps themselves after the
// fixed fields (headerWords of them, the record's type and size included).
void appendBitmaps(std::vector<quint32>& words, quint32 headerWords, const Bitmap& source,
                   const Bitmap& mask, std::initializer_list<quint32> maskPlace) {
    quint32 at = 4 * headerWords;
    const auto place = [&](const Bitmap& b, std::vector<quint32>& out) {
        const quint32 infoSize = 4 * quint32(b.info.size());
        const quint32 bitsSize = 4 * quint32(b.bits.size());
        out.insert(out.end(),
                   {0, infoSize ? at : 0, infoSize, infoSize ? at + infoSize : 0, bitsSize});
        at += infoSize + bitsSize;
    };
    place(source, words);
    words.insert(words.end(), maskPlace);
    place(mask, words);
    for (const Bitmap* b : {&source, &mask}) {
        words.insert(words.end(), b->info.begin(), b->info.end());
        words.insert(words.end(), b->bits.begin(), b->bits.end());
    }
}

// MaskBlt of 4 x 4 pixels to (40, 0): all black underneath.
void maskBlt(EmfBuilder& emf, quint32 rop, const Bitmap& source, const Bitmap& mask) {
    const quint32 one = EmfBuilder::f(1);
    std::vector<quint32> words{0, 0, 99, 99, 40, 0, 4, 4, rop, 0, 0, one, 0, 0, one, 0, 0, 0};
    appendBitmaps(words, 2 + 30, source, mask, {0, 0});
    emf.record(EmrMaskBlt, words);
}

// PlgBlt of the 2 x 2 source onto the corners given.
void plgBlt(EmfBuilder& emf, std::initializer_list<qint32> corners, const Bitmap& mask) {
    const quint32 one = EmfBuilder::f(1);
    std::vector<quint32> words{0, 0, 99, 99};
    for (const qint32 c : corners)
        words.push_back(quint32(c));
    words.insert(words.end(), {0, 0, 2, 2, one, 0, 0, one, 0, 0, 0});
    appendBitmaps(words, 2 + 33, Quadrants, mask, {0, 0});
    emf.record(EmrPlgBlt, words);
}

class MaskedBlit : public testing::TestWithParam<DrawnCase> {};

TEST_P(MaskedBlit, DrawsWhatGdiDraws) {
    expectPixels(GetParam());
}

constexpr quint32 SrcCopy = 0x00CC0020;
constexpr quint32 PatCopy = 0x00F00021;
// MAKEROP4: the background operation in the top byte
constexpr quint32 background(quint8 code) {
    return quint32(code) << 24;
}

INSTANTIATE_TEST_SUITE_P(
    Records, MaskedBlit,
    testing::Values(
        // the source where the mask is set, the picture inverted where it is not
        DrawnCase{"MaskBltTwoOperations",
                  onTwoTone([](EmfBuilder& emf) {
                      maskBlt(emf, SrcCopy | background(0x55), cyan4(), LeftHalfMask);
                  }),
                  {{40, 1, Cyan},
                   {41, 3, Cyan},
                   {42, 1, White},
                   {43, 2, White},
                   {44, 1, Black},
                   {39, 1, Black},
                   {40, 4, Black}}},
        // without a source, the brush where set and nothing (D) where not
        DrawnCase{"MaskBltWithoutSource",
                  onTwoTone([](EmfBuilder& emf) {
                      maskBlt(emf, PatCopy | background(0xAA), Bitmap{}, LeftHalfMask);
                  }),
                  {{40, 1, Yellow}, {41, 2, Yellow}, {42, 1, Black}, {43, 3, Black}}},
        // without a mask, BitBlt with the foreground operation
        DrawnCase{"MaskBltWithoutMask",
                  onTwoTone([](EmfBuilder& emf) {
                      maskBlt(emf, SrcCopy | background(0x55), cyan4(), Bitmap{});
                  }),
                  {{40, 1, Cyan}, {43, 3, Cyan}, {44, 1, Black}}},
        // corners that make a rectangle: a plain stretch
        DrawnCase{"PlgBltUpright",
                  onTwoTone([](EmfBuilder& emf) {
                      plgBlt(emf, {10, 10, 90, 10, 10, 90}, Bitmap{});
                  }),
                  {{20, 20, Blue},
                   {80, 20, Yellow},
                   {20, 80, Red},
                   {80, 80, Green},
                   {5, 5, Black},
                   {95, 95, White}}},
        // the first two corners swapped: mirrored left to right
        DrawnCase{"PlgBltMirrored",
                  onTwoTone([](EmfBuilder& emf) {
                      plgBlt(emf, {90, 10, 10, 10, 90, 90}, Bitmap{});
                  }),
                  {{20, 20, Yellow}, {80, 20, Blue}, {20, 80, Green}, {80, 80, Red}}},
        // a sheared parallelogram: the bottom edge runs from (40, 90) to (90, 90)
        DrawnCase{"PlgBltSheared",
                  onTwoTone([](EmfBuilder& emf) {
                      plgBlt(emf, {10, 10, 60, 10, 40, 90}, Bitmap{});
                  }),
                  {{15, 15, Blue},
                   {55, 15, Yellow},
                   {65, 15, White},
                   {80, 80, Green},
                   {20, 80, Black},
                   {45, 80, Red}}},
        // only where the mask is set
        DrawnCase{"PlgBltMasked",
                  onTwoTone([](EmfBuilder& emf) {
                      plgBlt(emf, {10, 10, 90, 10, 10, 90}, TopLeftMask);
                  }),
                  {{20, 20, Blue}, {80, 20, White}, {20, 80, Black}, {80, 80, White}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
