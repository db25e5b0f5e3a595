#include <gtest/gtest.h>

#include "platform/SGSystemServices.h"

namespace {

TEST(SGSystemServices, ClipboardRoundTrip)
{
    if (!sg::SGSystemServices::setClipboardText("kv-v02-42-2-53091310")) {
        GTEST_SKIP() << "no display, no clipboard";
    }
    EXPECT_EQ(sg::SGSystemServices::getClipboardText(), "kv-v02-42-2-53091310");
    ASSERT_TRUE(sg::SGSystemServices::setClipboardText("second"));
    EXPECT_EQ(sg::SGSystemServices::getClipboardText(), "second");
}

}  // namespace
