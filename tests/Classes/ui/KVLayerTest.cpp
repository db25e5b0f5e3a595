/*
 * Opens modal boxes, notices and flash texts on a screen and checks their layout, their answers
 * and how long they stand. The fixture's helpers search the open box's layer for its menus, button
 * row and background by touch priority and z-order, so they need a box to be open. Clicks and the
 * back key are played through the harness, and the recording screen collects a pair of box tag and
 * answer each time a box is answered. Tests that open several boxes in turn close each one, or let
 * an answer close it, before the next, except where replacement itself is being tested.
 */
#include <gtest/gtest.h>

#include "base/SGArray.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "support/SGScreenHarness.h"
#include "ui/KVELinearLayer.h"

#include "UiTestScreens.h"

using sg::SGPoint;
using sg::SGSize;
using uitest::RecordingScreen;

namespace {

class KVLayerTest : public sgtest::ScreenTest {
protected:
    // Nothing is built after a skip, since the scene to hold the screen may not be there.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        screen = RecordingScreen::create();
        scene->addChild(screen);
    }

    // The menus of the open box, by touch priority.
    std::vector<sg::SGMenu*> boxMenus(int priority)
    {
        std::vector<sg::SGMenu*> menus;
        sg::SGArray* children = screen->modal()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* menu = dynamic_cast<sg::SGMenu*>(children->objectAtIndex(i));
            if (menu != nullptr && menu->getTouchPriority() == priority) {
                menus.push_back(menu);
            }
        }
        return menus;
    }

    // The button row: the box's menu at z-order 0 (the box catcher is at 4).
    sg::SGMenu* buttonRow()
    {
        // Falls through to null when the box has no row, which the test of button names relies on
        // to tell the two apart.
        for (sg::SGMenu* menu : boxMenus(KVLayer::kBoxPriority)) {
            if (menu->getZOrder() == 0) {
                return menu;
            }
        }
        return nullptr;
    }

    sg::SGNode* background()
    {
        sg::SGArray* children = screen->modal()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            // The background is recognised by its z-order of -2 alone; giving it another value, or
            // putting another node there, would mislead the tests that measure the box.
            if (node->getZOrder() == -2) {
                return node;
            }
        }
        return nullptr;
    }

    RecordingScreen* screen = nullptr;
};

TEST_F(KVLayerTest, BoxMeasuresFollowTheWindowWidth)
{
    struct Case {
        float width;
        float boxWidth;
        float left;
        float textWidth;
    };
    // The numbers centre the box: at width 1600 it starts at 300 - 25 = 275 and is 1050 wide,
    // which leaves 275 on the right as well. At width 1000 the narrower box gives 75 + 850 + 75.
    const Case cases[] = {{1600, 1050, 300, 900}, {1000, 850, 100, 800}, {1280, 1050, 140, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The width is set before the box opens, because the measures are taken while it is built.
        director->setWinSize(SGSize(c.width, 720));
        screen->showModalBox(5, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", screen);
        sg::SGNode* box = background();
        ASSERT_NE(box, nullptr);
        EXPECT_FLOAT_EQ(box->getContentSize().width, c.boxWidth);
        EXPECT_FLOAT_EQ(box->getPosition().x, c.left - 25);
        EXPECT_FLOAT_EQ(box->getPosition().y, 130);
        EXPECT_FLOAT_EQ(screen->getModalBoxSize().x, c.boxWidth);
        sg::SGNode* column = screen->modal()->getChildByTag(-1);
        (void)column;
        // The text column: a linear layout at z 100 whose labels wrap at the text width.
        sg::SGArray* children = screen->modal()->getChildren();
        KVELinearLayer* text = nullptr;
        for (unsigned int i = 0; i < children->count(); ++i) {
            text = text != nullptr ? text : dynamic_cast<KVELinearLayer*>(children->objectAtIndex(i));
        }
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->getPosition().x, c.left);
        // For a text of height T the box reaches from 130 up to 130 + T + 170 = T + 300, so its
        // top edge stands 30 above the text column's position at T + 270.
        EXPECT_FLOAT_EQ(text->getPosition().y, static_cast<float>(text->getTotalHeight() + 270));
        EXPECT_FLOAT_EQ(box->getContentSize().height, static_cast<float>(text->getTotalHeight() + 170));
        // The title is the first node of the column and the body the second.
        auto* body = static_cast<sg::SGLabelBMFont*>(text->getNodes()->objectAtIndex(1));
        EXPECT_STREQ(body->getFntFile(), "fonts/kv2_font_body.fnt");
        screen->dismissModalBox();
    }
}

// The kit's box by any three names: the screens' checked set cannot ask for
// a box without a row, but the box itself draws by the names it is given.
TEST_F(KVLayerTest, ButtonRowsByWhichNamesAreGiven)
{
    struct Case {
        const char* b1;
        const char* b2;
        const char* b3;
        std::vector<int> answers;  // of the buttons left to right
    };
    // A row is drawn when the first two names are given, with or without the third, or when the
    // third is given alone. The first button answers 1, the second 2 and the third -1, the same
    // value as closing the box by the back key. An empty list of answers means that no row is
    // expected.
    const Case cases[] = {
        {"btn_continue", "btn_cancel", "btn_loadgame", {1, 2, -1}},
        {"btn_continue", "btn_cancel", "", {1, 2}},
        {"", "", "btn_cancel", {-1}},
        {"btn_continue", "", "", {}},
        {"btn_continue", "", "btn_cancel", {}},
        {"", "btn_cancel", "", {}},
        {"", "btn_cancel", "btn_loadgame", {}},
        {"", "", "", {}},
    };
    // Raised before each box, so the first one gets 11. No box has tag 0, which would open
    // nothing, and a recorded answer can be matched to its own box.
    int tag = 10;
    for (const Case& c : cases) {
        // An answer closes the box, so each button needs a box of its own. The lower bound of 1
        // still gives a case without buttons one round, in which the missing row is checked.
        for (size_t button = 0; button < std::max<size_t>(c.answers.size(), 1); ++button) {
            SCOPED_TRACE(std::string(c.b1) + "," + c.b2 + "," + c.b3 + " button " + std::to_string(button));
            ++tag;
            // The cast reaches the base class's version that takes three separate names; the
            // screen's own version takes them as one checked set.
            static_cast<KVELayer*>(screen)->showModalBox(tag, c.b1, c.b2, c.b3, "Title", "Body", "", screen);
            sg::SGMenu* row = buttonRow();
            EXPECT_EQ(KVBoxButtons::drawsARow(c.b1, c.b2, c.b3), row != nullptr)
                << "the set a screen may ask for is the set the box draws a row for";
            if (c.answers.empty()) {
                EXPECT_EQ(row, nullptr);
                // With no button to press, the box is closed directly before the next case.
                screen->dismissModalBox();
                continue;
            }
            ASSERT_NE(row, nullptr);
            // Fatal, because the button is fetched by index from this row just below.
            ASSERT_EQ(row->getChildrenCount(), c.answers.size());
            EXPECT_FLOAT_EQ(row->getPosition().y, 178);
            clearPlayedEffects();
            clickNode(static_cast<sg::SGNode*>(row->getChildren()->objectAtIndex(static_cast<unsigned>(button))));
            ASSERT_FALSE(screen->answers.empty());
            // Compares the newest entry only, as answers from earlier rounds stay in the list.
            EXPECT_EQ(screen->answers.back(), std::make_pair(tag, c.answers[button]));
            EXPECT_EQ(playedEffects(), std::vector<int>{1}) << "every answer clicks";
            EXPECT_EQ(screen->modal(), nullptr);
        }
    }
}

// A click on the box beside its buttons is swallowed; one beside the box
// answers -1 and closes it, but for a box whose only answer is Continue
// (what the player is told of a refusal or a failure), which a stray click
// leaves standing and the back key, pressed to close it, still closes.
TEST_F(KVLayerTest, ClickBesideTheBoxAnswersMinusOneAndOnTheBoxNothing)
{
    const struct {
        const char* name;
        KVBoxButtons buttons;
        bool staysAtAClickBeside;
    } cases[] = {
        {"two answers", {"btn_continue", "btn_cancel", ""}, false},
        {"a Cancel alone", {"", "", "btn_cancel"}, false},
        {"a Continue alone", {"", "", "btn_continue"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list must start empty, since the end of each round expects exactly one answer.
        screen->answers.clear();
        screen->showModalBox(4, c.buttons, "Title", "A body", "A note", screen);
        sg::SGNode* box = background();
        // A point 20 in from the left and 20 below the top edge, given in the box's own
        // coordinates and converted to the screen's. It lies on the box but well above the button
        // row near its lower edge.
        const SGPoint onBoxBesideButtons = box->convertToWorldSpace(SGPoint(20, box->getContentSize().height - 20));
        clickAt(onBoxBesideButtons);
        EXPECT_TRUE(screen->answers.empty()) << "a click on the box is swallowed";
        EXPECT_NE(screen->modal(), nullptr);

        // The corner of the window lies outside the box, which starts further right and higher up.
        clickAt(SGPoint(5, 5));
        if (c.staysAtAClickBeside) {
            EXPECT_TRUE(screen->answers.empty()) << "a click beside the box leaves it";
            ASSERT_NE(screen->modal(), nullptr);
            // The box that ignored the stray click is closed here by the back key, so the checks
            // below hold for both kinds: one answer of -1, and no box left.
            pressBack();
        }
        ASSERT_EQ(screen->answers.size(), 1u);
        EXPECT_EQ(screen->answers[0], std::make_pair(4, -1));
        EXPECT_EQ(screen->modal(), nullptr);
    }
}

TEST_F(KVLayerTest, BoxKeepsTheScreensMenusFromActing)
{
    int pressed = 0;
    struct Target : sg::SGObject {
        int* count = nullptr;
        void press(sg::SGObject*) { ++*count; }
    } target;
    target.count = &pressed;
    sg::SGMenuItemSprite* item =
        screen->createButton("btn_continue", &target, static_cast<sg::SEL_MenuHandler>(&Target::press));
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    // At x 100 the item lies left of the box, whose edge is at 140 - 25 = 115 in a window 1280
    // wide. The later click on it therefore counts as one beside the box.
    menu->setPosition(SGPoint(100, 650));
    screen->addChild(menu);
    // Shows first that the item does react, so the unchanged count later can only come from the
    // open box.
    clickNode(item);
    ASSERT_EQ(pressed, 1);

    screen->showModalBox(9, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", screen);
    clickNode(item);
    EXPECT_EQ(pressed, 1) << "the screen-wide catcher takes the click first";
    // The same click was taken as one beside the box and answered it.
    EXPECT_EQ(screen->answers.back(), std::make_pair(9, -1));
}

TEST_F(KVLayerTest, ZeroTagOpensNothingAndASecondBoxReplacesTheFirstUnanswered)
{
    // A tag of 0 stands for no box, so the call leaves the screen without a modal layer.
    screen->showModalBox(0, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", screen);
    EXPECT_EQ(screen->modal(), nullptr);
    screen->showModalBox(1, {"btn_continue", "btn_cancel", ""}, "First", "Body", "", screen);
    sg::SGLayer* first = screen->modal();
    screen->showModalBox(2, {"btn_continue", "btn_cancel", ""}, "Second", "Body", "", screen);
    EXPECT_EQ(first->getParent(), nullptr);
    // Replacing a box is not an answer: the screen hears nothing about the first one, and the tag
    // is now that of the second.
    EXPECT_TRUE(screen->answers.empty());
    EXPECT_EQ(screen->getModalTag(), 2);
    EXPECT_EQ(screen->modal()->getZOrder(), KVLayer::kModalLayerZOrder);
}

// An answer that opens the next box in place of the answered one keeps it
// open, whatever layer it stands on: one made after the answered box was
// freed may take its address again (the optimised program's allocator hands
// it out at once), and that box was taken for the answered one and closed
// with it, unseen ("Not deleted" after a Delete the profile could not record).
TEST_F(KVLayerTest, ABoxTheAnswerOpensStaysEvenOnTheAnsweredBoxsLayer)
{
    // A screen whose handler for closed boxes opens another box at once, in one of two ways chosen
    // by sameLayer.
    struct Screen : KVLayer {
        bool sameLayer = false;
        void modalBoxClosed(int tag, int) override
        {
            // Only the answer to the first box opens another; reacting to the second as well would
            // open boxes without end.
            if (tag != 1) {
                return;
            }
            if (!sameLayer) {
                showModalBox(2, {"", "", "btn_continue"}, "Next", "Body", "", this);
                return;
            }
            // The next box on the answered box's own layer, as a new one
            // made at the freed one's address stands.
            sg::SGLayer* layer = getModalLayer();
            // Dismissing takes the layer off the screen and with that drops the parent's
            // reference. The extra one held here keeps the layer alive until addChild gives it a
            // parent again, after which it can be released.
            layer->retain();
            dismissModalBox();
            // The tag and layer are set after the dismissal, so that they describe the next box
            // and not the one just closed.
            setModalTag(2);
            setModalLayer(layer);
            addChild(layer, kModalLayerZOrder);
            layer->release();
        }
    };
    for (const bool sameLayer : {false, true}) {
        SCOPED_TRACE(sameLayer ? "on the answered box's layer" : "on a layer of its own");
        // Built by hand in two steps, as the local class has no create function of its own. Once
        // autoreleased, it is kept alive by the scene it is added to.
        auto* next = new Screen();
        ASSERT_TRUE(next->init());
        next->autorelease();
        next->sameLayer = sameLayer;
        scene->addChild(next);
        next->showModalBox(1, {"btn_yes", "btn_no", ""}, "First", "Body", "", next);
        ASSERT_NE(next->getModalLayer(), nullptr);
        ASSERT_TRUE(pressIcon(next->getModalLayer(), "btn_yes_normal.png"));
        frame();
        // All three must hold together: a screen that closed the new box along with the answered
        // one would have lost the tag, the layer or the layer's place among its children.
        EXPECT_EQ(next->getModalTag(), 2);
        ASSERT_NE(next->getModalLayer(), nullptr) << "the next box stays";
        EXPECT_EQ(next->getModalLayer()->getParent(), next);
        // Takes this round's screen out, so its open box cannot catch input meant for the next
        // one.
        next->removeFromParentAndCleanup(true);
    }
}

TEST_F(KVLayerTest, MenuBoxSitsLowerAndRisesAtZOrder1001)
{
    // The two rounds differ only in the layer's z-order. At 1001 the whole layer is raised by 128,
    // while the parts keep the same positions inside it.
    for (int zOrder : {50, 1001}) {
        SCOPED_TRACE(zOrder);
        KVELinearLayer* content = KVELinearLayer::create();
        content->addNode(screen->createBodyLabel("Line", -1));
        screen->buildMenuBox(12, {"btn_continue", "btn_cancel", ""}, content, screen, zOrder);
        // Compared with the ordinary box, the text sits at T + 150 instead of T + 270 and the
        // background at 10 instead of 130, both 120 lower; the button row drops by 114, from 178
        // to 64.
        EXPECT_FLOAT_EQ(content->getPosition().y, static_cast<float>(content->getTotalHeight() + 150));
        EXPECT_FLOAT_EQ(background()->getPosition().y, 10);
        EXPECT_FLOAT_EQ(buttonRow()->getPosition().y, 64);
        EXPECT_FLOAT_EQ(screen->modal()->getPosition().y, zOrder == 1001 ? 128 : 0);
        EXPECT_EQ(screen->modal()->getZOrder(), zOrder);
        // Answers the box with -1 and closes it, so the next round builds on an empty screen.
        pressBack();
        EXPECT_EQ(screen->answers.back(), std::make_pair(12, -1));
    }
}

TEST_F(KVLayerTest, ModalTextAndPartReachTheScreensOwnChildren)
{
    screen->showModalBox(6, {"btn_continue", "btn_cancel", ""}, "Title", "Body", "", screen);
    // The label and the plain node are added by the test after the box is built. The screen's
    // setters find them by their tags, so such parts must carry these tags to be reached.
    sg::SGLabelBMFont* label = screen->createBodyLabel("before", KVLayer::kModalTextTag);
    screen->modal()->addChild(label);
    sg::SGNode* part = sg::SGNode::create();
    part->setTag(KVLayer::kModalPartTag);
    screen->modal()->addChild(part);
    screen->setModalText("after");
    screen->setModalPartVisible(false);
    EXPECT_STREQ(label->getString(), "after");
    EXPECT_FALSE(part->isVisible());
}

TEST_F(KVLayerTest, ANoticeReplacesTheLastAndGoesAfterItsFade)
{
    screen->showNotice("first");
    screen->showNotice("second notice");
    // The first notice is gone at once, without waiting for its fade, so the lookups by tag below
    // can only meet the second.
    ASSERT_EQ(findAllByTag(screen, KVLayer::kNoticeTag).size(), 1u);
    auto* label = static_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVLayer::kNoticeTag));
    EXPECT_STREQ(label->getString(), "second notice");
    EXPECT_POINT_EQ(label->getPosition(), SGPoint(640, 154));
    sg::SGNode* frame = screen->getChildByTag(KVLayer::kNoticeFrameTag);
    // The frame follows the text's size, with a margin of 20 on the left and right and 10 above
    // and below.
    EXPECT_SIZE_EQ(frame->getContentSize(),
                   SGSize(label->getContentSize().width + 40, label->getContentSize().height + 20));
    // The notice still stands after 2.5 s and is gone by 2.9 s, together with its frame.
    tick(2.5f);
    EXPECT_NE(screen->getChildByTag(KVLayer::kNoticeTag), nullptr);
    tick(0.4f);
    EXPECT_EQ(screen->getChildByTag(KVLayer::kNoticeTag), nullptr);
    EXPECT_EQ(screen->getChildByTag(KVLayer::kNoticeFrameTag), nullptr);
}

TEST_F(KVLayerTest, FlashTextIsCutShortByTheNext)
{
    screen->showFlashText("one", SGPoint(300, 300), "fonts/kv2_font_body.fnt");
    tick(1.0f);
    screen->showFlashText("two", SGPoint(300, 300), "fonts/kv2_font_body.fnt");
    ASSERT_EQ(findAllByTag(screen, KVEInterfaceBuilder::kFlashTextTag).size(), 1u);
    // By now 3.0 s have passed since the first text and 2.0 s since the second. A text still
    // running on the first one's 2.3 s would have vanished already, so finding the label shows
    // that the time began anew.
    tick(2.0f);
    auto* label = static_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVEInterfaceBuilder::kFlashTextTag));
    ASSERT_NE(label, nullptr) << "the second text runs its whole 2.3 s";
    EXPECT_STREQ(label->getString(), "two");
    // Brings the second text to 2.4 s, just past its end.
    tick(0.4f);
    EXPECT_EQ(screen->getChildByTag(KVEInterfaceBuilder::kFlashTextTag), nullptr);
}

}  // namespace
