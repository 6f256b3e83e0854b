// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/exception.h"
#include "platform/windowing/ticon.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

TEST(TIcon, EmptyIconsHaveHandleZero) {
    TIcon icon;
    EXPECT_TRUE(icon.empty());
    EXPECT_EQ(icon.handle(), 0u);
    EXPECT_TRUE(TIcon::fromHandle(0).isNull());
    // Loading a null QIcon must count as having no image, the same as never loading one.
    icon.loadFromQIcon(QIcon());
    EXPECT_TRUE(icon.empty());
}

TEST(TIcon, AssignSharesTheImageAndNullEmpties) {
    QPixmap pixels(8, 8);
    pixels.fill(Qt::green);
    TIcon source;
    source.loadFromQIcon(QIcon(pixels));
    TIcon copy;
    copy.assign(&source);
    EXPECT_FALSE(copy.empty());
    // Equal handles show that both icons refer to one image: the copy gets no handle of its own.
    EXPECT_EQ(copy.handle(), source.handle());
    // The pixels were drawn at 8 by 8, so asking for that size compares them unscaled.
    EXPECT_EQ(TIcon::fromHandle(copy.handle()).pixmap(8, 8).toImage(), pixels.toImage());
    copy.assign(nullptr);
    EXPECT_TRUE(copy.empty());
    // The source keeps its image and its handle.
    EXPECT_FALSE(source.empty());
}

TEST(TIcon, AFileThatIsNoPictureIsAnError) {
    TIcon icon;
    EXPECT_THROW(icon.loadFromFile(QStringLiteral("/nonexistent/clock.ico")), Exception);
    // The throw must not leave the icon half loaded.
    EXPECT_TRUE(icon.empty());
}

} // namespace
