/*
 * Checks the shared factories for labels, text blocks, caption rows, table row pieces and whole
 * table windows. Most tests run a list of cases through the builder and compare tag, size,
 * position and anchor with numbers worked out from the arguments. Heights that depend on a font
 * are measured on the label that was made, then used in the expected frame size. Pieces made by
 * the create calls tested for it come back without a parent, while the add calls attach theirs and
 * treat the tag as the key for replacing an earlier label.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/SGArray.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "support/SGScreenHarness.h"
#include "Classes/ui/KitBuilder.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVEGridView.h"
#include "ui/KVHover.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

using kittest::Builder;

// A data source and delegate with nothing in them, for the windows.
class EmptyTable : public KVEGridViewDataSource, public KVEGridViewDelegate {
public:
    // Hands back the cell it was offered and makes none of its own, which is enough for tables
    // without items.
    sg::SGNode* gridCellForItem(sg::extension::SGTableView*, int, sg::SGNode* existing) override { return existing; }
    void gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int) override {}
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}
};

class CCGInterfaceBuilderTest : public sgtest::ScreenTest {
protected:
    // A new holder per call, kept alive by the scene, so cases that count children do not see
    // those of another case.
    sg::SGNode* parent()
    {
        sg::SGNode* node = sg::SGNode::create();
        scene->addChild(node);
        return node;
    }

    Builder builder;
};

TEST_F(CCGInterfaceBuilderTest, PlainLabelFactoriesChooseTheFont)
{
    struct Case {
        const char* name;
        // Stored as a call and run inside the loop, so a failure falls under the trace of its own
        // case.
        std::function<sg::SGLabelBMFont*()> make;
        const char* font;
    };
    // The body font appears twice because the wrapped form, with a width before the tag, is a
    // separate overload that must choose the same font.
    const Case cases[] = {
        {"body", [&] { return builder.createBodyLabel("x", 3); }, "fonts/kv2_font_body.fnt"},
        {"body wrapped", [&] { return builder.createBodyLabel("x", 200.0f, 3); }, "fonts/kv2_font_body.fnt"},
        {"title", [&] { return builder.createTitleLabel("x", 3); }, "fonts/font_kv2_modal_title.fnt"},
        {"numbers", [&] { return builder.createNumbersLabel("x", 3); }, "fonts/font_kv2_numbers_bold.fnt"},
        {"italic", [&] { return builder.createItalicLabel("x", 200.0f, 3); }, "fonts/kv2_font_body_italics.fnt"},
        {"gold", [&] { return builder.createGoldLabel("x", 3); }, "fonts/font_kv2_body_small_gold.fnt"},
        {"red", [&] { return builder.createRedLabel("x", 3); }, "fonts/font_body_red.fnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGLabelBMFont* label = c.make();
        ASSERT_NE(label, nullptr);
        // Compares the characters of the names, not the pointers.
        EXPECT_STREQ(label->getFntFile(), c.font);
        EXPECT_EQ(label->getTag(), 3);
        // These factories leave placing to the caller, unlike the add calls in the next test.
        EXPECT_EQ(label->getParent(), nullptr);
    }
}

TEST_F(CCGInterfaceBuilderTest, PlacingFactoriesReplaceByTagAndStackWithout)
{
    // Position is the same for all cases; what differs between the factories is the anchor, the
    // order and the scale.
    struct Case {
        const char* name;
        std::function<sg::SGLabelBMFont*(const char*, int, sg::SGNode*)> add;
        SGPoint anchor;
        int zOrder;
        float scale;
    };
    // A wrapped label hangs from its top left corner, (0, 1), so further lines grow downwards from
    // the given point. The centred ones are anchored at half their width, and titles are drawn
    // above the rest with order 2.
    const Case cases[] = {
        {"title", [&](const char* t, int tag, sg::SGNode* p) { return builder.addTitleLabel(t, tag, p, SGPoint(5, 6)); },
         SGPoint(0, 0), 2, 1},
        {"body", [&](const char* t, int tag, sg::SGNode* p) { return builder.addBodyLabel(t, tag, p, SGPoint(5, 6)); },
         SGPoint(0, 0), 0, 1},
        {"wrapped body",
         [&](const char* t, int tag, sg::SGNode* p) { return builder.addWrappedBodyLabel(t, tag, p, SGPoint(5, 6), 90); },
         SGPoint(0, 1), 0, 1},
        {"centred", [&](const char* t, int tag, sg::SGNode* p) { return builder.addCentredLabel(t, tag, p, SGPoint(5, 6)); },
         SGPoint(0.5f, 0), 0, 1},
        {"scaled centred",
         [&](const char* t, int tag, sg::SGNode* p) { return builder.addScaledCentredLabel(t, tag, p, SGPoint(5, 6), 0.7f); },
         SGPoint(0.5f, 0), 0, 0.7f},
        {"gold", [&](const char* t, int tag, sg::SGNode* p) { return builder.addGoldLabel(t, tag, p, SGPoint(5, 6)); },
         SGPoint(0, 0), 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* holder = parent();
        c.add("first", 40, holder);
        // The same tag in the same parent: the first label must be gone, which lets a screen
        // refresh a text by adding it again.
        sg::SGLabelBMFont* second = c.add("second", 40, holder);
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        EXPECT_STREQ(second->getString(), "second");
        EXPECT_POINT_EQ(second->getPosition(), SGPoint(5, 6));
        EXPECT_POINT_EQ(second->getAnchorPoint(), c.anchor);
        EXPECT_EQ(second->getZOrder(), c.zOrder);
        EXPECT_FLOAT_EQ(second->getScale(), c.scale);

        sg::SGNode* stacked = parent();
        // -1 marks a label without a tag. If it were looked up like a real tag, the second label
        // would remove the first, or some other untagged child.
        c.add("a", -1, stacked);
        sg::SGLabelBMFont* untagged = c.add("b", -1, stacked);
        EXPECT_EQ(stacked->getChildrenCount(), 2u);
        EXPECT_EQ(untagged->getTag(), -1);
    }
}

TEST_F(CCGInterfaceBuilderTest, CentredBlockCentresAtTheTruncatedHalf)
{
    // The half is an integer: 101 / 2 gives 50, not 50.5, so both widths put the label at the same
    // x. The block itself keeps its full width of 101.
    for (int width : {100, 101}) {
        SCOPED_TRACE(width);
        sg::SGNode* block = builder.createCentredLabelBlock("Heading", 7, CCGInterfaceBuilder::kTitleFont, width);
        auto* label = static_cast<sg::SGLabelBMFont*>(block->getChildByTag(7));
        ASSERT_NE(label, nullptr);
        EXPECT_POINT_EQ(label->getPosition(), SGPoint(50, 0));
        // The block is 6 points taller than the label, whatever height the font gives.
        EXPECT_SIZE_EQ(block->getContentSize(), SGSize(width, label->getContentSize().height + 6));
    }
}

TEST_F(CCGInterfaceBuilderTest, TextBlocksFrameTheirTextAndIcon)
{
    // A block without an icon: text at 17, frame 15 wider, at x 5.
    sg::SGNode* plain = builder.createTextBlock("Plain text", 300, 12, CCGInterfaceBuilder::kSmallWhiteFont, 3, "");
    // Within a text block, 100 is the frame and 200 the icon; the text carries the tag passed by
    // the caller.
    sg::SGNode* frame = plain->getChildByTag(100);
    sg::SGNode* text = plain->getChildByTag(12);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(text, nullptr);
    const float textHeight = text->getContentSize().height;
    EXPECT_FLOAT_EQ(text->getPosition().x, 17);
    EXPECT_POINT_EQ(frame->getPosition(), SGPoint(5, 0));
    // The height is cut to a whole number after the margin is added: a text 24.5 high gives 44.
    EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(315, static_cast<int>(textHeight + 20)));
    EXPECT_SIZE_EQ(plain->getContentSize(), frame->getContentSize());
    EXPECT_EQ(plain->getChildByTag(200), nullptr);

    struct IconCase {
        const char* icon;
        float width;
        float expectedIconWidth;
    };
    // icon_prop_charisma.png is 32 points wide: never enlarged; a 220-point
    // button picture is cut to a quarter of the block or 75 points.
    const IconCase icons[] = {{"icon_prop_charisma.png", 400, 32}, {"btn_continue_normal.png", 200, 50},
                              {"btn_continue_normal.png", 400, 75}};
    for (const IconCase& c : icons) {
        SCOPED_TRACE(std::string(c.icon) + " in " + std::to_string(c.width));
        sg::SGNode* block = builder.createTextBlock("With icon", c.width, -1, CCGInterfaceBuilder::kBodyFont, 2, c.icon);
        sg::SGNode* icon = block->getChildByTag(200);
        ASSERT_NE(icon, nullptr);
        // Content size leaves out the node's own scale, so the two are multiplied to get the width
        // on screen. The tolerance allows for rounding in the scale.
        EXPECT_NEAR(icon->getContentSize().width * icon->getScale(), c.expectedIconWidth, 0.01);
        EXPECT_EQ(icon->getZOrder(), 5);
        EXPECT_FLOAT_EQ(icon->getPosition().x, 15);
    }

    // Style 9 is the header form: a fixed height of 26 instead of one that follows the text, and
    // the text centred at 400 / 2 = 200, half the width passed in rather than half the 415 of the
    // frame.
    sg::SGNode* header = builder.createTextBlock("Header", 400, 13, CCGInterfaceBuilder::kTitleFont, 9, "");
    EXPECT_FLOAT_EQ(header->getChildByTag(100)->getContentSize().height, 26);
    EXPECT_POINT_EQ(header->getChildByTag(13)->getAnchorPoint(), SGPoint(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(header->getChildByTag(13)->getPosition().x, 200);
}

// The header style's band is one line high, however many lines its text
// wraps onto: the text is centred across the width on its own line box.
TEST_F(CCGInterfaceBuilderTest, AHeaderBandIsOneLineHighWhateverItsText)
{
    const struct {
        const char* name;
        const char* text;
        const char* font;
        float width;
        // States whether the text needs more than one line at this width, so that a changed font
        // cannot quietly turn a wrapping case into a plain one.
        bool wraps;
    } cases[] = {
        {"a heading on one line", "Risk Factors", "fonts/kv2_body_yellow.fnt", 500, false},
        {"a title taller than the band, on one line", "Header", CCGInterfaceBuilder::kTitleFont, 400, false},
        {"a text on two lines",
         "Patrolling is a friendly action in which we help protect the system and its economy.",
         "fonts/kv2_body_small_blue.fnt", 500, true},
        {"a text on several lines",
         "Blockading is hostile piracy and is opposed by the Faction's navy. We can hunt merchant ships for credits "
         "and cargo.",
         "fonts/kv2_body_small_blue.fnt", 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* block = builder.createTextBlock(c.text, c.width, 13, c.font, 9, "");
        sg::SGNode* frame = block->getChildByTag(100);
        sg::SGNode* text = block->getChildByTag(13);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(text, nullptr);
        const float textHeight = text->getContentSize().height;
        // 30 points separates one line from several in the fonts used here.
        EXPECT_EQ(textHeight > 30.0f, c.wraps);
        EXPECT_SIZE_EQ(frame->getContentSize(), SGSize(c.width + 15, 26));
        // The y is halved as an integer: a text 35 high gives 39, then 19 rather than 19.5. It
        // depends on the text and not on the band, so tall text reaches beyond the 26 points.
        EXPECT_POINT_EQ(text->getPosition(),
                        SGPoint(c.width * 0.5f, static_cast<float>(static_cast<int>(textHeight + 4.0f) / 2)));
        EXPECT_SIZE_EQ(block->getContentSize(), frame->getContentSize());
    }
}

TEST_F(CCGInterfaceBuilderTest, CaptionValueRowsAndTheirUpdate)
{
    // The last argument chooses the form: 0 is a bare row, 3 a framed one. Both are 20 wider than
    // the width passed in.
    sg::SGNode* bare = builder.createCaptionValueRow("Hull", "90", 300, -1, 0);
    sg::SGNode* caption = bare->getChildByTag(100);
    sg::SGNode* value = bare->getChildByTag(200);
    // Measured once and used for both rows, since they show the same caption in the same font.
    const SGSize captionSize = caption->getContentSize();
    EXPECT_SIZE_EQ(bare->getContentSize(), SGSize(320, captionSize.height + 4));
    // Both forms stand their lines about the row's middle, so a bare row's
    // words stay in its own 4 points taller box.
    EXPECT_POINT_EQ(caption->getPosition(), SGPoint(12, (captionSize.height + 9) * 0.5f));
    // The value starts 2 points after the caption: 12 + caption width + 2. It also stands 1.5
    // lower; with a caption 20 high the two are at 14.5 and 13.
    EXPECT_POINT_EQ(value->getPosition(), SGPoint(captionSize.width + 14, (captionSize.height + 6) * 0.5f));

    sg::SGNode* framed = builder.createCaptionValueRow("Hull", "90", 300, -1, 3);
    EXPECT_SIZE_EQ(framed->getContentSize(), SGSize(320, captionSize.height + 20));
    // The frame, the caption and the value.
    EXPECT_EQ(framed->getChildrenCount(), 3u);
    // The same offsets about a taller middle: with a caption 20 high the row is 40, the caption at
    // 22.5 and the value at 21.
    EXPECT_POINT_EQ(framed->getChildByTag(100)->getPosition(), SGPoint(12, (captionSize.height + 25) * 0.5f));
    EXPECT_POINT_EQ(framed->getChildByTag(200)->getPosition(),
                    SGPoint(captionSize.width + 14, (captionSize.height + 22) * 0.5f));

    // The longer caption would run into the value, so the update has to move the value as well as
    // change both texts.
    builder.updateCaptionValueRow(framed, "Hull integrity", "75");
    // Looked up again by tag, which holds whether the update rewrites the label or puts a new one
    // in its place.
    auto* newCaption = static_cast<sg::SGLabelBMFont*>(framed->getChildByTag(100));
    EXPECT_STREQ(newCaption->getString(), "Hull integrity");
    EXPECT_FLOAT_EQ(framed->getChildByTag(200)->getPosition().x, newCaption->getContentSize().width + 14);
    // The row keeps its size.
    EXPECT_SIZE_EQ(framed->getContentSize(), SGSize(320, captionSize.height + 20));
}

TEST_F(CCGInterfaceBuilderTest, RowPiecesFollowTheirTable)
{
    struct Case {
        const char* name;
        std::function<sg::SGNode*()> make;
        int tag;
        SGSize size;
        SGPoint position;
        // Follows the last argument of the factories that take a flag. Highlights can thus be made
        // hidden and shown later.
        bool visible;
    };
    // The sizes show three rules for a row of 400 by 60. Simple, gold and header pieces keep the
    // width and lose 10 in height. The split background is inset by 2 on each side, giving 396 by
    // 56 at (2, 2). The highlights reach 8 beyond each side, giving 416 by 76 at (-8, -8).
    const Case cases[] = {
        {"simple", [&] { return builder.createSimpleRowBackground(400, 60, true); }, 9986, SGSize(400, 50), SGPoint(0, 0), true},
        {"simple select", [&] { return builder.createSimpleRowSelect(400, 60, false); }, 9987, SGSize(400, 50), SGPoint(0, 0), false},
        {"gold", [&] { return builder.createGoldRowBackground(400, 60, true); }, 9990, SGSize(400, 50), SGPoint(0, 0), true},
        {"gold select", [&] { return builder.createGoldRowSelect(400, 60, false); }, 9991, SGSize(400, 50), SGPoint(0, 0), false},
        {"header", [&] { return builder.createTableHeader(400, 60); }, 9986, SGSize(400, 50), SGPoint(0, 0), true},
        {"split", [&] { return builder.createSplitRowBackground(400, 60); }, 9986, SGSize(396, 56), SGPoint(2, 2), true},
        {"split highlight", [&] { return builder.createSplitRowHighlight(400, 60, true); }, 9987, SGSize(416, 76), SGPoint(-8, -8), true},
        {"table 8 highlight", [&] { return builder.createTable8Highlight(400, 60, false); }, 9987, SGSize(416, 76), SGPoint(-8, -8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGNode* piece = c.make();
        ASSERT_NE(piece, nullptr);
        // A background and its highlight have different tags, so both can sit in one cell and be
        // found separately.
        EXPECT_EQ(piece->getTag(), c.tag);
        EXPECT_SIZE_EQ(piece->getContentSize(), c.size);
        EXPECT_POINT_EQ(piece->getPosition(), c.position);
        EXPECT_POINT_EQ(piece->getAnchorPoint(), SGPoint(0, 0));
        EXPECT_EQ(piece->isVisible(), c.visible);
    }
    sg::SGSprite* rightBox = builder.createRowRightBox(400, 60);
    // Anchored at its lower right corner, so 400 - 2 = 398 is where the box ends, whatever its own
    // width.
    EXPECT_POINT_EQ(rightBox->getPosition(), SGPoint(398, 3));
    EXPECT_POINT_EQ(rightBox->getAnchorPoint(), SGPoint(1, 0));
}

TEST_F(CCGInterfaceBuilderTest, TableWindowDecorationAndSizes)
{
    EmptyTable source;
    struct Case {
        const char* title;
        SGSize viewSize;
        float centreWidth;
    };
    // A view size of zero asks for the whole screen, and a centre width of zero for no centre box.
    // The long title in the second case tests the growing title box.
    const Case cases[] = {{"LOG", SGSize(0, 0), 423}, {"CAPTAIN'S LOG OF THE LONG VOYAGE HOME", SGSize(900, 500), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        sg::SGNode* screen = parent();
        // A copy the builder can write to: it fills in the size it settled on when given zero.
        SGSize viewSize = c.viewSize;
        const SGSize screenSize(1280, 720);
        sg::extension::SGTableView* table = builder.createTableWindow(
            screenSize, screen, &source, &source, SGSize(150, 57), SGSize(150, 57), SGSize(c.centreWidth, 57), viewSize,
            c.title);
        const SGSize expectedView = c.viewSize.width == 0 ? screenSize : c.viewSize;
        EXPECT_SIZE_EQ(viewSize, expectedView);
        // The window's top and bottom take 118 of the height: 720 leaves 602 and 500 leaves 382.
        // With the table starting at 60, 58 remain above it.
        EXPECT_SIZE_EQ(table->getViewSize(), SGSize(expectedView.width, expectedView.height - 118));
        EXPECT_POINT_EQ(table->getPosition(), SGPoint(0, 60));
        EXPECT_EQ(table->getParent(), nullptr) << "the caller adds the table";

        auto* label = static_cast<sg::SGLabelBMFont*>(screen->getChildByTag(662212));
        sg::SGNode* titleBox = screen->getChildByTag(662211);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(titleBox, nullptr);
        const float labelWidth = label->getContentSize().width;
        // The title box is the label plus 135, cut to a whole number, but at least 255: a label of
        // 100 gives 235 and so 255, one of 300.6 gives 435.
        const float expectedBox = labelWidth + 135 < 255 ? 255 : static_cast<int>(labelWidth + 135);
        EXPECT_FLOAT_EQ(titleBox->getContentSize().width, expectedBox);
        EXPECT_POINT_EQ(label->getPosition(), SGPoint(640, 690));

        // The bottom: a centre box only with a width, the two strips running
        // from it outwards to 120 points from either edge.
        int centreBoxes = 0;
        // The bottom pieces are told apart by where they stand: the centre box at (640, 64), the
        // strips at a y of 72. Moving them in the builder means changing these numbers too.
        std::vector<sg::SGNode*> bottomStrips;
        sg::SGArray* children = screen->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* node = static_cast<sg::SGNode*>(children->objectAtIndex(i));
            if (node->getPosition().equals(SGPoint(640, 64))) {
                ++centreBoxes;
            }
            if (node->getPosition().y == 72) {
                bottomStrips.push_back(node);
            }
        }
        EXPECT_EQ(centreBoxes, c.centreWidth > 0 ? 1 : 0);
        auto* background = static_cast<sg::SGNode*>(children->objectAtIndex(0));
        EXPECT_EQ(background->getZOrder(), -1) << "the tiled grid behind everything";
        EXPECT_SIZE_EQ(background->getContentSize(), screenSize);
        ASSERT_EQ(bottomStrips.size(), 2u);
        for (sg::SGNode* strip : bottomStrips) {
            // With a centre box of 423 each strip is 640 - 120 - 211.5 = 308.5 wide; without one
            // they meet in the middle at 520 each.
            EXPECT_FLOAT_EQ(strip->getContentSize().width, 640 - 120 - c.centreWidth / 2);
            // The negative scale turns the picture upside down for use along the bottom edge.
            EXPECT_FLOAT_EQ(strip->getScaleY(), -1);
        }
        // The order of the list is that of the children, so it depends on which strip the builder
        // adds first.
        EXPECT_FLOAT_EQ(bottomStrips[0]->getPosition().x, 640 + c.centreWidth / 2) << "the mirrored one first";
        EXPECT_FLOAT_EQ(bottomStrips[1]->getPosition().x, 640 - c.centreWidth / 2);
    }
}

TEST_F(CCGInterfaceBuilderTest, GridWindowCentresItsColumns)
{
    EmptyTable source;
    sg::SGNode* screen = parent();
    // Three columns of 220 fill 660 of the 700 points; a fourth would not fit. The 40 left over
    // are split between both sides, which puts the grid at x 20.
    SGSize viewSize(700, 600);
    KVEGridView* grid = builder.createGridWindow(SGSize(1280, 720), screen, &source, &source, SGSize(220, 100),
                                                 SGSize(150, 57), SGSize(150, 57), SGSize(0, 0), viewSize, "CREW");
    EXPECT_EQ(grid->getColumns(), 3);
    EXPECT_POINT_EQ(grid->getPosition(), SGPoint(20, 60));
    EXPECT_EQ(grid->getCellOffsetX(), 5);
    // The source offers no items, so the layout above comes from the sizes alone.
    EXPECT_EQ(grid->getItemCount(), 0);
}

}  // namespace
