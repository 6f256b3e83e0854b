// SPDX-License-Identifier: GPL-3.0-or-later
#include "programicon.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The 16 colours of the VGA palette, the only ones the pixel art may use.
const QSet<QRgb> vgaPalette = {
    0xff000000, 0xff0000aa, 0xff00aa00, 0xff00aaaa, 0xffaa0000, 0xffaa00aa, 0xffaa5500, 0xffaaaaaa,
    0xff555555, 0xff5555ff, 0xff55ff55, 0xff55ffff, 0xffff5555, 0xffff55ff, 0xffffff55, 0xffffffff,
};

QImage imageAt(int size) {
    return programIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every size it has is sent to the window manager when the window is made; the larger ones
// are the icon theme's.
TEST(ProgramIcon, OffersTheSizesPanelsAndTitleBarsDrawAndNoLarger) {
    const QList<QSize> sizes = programIcon().availableSizes();
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
}

class ProgramIconPixelArt : public testing::TestWithParam<int> {};

// A rescaled or smoothed picture would show blended colours outside the palette or partly
// transparent edges; the window and tray icon must be the pixel art exactly as drawn.
TEST_P(ProgramIconPixelArt, IsDrawnInTheVgaPaletteWithHardEdges) {
    const QImage image = imageAt(GetParam());
    ASSERT_EQ(image.size(), QSize(GetParam(), GetParam()));
    QSet<QRgb> used;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
            ASSERT_TRUE(vgaPalette.contains(pixel)) << x << "," << y << " " << std::hex << pixel;
            used.insert(pixel);
        }
    }
    // A round face: transparent corners, an opaque middle, and more than a silhouette.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(GetParam() / 2, GetParam() / 2)), 255);
    EXPECT_GE(used.size(), 4);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIconPixelArt, testing::Values(16, 32));

TEST(ProgramIcon, LargestSizeIsARoundFaceNotAScaledUpSmallOne) {
    const QImage image = imageAt(64);
    ASSERT_EQ(image.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(32, 32)), 255);
    // The anti-aliased rim of a drawing rendered at this size has partly transparent pixels,
    // which a 32 pixel picture blown up with hard edges would not.
    int partlyTransparent = 0;
    for (int x = 0; x < 64; ++x)
        partlyTransparent += qAlpha(image.pixel(x, 32)) > 0 && qAlpha(image.pixel(x, 32)) < 255;
    EXPECT_GT(partlyTransparent, 0);
}

} // namespace
