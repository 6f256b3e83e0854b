// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/programicon.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
// are the icon theme's. 22 and 24 are what tray hosts (tint2, Xfce) give an icon by default,
// and 44 and 48 the same on a 2x panel: a size missing there is scaled from the next one, and
// the pixel art turns blurred.
TEST(ProgramIcon, OffersTheSizesPanelsAndTitleBarsDrawAndNoLarger) {
    QList<QSize> sizes = programIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes,
              (QList<QSize>{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {44, 44}, {48, 48}, {64, 64}}));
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

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIconPixelArt, testing::Values(16, 22, 24, 32, 44, 48));

constexpr QRgb black = 0xff000000, red = 0xffaa0000, lightBlue = 0xff5555ff, darkBlue = 0xff0000aa;

struct DefiningPixels {
    const char* name;
    int size;
    // The red second hand with its hub: the colour itself, never blended into the white face.
    std::vector<QPoint> red;
    // The rim and the bezel, lit from the upper left, at the top and at the bottom.
    QPoint rimTop, litBezel, shadedBezel;
};

void PrintTo(const DefiningPixels& row, std::ostream* out) {
    *out << row.name;
}

class ProgramIconDrawnAt : public testing::TestWithParam<DefiningPixels> {};

TEST_P(ProgramIconDrawnAt, ItsOwnSizeWithAPureRedHandAndASharpRing) {
    const QImage image = imageAt(GetParam().size);
    ASSERT_EQ(image.size(), QSize(GetParam().size, GetParam().size));
    for (const QPoint& at : GetParam().red)
        EXPECT_EQ(image.pixel(at), red)
            << at.x() << "," << at.y() << " " << std::hex << image.pixel(at);
    EXPECT_EQ(image.pixel(GetParam().rimTop), black);
    EXPECT_EQ(image.pixel(GetParam().litBezel), lightBlue);
    EXPECT_EQ(image.pixel(GetParam().shadedBezel), darkBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ProgramIconDrawnAt,
    testing::Values(
        // tint2's and Xfce's default tray icon size.
        DefiningPixels{"TwentyTwo",
                       22,
                       {{10, 10}, {11, 11}, {10, 12}, {10, 13}, {9, 14}, {9, 15}, {9, 16}},
                       {10, 0},
                       {10, 1},
                       {10, 20}},
        // A panel of 24 pixels, trayer's --height 24.
        DefiningPixels{"TwentyFour",
                       24,
                       {{11, 11}, {12, 12}, {11, 13}, {11, 14}, {10, 15}, {10, 17}, {9, 18}},
                       {11, 0},
                       {11, 1},
                       {11, 22}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OddSlot {
    const char* name;
    QSize slot;
    int drawnSize; // the picture it gets
};

void PrintTo(const OddSlot& row, std::ostream* out) {
    *out << row.name;
}

class ProgramIconInAnOddSlot : public testing::TestWithParam<OddSlot> {};

// A slot it was not drawn for gets the largest picture that fits, whole and unsmoothed, in its
// middle: a smoothed 22 in a 20 pixel slot would blur the ring and turn the hand pink.
TEST_P(ProgramIconInAnOddSlot, GetsTheLargestPictureThatFitsCentredAndUnsmoothed) {
    const QIcon icon = programIcon();
    const QSize slot = GetParam().slot;
    const int drawn = GetParam().drawnSize;
    EXPECT_EQ(icon.actualSize(slot), QSize(drawn, drawn));
    EXPECT_EQ(icon.pixmap(slot).toImage().convertToFormat(QImage::Format_ARGB32), imageAt(drawn));

    QImage painted(slot, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    {
        QPainter painter(&painted);
        icon.paint(&painter, painted.rect());
    }
    const QPoint corner((slot.width() - drawn) / 2, (slot.height() - drawn) / 2);
    EXPECT_EQ(painted.copy(QRect(corner, QSize(drawn, drawn))), imageAt(drawn));
}

INSTANTIATE_TEST_SUITE_P(Slots, ProgramIconInAnOddSlot,
                         testing::Values(
                             // trayer --height 22 gives its icons 22 x 20.
                             OddSlot{"TrayerOf22", {22, 20}, 16},
                             // Between the drawn sizes.
                             OddSlot{"Thirty", {30, 30}, 24},
                             // A 20 pixel slot on a 2x panel.
                             OddSlot{"FortyOnTwoTimes", {40, 40}, 32},
                             // Beyond the largest it carries: never blown up.
                             OddSlot{"Hundred", {100, 100}, 64}),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt gives a changed copy of an icon an engine of its own; the copy must still draw the pixel
// art, also at sizes the original has not drawn yet.
TEST(ProgramIcon, AChangedCopyStillDrawsThePixelArt) {
    const QIcon original = programIcon();
    const QImage drawnBefore = original.pixmap(QSize(22, 22)).toImage();
    QIcon copy = original;
    QPixmap other(8, 8);
    other.fill(Qt::white);
    copy.addPixmap(other);
    EXPECT_EQ(copy.pixmap(QSize(22, 22)).toImage(), drawnBefore);
    EXPECT_EQ(copy.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32),
              imageAt(24));
}

// Below its smallest picture an icon must still fit its slot.
TEST(ProgramIcon, ASlotSmallerThanEveryPictureGetsOneScaledToFit) {
    EXPECT_EQ(programIcon().pixmap(QSize(12, 12)).size(), QSize(12, 12));
}

struct Doubled {
    int size;
    int drawnSize;
};

class ProgramIconDoubled : public testing::TestWithParam<Doubled> {};

// A 2x panel shows the same picture as a 1x one, each pixel as a block of four.
TEST_P(ProgramIconDoubled, IsThePixelArtWithEveryPixelRepeated) {
    const QImage drawn = imageAt(GetParam().drawnSize);
    EXPECT_EQ(imageAt(GetParam().size),
              drawn.scaled(GetParam().size, GetParam().size, Qt::IgnoreAspectRatio,
                           Qt::FastTransformation));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramIconDoubled,
                         testing::Values(Doubled{44, 22}, Doubled{48, 24}),
                         [](const auto& info) { return std::to_string(info.param.size); });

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
