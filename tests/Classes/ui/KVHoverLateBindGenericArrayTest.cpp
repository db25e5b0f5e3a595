/*
 * Shows a hover box made from an array of list items, a title and two optional texts, and checks
 * its line count and frame size. The frame is built on the first showing and wraps a linear
 * layout, whose total height decides how tall the frame gets above a fixed minimum.
 */
#include <gtest/gtest.h>

#include "base/SGArray.h"
#include "base/SGString.h"
#include "support/SGScreenHarness.h"
#include "rules/KVEGenericListItem.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverLateBindGenericArray.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

class KVHoverLateBindGenericArrayTest : public sgtest::ScreenTest {
protected:
    KVHoverLateBindGenericArray* shown(sg::SGArray* items, const std::string& subtitle, const std::string& text)
    {
        KVHoverLateBindGenericArray* box = KVHoverLateBindGenericArray::create(items, 0, "Rumour", subtitle, text);
        scene->addChild(box);
        box->setVisible(true);
        return box;
    }
    static KVELinearLayer* layoutOf(sg::SGNode* frame)
    {
        sg::SGArray* children = frame->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* layout = dynamic_cast<KVELinearLayer*>(children->objectAtIndex(i))) {
                return layout;
            }
        }
        // This failure does not stop the test, so an empty layout is returned to let callers go on
        // without a null pointer.
        ADD_FAILURE() << "no layout in the frame";
        return KVELinearLayer::create();
    }
};

TEST_F(KVHoverLateBindGenericArrayTest, TitleAloneGetsTheSmallestFrame)
{
    KVHoverLateBindGenericArray* box = shown(sg::SGArray::create(), "", "");
    EXPECT_EQ(box->getTitle(), "Rumour");
    sg::SGNode* frame = box->getChildByTag(KVHoverLateBindGenericArray::kFrameTag);
    ASSERT_NE(frame, nullptr);
    EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(780, 160));
    KVELinearLayer* layout = layoutOf(frame);
    // Empty subtitle and text add no node, which leaves only the title.
    EXPECT_EQ(layout->getNodes()->count(), 1u);
    // The layout hangs from its top edge, 20 below the top of the frame: 160 - 20 = 140.
    EXPECT_POINT_EQ(layout->getPosition(), SGPoint(20, 140));
}

TEST_F(KVHoverLateBindGenericArrayTest, OneFramedLinePerListItemAndNothingForOthers)
{
    sg::SGArray* items = sg::SGArray::create();
    for (int i = 0; i < 6; ++i) {
        items->addObject(KVEGenericListItem::create(0, "Prices rise by a tenth", "icon_prop_charisma.png"));
        // Alternating strings with items proves the filter works throughout the array: 12 objects
        // yield 6 lines.
        items->addObject(sg::SGString::create("not an item"));
    }
    KVHoverLateBindGenericArray* box = shown(items, "Quadrant", "Lasts a while");
    sg::SGNode* frame = box->getChildByTag(KVHoverLateBindGenericArray::kFrameTag);
    KVELinearLayer* layout = layoutOf(frame);
    EXPECT_EQ(layout->getNodes()->count(), 3u + 6u) << "title, subtitle, text and one line per item";
    const int h = layout->getTotalHeight();
    // Makes sure the content exceeds the minimum height; otherwise the size check below would not
    // test growth.
    ASSERT_GT(h + 40, 160);
    EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(780, h + 40));
    EXPECT_POINT_EQ(layout->getPosition(), SGPoint(20, h + 20));

    box->setVisible(false);
    box->setAnchorPoint(SGPoint(1, 0));
    box->setVisible(true);
    // The same pointer proves the frame was kept, while its anchor still follows the change made
    // when hidden.
    EXPECT_EQ(box->getChildByTag(KVHoverLateBindGenericArray::kFrameTag), frame) << "built once";
    EXPECT_POINT_EQ(frame->getAnchorPoint(), SGPoint(1, 0));
}

}  // namespace
