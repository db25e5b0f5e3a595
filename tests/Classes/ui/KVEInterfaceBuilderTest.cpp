/*
 * Runs the interface builder against real sprite frames and checks the nodes it returns or hangs
 * under a parent: buttons, labels, caption and value pairs, and a swapped sprite image. Expected
 * results are read back from the nodes through frame, tag, text, size and position. Tests with
 * many variants walk a table of cases, so a new variant is usually one more row. The tests share
 * nothing but the fixture's builder and frame check.
 */
#include <gtest/gtest.h>

#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGScreenHarness.h"
#include "Classes/ui/KitBuilder.h"
#include "ui/CCGInterfaceBuilder.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

using kittest::Builder;

class KVEInterfaceBuilderTest : public sgtest::ScreenTest {
protected:
    // Tells whether a node currently draws the named frame. A null node, a node that is not a
    // sprite and a name the frame cache does not know all give false, so a missing image fails the
    // expectation instead of crashing the test.
    static bool showsFrame(sg::SGNode* image, const char* frameName)
    {
        auto* sprite = dynamic_cast<sg::SGSprite*>(image);
        sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
        return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
    }

    // googletest constructs a new fixture for each test, so no builder state carries over from one
    // test to the next.
    Builder builder;
};

TEST_F(KVEInterfaceBuilderTest, ButtonsTakeTheirDisabledImageFromTheEnabledFlag)
{
    sg::SGMenuItemSprite* enabled = builder.createButton("btn_continue", nullptr, nullptr, 0, true);
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_EQ(enabled->getTag(), -1) << "tag 0 is not set";
    // An enabled button reuses its normal frame as the disabled image; only one created with the
    // flag off gets the "_disabled" frame, as the second button below shows.
    EXPECT_TRUE(showsFrame(enabled->getDisabledImage(), "btn_continue_normal.png"));
    EXPECT_TRUE(showsFrame(enabled->getSelectedImage(), "btn_continue_pressed.png"));

    sg::SGMenuItemSprite* disabled = builder.createButton("btn_continue", nullptr, nullptr, 12, false);
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_EQ(disabled->getTag(), 12);
    EXPECT_TRUE(showsFrame(disabled->getDisabledImage(), "btn_continue_disabled.png"));
    EXPECT_TRUE(disabled->getDisabledImage()->isVisible());
}

TEST_F(KVEInterfaceBuilderTest, ImageButtonsShowOneFrameAtThreeOpacities)
{
    // With the last argument true the builder adds ".png" to the name; with false, as for the
    // second item, the name must already carry it.
    sg::SGMenuItemSprite* item = builder.createImageButton("btn_options_plus_normal", nullptr, nullptr, 3, true);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(showsFrame(item->getNormalImage(), "btn_options_plus_normal.png"));
    EXPECT_EQ(static_cast<sg::SGSprite*>(item->getNormalImage())->getOpacity(), 255);
    EXPECT_EQ(static_cast<sg::SGSprite*>(item->getSelectedImage())->getOpacity(), 128);
    EXPECT_EQ(static_cast<sg::SGSprite*>(item->getDisabledImage())->getOpacity(), 64);
    sg::SGMenuItemSprite* plain = builder.createImageButton("btn_options_plus_normal.png", nullptr, nullptr, -1, false);
    ASSERT_NE(plain, nullptr) << "without the extension flag the name is used unchanged";
    EXPECT_TRUE(showsFrame(plain->getNormalImage(), "btn_options_plus_normal.png"));
}

TEST_F(KVEInterfaceBuilderTest, LabelTagsAndWidths)
{
    // A plain label keeps whatever tag it is given, even 0 or -7. A formatted one with no positive
    // width keeps only a positive tag: width 0 with tag 4 gives 4, but tag 0 or -3 becomes -1. At
    // width 200 its tag 0 stays 0.
    struct Case {
        float width;
        int tag;
        bool formatted;
        int expectedTag;
    };
    const Case cases[] = {
        {0, -1, false, -1}, {0, 0, false, 0},  {0, -7, false, -7}, {200, 5, false, 5},
        {0, 0, true, -1},   {0, 4, true, 4},   {-1, -3, true, -1}, {200, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.tag) + (c.formatted ? " formatted" : ""));
        sg::SGLabelBMFont* label = c.formatted
            ? builder.createLabelWithFormat("%d points", 17, c.width, c.tag, CCGInterfaceBuilder::kBodyFont)
            : builder.createLabel("seventeen", c.width, c.tag, CCGInterfaceBuilder::kBodyFont);
        // A null label ends the whole test here, so the remaining rows do not run.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getTag(), c.expectedTag);
        EXPECT_POINT_EQ(label->getAnchorPoint(), SGPoint(0, 0));
        EXPECT_STREQ(label->getString(), c.formatted ? "17 points" : "seventeen");
    }
    const std::string longText = "a line of body text long enough to wrap more than once at a narrow width";
    // Width 0 means no wrapping, so the text stays on one line and runs past 120.
    sg::SGLabelBMFont* single = builder.createLabel(longText.c_str(), 0, -1, CCGInterfaceBuilder::kBodyFont);
    sg::SGLabelBMFont* wrapped = builder.createLabel(longText.c_str(), 120, -1, CCGInterfaceBuilder::kBodyFont);
    EXPECT_GT(single->getContentSize().width, 120.0f);
    // The ten units of slack allow a wrapped line to end slightly past the requested width.
    EXPECT_LT(wrapped->getContentSize().width, 130.0f) << "wrapped near the width";
    EXPECT_GT(wrapped->getContentSize().height, single->getContentSize().height);
}

TEST_F(KVEInterfaceBuilderTest, PairsAreRebuiltInPlaceByTag)
{
    sg::SGNode* parent = sg::SGNode::create();
    // The value label sits at the given tag plus one, 501 here, and is shifted right by the width
    // argument: 10 + 80 = 90. The second call replaces both labels of the first, which leaves two
    // children rather than four.
    builder.setIntLabel("Crew", 4, 500, SGPoint(10, 20), 80, parent);
    builder.setIntLabel("Crew", 9, 500, SGPoint(10, 20), 80, parent);
    ASSERT_EQ(parent->getChildrenCount(), 2u);
    auto* value = static_cast<sg::SGLabelBMFont*>(parent->getChildByTag(501));
    EXPECT_STREQ(value->getString(), "9");
    EXPECT_POINT_EQ(value->getPosition(), SGPoint(90, 20));

    struct Case {
        const char* name;
        std::function<void(sg::SGNode*)> build;
        const char* value;
        int zOrder;
    };
    // Location coordinates are cut toward zero, not rounded: 12.9 and -3.7 read "12,-3", where
    // rounding would give "13,-4". The fraction, plus and range values are expected at z order 6,
    // the others at 0.
    const Case cases[] = {
        {"location", [&](sg::SGNode* p) { builder.setLocationLabel(12.9f, -3.7f, 10, SGPoint(), 50, p); }, "12,-3", 0},
        {"fraction", [&](sg::SGNode* p) { builder.setFractionLabel("Fuel", 3, 7, 10, SGPoint(), 50, p); }, "3/7", 6},
        {"percent", [&](sg::SGNode* p) { builder.setPercentLabel("Hull", 45, 10, SGPoint(), 50, p); }, "45%", 0},
        {"plus", [&](sg::SGNode* p) { builder.setIntPlusLabel("Skill", 3, 2, 10, SGPoint(), 50, p); }, "3 +2", 6},
        {"range", [&](sg::SGNode* p) { builder.setRangeLabel("Damage", 2, 6, 10, SGPoint(), 50, p); }, "2 - 6", 6},
        {"text", [&](sg::SGNode* p) { builder.setTextLabel("Name", "Vela", 10, SGPoint(), 50, p); }, "Vela", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row builds with tag 10, so each needs its own parent; on a shared one a row would
        // replace the labels of the row before.
        sg::SGNode* holder = sg::SGNode::create();
        c.build(holder);
        auto* label = static_cast<sg::SGLabelBMFont*>(holder->getChildByTag(11));
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getString(), c.value);
        EXPECT_EQ(label->getZOrder(), c.zOrder);
        EXPECT_STREQ(label->getFntFile(), CCGInterfaceBuilder::kBodyFont);
    }

    sg::SGNode* untagged = sg::SGNode::create();
    builder.setIntLabel("A", 1, -1, SGPoint(), 10, untagged);
    builder.setIntLabel("A", 2, -1, SGPoint(), 10, untagged);
    // Without a tag there is nothing to find the old pair by, so two calls leave two pairs, four
    // children.
    EXPECT_EQ(untagged->getChildrenCount(), 4u) << "tag -1 removes nothing";
}

TEST_F(KVEInterfaceBuilderTest, SpriteImageSwapKeepsPlacement)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName("btn_continue_normal.png");
    sprite->setPosition(SGPoint(5, 6));
    sprite->setTag(77);
    builder.setSpriteImage(sprite, "btn_closemodal_normal.png", true);
    // The size follows the new frame, while position and tag belong to the sprite and survive the
    // swap.
    EXPECT_SIZE_EQ(sprite->getContentSize(), SGSize(40, 40));
    EXPECT_POINT_EQ(sprite->getPosition(), SGPoint(5, 6));
    EXPECT_EQ(sprite->getTag(), 77);
}

}  // namespace
