// SPDX-License-Identifier: GPL-3.0-or-later
// The region records of both formats against what GDI draws, on the square region (20, 20) to
// (80, 80): filled, painted with the selected brush, framed 3 wide and 5 high, and inverted.
#include "tests/unit/drawncase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// The size of a RGNDATA of the one rectangle, and its words.
constexpr quint32 RegionBytes = 32 + 16;
const std::initializer_list<quint32> SquareRegion = {32, 1, 1, 16, 20, 20, 80, 80, 20, 20, 80, 80};

std::vector<quint32> operator+(std::vector<quint32> head, std::initializer_list<quint32> tail) {
    head.insert(head.end(), tail);
    return head;
}

// A yellow brush in slot 0 and the square region in slot 1.
WmfBuilder& yellowBrushAndSquare(WmfBuilder& wmf) {
    return wmf.record(WmfCreateBrush, {0, 0xFFFF, 0, 0})
        .record(WmfCreateRegion, {0, 6, 0, 0, 34, 1, 1, 20, 20, 80, 80, 2, 20, 80, 20, 80, 2});
}

class RegionPaint : public testing::TestWithParam<DrawnCase> {};

TEST_P(RegionPaint, DrawsWhatGdiDraws) {
    expectPixels(GetParam());
}

QByteArray wmf(const std::function<void(WmfBuilder&)>& records) {
    WmfBuilder builder;
    yellowBrushAndSquare(builder);
    records(builder);
    return builder.bytes();
}

// A 3 wide, 5 high frame inside the square, over black left of x = 50 and white right of it.
const std::vector<Pixel> Frame = {
    {20, 50, Yellow}, {22, 50, Yellow}, {23, 50, Black},  {79, 50, Yellow}, {77, 50, Yellow},
    {76, 50, White},  {40, 20, Yellow}, {40, 24, Yellow}, {40, 25, Black},  {60, 79, Yellow},
    {60, 75, Yellow}, {60, 74, White},  {19, 50, Black},  {80, 50, White}};
// The WMF pictures start white: the frame over white.
const std::vector<Pixel> FrameOverWhite = {{20, 50, Yellow}, {22, 50, Yellow}, {23, 50, White},
                                           {40, 24, Yellow}, {40, 25, White},  {19, 50, White}};

INSTANTIATE_TEST_SUITE_P(
    Records, RegionPaint,
    testing::Values(
        DrawnCase{"EmfFillRgn",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrFillRgn, std::vector<quint32>{0, 0, 99, 99, RegionBytes, 1} +
                                                   SquareRegion);
                      });
                  },
                  {{21, 21, Yellow}, {79, 79, Yellow}, {19, 50, Black}, {80, 50, White}}},
        DrawnCase{"EmfPaintRgnWithTheSelectedBrush",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrPaintRgn,
                                   std::vector<quint32>{0, 0, 99, 99, RegionBytes} + SquareRegion);
                      });
                  },
                  {{21, 21, Yellow}, {79, 79, Yellow}}},
        DrawnCase{"EmfFrameRgn",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrFrameRgn,
                                   std::vector<quint32>{0, 0, 99, 99, RegionBytes, 1, 3, 5} +
                                       SquareRegion);
                      });
                  },
                  Frame},
        // every pixel's colour inverted, whatever the brush
        DrawnCase{"EmfInvertRgn",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrInvertRgn,
                                   std::vector<quint32>{0, 0, 99, 99, RegionBytes} + SquareRegion);
                      });
                  },
                  {{21, 50, White},
                   {49, 50, White},
                   {51, 50, Black},
                   {79, 79, Black},
                   {19, 50, Black},
                   {80, 50, White}}},
        DrawnCase{"WmfFillRegion",
                  [] { return wmf([](WmfBuilder& w) {
                           w.record(WmfFillRegion, {1, 0});
                       }); },
                  {{21, 21, Yellow}, {79, 79, Yellow}, {19, 50, White}, {80, 80, White}}},
        DrawnCase{"WmfPaintRegion",
                  [] {
                      return wmf([](WmfBuilder& w) {
                          w.record(WmfSelectObject, {0}).record(WmfPaintRegion, {1});
                      });
                  },
                  {{21, 21, Yellow}, {79, 79, Yellow}}},
        DrawnCase{"WmfFrameRegion",
                  [] { return wmf([](WmfBuilder& w) {
                           w.record(WmfFrameRegion, {1, 0, 5, 3});
                       }); },
                  FrameOverWhite},
        DrawnCase{"WmfInvertRegion",
                  [] { return wmf([](WmfBuilder& w) { w.record(WmfInvertRegion, {1}); }); },
                  {{21, 21, Black}, {79, 79, Black}, {19, 50, White}}},
        // slot 0 holds a brush, not a region: nothing is drawn
        DrawnCase{"WmfNotARegion",
                  [] { return wmf([](WmfBuilder& w) {
                           w.record(WmfFillRegion, {0, 0});
                       }); },
                  {{21, 21, White}, {50, 50, White}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
