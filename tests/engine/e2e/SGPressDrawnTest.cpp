// The test helper that presses a control only where a player sees it: it
// presses what is drawn and plainly there, and refuses, saying why, a
// control that is hidden, outside the window, covered or drawing nothing; a
// cell of a table is scrolled into view before it is pressed.

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <functional>
#include <string>
#include <vector>

#include "extensions/SGScrollView.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGLayer.h"
#include "nodes/SGLayerColor.h"
#include "render/SGTexture2D.h"
#include "sprites/SGSprite.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"

namespace {

constexpr const char* kFont = "fonts/font_kv2_modal_title.fnt";

// A menu button on a grey plate with a caption; it counts its presses.
class Pressed : public sg::SGObject {
public:
    void onPress(sg::SGObject*) { ++presses; }
    int presses = 0;
};

// A table of thirty rows "Row 0" to "Row 29" that records the rows touched.
class Rows : public sg::extension::SGTableViewDataSource, public sg::extension::SGTableViewDelegate {
public:
    sg::SGSize cellSizeForTable(sg::extension::SGTableView*) override { return sg::SGSize(300, 40); }
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView*) override { return 30; }
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override
    {
        auto* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = new sg::extension::SGTableViewCell();
            cell->autorelease();
            auto* plate = sg::SGLayerColor::create(sg::sgc4(60, 60, 90, 255), 300, 38);
            cell->addChild(plate);
            auto* label = sg::SGLabelBMFont::create("", kFont);
            label->setPosition(sg::SGPoint(150, 20));
            label->setTag(1);
            cell->addChild(label);
        }
        static_cast<sg::SGLabelBMFont*>(cell->getChildByTag(1))->setString(("Row " + std::to_string(idx)).c_str());
        return cell;
    }
    using sg::extension::SGTableViewDelegate::tableCellTouched;
    void tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell) override
    {
        touched.push_back(static_cast<int>(cell->getIdx()));
    }
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}
    std::vector<int> touched;
};

class PressDrawnTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        backdrop = sg::SGLayerColor::create(sg::sgc4(20, 20, 20, 255));
        scene->addChild(backdrop);
        target = new Pressed();
        auto* item = sg::SGMenuItemSprite::create(sg::SGLayerColor::create(sg::sgc4(120, 120, 120, 255), 200, 60),
                                                  nullptr, nullptr, target, menu_selector(Pressed::onPress));
        caption = sg::SGLabelBMFont::create("Launch", kFont);
        caption->setPosition(sg::SGPoint(100, 30));
        item->addChild(caption);
        menu = sg::SGMenu::create(item, nullptr);
        menu->setPosition(sg::SGPoint(400, 300));
        scene->addChild(menu, 1);
        button = item;
        frame();
    }
    void TearDown() override
    {
        if (target != nullptr) {
            target->release();
        }
        ScreenTest::TearDown();
    }

    sg::SGLayerColor* backdrop = nullptr;
    sg::SGMenu* menu = nullptr;
    sg::SGNode* button = nullptr;
    sg::SGLabelBMFont* caption = nullptr;
    Pressed* target = nullptr;
};

TEST_F(PressDrawnTest, PressesAButtonSeenByItsCaption)
{
    ASSERT_TRUE(pressCaption(scene, "Launch"));
    EXPECT_EQ(target->presses, 1);
    ASSERT_TRUE(pressCaption(scene, " launch "));
    EXPECT_EQ(target->presses, 2) << "case and blanks aside";
}

TEST_F(PressDrawnTest, ACaptionWrittenOverItsButtonIsPartOfIt)
{
    // A clear button with its caption beside it in the same panel, drawn
    // after it: the caption lies on the button, a press there presses it.
    auto* panel = sg::SGNode::create();
    scene->addChild(panel, 2);
    auto* item = sg::SGMenuItemSprite::create(sg::SGLayerColor::create(sg::sgc4(90, 140, 90, 255), 240, 60), nullptr,
                                              nullptr, target, menu_selector(Pressed::onPress));
    auto* plain = sg::SGMenu::create(item, nullptr);
    plain->setPosition(sg::SGPoint(800, 500));
    panel->addChild(plain);
    auto* written = sg::SGLabelBMFont::create("Buy", kFont);
    written->setPosition(sg::SGPoint(800, 500));
    panel->addChild(written);
    frame();
    ASSERT_TRUE(pressDrawn(item, "the clear button"));
    EXPECT_EQ(target->presses, 1);

    // A line that runs off the button is no caption of it: it covers it.
    written->setString("Buy cargo at the exchange of this zone today");
    frame();
    const ::testing::AssertionResult covered = pressDrawn(item, "the clear button");
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("covered at (800, 500) by label"), std::string::npos)
        << covered.message();
    EXPECT_EQ(target->presses, 1);
    panel->removeFromParentAndCleanup(true);
}

TEST_F(PressDrawnTest, RefusesAControlAPlayerCannotSeeAndSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"hidden menu", [&] { menu->setVisible(false); }, "inside a hidden"},
        {"faded caption", [&] { caption->setOpacity(0); }, "faded out"},
        {"outside the window", [&] { menu->setPosition(sg::SGPoint(1500, 300)); }, "outside the 1280 x 720 window"},
        {"covered by a panel",
         [&] { scene->addChild(sg::SGLayerColor::create(sg::sgc4(200, 30, 30, 255), 1280, 720), 5); },
         "covered at (400, 300) by colour layer"},
        {"covered by a line of text",
         [&] {
             auto* other = sg::SGLabelBMFont::create("MMMMMMMMMMMMMMMMMMMM", kFont);
             other->setPosition(sg::SGPoint(400, 300));
             scene->addChild(other, 5);
         },
         "by label \"MMMMMMMMMMMMMMMMMMMM\""},
        {"caption drawn under its own plate", [&] { button->reorderChild(caption, -1); }, "draws nothing"},
        {"no such caption", [&] { caption->setString("Launch Captain"); }, "no node below"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        frame();
        const ::testing::AssertionResult pressed = pressCaption(scene, "Launch");
        EXPECT_FALSE(pressed);
        EXPECT_NE(std::string(pressed.message()).find(c.why), std::string::npos) << pressed.message();
        EXPECT_EQ(target->presses, 0);
        // The scene as it was.
        menu->setVisible(true);
        menu->setPosition(sg::SGPoint(400, 300));
        caption->setOpacity(255);
        caption->setString("Launch");
        button->reorderChild(caption, 1);
        for (int z : {5}) {
            while (sg::SGNode* over = sgtest::findNode(scene, [z](sg::SGNode* n) { return n->getZOrder() == z; })) {
                over->removeFromParentAndCleanup(true);
            }
        }
    }
}

// A window-wide black picture whose texels are `alpha` opaque, drawn at
// full node opacity: a veil (or, at 0, a clear catcher's picture).
sg::SGSprite* blackPicture(std::uint8_t alpha)
{
    const std::vector<std::uint8_t> texels(4 * 4 * 4, 0);
    std::vector<std::uint8_t> pixels = texels;
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = alpha;
    }
    auto* texture = new sg::SGTexture2D();
    texture->autorelease();
    if (!texture->initWithData(pixels.data(), sg::kSGTexture2DPixelFormat_RGBA8888, 4, 4, sg::SGSize(4, 4))) {
        return nullptr;
    }
    sg::SGSprite* picture = sg::SGSprite::createWithTexture(texture);
    picture->setAnchorPoint(sg::SGPoint(0, 0));
    picture->setScaleX(1280 / 4.0f);
    picture->setScaleY(720 / 4.0f);
    return picture;
}

// What covers a button is judged as it is drawn: a picture at full node
// opacity cut from a faint frame is a veil the button reads through, veils
// piled up until they hide it are a cover, and a catcher drawn over the
// button that the dispatcher asks first takes the press however clear it is.
TEST_F(PressDrawnTest, JudgesCoversAsDrawnAndCatchersByWhereTheTouchGoes)
{
    const auto clearOver = [&] {
        while (sg::SGNode* over = sgtest::findNode(scene, [](sg::SGNode* n) { return n->getZOrder() == 5; })) {
            over->removeFromParentAndCleanup(true);
        }
        frame();
    };
    const auto overlay = [&](std::uint8_t alpha) {
        sg::SGSprite* picture = blackPicture(alpha);
        ASSERT_NE(picture, nullptr);
        scene->addChild(picture, 5);
    };
    // A catcher of the window's size in a menu asked before the button's.
    Pressed caught;
    const auto catcher = [&](std::uint8_t alpha, int priority) {
        sg::SGSprite* picture = blackPicture(alpha);
        ASSERT_NE(picture, nullptr);
        auto* item = sg::SGMenuItemSprite::create(picture, nullptr, nullptr, &caught, menu_selector(Pressed::onPress));
        // The item answers over the window, as far as its picture spreads.
        item->setContentSize(sg::SGSize(1280, 720));
        auto* over = sg::SGMenu::create(item, nullptr);
        over->setPosition(sg::SGPoint(640, 360));
        over->setTouchPriority(priority);
        scene->addChild(over, 5);
    };

    overlay(48);
    frame();
    ASSERT_TRUE(pressCaption(scene, "Launch")) << "a faint veil hides nothing";
    EXPECT_EQ(target->presses, 1);
    overlay(48);
    frame();
    ASSERT_TRUE(pressCaption(scene, "Launch")) << "two faint veils still let it read";
    EXPECT_EQ(target->presses, 2);
    overlay(48);
    overlay(48);
    frame();
    const ::testing::AssertionResult piled = pressCaption(scene, "Launch");
    EXPECT_FALSE(piled) << "four of them hide it";
    EXPECT_NE(std::string(piled.message()).find("covered at (400, 300) by picture"), std::string::npos)
        << piled.message();
    EXPECT_EQ(target->presses, 2);
    clearOver();
    overlay(212);
    frame();
    EXPECT_FALSE(pressCaption(scene, "Launch")) << "a dark veil hides it";
    clearOver();

    for (const std::uint8_t alpha : {std::uint8_t{0}, std::uint8_t{48}}) {
        SCOPED_TRACE(alpha == 0 ? "clear catcher" : "veil catcher");
        catcher(alpha, -2000);
        frame();
        const ::testing::AssertionResult taken = pressCaption(scene, "Launch");
        EXPECT_FALSE(taken);
        EXPECT_NE(std::string(taken.message()).find("is caught by menu item"), std::string::npos) << taken.message();
        EXPECT_EQ(target->presses, 2);
        EXPECT_EQ(caught.presses, 0);
        clearOver();
    }
    // A line that belongs to no button is seen through a clear catcher, but
    // a press on it goes to the catcher.
    auto* note = sg::SGLabelBMFont::create("Note", kFont);
    note->setPosition(sg::SGPoint(900, 500));
    scene->addChild(note, 2);
    catcher(0, -2000);
    frame();
    sgtest::DrawnControl seen;
    EXPECT_TRUE(sgtest::findDrawnCaption(scene, "Note", &seen));
    const ::testing::AssertionResult notePressed = pressCaption(scene, "Note");
    EXPECT_FALSE(notePressed);
    EXPECT_NE(std::string(notePressed.message()).find("is caught by menu item"), std::string::npos)
        << notePressed.message();
    EXPECT_EQ(caught.presses, 0);
    clearOver();
    note->removeFromParentAndCleanup(true);

    // Drawn over the button but asked after it: the button takes its press.
    catcher(48, 0);
    frame();
    ASSERT_TRUE(pressCaption(scene, "Launch"));
    EXPECT_EQ(target->presses, 3);
    EXPECT_EQ(caught.presses, 0);
    clearOver();
}

TEST_F(PressDrawnTest, ScrollsATableToACellOutOfViewBeforePressingIt)
{
    Rows rows;
    auto* table = sg::extension::SGTableView::create(&rows, sg::SGSize(300, 200));
    table->setDelegate(&rows);
    table->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    table->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    table->setClippingToBounds(true);
    table->setPosition(sg::SGPoint(100, 100));
    scene->addChild(table, 2);
    table->reloadData();
    tick(0.2f);

    ASSERT_TRUE(pressCellCaption(table, "Row 1"));
    ASSERT_TRUE(pressCellCaption(table, "Row 25"));
    ASSERT_TRUE(pressCellCaption(table, "Row 3"));
    EXPECT_EQ(rows.touched, (std::vector<int>{1, 25, 3}));
    const ::testing::AssertionResult missing = pressCellCaption(table, "Row 30");
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("scrolled from end to end"), std::string::npos)
        << missing.message();
    table->removeFromParentAndCleanup(true);
}

TEST_F(PressDrawnTest, ScrollsAButtonBelowTheFoldOfAPageIntoView)
{
    // A page twice as tall as its view, its button at the bottom.
    auto* page = sg::SGLayer::create();
    page->setContentSize(sg::SGSize(300, 600));
    auto* item = sg::SGMenuItemSprite::create(sg::SGLayerColor::create(sg::sgc4(120, 90, 60, 255), 200, 60), nullptr,
                                              nullptr, target, menu_selector(Pressed::onPress));
    auto* below = sg::SGMenu::create(item, nullptr);
    below->setPosition(sg::SGPoint(150, 60));
    page->addChild(below);
    auto* view = sg::extension::SGScrollView::create(sg::SGSize(300, 250), page);
    view->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    view->setClippingToBounds(true);
    view->setPosition(sg::SGPoint(700, 300));
    view->setContentOffset(sg::SGPoint(0, 250 - 600));
    scene->addChild(view, 2);
    tick(0.2f);

    const ::testing::AssertionResult unscrolled = sgtest::pressDrawn(item, "the page's button");
    EXPECT_FALSE(unscrolled) << "without a clock the page stays where it is";
    EXPECT_NE(std::string(unscrolled.message()).find("scrolled out of the view"), std::string::npos)
        << unscrolled.message();
    ASSERT_TRUE(pressDrawn(item, "the page's button"));
    EXPECT_EQ(target->presses, 1);
    view->removeFromParentAndCleanup(true);
}

// A page whose middle is taken by a wide button: the drag that brings the
// button below the fold into view is begun on the page's bare strip, so it
// scrolls the page and presses nothing on the way.
TEST_F(PressDrawnTest, DragsAPageFromItsBarePartNotFromAButtonOnIt)
{
    auto* page = sg::SGLayer::create();
    page->setContentSize(sg::SGSize(300, 600));
    Pressed middle;
    auto* wide = sg::SGMenuItemSprite::create(sg::SGLayerColor::create(sg::sgc4(60, 120, 60, 255), 300, 230), nullptr,
                                              nullptr, &middle, menu_selector(Pressed::onPress));
    auto* across = sg::SGMenu::create(wide, nullptr);
    across->setPosition(sg::SGPoint(150, 600 - 125));
    page->addChild(across);
    auto* item = sg::SGMenuItemSprite::create(sg::SGLayerColor::create(sg::sgc4(120, 90, 60, 255), 200, 60), nullptr,
                                              nullptr, target, menu_selector(Pressed::onPress));
    auto* below = sg::SGMenu::create(item, nullptr);
    below->setPosition(sg::SGPoint(150, 60));
    page->addChild(below);
    auto* view = sg::extension::SGScrollView::create(sg::SGSize(300, 250), page);
    view->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    view->setClippingToBounds(true);
    view->setPosition(sg::SGPoint(700, 300));
    view->setContentOffset(sg::SGPoint(0, 250 - 600));
    scene->addChild(view, 2);
    tick(0.2f);

    ASSERT_TRUE(pressDrawn(item, "the page's button"));
    EXPECT_EQ(target->presses, 1);
    EXPECT_EQ(middle.presses, 0) << "the drag was begun on the wide button";
    view->removeFromParentAndCleanup(true);
}

// A view covered end to end by a button leaves no place to put a finger down
// to drag it: the helper says so rather than pressing the button.
TEST_F(PressDrawnTest, SaysSoWhenNoPartOfAViewIsBareToDrag)
{
    auto* page = sg::SGLayer::create();
    page->setContentSize(sg::SGSize(300, 600));
    // The check's statement may name no local: it reaches the label and the
    // way through these.
    static sg::SGNode* bottom = nullptr;
    static const sgtest::PressWay* ways = nullptr;
    Pressed whole;
    auto* wide = sg::SGMenuItemSprite::create(sg::SGLayerColor::create(sg::sgc4(60, 120, 60, 255), 300, 600), nullptr,
                                              nullptr, &whole, menu_selector(Pressed::onPress));
    auto* across = sg::SGMenu::create(wide, nullptr);
    across->setPosition(sg::SGPoint(150, 300));
    page->addChild(across);
    auto* label = sg::SGLabelBMFont::create("Bottom", kFont);
    label->setPosition(sg::SGPoint(150, 40));
    wide->addChild(label);
    bottom = label;
    auto* view = sg::extension::SGScrollView::create(sg::SGSize(300, 250), page);
    view->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    view->setClippingToBounds(true);
    view->setPosition(sg::SGPoint(700, 300));
    view->setContentOffset(sg::SGPoint(0, 250 - 600));
    scene->addChild(view, 2);
    tick(0.2f);

    sgtest::PressWay way;
    way.frame = [this] { frame(); };
    ways = &way;
    EXPECT_NONFATAL_FAILURE(sgtest::scrollIntoView(bottom, *ways), "no finger can drag it");
    EXPECT_EQ(whole.presses, 0);
    view->removeFromParentAndCleanup(true);
}

}  // namespace
