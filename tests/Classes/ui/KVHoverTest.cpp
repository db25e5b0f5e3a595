/*
 * Checks the hover box, the layer that shows such boxes and the buttons that carry them. A box
 * stays empty until its first showing builds a frame with title, body and corner, and a footnote
 * if it has one; later showings reuse that frame and move its anchor. The layer keeps triggers and
 * boxes as pairs in order of registration, and a resting pointer shows the box of the first drawn
 * trigger under it until the pointer moves. Fonts and sprite frames sit in shared caches, which
 * some tests empty to see what is built without them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGHeld.h"
#include "extensions/SGScrollView.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"
#include "support/SGScreenHarness.h"
#include "support/SGTestImages.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVHoverScroll.h"
#include "ui/KVScrollController.h"
#include "ui/KVLayer.h"

#include "UiTestScreens.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

// Helpers for reading a box by its parts. frameOf takes the first child and so needs a box that
// has been shown; height and width look parts up by tag and need the part to exist, which is why
// callers test for the footnote first.
class KVHoverTest : public sgtest::ScreenTest {
protected:
    // The box shown and built at the origin of a node on the scene.
    KVHover* shown(const std::string& title, const std::string& body, const std::string& corner,
                   const std::string& footnote)
    {
        KVHover* box = KVHover::create(0, title, body, corner, footnote);
        scene->addChild(box);
        box->setVisible(true);
        return box;
    }
    static sg::SGNode* frameOf(KVHover* box) { return static_cast<sg::SGNode*>(box->getChildren()->objectAtIndex(0)); }
    static float height(sg::SGNode* frame, int tag) { return frame->getChildByTag(tag)->getContentSize().height; }
    static float width(sg::SGNode* frame, int tag) { return frame->getChildByTag(tag)->getContentSize().width; }
};

TEST_F(KVHoverTest, BuildsOnFirstShowingOnly)
{
    KVHover* box = KVHover::create(5, "Title", "Body", "", "");
    scene->addChild(box);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getHoverTag(), 5);
    EXPECT_POINT_EQ(box->getAnchorPoint(), SGPoint(0, 1));
    // Hiding a box that was not yet shown must not build it: just the first setVisible(true) does.
    box->setVisible(false);
    EXPECT_FALSE(box->isBuilt());
    EXPECT_EQ(box->getChildrenCount(), 0u);
    box->setVisible(true);
    ASSERT_TRUE(box->isBuilt());
    sg::SGNode* frame = frameOf(box);
    // The title changes while a frame exists, so the label keeps the old text. The new anchor, in
    // contrast, reaches the frame at the next showing, because the side on which a box opens can
    // differ from one rest to the next.
    box->setTitle("Changed");
    box->setVisible(false);
    box->setAnchorPoint(SGPoint(1, 0));
    box->setVisible(true);
    EXPECT_EQ(frameOf(box), frame) << "built once";
    EXPECT_POINT_EQ(frame->getAnchorPoint(), SGPoint(1, 0)) << "re-anchored to the new side";
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(frame->getChildByTag(KVHover::kTitleTag))->getString(), "Title");

    // Clearing the flag is how a changed text gets onto the screen: the next showing builds the
    // frame again. The old frame must go in that step, or the box would end up with two children.
    box->setBuilt(false);
    box->setVisible(true);
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(frameOf(box)->getChildByTag(KVHover::kTitleTag))->getString(),
                 "Changed");
    EXPECT_EQ(box->getChildrenCount(), 1u);
}

TEST_F(KVHoverTest, LayoutWithAndWithoutFootnoteAndCorner)
{
    struct Case {
        const char* name;
        std::string title, body, corner, footnote;
    };
    // Forty times 16 characters make 640, far too long for one line, so the body has to wrap at
    // kBodyWidth.
    std::string longBody;
    for (int i = 0; i < 40; ++i) {
        longBody += "words of a body ";
    }
    const Case cases[] = {
        {"short", "T", "b", "", ""},
        {"footnote", "Title", "A body line", "Esc", "A note"},
        {"wide title row", "A rather long title for a box", "b", "Corner text", ""},
        {"long body", "Title", longBody, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVHover* box = shown(c.title, c.body, c.corner, c.footnote);
        sg::SGNode* frame = frameOf(box);
        const bool hasNote = !c.footnote.empty();
        EXPECT_EQ(frame->getChildByTag(KVHover::kFootnoteTag) != nullptr, hasNote);
        ASSERT_NE(frame->getChildByTag(KVHover::kCornerTag), nullptr) << "drawn even when empty";
        // A footnote lifts the parts above it by its own height plus 8. With a footnote 20 high
        // the lift is 28, so the body stands at 12 + 28 = 40 instead of 12.
        const float lift = hasNote ? height(frame, KVHover::kFootnoteTag) + 8 : 0;
        const float bodyH = height(frame, KVHover::kBodyTag);
        const float bodyW = width(frame, KVHover::kBodyTag);
        EXPECT_POINT_EQ(frame->getChildByTag(KVHover::kBodyTag)->getPosition(), SGPoint(16, 12 + lift));
        EXPECT_POINT_EQ(frame->getChildByTag(KVHover::kTitleTag)->getPosition(), SGPoint(16, bodyH + 16 + lift));
        // The title row is as wide as the title and the corner text together plus 52. For widths
        // of 100 and 40 that makes 192.
        const float rowWidth = width(frame, KVHover::kTitleTag) + width(frame, KVHover::kCornerTag) + 52;
        const SGPoint corner = frame->getChildByTag(KVHover::kCornerTag)->getPosition();
        // The wider of row and body decides where the corner text goes. If the row is wider, the
        // corner stands at the row's width and 15 lower than the title; otherwise it stands at the
        // body's width, level with the title.
        if (rowWidth > bodyW) {
            EXPECT_POINT_EQ(corner, SGPoint(rowWidth, bodyH + 1 + lift));
        } else {
            EXPECT_POINT_EQ(corner, SGPoint(bodyW, bodyH + 16 + lift));
        }
        // The frame adds 32 to the wider of the two, which matches the 16 that title and body
        // stand in from the left.
        EXPECT_FLOAT_EQ(frame->getContentSize().width, std::max(rowWidth, bodyW) + 32);
        // Short boxes are held at a height of 60: a body of 15 and a title of 20 without a
        // footnote give 15 + 20 + 20 = 55, which is raised to 60.
        EXPECT_FLOAT_EQ(frame->getContentSize().height,
                        std::max(60.0f, bodyH + height(frame, KVHover::kTitleTag) + 20 + lift));
        // One unit of slack is allowed over the wrapping width.
        EXPECT_LE(bodyW, KVHover::kBodyWidth + 1);
    }
}

TEST_F(KVHoverTest, ProgressBarsReplaceThemselvesAndShowOverflow)
{
    KVHover* box = KVHover::create(0, "", "", "", "");
    sg::SGNode* parent = sg::SGNode::create();
    scene->addChild(parent);
    struct Case {
        float value, maximum;
        bool fill, overflow;
        const char* percent;
    };
    // The order matters, because the cases build into one parent: the overflow piece of 40 of 10
    // must be gone again when 3 of 0 is built. Zero of 10 has no fill at all, and a maximum of 0
    // reads 0% instead of dividing by it.
    const Case cases[] = {{0, 10, false, false, "0%"},
                          {5, 10, true, false, "50%"},
                          {15, 10, true, true, "150%"},
                          {40, 10, true, true, "400%"},
                          {3, 0, true, false, "0%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Parts are tagged from the base 300: 300 is the text, 301 the bar, 303 the fill, 304 the
        // overflow, 305 the percentage and 306 the head. Two bars in one parent therefore need
        // bases that lie far enough apart.
        box->addProgressBar("HP (", 300, "", c.value, c.maximum, false, parent, SGPoint(0, 0), 346, true, true);
        EXPECT_EQ(parent->getChildByTag(303) != nullptr, c.fill);
        EXPECT_EQ(parent->getChildByTag(304) != nullptr, c.overflow);
        auto* percent = static_cast<sg::SGLabelBMFont*>(parent->getChildByTag(305));
        EXPECT_STREQ(percent->getString(), c.percent);
        EXPECT_EQ(parent->getChildByTag(306) != nullptr, true) << "a head with showHead";
        if (c.overflow) {
            // The piece is 18 wider than the length it stands for, so 18 comes off before
            // comparing. The overflow is the excess as a share of the maximum, on a length of 200:
            // 15 of 10 gives 5 / 10 * 200 = 100, and 40 of 10 would give 600 but stops at 200.
            const float overWidth = parent->getChildByTag(304)->getContentSize().width - 18;
            EXPECT_FLOAT_EQ(overWidth, c.value - c.maximum >= c.maximum ? 200 : (c.value - c.maximum) / c.maximum * 200);
        }
        if (c.maximum == 0) {
            // With a maximum of 0 the fill is still drawn at its least length of 5, plus the same
            // 18.
            EXPECT_FLOAT_EQ(parent->getChildByTag(303)->getContentSize().width, 5 + 18) << "the minimum fill";
        }
    }
    // The caller passes the opening bracket with the text; the bar adds the two numbers and closes
    // it.
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(parent->getChildByTag(300))->getString(), "HP (3/0)");
    EXPECT_EQ(findAllByTag(parent, 301).size(), 1u) << "one bar after five builds";
}

TEST_F(KVHoverTest, TextAreaScalesAWideIcon)
{
    KVHover* box = KVHover::create(0, "", "", "", "");
    sg::SGNode* area = box->createTextArea("An effect", 400, -1, "fonts/kv2_body_small_white.fnt", 3,
                                           "btn_continue_normal.png");
    sg::SGNode* icon = area->getChildByTag(200);
    ASSERT_NE(icon, nullptr);
    // The scale that comes out brings a picture 220 wide down to 75, about 0.34 of its size. Tag
    // 200 is the icon and tag 100 the area's frame, which is 20 wider than the 400 asked for.
    EXPECT_FLOAT_EQ(icon->getScale(), 75.0f / 220.0f);
    EXPECT_FLOAT_EQ(area->getChildByTag(100)->getContentSize().width, 420);

    // The two calls differ in the second argument alone: with 0 the label keeps the tag -1, with
    // 400 it gets the tag 0. Code that looks such a label up by tag depends on that.
    sg::SGLabelBMFont* untagged = box->createTextLabel("x", 0, 0, "fonts/kv2_font_body.fnt");
    sg::SGLabelBMFont* tagged = box->createTextLabel("x", 400, 0, "fonts/kv2_font_body.fnt");
    EXPECT_EQ(untagged->getTag(), -1);
    EXPECT_EQ(tagged->getTag(), 0);
}

TEST_F(KVHoverTest, IconLinesAndProgressRowsSizeThemselves)
{
    KVHover* box = KVHover::create(0, "", "", "", "");
    sg::SGNode* line = box->createIconLine("Initiative 12", 70, "icon_prop_charisma.png", 10, 20, true, 0.5f);
    // The icon takes the tag after the label's, 70 + 1, so neighbouring lines need tags at least
    // two apart.
    sg::SGNode* icon = line->getChildByTag(71);
    auto* label = static_cast<sg::SGLabelBMFont*>(line->getChildByTag(70));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(label, nullptr);
    // The icon stands 2 to the right of the x passed in, and the label 16 + 4 to the right and 8
    // up. The same 16 + 4 returns in the width of the line, so that lines can be set side by side
    // by their content size.
    EXPECT_POINT_EQ(icon->getPosition(), SGPoint(12, 20));
    EXPECT_STREQ(label->getFntFile(), "fonts/kv2_body_small_white.fnt");
    EXPECT_POINT_EQ(label->getPosition(), SGPoint(10 + 16 + 4, 20 + 8));
    EXPECT_FLOAT_EQ(line->getContentSize().width, label->getContentSize().width + 16 + 4);
    // The height is cut to a whole number, so a label 17.5 high gives 37 and not 37.5.
    EXPECT_FLOAT_EQ(line->getContentSize().height, static_cast<int>(label->getContentSize().height + 20));
    // The flag that was true above chooses the white font, and false the blue one. Tag -1 gives no
    // tag to look the label up by, hence the search through the children for a label.
    sg::SGNode* blue = box->createIconLine("x", -1, "icon_prop_charisma.png", 0, 0, false, 1);
    sg::SGArray* parts = blue->getChildren();
    bool blueFont = false;
    for (unsigned int i = 0; i < parts->count(); ++i) {
        if (auto* text = dynamic_cast<sg::SGLabelBMFont*>(parts->objectAtIndex(i))) {
            blueFont = std::string(text->getFntFile()) == "fonts/kv2_body_small_blue.fnt";
        }
    }
    EXPECT_TRUE(blueFont);

    // A row wraps one bar in a node of its own. The row and its text both carry the tag 900, but
    // the lookup on the row finds the text, since it searches the row's children.
    sg::SGNode* row = box->createProgressRow("Morale (", 900, "", 40, 80, true, 346, true);
    EXPECT_SIZE_EQ(row->getContentSize(), SGSize(526, 30));
    EXPECT_EQ(row->getTag(), 900);
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(row->getChildByTag(900))->getString(), "Morale (40/80)");
    EXPECT_EQ(row->getChildByTag(906), nullptr) << "rows have no head";
}

// With no sheet loaded, the kit still builds the box, its bars and its text
// areas, each without the picture its frame would give, and the log names
// each frame it lacked.
TEST_F(KVHoverTest, WithoutItsSheetsTheBoxAndItsPartsAreBuiltWithoutPictures)
{
    // Emptying the shared cache before the box is made means that the frames asked for below are
    // not found there.
    sg::SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    KVHover* box = KVHover::create(0, "Title", "A body", "Corner", "A footnote");
    // The three parts with the frame that the log has to name for each. The box case comes first
    // and puts the box on the scene; the other two use its builders without needing it shown.
    struct Case {
        const char* part;
        const char* frame;
        std::function<bool()> build;  // true when the part was built whole
    };
    const Case cases[] = {
        {"the box", "ui_hoverbox_3.png",
         [&] {
             scene->addChild(box);
             box->setVisible(true);
             return box->getChildrenCount() == 1 && frameOf(box)->getChildByTag(KVHover::kTitleTag) != nullptr;
         }},
        {"a bar", "ui_progress_border.png",
         [&] {
             sg::SGNode* row = box->createProgressRow("Morale (", 900, "", 40, 80, true, 346, true);
             return row != nullptr && row->getChildByTag(901) != nullptr && row->getChildByTag(903) != nullptr;
         }},
        {"a text area", "textarea_bg3.png",
         [&] {
             sg::SGNode* area = box->createTextArea("An effect", 400, 7, "fonts/kv2_body_small_white.fnt", 3, "");
             return area != nullptr && area->getChildByTag(100) != nullptr && area->getChildByTag(7) != nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Log lines go to standard output, so it is captured around the build alone. The result is
        // kept in a variable and checked after the capture has ended, which leaves a failure
        // message out of the captured text.
        testing::internal::CaptureStdout();
        const bool whole = c.build();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(whole);
        EXPECT_NE(log.find(c.frame), std::string::npos) << log;
    }
}

// The hover box's fonts found in a folder of the test's own, each naming a
// page image that is not there.
class KVHoverUnreadableFontTest : public sgtest::ScreenTest {
protected:
    // Puts the broken fonts ahead of the shipped ones. The order is fixed: write the files, save
    // the present search paths, set the new ones, and empty the font cache last, so that no font
    // parsed earlier is used instead.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const std::string folder = sgtest::freshScratchFolder("hover-fonts");
        std::filesystem::create_directories(folder + "fonts");
        // The font names are those the shipped files have, since a file in the scratch folder
        // takes the place of a shipped one by having the same name.
        for (const char* font : {"font_kv2_table4_title.fnt", "kv2_body_small_white.fnt", "font_kv2_yellow.fnt",
                                 "kv2_body_small_blue.fnt", "kv2_font_body.fnt"}) {
            // A readable description with a single letter, the A with code 65, whose page image
            // does not exist. The parsing succeeds and the failure comes at the image, which is
            // the case under test.
            sgtest::writeText(folder + "fonts/" + font,
                              "info face=\"Gone\" size=20\n"
                              "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                              "page id=0 file=\"gone_page.png\"\n"
                              "chars count=1\n"
                              "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=3 xadvance=12 page=0\n");
        }
        shippedPaths = sg::SGFileUtils::sharedFileUtils()->getSearchPaths();
        // The scratch folder comes first and so wins for the five fonts; the shipped paths behind
        // it still serve the other files, such as the pictures of the frame.
        std::vector<std::string> paths = {folder};
        paths.insert(paths.end(), shippedPaths.begin(), shippedPaths.end());
        sg::SGFileUtils::sharedFileUtils()->setSearchPaths(paths);
        sg::SGLabelBMFont::purgeCachedData();
    }
    void TearDown() override
    {
        // A skipped set-up never saved the paths, and restoring the empty list would take the
        // search paths away from the tests that follow. After a restore the cache is emptied once
        // more, so that the broken fonts do not outlive this test.
        if (!IsSkipped()) {
            sg::SGFileUtils::sharedFileUtils()->setSearchPaths(shippedPaths);
            sg::SGLabelBMFont::purgeCachedData();
        }
        ScreenTest::TearDown();
    }

    std::vector<std::string> shippedPaths;
};

// A rest on a trigger shows its box framed, its texts left out, and the log
// names the page image that could not be read; the box's builders give
// their parts without text alike.
TEST_F(KVHoverUnreadableFontTest, TheBoxIsBuiltWithoutItsTexts)
{
    KV2HoverLayer* layer = KV2HoverLayer::create();
    scene->addChild(layer, 1000);
    sg::SGNode* trigger = sg::SGNode::create();
    trigger->setContentSize(SGSize(200, 200));
    scene->addChild(trigger);
    KVHover* box = KVHover::create(0, "Title", "A body", "Corner", "A footnote");
    layer->addHover(trigger, box);

    // The capture starts before the rest, because the first showing is what loads the fonts and
    // writes to the log.
    testing::internal::CaptureStdout();
    restAt(SGPoint(50, 50));
    frame();
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(box->getChildrenCount(), 1u) << "the frame is there";
    sg::SGNode* boxFrame = static_cast<sg::SGNode*>(box->getChildren()->objectAtIndex(0));
    // The labels are there with their tags, so code that looks them up still gets a label. The
    // letters are a label's children, and a count of zero shows that none were made.
    for (int tag : {KVHover::kTitleTag, KVHover::kBodyTag, KVHover::kCornerTag, KVHover::kFootnoteTag}) {
        SCOPED_TRACE(tag);
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(boxFrame->getChildByTag(tag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getChildrenCount(), 0u) << "no letters drawn";
    }
    EXPECT_NE(log.find("gone_page.png"), std::string::npos) << log;
    moveOn();

    // This second capture just keeps the builders' log lines out of the test's output; its text is
    // dropped.
    testing::internal::CaptureStdout();
    sg::SGNode* area = box->createTextArea("An effect", 400, 7, "fonts/kv2_body_small_white.fnt", 3, "");
    sg::SGNode* line = box->createIconLine("Initiative 12", 70, "icon_prop_charisma.png", 10, 20, true, 0.5f);
    sg::SGNode* row = box->createProgressRow("Morale (", 900, "", 40, 80, true, 346, true);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(area, nullptr);
    EXPECT_NE(area->getChildByTag(100), nullptr) << "the area keeps its frame";
    EXPECT_NE(line->getChildByTag(71), nullptr) << "the line keeps its icon";
    EXPECT_NE(row->getChildByTag(901), nullptr) << "the row keeps its bar";
}

// The hover layer on a 960 x 640 window, as the placement table has it.
class KV2HoverLayerTest : public sgtest::ScreenTest {
protected:
    sg::SGSize windowSize() const override { return SGSize(960, 640); }

    // The trigger covers the whole window, so a rest anywhere meets it while it is visible. Tests
    // that need another trigger to answer have to hide it, shrink it or drop its pair first.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        layer = KV2HoverLayer::create();
        scene->addChild(layer, 1000);
        trigger = sg::SGNode::create();
        trigger->setContentSize(SGSize(960, 640));
        scene->addChild(trigger);
        box = KVHover::create(0, "Trigger", "Explains the trigger", "", "");
        layer->addHover(trigger, box);
    }

    KV2HoverLayer* layer = nullptr;
    sg::SGNode* trigger = nullptr;
    KVHover* box = nullptr;
};

TEST_F(KV2HoverLayerTest, BoxOpensTowardsTheMiddleWhileThePointerRests)
{
    struct Case {
        SGPoint rest;
        SGPoint anchor;
        SGPoint offset;
    };
    const float h = 640;
    // Across, the box turns at the middle, 480, which itself still counts as left. Upwards the
    // window has three bands: up to 0.33 * 640 = 211.2 the box opens up, from 0.66 * 640 = 422.4
    // it opens down, and between them it is centred on the pointer with no upward offset. Both
    // limits belong to the outer bands.
    const Case cases[] = {
        {SGPoint(700, 500), SGPoint(1, 1), SGPoint(-6, -6)},
        {SGPoint(100, 300), SGPoint(0, 0.5f), SGPoint(6, 0)},
        {SGPoint(100, 100), SGPoint(0, 0), SGPoint(6, 6)},
        {SGPoint(480, 100), SGPoint(0, 0), SGPoint(6, 6)},
        {SGPoint(481, 100), SGPoint(1, 0), SGPoint(-6, 6)},
        {SGPoint(100, h * 0.33f), SGPoint(0, 0), SGPoint(6, 6)},
        {SGPoint(100, h * 0.66f), SGPoint(0, 1), SGPoint(6, -6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rest.x) + "," + std::to_string(c.rest.y));
        restAt(c.rest);
        ASSERT_TRUE(box->isVisible());
        EXPECT_POINT_EQ(box->getAnchorPoint(), c.anchor);
        EXPECT_POINT_EQ(box->getPosition(), c.rest + c.offset);
        // The box is built in the first pass and reused, so this also checks that the frame
        // follows the new anchor at a later showing.
        EXPECT_POINT_EQ(static_cast<sg::SGNode*>(box->getChildren()->objectAtIndex(0))->getAnchorPoint(), c.anchor);
        moveOn();
        EXPECT_FALSE(box->isVisible()) << "goes when the pointer moves";
    }
}

TEST_F(KV2HoverLayerTest, PressesShowNothingUnlessThePressFlagIsOn)
{
    // A plain click with the flag at its default. With the flag on, the box lasts as long as the
    // press is held, which is why begin and end are checked apart.
    clickAt(SGPoint(200, 200));
    EXPECT_FALSE(box->isVisible());

    layer->setPressEnabled(true);
    sgtest::TouchDriver press(sg::kSGTouchKindLeft, 9);
    press.begin(200, 200);
    EXPECT_TRUE(box->isVisible());
    press.end();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(KV2HoverLayerTest, FirstRegisteredTriggerWinsAndHiddenTriggersAreSkipped)
{
    sg::SGNode* second = sg::SGNode::create();
    second->setContentSize(SGSize(100, 100));
    scene->addChild(second);
    KVHover* secondBox = KVHover::create(0, "Second", "", "", "");
    layer->addHover(second, secondBox);
    // The point lies in both triggers; the one from the fixture was registered earlier and wins.
    restAt(SGPoint(50, 50));
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(secondBox->isVisible());
    moveOn();

    trigger->setVisible(false);
    restAt(SGPoint(50, 50));
    EXPECT_TRUE(secondBox->isVisible());
    moveOn();
    // The first trigger is hidden and this point lies outside the 100 x 100 of the second, so
    // there is nothing left to answer.
    restAt(SGPoint(500, 500));
    EXPECT_FALSE(box->isVisible()) << "a touch over no visible trigger shows nothing";
}

// Only what is drawn where the pointer rests answers: a trigger registered
// first whose row or panel is not drawn there lets the drawn one under it
// show its box.
TEST_F(KV2HoverLayerTest, ATriggerNotDrawnAnswersNothing)
{
    // Drops the fixture's pair, whose trigger fills the window and, being registered first, would
    // answer before the triggers of the table.
    layer->removeHoversWithTag(0);
    // Holds the rows and panels that are off the scene, as a table holds
    // its free cells.
    sg::SGArray* kept = sg::SGArray::create();
    // The array comes from create, so the test takes a hold of its own to keep it, and the nodes
    // in it, until the release at the end.
    kept->retain();
    struct Case {
        const char* what;
        bool drawn;
        // Places the trigger (a 100 x 100 node) and says where to rest on it.
        std::function<SGPoint(sg::SGNode*)> place;
    };
    const auto square = [] {
        sg::SGNode* node = sg::SGNode::create();
        node->setContentSize(SGSize(100, 100));
        return node;
    };
    const Case cases[] = {
        {"on the scene", true,
         [&](sg::SGNode* t) {
             sg::SGNode* panel = square();
             scene->addChild(panel);
             panel->addChild(t);
             return SGPoint(50, 50);
         }},
        {"inside a hidden panel", false,
         [&](sg::SGNode* t) {
             sg::SGNode* panel = square();
             panel->setVisible(false);
             scene->addChild(panel);
             panel->addChild(t);
             return SGPoint(50, 50);
         }},
        {"in a row waiting off the table", false,
         [&](sg::SGNode* t) {
             // The cell has no parent at all. It and the trigger are visible by their own flags,
             // so the answer has to come from whether the chain of parents reaches the scene.
             sg::SGNode* cell = square();
             kept->addObject(cell);
             cell->addChild(t);
             return SGPoint(50, 50);
         }},
        {"two levels under a panel taken off the screen", false,
         [&](sg::SGNode* t) {
             sg::SGNode* panel = square();
             sg::SGNode* row = square();
             scene->addChild(panel);
             panel->addChild(row);
             row->addChild(t);
             // The panel goes into the array before it leaves the scene; in the other order the
             // removal could drop its last hold and free the panel with the trigger inside. The
             // trigger's own parent is still in place here, so looking one level up would not be
             // enough.
             kept->addObject(panel);
             panel->removeFromParentAndCleanup(true);
             return SGPoint(50, 50);
         }},
        {"inside a scroll view's window", true,
         [&](sg::SGNode* t) {
             auto* view = sg::extension::SGScrollView::create(SGSize(100, 100));
             scene->addChild(view);
             view->addChild(t);
             return SGPoint(50, 50);
         }},
        {"scrolled out of a scroll view's window", false,
         [&](sg::SGNode* t) {
             auto* view = sg::extension::SGScrollView::create(SGSize(100, 100));
             scene->addChild(view);
             view->addChild(t);
             // The trigger now covers heights 150 to 250, while the view's window ends at 100. The
             // rest at 200 is on the trigger but outside the window.
             t->setPosition(SGPoint(0, 150));
             return SGPoint(50, 200);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sg::SGNode* t = square();
        KVHover* own = KVHover::create(1, "Own", "", "", "");
        const SGPoint rest = c.place(t);
        // The trigger under test is registered ahead of the one that fills the window, so it wins
        // if it counts as drawn; if not, the box of the other shows, which tells a passed-over
        // trigger from a rest that met nothing.
        layer->addHover(t, own);
        KVHover* drawnBox = KVHover::create(1, "Drawn under it", "", "", "");
        sg::SGNode* under = sg::SGNode::create();
        under->setContentSize(SGSize(960, 640));
        scene->addChild(under);
        layer->addHover(under, drawnBox);
        restAt(rest);
        EXPECT_EQ(layer->getShownHover(), c.drawn ? static_cast<sg::SGNode*>(own) : drawnBox);
        moveOn();
        // Both boxes have tag 1, so this clears the pairs for the next case. The nodes placed on
        // the scene stay there, but without a pair they no longer answer.
        layer->removeHoversWithTag(1);
    }
    kept->release();
}

// A row filled again for another thing registers its triggers again: each
// takes its new box in its old place in the order, the old box leaves the
// layer, and one that was showing is hidden first.
TEST_F(KV2HoverLayerTest, ATriggerRegisteredAgainTakesItsNewBox)
{
    sg::SGNode* later = sg::SGNode::create();
    later->setContentSize(SGSize(100, 100));
    scene->addChild(later);
    KVHover* laterBox = KVHover::create(0, "Later", "", "", "");
    layer->addHover(later, laterBox);

    restAt(SGPoint(50, 50));
    ASSERT_EQ(layer->getShownHover(), box);
    KVHover* fresh = KVHover::create(0, "Fresh", "", "", "");
    // The call hands back the trigger. Registering it again swaps the box in place instead of
    // adding a pair, so the count stays at 2.
    EXPECT_EQ(layer->addHover(trigger, fresh), trigger);
    EXPECT_FALSE(box->isVisible()) << "the old box, shown, is hidden first";
    EXPECT_FALSE(layer->isHoverShown());
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_EQ(fresh->getParent(), layer);
    ASSERT_EQ(layer->getTriggers()->count(), 2u);
    ASSERT_EQ(layer->getHovers()->count(), 2u);
    // Triggers and boxes are two lists that match by index, so the new box must stand at 0, where
    // its trigger is.
    EXPECT_EQ(layer->getHovers()->objectAtIndex(0), fresh);
    EXPECT_EQ(layer->getHovers()->objectAtIndex(1), laterBox);
    moveOn();
    restAt(SGPoint(50, 50));
    EXPECT_EQ(layer->getShownHover(), fresh) << "still ahead of the trigger registered after it";
    moveOn();
}

// A row about to be built again from nothing drops the pairs of everything
// under it, and only those.
TEST_F(KV2HoverLayerTest, RemovingTheHoversUnderARow)
{
    sg::SGNode* row = sg::SGNode::create();
    scene->addChild(row);
    sg::SGNode* banner = sg::SGNode::create();
    sg::SGNode* pair = sg::SGNode::create();
    sg::SGNode* nested = sg::SGNode::create();
    nested->setContentSize(SGSize(960, 640));
    row->addChild(banner);
    row->addChild(pair);
    pair->addChild(nested);
    KVHover* bannerBox = KVHover::create(0, "Banner", "", "", "");
    KVHover* nestedBox = KVHover::create(0, "Nested", "", "", "");
    // The fixture's pair is dropped and added again between the two pairs of the row. That way the
    // removal has to take the first and the last and keep the middle one.
    layer->removeHoversWithTag(0);
    layer->addHover(banner, bannerBox);
    layer->addHover(trigger, box);
    layer->addHover(nested, nestedBox);
    // With the big trigger hidden the rest falls to the nested node; the banner has no size of its
    // own.
    trigger->setVisible(false);
    restAt(SGPoint(10, 10));
    ASSERT_EQ(layer->getShownHover(), nestedBox);

    // The nested node sits two levels below the row, so the removal has to look at the whole chain
    // of parents and not just at the direct children.
    layer->removeHoversUnder(row);
    EXPECT_FALSE(nestedBox->isVisible()) << "the shown box goes hidden";
    EXPECT_FALSE(layer->isHoverShown());
    ASSERT_EQ(layer->getTriggers()->count(), 1u);
    EXPECT_EQ(layer->getTriggers()->objectAtIndex(0), trigger);
    EXPECT_EQ(layer->getHovers()->objectAtIndex(0), box);
    EXPECT_EQ(bannerBox->getParent(), nullptr);
    EXPECT_EQ(nestedBox->getParent(), nullptr);
    EXPECT_EQ(box->getParent(), layer);
    moveOn();
}

// A box that draws nothing wins as any box does when registered first: the
// box of a later trigger in the same place does not show.
TEST_F(KV2HoverLayerTest, AScrollBoxRegisteredFirstWinsOverALaterBox)
{
    trigger->setVisible(false);
    KVScrollController* controller = KVScrollController::create();
    scene->addChild(controller);
    sg::SGNode* panel = sg::SGNode::create();
    panel->setContentSize(SGSize(400, 400));
    scene->addChild(panel);
    sg::SGNode* line = sg::SGNode::create();
    line->setPosition(SGPoint(50, 50));
    line->setContentSize(SGSize(100, 20));
    scene->addChild(line);
    KVHoverScroll* keys = KVHoverScroll::create(controller);
    KVHover* lineBox = KVHover::create(0, "Line", "", "", "");
    layer->addHover(panel, keys);
    layer->addHover(line, lineBox);
    restAt(SGPoint(60, 60));
    EXPECT_EQ(layer->getShownHover(), keys);
    // The scroll box shows itself through the controller, whose mode is 1 while it is the shown
    // box.
    EXPECT_EQ(controller->getMode(), 1);
    EXPECT_FALSE(lineBox->isVisible());
    moveOn();
}

// Each hover touch ends when its pointer moves; a second one beginning while
// the first lasts shows its box beside the first, which stays.
TEST_F(KV2HoverLayerTest, ShowingABoxLeavesTheOneShownBefore)
{
    // The trigger shrinks to the left 400, and the new one covers 500 to 900, so that two touches
    // can rest on different triggers.
    trigger->setContentSize(SGSize(400, 640));
    sg::SGNode* right = sg::SGNode::create();
    right->setPosition(SGPoint(500, 0));
    right->setContentSize(SGSize(400, 640));
    scene->addChild(right);
    KVHover* rightBox = KVHover::create(0, "Right", "", "", "");
    layer->addHover(right, rightBox);

    sgtest::TouchDriver first(sg::kSGTouchKindHover, 21);
    first.begin(100, 100);
    ASSERT_TRUE(box->isVisible());
    // Another touch id makes this a second touch that lives beside the first. The layer reports
    // the box shown last, while the earlier one stays until its own touch ends.
    sgtest::TouchDriver second(sg::kSGTouchKindHover, 22);
    second.begin(600, 100);
    EXPECT_TRUE(rightBox->isVisible());
    EXPECT_TRUE(box->isVisible()) << "the box shown before stays";
    EXPECT_EQ(layer->getShownHover(), rightBox);
    second.end();
    EXPECT_FALSE(rightBox->isVisible());
    first.end();
}

TEST_F(KV2HoverLayerTest, RemovingByTagKeepsTheOthersInOrder)
{
    KVHover* one = KVHover::create(1, "One", "", "", "");
    KVHover* zero = KVHover::create(0, "Zero", "", "", "");
    sg::SGNode* t1 = sg::SGNode::create();
    sg::SGNode* t2 = sg::SGNode::create();
    // The order is now tags 0, 1, 0, so the pair to be removed stands between two that stay. These
    // two triggers are not on the scene and take no part in the rest.
    layer->addHover(t1, one);
    layer->addHover(t2, zero);
    restAt(SGPoint(10, 10));
    ASSERT_TRUE(layer->isHoverShown());
    // The removal hides the shown box although its tag is 0 and its pair stays. A caller that
    // drops some pairs while a box shows must expect it to go.
    layer->removeHoversWithTag(1);
    EXPECT_FALSE(box->isVisible()) << "the shown box is hidden first";
    EXPECT_FALSE(layer->isHoverShown());
    ASSERT_EQ(layer->getHovers()->count(), 2u);
    EXPECT_EQ(layer->getHovers()->objectAtIndex(0), box);
    EXPECT_EQ(layer->getHovers()->objectAtIndex(1), zero);
    EXPECT_EQ(layer->getTriggers()->objectAtIndex(1), t2);
    EXPECT_EQ(box->getParent(), layer);
    EXPECT_EQ(zero->getParent(), layer);
    EXPECT_EQ(one->getParent(), nullptr);
    moveOn();
}

TEST_F(KV2HoverLayerTest, RemovingByTagLeavesTheBoxesOfButtonsHungOnTheLayer)
{
    uitest::RecordingScreen* screen = uitest::RecordingScreen::create();
    scene->addChild(screen);
    sg::SGMenuItemSprite* item =
        screen->createButtonWithHover("btn_continue", screen, nullptr, layer, "Continue", "Goes on", "");
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setPosition(SGPoint(300, 300));
    screen->addChild(menu);
    sg::SGNode* plain = sg::SGNode::create();
    layer->addHover(sg::SGNode::create(), plain);

    layer->removeHoversWithTag(0);
    frame();
    auto* itemBox = dynamic_cast<KVHover*>(item->getHoverNode());
    ASSERT_NE(itemBox, nullptr);
    EXPECT_EQ(itemBox->getParent(), layer) << "not the layer's to drop";
    EXPECT_EQ(plain->getParent(), nullptr) << "a registered box that is no KVHover leaves the children";
    EXPECT_EQ(layer->getHovers()->count(), 1u);
    restOnNode(item);
    EXPECT_TRUE(itemBox->isVisible());
    moveOn();
}

// A button registered with the layer: its menu takes the rest first and
// keeps it from the layer, so the menu shows the box, at the pointer; a menu
// served after the layer leaves the box where the layer put it. Dropping the
// pair takes the box back from the button.
TEST_F(KV2HoverLayerTest, AButtonsBoxOpensWhicheverTakesTheRestFirst)
{
    // The trigger has no children here, so the call drops its own pair: a node counts as being
    // under itself.
    layer->removeHoversUnder(trigger);
    const struct {
        const char* name;
        bool menuFirst;
        SGPoint anchor;
        SGPoint position;
    } cases[] = {{"menu first", true, SGPoint(0, 0), SGPoint(300, 300)},
                 {"layer first", false, SGPoint(0, 0.5f), SGPoint(306, 300)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uitest::RecordingScreen* screen = uitest::RecordingScreen::create();
        scene->addChild(screen);
        sg::SGMenuItemSprite* item = screen->createButton("btn_continue", screen, nullptr);
        KVHover* own = KVHover::create(3, "Continue", "Goes on", "", "");
        // Looked at after the layer lets it go.
        const sg::SGHeld heldBox(own);
        layer->addHover(item, own);
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        if (!c.menuFirst) {
            // Both settings are what let the layer take part: the changed priority has the menu
            // served after it, and without the swallowing the menu does not keep the hover to
            // itself.
            menu->setTouchPriority(0);
            menu->setHoverSwallowed(false);
        }
        menu->setPosition(SGPoint(300, 300));
        screen->addChild(menu);
        frame();
        restOnNode(item);
        EXPECT_TRUE(own->isVisible());
        EXPECT_POINT_EQ(own->getAnchorPoint(), c.anchor);
        EXPECT_POINT_EQ(own->getPosition(), c.position);
        moveOn();
        EXPECT_FALSE(own->isVisible());

        // The pair's removal also clears the hover node of the button. Otherwise the menu could go
        // on showing a box that the layer has let go, which the second rest checks.
        layer->removeHoversWithTag(3);
        EXPECT_EQ(item->getHoverNode(), nullptr) << "the box left with its pair";
        EXPECT_FALSE(item->hasHover());
        restOnNode(item);
        EXPECT_FALSE(own->isVisible());
        moveOn();
        // The button of this case has to leave before the next pass puts another one at the same
        // place.
        screen->removeFromParentAndCleanup(true);
        frame();
    }
}

TEST_F(KV2HoverLayerTest, NeverSwallowsTheTouch)
{
    uitest::RecordingScreen* screen = uitest::RecordingScreen::create();
    scene->addChild(screen);
    int pressed = 0;
    // A local target that counts its presses. It lives on the stack for the length of the test,
    // and the handler needs a method of an SGObject, hence the base class.
    struct Target : sg::SGObject {
        int* count = nullptr;
        void press(sg::SGObject*) { ++*count; }
    } target;
    target.count = &pressed;
    sg::SGMenuItemSprite* item =
        screen->createButton("btn_continue", &target, static_cast<sg::SEL_MenuHandler>(&Target::press));
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setPosition(SGPoint(300, 300));
    screen->addChild(menu);
    // With the flag on, the press also meets the layer's trigger, which fills the window. The
    // button must still get the press, and exactly once.
    layer->setPressEnabled(true);
    clickNode(item);
    EXPECT_EQ(pressed, 1);
}

// Buttons carry their boxes; the menu shows them at the pointer.
class ButtonHoverTest : public sgtest::ScreenTest {};

TEST_F(ButtonHoverTest, MenuShowsTheButtonsBoxTowardsTheMiddle)
{
    uitest::RecordingScreen* screen = uitest::RecordingScreen::create();
    scene->addChild(screen);
    sg::SGMenuItemSprite* item = screen->createButtonWithHover("btn_continue", screen, nullptr, screen, "Continue",
                                                               "Goes on", "Enter");
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    // The point (1100, 100) lies right of the middle and low in the window, so the box has to open
    // up and to the left to stay inside.
    menu->setPosition(SGPoint(1100, 100));
    screen->addChild(menu);
    auto* box = dynamic_cast<KVHover*>(item->getHoverNode());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), screen);
    // The box hangs on the screen that was passed as its parent, not on the button, and its order
    // of 105 draws it above the screen's children of lower order.
    EXPECT_EQ(box->getZOrder(), 105);
    EXPECT_FALSE(box->isVisible());
    restOnNode(item);
    EXPECT_TRUE(box->isVisible());
    EXPECT_POINT_EQ(box->getAnchorPoint(), SGPoint(1, 0)) << "bottom right opens up and to the left";
    EXPECT_EQ(box->getCornerText(), "Enter");
    moveOn();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(ButtonHoverTest, StepperRowAndFurniture)
{
    uitest::RecordingScreen* screen = uitest::RecordingScreen::create();
    scene->addChild(screen);
    // A child with the stepper's tag stands in for the row of an earlier build. Making a stepper
    // clears it from the target but does not add the new row there; the row is just returned.
    sg::SGNode* old = sg::SGNode::create();
    old->setTag(500);
    screen->addChild(old);
    sg::SGNode* row = screen->createOptionStepper(35, 500, 280, screen, nullptr, nullptr, "Ship Boost",
                                                  "icon_prop_charisma.png", "More ship");
    EXPECT_EQ(old->getParent(), nullptr) << "the target's child of the tag goes";
    EXPECT_SIZE_EQ(row->getContentSize(), SGSize(360, 30));
    auto* value = static_cast<sg::SGLabelBMFont*>(row->getChildByTag(500));
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value->getString(), "35%");
    EXPECT_POINT_EQ(value->getPosition(), SGPoint(280, 20));
    // With -1 instead of 500 the value gets no such tag. An option row of this kind cannot be
    // refreshed by looking up 500.
    sg::SGNode* textRow = screen->createOptionTextStepper(-1, 280, screen, nullptr, nullptr, "Death Mode",
                                                          "Crew Permadeath", "icon_prop_danger.png", "");
    EXPECT_EQ(findByTag(textRow, 500), nullptr);

    // The first call builds the tray. The 1280 is the width, so the footer stands at its half,
    // 640; the other numbers are the credits and the two parts of the cargo figure.
    screen->updateCreditTray(screen, 1280, 2500, 4, 20);
    auto* credits = static_cast<sg::SGLabelBMFont*>(screen->getChildByTag(27002));
    ASSERT_NE(credits, nullptr);
    EXPECT_STREQ(credits->getString(), "$2,500");
    EXPECT_STREQ(static_cast<sg::SGLabelBMFont*>(screen->getChildByTag(27003))->getString(), "4/20");
    sg::SGNode* footer = screen->getChildByTag(27004);
    EXPECT_FLOAT_EQ(footer->getContentSize().width, 780);
    EXPECT_POINT_EQ(footer->getPosition(), SGPoint(640, 0));
    const unsigned int children = screen->getChildrenCount();
    // The second call passes another width and other figures: the texts change in place, while the
    // footer keeps its 780 and no child is added.
    screen->updateCreditTray(screen, 2000, 7, 5, 20);
    EXPECT_EQ(screen->getChildrenCount(), children) << "a refresh builds nothing new";
    EXPECT_STREQ(credits->getString(), "$7");
    EXPECT_FLOAT_EQ(footer->getContentSize().width, 780);

    // Both figures stand whole inside the tray's frame, clear of its border.
    sg::SGNode* trayMenu = screen->getChildByTag(27001);
    ASSERT_NE(trayMenu, nullptr);
    ASSERT_EQ(trayMenu->getChildrenCount(), 1u);
    auto* tray = static_cast<sg::SGNode*>(trayMenu->getChildren()->objectAtIndex(0));
    // The tray sits inside a menu and the figures hang on the screen, so both are turned into
    // world points before their corners are compared.
    const SGPoint trayLow = tray->convertToWorldSpace(SGPoint(0, 0));
    const SGPoint trayHigh = tray->convertToWorldSpace(
        SGPoint(tray->getContentSize().width, tray->getContentSize().height));
    // Long figures on purpose, seven digits and three on either side of the slash, since an
    // overlap or an overrun would show with these first.
    screen->updateCreditTray(screen, 1280, 2500000, 120, 240);
    for (int tag : {27002, 27003}) {
        SCOPED_TRACE(tag);
        sg::SGNode* figure = screen->getChildByTag(tag);
        const SGPoint low = figure->convertToWorldSpace(SGPoint(0, 0));
        const SGPoint high =
            figure->convertToWorldSpace(SGPoint(figure->getContentSize().width, figure->getContentSize().height));
        EXPECT_GE(low.x, trayLow.x + 2);
        EXPECT_GE(low.y, trayLow.y + 2);
        EXPECT_LE(high.x, trayHigh.x - 2);
        EXPECT_LE(high.y, trayHigh.y - 2);
    }
    // Both figures are children of the screen, so their bounding boxes share one set of
    // coordinates and can be compared directly.
    const sg::SGRect money = screen->getChildByTag(27002)->boundingBox();
    const sg::SGRect cargo = screen->getChildByTag(27003)->boundingBox();
    EXPECT_LT(money.origin.x + money.size.width, cargo.origin.x) << "the two figures stand apart";

    sg::SGNode* button = sg::SGNode::create();
    button->setContentSize(SGSize(100, 100));
    scene->addChild(button);
    screen->addHexMenuHighlight(button, true);
    sg::SGNode* marker = button->getChildByTag(88888);
    ASSERT_NE(marker, nullptr);
    // For a button of 100 x 100 the marker stands 16 in from the right edge and 15 up.
    EXPECT_POINT_EQ(marker->getPosition(), SGPoint(84, 15));
    // The hop is caught in its course at 1.3 seconds. Another 0.9 brings the total to 2.2, by
    // which time the marker is back at 15, with a small tolerance for the sums of the animation.
    tick(1.3f);
    EXPECT_GT(marker->getPosition().y, 15.0f) << "hops after its wait";
    tick(0.9f);
    EXPECT_NEAR(marker->getPosition().y, 15.0f, 0.01) << "back in place after one cycle";
}

}  // namespace
