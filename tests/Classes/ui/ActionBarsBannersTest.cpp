/*
 * Checks widgets that KVLayer builds for its screens: mini game bars, a slider, and the banners of
 * two opposed factions. A bare layer in the harness scene calls the factories, and the results are
 * examined through fixed child tags, sizes and positions. The banners also register hovers, which
 * pair a trigger node with the faction it explains.
 */
#include <gtest/gtest.h>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "sprites/SGSprite.h"
#include "support/SGScreenHarness.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KVLayer.h"
#include "RecordingRegionMap.h"

namespace {

using sg::SGPoint;
using sg::SGSize;

// Supplies an answer for closed modal boxes and a menu handler with the signature the bars need.
class Screen : public KVLayer {
public:
    static Screen* create()
    {
        auto* screen = new Screen();
        screen->init();
        // Hands the creating reference to the autorelease pool, so the scene keeps the screen
        // alive once it is added.
        screen->autorelease();
        return screen;
    }
    void modalBoxClosed(int, int) override {}
    void onBar(sg::SGObject* sender) { senders.push_back(sender); }
    std::vector<sg::SGObject*> senders;
};

class ActionBarsBannersTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip in the base SetUp ends that method alone. Without this check the code below would
        // go on and use a scene that may not have been made.
        if (IsSkipped()) {
            return;
        }
        screen = Screen::create();
        scene->addChild(screen);
    }
    Screen* screen = nullptr;
};

TEST_F(ActionBarsBannersTest, ActionBarCentresItsButtonOnAStretchedBar)
{
    sg::SGNode* bar = screen->createMiniGameBar(600, screen, menu_selector(Screen::onBar), -1, 2, "btn_text_continue",
                                                "Continue", "On we go.", "");
    EXPECT_SIZE_EQ(bar->getContentSize(), SGSize(600, 70));
    sg::SGNode* strip = bar->getChildByTag(99);
    // At a width of 600 the strip is 60 narrower than the bar and centred at 600 / 2 = 300. The
    // strip of a pair, further down, is just 20 narrower.
    EXPECT_SIZE_EQ(strip->getContentSize(), SGSize(540, 58));
    EXPECT_POINT_EQ(strip->getPosition(), SGPoint(300, 26));
    auto* menu = dynamic_cast<sg::SGMenu*>(bar->getChildByTag(9972));
    ASSERT_NE(menu, nullptr);
    EXPECT_POINT_EQ(menu->getPosition(), SGPoint(300, 20));
    auto* button = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildren()->objectAtIndex(0));
    EXPECT_EQ(button->getUserObject(), nullptr) << "user tag -1 leaves no user object";
    EXPECT_EQ(button->getNormalImage()->getChildrenCount(), 1u) << "the caption picture";

    sg::SGNode* tagged = screen->createMiniGameBar(600, screen, menu_selector(Screen::onBar), 0, 1, "btn_text_continue",
                                                   "", "", "");
    auto* taggedButton = dynamic_cast<sg::SGMenuItemSprite*>(
        dynamic_cast<sg::SGMenu*>(tagged->getChildByTag(9972))->getChildren()->objectAtIndex(0));
    auto* userTag = dynamic_cast<sg::SGInteger*>(taggedButton->getUserObject());
    ASSERT_NE(userTag, nullptr);
    // 0 is a real user tag and gets its object; -1 is the value that means none.
    EXPECT_EQ(userTag->getValue(), 0);

    sg::SGNode* pair = screen->createMiniGameBarPair(600, screen, menu_selector(Screen::onBar),
                                                     menu_selector(Screen::onBar), 1, 2, "btn_text_continue", "", "",
                                                     "", "btn_text_continue", "", "", "");
    EXPECT_SIZE_EQ(pair->getChildByTag(99)->getContentSize(), SGSize(580, 58));
    // Both buttons share one menu, so they are found under the same tag as a single button.
    EXPECT_EQ(pair->getChildByTag(9972)->getChildrenCount(), 2u);
}

TEST_F(ActionBarsBannersTest, SliderTakesItsBoundsInOrder)
{
    // The value comes first, then the low bounds, the high bounds and the tag. The slider clamps
    // to the bounds it has at that moment, so they must be in place before the value is set.
    sg::extension::SGControlSlider* slider = screen->createSlider(5, 0, 0, 10, 10, 77);
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->getMinimumValue(), 0);
    EXPECT_FLOAT_EQ(slider->getMaximumValue(), 10);
    EXPECT_FLOAT_EQ(slider->getValue(), 5);
    EXPECT_EQ(slider->getTag(), 77);
    // The slider comes back unattached; placing it is up to the caller.
    EXPECT_EQ(slider->getParent(), nullptr);
    EXPECT_FLOAT_EQ(screen->createSlider(40, 0, 0, 10, 10, 1)->getValue(), 10) << "clamped by the slider";
}

TEST_F(ActionBarsBannersTest, VersusBannersReplaceThemselvesAndExplainTheirFactions)
{
    uitest::RecordingRegionMap map(nullptr);
    KV2HoverLayer* hovers = KV2HoverLayer::create();
    screen->addChild(hovers);
    sg::SGNode* parent = sg::SGNode::create();
    screen->addVersusBanners(parent, SGPoint(10, 20), 3, 3, true, nullptr, nullptr, nullptr, nullptr);
    // The same call again must leave three children rather than six: the banners are found by tag
    // and replaced.
    screen->addVersusBanners(parent, SGPoint(10, 20), 3, 3, true, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 3u);
    // With faction 3 on both sides a single banner shows, at x 10 + 85 = 95, and the nodes for two
    // sides are hidden.
    EXPECT_FALSE(parent->getChildByTag(14513)->isVisible());
    EXPECT_FALSE(parent->getChildByTag(14511)->isVisible());
    EXPECT_TRUE(parent->getChildByTag(14512)->isVisible());
    EXPECT_POINT_EQ(parent->getChildByTag(14512)->getPosition(), SGPoint(95, 20));

    // The source says 6 while the call passes 3, so the first hover shows which of them wins. The
    // second side has no source and falls back to the 4 it was given.
    KVECharacterRankModel* source = KVECharacterRankModel::createForFaction(6);
    screen->addVersusBanners(parent, SGPoint(0, 0), 3, 4, true, hovers, source, nullptr, &map);
    EXPECT_TRUE(parent->getChildByTag(14513)->isVisible());
    ASSERT_EQ(hovers->getHovers()->count(), 2u);
    EXPECT_EQ(dynamic_cast<KVHoverLateBindFaction*>(hovers->getHovers()->objectAtIndex(0))->getFactionId(), 6)
        << "the faction its source reports";
    EXPECT_EQ(dynamic_cast<KVHoverLateBindFaction*>(hovers->getHovers()->objectAtIndex(1))->getFactionId(), 4);
    // Hovers and triggers are parallel lists: the same index belongs to the same banner.
    EXPECT_EQ(hovers->getTriggers()->objectAtIndex(0), parent->getChildByTag(14511));

    sg::SGSprite* framed = screen->createFactionBanner(2, true);
    EXPECT_FLOAT_EQ(framed->getScale(), 0.5f);
    ASSERT_EQ(framed->getChildrenCount(), 1u);
    auto* strip = dynamic_cast<sg::extension::SGScale9Sprite*>(framed->getChildren()->objectAtIndex(0));
    ASSERT_NE(strip, nullptr);
    // Both widths are content sizes, which leave out the banner's scale of 0.5; the child shrinks
    // along with its parent.
    EXPECT_FLOAT_EQ(strip->getContentSize().width, framed->getContentSize().width);
    // A negative order draws the strip behind the banner's own picture.
    EXPECT_EQ(strip->getZOrder(), -1);
}

}  // namespace
