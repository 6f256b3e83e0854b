// SPDX-License-Identifier: GPL-3.0-or-later
// Raster operations against GDI's bit-by-bit definition: over a picture black on the left and
// white on the right (D), a yellow brush (P) and a cyan source bitmap (S) give each channel a
// different mix of the three inputs, so one pixel per half checks the operation's whole table
// for that channel. The ternary ones of the bitmap records first, then the drawing modes of
// SetROP2 for shapes.
#include "tests/unit/drawncase.h"

#include <QImage>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// S: a 1 x 1 cyan bitmap stretched over the picture.
void cyanBitmap(EmfBuilder& emf, quint32 rop) {
    emf.record(EmrStretchDiBits,
               {0,  0, 99, 99,           0, 0, 0, 0, 1, 1, 80,        40, 120, 4, 0, rop, 100, 100,
                40, 1, 1,  1 | 24 << 16, 0, 4, 0, 0, 0, 0, 0x0000FFFF});
}

// An operation without a source over the picture (BitBlt without a bitmap).
void patternOnly(EmfBuilder& emf, quint32 rop) {
    emf.record(EmrBitBlt,
               {0, 0, 99, 99, 0, 0, 100, 100, rop, 0, 0, EmfBuilder::f(1), 0, 0, EmfBuilder::f(1),
                0, 0, 0,  0,  0, 0, 0,   0});
}

struct RopCase {
    const char* name;
    quint32 rop;
    bool withSource;
    QRgb overBlack;
    QRgb overWhite;
};
void PrintTo(const RopCase& row, std::ostream* out) {
    *out << row.name;
}

class BlitRop : public testing::TestWithParam<RopCase> {};

TEST_P(BlitRop, CombinesBrushSourceAndPictureBitByBit) {
    const RopCase& row = GetParam();
    EmfBuilder emf;
    blackLeftYellowBrush(emf);
    if (row.withSource)
        cyanBitmap(emf, row.rop);
    else
        patternOnly(emf, row.rop);
    const QImage image = renderMetafile(emf.bytes());
    EXPECT_EQ(image.pixel(20, 50), row.overBlack) << std::hex << image.pixel(20, 50);
    EXPECT_EQ(image.pixel(80, 50), row.overWhite) << std::hex << image.pixel(80, 50);
}

INSTANTIATE_TEST_SUITE_P(Operations, BlitRop,
                         testing::Values(
                             // the named operations of BitBlt, StretchBlt and StretchDIBits
                             RopCase{"SrcCopy", 0x00CC0020, true, Cyan, Cyan},
                             RopCase{"SrcPaint", 0x00EE0086, true, Cyan, White},
                             RopCase{"SrcAnd", 0x008800C6, true, Black, Cyan},
                             RopCase{"SrcInvert", 0x00660046, true, Cyan, Red},
                             RopCase{"SrcErase", 0x00440328, true, Cyan, Black},
                             RopCase{"NotSrcCopy", 0x00330008, true, Red, Red},
                             RopCase{"NotSrcErase", 0x001100A6, true, Red, Black},
                             RopCase{"MergePaint", 0x00BB0226, true, Red, White},
                             // P and S: yellow and cyan share green
                             RopCase{"MergeCopy", 0x00C000CA, true, qRgb(0, 255, 0),
                                     qRgb(0, 255, 0)},
                             // P or not S or D
                             RopCase{"PatPaint", 0x00FB0A09, true, Yellow, White},
                             // D and not S, an operation without a name of its own
                             RopCase{"DestAndNotSource", 0x00220326, true, Black, Red},
                             RopCase{"PatCopy", 0x00F00021, false, Yellow, Yellow},
                             RopCase{"PatInvert", 0x005A0049, false, Yellow, Blue},
                             RopCase{"DstInvert", 0x00550009, false, White, Black},
                             RopCase{"Blackness", 0x00000042, false, Black, Black},
                             RopCase{"Whiteness", 0x00FF0062, false, White, White},
                             // D and not P, without a source and without a name
                             RopCase{"DestAndNotPattern", 0x000A0329, false, Black, Blue},
                             // D: nothing changes
                             RopCase{"Nop", 0x00AA0029, false, Black, White}),
                         [](const auto& info) { return std::string(info.param.name); });

// The operations worked out bit by bit keep to the clip.
TEST(BlitRop, WorkedOutOperationsKeepToTheClip) {
    for (const bool withSource : {true, false}) {
        EmfBuilder emf;
        blackLeftYellowBrush(emf);
        emf.record(EmrSaveDc, {}).record(EmrIntersectClip, {0, 0, 100, 30});
        if (withSource)
            cyanBitmap(emf, 0x00FB0A09);
        else
            patternOnly(emf, 0x000A0329);
        emf.record(EmrRestoreDc, {0xFFFFFFFF});
        const QImage image = renderMetafile(emf.bytes());
        EXPECT_EQ(image.pixel(20, 10), withSource ? Yellow : Black);
        EXPECT_EQ(image.pixel(80, 10), withSource ? White : Blue);
        EXPECT_EQ(image.pixel(20, 50), Black);
        EXPECT_EQ(image.pixel(80, 50), White);
    }
}

struct DrawingModeCase {
    const char* name;
    quint32 mode;
    QRgb overBlack;
    QRgb overWhite;
};
void PrintTo(const DrawingModeCase& row, std::ostream* out) {
    *out << row.name;
}

class DrawingMode : public testing::TestWithParam<DrawingModeCase> {};

// A yellow rectangle over the whole picture, without an outline, in the mode.
TEST_P(DrawingMode, CombinesTheBrushWithThePicture) {
    const DrawingModeCase& row = GetParam();
    EmfBuilder emf;
    blackLeftYellowBrush(emf);
    emf.record(EmrSetRop2, {row.mode}).record(EmrRectangle, {0, 0, 101, 101});
    const QImage image = renderMetafile(emf.bytes());
    EXPECT_EQ(image.pixel(20, 50), row.overBlack) << std::hex << image.pixel(20, 50);
    EXPECT_EQ(image.pixel(80, 50), row.overWhite) << std::hex << image.pixel(80, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DrawingMode,
    testing::Values(
        DrawingModeCase{"Black", 1, Black, Black}, DrawingModeCase{"NotMergePen", 2, Blue, Black},
        DrawingModeCase{"MaskNotPen", 3, Black, Blue}, DrawingModeCase{"NotCopyPen", 4, Blue, Blue},
        DrawingModeCase{"MaskPenNot", 5, Yellow, Black}, DrawingModeCase{"Not", 6, White, Black},
        DrawingModeCase{"XorPen", 7, Yellow, Blue}, DrawingModeCase{"NotMaskPen", 8, White, Blue},
        DrawingModeCase{"MaskPen", 9, Black, Yellow},
        DrawingModeCase{"NotXorPen", 10, Blue, Yellow}, DrawingModeCase{"Nop", 11, Black, White},
        DrawingModeCase{"MergeNotPen", 12, Blue, White},
        DrawingModeCase{"CopyPen", 13, Yellow, Yellow},
        DrawingModeCase{"MergePenNot", 14, White, Yellow},
        DrawingModeCase{"MergePen", 15, Yellow, White}, DrawingModeCase{"White", 16, White, White},
        // not a mode: SetROP2 keeps the one before
        DrawingModeCase{"OutOfRangeKeepsCopyPen", 17, Yellow, Yellow}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawing the same shapes twice with R2_XORPEN leaves the picture as it was, edges included:
// the way rubber-band outlines are drawn and taken away.
TEST(DrawingMode, XorPenTwiceRestoresThePicture) {
    EmfBuilder background;
    blackLeftYellowBrush(background);
    EmfBuilder twice;
    blackLeftYellowBrush(twice);
    twice.record(EmrSetRop2, {7})
        .record(EmrCreatePen, {2, 0, 5, 0, 0x000000FF})
        .record(EmrSelectObject, {2});
    for (int pass = 0; pass < 2; ++pass)
        twice.record(EmrMoveTo, {3, 7})
            .record(EmrLineTo, {96, 61})
            .record(EmrEllipse, {20, 30, 77, 91});
    const QImage before = renderMetafile(background.bytes());
    const QImage after = renderMetafile(twice.bytes());
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(changed, 0);
}

} // namespace

namespace {

// The WMF record sets the same modes: R2_NOT turns the white picture black under a rectangle,
// whatever its brush, and leaves the rest.
TEST(DrawingMode, WmfSetRop2) {
    WmfBuilder wmf;
    wmf.record(WmfSetRop2, {6}).record(WmfRectangle, {80, 80, 20, 20});
    const QImage image = renderMetafile(wmf.bytes());
    EXPECT_EQ(image.pixel(50, 50), Black);
    EXPECT_EQ(image.pixel(10, 10), White);
}

} // namespace
