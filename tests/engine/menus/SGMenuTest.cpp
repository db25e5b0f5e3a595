/*
 * Drives a menu through simulated mouse, right button and hover touches on a running scene, and
 * checks which item is called and which touches pass on to a claiming layer underneath. A press
 * travels from begin, which selects an item, through moves, which may change the selection, to
 * end, which activates what is selected. The recorder shows the activations and the lower layer's
 * phases show what the menu left unclaimed. Hover tests extend the same screen with boxes attached
 * to items, and the last tests compare computed item positions with expected coordinates and with
 * where clicks land.
 */
#include "menus/SGMenu.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/SGArray.h"
#include "engine/menus/MenuTestSupport.h"
#include "support/SGTestTouchDriver.h"

namespace sg::menutest {
namespace {

using sgtest::TouchDriver;

// A screen as the game builds one: a full-window layer holding a menu of
// three buttons in a row (40, 60 and 40 points wide) at the window's centre,
// and below everything a layer that claims what the menu leaves.
class MenuFixture : public sgtest::RunningSceneFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the scene used below comes from it.
        RunningSceneFixture::SetUp();
        below = ClaimingLayer::create();
        // The negative order places this layer behind the screen, so it receives a touch only
        // after the menu has declined it.
        scene->addChild(below, -1);
        screen = SGLayer::create();
        scene->addChild(screen);
        a = button(&recorder, 40, 20);
        b = button(&recorder, 60, 20);
        c = button(&recorder, 40, 20);
        menu = SGMenu::create(a, b, c, nullptr);
        menu->alignItemsHorizontally();
        screen->addChild(menu);
        // Running a frame drains the autorelease pool, so from here on the node tree is what keeps
        // these nodes alive.
        frame();
    }

    // Centres of the items in GL coordinates: the menu's origin is the
    // window's centre (400, 300).
    static constexpr float kY = 300.0f;
    // The row is 40 + 60 + 40 plus two default gaps of 5, 150 in all. It starts at -75, which puts
    // the centres at -55, 0 and 55 from the menu's origin, or 345, 400 and 455 in the window.
    static constexpr float kAx = 345.0f;
    static constexpr float kBx = 400.0f;
    static constexpr float kCx = 455.0f;

    CallRecorder recorder;
    // These pointers own nothing. A test that removes a node and then runs a frame must not use
    // its pointer again unless it retained the node.
    ClaimingLayer* below = nullptr;
    SGLayer* screen = nullptr;
    SGMenu* menu = nullptr;
    SGMenuItemSprite* a = nullptr;
    SGMenuItemSprite* b = nullptr;
    SGMenuItemSprite* c = nullptr;
};

TEST_F(MenuFixture, CreatedMenuSitsAtTheWindowCentreWithItsItemsInOrder)
{
    EXPECT_TRUE(menu->getPosition().equals(SGPoint(400, 300)));
    // Although the content size is the whole window, the position is the origin of the items'
    // coordinates, so an item at (0, 0) is drawn at the window's centre.
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(menu->getContentSize().equals(SGSize(kWinWidth, kWinHeight)));
    EXPECT_EQ(menu->getTouchPriority(), kSGMenuHandlerPriority);
    ASSERT_EQ(menu->getChildrenCount(), 3u);
    EXPECT_EQ(menu->getChildren()->objectAtIndex(0), a);
    EXPECT_EQ(a->getZOrder(), 0);
    EXPECT_EQ(c->getZOrder(), 2);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(menu->isRightButtonAccepted());
    EXPECT_TRUE(menu->isHoverSwallowed());
    EXPECT_FALSE(menu->isExtraFlag());

    // A list with no items still gives a usable menu, not null; later tests fill such menus with
    // addChild().
    SGMenu* empty = SGMenu::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

TEST_F(MenuFixture, ClickOnAnItemActivatesItOnce)
{
    TouchDriver mouse;
    mouse.begin(kBx, kY);
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(menu->getState(), kSGMenuStateTrackingTouch);
    // A frame passes between press and release to show that holding the button does not trigger
    // the item by itself.
    frame();
    EXPECT_TRUE(recorder.senders.empty()) << "nothing runs before the release";
    mouse.end();
    frame();
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], b);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getState(), kSGMenuStateWaiting);
    EXPECT_EQ(below->phases, "") << "the menu swallows what it claims";
}

TEST_F(MenuFixture, ReleaseOutsideEveryItemActivatesNothing)
{
    TouchDriver mouse;
    mouse.begin(kAx, kY);
    // Item a reaches from y 290 to 310, so y 340 is outside it, and the move alone must clear the
    // selection.
    mouse.moveTo(kAx, kY + 40);
    EXPECT_FALSE(a->isSelected());
    mouse.end();
    frame();
    EXPECT_TRUE(recorder.senders.empty());
    EXPECT_EQ(menu->getState(), kSGMenuStateWaiting);
}

TEST_F(MenuFixture, DraggingOntoAnotherItemActivatesThatOne)
{
    TouchDriver mouse;
    mouse.begin(kAx, kY);
    // The selection is worked out again on each move: x 400 lies in b, which spans 370 to 430, so
    // b takes over from a before the release.
    mouse.moveTo(kBx, kY);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    mouse.end();
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], b);
}

TEST_F(MenuFixture, CancelledPressActivatesNothing)
{
    TouchDriver mouse;
    mouse.begin(kCx, kY);
    // Cancel happens while the pointer is still on c, where an ordinary end would have activated
    // it.
    mouse.cancel();
    EXPECT_FALSE(c->isSelected());
    EXPECT_EQ(menu->getState(), kSGMenuStateWaiting);
    EXPECT_TRUE(recorder.senders.empty());
}

TEST_F(MenuFixture, PressOnEmptySpaceGoesToTheLayerBelow)
{
    TouchDriver mouse;
    mouse.click(kBx, kY + 100);
    EXPECT_EQ(below->phases, "BE");
    EXPECT_TRUE(recorder.senders.empty());
}

TEST_F(MenuFixture, EdgesOfAnItemCountAsInside)
{
    TouchDriver mouse;
    // Item b spans 370 to 430 and 290 to 310, so the click at (430, 310) lies exactly on both
    // limits. Neighbour c starts at 435 and cannot take it.
    mouse.click(kBx + 30, kY + 10);  // top-right corner of b
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], b);
}

TEST_F(MenuFixture, RightClicksAreLeftToOthersUntilAccepted)
{
    TouchDriver right(kSGTouchKindRight);
    right.click(kAx, kY);
    EXPECT_TRUE(recorder.senders.empty());
    EXPECT_EQ(below->phases, "BE");

    menu->setRightButtonAccepted(true);
    // Once accepted, the right button follows the same path as the left: it selects on begin, can
    // be dragged to another item and activates on end. The lower layer's record stays at the first
    // click's phases.
    right.begin(kAx, kY);
    EXPECT_TRUE(a->isSelected());
    right.moveTo(kCx, kY);
    right.end();
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], c);
    EXPECT_EQ(below->phases, "BE");
}

TEST_F(MenuFixture, DisabledItemIsNeverHit)
{
    b->setEnabled(false);
    TouchDriver mouse;
    mouse.click(kBx, kY);
    EXPECT_TRUE(recorder.senders.empty());
    EXPECT_EQ(below->phases, "BE") << "a press on a disabled item is not claimed";

    // An enabled item under the same point is hit in its place.
    SGMenuItemSprite* behind = button(&recorder, 200, 50);
    // No position is set, so this item is centred on the menu's origin and spans x 300 to 500,
    // which includes the click at 400.
    menu->addChild(behind, 10);
    mouse.click(kBx, kY);
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], behind);
}

TEST_F(MenuFixture, HiddenOrDisabledMenusClaimNothing)
{
    struct Case {
        const char* name;
        // Passing true puts the obstacle in place and false takes it away again. The cases share
        // one menu, so each must be undone before the next starts.
        std::function<void(bool on)> apply;
    };
    const Case cases[] = {
        {"menu disabled", [this](bool on) { menu->setEnabled(!on); }},
        {"menu invisible", [this](bool on) { menu->setVisible(!on); }},
        {"parent invisible", [this](bool on) { screen->setVisible(!on); }},
        {"item invisible", [this](bool on) { b->setVisible(!on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        below->phases.clear();
        c.apply(true);
        TouchDriver mouse;
        mouse.click(kBx, kY);
        TouchDriver hover(kSGTouchKindHover);
        hover.click(kBx, kY);
        EXPECT_TRUE(recorder.senders.empty());
        // Two begin and end pairs: one from the mouse click and one from the hover. Both kinds
        // must pass through the menu to the layer below.
        EXPECT_EQ(below->phases, "BEBE");
        c.apply(false);
    }
}

TEST_F(MenuFixture, RemovingThePressedItemMeansTheReleaseActivatesNothing)
{
    TouchDriver mouse;
    mouse.begin(kAx, kY);
    // The menu has this item selected, so removing the child must also drop the selection. The
    // frame that follows frees the item, and a pointer kept to it would be used by the release.
    menu->removeChild(a, true);
    frame();  // the pool lets go of the item
    mouse.end();
    EXPECT_TRUE(recorder.senders.empty());
    EXPECT_EQ(menu->getState(), kSGMenuStateWaiting);

    mouse.begin(kBx, kY);
    // Emptying the menu in one call is a separate way to lose the pressed item and must clear the
    // selection as well.
    menu->removeAllChildren();
    frame();
    mouse.end();
    EXPECT_TRUE(recorder.senders.empty());
}

// A screen whose button closes it: the menu and item go away inside the
// callback that their own release runs.
class ClosingScreen : public SGObject {
public:
    void close(SGObject*)
    {
        screen->removeFromParent();
        // The counter is touched after the screen has been detached, which works because this
        // object lives outside the node tree.
        ++closes;
    }
    SGNode* screen = nullptr;
    int closes = 0;
};

TEST_F(MenuFixture, ACallbackMayCloseTheScreenHoldingTheMenu)
{
    ClosingScreen closer;
    closer.screen = screen;
    SGMenuItemSprite* close = SGMenuItemSprite::create(image(20, 20), nullptr, &closer,
                                                       menu_selector(ClosingScreen::close));
    SGMenu* closeMenu = SGMenu::create(close, nullptr);
    // The item is centred on the menu's origin and is 20 by 20, so it covers 40 to 60 on both
    // axes, well away from the fixture's three buttons.
    closeMenu->setPosition(SGPoint(50, 50));
    screen->addChild(closeMenu);
    frame();

    TouchDriver mouse;
    mouse.click(50, 50);
    frame();
    frame();
    EXPECT_EQ(closer.closes, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the layer below is left";
    // A second click at the same place must find nothing, since a closed screen may not keep
    // receiving touches.
    mouse.click(50, 50);
    EXPECT_EQ(closer.closes, 1);
}

TEST_F(MenuFixture, LeavingTheStageDropsThePress)
{
    // The screen holds the only lasting reference to the menu, so without this retain the removal
    // would free it before the checks below. The release at the end balances it.
    menu->retain();
    TouchDriver mouse;
    mouse.begin(kCx, kY);
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(c->isSelected());
    EXPECT_EQ(menu->getState(), kSGMenuStateWaiting);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    // The touch ends after the menu has left the stage, and this late end must not bring the
    // dropped press back.
    mouse.end();
    EXPECT_TRUE(recorder.senders.empty());
    menu->release();
}

// ---------------------------------------------------------------------------
// Hover

class HoverFixture : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        box = image(120, 60);
        // Only a gets a hover box, which leaves b and c as items with nothing to show for the
        // tests that need such a case.
        a->attachHover(box, screen);
        // A second menu in a corner of the window for each quarter.
        corners = SGMenu::create(nullptr);
        // With the origin at zero, item positions in this menu equal window coordinates, so a test
        // can use one pair of numbers for both item and pointer.
        corners->setPosition(SGPointZero);
        screen->addChild(corners);
    }

    SGMenuItemSprite* itemAt(float x, float y, float width, float height)
    {
        SGMenuItemSprite* item = button(&recorder, width, height);
        item->setPosition(SGPoint(x, y));
        item->attachHover(image(50, 50), screen);
        corners->addChild(item);
        return item;
    }

    SGNode* box = nullptr;
    SGMenu* corners = nullptr;
};

TEST_F(HoverFixture, RestingOnAnItemShowsItsHoverNodeUntilTheHoverEnds)
{
    TouchDriver hover(kSGTouchKindHover);
    hover.begin(kAx + 5, kY - 3);
    frame();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(menu->isHoverShown());
    // The box goes to the pointer at (350, 297), not to the item's centre at (345, 300).
    EXPECT_TRUE(box->getPosition().equals(SGPoint(kAx + 5, kY - 3)));
    EXPECT_FALSE(a->isSelected()) << "a hover never presses";
    EXPECT_EQ(menu->getState(), kSGMenuStateWaiting);
    hover.end();
    frame();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(menu->isHoverShown());
    EXPECT_TRUE(recorder.senders.empty());
    EXPECT_EQ(below->phases, "");
}

TEST_F(HoverFixture, HoverNodeOpensTowardTheWindowCentre)
{
    struct Case {
        const char* name;
        float x, y;
        float anchorX, anchorY;
    };
    // Each axis is decided separately. At x 700, beyond the middle at 400, the anchor is 1, so the
    // 50 wide box covers 650 to 700; at x 100 the anchor is 0 and it covers 100 to 150. A
    // coordinate exactly on the middle counts as the lower side.
    const Case cases[] = {
        {"upper right", 700, 500, 1, 1},
        {"lower left", 100, 100, 0, 0},
        {"upper left", 100, 500, 0, 1},
        {"lower right", 700, 100, 1, 0},
        {"exactly half the width", 400, 100, 0, 0},
        {"exactly half the height", 100, 300, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SGMenuItemSprite* item = itemAt(c.x, c.y, 30, 30);
        TouchDriver hover(kSGTouchKindHover);
        hover.begin(c.x, c.y);
        SGNode* node = item->getHoverNode();
        ASSERT_TRUE(node->isVisible());
        EXPECT_TRUE(node->getAnchorPoint().equals(SGPoint(c.anchorX, c.anchorY)));
        EXPECT_TRUE(node->getPosition().equals(SGPoint(c.x, c.y)));
        hover.end();
        EXPECT_FALSE(node->isVisible());
        // The item is removed after the last look at its hover node, because the node may go away
        // with it.
        corners->removeChild(item, true);
    }
}

TEST_F(HoverFixture, HoverOnAnItemWithoutAHoverNodeIsSwallowedUnlessTurnedOff)
{
    TouchDriver hover(kSGTouchKindHover);
    hover.click(kBx, kY);
    EXPECT_EQ(below->phases, "");
    // Swallowing is on by default, which is why the first hover left no trace below although b had
    // nothing to show.
    menu->setHoverSwallowed(false);
    hover.click(kBx, kY);
    EXPECT_EQ(below->phases, "BE");
    below->phases.clear();
    hover.click(kBx, kY + 150);  // on no item
    EXPECT_EQ(below->phases, "BE");
}

TEST_F(HoverFixture, AHoverOutlivesTheEmptyingOfItsParentAndLeavesWithItsItem)
{
    // A layer that a screen empties on each rebuild holds the item's box.
    SGLayer* boxes = SGLayer::create();
    screen->addChild(boxes, 10);
    SGMenuItemSprite* item = button(&recorder, 30, 30);
    item->setPosition(SGPoint(100, 100));
    SGNode* held = image(50, 50);
    item->attachHover(held, boxes);
    corners->addChild(item);
    // Cleanup takes the box out of its layer, so the item's own reference has to keep it usable
    // for the hover that follows.
    boxes->removeAllChildrenWithCleanup(true);
    frame();  // the pool drains: only the item still holds the box

    TouchDriver hover(kSGTouchKindHover);
    hover.begin(100, 100);
    EXPECT_EQ(item->getHoverNode(), held);
    EXPECT_TRUE(held->isVisible());
    hover.end();
    EXPECT_FALSE(held->isVisible());

    // When an item goes, its box leaves the parent it hung in.
    SGMenuItemSprite* other = button(&recorder, 30, 30);
    other->attachHover(image(50, 50), boxes);
    corners->addChild(other);
    // The single child is the new item's box: the earlier one has not been left hanging in this
    // layer by its hover.
    ASSERT_EQ(boxes->getChildrenCount(), 1u);
    corners->removeChild(other, true);
    frame();
    EXPECT_EQ(boxes->getChildrenCount(), 0u);
}

TEST_F(HoverFixture, SecondHoverWhileShownIsClaimedAndChangesNothing)
{
    TouchDriver first(kSGTouchKindHover);
    first.begin(kAx, kY);
    ASSERT_TRUE(box->isVisible());
    first.end();
    // Hovering again after an end shows that the menu can display a box repeatedly, and leaves one
    // hover open for the second pointer to meet.
    first.begin(kAx, kY);
    TouchDriver second(kSGTouchKindHover, 1);
    // Item c has no box of its own. The hover is still claimed, and the open box neither hides nor
    // moves from a.
    second.begin(kCx, kY);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->getPosition().equals(SGPoint(kAx, kY)));
    EXPECT_EQ(below->phases, "");
}

TEST_F(HoverFixture, HoverIsNotClaimedWhileAPressIsTracked)
{
    TouchDriver mouse;
    mouse.begin(kBx, kY);
    TouchDriver hover(kSGTouchKindHover, 1);
    hover.begin(kAx, kY);
    EXPECT_FALSE(box->isVisible());
    // The single B comes from the hover, since the press on b was swallowed by the menu.
    EXPECT_EQ(below->phases, "B");
    hover.end();
    mouse.end();
    // The refused hover must not disturb the press, which still activates b once.
    EXPECT_EQ(recorder.senders.size(), 1u);
}

TEST_F(HoverFixture, HoverEndingOffTheItemLeavesTheNodeUntilTheMenuEntersAgain)
{
    TouchDriver hover(kSGTouchKindHover);
    hover.begin(kAx, kY);
    // The pointer is at y 500 when the hover ends, far outside a, so no item is found under it and
    // the box is left showing.
    hover.moveTo(kAx, kY + 200);
    hover.end();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(menu->isHoverShown());

    // The menu is taken off the stage and put back, and the extra reference carries it through the
    // gap between the two parents.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    screen->addChild(menu);
    menu->release();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(menu->isHoverShown());
}

// ---------------------------------------------------------------------------
// Alignment

TEST_F(MenuFixture, AlignmentLaysRowsAndColumnsAroundTheOrigin)
{
    struct Child {
        float width, height, scale;
    };
    struct Case {
        const char* name;
        bool horizontal;
        // A negative value selects the call without a padding argument; zero or more is passed on
        // as given.
        float padding;
        std::vector<Child> children;
        std::vector<SGPoint> expected;
    };
    // Scaled sizes count. For the scaled row the widths are 40 and 20, 60 in all, so it starts at
    // -30 with centres at -10 and 20. Columns run from the top down: heights 30 and 10 start at
    // 20, giving centres at 5 and -15.
    const Case cases[] = {
        {"row with default padding", true, -1, {{40, 20, 1}, {60, 20, 1}, {40, 20, 1}}, {{-55, 0}, {0, 0}, {55, 0}}},
        {"row, padding 10", true, 10, {{40, 20, 1}, {60, 20, 1}}, {{-35, 0}, {25, 0}}},
        {"row of scaled items", true, 0, {{20, 20, 2}, {20, 20, 1}}, {{-10, 0}, {20, 0}}},
        {"one item", true, 5, {{40, 20, 1}}, {{0, 0}}},
        {"column with default padding", false, -1, {{40, 20, 1}, {40, 20, 1}}, {{0, 12.5f}, {0, -12.5f}}},
        {"column of three, padding 0", false, 0, {{10, 10, 1}, {10, 30, 1}, {10, 10, 1}}, {{0, 20}, {0, 0}, {0, -20}}},
        {"column of scaled items", false, 0, {{10, 10, 3}, {10, 10, 1}}, {{0, 5}, {0, -15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SGMenu* table = SGMenu::create(nullptr);
        std::vector<SGNode*> items;
        for (const Child& child : c.children) {
            SGMenuItemSprite* item = button(&recorder, child.width, child.height);
            // The scale has to be set before aligning, because positions are computed from the
            // sizes at the time of the call.
            item->setScale(child.scale);
            table->addChild(item);
            items.push_back(item);
        }
        if (c.horizontal) {
            if (c.padding < 0) {
                table->alignItemsHorizontally();
            } else {
                table->alignItemsHorizontallyWithPadding(c.padding);
            }
        } else {
            if (c.padding < 0) {
                table->alignItemsVertically();
            } else {
                table->alignItemsVerticallyWithPadding(c.padding);
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i]->getPosition().x, c.expected[i].x, 1e-4) << "child " << i;
            EXPECT_NEAR(items[i]->getPosition().y, c.expected[i].y, 1e-4) << "child " << i;
        }
    }
    SGMenu::create(nullptr)->alignItemsVertically();  // no children: nothing to do
}

TEST_F(MenuFixture, ItemsOfAColumnAreHitWhereTheyAreDrawn)
{
    // Three heights of 20 and two gaps of 10 make 80, so the centres lie at 30, 0 and -30 around
    // the menu's origin at y 300.
    menu->alignItemsVerticallyWithPadding(10);  // a at y 330, b at 300, c at 270
    TouchDriver mouse;
    mouse.click(400, 331);
    mouse.click(400, 269);
    ASSERT_EQ(recorder.senders.size(), 2u);
    EXPECT_EQ(recorder.senders[0], a);
    EXPECT_EQ(recorder.senders[1], c);
}

TEST_F(MenuFixture, AMovedMenuHitsItsScaledItemsWhereTheyAreDrawn)
{
    menu->setPosition(SGPoint(100, 100));
    c->setScale(2.0f);  // c now spans x 15..95 and y -20..20 around the menu's origin
    TouchDriver mouse;
    // The point is (90, 15) from the menu's origin. At its normal size c would span only 35 to 75
    // by -10 to 10, so the click hits only if both the scale and the moved origin are applied.
    mouse.click(100 + 90, 100 + 15);
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], c);
}

}  // namespace
}  // namespace sg::menutest
