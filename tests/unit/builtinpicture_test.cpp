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

TEST(BuiltInPictures, AMissingPictureIsAnErrorNamingIt) {
    try {
        BuiltInPicture::image(QStringLiteral(":/no/such/picture.xpm"));
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find(":/no/such/picture.xpm"), std::string::npos)
            << error.what();
    }
}

} // namespace
