// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/extensionarrowstyle.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyleOption>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

bool mapped(const std::string& fragment) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

// First in this process, before anything else could have loaded a plugin.
TEST(ExtensionArrowStyle, BuildsAMenuBarWithoutImagePlugins) {
    QApplication::setStyle(new ExtensionArrowStyle);
    QMenuBar menuBar;
    menuBar.addMenu(QStringLiteral("&File"));
    EXPECT_FALSE(mapped("/imageformats/"));
    EXPECT_FALSE(mapped("/iconengines/"));
}

class ExtensionArrow : public testing::TestWithParam<Qt::LayoutDirection> {};

TEST_P(ExtensionArrow, HasEverySizeOfQtsOwnArrow) {
    const ExtensionArrowStyle style;
    QStyleOption option;
    option.direction = GetParam();
    const QIcon arrow = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
    ASSERT_EQ(arrow.availableSizes().size(), 3);
    for (const QSize& size : arrow.availableSizes())
        EXPECT_FALSE(arrow.pixmap(size).isNull()) << size.width();
}

// Each direction has its own pictures; a wrong name for either would leave the menu bar
// with Qt's plugin-loading arrow or none.
INSTANTIATE_TEST_SUITE_P(Directions, ExtensionArrow,
                         testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& row) {
                             return row.param == Qt::LeftToRight ? "LeftToRight" : "RightToLeft";
                         });

} // namespace
