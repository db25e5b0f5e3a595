#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenLayoutCheck.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGScrollView.h"
#include "extensions/SGTableView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGLayerColor.h"
#include "nodes/SGNode.h"
#include "platform/SGGL.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestFrameCapture.h"
#include "ui/KVSpineManager.h"

namespace {

// The gauge rule of the letter check: a line of text touching a gauge's bar
// it is not written on is a fault, unless a solid picture drawn after the
// gauge and before the line hides the gauge all around the letters (the line
// is written on that picture).
class LetterCheckGaugeTest : public sgtest::ScreenTest {
protected:
    // Where the cover stands against the line of text.
    enum class Cover { None, Between, UnderTheGauge, Translucent, LeavesAnEdge, AnotherGauge };

    std::vector<std::string> gaugeFaults(Cover cover, float gapAfterGauge)
    {
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::SGSprite* gauge = sg::SGSprite::createWithSpriteFrameName("main_hud_green_progress.png");
        EXPECT_NE(gauge, nullptr);
        if (gauge == nullptr) {
            return {"no gauge frame"};
        }
        gauge->setAnchorPoint(sg::SGPoint(0, 0));
        gauge->setPosition(sg::SGPoint(100, 100));
        root->addChild(gauge, 1);
        sg::SGLabelBMFont* label = sg::SGLabelBMFont::create("Fuel 80", "fonts/kv2_body_small_white.fnt");
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(100 + gauge->getContentSize().width + gapAfterGauge, 104));
        root->addChild(label, 3);

        const sg::SGRect box = screentest::worldBox(label);
        const char* frame = cover == Cover::AnotherGauge ? "main_hud_red_progress.png" : "textarea_bg6.png";
        if (cover != Cover::None) {
            sg::SGSprite* panel = sg::SGSprite::createWithSpriteFrameName(frame);
            // Four points round the line's box, or short of its left edge.
            const float left = cover == Cover::LeavesAnEdge ? box.getMinX() + 3 : box.getMinX() - 4;
            const float width = box.getMaxX() + 4 - left;
            panel->setAnchorPoint(sg::SGPoint(0, 0));
            panel->setPosition(sg::SGPoint(left, box.getMinY() - 4));
            panel->setScaleX(width / panel->getContentSize().width);
            panel->setScaleY((box.size.height + 8) / panel->getContentSize().height);
            if (cover == Cover::Translucent) {
                panel->setOpacity(128);
            }
            root->addChild(panel, cover == Cover::UnderTheGauge ? 0 : 2);
        }
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::letterFaults(scene, root, 1.0f, sg::SGPoint(0, 0))) {
            if (fault.find(" touches ") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        scene->removeChild(root, true);
        return faults;
    }
};

TEST_F(LetterCheckGaugeTest, ALineOnTheGaugeIsAFaultUnlessASolidPictureBetweenHidesIt)
{
    struct Case {
        const char* name;
        Cover cover;
        float gap;
        bool fault;
    };
    const Case cases[] = {
        {"over the gauge's end, nothing between", Cover::None, -6.0f, true},
        {"just over the gauge's end", Cover::None, -2.0f, true},
        {"on a panel drawn over the gauge", Cover::Between, -6.0f, false},
        {"on a panel the gauge is drawn over", Cover::UnderTheGauge, -6.0f, true},
        {"on a see-through panel over the gauge", Cover::Translucent, -6.0f, true},
        {"on a panel short of the letters' edge", Cover::LeavesAnEdge, -6.0f, true},
        {"on another gauge's bar over the gauge", Cover::AnotherGauge, -6.0f, true},
        {"clear of the gauge", Cover::None, 12.0f, false},
        // The glyphs' boxes hold a clear texel round their letters.
        {"its letters a texel clear of the gauge, their glyphs' boxes against it", Cover::None, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> faults = gaugeFaults(c.cover, c.gap);
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
    }
}

// A bar's fill is a nine-slice whose picture stops short of its box's right
// end: a figure written just past the box stands clear of what the fill
// draws, one written over the fill's end does not.
TEST_F(LetterCheckGaugeTest, AFigureIsMeasuredAgainstWhatTheFillDraws)
{
    const auto faultsAt = [this](float gapAfterBox) {
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        auto* fill = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_progress_blue.png",
                                                                             sg::SGRect(11, 11, 1, 2));
        EXPECT_NE(fill, nullptr);
        if (fill == nullptr) {
            return std::vector<std::string>{"no fill frame"};
        }
        fill->setContentSize(sg::SGSize(172, 24));
        fill->setAnchorPoint(sg::SGPoint(0, 0));
        fill->setPosition(sg::SGPoint(100, 100));
        root->addChild(fill, 5);
        sg::SGLabelBMFont* figure = sg::SGLabelBMFont::create("80%", "fonts/kv2_font_body.fnt");
        figure->setScale(0.8f);
        figure->setAnchorPoint(sg::SGPoint(0, 0.5f));
        figure->setPosition(sg::SGPoint(100 + 172 + gapAfterBox, 114));
        root->addChild(figure, 6);
        frame();  // the fill lays out its pieces as it is drawn
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::letterFaults(scene, root, 1.0f, sg::SGPoint(0, 0))) {
            if (fault.find(" touches ") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        scene->removeChild(root, true);
        return faults;
    };
    EXPECT_FALSE(faultsAt(-3.0f).empty()) << "over the fill's last drawn points";
    EXPECT_TRUE(faultsAt(0.0f).empty()) << ::testing::PrintToString(faultsAt(0.0f));
    EXPECT_TRUE(faultsAt(6.0f).empty());
}

// A column's rule through a line of text is a fault, unless a solid box
// drawn after the rule and before the line (a box opened over a table)
// hides it all around the letters.
TEST_F(LetterCheckGaugeTest, ARuleThroughALineIsAFaultUnlessABoxOverItHoldsTheLine)
{
    // The tables' rules are drawn from the exchange's sheet.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    for (const bool boxBetween : {false, true}) {
        SCOPED_TRACE(boxBetween ? "a box between" : "nothing between");
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::SGSprite* rule = sg::SGSprite::createWithSpriteFrameName("ui_table5_column.png");
        ASSERT_NE(rule, nullptr);
        rule->setAnchorPoint(sg::SGPoint(0, 0));
        rule->setPosition(sg::SGPoint(140, 60));
        rule->setScaleX(4 / rule->getContentSize().width);
        rule->setScaleY(200 / rule->getContentSize().height);
        root->addChild(rule, 1);
        sg::SGLabelBMFont* label = sg::SGLabelBMFont::create("Keep this crew member?", "fonts/kv2_font_body.fnt");
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(100, 120));
        root->addChild(label, 3);
        if (boxBetween) {
            const sg::SGRect box = screentest::worldBox(label);
            sg::SGSprite* panel = sg::SGSprite::createWithSpriteFrameName("textarea_bg6.png");
            panel->setAnchorPoint(sg::SGPoint(0, 0));
            panel->setPosition(sg::SGPoint(box.getMinX() - 20, box.getMinY() - 20));
            panel->setScaleX((box.size.width + 40) / panel->getContentSize().width);
            panel->setScaleY((box.size.height + 40) / panel->getContentSize().height);
            root->addChild(panel, 2);
        }
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::letterFaults(scene, root, 1.0f, sg::SGPoint(0, 0))) {
            if (fault.find(" runs into ") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        scene->removeChild(root, true);
        EXPECT_EQ(faults.empty(), boxBetween) << ::testing::PrintToString(faults);
    }
}

// A button stays readable and whole: a line of text that is not its caption
// must not run across its edge, and the HUD's bars must not be drawn over it.
class LayoutCheckButtonTest : public sgtest::ScreenTest {
protected:
    enum class Over {
        Nothing,
        LabelAcross,
        LabelOnIt,
        LabelBeside,
        LabelTouching,
        OwnCaption,
        FooterOver,
        FooterUnder,
        PanelEdgeAcross,
        PanelHoldsIt,
        PanelEdgeAcrossOnAnother
    };

    std::vector<std::string> buttonFaults(Over over)
    {
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::SGSprite* footer = sg::SGSprite::createWithSpriteFrameName("main_hud_footer.png");
        sg::SGMenuItemSprite* button =
            sg::SGMenuItemSprite::create(sg::SGSprite::createWithSpriteFrameName("btn_yes_normal.png"),
                                         sg::SGSprite::createWithSpriteFrameName("btn_yes_pressed.png"), nullptr,
                                         nullptr);
        EXPECT_NE(footer, nullptr);
        EXPECT_NE(button, nullptr);
        if (footer == nullptr || button == nullptr) {
            return {"no frames"};
        }
        // The button 220 x 56 at (300, 200).
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setPosition(sg::SGPoint(0, 0));
        button->setAnchorPoint(sg::SGPoint(0, 0));
        button->setPosition(sg::SGPoint(300, 200));
        root->addChild(menu, 2);
        const auto panel = [](const sg::SGRect& box, sg::SGNode* parent) {
            auto* nine = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_1.png");
            ASSERT_NE(nine, nullptr);
            nine->setAnchorPoint(sg::SGPoint(0, 0));
            nine->setPosition(box.origin);
            nine->setContentSize(box.size);
            parent->addChild(nine, 1);
        };
        const auto line = [&](const char* text, float x, float y, sg::SGNode* parent) {
            sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text, "fonts/kv2_body_small_white.fnt");
            label->setAnchorPoint(sg::SGPoint(0, 0.5f));
            label->setPosition(sg::SGPoint(x, y));
            parent->addChild(label, 3);
        };
        switch (over) {
        case Over::Nothing: break;
        case Over::LabelAcross: line("Customize Template", 200, 228, root); break;
        case Over::LabelOnIt: line("Accept", 330, 228, root); break;
        case Over::LabelBeside: line("Customize Template", 530, 228, root); break;
        case Over::LabelTouching: line("Game Scaling (80%)", 521.0f, 228, menu->getParent()); break;
        case Over::OwnCaption: line("Accept", 30, 28, button); break;
        case Over::FooterOver:
        case Over::FooterUnder:
            footer->setAnchorPoint(sg::SGPoint(0, 0));
            footer->setPosition(sg::SGPoint(0, 240));
            root->addChild(footer, over == Over::FooterOver ? 4 : 1);
            break;
        case Over::PanelEdgeAcross:
        case Over::PanelHoldsIt:
        case Over::PanelEdgeAcrossOnAnother: {
            // A panel under the button, its bottom edge through the
            // button's middle (or below the button, holding it whole).
            const float bottom = over == Over::PanelHoldsIt ? 150.0f : 228.0f;
            panel(sg::SGRect(200, bottom, 500, 400 - bottom), root);
            if (over == Over::PanelEdgeAcrossOnAnother) {
                // A bar of its own across the edge that holds the button.
                panel(sg::SGRect(280, 180, 300, 100), root);
            }
            break;
        }
        }
        std::vector<std::string> faults = screentest::layoutFaults(scene, root, sg::SGSize(1600, 900));
        scene->removeChild(root, true);
        return faults;
    }
};

TEST_F(LayoutCheckButtonTest, TextAcrossOrAgainstAButtonTheHudsBarOverItAndAPanelsEdgeThroughItAreFaults)
{
    const struct {
        const char* name;
        Over over;
        const char* fault;  // null: none
    } cases[] = {
        {"a button alone", Over::Nothing, nullptr},
        {"a title running across the button's edge", Over::LabelAcross, "is crossed by label \"Customize Template\""},
        {"a caption written wholly on the button", Over::LabelOnIt, nullptr},
        {"a line beside the button", Over::LabelBeside, nullptr},
        {"a line against the button's side", Over::LabelTouching, "is touched by label \"Game Scaling (80%)\""},
        {"the button's own caption", Over::OwnCaption, nullptr},
        {"the HUD's footer drawn over the button's top", Over::FooterOver, "lies under the HUD's"},
        {"the HUD's footer drawn under the button", Over::FooterUnder, nullptr},
        {"the button across its panel's edge", Over::PanelEdgeAcross, "straddles the edge of panel"},
        {"the button wholly on its panel", Over::PanelHoldsIt, nullptr},
        {"the button on a bar laid across the panel's edge", Over::PanelEdgeAcrossOnAnother, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> faults = buttonFaults(c.over);
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
    }
}

// A button centred on the foot of a line of text hides the letters its ink
// covers: a face that hangs below the line from its middle, clear above,
// leaves them in view, a face that fills its frame lies over them; raised
// or lowered by a few points, the copy button's face meets the letters, or
// stands clear of them beside the line.
TEST_F(LayoutCheckButtonTest, AButtonOnALinesFootHidesOnlyWhatItsFaceCovers)
{
    const struct {
        const char* name;
        const char* frame;
        float y;  // the button's middle, the line's foot at 230
        bool fault;
    } cases[] = {
        {"a face hanging below the line from its middle", "btn_copy_normal.png", 230, false},
        {"the same face lowered under the line", "btn_copy_normal.png", 222, false},
        {"the same face raised into the letters", "btn_copy_normal.png", 242, true},
        {"a face that fills its frame", "btn_clearsearch_normal.png", 230, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::SGLabelBMFont* line = sg::SGLabelBMFont::create("Map Seed: kv-v02-42-2-53091310", "fonts/kv2_font_body.fnt");
        line->setAnchorPoint(sg::SGPoint(0, 0));
        line->setPosition(sg::SGPoint(100, 230));
        root->addChild(line);
        auto* face = sg::SGSprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(face, nullptr);
        auto* button = sg::SGMenuItemSprite::create(face, sg::SGSprite::createWithSpriteFrameName(c.frame), nullptr,
                                                    nullptr);
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setPosition(sg::SGPoint(200, c.y));
        root->addChild(menu, 1);
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::layoutFaults(scene, root, sg::SGSize(1600, 900))) {
            if (fault.find("Map Seed") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
        scene->removeChild(root, true);
    }
}

// A line in a list that scrolls up and down is cut off for good where it
// runs past the list's side; scrolled past its top or bottom it only waits
// to be scrolled into view.
TEST_F(LayoutCheckButtonTest, ALineRunningPastTheSideOfAnUprightListIsAFault)
{
    const struct {
        const char* name;
        sg::extension::SGScrollViewDirection direction;
        float x;
        float y;
        bool fault;
    } cases[] = {
        {"inside the list", sg::extension::kSGScrollViewDirectionVertical, 10, 100, false},
        {"past the list's right side", sg::extension::kSGScrollViewDirectionVertical, 250, 100, true},
        {"past the list's left side", sg::extension::kSGScrollViewDirectionVertical, -30, 100, true},
        {"below the list, scrolled out", sg::extension::kSGScrollViewDirectionVertical, 250, -200, false},
        {"past the side of a list that scrolls sideways", sg::extension::kSGScrollViewDirectionHorizontal, 250, 100,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::extension::SGScrollView* view = sg::extension::SGScrollView::create(sg::SGSize(300, 200));
        ASSERT_NE(view, nullptr);
        view->setDirection(c.direction);
        view->setPosition(sg::SGPoint(400, 300));
        root->addChild(view);
        sg::SGLabelBMFont* label =
            sg::SGLabelBMFont::create("attempted to flee but was prevented", "fonts/kv2_body_small_white.fnt");
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(c.x, c.y));
        view->getContainer()->addChild(label);
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::layoutFaults(scene, root, sg::SGSize(1600, 900))) {
            if (fault.find("runs past the side of its list") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
        scene->removeChild(root, true);
    }
}

// A line scrolled partly out of the bottom of its list shows only its upper
// part: a picture drawn over the part the list hides does not cover it, one
// over the part that shows does.
TEST_F(LayoutCheckButtonTest, OfALinePartlyScrolledOutOnlyThePartThatShowsCanBeCovered)
{
    const struct {
        const char* name;
        float pictureTop;  // the picture's top edge, in window points
        bool fault;
    } cases[] = {
        {"a picture under the list's edge, over the hidden part", 296, false},
        {"a picture reaching over the part that shows", 330, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        // The list from y 300 up; the line from y 280 to about 308.
        sg::extension::SGScrollView* view = sg::extension::SGScrollView::create(sg::SGSize(300, 200));
        ASSERT_NE(view, nullptr);
        view->setPosition(sg::SGPoint(400, 300));
        root->addChild(view, 1);
        sg::SGLabelBMFont* label = sg::SGLabelBMFont::create("Gunner I", "fonts/font_kv2_modal_title.fnt");
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(20, -20));
        view->getContainer()->addChild(label);
        auto* picture = sg::SGSprite::createWithSpriteFrameName("btn_yes_normal.png");
        ASSERT_NE(picture, nullptr);
        picture->setAnchorPoint(sg::SGPoint(0, 1));
        picture->setScaleX(400.0f / picture->getContentSize().width);
        picture->setScaleY(c.pictureTop / picture->getContentSize().height);
        picture->setPosition(sg::SGPoint(380, c.pictureTop));
        root->addChild(picture, 2);
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::layoutFaults(scene, root, sg::SGSize(1600, 900))) {
            if (fault.find("\"Gunner I\"") != std::string::npos && fault.find("is covered by") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
        scene->removeChild(root, true);
    }
}

// A line written in a framed box stays inside the frame: the frame's edge
// drawn through its letters cuts them (a two-line text in a one-line band).
TEST_F(LayoutCheckButtonTest, AFramesEdgeThroughTheLettersWrittenInItIsAFault)
{
    const struct {
        const char* name;
        const char* frame;
        float frameHeight;  // the text's two lines are 34 points high
        float labelX;       // from the frame's left edge
        bool boxSizedByFrame;  // a text block's frame, or a backdrop laid in a row
        bool fault;
    } cases[] = {
        {"a frame as tall as the lines", "ui_table7_headerrow.png", 40, 10, true, false},
        {"a one-line band under two lines", "ui_table6_header.png", 26, 10, true, true},
        {"a text box as short", "textarea_bg3.png", 22, 10, true, true},
        {"the lines running out of the frame's side", "textarea_bg3.png", 40, 150, true, true},
        {"a clear frame, no edge drawn", "textarea_bg14.png", 26, 10, true, false},
        {"lines beside the frame, not written in it", "textarea_bg3.png", 40, 420, true, false},
        {"a row's backdrop band the lines are laid over", "ui_table7_headerrow.png", 26, 10, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::SGNode* block = sg::SGNode::create();
        block->setPosition(sg::SGPoint(200, 300));
        root->addChild(block);
        auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(frame, nullptr);
        frame->setAnchorPoint(sg::SGPoint(0, 0));
        frame->setContentSize(sg::SGSize(400, c.frameHeight));
        block->addChild(frame, 0);
        if (c.boxSizedByFrame) {
            block->setContentSize(frame->getContentSize());
        } else {
            block->setContentSize(sg::SGSize(800, 60));
        }
        sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(
            "Patrolling is a friendly action in which we help\nprotect the system and its economy.",
            "fonts/kv2_body_small_blue.fnt");
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(c.labelX, 3));
        block->addChild(label, 0);
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::layoutFaults(scene, root, sg::SGSize(1600, 900))) {
            if (fault.find("crosses the edge of its panel") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
        scene->removeChild(root, true);
    }
}

// The words rule of the letter check: a line written across a caption
// picture's words is a fault; one written above or below the band of its
// caption, still on the picture, reads clear of them.
TEST_F(LetterCheckGaugeTest, ALineAcrossACaptionPicturesWordsIsAFaultAboveThemItIsNot)
{
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    const struct {
        const char* name;
        float fromTop;  // the line's top, below the picture's top
        bool fault;
    } cases[] = {
        {"at the picture's top", 4.0f, false},
        {"across the picture's middle", 26.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::SGSprite* picture = sg::SGSprite::createWithSpriteFrameName("ui_table6_header_enemycargo.png");
        ASSERT_NE(picture, nullptr);
        ASSERT_GE(picture->getContentSize().height, 64.0f) << "the count is written above the caption";
        picture->setAnchorPoint(sg::SGPoint(0.5f, 1));
        picture->setPosition(sg::SGPoint(300, 500));
        root->addChild(picture, 1);
        sg::SGLabelBMFont* count = sg::SGLabelBMFont::create("12/40", "fonts/kv2_body_yellow.fnt");
        count->setAnchorPoint(sg::SGPoint(0.5f, 1));
        count->setPosition(sg::SGPoint(300, 500 - c.fromTop));
        root->addChild(count, 2);
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::letterFaults(scene, root, 1.0f, sg::SGPoint(0, 0))) {
            if (fault.find("written over the caption") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
        scene->removeChild(root, true);
    }
}

// The width rule of the layout check: a wrapped label's lines hold their
// letters inside its width, whatever the advance of each line's last glyph
// adds to the label's width; a word longer than the width runs out of it.
// A frame in a panel that scrolls up and down (a list's detail, a list's
// rows) is cut off where it runs past the panel's side; a selection laid 8
// points beyond its row on every side is judged by the box it draws there,
// and a button's look as the button.
TEST_F(LayoutCheckButtonTest, AFrameRunningPastTheSideOfAnUprightPanelIsAFault)
{
    const struct {
        const char* name;
        const char* frame;
        float left;   // the frame's, in a 300-point view from its left edge
        float width;
        bool inTable;
        bool asButton;
        bool fault;
    } cases[] = {
        {"a frame as wide as the view", "textarea_bg3.png", 0, 300, false, false, false},
        {"a frame 20 points wider than the view", "textarea_bg3.png", 0, 320, false, false, true},
        {"a row of a table as wide as it", "table_row_simple.png", 0, 300, true, false, false},
        {"a row of a table wider than it", "table_row_simple.png", 0, 320, true, false, true},
        {"a selection ringing a row as wide as its table", "table_row_split_60_highlight.png", -8, 316, true, false,
         false},
        {"a selection ringing a row wider than its table", "table_row_split_60_highlight.png", -8, 336, true, false,
         true},
        {"a button's look wider than the view", "textarea_bg3.png", 0, 320, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::extension::SGScrollView* view = c.inTable ? sg::extension::SGTableView::create(nullptr, sg::SGSize(300, 200))
                                                      : sg::extension::SGScrollView::create(sg::SGSize(300, 200));
        ASSERT_NE(view, nullptr);
        view->setDirection(sg::extension::kSGScrollViewDirectionVertical);
        view->setPosition(sg::SGPoint(400, 300));
        root->addChild(view);
        auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(frame, nullptr);
        frame->setAnchorPoint(sg::SGPoint(0, 0));
        frame->setContentSize(sg::SGSize(c.width, 40));
        if (c.asButton) {
            auto* item = sg::SGMenuItemSprite::create(frame, nullptr, nullptr, nullptr);
            sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
            item->setAnchorPoint(sg::SGPoint(0, 0));
            item->setPosition(sg::SGPoint(c.left, 100));
            menu->setPosition(sg::SGPoint(0, 0));
            view->getContainer()->addChild(menu);
        } else {
            frame->setPosition(sg::SGPoint(c.left, 100));
            view->getContainer()->addChild(frame);
        }
        // The frame stands in the middle of the view, a table's too.
        view->setContentOffset(sg::SGPoint(0, 0));
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::layoutFaults(scene, root, sg::SGSize(1600, 900))) {
            if (fault.find("runs past the side of its list") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
        scene->removeChild(root, true);
    }
}

// A caption picture laid on a button's look stands on the look, its words
// on the face the look draws: the right button of a pair is 144 wide, and a
// caption drawn for the 296-point buttons runs out of it.
TEST_F(LayoutCheckButtonTest, ACaptionPictureOffItsButtonsFaceIsAFault)
{
    const struct {
        const char* name;
        const char* caption;
        float y;  // the caption's middle on the 80-point look
        const char* fault;  // null: none
    } cases[] = {
        {"a caption of the half button's width", "btn_text_navigate_normal.png", 40, nullptr},
        {"a caption of the wide buttons' width", "btn_text_continue_normal.png", 40, "runs out of its menu item"},
        {"a caption raised past the look's top", "btn_text_navigate_normal.png", 70, "runs out of its menu item"},
        {"a caption raised over the face's top edge", "btn_text_navigate_normal.png", 64,
         "writes past the face of its menu item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        sg::SGSprite* look = sg::SGSprite::createWithSpriteFrameName("btn_minigameblue2_right_normal.png");
        sg::SGSprite* caption = sg::SGSprite::createWithSpriteFrameName(c.caption);
        ASSERT_NE(look, nullptr);
        ASSERT_NE(caption, nullptr);
        caption->setPosition(sg::SGPoint(72, c.y));
        look->addChild(caption);
        auto* button = sg::SGMenuItemSprite::create(look, nullptr, nullptr, nullptr);
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setPosition(sg::SGPoint(400, 300));
        root->addChild(menu);
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::layoutFaults(scene, root, sg::SGSize(1600, 900))) {
            if (fault.find("runs out of its") != std::string::npos || fault.find("writes past the face") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
        scene->removeChild(root, true);
    }
}

// A button set in a bar stands within the bar's height, as the kit sets its
// bar buttons (6 points under the bar's middle) and the cinemas theirs (on
// its middle); a face as tall as its 80-point frame stands out of the bar,
// and a bar's picture stretched into a taller frame is no bar.
TEST_F(LayoutCheckButtonTest, AButtonStandingOutOfItsBarIsAFault)
{
    const struct {
        const char* name;
        const char* face;
        float buttonY;
        float barHeight;
        bool fault;
    } cases[] = {
        {"a blank face under the bar's middle", "btn_minigameblue2_right_normal.png", 20, 58, false},
        {"a blank face on the bar's middle", "btn_minigameblue2_normal.png", 26, 58, false},
        {"a face filling its frame", "btn_minigameblue3_normal.png", 20, 58, true},
        {"a face filling its frame on a taller frame", "btn_minigameblue3_normal.png", 20, 120, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        root->setPosition(sg::SGPoint(400, 300));
        scene->addChild(root);
        auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table9_menubar.png");
        ASSERT_NE(bar, nullptr);
        bar->setContentSize(sg::SGSize(456, c.barHeight));
        bar->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        bar->setPosition(sg::SGPoint(228, 26));
        root->addChild(bar, 0);
        auto* button = sg::SGMenuItemSprite::create(sg::SGSprite::createWithSpriteFrameName(c.face), nullptr, nullptr,
                                                    nullptr);
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setPosition(sg::SGPoint(228, c.buttonY));
        root->addChild(menu, 1);
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::layoutFaults(scene, root, sg::SGSize(1600, 900))) {
            if (fault.find("stands out of its bar") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        EXPECT_EQ(!faults.empty(), c.fault) << ::testing::PrintToString(faults);
        scene->removeChild(root, true);
    }
}

class LayoutCheckWidthTest : public sgtest::ScreenTest {};

TEST_F(LayoutCheckWidthTest, ALinesLettersPastTheWidthAreAFaultALastGlyphsAdvanceIsNot)
{
    const auto widthFaults = [this](sg::SGLabelBMFont* label) {
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(100, 400));
        root->addChild(label);
        std::vector<std::string> faults;
        for (const std::string& fault : screentest::layoutFaults(scene, root, sg::SGSize(1600, 900))) {
            if (fault.find("is wider than its box") != std::string::npos) {
                faults.push_back(fault);
            }
        }
        scene->removeChild(root, true);
        return faults;
    };
    const char* const font = "fonts/kv2_font_body.fnt";
    const char* const text = "A common structural metal mined on countless worlds, cheap and heavy.";
    // A width the wrapped label comes out wider than: its widest line ends
    // on a glyph whose box reaches past its advance.
    float overrun = 0.0f;
    for (float width = 120.0f; width < 400.0f && overrun == 0.0f; width += 1.0f) {
        sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text, font, width);
        ASSERT_NE(label, nullptr);
        if (label->getContentSize().width > width + 1.0f) {
            overrun = width;
        }
    }
    ASSERT_GT(overrun, 0.0f) << "no width the label comes out wider than";
    {
        SCOPED_TRACE("lines wrapped on their letters");
        const std::vector<std::string> faults = widthFaults(sg::SGLabelBMFont::create(text, font, overrun));
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    }
    {
        SCOPED_TRACE("a word longer than the width");
        EXPECT_EQ(widthFaults(sg::SGLabelBMFont::create("Hyperwarp Interdiction", font, 40.0f)).size(), 1u);
    }
}

// The figure rule of the layout check: a skeletal figure drawn after a line
// of text hides the letters one of its parts is drawn on; a line beside the
// figure, or written over it, reads.
class LayoutCheckFigureTest : public sgtest::ScreenTest {};

TEST_F(LayoutCheckFigureTest, ALineUnderAFiguresPartIsAFaultBesideItOrOverItItIsNot)
{
    KVSpineManager* skeletons = KVSpineManager::create();
    ASSERT_NE(skeletons, nullptr);
    skeletons->retain();
    enum class Line { OnTheTorso, BesideTheFigure, WrittenOverIt };
    const struct {
        const char* name;
        Line line;
        bool fault;
    } cases[] = {{"under the torso", Line::OnTheTorso, true},
                 {"beside the figure", Line::BesideTheFigure, false},
                 {"written over the torso", Line::WrittenOverIt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* root = sg::SGNode::create();
        scene->addChild(root);
        spine::SkeletonAnimation* figure =
            skeletons->characterSkeletonFor(1, 1, 1, 0, 1, 0, 1, "weapon_blade_sabre", "");
        ASSERT_NE(figure, nullptr);
        figure->setAnchorPoint(sg::SGPoint(0.5f, 0));
        figure->setPosition(sg::SGPoint(800, 172));
        KVSpineManager::scaleCharacterSkeleton(figure, sg::SGSize(1600, 900), 1);
        root->addChild(figure, 2);
        tick(0.2f);  // faded in and posed
        const sg::SGRect box = figure->boundingBox();
        sg::SGLabelBMFont* label = sg::SGLabelBMFont::create("Map Seed", "fonts/kv2_body_small_white.fnt");
        label->setAnchorPoint(sg::SGPoint(0, 0.5f));
        const float width = label->getContentSize().width;
        // Three fifths up the figure: across its torso.
        const float x = c.line == Line::BesideTheFigure ? box.getMaxX() + 4 : box.getMidX() - width / 2;
        label->setPosition(sg::SGPoint(x, box.getMinY() + box.size.height * 0.6f));
        root->addChild(label, c.line == Line::WrittenOverIt ? 3 : 1);
        const std::vector<std::string> faults = screentest::layoutFaults(scene, root, sg::SGSize(1600, 900));
        std::string all;
        bool under = false;
        for (const std::string& fault : faults) {
            all += "\n  " + fault;
            under = under || (fault.starts_with("label \"Map Seed\"") && fault.find(" lies under figure") != std::string::npos);
        }
        EXPECT_EQ(under, c.fault) << all;
        scene->removeChild(root, true);
    }
    skeletons->release();
}


// The checks read their second frame back only where they compare it:
// inside that rectangle it is the whole frame's, a scroll view's clip across
// its edge and the one-pixel scissor of a ticking frame notwithstanding, and
// the scissor test is left as it was found.
class PartFrameTest : public sgtest::ScreenTest {};

TEST_F(PartFrameTest, APartReadBackIsTheWholeFramesPixelsThereAndTheScissorTestIsKept)
{
    const sgtest::WindowSizeView window(director);
    scene->addChild(sg::SGLayerColor::create(sg::sgc4(40, 80, 120, 255)));
    auto* corner = sg::SGLayerColor::create(sg::sgc4(250, 200, 10, 160), 300.0f, 200.0f);
    corner->setPosition(100.0f, 100.0f);
    scene->addChild(corner);
    // A scroll view clips its content at its own bounds, nested in any clip
    // already set.
    auto* content = sg::SGLayerColor::create(sg::sgc4(10, 220, 90, 255), 600.0f, 600.0f);
    auto* view = sg::extension::SGScrollView::create(sg::SGSize(200.0f, 150.0f), content);
    view->setPosition(350.0f, 250.0f);
    scene->addChild(view);
    const auto redraw = [this] { this->redraw(); };
    frame();
    const sgtest::DrawnFrame whole = window.drawn(redraw);
    ASSERT_FALSE(whole.empty());
    const sg::SGRect parts[] = {{80.5f, 90.2f, 400.0f, 230.6f}, {0.0f, 0.0f, 1280.0f, 720.0f}, {-50.0f, 600.0f, 200.0f, 500.0f}};
    for (const bool ticking : {false, true}) {
        if (ticking) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
        }
        for (const sg::SGRect& part : parts) {
            SCOPED_TRACE(::testing::Message() << (ticking ? "ticking, " : "") << part.getMinX() << ", " << part.getMinY());
            const sgtest::DrawnFrame drawn = sgtest::drawOffscreenWithin(whole.width, whole.height, part, redraw);
            ASSERT_EQ(drawn.width, whole.width);
            ASSERT_EQ(drawn.height, whole.height);
            EXPECT_EQ(sgtest::differingShare(whole, drawn, part, 0), 0.0f);
            EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, ticking);
        }
        // A rectangle off the frame draws nothing.
        EXPECT_TRUE(sgtest::drawOffscreenWithin(whole.width, whole.height, sg::SGRect(2000.0f, 10.0f, 50.0f, 50.0f),
                                                redraw)
                        .empty());
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace
