// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"

#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(FontsTest, MsSansSerifResolvesToAnInstalledSansFaceAtThePixelHeightAsked) {
    // QFontInfo reports the face that was matched, where the QFont itself would only repeat the
    // request.
    const QFontInfo bold(Fonts::msSansSerif(43, QFont::Bold));
    EXPECT_TRUE(bold.family() == "Liberation Sans" || bold.family() == "DejaVu Sans")
        << bold.family().toStdString();
    EXPECT_EQ(bold.pixelSize(), 43);
    EXPECT_TRUE(bold.bold());
    const QFontInfo regular(Fonts::msSansSerif(11));
    EXPECT_EQ(regular.pixelSize(), 11);
    EXPECT_FALSE(regular.bold());
}

TEST(FontsTest, RegisteringAgainKeepsOneListOfStandIns) {
    Fonts::registerSubstitutions();
    Fonts::registerSubstitutions();
    // Qt keeps the family names in small letters.
    EXPECT_EQ(QFont::substitutes(Fonts::MsSansSerif),
              (QStringList{"liberation sans", "dejavu sans"}));
}

} // namespace
