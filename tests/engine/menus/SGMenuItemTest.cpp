/*
 * Exercises a sprite menu item by direct calls, with no menu and no simulated touches. The tests
 * build an item from plain sized nodes, change it through setEnabled(), selected(), unselected()
 * and the image setters, then read back the visibility, tags and parents of those same nodes.
 * Activation is observed through a CallRecorder, and hover boxes through the layer they are hung
 * in. The running scene from the fixture matters to the hover test, where adding the item to a
 * live layer makes it enter the stage.
 */
#include "menus/SGMenuItemSprite.h"

#include <gtest/gtest.h>

#include "engine/menus/MenuTestSupport.h"
#include "nodes/SGLayer.h"
#include "support/SGTestTouchDriver.h"

namespace sg::menutest {
namespace {

using ItemFixture = sgtest::RunningSceneFixture;

struct VisibilityCase {
    const char* name;
    bool withSelected;
    // A false value passes nullptr for that image, and the matching visibility expectation below
    // is then not checked.
    bool withDisabled;
    bool enabled;
    int selection;  // 0 untouched, 1 selected(), 2 selected() then unselected()
    bool normalVisible;
    bool selectedVisible;
    bool disabledVisible;
};

// Exactly one image is expected to show in each row, with the normal image standing in when the
// wanted one is absent.
TEST_F(ItemFixture, ImagesShownFollowEnabledAndSelectedState)
{
    // The last two rows show that selected() and unselected() act on a disabled item too: they
    // swap images without asking isEnabled(), so the latest call decides what is shown.
    const VisibilityCase cases[] = {
        {"enabled shows normal", true, true, true, 0, true, false, false},
        {"pressed shows selected image", true, true, true, 1, false, true, false},
        {"pressed without selected image keeps normal", false, true, true, 1, true, false, false},
        {"released shows normal", true, true, true, 2, true, false, false},
        {"disabled with disabled image shows only it", true, true, false, 0, false, false, true},
        {"disabled without disabled image shows normal", true, false, false, 0, true, false, false},
        {"unselect on a disabled item shows normal", true, true, false, 2, true, false, false},
        {"select on a disabled item hides the disabled image", true, true, false, 1, false, true, false},
    };
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGNode* normal = image(30, 10);
        SGNode* selected = c.withSelected ? image(30, 10) : nullptr;
        SGNode* disabled = c.withDisabled ? image(30, 10) : nullptr;
        SGMenuItemSprite* item = SGMenuItemSprite::create(normal, selected, disabled, nullptr, nullptr);
        // Enabling comes before selecting, so the rows with a disabled item test a selection
        // change made on top of the disabled look. The reverse order would test setEnabled()
        // instead.
        item->setEnabled(c.enabled);
        if (c.selection >= 1) {
            item->selected();
        }
        if (c.selection == 2) {
            item->unselected();
        }
        EXPECT_EQ(normal->isVisible(), c.normalVisible);
        if (selected != nullptr) {
            EXPECT_EQ(selected->isVisible(), c.selectedVisible);
        }
        if (disabled != nullptr) {
            EXPECT_EQ(disabled->isVisible(), c.disabledVisible);
        }
        // The flag follows the calls alone: selected() on a disabled item still reports true, and
        // selected() followed by unselected() reports false.
        EXPECT_EQ(item->isSelected(), c.selection == 1);
    }
}

TEST_F(ItemFixture, EnablingAgainShowsTheNormalImage)
{
    SGNode* normal = image(30, 10);
    SGNode* disabled = image(30, 10);
    SGMenuItemSprite* item = SGMenuItemSprite::create(normal, nullptr, disabled, nullptr, nullptr);
    item->setEnabled(false);
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(ItemFixture, ImagesAreTaggedChildrenAndTheNormalOneSizesTheItem)
{
    SGNode* normal = image(64, 24);
    SGNode* selected = image(10, 10);
    SGMenuItemSprite* item = SGMenuItemSprite::create(normal, selected, nullptr, nullptr, nullptr);

    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(item->getChildByTag(kSGMenuItemNormalImageTag), normal);
    EXPECT_EQ(item->getChildByTag(kSGMenuItemSelectedImageTag), selected);
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    // With a zero anchor the image's lower left corner lies on the item's own origin, so the image
    // fills the item's content box exactly.
    EXPECT_TRUE(normal->getAnchorPoint().equals(SGPointZero));
    EXPECT_TRUE(item->getContentSize().equals(SGSize(64, 24)));
    EXPECT_TRUE(item->getAnchorPoint().equals(SGPoint(0.5f, 0.5f)));
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->hasHover());
    EXPECT_TRUE(item->isCascadeColorEnabled());
    EXPECT_TRUE(item->isCascadeOpacityEnabled());

    // The 10 by 10 selected image left the size at 64 by 24. Replacing the normal image does
    // change it, which also moves the area that rect() reports.
    SGNode* bigger = image(80, 30);
    item->setNormalImage(bigger);
    EXPECT_EQ(item->getChildByTag(kSGMenuItemNormalImageTag), bigger);
    // The replaced node can still be read because no frame has run, so the autorelease pool has
    // not yet let go of it.
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_TRUE(item->getContentSize().equals(SGSize(80, 30)));
}

TEST_F(ItemFixture, ImageSettersReplaceRemoveAndIgnoreRepeats)
{
    SGNode* normal = image(30, 10);
    SGNode* selected = image(30, 10);
    SGMenuItemSprite* item = SGMenuItemSprite::create(normal, selected, nullptr, nullptr, nullptr);

    item->setSelectedImage(normal);  // the normal image cannot double as the selected one
    EXPECT_EQ(item->getSelectedImage(), selected);
    EXPECT_EQ(item->getChildrenCount(), 2u);

    item->setSelectedImage(selected);  // already held: nothing changes
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(selected->getParent(), item);

    // Null is a valid argument and means removal: the getter, the tagged child and the child count
    // must all agree afterwards.
    item->setSelectedImage(nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getChildByTag(kSGMenuItemSelectedImageTag), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u);

    SGNode* disabled = image(30, 10);
    item->setDisabledImage(disabled);
    EXPECT_EQ(item->getChildByTag(kSGMenuItemDisabledImageTag), disabled);
    // An image added to an enabled item has to start hidden, or it would be drawn together with
    // the normal one.
    EXPECT_FALSE(disabled->isVisible());
}

TEST_F(ItemFixture, ActivateCallsTheTargetOnlyWhenEnabledAndComplete)
{
    CallRecorder recorder;
    // The count is taken before the item exists, so an equal count afterwards proves the item
    // holds no reference. Whoever supplies a target must therefore keep it alive as long as the
    // item can be activated.
    const uint32_t countBefore = recorder.retainCount();
    SGMenuItemSprite* item = button(&recorder);
    EXPECT_EQ(recorder.retainCount(), countBefore) << "targets are not retained";

    item->activate();
    ASSERT_EQ(recorder.senders.size(), 1u);
    EXPECT_EQ(recorder.senders[0], item);

    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(recorder.senders.size(), 1u);

    // Target and selector are each left out once. Either gap makes activate() do nothing, so the
    // recorder's count stays at 1.
    SGMenuItemSprite* noTarget =
        SGMenuItemSprite::create(image(5, 5), nullptr, nullptr, menu_selector(CallRecorder::onPress));
    noTarget->activate();
    SGMenuItemSprite* noSelector = SGMenuItemSprite::create(image(5, 5), nullptr, &recorder, nullptr);
    noSelector->activate();
    EXPECT_EQ(recorder.senders.size(), 1u);
}

TEST_F(ItemFixture, AttachHoverLeavesAnInvisibleChildOfTheScreenLayer)
{
    SGLayer* screen = SGLayer::create();
    scene->addChild(screen);
    SGMenuItemSprite* item = button(nullptr);
    SGNode* box = image(100, 50);

    item->attachHover(box, screen);
    EXPECT_TRUE(item->hasHover());
    EXPECT_EQ(item->getHoverNode(), box);
    EXPECT_EQ(box->getParent(), screen);
    EXPECT_EQ(box->getZOrder(), kSGMenuItemHoverZOrder);
    EXPECT_FALSE(box->isVisible());

    // A box left showing is hidden again when its item enters the stage.
    box->setVisible(true);
    screen->addChild(item);
    EXPECT_FALSE(box->isVisible());
}

// A refused call leaves the item without any hover node, rather than holding a box that hangs
// nowhere.
TEST_F(ItemFixture, AttachHoverWithoutAParentIsRefused)
{
    SGMenuItemSprite* item = button(nullptr);
    item->attachHover(image(10, 10), nullptr);
    EXPECT_FALSE(item->hasHover());
    EXPECT_EQ(item->getHoverNode(), nullptr);
}

TEST_F(ItemFixture, RectIsTheBoxAroundTheAnchor)
{
    SGMenuItemSprite* item = button(nullptr, 40, 20);
    item->setPosition(SGPoint(100, 50));
    // The lower left corner is position minus anchor times size: 100 - 0.5 * 40 = 80 and 50 - 0.5
    // * 20 = 40.
    const SGRect box = item->rect();
    EXPECT_TRUE(box.equals(SGRect(80, 40, 40, 20)));
    // Anchor (0, 1) puts the position at the top left corner, so x stays 100 and y becomes 50 - 20
    // = 30.
    item->setAnchorPoint(SGPoint(0, 1));
    EXPECT_TRUE(item->rect().equals(SGRect(100, 30, 40, 20)));
}

TEST_F(ItemFixture, ImagesFollowTheItemsColourAndOpacity)
{
    SGNodeRGBA* normal = image(30, 10);
    SGNodeRGBA* disabled = image(30, 10);
    SGMenuItemSprite* item = SGMenuItemSprite::create(normal, nullptr, disabled, nullptr, nullptr);
    item->setOpacity(100);
    item->setColor(sgColor3B{255, 0, 0});
    EXPECT_EQ(normal->getDisplayedOpacity(), 100);
    // The disabled image is hidden at this point but still follows, so it has the right opacity as
    // soon as it is shown.
    EXPECT_EQ(disabled->getDisplayedOpacity(), 100);
    // Green shown is the image's own 255 scaled by the item's 0, which gives 0.
    EXPECT_EQ(normal->getDisplayedColor().g, 0);
    EXPECT_EQ(normal->getColor().g, 255) << "the image keeps its own colour";
}

TEST_F(ItemFixture, ScriptTapHandlerIsStoredOnly)
{
    SGMenuItemSprite* item = button(nullptr);
    item->registerScriptTapHandler(42);
    EXPECT_EQ(item->getScriptTapHandler(), 42);
    // Zero is the value that stands for no handler.
    item->unregisterScriptTapHandler();
    EXPECT_EQ(item->getScriptTapHandler(), 0);
}

}  // namespace
}  // namespace sg::menutest
