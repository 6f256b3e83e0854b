// SPDX-License-Identifier: GPL-3.0-or-later
#include "clock/pictureloader.h"
#include "metafile/imagemetafileplayer.h"
#include "platform/exception.h"
#include "tests/fakes/bitmapfiles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// With the player in this process: metafilemodule_test loads it as the program does.
QImage load(const QString& fileName) {
    ImageMetafilePlayer metafiles;
    return loadPicture(fileName, metafiles);
}

QString samplePath(const QString& name) {
    return QStringLiteral(TOLVANE_TEST_DATA "/pictures/") + name;
}

// Makes the file a case loads, inside the folder dir, and returns its name; nothing where the
// case cannot be set up as this user.
using Maker = std::function<std::optional<QString>(const QString& dir)>;

Maker sample(const char* name) {
    return [name](const QString&) { return samplePath(name); };
}

Maker copied(const char* name, const char* as) {
    return [name, as](const QString& dir) {
        QString path = dir + '/' + as;
        EXPECT_TRUE(QFile::copy(samplePath(name), path));
        return path;
    };
}

Maker cutShort(const char* name, qint64 bytesLeftOut) {
    return [name, bytesLeftOut](const QString& dir) {
        QFile in(samplePath(name));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString path = dir + "/cut-" + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.read(in.size() - bytesLeftOut));
        return path;
    };
}

Maker absent(const char* name) {
    return [name](const QString& dir) { return dir + '/' + name; };
}

Maker folder(const char* name) {
    return [name](const QString& dir) {
        EXPECT_TRUE(QDir(dir).mkpath(name));
        return dir + '/' + name;
    };
}

Maker fifo(const char* name) {
    return [name](const QString& dir) {
        QString path = dir + '/' + name;
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    };
}

Maker unreadable(const char* name) {
    return [name](const QString& dir) -> std::optional<QString> {
        if (::geteuid() == 0)
            return std::nullopt; // root reads every file
        const QString path = dir + "/locked-" + name;
        EXPECT_TRUE(QFile::copy(samplePath(name), path));
        EXPECT_TRUE(QFile::setPermissions(path, {}));
        return path;
    };
}

Maker written(const QString& name, const QByteArray& bytes) {
    return [=](const QString& dir) {
        QString path = dir + '/' + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
}

// A complete 24-bit bitmap of the given size, every pixel black.
Maker blackBitmap(int width, int height) {
    const qint64 stride = (width * 3 + 3) / 4 * 4;
    const QByteArray pixels(stride * height, '\0');
    return written(QStringLiteral("black-%1x%2.bmp").arg(width).arg(height),
                   bitmapHeaders(width, height, 24, 0, 0, pixels.size()) + pixels);
}

// A run-length bitmap of the given size and signed height with the run-length data given,
// over a palette of 16 entries: 0 black, 1 red, the rest white.
Maker runLengthBitmap(const char* name, int bitCount, int width, int height,
                      const QByteArray& data) {
    QByteArray bytes =
        bitmapHeaders(width, height, bitCount, bitCount == 8 ? 1 : 2, 16, data.size());
    char* palette = bytes.data() + 54;
    qToLittleEndian<quint32>(0xff0000, palette + 4);
    for (int i = 2; i < 16; ++i)
        qToLittleEndian<quint32>(0xffffff, palette + 4 * i);
    return written(QString::fromLatin1(name) + ".bmp", bytes + data);
}

// Run-length records written as their bytes.
QByteArray runs(std::initializer_list<int> bytes) {
    QByteArray data;
    for (const int byte : bytes)
        data.append(static_cast<char>(byte));
    return data;
}

struct Pixel {
    QPoint at;
    QColor colour;
};

// The four quadrants of the sample bitmaps, at points that catch both kinds of flip.
std::vector<Pixel> quadrants(QColor topLeft, QColor topRight, QColor bottomLeft,
                             QColor bottomRight) {
    return {{{1, 1}, topLeft}, {{12, 1}, topRight}, {{1, 8}, bottomLeft}, {{12, 8}, bottomRight}};
}
const std::vector<Pixel> standardQuadrants = quadrants(Qt::red, Qt::green, Qt::blue, Qt::white);
const QSize sampleSize(14, 10);
// The run-length samples that skip pixels: (1, 2) and (3, 2) after an end of line, row 1 and
// (0, 0) by a move, (3, 0) after the end of the bitmap; (1, 0) is the red pixel drawn last.
const std::vector<Pixel> skippedPixels = {{{1, 2}, Qt::black}, {{3, 2}, Qt::black},
                                          {{0, 1}, Qt::black}, {{1, 0}, Qt::red},
                                          {{0, 0}, Qt::black}, {{3, 0}, Qt::black}};

struct LoadedCase {
    const char* name;
    Maker make;
    QSize size;
    std::vector<Pixel> pixels;
    int tolerance = 0;
};
void PrintTo(const LoadedCase& row, std::ostream* out) {
    *out << row.name;
}

class LoadedPicture : public testing::TestWithParam<LoadedCase> {};

TEST_P(LoadedPicture, HasItsSizeAndColours) {
    const LoadedCase& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage image = load(*row.make(dir.path()));
    ASSERT_EQ(image.size(), row.size);
    for (const Pixel& pixel : row.pixels) {
        const QColor got = image.pixelColor(pixel.at);
        const auto near = [&](int a, int b) { return std::abs(a - b) <= row.tolerance; };
        EXPECT_TRUE(
            near(got.red(), pixel.colour.red()) && near(got.green(), pixel.colour.green()) &&
            near(got.blue(), pixel.colour.blue()) && near(got.alpha(), pixel.colour.alpha()))
            << "at (" << pixel.at.x() << "," << pixel.at.y() << ") got "
            << got.name(QColor::HexArgb).toStdString() << ", want "
            << pixel.colour.name(QColor::HexArgb).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, LoadedPicture,
    testing::Values(
        // black and white from a two-entry palette, index 1 black
        LoadedCase{"Bmp1Bit", sample("bmp-1bit.bmp"), sampleSize,
                   quadrants(Qt::black, Qt::white, Qt::white, Qt::white)},
        // palette lookups away from index 0
        LoadedCase{"Bmp4Bit", sample("bmp-4bit.bmp"), sampleSize, standardQuadrants},
        LoadedCase{"Bmp8Bit", sample("bmp-8bit.bmp"), sampleSize, standardQuadrants},
        // run-length data must pass the completeness walk
        LoadedCase{"BmpRle4", sample("bmp-rle4.bmp"), sampleSize, standardQuadrants},
        LoadedCase{"BmpRle8", sample("bmp-rle8.bmp"), sampleSize, standardQuadrants},
        // every row closed but no end-of-bitmap mark: still whole
        LoadedCase{"BmpRle8WithoutEndMark", cutShort("bmp-rle8.bmp", 2), sampleSize,
                   standardQuadrants},
        // Qt shifts 5- and 6-bit channels instead of replicating bits: 248/252, not 255
        LoadedCase{"Bmp16Bit565", sample("bmp-16bit-565-bitfields.bmp"), sampleSize,
                   standardQuadrants, 8},
        LoadedCase{"Bmp24Bit", sample("bmp-24bit.bmp"), sampleSize, standardQuadrants},
        // a negative height: rows stored top first, not flipped
        LoadedCase{"Bmp24BitTopDown", sample("bmp-24bit-topdown.bmp"), sampleSize,
                   standardQuadrants},
        // the fourth byte of BI_RGB is not alpha: the picture is opaque
        LoadedCase{"Bmp32BitRgbIsOpaque", sample("bmp-32bit-rgb.bmp"), sampleSize,
                   standardQuadrants},
        // an alpha mask is honoured: the right half is half transparent
        LoadedCase{
            "Bmp32BitV4Alpha", sample("bmp-32bit-v4-bitfields-alpha.bmp"), sampleSize,
            quadrants(Qt::red, QColor(0, 255, 0, 128), Qt::blue, QColor(255, 255, 255, 128))},
        // the 12-byte header with 16-bit sizes and three-byte palette entries
        LoadedCase{"BmpOs2Core", sample("bmp-os2-v1-8bit.bmp"), sampleSize, standardQuadrants},
        // the extension is compared without regard to case
        LoadedCase{"CapitalExtension", copied("bmp-24bit.bmp", "PICTURE.BMP"), sampleSize,
                   standardQuadrants},
        // runs, an absolute run and a move that end exactly at the row's last pixel: whole
        LoadedCase{"Rle8RunsFillRowsExactly",
                   runLengthBitmap("rle8-exact", 8, 4, 2,
                                   runs({4, 1, 0, 0, 0, 4, 1, 2, 1, 2, 0, 0, 0, 1})),
                   {4, 2},
                   {{{0, 0}, Qt::red}, {{1, 0}, Qt::white}, {{3, 1}, Qt::red}}},
        LoadedCase{
            "Rle8MoveToRowEnd",
            runLengthBitmap("rle8-move-end", 8, 4, 2, runs({4, 2, 0, 0, 2, 1, 0, 2, 2, 0, 0, 1})),
            {4, 2},
            {{{0, 0}, Qt::red}, {{3, 1}, Qt::white}}},
        // pixels a move or an early end of line skips are colour 0, as in a new bitmap of
        // Windows, not whatever the memory held
        LoadedCase{
            "Rle8SkippedPixelsAreColourZero",
            runLengthBitmap("rle8-skipped", 8, 4, 3, runs({1, 1, 0, 0, 0, 2, 1, 1, 1, 1, 0, 1})),
            {4, 3},
            skippedPixels},
        LoadedCase{"Rle4SkippedPixelsAreColourZero",
                   runLengthBitmap("rle4-skipped", 4, 4, 3,
                                   runs({1, 0x11, 0, 0, 0, 2, 1, 1, 1, 0x11, 0, 1})),
                   {4, 3},
                   skippedPixels},
        // an odd absolute run of 4-bit pixels, padded to a whole word
        LoadedCase{"Rle4AbsoluteOddCount",
                   runLengthBitmap("rle4-absolute-odd", 4, 3, 1, runs({0, 3, 0x12, 0x10, 0, 1})),
                   {3, 1},
                   {{{0, 0}, Qt::red}, {{1, 0}, Qt::white}, {{2, 0}, Qt::red}}},
        // the last row closed by an end-of-line before the end-of-bitmap mark
        LoadedCase{"Rle4EndOfLineAfterLastRow",
                   runLengthBitmap("rle4-last-eol", 4, 2, 1, runs({2, 0x11, 0, 0, 0, 1})),
                   {2, 1},
                   {{{1, 0}, Qt::red}}},
        // the largest side allowed
        LoadedCase{"Bmp8192Wide", blackBitmap(8192, 1), {8192, 1}, {{{8191, 0}, Qt::black}}},
        // the 32x32 entry, second in the file, not the 16x16 one that Qt reads first
        LoadedCase{"IcoNearest32",
                   sample("ico-16colour-16-then-32.ico"),
                   {32, 32},
                   {{{1, 1}, Qt::blue},
                    {{30, 1}, Qt::blue},
                    {{1, 30}, Qt::yellow},
                    {{30, 30}, Qt::yellow}}},
        // a PNG entry of the directory's size
        LoadedCase{"IcoPngEntry", sample("ico-png-16.ico"), {16, 16}, {{{8, 8}, Qt::red}}},
        LoadedCase{"IcoCapitalExtension",
                   copied("ico-16colour-16-then-32.ico", "CLOCK.Ico"),
                   {32, 32},
                   {{{1, 1}, Qt::blue}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    Maker make;
    const char* message; // %1 stands for the file name
};
void PrintTo(const RefusedCase& row, std::ostream* out) {
    *out << row.name;
}

class RefusedPicture : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPicture, ThrowsItsMessage) {
    const RefusedCase& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::optional<QString> file = row.make(dir.path());
    if (!file)
        GTEST_SKIP() << "cannot be set up as this user";
    QString expected = row.message;
    if (expected.contains("%1"))
        expected = expected.arg(*file);
    try {
        const QImage image = load(*file);
        ADD_FAILURE() << "loaded a " << image.width() << "x" << image.height() << " picture";
    } catch (const Exception& error) {
        EXPECT_EQ(error.what(), expected.toStdString());
    }
}

constexpr const char* BitmapInvalid = "Bitmap image is not valid";
constexpr const char* IconInvalid = "Icon image is not valid";
constexpr const char* MetafileInvalid = "Metafile is not valid";
constexpr const char* CannotOpen = "Cannot open file %1";

INSTANTIATE_TEST_SUITE_P(
    Failures, RefusedPicture,
    testing::Values(
        // the extension is judged before the file is looked for
        RefusedCase{"TxtExtension", absent("notes.txt"), "Unknown picture file extension (.txt)"},
        RefusedCase{"LastExtensionCounts", absent("picture.bmp.txt"),
                    "Unknown picture file extension (.txt)"},
        // no dot at all: nothing to show between the brackets
        RefusedCase{"NoExtension", absent("picture"), "Unknown picture file extension ()"},
        // a dot in a folder's name is not the file's extension
        RefusedCase{"DotInFolderOnly", absent("pictures.d/picture"),
                    "Unknown picture file extension ()"},
        RefusedCase{"TrailingDot", absent("picture."), "Unknown picture file extension (.)"},
        // a typed name that does not exist, of every kind, metafiles included
        RefusedCase{"MissingBmp", absent("missing.bmp"), CannotOpen},
        RefusedCase{"MissingIco", absent("missing.ico"), CannotOpen},
        RefusedCase{"MissingWmf", absent("missing.wmf"), CannotOpen},
        RefusedCase{"MissingEmf", absent("missing.EMF"), CannotOpen},
        RefusedCase{"Folder", folder("pictures.bmp"), CannotOpen},
        // opening a FIFO for reading would wait for a writer for ever
        RefusedCase{"Fifo", fifo("pipe.bmp"), CannotOpen},
        RefusedCase{"Unreadable", unreadable("bmp-24bit.bmp"), CannotOpen},
        RefusedCase{"BmpZeroBytes", sample("broken-zero-bytes.bmp"), BitmapInvalid},
        RefusedCase{"BmpGarbage", sample("broken-garbage.bmp"), BitmapInvalid},
        // Qt would show these with undefined rows
        RefusedCase{"BmpTruncated", sample("broken-truncated.bmp"), BitmapInvalid},
        RefusedCase{"BmpLastByteMissing", cutShort("bmp-24bit.bmp", 1), BitmapInvalid},
        RefusedCase{"BmpHeaderOnly", sample("broken-header-only.bmp"), BitmapInvalid},
        // run-length data that stops before its last row, or inside a run
        RefusedCase{"BmpRle8LastRowMissing", cutShort("bmp-rle8.bmp", 8), BitmapInvalid},
        RefusedCase{"BmpRle8CutInsideRun", cutShort("bmp-rle8.bmp", 33), BitmapInvalid},
        RefusedCase{"BmpRle4LastRowMissing", cutShort("bmp-rle4.bmp", 8), BitmapInvalid},
        // run-length data that draws outside its row or the picture: Qt would clip it silently
        RefusedCase{"Rle8RunPastRow", runLengthBitmap("rle8-run-past-row", 8, 4, 1, runs({5, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle8RunsAddUpPastRow",
                    runLengthBitmap("rle8-runs-past-row", 8, 4, 1, runs({3, 1, 2, 1, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle8AbsolutePastRow",
                    runLengthBitmap("rle8-absolute-past-row", 8, 4, 1,
                                    runs({0, 5, 1, 1, 1, 1, 1, 0, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle8RunBelowLastRow",
                    runLengthBitmap("rle8-run-below", 8, 2, 1, runs({2, 1, 0, 0, 2, 1, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle8EndOfLinePastImage",
                    runLengthBitmap("rle8-eol-past", 8, 2, 1, runs({2, 1, 0, 0, 0, 0, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle8MovePastRow",
                    runLengthBitmap("rle8-move-past-row", 8, 4, 2, runs({0, 2, 5, 0, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle8MovePastImage",
                    runLengthBitmap("rle8-move-past-image", 8, 4, 2, runs({0, 2, 0, 3, 0, 1})),
                    BitmapInvalid},
        // the largest move there is, from a file's every row: far outside a small picture
        RefusedCase{"Rle8MoveFarOut",
                    runLengthBitmap("rle8-move-far", 8, 4, 2, runs({0, 2, 255, 255, 1, 1, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle4RunPastRow",
                    runLengthBitmap("rle4-run-past-row", 4, 3, 1, runs({4, 0x11, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle4AbsolutePastRow",
                    runLengthBitmap("rle4-absolute-past-row", 4, 3, 1,
                                    runs({0, 5, 0x11, 0x11, 0x10, 0, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle4MovePastImage",
                    runLengthBitmap("rle4-move-past-image", 4, 3, 1, runs({0, 2, 0, 2, 0, 1})),
                    BitmapInvalid},
        // run-length bitmaps are stored bottom-up only
        RefusedCase{"Rle8TopDown", runLengthBitmap("rle8-top-down", 8, 4, -1, runs({4, 1, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"Rle4TopDown",
                    runLengthBitmap("rle4-top-down", 4, 2, -1, runs({2, 0x11, 0, 1})),
                    BitmapInvalid},
        RefusedCase{"BmpPng", sample("bmp-bi-png.bmp"), BitmapInvalid},
        // read as what the name says, never as what the content looks like
        RefusedCase{"IcoNamedBmp", sample("wrongext-ico-named.bmp"), BitmapInvalid},
        // memory stays bounded: more than 8192 on a side is refused before decoding
        RefusedCase{"Bmp8193Wide", blackBitmap(8193, 1), BitmapInvalid},
        RefusedCase{"Bmp8193High", blackBitmap(1, 8193), BitmapInvalid},
        RefusedCase{"IcoZeroBytes", sample("broken-zero-bytes.ico"), IconInvalid},
        RefusedCase{"IcoGarbage", sample("broken-garbage.ico"), IconInvalid},
        // the directory is whole but the 32x32 entry's data is cut off
        RefusedCase{"IcoTruncated", sample("broken-truncated.ico"), IconInvalid},
        // the image's own header claims far more than the directory: never decoded at that size
        RefusedCase{"IcoHeaderClaims65535", sample("ico-claims-65535.ico"), IconInvalid},
        RefusedCase{"IcoSide256HeaderClaims65535", sample("ico-zero-side-claims-65535.ico"),
                    IconInvalid},
        RefusedCase{"IcoPngClaims4096", sample("ico-png-claims-4096.ico"), IconInvalid},
        RefusedCase{"BmpNamedIco", copied("bmp-24bit.bmp", "bitmap.ico"), IconInvalid},
        RefusedCase{"WmfZeroBytes", sample("broken-zero-bytes.wmf"), MetafileInvalid},
        RefusedCase{"EmfZeroBytes", sample("broken-zero-bytes.emf"), MetafileInvalid},
        RefusedCase{"WmfGarbage", sample("broken-garbage.wmf"), MetafileInvalid},
        RefusedCase{"EmfGarbage", sample("broken-garbage.emf"), MetafileInvalid},
        RefusedCase{"WmfTruncated", sample("broken-truncated.wmf"), MetafileInvalid},
        RefusedCase{"EmfTruncated", sample("broken-truncated.emf"), MetafileInvalid},
        RefusedCase{"BmpNamedWmf", sample("wrongext-bmp-named.wmf"), MetafileInvalid},
        RefusedCase{"EmfNamedWmf", sample("wrongext-emf-named.wmf"), MetafileInvalid},
        RefusedCase{"WmfNamedEmf", sample("wrongext-wmf-named.emf"), MetafileInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The metafile player itself is tested on its own; here, that the loader hands both kinds to
// it by their extension, whatever its case, and gets the picture at its natural size.
TEST(MetafilePicture, LoadsByItsExtensionAtItsNaturalSize) {
    const struct {
        const char* file;
        QSize size;
    } rows[] = {
        {"wmf-telescope_01.wmf", {490, 654}},
        {"emf-libgdiplus-test.emf", {73, 71}}, // its frame at 96 dpi
    };
    for (const auto& row : rows) {
        EXPECT_EQ(load(samplePath(row.file)).size(), row.size) << row.file;
        QTemporaryDir dir;
        const QString upper = dir.filePath(QString::fromLatin1(row.file).toUpper());
        ASSERT_TRUE(QFile::copy(samplePath(row.file), upper));
        EXPECT_EQ(load(upper).size(), row.size) << row.file;
    }
}

} // namespace
