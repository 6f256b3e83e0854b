// SPDX-License-Identifier: GPL-3.0-or-later
// Where a placeable WMF's drawing lands: a drawing that spills out of its window is framed
// whole, as Windows frames it, unless the file clips it to the window, as LibreOffice's do.
#include "tests/unit/drawncase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Black = qRgb(0, 0, 0);

// A 100 px placeable picture: black from -20 to 120 on both axes, overhanging the window, and
// red over the window's top-left quarter; clipped to the window first or not.
std::function<QByteArray()> overhangingDrawing(bool clippedToWindow) {
    return [clippedToWindow] {
        WmfBuilder wmf;
        if (clippedToWindow)
            wmf.record(WmfIntersectClip, {100, 100, 0, 0});
        wmf.record(WmfCreatePen, {5, 0, 0, 0, 0})
            .record(WmfSelectObject, {0})
            .record(WmfCreateBrush, {0, 0, 0, 0})
            .record(WmfSelectObject, {1})
            .record(WmfRectangle, {120, 120, quint16(-20), quint16(-20)})
            .record(WmfCreateBrush, {0, 0x00FF, 0, 0})
            .record(WmfSelectObject, {2})
            .record(WmfRectangle, {50, 50, 0, 0});
        QRect window;
        window.setCoords(0, 0, 100, 100);
        return placeableHeader(window, 96) + wmf.bytes();
    };
}

// The red quarter starts at 20 / 140 of the side, the black overhang before it.
const std::vector<Pixel> framedWhole{{5, 5, Black}, {20, 20, Red}, {49, 49, Red}};
const std::vector<Pixel> windowKept{{2, 2, Red}, {48, 48, Red}, {52, 52, Black}, {97, 97, Black}};
} // namespace

class WmfFraming : public testing::TestWithParam<DrawnCase> {};

TEST_P(WmfFraming, PlacesTheDrawingAsWindowsDoes) {
    expectPixels(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Placeable, WmfFraming,
    testing::Values(
        // The whole drawing, 140 units, is fitted into the picture.
        DrawnCase{"OverhangIsFramedWhole", overhangingDrawing(false), framedWhole},
        // Nothing outside the window shows, so the window is the frame. Measuring the drawing
        // before the clip shrank a LibreOffice file by a sixteenth and moved it 8 px.
        DrawnCase{"OverhangClippedToTheWindowKeepsIt", overhangingDrawing(true), windowKept}),
    [](const auto& info) { return std::string(info.param.name); });
