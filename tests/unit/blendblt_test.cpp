// SPDX-License-Identifier: GPL-3.0-or-later
// EMR_ALPHABLEND and EMR_TRANSPARENTBLT against what GDI draws: a 2 x 2 bitmap stretched over
// the 100 x 100 picture, one quadrant per pixel, over the white background.
#include "metafile/metafileimage.h"
#include "tests/unit/drawncase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

constexpr quint32 ParameterBytes = 100; // up to the source's size, the record's header included
constexpr quint32 InfoOffset = 8 + ParameterBytes;

// The blend function's bytes: operation, flags, constant alpha, alpha format.
quint32 blend(quint8 constantAlpha, bool ownAlpha) {
    return quint32(constantAlpha) << 16 | quint32(ownAlpha ? 1 : 0) << 24;
}

// A record drawing a 2 x 2 bitmap of the depth given (its palette and rows, bottom row first,
// as words) over the whole picture; extra is the blend function or the transparent colour.
void blit(EmfBuilder& emf, quint32 type, quint32 extra, quint16 bitCount,
          const std::vector<quint32>& palette, const std::vector<quint32>& rows) {
    const quint32 infoSize = 40 + 4 * quint32(palette.size());
    const quint32 one = EmfBuilder::f(1);
    std::vector<quint32> words{
        0, 0, 99, 99, 0, 0, 100, 100, extra, 0, 0, one, 0, 0, one, 0, 0, 0, 0, InfoOffset, infoSize,
        InfoOffset + infoSize, quint32(4 * rows.size()), 2, 2,
        // BITMAPINFOHEADER
        40, 2, 2, 1 | quint32(bitCount) << 16, 0, 0, 0, 0, quint32(palette.size()), 0};
    words.insert(words.end(), palette.begin(), palette.end());
    words.insert(words.end(), rows.begin(), rows.end());
    emf.record(type, words);
}

class BlendBlit : public testing::TestWithParam<DrawnCase> {};

TEST_P(BlendBlit, DrawsWhatGdiDraws) {
    expectPixels(GetParam());
}

// 24 bits, rows padded to 8 bytes: every pixel red.
const std::vector<quint32> RedRows24 = {0x00FF0000, 0x0000FF00, 0x00FF0000, 0x0000FF00};
// 32 bits, premultiplied BGRA, bottom row first: opaque blue, opaque green; then half-covered
// red (0x80 of 0x80), fully transparent.
const std::vector<quint32> AlphaRows32 = {0xFF0000FF, 0xFF00FF00, 0x80800000, 0x00000000};
// 24 bits: the bottom row red, red; the top row magenta, red.
const std::vector<quint32> MagentaTopLeft24 = {0x00FF0000, 0x0000FF00, 0x00FF00FF, 0x0000FF00};
constexpr quint32 MagentaKey = 0x00FF00FF; // a COLORREF: red, green, blue from the low byte

INSTANTIATE_TEST_SUITE_P(
    Records, BlendBlit,
    testing::Values(
        // a constant alpha of 128: half the bitmap over half the white
        DrawnCase{"AlphaBlendConstant",
                  onWhite([](EmfBuilder& emf) {
                      blit(emf, EmrAlphaBlend, blend(128, false), 24, {}, RedRows24);
                  }),
                  {{25, 25, qRgb(255, 127, 127), 1}, {75, 75, qRgb(255, 127, 127), 1}}},
        // the bitmap's own premultiplied alpha: opaque pixels replace, a transparent one
        // leaves the white, a half-covered one mixes
        DrawnCase{"AlphaBlendOwnAlpha",
                  onWhite([](EmfBuilder& emf) {
                      blit(emf, EmrAlphaBlend, blend(255, true), 32, {}, AlphaRows32);
                  }),
                  {{25, 75, qRgb(0, 0, 255)},
                   {75, 75, qRgb(0, 255, 0)},
                   {25, 25, qRgb(255, 127, 127), 1},
                   {75, 25, White}}},
        // both: each pixel's alpha scaled by the constant
        DrawnCase{
            "AlphaBlendOwnAlphaAndConstant",
            onWhite([](EmfBuilder& emf) {
                blit(emf, EmrAlphaBlend, blend(128, true), 32, {}, AlphaRows32);
            }),
            {{25, 75, qRgb(127, 127, 255), 1}, {25, 25, qRgb(255, 191, 191), 1}, {75, 25, White}}},
        // without AC_SRC_ALPHA the alpha bytes are not looked at
        DrawnCase{"AlphaBlendIgnoresAlphaBytesWithoutTheFlag",
                  onWhite([](EmfBuilder& emf) {
                      blit(emf, EmrAlphaBlend, blend(255, false), 32, {}, AlphaRows32);
                  }),
                  {{75, 25, qRgb(0, 0, 0)}, {25, 25, qRgb(128, 0, 0)}}},
        DrawnCase{"AlphaBlendConstantZeroDrawsNothing",
                  onWhite([](EmfBuilder& emf) {
                      blit(emf, EmrAlphaBlend, blend(0, false), 24, {}, RedRows24);
                  }),
                  {{25, 25, White}, {75, 75, White}}},
        // the transparent colour's pixels leave the picture as it was, with sharp edges
        DrawnCase{"TransparentBltKeepsTheKeyColourOut",
                  onWhite([](EmfBuilder& emf) {
                      blit(emf, EmrTransparentBlt, MagentaKey, 24, {}, MagentaTopLeft24);
                  }),
                  {{25, 25, White}, {49, 49, White}, {50, 49, Red}, {75, 25, Red}, {25, 75, Red}}},
        // a palette bitmap is compared by its colours, not its indices
        DrawnCase{"TransparentBltPaletteBitmap",
                  onWhite([](EmfBuilder& emf) {
                      // indices: bottom row 1, 1; top row 0, 1; colour 0 magenta, 1 red
                      blit(emf, EmrTransparentBlt, MagentaKey, 8, {0x00FF00FF, 0x00FF0000},
                           {0x00000101, 0x00000100});
                  }),
                  {{25, 25, White}, {75, 25, Red}, {75, 75, Red}}},
        // another key leaves every pixel drawn
        DrawnCase{"TransparentBltOtherKey",
                  onWhite([](EmfBuilder& emf) {
                      blit(emf, EmrTransparentBlt, 0x00000000, 24, {}, MagentaTopLeft24);
                  }),
                  {{25, 25, qRgb(255, 0, 255)}, {75, 25, Red}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Bits shorter than the bitmap's rows make the record unreadable, as for the other bitmap
// records: it is skipped and the fill after it is drawn.
TEST(BlendBlit, ShortBitsSkipTheRecord) {
    for (const quint32 type : {EmrAlphaBlend, EmrTransparentBlt}) {
        expectPixels(
            {"ShortBits",
             onWhite([type](EmfBuilder& emf) {
                 blit(emf, type, blend(255, false), 24, {}, {0x00FF0000});
                 emf.record(EmrSelectObject, {BlackBrush}).record(EmrRectangle, {0, 0, 51, 101});
             }),
             {{25, 50, qRgb(0, 0, 0)}, {75, 50, qRgb(255, 255, 255)}}});
    }
}

} // namespace
