// SPDX-License-Identifier: GPL-3.0-or-later
// ExtFloodFill and FloodFill of both formats against what GDI fills: the pixels connected to
// the start that are not of the border colour, or that are of the surface colour, filled with
// the selected brush; nothing when the start pixel is not one to fill.
#include "tests/unit/drawncase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace {

constexpr quint32 Border = 0;
constexpr quint32 Surface = 1;
constexpr quint32 WhiteRef = 0x00FFFFFF;
constexpr quint32 BlackRef = 0;

// A black square outline from (20, 20) to (80, 80) on white, then a yellow brush selected.
WmfBuilder& ringWithYellowBrush(WmfBuilder& wmf) {
    return wmf.record(WmfCreateBrush, {0, 0xFFFF, 0, 0})
        .record(WmfCreatePen, {0, 1, 0, 0, 0})
        .record(WmfCreateBrush, {1, 0, 0, 0})
        .record(WmfSelectObject, {1})
        .record(WmfSelectObject, {2})
        .record(WmfRectangle, {80, 80, 20, 20})
        .record(WmfSelectObject, {0});
}

class FloodFill : public testing::TestWithParam<DrawnCase> {};

TEST_P(FloodFill, FillsWhatGdiFills) {
    expectPixels(GetParam());
}

QByteArray wmf(std::initializer_list<quint16> fill, quint16 function) {
    WmfBuilder builder;
    ringWithYellowBrush(builder).record(function, fill);
    return builder.bytes();
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FloodFill,
    testing::Values(
        DrawnCase{"SurfaceOfTheStartsColour",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrExtFloodFill, {80, 50, WhiteRef, Surface});
                      });
                  },
                  {{80, 50, Yellow}, {99, 99, Yellow}, {52, 0, Yellow}, {20, 50, Black}}},
        DrawnCase{"UpToTheBorderColour",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrExtFloodFill, {80, 50, BlackRef, Border});
                      });
                  },
                  {{80, 50, Yellow}, {99, 0, Yellow}, {20, 50, Black}, {0, 99, Black}}},
        // the start pixel is not of the surface colour, or is of the border colour: nothing
        DrawnCase{"SurfaceStartOfAnotherColour",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrExtFloodFill, {20, 50, WhiteRef, Surface});
                      });
                  },
                  {{20, 50, Black}, {80, 50, White}}},
        DrawnCase{"BorderStartOnTheBorder",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrExtFloodFill, {20, 50, BlackRef, Border});
                      });
                  },
                  {{20, 50, Black}, {80, 50, White}}},
        DrawnCase{"StartOutsideThePicture",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrExtFloodFill, {500, quint32(-3), WhiteRef, Surface});
                      });
                  },
                  {{80, 50, White}}},
        DrawnCase{"KeepsToTheClip",
                  [] {
                      return twoToneEmf([](EmfBuilder& e) {
                          e.record(EmrIntersectClip, {0, 0, 100, 30})
                              .record(EmrExtFloodFill, {80, 10, WhiteRef, Surface});
                      });
                  },
                  {{80, 10, Yellow}, {80, 50, White}}},
        // inside a closed outline only
        DrawnCase{"WmfFloodFillInsideTheOutline",
                  [] {
                      return wmf({0, 0, 50, 50}, WmfFloodFill);
                  },
                  {{50, 50, Yellow},
                   {30, 30, Yellow},
                   {70, 70, Yellow},
                   {10, 10, White},
                   {90, 90, White}}},
        DrawnCase{"WmfExtFloodFillSurface",
                  [] {
                      return wmf({1, 0xFFFF, 0x00FF, 50, 50}, WmfExtFloodFill);
                  },
                  {{50, 50, Yellow}, {10, 10, White}}},
        DrawnCase{"WmfExtFloodFillBorderOutside",
                  [] {
                      return wmf({0, 0, 0, 10, 10}, WmfExtFloodFill);
                  },
                  {{10, 10, Yellow}, {95, 5, Yellow}, {50, 50, White}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
