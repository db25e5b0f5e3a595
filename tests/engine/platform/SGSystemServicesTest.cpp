/*
 * Writes text to the system clipboard and reads it back, skipping where the first write fails.
 */
#include <gtest/gtest.h>

#include "platform/SGSystemServices.h"
#include "support/SGTestWants.h"

namespace {

TEST(SGSystemServices, ClipboardRoundTrip)
{
    if (!sg::SGSystemServices::setClipboardText("kv-v02-42-2-53091310")) {
        SG_SKIP_FOR_WANT_OF("no display, no clipboard");
    }
    EXPECT_EQ(sg::SGSystemServices::getClipboardText(), "kv-v02-42-2-53091310");
    // The second text must replace the first one.
    ASSERT_TRUE(sg::SGSystemServices::setClipboardText("second"));
    EXPECT_EQ(sg::SGSystemServices::getClipboardText(), "second");
}

}  // namespace
