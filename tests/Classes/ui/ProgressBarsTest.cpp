/*
 * Checks the widths, child tags, captions and timing of the bars and icon texts that KVLayer
 * builds. The fixture puts a bare screen into the harness's scene; the tests ask it for bars and
 * look up the parts by tag, such as 500 for the flash segment and 100 for the overflow. Expected
 * widths are value / maximum * length plus a pad that depends on the style, mostly written as sums
 * so that the pad stays visible. Bars that animate are first added to the screen, and tick() then
 * moves time on between the checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "sprites/SGSprite.h"
#include "support/SGScreenHarness.h"
#include "ui/KVLayer.h"

namespace {

using sg::SGPoint;
using sg::SGSize;
using sg::extension::SGScale9Sprite;

// A bare KVLayer for the tests: it ignores the closing of modal boxes, as no test here opens one.
class BarsScreen : public KVLayer {
public:
    static BarsScreen* create()
    {
        auto* screen = new BarsScreen();
        screen->init();
        // The autorelease pool gives up this reference later, so the screen lives on through the
        // scene that SetUp() adds it to.
        screen->autorelease();
        return screen;
    }
    void modalBoxClosed(int, int) override {}
};

class ProgressBarsTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip in the base SetUp() does not leave this function by itself, so it is tested
        // before scene is used.
        if (IsSkipped()) {
            return;
        }
        screen = BarsScreen::create();
        scene->addChild(screen);
    }

    static float widthOf(sg::SGNode* node) { return node->getContentSize().width; }
    // The node must be a bitmap font label, since the result of the cast is used at once.
    static std::string textOf(sg::SGNode* node) { return dynamic_cast<sg::SGLabelBMFont*>(node)->getString(); }

    BarsScreen* screen = nullptr;
};

TEST_F(ProgressBarsTest, StyledBarFillsTakeTheirShareWithALeastLength)
{
    // width is the whole expected width, pad included. 50 of 100 gives 100 + 24 = 124 in style 2
    // but 100 - 24 = 76 in style 5. 130 stops at the full 200 + 18 = 218 and sets overflow, while
    // 100.5 has the same width without counting as overflow. -20 is treated as empty: 5 + 24 = 29.
    struct Case {
        float value;
        int style;
        float width;
        bool overflow;
    };
    // A 200-point bar of 100: 3 gives 6 points plus the pad; 1 and 0 the least 5.
    for (const Case& c : {Case{3, 0, 24, false}, Case{1, 0, 23, false}, Case{0, 1, 23, false}, Case{50, 2, 124, false},
                          Case{130, 0, 218, true}, Case{100.5f, 0, 218, false}, Case{-20, 3, 29, false},
                          Case{0, 4, 38, false}, Case{50, 5, 100 - 24, false}}) {
        SGScale9Sprite* bar = screen->createProgressBar(c.value, 100, c.style, 200, true, true);
        EXPECT_FLOAT_EQ(widthOf(bar), c.width) << c.value << " style " << c.style;
        EXPECT_EQ(bar->getChildByTag(100) != nullptr, c.overflow) << c.value;
        EXPECT_EQ(bar->getChildByTag(101) != nullptr, c.overflow) << "heads follow the overflow";
        EXPECT_EQ(bar->getChildByTag(200) != nullptr, !c.overflow);
        EXPECT_EQ(bar->getChildByTag(10) != nullptr, c.style <= 1) << "only plain styles have a border";
        // The flash segment exists from creation on, fully transparent, so that an update can
        // light it.
        EXPECT_EQ(dynamic_cast<SGScale9Sprite*>(bar->getChildByTag(500))->getOpacity(), 0);
    }
    EXPECT_FALSE(screen->createProgressBar(0, 100, 4, 200, true, false)->isVisible())
        << "an empty HUD bar is hidden";
    // 30 above the maximum is 30 / 100 * 200 = 60 points, plus the pad of 18. The head sits 17
    // points before the end of those 60, at 43.
    SGScale9Sprite* over = screen->createProgressBar(130, 100, 0, 200, true, true);
    EXPECT_FLOAT_EQ(widthOf(over->getChildByTag(100)), 60 + 18);
    EXPECT_FLOAT_EQ(over->getChildByTag(101)->getPosition().x, 60 - 17);
    // 150 above the maximum would be 300 points; it is cut to 200, plus the pad of 18.
    EXPECT_FLOAT_EQ(widthOf(screen->createProgressBar(250, 100, 0, 200, true, true)->getChildByTag(100)), 218)
        << "at most one full bar of overflow";
    EXPECT_FLOAT_EQ(widthOf(screen->createProgressBar(5, 0, 0, 200, true, true)), 23) << "empty scale";
}

TEST_F(ProgressBarsTest, BarAnimatesToItsNewValueWithAFlash)
{
    SGScale9Sprite* bar = screen->createProgressBar(60, 100, 0, 200, true, true);
    screen->addChild(bar);
    // The last argument is the signed change. The fill went from 120 to 80 points, so the segment
    // covers 80 to 120, 40 points wide.
    screen->updateProgressBar(bar, 40, 100, 0, 200, true, true, true, -20);
    auto* segment = dynamic_cast<SGScale9Sprite*>(bar->getChildByTag(500));
    EXPECT_FLOAT_EQ(widthOf(segment), 40) << "the lost part";
    EXPECT_FLOAT_EQ(segment->getPosition().x, 80) << "starting at the new fill end";
    EXPECT_FLOAT_EQ(widthOf(bar), 138) << "the old length until the flash is under way";
    // The flash comes first and the bar follows: after 0.1 s the segment is bright over the old
    // width, by 0.2 s the bar has its new width, and by 0.5 s the flash has faded.
    tick(0.1f);
    EXPECT_FLOAT_EQ(widthOf(bar), 138);
    EXPECT_GT(segment->getOpacity(), 200);
    tick(0.1f);
    EXPECT_FLOAT_EQ(widthOf(bar), 98) << "18 + 80";
    tick(0.3f);
    EXPECT_EQ(segment->getOpacity(), 0);

    // From 40 to 55 the fill grows from 80 to 110 points, so the segment starts at the old end.
    // The pointer from the first update is used again, which relies on the bar keeping the same
    // child.
    screen->updateProgressBar(bar, 55, 100, 0, 200, true, true, true, 15);
    EXPECT_FLOAT_EQ(segment->getPosition().x, 80) << "a gain covers the gained part";
    EXPECT_FLOAT_EQ(widthOf(segment), 30);

    screen->updateProgressBar(bar, 0, 100, 0, 200, true, false, false, 0);
    EXPECT_FLOAT_EQ(widthOf(bar), 23) << "without animation the bar takes its length at once";
    EXPECT_EQ(bar->getChildByTag(200), nullptr);

    SGScale9Sprite* hull = screen->createProgressBar(20, 100, 2, 200, true, false);
    screen->addChild(hull);
    // A change of 130 would be 260 points and is cut to 200. The overflow of 50 gives 100 points
    // with a pad of 15 in this style, not the 18 of style 0.
    screen->updateProgressBar(hull, 150, 100, 2, 200, true, false, true, 130);
    EXPECT_FLOAT_EQ(hull->getChildByTag(500)->getPosition().x, 0) << "combat bars flash from their start";
    EXPECT_FLOAT_EQ(widthOf(hull->getChildByTag(500)), 200) << "a change is capped at the maximum";
    EXPECT_FLOAT_EQ(widthOf(hull->getChildByTag(100)), 100 + 15);
    tick(0.2f);
    EXPECT_FLOAT_EQ(widthOf(hull), 224);
}

TEST_F(ProgressBarsTest, CaptionedBarReplacesItselfAndShowsThePercentage)
{
    sg::SGNode* parent = sg::SGNode::create();
    // 700 is the base of the tags: 703 is the fill, 704 the overflow and 705 the percentage. The
    // 60 points for an overflow of 30 show that the bar is 200 long, although 346 is passed in.
    sg::SGLabelBMFont* caption =
        screen->addProgressBar("Hull (", 700, "", 130, 100, false, parent, SGPoint(10, 20), 346, true, true);
    EXPECT_EQ(caption->getString(), std::string("Hull (130/100)"));
    EXPECT_POINT_EQ(caption->getPosition(), SGPoint(180, 20));
    EXPECT_EQ(textOf(parent->getChildByTag(705)), "130%");
    // The figure stands 188 points and the bar's length right of the bar's x.
    EXPECT_POINT_EQ(parent->getChildByTag(705)->getPosition(), SGPoint(10 + 188 + 200, 34));
    EXPECT_FLOAT_EQ(widthOf(parent->getChildByTag(704)), 60 + 18);
    EXPECT_NE(parent->getChildByTag(706), nullptr);
    const unsigned int children = parent->getChildrenCount();
    // The same base tag on the same parent makes this call replace the first bar. The maximum is 0
    // as well, and the figure still reads 0%.
    screen->addProgressBar("Hull (", 700, "", 0, 0, true, parent, SGPoint(10, 20), 346, false, false);
    EXPECT_LT(parent->getChildrenCount(), children) << "rebuilt in place, without fill or overflow";
    EXPECT_EQ(parent->getChildByTag(703), nullptr) << "a value of 0 draws no fill";
    EXPECT_EQ(textOf(parent->getChildByTag(705)), "0%");
    EXPECT_FLOAT_EQ(parent->getChildByTag(705)->getPosition().y, 28) << "6 points lower";

    sg::SGNode* node = screen->createProgressBarNode("Fuel", 40, "", 5, 10, false, 300, false);
    EXPECT_SIZE_EQ(node->getContentSize(), SGSize(480, 30));
    EXPECT_EQ(node->getTag(), 40);
}

TEST_F(ProgressBarsTest, SlimVerticalAndIconTexts)
{
    // Fill and overflow are measured differently: half of 210 gives a fill of 100, but an overflow
    // of 50 below gives the full 105.
    SGScale9Sprite* slim = screen->createSlimBar(50, 100, 0, 210, true);
    EXPECT_FLOAT_EQ(widthOf(slim), 100 + 18);
    EXPECT_SIZE_EQ(slim->getChildByTag(10)->getContentSize(), SGSize(210, 23));
    EXPECT_EQ(screen->createSlimBar(50, 100, 2, 210, true)->getChildByTag(10), nullptr);
    EXPECT_FLOAT_EQ(widthOf(screen->createSlimBar(150, 100, 0, 210, true)->getChildByTag(100)), 105 + 18);

    sg::SGNode* hud = sg::SGNode::create();
    screen->addVerticalHudBar("Heat", 60, 0, 100, true, hud, SGPoint(0, 0), 115, false);
    EXPECT_EQ(hud->getChildrenCount(), 2u) << "caption and background only for a value of 0";

    sg::SGSprite* probe = sg::SGSprite::createWithSpriteFrameName("icon_saving_talent.png");
    ASSERT_NE(probe, nullptr);
    const SGSize icon = probe->getContentSize();
    sg::SGNode* text = screen->createIconText("Ready", 80, "icon_saving_talent.png", SGPoint(0, 0), 1, 0.5f);
    sg::SGNode* label = text->getChildByTag(80);
    // The label stands 12 points right of the scaled icon, at half its scaled height: 0.5 / 2 =
    // 0.25 of the original.
    EXPECT_POINT_EQ(label->getPosition(), SGPoint(icon.width * 0.5f + 12, icon.height * 0.25f));
    EXPECT_GE(text->getContentSize().height, static_cast<int>(icon.height * 0.5f + 12));

    sg::SGNode* parent = sg::SGNode::create();
    screen->addIconText("One", 90, "icon_saving_talent.png", parent, SGPoint(50, 60), 0, 1);
    // Without replacement the parent would hold four children, an icon and a label from each call.
    screen->addIconText("Two", 90, "icon_saving_talent.png", parent, SGPoint(50, 60), 0, 1);
    EXPECT_EQ(parent->getChildrenCount(), 2u) << "a tagged icon text replaces itself";
    EXPECT_EQ(textOf(parent->getChildByTag(90)), "Two");
    EXPECT_POINT_EQ(parent->getChildByTag(90)->getPosition(), SGPoint(86, 48));
}

}  // namespace
