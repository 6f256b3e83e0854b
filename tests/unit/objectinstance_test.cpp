// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowing/objectinstance.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ObjectInstance, PassesTheMessageInAndTheMethodsResultOut) {
    std::optional<TMessage> seen;
    ObjectInstance instance([&](TMessage& message) {
        // Copied before the result is written: in the other order seen->result would be 7, not the
        // preset 0 checked below.
        seen = message;
        message.result = 7;
    });
    EXPECT_EQ(instance.procedure()(3, 24, 1, 2), 7);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->msg, 24u);
    EXPECT_EQ(seen->wParam, 1u);
    EXPECT_EQ(seen->lParam, 2);
    EXPECT_EQ(seen->result, 0); // preset before the method runs
}

TEST(ObjectInstance, AProcedureKeptAfterTheInstanceIsFreedNoLongerReachesTheObject) {
    bool called = false;
    // Declared outside the block so that it outlives the instance, which is destroyed at the
    // closing brace.
    WindowProc kept;
    {
        ObjectInstance instance([&](TMessage& message) {
            called = true;
            message.result = 5;
        });
        kept = instance.procedure();
    }
    // The lambda would answer 5, so 0 shows the call ended without it.
    EXPECT_EQ(kept(1, 24, 0, 0), 0);
    EXPECT_FALSE(called);
}

} // namespace
