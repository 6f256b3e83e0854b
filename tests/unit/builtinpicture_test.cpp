// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/builtinpicture.h"
#include "platform/buttonglyphs.h"
#include "platform/exception.h"
#include "resources/programicon.h"

#include <QPixmap>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Image-format plugins mapped into this process: each one the program never needed costs
// start-up time and memory (the SVG one pulls in the whole SVG module).
int mappedImagePlugins() {
    std::ifstream maps("/proc/self/maps");
    int plugins = 0;
    for (std::string line; std::getline(maps, line);)
        plugins += line.find("/imageformats/") != std::string::npos;
    return plugins;
}

TEST(BuiltInPictures, AreDrawnWithoutLoadingAnyImagePlugin) {
    const QIcon program = programIcon();
    for (const QSize& size : program.availableSizes())
        EXPECT_FALSE(program.pixmap(size).isNull()) << size.width();
    for (const QIcon& glyph : {ButtonGlyphs::ok(), ButtonGlyphs::cancel()})
        EXPECT_FALSE(glyph.pixmap(QSize(16, 16)).isNull());
    EXPECT_EQ(mappedImagePlugins(), 0);
}

struct Reading {
    const char* name;
    void (*read)(const QString& resourcePath);
};

void PrintTo(const Reading& row, std::ostream* out) {
    *out << row.name;
}

class MissingBuiltInPicture : public testing::TestWithParam<Reading> {};

TEST_P(MissingBuiltInPicture, IsAnErrorNamingIt) {
    try {
        GetParam().read(QStringLiteral(":/no/such/picture.xpm"));
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find(":/no/such/picture.xpm"), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, MissingBuiltInPicture,
    testing::Values(
        // Decoding it, when a size of an icon is first drawn.
        Reading{"Decoded", [](const QString& path) { BuiltInPicture::image(path); }},
        // Its size alone, read when the program's icon is made: a picture lost from the build
        // must not make an icon that offers a size it cannot draw.
        Reading{"Measured", [](const QString& path) { BuiltInPicture::size(path); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
