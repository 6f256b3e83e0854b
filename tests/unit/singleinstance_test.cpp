// SPDX-License-Identifier: GPL-3.0-or-later
#include "singleinstance.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SingleInstanceTest, ALaterStartAsksTheFirstToComeForward) {
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.claim());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

    SingleInstance second(folder.path());
    EXPECT_FALSE(second.claim());
    EXPECT_TRUE(QTest::qWaitFor([&] { return activations == 1; }, 5000));
}

TEST(SingleInstanceTest, TheFolderIsCreatedAndFreedWhenTheFirstEnds) {
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("runtime/tolvane"));
    {
        SingleInstance first(folder);
        ASSERT_TRUE(first.claim());
    }
    SingleInstance next(folder);
    EXPECT_TRUE(next.claim());
}

} // namespace
