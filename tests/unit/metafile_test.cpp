// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile player on real files from other programs (sizes, Windows reference renderings,
// broken files) and on small hand-made files that each exercise one kind of record.
#include "metafile/metafileimage.h"
#include "platform/exception.h"
#include "tests/fakes/metafiles.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace {
QByteArray sample(const QString& name) {
    QFile file(QStringLiteral(METAFILE_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing test file " + name.toStdString());
    return file.readAll();
}

std::string errorOf(QByteArrayView bytes) {
    try {
        renderMetafile(bytes);
    } catch (const Exception& error) {
        return error.what();
    }
    return "no error";
}

// A pixel differs when one of its channels is further off than tolerance: antialiased edges and
// font hinting move colours a little, a wrong or missing shape moves them all the way.
double differingShare(const QImage& ours, const QImage& reference, int tolerance) {
    const QImage a = ours.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32)
                         .scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance ||
                std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++differing;
        }
    return double(differing) / (qint64(a.width()) * a.height());
}

// Fills the whole picture black, with no outline.
EmfBuilder& fillAll(EmfBuilder& emf) {
    return emf.record(EmrSelectObject, {NullPen})
        .record(EmrSelectObject, {BlackBrush})
        .record(EmrRectangle, {0, 0, 101, 101});
}

// A null pen in slot 0, the brush in slot 1, both selected, and the whole window filled.
WmfBuilder& fillAllWith(WmfBuilder& wmf, quint16 style, quint16 hatch) {
    return wmf.record(WmfCreatePen, {5, 0, 0, 0, 0})
        .record(WmfSelectObject, {0})
        .record(WmfCreateBrush, {style, 0, 0, hatch})
        .record(WmfSelectObject, {1})
        .record(WmfRectangle, {101, 101, 0, 0});
}

bool black(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 64;
}
} // namespace

struct SizeCase {
    const char* file;
    QSize size;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.file;
}

std::string sizeCaseName(const testing::TestParamInfo<SizeCase>& info) {
    std::string name = info.param.file;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

class MetafileNaturalSize : public testing::TestWithParam<SizeCase> {};

TEST_P(MetafileNaturalSize, IsTheHeadersSizeAt96Dpi) {
    EXPECT_EQ(renderMetafile(sample(GetParam().file)).size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, MetafileNaturalSize,
    testing::Values(
        // Placeable, 606 units per inch: rounding, not truncation, gives 654 (libwmf says 653).
        SizeCase{"wmf-telescope_01.wmf", {490, 654}},
        // Placeable at 1200 units per inch: 109.5 rounds up to 110.
        SizeCase{"wmf-pillow-drawing.wmf", {110, 110}},
        // Placeable at 96 units per inch, one unit a pixel.
        SizeCase{"wmf-libwmf-formula1.wmf", {222, 41}},
        SizeCase{"gen-inkscape-features.wmf", {200, 120}},
        // No placeable header: the window extent, not the drawn content (libwmf: 88 x 82).
        SizeCase{"wmf-gdiwmfboundariesbug.wmf", {324, 252}},
        // The bounds (-256..1369) are wrong; the frame at 96 dpi is right.
        SizeCase{"emf-pillow-drawing.emf", {110, 110}},
        // A frame of 19.25 x 18.70 mm on a 130 dpi reference device: its 100 px bounds are
        // that device's pixels, not the screen's, so the frame decides.
        SizeCase{"emf-libgdiplus-test.emf", {73, 71}},
        SizeCase{"emf-milkmateya01.emf", {755, 1071}},
        SizeCase{"gen-libreoffice-features.emf", {188, 108}}),
    sizeCaseName);

// Files written by other programs for these tests, and clip art shipped with LibreOffice's SDK.
INSTANTIATE_TEST_SUITE_P(
    OtherPrograms, MetafileNaturalSize,
    testing::Values(
        // Placeable with its origin at (-1329, -1110), 1000 units per inch: 208.51 rounds up.
        SizeCase{"wmf-libreoffice-sdk-beef.wmf", {268, 209}},
        // Placeable at 1200 units per inch, a window of 3000 x 2000 under MM_ANISOTROPIC.
        SizeCase{"gen-inkscape-effects.wmf", {240, 160}},
        // Placeable at 2540 units per inch (hundredths of a millimetre): 224.66 x 144.68.
        SizeCase{"gen-libreoffice-effects.wmf", {225, 145}},
        // Frames of 63.99 x 42.99 mm and 59.43 x 38.27 mm.
        SizeCase{"gen-inkscape-effects.emf", {242, 162}},
        SizeCase{"gen-libreoffice-effects.emf", {225, 145}},
        // Its bounds say 320 x 201 device pixels; its frame of 84.38 x 52.74 mm decides.
        SizeCase{"gen-gnuplot-chart.emf", {319, 199}},
        // A frame that does not start at the origin: 72.91 x 67.49 mm.
        SizeCase{"gen-fig2dev-shapes.emf", {276, 255}}),
    sizeCaseName);

struct ReferenceCase {
    const char* name;
    const char* file;
    const char* reference;
    double maxShare;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << c.name;
}

class MetafileReference : public testing::TestWithParam<ReferenceCase> {};

// A channel tolerance of 64 lets edge pixels through; what stays is real: a missing shape, a
// wrong position, a wrong size. The references are scaled to our size.
TEST_P(MetafileReference, MatchesTheReferenceRendering) {
    const ReferenceCase& c = GetParam();
    QImage reference;
    ASSERT_TRUE(reference.loadFromData(sample(c.reference)));
    const double share = differingShare(renderMetafile(sample(c.file)), reference, 64);
    std::cout << c.file << ": " << share * 100 << "% of the pixels differ\n";
    RecordProperty("differing_share", std::to_string(share));
    EXPECT_LT(share, c.maxShare);
}

// Rendered on Windows: without antialiasing, and for the Pillow files at other sizes (1625 px,
// 72 dpi).
INSTANTIATE_TEST_SUITE_P(
    Windows, MetafileReference,
    testing::Values(
        // A circle filling the frame: only its rim may differ. A player that maps the bounds
        // instead (as libemf2svg does) shifts it by 256 device pixels and differs in ~30%.
        ReferenceCase{"PillowEmf", "emf-pillow-drawing.emf", "emf-pillow-drawing.ref.png", 0.04},
        // The same circle drawn partly outside its window: it must be framed whole. The 72 dpi
        // reference scaled by 4/3 blurs the rim, hence a little more room.
        ReferenceCase{"PillowWmf", "wmf-pillow-drawing.wmf", "wmf-pillow-drawing.ref.png", 0.06},
        // Grid, hatching clipped to the chart, two traces and the axis labels (libwmf loses
        // the labels and lets the hatching spill: ~20%). Text rasterises differently from
        // Windows, so the labels' pixels are most of what remains.
        ReferenceCase{"DotNetBoundaries", "wmf-gdiwmfboundariesbug.wmf",
                      "wmf-gdiwmfboundariesbug.ref.png", 0.05}),
    [](const auto& info) { return std::string(info.param.name); });

// Files with no Windows rendering, against the writing program's own rendering (antialiased) or,
// where that draws what the EMF records do not say, Inkscape 1.2.2's rendering of the file's
// records. tests/data/README.md has the table of shares and what is behind them.
INSTANTIATE_TEST_SUITE_P(
    OtherPrograms, MetafileReference,
    testing::Values(
        // Clip art of filled polygons; no reference from its writer, so Inkscape's.
        ReferenceCase{"LibreOfficeSdkBeef", "wmf-libreoffice-sdk-beef.wmf",
                      "wmf-libreoffice-sdk-beef.inkscape.ref.png", 0.01},
        // Inkscape's: GradientFill rectangles, 32-bit StretchDIBits, a hatched brush, paths
        // under world transforms. What differs is the two bitmaps' edges, which Inkscape
        // smooths where the file asks for COLORONCOLOR (GDI takes the nearest pixel).
        ReferenceCase{"InkscapeEmf", "gen-inkscape-effects.emf",
                      "gen-inkscape-effects-emf.inkscape.ref.png", 0.04},
        // Its WMF: polygons under MM_ANISOTROPIC, 32-bit StretchDIB. The dashed pen is 3 px
        // wide, which GDI draws solid and Inkscape dashed.
        ReferenceCase{"InkscapeWmf", "gen-inkscape-effects.wmf",
                      "gen-inkscape-effects-wmf.inkscape.ref.png", 0.04},
        // LibreOffice's EMF+ dual file: its EMF records tile the pattern fill with SRCPAINT
        // and SRCAND bitmaps (8-bit palette masks). LibreOffice itself draws the EMF+ records,
        // translucent where the EMF ones are opaque (the two squares, some 7%), so the file is
        // also held against Inkscape's reading of its EMF records.
        ReferenceCase{"LibreOfficeEmf", "gen-libreoffice-effects.emf",
                      "gen-libreoffice-effects-emf.inkscape.ref.png", 0.05},
        ReferenceCase{"LibreOfficeEmfByLibreOffice", "gen-libreoffice-effects.emf",
                      "gen-libreoffice-effects.libreoffice.ref.png", 0.20},
        // Its WMF: the same tiles, and a background that overhangs the window but is clipped
        // to it (framed by the overhang it was shrunk and moved: 23% from Inkscape's). Its
        // own rendering comes from the EMF+ file it embeds in escapes.
        ReferenceCase{"LibreOfficeWmf", "gen-libreoffice-effects.wmf",
                      "gen-libreoffice-effects-wmf.inkscape.ref.png", 0.06},
        ReferenceCase{"LibreOfficeWmfByLibreOffice", "gen-libreoffice-effects.wmf",
                      "gen-libreoffice-effects.libreoffice.ref.png", 0.24},
        // gnuplot's own PNG of the same script: cairo, antialiased, its hatch lines at another
        // spacing, which is most of the share. The pattern fill is a monochrome brush without a
        // colour table (monobrush_test has it).
        ReferenceCase{"Gnuplot", "gen-gnuplot-chart.emf", "gen-gnuplot-chart.gnuplot.ref.png",
                      0.25},
        // fig2dev's own PNG of the same figure, 235 x 217 scaled to 276 x 255: a DIB pattern
        // brush, geometric dashed pens, an ellipse, text.
        ReferenceCase{"Fig2dev", "gen-fig2dev-shapes.emf", "gen-fig2dev-shapes.fig2dev.ref.png",
                      0.14}),
    [](const auto& info) { return std::string(info.param.name); });

// The bytes are made when the test runs: test discovery runs without the test data.
struct BrokenCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class MetafileBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(MetafileBroken, IsNotValid) {
    EXPECT_EQ(errorOf(GetParam().bytes()), "Metafile is not valid");
}

namespace {
std::function<QByteArray()> file(const char* name) {
    return [name] { return sample(name); };
}

std::function<QByteArray()> cut(const char* name, qsizetype length) {
    return [=] { return sample(name).first(length); };
}

// The sample with its bytes from at on replaced by values.
std::function<QByteArray()> patched(const char* name, qsizetype at, const QByteArray& values) {
    return [=] { return sample(name).replace(at, values.size(), values); };
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    Files, MetafileBroken,
    testing::Values(
        // Nothing at all, in either kind's name.
        BrokenCase{"ZeroBytesWmf", file("broken-zero-bytes.wmf")},
        BrokenCase{"ZeroBytesEmf", file("broken-zero-bytes.emf")},
        // Random bytes that are neither header.
        BrokenCase{"GarbageWmf", file("broken-garbage.wmf")},
        BrokenCase{"GarbageEmf", file("broken-garbage.emf")},
        // Cut in the middle of a record: the chain leaves the buffer.
        BrokenCase{"TruncatedWmf", file("broken-truncated.wmf")},
        // Cut at 10000 of 20456 bytes: must fail before drawing a partial picture.
        BrokenCase{"TruncatedEmf", file("broken-truncated.emf")},
        // Other picture kinds under a metafile name.
        BrokenCase{"BmpNamedWmf", file("wrongext-bmp-named.wmf")},
        BrokenCase{"Icon", file("ico-16colour-16-then-32.ico")},
        // A header alone, without the EOF record that ends every metafile.
        BrokenCase{"EmfWithoutEof", cut("emf-pillow-drawing.emf", 88)},
        BrokenCase{"WmfWithoutEof", cut("wmf-pillow-drawing.wmf", 40)},
        // A record size that is not a multiple of four stops the EMF walk.
        BrokenCase{"EmfOddRecordSize", patched("emf-pillow-drawing.emf", 4, "\x59")},
        // A WMF record of size zero would loop for ever.
        BrokenCase{"WmfZeroRecordSize", patched("wmf-pillow-drawing.wmf", 40, QByteArray(4, '\0'))},
        // A placeable header with zero units per inch has no size.
        BrokenCase{"WmfZeroInch", patched("wmf-pillow-drawing.wmf", 14, QByteArray(2, '\0'))},
        // A frame far larger than the 8192 pixel cap.
        BrokenCase{"EmfHugeFrame", patched("emf-pillow-drawing.emf", 35, "\x40")}),
    [](const auto& info) { return std::string(info.param.name); });

// A metafile picture takes either kind whatever the name says, as Windows' does.
// Found by the fuzzer: a font widened tenfold and in italics, under a mapping that squashes the
// glyphs sixfold. FreeType failed on glyphs so distorted, and Qt copied from its null bitmap.
TEST(Metafile, TextDistortedBeyondWhatFreeTypeRendersIsDrawnWithoutCrashing) {
    EXPECT_FALSE(renderMetafile(sample("fuzz-widened-squashed-text.wmf")).isNull());
}

TEST(Metafile, IsRecognisedByContentNotByName) {
    EXPECT_EQ(renderMetafile(sample("wrongext-emf-named.wmf")),
              renderMetafile(sample("emf-pillow-drawing.emf")));
    EXPECT_EQ(renderMetafile(sample("wrongext-wmf-named.emf")),
              renderMetafile(sample("wmf-pillow-drawing.wmf")));
}

TEST(Metafile, StartsFromWhite) {
    const QImage image = renderMetafile(EmfBuilder().bytes());
    EXPECT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));
}

TEST(Metafile, LibgdiplusBitmapFillsThePicture) {
    const QImage image = renderMetafile(sample("emf-libgdiplus-test.emf"));
    // The orange frame at the edge, as the README describes it.
    const QRgb edge = image.pixel(1, 50);
    EXPECT_NEAR(qRed(edge), 255, 8);
    EXPECT_NEAR(qGreen(edge), 128, 8);
    EXPECT_NEAR(qBlue(edge), 0, 8);
}

TEST(Metafile, IntersectClipRectLimitsDrawing) {
    EmfBuilder emf;
    emf.record(EmrIntersectClip, {10, 10, 50, 50});
    const QImage image = renderMetafile(fillAll(emf).bytes());
    EXPECT_TRUE(black(image, 30, 30));
    EXPECT_FALSE(black(image, 70, 70));
    EXPECT_FALSE(black(image, 5, 5));
}

TEST(Metafile, ExcludeClipRectLeavesAHole) {
    EmfBuilder emf;
    emf.record(EmrExcludeClip, {10, 10, 50, 50});
    const QImage image = renderMetafile(fillAll(emf).bytes());
    EXPECT_FALSE(black(image, 30, 30));
    EXPECT_TRUE(black(image, 70, 70));
}

TEST(Metafile, ClipPathLimitsDrawing) {
    EmfBuilder emf;
    emf.record(EmrBeginPath, {})
        .record(EmrRectangle, {60, 60, 90, 90})
        .record(EmrEndPath, {})
        .record(EmrSelectClipPath, {5}); // RGN_COPY
    const QImage image = renderMetafile(fillAll(emf).bytes());
    EXPECT_TRUE(black(image, 75, 75));
    EXPECT_FALSE(black(image, 30, 30));
}

TEST(Metafile, RestoreDcBringsBackTheSavedClip) {
    EmfBuilder emf;
    emf.record(EmrSaveDc, {})
        .record(EmrIntersectClip, {10, 10, 20, 20})
        .record(EmrRestoreDc, {quint32(-1)});
    const QImage image = renderMetafile(fillAll(emf).bytes());
    EXPECT_TRUE(black(image, 70, 70));
}

TEST(Metafile, RestoreDcBringsBackTheSavedBrush) {
    EmfBuilder emf;
    emf.record(EmrSelectObject, {NullPen})
        .record(EmrCreateBrush, {1, 0, 0x0000FF, 0}) // solid red
        .record(EmrSelectObject, {1})
        .record(EmrSaveDc, {})
        .record(EmrSelectObject, {BlackBrush})
        .record(EmrRestoreDc, {quint32(-1)})
        .record(EmrRectangle, {0, 0, 101, 101});
    EXPECT_EQ(renderMetafile(emf.bytes()).pixel(50, 50), qRgb(255, 0, 0));
}

TEST(Metafile, WorldTransformMovesAndScalesShapes) {
    EmfBuilder emf;
    // Scale by 2, then move 50 to the right: the 0..20 square lands on 50..90.
    emf.record(EmrSetWorldTransform,
               {EmfBuilder::f(2), 0, 0, EmfBuilder::f(2), EmfBuilder::f(50), EmfBuilder::f(0)})
        .record(EmrSelectObject, {NullPen})
        .record(EmrSelectObject, {BlackBrush})
        .record(EmrRectangle, {0, 0, 20, 20});
    const QImage image = renderMetafile(emf.bytes());
    EXPECT_TRUE(black(image, 70, 30));
    EXPECT_FALSE(black(image, 10, 10));
    EXPECT_FALSE(black(image, 70, 50));
}

TEST(Metafile, RecordsItDoesNotKnowAreSkipped) {
    EmfBuilder emf;
    emf.record(0x7777, {1, 2, 3});
    EXPECT_TRUE(black(renderMetafile(fillAll(emf).bytes()), 50, 50));
}

TEST(Metafile, WmfRestoreDcBringsBackTheSavedClip) {
    WmfBuilder wmf;
    wmf.record(WmfSaveDc, {})
        .record(WmfIntersectClip, {20, 20, 10, 10}) // bottom, right, top, left
        .record(WmfRestoreDc, {quint16(-1)});
    const QImage image = renderMetafile(fillAllWith(wmf, 0, 0).bytes());
    EXPECT_EQ(image.size(), QSize(100, 100));
    EXPECT_TRUE(black(image, 70, 70));
}

TEST(Metafile, WmfIntersectClipRectLimitsDrawing) {
    WmfBuilder wmf;
    wmf.record(WmfIntersectClip, {50, 50, 10, 10});
    const QImage image = renderMetafile(fillAllWith(wmf, 0, 0).bytes());
    EXPECT_TRUE(black(image, 30, 30));
    EXPECT_FALSE(black(image, 70, 70));
}

// A hatch is drawn in the brush colour over the background colour (opaque mode by default).
TEST(Metafile, HatchedBrushDrawsLinesOverTheBackgroundColour) {
    WmfBuilder wmf;
    wmf.record(WmfSetBkColor, {0x00FF, 0});                              // red
    const QImage image = renderMetafile(fillAllWith(wmf, 2, 4).bytes()); // HS_CROSS, black
    int blacks = 0;
    int reds = 0;
    for (int y = 40; y < 56; ++y)
        for (int x = 40; x < 56; ++x) {
            const QRgb p = image.pixel(x, y);
            blacks += qRed(p) < 64 && qGreen(p) < 64;
            reds += qRed(p) > 192 && qGreen(p) < 64;
        }
    EXPECT_GT(blacks, 16);
    EXPECT_GT(reds, 128);
    EXPECT_EQ(blacks + reds, 256);
}

// A bottom-up 2 x 2 DIB stretched over the picture keeps its top row on top and its colours.
TEST(Metafile, StretchDibitsDrawsTheBitmapUpright) {
    EmfBuilder emf;
    emf.record(81, {0, 0, 99, 99, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 100, 100,
                    // BITMAPINFOHEADER: 2 x 2, 1 plane, 24 bits, uncompressed
                    40, 2, 2, 1 | 24 << 16, 0, 16, 0, 0, 0, 0,
                    // bottom row red, green; top row blue, white (BGR, rows padded to 8)
                    0x00FF0000, 0x000000FF, 0xFF0000FF, 0x0000FFFF});
    const QImage image = renderMetafile(emf.bytes());
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(80, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 80), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(80, 80), qRgb(0, 255, 0));
}

// The same picture run-length encoded, 8 bits per pixel with a four-colour palette.
TEST(Metafile, StretchDibitsDecodesRle8) {
    EmfBuilder emf;
    emf.record(81, {0, 0, 99, 99, 0, 0, 0, 0, 2, 2, 80, 56, 136, 12, 0, 0x00CC0020, 100, 100, 40, 2,
                    2, 1 | 8 << 16, 1, 12, 0, 0, 4, 0,
                    // palette: red, green, blue, white
                    0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF,
                    // bottom row: one 0, one 1, end of line; top row: one 2, one 3, end
                    0x01010001, 0x02010000, 0x01000301});
    const QImage image = renderMetafile(emf.bytes());
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(80, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20, 80), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(80, 80), qRgb(0, 255, 0));
}

namespace {
// Dark pixels inside the rectangle.
int darkPixels(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128;
    return count;
}

// "WW" 40 pixels high at (50, 50) with the given text alignment.
QImage alignedText(quint32 align) {
    EmfBuilder emf;
    emf.record(
           82,
           {1, quint32(-40), 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .record(EmrSelectObject, {1})
        .record(22, {align})
        .record(84, {0, 0, 0, 0, 1, 0, 0, 50, 50, 2, 76, 0, 0, 0, 0, 0, 0, 0x00570057});
    return renderMetafile(emf.bytes());
}
} // namespace

// The reference point is the text's corner that the alignment names.
TEST(Metafile, TextAlignmentPlacesTextAroundTheReferencePoint) {
    const QImage leftTop = alignedText(0);
    EXPECT_GT(darkPixels(leftTop, QRect(52, 52, 40, 36)), 50);
    EXPECT_EQ(darkPixels(leftTop, QRect(0, 0, 48, 100)), 0);
    EXPECT_EQ(darkPixels(leftTop, QRect(0, 0, 100, 48)), 0);

    const QImage rightBottom = alignedText(2 | 8); // TA_RIGHT | TA_BOTTOM
    EXPECT_GT(darkPixels(rightBottom, QRect(10, 10, 38, 38)), 50);
    EXPECT_EQ(darkPixels(rightBottom, QRect(53, 0, 47, 100)), 0);
    EXPECT_EQ(darkPixels(rightBottom, QRect(0, 53, 100, 47)), 0);
}

// Inputs the fuzzer found crashing or taking minutes: each must now draw or be refused (the
// test time shows it quickly).
TEST(Metafile, FuzzFindingsDrawOrAreRefused) {
    for (const char* name : {"fuzz-squashed-text.emf", "fuzz-wide-bezier-1.emf",
                             "fuzz-wide-bezier-2.emf", "fuzz-wide-bezier-3.emf"}) {
        const std::string outcome = errorOf(sample(name));
        EXPECT_TRUE(outcome == "no error" || outcome == "Metafile is not valid") << name;
    }
}

namespace {

// A comment of whatever bytes, to bring a file to a size.
QByteArray padding(qsizetype bytes) {
    QByteArray payload;
    appendLe32(payload, quint32(bytes - 4));
    return payload + QByteArray(bytes - 4, 'x');
}

// A red 11 px pen across the middle and a blue brush in the top-left quarter, from slots 5 and 9
// of a table of ten, the file padded by a comment to exactly size bytes.
QByteArray paddedPenAndBrush(qsizetype size) {
    const auto draw = [](EmfBuilder& emf) -> EmfBuilder& {
        return emf.handles(10)
            .record(EmrCreatePen, {5, 0, 11, 0, 0x000000FF})
            .record(EmrSelectObject, {5})
            .record(EmrPolyline, {0, 0, 100, 100, 2, 0, 70, 100, 70})
            .record(EmrSelectObject, {NullPen})
            .record(EmrCreateBrush, {9, 0, 0x00FF0000, 0})
            .record(EmrSelectObject, {9})
            .record(EmrRectangle, {0, 0, 40, 40});
    };
    EmfBuilder probe;
    const qsizetype unpadded = draw(probe).bytes().size();
    EmfBuilder emf;
    draw(emf).rawRecord(EmrComment, padding(size - unpadded - 8));
    return emf.bytes();
}

struct PaddedCase {
    const char* name;
    qsizetype size;
};

void PrintTo(const PaddedCase& c, std::ostream* os) {
    *os << c.name;
}
} // namespace

class MetafileObjectTableSize : public testing::TestWithParam<PaddedCase> {};

// The table is as large as the header's handle count, whatever the file's length.
TEST_P(MetafileObjectTableSize, KeepsThePensAndBrushes) {
    const QByteArray bytes = paddedPenAndBrush(GetParam().size);
    ASSERT_EQ(bytes.size(), GetParam().size);
    const QImage image = renderMetafile(bytes);
    EXPECT_EQ(image.pixel(90, 70), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20, 20), qRgb(0, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(
    Emf, MetafileObjectTableSize,
    testing::Values(
        // The low half of the file's length is 0: a table sized from it is empty.
        PaddedCase{"ExactlySixtyFourKiB", 65536},
        // Just over: a table of four or eight slots, too small for the objects.
        PaddedCase{"JustOverSixtyFourKiB", 65540}, PaddedCase{"EightBytesOverSixtyFourKiB", 65544},
        PaddedCase{"JustOverOneHundredTwentyEightKiB", 131076},
        // An ordinary small file, which the length happened to size right.
        PaddedCase{"Small", 1024}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// The header of an EMF+ comment: EmfPlusHeader with the dual flag or not, at 96 dpi.
QByteArray emfPlusHeader(bool dual) {
    QByteArray payload;
    for (quint32 v : {28u, 0x2B464D45u})
        appendLe32(payload, v);
    appendLe16(payload, 0x4001);
    appendLe16(payload, dual ? 1 : 0);
    for (quint32 v : {28u, 16u, 0xDBC01002u, 0u, 96u, 96u})
        appendLe32(payload, v);
    return payload;
}
} // namespace

// An EMF+ only file draws with records this player does not draw: refused, not shown white.
TEST(Metafile, EmfPlusOnlyIsNotValid) {
    EmfBuilder emf;
    emf.rawRecord(EmrComment, emfPlusHeader(false));
    EXPECT_EQ(errorOf(emf.bytes()), "Metafile is not valid");
}

// A dual file says its EMF records draw the whole picture: they are drawn.
TEST(Metafile, DualEmfPlusIsDrawnFromItsEmfRecords) {
    EmfBuilder emf;
    emf.rawRecord(EmrComment, emfPlusHeader(true));
    EXPECT_TRUE(black(renderMetafile(fillAll(emf).bytes()), 50, 50));
}

struct FrameCase {
    const char* name;
    QRect frame;  // hundredths of a millimetre
    QRect bounds; // reference device pixels
    QSize devicePixels;
    QSize deviceMillimetres;
    QSize size;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class MetafileEmfSize : public testing::TestWithParam<FrameCase> {};

TEST_P(MetafileEmfSize, IsTheFrameAt96Dpi) {
    const FrameCase& c = GetParam();
    EmfBuilder emf;
    emf.frame(c.frame).bounds(c.bounds).referenceDevice(c.devicePixels, c.deviceMillimetres);
    EXPECT_EQ(renderMetafile(fillAll(emf).bytes()).size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, MetafileEmfSize,
    testing::Values(
        // A4 landscape for a 1200 dpi printer: its bounds are the printer's pixels (far over the
        // 8192 px cap), the picture is the page on the screen.
        FrameCase{"A4For1200DpiPrinter", QRect(QPoint(0, 0), QPoint(29699, 20999)),
                  QRect(QPoint(0, 0), QPoint(14030, 9920)), QSize(14031, 9921), QSize(297, 210),
                  QSize(1122, 794)},
        // Bounds that disagree with the frame do not move the size.
        FrameCase{"BoundsWrong", QRect(QPoint(0, 0), QPoint(2646, 1323)),
                  QRect(QPoint(-256, -256), QPoint(5000, 5000)), QSize(1024, 768), QSize(271, 203),
                  QSize(100, 50)},
        // No frame: the bounds in millimetres of the reference device, here 192 dpi.
        FrameCase{"NoFrame", QRect(), QRect(QPoint(0, 0), QPoint(399, 199)), QSize(1920, 1080),
                  QSize(254, 143), QSize(200, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {
// Ellipses over the whole of a placeable WMF, 8192 px at 96 units per inch.
QByteArray pageEllipsesWmf(int count) {
    QRect page;
    page.setCoords(0, 0, 8192, 8192);
    const QByteArray placeable = placeableHeader(page, 96);
    WmfBuilder wmf;
    wmf.record(0x020C, {8192, 8192}).record(0x02FC, {0, 0, 0, 0}).record(0x012D, {0});
    for (int i = 0; i < count; ++i)
        wmf.record(0x0418, {8192, 8192, 0, 0});
    return placeable + wmf.bytes();
}

// One polygon of 50 slanted edges, each from the top of an 8192 px page to its bottom: one
// record that the rasteriser takes some 20 s to fill.
QByteArray pageZigzagEmf() {
    QByteArray polygon;
    for (quint32 v : {0u, 0u, 8192u, 8192u, 50u})
        appendLe32(polygon, v);
    for (quint32 t = 0; t < 50; ++t) {
        appendLe32(polygon, t * 8192 / 50);
        appendLe32(polygon, t % 2 ? 8192 : 0);
    }
    EmfBuilder emf = largestEmf();
    emf.record(EmrSelectObject, {NullPen})
        .record(EmrSelectObject, {BlackBrush})
        .rawRecord(EmrPolygon, polygon);
    return emf.bytes();
}

// Palettes of one entry each, in slots 1 to count, then grown to the largest a palette can be:
// each grow is one small record that takes half a megabyte.
QByteArray largestPalettesEmf(int count) {
    EmfBuilder emf;
    emf.handles(quint16(count + 1));
    for (quint32 slot = 1; slot <= quint32(count); ++slot)
        emf.record(EmrCreatePalette, {slot, 0x300 | 1 << 16, 0})
            .record(EmrResizePalette, {slot, 0xFFFF});
    return emf.bytes();
}

struct CostCase {
    const char* name;
    std::function<QByteArray()> bytes;
    bool accepted;
};

void PrintTo(const CostCase& c, std::ostream* os) {
    *os << c.name;
}
} // namespace

class MetafileWorkBudget : public testing::TestWithParam<CostCase> {};

// The budget counts work, not time: the outcome is the same on every machine.
TEST_P(MetafileWorkBudget, RefusesOnlyFilesOfTooMuchDrawing) {
    EXPECT_EQ(errorOf(GetParam().bytes()),
              GetParam().accepted ? "no error" : "Metafile is not valid");
}

INSTANTIATE_TEST_SUITE_P(
    Files, MetafileWorkBudget,
    testing::Values(
        // The file of the report: 1000 page-sized ellipses, 24 KB and 22 s of drawing.
        CostCase{"ThousandPageEllipsesEmf", [] { return pageEllipsesEmf(1000); }, false},
        CostCase{"ThousandPageEllipsesWmf", [] { return pageEllipsesWmf(1000); }, false},
        // A 300 px pen corner to corner: its outline is rasterised over the whole square.
        CostCase{"ThousandWideDiagonals", [] { return diagonalsEmf(1000, 300); }, false},
        CostCase{"PageHighZigzag", pageZigzagEmf, false},
        // 2000 holes cut into the clip: over 30 s.
        CostCase{"TwoThousandClipHoles", [] { return clipHolesEmf(2000); }, false},
        // A few such fills are what a large picture has: a background and some shapes.
        CostCase{"FivePageEllipses", [] { return pageEllipsesEmf(5); }, true},
        CostCase{"FivePageEllipsesWmf", [] { return pageEllipsesWmf(5); }, true},
        CostCase{"ThreeWideDiagonals", [] { return diagonalsEmf(3, 300); }, true},
        CostCase{"HundredClipHoles", [] { return clipHolesEmf(100); }, true},
        // Records worked out pixel by pixel by the player itself, not by the painter: each of
        // these takes two seconds over the largest picture, a thousand over half an hour.
        CostCase{"ThousandPageGradients", [] { return pageGradientsEmf(1000); }, false},
        CostCase{"ThousandPageFloodFills", [] { return pageFloodFillsEmf(1000); }, false},
        CostCase{"ThousandPageTernaryBlits", [] { return pageTernaryBlitsEmf(1000); }, false},
        // The same on a picture of 1000 x 1000 px: refused past some thirty records (a
        // hundred take three seconds), while a background gradient or a fill or two are drawn.
        CostCase{"HundredFloodFillsOn1000Px", [] { return pageFloodFillsEmf(100, 1000); }, false},
        CostCase{"TwoGradientsOn1000Px", [] { return pageGradientsEmf(2, 1000); }, true},
        CostCase{"TwoFloodFillsOn1000Px", [] { return pageFloodFillsEmf(2, 1000); }, true},
        CostCase{"TwoTernaryBlitsOn1000Px", [] { return pageTernaryBlitsEmf(2, 1000); }, true},
        // Palette entries last the whole play: a thousand palettes of the largest size would
        // hold half a gigabyte, ten of them (5 MB) are far more than any picture has.
        CostCase{"ThousandLargestPalettes", [] { return largestPalettesEmf(1000); }, false},
        CostCase{"TenLargestPalettes", [] { return largestPalettesEmf(10); }, true},
        // Dashed wide pens are charged dash by dash and drawn in parts: these took a minute
        // each, drawn as one shape, and now draw in a fraction of a second.
        CostCase{"DashedWideBeziers", dashedWideBeziersEmf, true},
        CostCase{"DashedLongPolyline", dashedLongPolylineEmf, true},
        // The same polyline with a solid pen, as the fuzzer found it: one outline of 800 edges
        // in each of 2000 rows, whose rasterising takes 2.3 s.
        CostCase{"SolidPenUpAndDownThePage",
                 [] { return upAndDownPolylineEmf(GeometricSolidFlatMitre); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct WmfObjectCase {
    const char* name;
    quint16 function;
    std::vector<quint16> parameters;
};

void PrintTo(const WmfObjectCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

class MetafileUnreadableWmfObject : public testing::TestWithParam<WmfObjectCase> {};

// The unreadable object takes slot 0, so the red brush is in slot 1 and the null pen in slot 2.
// Had it taken none, slot 1 would be the pen and slot 2 empty: the fill would stay white.
TEST_P(MetafileUnreadableWmfObject, TakesItsSlotAndThePlayGoesOn) {
    WmfBuilder wmf;
    wmf.record(GetParam().function, GetParam().parameters)
        .record(WmfCreateBrush, {0, 0x00FF, 0, 0})
        .record(WmfCreatePen, {5, 0, 0, 0, 0})
        .record(WmfSelectObject, {1})
        .record(WmfSelectObject, {2})
        .record(WmfRectangle, {101, 101, 0, 0});
    const QImage image = renderMetafile(wmf.bytes());
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Records, MetafileUnreadableWmfObject,
    testing::Values(
        // The region of the report: five scans announced, the record ends inside the first.
        WmfObjectCase{"RegionRunningPastItsRecord",
                      WmfCreateRegion,
                      {0, 6, 0, 0, 60, 5, 1, 0, 0, 10, 10, 2, 0, 10}},
        // A pen record cut after its style.
        WmfObjectCase{"PenCutShort", WmfCreatePen, {0}},
        // A palette of fifty entries that holds one.
        WmfObjectCase{"PaletteCutShort", WmfCreatePalette, {0x300, 50, 0x00FF, 0}},
        // A pattern brush whose bitmap header promises 2 x 2 pixels and holds none.
        WmfObjectCase{"PatternBrushWithoutItsBits",
                      WmfDibCreatePatternBrush,
                      {5, 0, 40, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same for EMF, where the record names the slot: the brush of the broken record is not the
// one drawn with, and the file is not refused.
TEST(Metafile, UnreadableEmfObjectLeavesItsSlotEmptyAndThePlayGoesOn) {
    EmfBuilder emf;
    emf.record(EmrSelectObject, {NullPen})
        .record(EmrCreateBrush, {1, 0, 0x000000FF, 0}) // solid red
        // A pattern brush in slot 1 whose bitmap lies past its record.
        .record(94, {1, 0, 1000, 40, 1040, 16})
        .record(EmrSelectObject, {BlackBrush})
        .record(EmrSelectObject, {1})
        .record(EmrRectangle, {0, 0, 101, 101});
    EXPECT_TRUE(black(renderMetafile(emf.bytes()), 50, 50));
}

namespace {
struct SkippedCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const SkippedCase& c, std::ostream* os) {
    *os << c.name;
}

// The record, then the whole picture filled black.
std::function<QByteArray()> emfThenFill(quint32 type, std::initializer_list<quint32> parameters) {
    const std::vector<quint32> kept(parameters);
    return [=] {
        EmfBuilder emf;
        QByteArray payload;
        for (quint32 p : kept)
            appendLe32(payload, p);
        emf.rawRecord(type, payload);
        return fillAll(emf).bytes();
    };
}

std::function<QByteArray()> wmfThenFill(quint16 function, const std::vector<quint16>& parameters) {
    return [=] {
        WmfBuilder wmf;
        wmf.record(function, parameters);
        return fillAllWith(wmf, 0, 0).bytes();
    };
}
} // namespace

class MetafileUnreadableDrawing : public testing::TestWithParam<SkippedCase> {};

// A drawing record whose parameters cannot be read is skipped; the records after it are drawn.
TEST_P(MetafileUnreadableDrawing, IsSkipped) {
    const QImage image = renderMetafile(GetParam().bytes());
    EXPECT_TRUE(black(image, 50, 50));
    EXPECT_TRUE(black(image, 5, 95));
}

INSTANTIATE_TEST_SUITE_P(
    Records, MetafileUnreadableDrawing,
    testing::Values(
        // A polygon that claims more points than its record holds.
        SkippedCase{"EmfPolygonPastRecord", emfThenFill(3, {0, 0, 10, 10, 1000, 1, 1})},
        // A DIB whose header promises more rows than the record's bits hold.
        SkippedCase{
            "EmfStretchDibitsWithShortBits",
            emfThenFill(81, {0,  0,   99, 99, 0,          0,   0,   0,  2, 2,   80,
                             40, 120, 16, 0,  0x00CC0020, 100, 100, 40, 2, 200, 1 | 24 << 16,
                             0,  16,  0,  0,  0,          0,   0,   0,  0, 0})},
        // Text whose characters lie past the record.
        SkippedCase{"EmfTextPastRecord",
                    emfThenFill(84, {0, 0, 0, 0, 1, 0, 0, 50, 50, 20, 500, 0, 0, 0, 0, 0, 0})},
        // Polygon sizes that do not add up to the total.
        SkippedCase{"EmfPolyPolygonCountsDisagree",
                    emfThenFill(8, {0, 0, 10, 10, 1, 5, 3, 0, 0, 10, 0, 10, 10})},
        // Gradient vertices, a region's data and a blit's bitmap past their records, fill and
        // blend records cut short: the drawing records of the pictures' families.
        SkippedCase{"EmfGradientVerticesPastRecord",
                    emfThenFill(EmrGradientFill, {0, 0, 99, 99, 1000, 1, 0})},
        SkippedCase{"EmfFrameRgnDataPastRecord",
                    emfThenFill(EmrFrameRgn, {0, 0, 99, 99, 1000, 1, 1, 1})},
        SkippedCase{"EmfInvertRgnDataPastRecord", emfThenFill(EmrInvertRgn, {0, 0, 99, 99, 500})},
        SkippedCase{"EmfMaskBltBitmapPastRecord",
                    emfThenFill(EmrMaskBlt, {0,    0,    99,
                                             99,   0,    0,
                                             10,   10,   0x00CC0020,
                                             0,    0,    EmfBuilder::f(1),
                                             0,    0,    EmfBuilder::f(1),
                                             0,    0,    0,
                                             0,    1000, 40,
                                             1040, 4,    0,
                                             0,    0,    0,
                                             0,    0,    0})},
        SkippedCase{"EmfAlphaBlendCutShort", emfThenFill(EmrAlphaBlend, {0, 0, 99, 99, 0, 0})},
        SkippedCase{"EmfFloodFillCutShort", emfThenFill(EmrExtFloodFill, {10})},
        SkippedCase{"WmfFillRegionCutShort", wmfThenFill(0x0228, {})},
        SkippedCase{"WmfPolygonPastRecord", wmfThenFill(WmfPolygon, {1000, 0, 0, 10, 10})},
        SkippedCase{"WmfTextOfNegativeLength", wmfThenFill(WmfTextOut, {0x8000, 65, 0, 0})}),
    [](const auto& info) { return std::string(info.param.name); });
