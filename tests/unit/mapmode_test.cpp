// SPDX-License-Identifier: GPL-3.0-or-later
// The mapping records against what GDI draws. A WMF is played as a program plays one into its
// picture box: MM_ANISOTROPIC, the picture's window onto the target's pixels; the file's own
// SetMapMode and viewport records then change that mapping. Each row fills a rectangle black on
// the white 100 x 100 picture; the WMF's window is 200 units wide, half a pixel each.
#include "tests/unit/drawncase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

enum MapMode : quint16 { MmText = 1, MmLoMetric = 2, MmIsotropic = 7, MmAnisotropic = 8 };

// A 96 dpi millimetre in pixels, and 10 mm at MM_LOMETRIC (a hundred units).
constexpr double PixelsPerMm = 96 / 25.4;
constexpr int TenMm = int(10 * PixelsPerMm); // 37

quint16 word(int value) {
    return quint16(qint16(value));
}

// The records, then the rectangle filled black with no outline; a window of 200 x 200 units.
// Placeable, the file's box is the window at 192 units per inch.
std::function<QByteArray()> wmf(std::function<void(WmfBuilder&)> records, QRect box,
                                bool placeable = false) {
    return [records = std::move(records), box, placeable] {
        WmfBuilder wmf;
        wmf.record(WmfSetWindowExt, {200, 200});
        records(wmf);
        wmf.record(WmfCreatePen, {5, 0, 0, 0, 0})
            .record(WmfCreateBrush, {0, 0, 0, 0})
            .record(WmfSelectObject, {0})
            .record(WmfSelectObject, {1})
            .record(WmfRectangle,
                    {word(box.bottom()), word(box.right()), word(box.top()), word(box.left())});
        QRect window;
        window.setCoords(0, 0, 200, 200);
        return (placeable ? placeableHeader(window, 192) : QByteArray()) + wmf.bytes();
    };
}

// The same for an EMF whose logical units start as the picture's pixels.
std::function<QByteArray()> emf(std::function<void(EmfBuilder&)> records, QRect box) {
    return onWhite([records = std::move(records), box](EmfBuilder& emf) {
        records(emf);
        emf.record(EmrSelectObject, {NullPen})
            .record(EmrSelectObject, {BlackBrush})
            .record(EmrRectangle, {quint32(box.left()), quint32(box.top()), quint32(box.right()),
                                   quint32(box.bottom())});
    });
}

// A rectangle between two corners (right and bottom as given, not one less).
QRect corners(int left, int top, int right, int bottom) {
    QRect box;
    box.setCoords(left, top, right, bottom);
    return box;
}

// Black inside the square of side pixels from (x, y) on, white just past it right and below.
std::vector<Pixel> square(int x, int y, int side) {
    return {{x + side / 2, y + side / 2, Black},
            {x + side + 4, y + side / 2, White},
            {x + side / 2, y + side + 4, White}};
}

class MappingDrawing : public testing::TestWithParam<DrawnCase> {};

TEST_P(MappingDrawing, DrawsWhatGdiDraws) {
    expectPixels(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Wmf, MappingDrawing,
    testing::Values(
        // the program's mapping: 100 units are 50 pixels
        DrawnCase{"TheWindowFitsTheTarget", wmf([](WmfBuilder&) {}, corners(0, 0, 100, 100)),
                  square(0, 0, 50)},
        // files start with MM_ANISOTROPIC: it must not undo the program's mapping
        DrawnCase{"AnisotropicAgainKeepsTheMapping",
                  wmf([](WmfBuilder& w) { w.record(WmfSetMapMode, {MmAnisotropic}); },
                      corners(0, 0, 100, 100)),
                  square(0, 0, 50)},
        // MM_TEXT draws in the target's pixels
        DrawnCase{
            "TextModeDrawsInTargetPixels",
            wmf([](WmfBuilder& w) { w.record(WmfSetMapMode, {MmText}); }, corners(0, 0, 40, 40)),
            square(0, 0, 40)},
        // a placeable file too: the program's viewport is the target, not the file's box
        DrawnCase{"TextModeInAPlaceableFile",
                  wmf([](WmfBuilder& w) { w.record(WmfSetMapMode, {MmText}); },
                      corners(0, 0, 40, 40), true),
                  square(0, 0, 40)},
        DrawnCase{"ViewportExtentInAPlaceableFile",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfSetViewportExt, {50, 50});
                      },
                      corners(0, 0, 200, 200), true),
                  square(0, 0, 50)},
        // and takes no extent
        DrawnCase{"TextModeIgnoresTheWindowExtent",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfSetMapMode, {MmText}).record(WmfSetWindowExt, {10, 10});
                      },
                      corners(0, 0, 40, 40)),
                  square(0, 0, 40)},
        // a fixed mode draws at its own scale, y growing upwards from the viewport's origin
        DrawnCase{"LoMetricDrawsTenthsOfAMillimetre",
                  wmf([](WmfBuilder& w) { w.record(WmfSetMapMode, {MmLoMetric}); },
                      corners(0, 0, 100, -100)),
                  square(0, 0, TenMm)},
        // MM_ANISOTROPIC after a fixed mode keeps that mode's extents
        DrawnCase{
            "AnisotropicAfterLoMetricKeepsItsScale",
            wmf(
                [](WmfBuilder& w) {
                    w.record(WmfSetMapMode, {MmLoMetric}).record(WmfSetMapMode, {MmAnisotropic});
                },
                corners(0, 0, 100, -100)),
            square(0, 0, TenMm)},
        // the viewport's extent, in the target's pixels: 200 units onto 50 pixels
        DrawnCase{"ViewportExtentScalesTheWindow",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfSetViewportExt, {50, 50});
                      },
                      corners(0, 0, 200, 200)),
                  square(0, 0, 50)},
        DrawnCase{"ScaleViewportExtHalvesIt",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfScaleViewportExt, {2, 1, 2, 1});
                      },
                      corners(0, 0, 200, 200)),
                  square(0, 0, 50)},
        DrawnCase{"ScaleWindowExtDoublesIt",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfScaleWindowExt, {1, 2, 1, 2});
                      },
                      corners(0, 0, 200, 200)),
                  square(0, 0, 50)},
        // the viewport's origin, in the target's pixels
        DrawnCase{"ViewportOriginMovesTheDrawing",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfSetViewportOrg, {50, 50});
                      },
                      corners(0, 0, 40, 40)),
                  square(50, 50, 20)},
        DrawnCase{
            "OffsetViewportOrgAddsToIt",
            wmf(
                [](WmfBuilder& w) {
                    w.record(WmfSetViewportOrg, {20, 20}).record(WmfOffsetViewportOrg, {30, 30});
                },
                corners(0, 0, 40, 40)),
            square(50, 50, 20)},
        // the window's origin, in logical units: -100 units are 50 pixels
        DrawnCase{"OffsetWindowOrgMovesTheOtherWay",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfOffsetWindowOrg, {word(-100), word(-100)});
                      },
                      corners(0, 0, 40, 40)),
                  square(50, 50, 20)},
        // one scale for both axes, the smaller: 200 units onto 50 pixels across and down
        DrawnCase{"IsotropicTakesTheSmallerScale",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfSetMapMode, {MmIsotropic})
                              .record(WmfSetWindowExt, {200, 200})
                              .record(WmfSetViewportExt, {50, 100});
                      },
                      corners(0, 0, 200, 200)),
                  square(0, 0, 50)},
        // MM_ISOTROPIC starts from MM_LOMETRIC's extents
        DrawnCase{"IsotropicStartsAtLoMetric",
                  wmf([](WmfBuilder& w) { w.record(WmfSetMapMode, {MmIsotropic}); },
                      corners(0, 0, 100, -100)),
                  square(0, 0, TenMm)},
        // the mode is part of the state SaveDC keeps
        DrawnCase{"RestoreDcBringsBackTheMapping",
                  wmf(
                      [](WmfBuilder& w) {
                          w.record(WmfSaveDc, {})
                              .record(WmfSetMapMode, {MmText})
                              .record(WmfRestoreDc, {quint16(-1)});
                      },
                      corners(0, 0, 100, 100)),
                  square(0, 0, 50)}),
    [](const auto& info) { return std::string(info.param.name); });

// The reference device of these EMFs has 1024 pixels over 271 mm.
constexpr double EmfPixelsPerMm = 1024 / 271.0;

INSTANTIATE_TEST_SUITE_P(
    Emf, MappingDrawing,
    testing::Values(
        // in MM_TEXT an extent is not taken, so MM_ANISOTROPIC later starts from 1:1: a window
        // of 2 units makes a unit half a pixel (taken, the viewport would be 25 times larger)
        DrawnCase{"ExtentsSetInTextModeAreIgnored",
                  emf(
                      [](EmfBuilder& e) {
                          e.record(EmrSetViewportExtEx, {50, 50})
                              .record(EmrSetMapMode, {MmAnisotropic})
                              .record(EmrSetWindowExtEx, {2, 2});
                      },
                      corners(0, 0, 100, 100)),
                  square(0, 0, 50)},
        // MM_ANISOTROPIC after MM_LOMETRIC keeps its viewport: a window of 5 units per
        // millimetre draws 50 units 10 mm high, upwards
        DrawnCase{"AnisotropicAfterLoMetricKeepsItsViewport",
                  emf(
                      [](EmfBuilder& e) {
                          e.record(EmrSetMapMode, {MmLoMetric})
                              .record(EmrSetMapMode, {MmAnisotropic})
                              .record(EmrSetWindowExtEx, {5, 5});
                      },
                      corners(0, 0, 50, -50)),
                  square(0, 0, int(10 * EmfPixelsPerMm))},
        DrawnCase{"IsotropicTakesTheSmallerScale",
                  emf(
                      [](EmfBuilder& e) {
                          e.record(EmrSetMapMode, {MmIsotropic})
                              .record(EmrSetWindowExtEx, {100, 100})
                              .record(EmrSetViewportExtEx, {100, 50});
                      },
                      corners(0, 0, 100, 100)),
                  square(0, 0, 50)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
