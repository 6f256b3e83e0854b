// SPDX-License-Identifier: GPL-3.0-or-later
// EMF monochrome pattern brushes: the bitmap's bits choose between the text colour (0) and the
// background colour (1), whatever colour table the bitmap carries, or none (as gnuplot writes).
#include "tests/unit/drawncase.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {
constexpr quint32 EmrSetTextColor = 24;
constexpr quint32 EmrSetBkColor = 25;
constexpr quint32 EmrCreateMonoBrush = 93;
constexpr quint32 DibRgbColors = 0;
constexpr quint32 DibPalIndices = 2;
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);

// An 8 x 8 brush whose left four columns are 0 bits and right four 1 bits, the colour table
// (COLORREFs) after the header, filling the picture in red text on a blue background.
std::function<QByteArray()> monoBrushFill(quint32 usage, std::initializer_list<quint32> table) {
    const quint32 infoSize = 40 + 4 * quint32(table.size());
    std::vector<quint32> record{1, usage, 32, infoSize, 32 + infoSize, 32};
    record.insert(record.end(), {40, 8, 8, 1 | 1 << 16, 0, 32, 0, 0, 0, 0});
    record.insert(record.end(), table);
    record.insert(record.end(), 8, 0x0000000F); // rows of 0000 1111, the first pixel the top bit
    return onWhite([record](EmfBuilder& emf) {
        emf.record(EmrSetTextColor, {0x000000FF})
            .record(EmrSetBkColor, {0x00FF0000})
            .record(EmrCreateMonoBrush, std::span<const quint32>(record))
            .record(EmrSelectObject, {1})
            .record(EmrSelectObject, {NullPen})
            .record(EmrRectangle, {0, 0, 101, 101});
    });
}

const std::vector<Pixel> redTextOnBlue{{1, 1, Red}, {5, 1, Blue}, {9, 9, Red}, {14, 9, Blue}};
} // namespace

class MonoBrush : public testing::TestWithParam<DrawnCase> {};

TEST_P(MonoBrush, PaintsItsBitsInTheTextAndBackgroundColours) {
    expectPixels(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Emf, MonoBrush,
    testing::Values(
        // The usual table: black for 0, white for 1. Mapping the colours rather than the bits
        // swapped the two (Qt's monochrome images make black the 1).
        DrawnCase{"BlackAndWhiteTable", monoBrushFill(DibRgbColors, {0x000000, 0xFFFFFF}),
                  redTextOnBlue},
        // gnuplot's pattern fills: no table at all. Every pixel read as black, all painted in
        // the background colour, and a chart's filled areas vanished on white.
        DrawnCase{"NoTable", monoBrushFill(DibPalIndices, {}), redTextOnBlue},
        // The table is not what decides: the same bits under swapped colours paint the same.
        DrawnCase{"WhiteAndBlackTable", monoBrushFill(DibRgbColors, {0xFFFFFF, 0x000000}),
                  redTextOnBlue}),
    [](const auto& info) { return std::string(info.param.name); });
