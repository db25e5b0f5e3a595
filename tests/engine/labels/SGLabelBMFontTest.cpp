/*
 * Checks how a bitmap font label turns text into placed glyph sprites, by reading the sprites,
 * sizes and strings back from the label with nothing drawn. Most tests build a label through the
 * fixture from one small test font, change it through its setters and compare the outcome with
 * numbers worked out from that font's advances and boxes. A glyph sprite's tag is the index of its
 * character in the laid-out text, and this ties the string checks to the position checks. The last
 * two tests take generated fonts instead, check bounds rather than exact places, and are skipped
 * when those fonts do not load.
 */
#include "labels/SGLabelBMFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BMFontTestSupport.h"
#include "nodes/SGNodeRGBA.h"
#include "support/SGTestWants.h"

using namespace sg;
using sg::bmfonttest::describe;
using sg::bmfonttest::HeadlessLabel;

namespace {

// One expected sprite: the index of its character in the laid-out text, counted in UTF-16 units
// with line feeds included, and the sprite's centre in the label's own space, with y growing
// upwards from the lowest line.
struct Glyph {
    int index;
    float x;
    float y;
};

// Makes laid-out text printable for failure messages: a line feed becomes a visible \n and ASCII
// stays as it is. Any unit from 0x80 up becomes the same mark, so the result tells where such a
// character stands but not which one it is.
std::string showText(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        out += c == u'\n' ? std::string("\\n") : c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string("<?>");
    }
    return out;
}

// The tags of the label's visible glyph sprites, in order.
std::vector<int> visibleTags(SGLabelBMFont* label)
{
    std::vector<int> tags;
    // A label that has had no glyph yet may have no child array, so null counts as no children.
    SGArray* children = label->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        auto* child = static_cast<SGNode*>(children->objectAtIndex(i));
        if (child->isVisible()) {
            tags.push_back(child->getTag());
        }
    }
    // Child order need not follow the text, so the tags are sorted before they are compared with
    // lists written in text order.
    std::sort(tags.begin(), tags.end());
    return tags;
}

// Builds labels from the fixture's test font and compares their sprites with expected lists. Font,
// folder and path come from the base fixture.
class LabelBMFontTest : public sg::bmfonttest::HeadlessFontFixture {
protected:
    // Returns null when creation fails. The check here is an EXPECT because a googletest ASSERT
    // can't be used in a function that returns a value; a test that goes on to use the label
    // asserts on the pointer itself.
    HeadlessLabel* label(const char* text, float width = kSGLabelAutomaticWidth,
                         SGTextAlignment alignment = kSGTextAlignmentLeft)
    {
        HeadlessLabel* made = HeadlessLabel::create(text, fontPath, width, alignment);
        EXPECT_NE(made, nullptr) << text;
        return made;
    }

    // Compares the visible sprites with the list in both directions: each listed glyph must exist
    // at its place, and no unlisted one may be visible. The list must be in rising index order,
    // since it is compared with sorted tags. A failed ASSERT in here leaves this helper only; the
    // calling test runs on.
    void expectGlyphs(HeadlessLabel* made, const std::vector<Glyph>& glyphs, const std::string& what)
    {
        std::vector<int> tags;
        for (const Glyph& glyph : glyphs) {
            tags.push_back(glyph.index);
            SGSprite* sprite = made->glyph(glyph.index);
            ASSERT_NE(sprite, nullptr) << what << " index " << glyph.index;
            EXPECT_FLOAT_EQ(sprite->getPosition().x, glyph.x) << what << " index " << glyph.index;
            EXPECT_FLOAT_EQ(sprite->getPosition().y, glyph.y) << what << " index " << glyph.index;
        }
        EXPECT_EQ(visibleTags(made), tags) << what;
    }
};

}  // namespace

TEST_F(LabelBMFontTest, CreatedLabelHasTheDefaultsAndOneBatchedSpritePerGlyph)
{
    HeadlessLabel* made = label("AB");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(made->getAnchorPoint().y, 0.5f);
    // Half of the 21 x 20 content size, which the default anchor of 0.5 gives.
    EXPECT_FLOAT_EQ(made->getAnchorPointInPoints().x, 10.5f);
    EXPECT_FLOAT_EQ(made->getAnchorPointInPoints().y, 10.0f);
    EXPECT_EQ(made->getAlignment(), kSGTextAlignmentLeft);
    EXPECT_EQ(made->getWidth(), kSGLabelAutomaticWidth);
    EXPECT_FALSE(made->isLineBreakWithoutSpace());
    EXPECT_STREQ(made->getFntFile(), fontPath.c_str());
    EXPECT_EQ(made->getConfiguration(), font());
    EXPECT_STREQ(made->getString(), "AB");
    EXPECT_FLOAT_EQ(made->getContentSize().width, 21);
    EXPECT_FLOAT_EQ(made->getContentSize().height, 20);
    EXPECT_FALSE(made->isOpacityModifyRGB());  // the page texture is not premultiplied

    ASSERT_EQ(made->getChildrenCount(), 2u);
    // Each picture's place on the font page, as x, y, width and height.
    const char* rects[] = {"0 0 10 12", "12 0 8 12"};
    for (int i = 0; i < 2; ++i) {
        SGSprite* sprite = made->glyph(i);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getZOrder(), i);
        // The label is itself the batch node of its glyphs, so their quads sit in the label's own
        // texture atlas; two glyphs make two quads there.
        EXPECT_EQ(sprite->getBatchNode(), made);
        EXPECT_EQ(sprite->getAnchorPoint().x, 0.5f);
        EXPECT_EQ(describe(sprite->getTextureRect()), rects[i]);
        EXPECT_FLOAT_EQ(sprite->getContentSize().width, sprite->getTextureRect().size.width);
    }
    EXPECT_EQ(made->getTextureAtlas()->getTotalQuads(), 2u);
    // Kerning depends on the order of the pair: A before V closes up by 2, V before A is not
    // adjusted.
    EXPECT_EQ(made->kerningAmountForFirst('A', 'V'), -2);
    EXPECT_EQ(made->kerningAmountForFirst('V', 'A'), 0);
}

TEST_F(LabelBMFontTest, LaysOutLinesWrapsAndAligns)
{
    // The numbers follow from the font's metrics. A's box starts 1 after the pen, is 10 wide, and
    // its advance is 12, so its centre is at 1 + 5 = 6. B then starts at 12, is 8 wide, and has
    // its centre at 16; its advance of 9 ends the label at 21. For "AV" the pen stands at 12 - 2 =
    // 10 after kerning, which puts V's centre at 15. Each further line adds 20 to the height and
    // lifts the lines above it by 20.
    struct Row {
        const char* label;
        const char* text;
        float width;
        SGTextAlignment alignment;
        std::u16string laidOut;
        std::vector<Glyph> glyphs;
        SGSize size;
    };
    // Letters are 8 wide at y 10 on the lowest line; A and B sit at y 11.
    const Row rows[] = {
        {"one line", "AB", -1, kSGTextAlignmentLeft, u"AB", {{0, 6, 11}, {1, 16, 11}}, SGSize(21, 20)},
        {"two lines", "A\nB", -1, kSGTextAlignmentLeft, u"A\nB", {{0, 6, 31}, {2, 4, 11}}, SGSize(12, 40)},
        {"kerning", "AV", -1, kSGTextAlignmentLeft, u"AV", {{0, 6, 11}, {1, 15, 11}}, SGSize(20, 20)},
        {"centred: each line on the middle of the widest", "AB\nA", -1, kSGTextAlignmentCenter, u"AB\nA",
         {{0, 6.5f, 31}, {1, 16.5f, 31}, {3, 11, 11}}, SGSize(21, 40)},
        {"right aligned", "AB\nA", -1, kSGTextAlignmentRight, u"AB\nA",
         {{0, 7, 31}, {1, 17, 31}, {3, 16, 11}}, SGSize(21, 40)},
        {"wrapped", "one two", 40, kSGTextAlignmentLeft, u"one\ntwo",
         {{0, 4, 30}, {1, 12, 30}, {2, 20, 30}, {4, 4, 10}, {5, 12, 10}, {6, 20, 10}}, SGSize(24, 40)},
        // A's box ends at 25, its advance at 26: the line holds, and the
        // label's width runs on to the advance.
        {"wrapped on the glyphs' own edges, not their advances", "B A", 25, kSGTextAlignmentLeft, u"B A",
         {{0, 4, 11}, {1, 9, 20}, {2, 20, 11}}, SGSize(26, 20)},
        {"wrapped and centred", "one twoo", 40, kSGTextAlignmentCenter, u"one\ntwoo",
         {{0, 8, 30}, {1, 16, 30}, {2, 24, 30}, {4, 4, 10}, {5, 12, 10}, {6, 20, 10}, {7, 28, 10}},
         SGSize(32, 40)},
        {"wrapped and right aligned", "one twoo", 40, kSGTextAlignmentRight, u"one\ntwoo",
         {{0, 12, 30}, {1, 20, 30}, {2, 28, 30}, {4, 4, 10}, {5, 12, 10}, {6, 20, 10}, {7, 28, 10}},
         SGSize(32, 40)},
        {"missing glyphs are skipped, later ones still placed", "A?B", -1, kSGTextAlignmentLeft, u"A?B",
         {{0, 6, 11}, {2, 16, 11}}, SGSize(21, 20)},
        {"a missing last glyph does not upset right alignment", "AB?\nA", -1, kSGTextAlignmentRight, u"AB?\nA",
         {{0, 7, 31}, {1, 17, 31}, {4, 16, 11}}, SGSize(21, 40)},
        {"ill-formed UTF-8 is replaced, the rest shows", "A\xFF" "B", -1, kSGTextAlignmentLeft, u"A\uFFFDB",
         {{0, 6, 11}, {2, 16, 11}}, SGSize(21, 20)},
        {"Latin-1, en dash, bullet, ellipsis", "\xC3\xA9\xE2\x80\x93\xE2\x80\xA2\xE2\x80\xA6", -1,
         kSGTextAlignmentLeft, u"\u00E9\u2013\u2022\u2026", {{0, 4, 12}, {1, 12, 9}, {2, 21, 10}, {3, 33, 5}},
         SGSize(41, 20)},
        {"empty", "", -1, kSGTextAlignmentLeft, u"", {}, SGSize(0, 0)},
    };
    for (const Row& row : rows) {
        HeadlessLabel* made = label(row.text, row.width, row.alignment);
        ASSERT_NE(made, nullptr) << row.label;
        // Wrapping shows up here as a line feed in place of a space: "one two" needs 6 * 8 for its
        // letters and 5 for the space, 53 in all, which is over 40.
        EXPECT_EQ(showText(made->getLaidOutString()), showText(row.laidOut)) << row.label;
        // The label hands back the text as it was given, without the line feeds that wrapping put
        // in and with ill-formed bytes unchanged.
        EXPECT_STREQ(made->getString(), row.text) << row.label;
        // Alignment shifts a line by the gap between the label's width and the right edge of the
        // line's last drawn glyph, not its advance. In "AB\nA" the label is 21 wide and the lines'
        // glyphs end at 20 and 11: right alignment shifts them by 1 and 10, so A goes from 6 to 7
        // and to 16, and centring shifts by half of that, 0.5 and 5. A space counts as a visible
        // sprite, hence index 1 in "B A".
        expectGlyphs(made, row.glyphs, row.label);
        EXPECT_FLOAT_EQ(made->getContentSize().width, row.size.width) << row.label;
        EXPECT_FLOAT_EQ(made->getContentSize().height, row.size.height) << row.label;
    }
}

TEST_F(LabelBMFontTest, UTF8GlyphsUseTheirOwnPictures)
{
    // Eleven bytes of UTF-8 decode to four characters, so the sprites are numbered 0 to 3 by
    // character and not by byte.
    HeadlessLabel* made = label("\xC3\xA9\xE2\x80\x93\xE2\x80\xA2\xE2\x80\xA6");
    ASSERT_NE(made, nullptr);
    const char* rects[] = {"44 0 6 14", "52 0 8 2", "62 0 4 4", "68 0 14 2"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(made->glyph(i), nullptr);
        EXPECT_EQ(describe(made->glyph(i)->getTextureRect()), rects[i]) << i;
    }
}

TEST_F(LabelBMFontTest, BreakingWithoutSpacesNeverStallsOnAGlyphWiderThanTheWidth)
{
    HeadlessLabel* made = label("aWb", 40);
    ASSERT_NE(made, nullptr);
    // The setter lays the text out again by itself; no setString is needed for the new breaks to
    // appear.
    made->setLineBreakWithoutSpace(true);
    EXPECT_EQ(showText(made->getLaidOutString()), "a\\nW\\nb");
    // Each on its own line, the wide glyph alone on the middle one.
    expectGlyphs(made, {{0, 4, 50}, {2, 30, 31}, {4, 4, 10}}, "aWb");

    // Each W is too wide even for an empty line. It must still be placed there and the layout move
    // on, or the breaking would never get past it.
    made->setString("WWW");
    EXPECT_EQ(showText(made->getLaidOutString()), "W\\nW\\nW");
    // With breaking at spaces there is no place to break "WWW", so it stays on one line although
    // it runs past the width of 40.
    made->setLineBreakWithoutSpace(false);
    EXPECT_EQ(showText(made->getLaidOutString()), "WWW");
}

TEST_F(LabelBMFontTest, SetStringReusesGlyphSpritesAndHidesTheRest)
{
    HeadlessLabel* made = label("ABAB");
    ASSERT_NE(made, nullptr);
    // Kept to compare addresses later: the same pointer at the same index means the sprite was
    // reused and not made again.
    std::vector<SGSprite*> sprites;
    for (int i = 0; i < 4; ++i) {
        sprites.push_back(made->glyph(i));
    }

    made->setString("AB");
    EXPECT_STREQ(made->getString(), "AB");
    // The two spare sprites stay as hidden children, so the child count does not drop with the
    // text.
    EXPECT_EQ(made->getChildrenCount(), 4u);
    EXPECT_EQ(visibleTags(made), (std::vector<int>{0, 1}));
    EXPECT_EQ(made->glyph(0), sprites[0]);
    EXPECT_FLOAT_EQ(made->getContentSize().width, 21);

    // Longer again: the old sprites come back, one more is added.
    made->setString("ABABA");
    EXPECT_EQ(made->getChildrenCount(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(made->glyph(i), sprites[static_cast<size_t>(i)]) << i;
    }
    EXPECT_EQ(visibleTags(made), (std::vector<int>{0, 1, 2, 3, 4}));

    // A line feed where a glyph used to be hides that glyph's sprite.
    made->setString("A\nAB");
    // Index 1 is now the line feed and index 4 is past the end of the text, so both of those
    // sprites are hidden.
    EXPECT_EQ(visibleTags(made), (std::vector<int>{0, 2, 3}));
    expectGlyphs(made, {{0, 6, 31}, {2, 6, 11}, {3, 16, 11}}, "A\\nAB");

    // The same text again still lays out again.
    made->glyph(0)->setPosition(SGPoint(100, 100));
    made->setString("A\nAB");
    EXPECT_FLOAT_EQ(made->glyph(0)->getPosition().x, 6);

    // Without updating, the text is laid out as it stands and the user's
    // text is kept.
    made->setWidth(20);
    made->setString("one two", false);
    EXPECT_EQ(showText(made->getLaidOutString()), "one two");
    EXPECT_STREQ(made->getString(), "A\nAB");

    // A null string is taken as an empty one: the glyphs are hidden and the size drops to zero in
    // both directions.
    made->setCString(nullptr);
    EXPECT_STREQ(made->getString(), "");
    EXPECT_TRUE(visibleTags(made).empty());
    EXPECT_FLOAT_EQ(made->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(made->getContentSize().height, 0);

    // The UTF-16 overload, with updating on, brings the hidden sprites back.
    made->setString(u"AB", true);
    EXPECT_EQ(visibleTags(made), (std::vector<int>{0, 1}));
}

TEST_F(LabelBMFontTest, WidthAlignmentAndScaleLayTheTextOutAgain)
{
    HeadlessLabel* made = label("one two");
    ASSERT_NE(made, nullptr);
    // 53 does not fit in 40, so the text breaks at its space.
    made->setWidth(40);
    EXPECT_EQ(showText(made->getLaidOutString()), "one\\ntwo");
    made->setWidth(kSGLabelAutomaticWidth);
    EXPECT_EQ(showText(made->getLaidOutString()), "one two");

    // Wrapping measures in scaled units: at scale 2 the text needs 106.
    made->setWidth(80);
    EXPECT_EQ(showText(made->getLaidOutString()), "one two");
    made->setScale(2.0f);
    EXPECT_EQ(showText(made->getLaidOutString()), "one\\ntwo");
    made->setScaleX(1.0f);
    EXPECT_EQ(showText(made->getLaidOutString()), "one two");
    made->setScaleY(3.0f);  // the height plays no part
    EXPECT_EQ(showText(made->getLaidOutString()), "one two");

    made->setWidth(40);
    made->setAlignment(kSGTextAlignmentRight);
    made->setString("one twoo");
    // Right aligned, "one" ends at 24 under a label as wide as "twoo", 32, so its first letter
    // moves by 8, from 4 to 12.
    EXPECT_FLOAT_EQ(made->glyph(0)->getPosition().x, 12);
    made->setAlignment(kSGTextAlignmentLeft);
    EXPECT_FLOAT_EQ(made->glyph(0)->getPosition().x, 4);

    made->setAnchorPoint(SGPoint(0, 0));
    EXPECT_FLOAT_EQ(made->getAnchorPointInPoints().x, 0);
    // Moving the anchor leaves the line break where it was.
    EXPECT_EQ(showText(made->getLaidOutString()), "one\\ntwoo");
}

TEST_F(LabelBMFontTest, TheAnchorMovesOnlyTheAnchorInPoints)
{
    HeadlessLabel* made = label("one twoo", 40, kSGTextAlignmentRight);
    ASSERT_NE(made, nullptr);
    // Writes each visible glyph as tag@x,y, so that one comparison covers both which glyphs are
    // shown and where they stand.
    const auto positions = [made]() {
        std::vector<std::string> out;
        for (int tag : visibleTags(made)) {
            const SGPoint p = made->glyph(tag)->getPosition();
            out.push_back(std::to_string(tag) + "@" + std::to_string(p.x) + "," + std::to_string(p.y));
        }
        return out;
    };
    const std::vector<std::string> laidOut = positions();
    const SGSize size = made->getContentSize();
    ASSERT_GT(size.width, 0);
    ASSERT_EQ(showText(made->getLaidOutString()), "one\\ntwoo");

    // The label is 32 x 40 here, so an anchor of (0.5, 0) must give (16, 0) in points while
    // glyphs, text and size stay as first laid out.
    for (const SGPoint anchor : {SGPoint(0, 0), SGPoint(1, 1), SGPoint(0.5f, 0), SGPoint(0, 1), SGPoint(0.5f, 0.5f)}) {
        made->setAnchorPoint(anchor);
        EXPECT_EQ(positions(), laidOut) << anchor.x << "," << anchor.y;
        EXPECT_EQ(showText(made->getLaidOutString()), "one\\ntwoo");
        EXPECT_FLOAT_EQ(made->getContentSize().width, size.width);
        EXPECT_FLOAT_EQ(made->getContentSize().height, size.height);
        EXPECT_FLOAT_EQ(made->getAnchorPointInPoints().x, anchor.x * size.width);
        EXPECT_FLOAT_EQ(made->getAnchorPointInPoints().y, anchor.y * size.height);
    }

    // A new text keeps the anchor and moves the anchor in points with its size.
    made->setAnchorPoint(SGPoint(1, 0.5f));
    made->setString("one");
    const SGSize shorter = made->getContentSize();
    EXPECT_LT(shorter.width, size.width);
    EXPECT_FLOAT_EQ(made->getAnchorPointInPoints().x, shorter.width);
    EXPECT_FLOAT_EQ(made->getAnchorPointInPoints().y, shorter.height * 0.5f);
}

TEST_F(LabelBMFontTest, ColourAndOpacityReachEveryGlyph)
{
    HeadlessLabel* made = label("AB");
    ASSERT_NE(made, nullptr);
    // Both cascade flags are off on a new label, yet its colour and opacity must still reach the
    // glyphs below.
    EXPECT_FALSE(made->isCascadeColorEnabled());
    EXPECT_FALSE(made->isCascadeOpacityEnabled());

    made->setColor(sgColor3B{200, 100, 50});
    made->setOpacity(128);
    EXPECT_EQ(made->getColor(), (sgColor3B{200, 100, 50}));
    EXPECT_EQ(made->getDisplayedColor(), (sgColor3B{200, 100, 50}));
    EXPECT_EQ(made->getOpacity(), 128);
    EXPECT_EQ(made->getDisplayedOpacity(), 128);
    made->setString("ABA");  // the new glyph takes the label's values too
    for (int i = 0; i < 3; ++i) {
        SGSprite* sprite = made->glyph(i);
        EXPECT_EQ(sprite->getDisplayedColor(), (sgColor3B{200, 100, 50})) << i;
        EXPECT_EQ(sprite->getDisplayedOpacity(), 128) << i;
        // The vertex colour holds the plain colour with the opacity as alpha, since the label's
        // premultiply flag is still off.
        EXPECT_EQ(sprite->getQuad().bl.colors, (sgColor4B{200, 100, 50, 128})) << i;
    }

    // Premultiplying follows the label's flag, for old glyphs and new ones.
    made->setOpacityModifyRGB(true);
    made->setString("ABAB");
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(made->glyph(i)->isOpacityModifyRGB()) << i;
        // Each channel is scaled by 128 / 255: 200 gives 100, 100 gives 50 and 50 gives 25. The
        // alpha stays 128.
        EXPECT_EQ(made->glyph(i)->getQuad().bl.colors, (sgColor4B{100, 50, 25, 128})) << i;
    }
}

TEST_F(LabelBMFontTest, ColourCascadesFromACascadingParent)
{
    SGNodeRGBA* parent = SGNodeRGBA::create();
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    parent->setColor(sgColor3B{128, 255, 0});
    parent->setOpacity(102);
    HeadlessLabel* made = label("AB");
    ASSERT_NE(made, nullptr);
    parent->addChild(made);

    made->setColor(sgColor3B{255, 200, 255});
    made->setOpacity(255);
    EXPECT_EQ(made->getColor(), (sgColor3B{255, 200, 255}));
    // Displayed values are the product of parent and label over 255: red 128 * 255 / 255 = 128,
    // green 255 * 200 / 255 = 200, blue 0. The label's own colour, read by getColor, is left
    // alone.
    EXPECT_EQ(made->getDisplayedColor(), (sgColor3B{128, 200, 0}));
    EXPECT_EQ(made->getDisplayedOpacity(), 102);
    EXPECT_EQ(made->glyph(1)->getDisplayedColor(), (sgColor3B{128, 200, 0}));
    EXPECT_EQ(made->glyph(1)->getDisplayedOpacity(), 102);

    // The parent's later changes flow down to the glyphs.
    parent->setColor(sgColor3B{255, 255, 255});
    parent->setOpacity(255);
    EXPECT_EQ(made->glyph(0)->getDisplayedColor(), (sgColor3B{255, 200, 255}));
    EXPECT_EQ(made->glyph(0)->getDisplayedOpacity(), 255);

    // A label that does not listen to its parent still tints its glyphs.
    parent->setColor(sgColor3B{0, 0, 0});
    made->setCascadeColorEnabled(false);
    made->setCascadeOpacityEnabled(false);
    made->setColor(sgColor3B{10, 20, 30});
    made->setOpacity(40);
    EXPECT_EQ(made->getDisplayedColor(), (sgColor3B{10, 20, 30}));
    EXPECT_EQ(made->glyph(0)->getDisplayedColor(), (sgColor3B{10, 20, 30}));
    EXPECT_EQ(made->glyph(0)->getDisplayedOpacity(), 40);

    // A parent that does not cascade is not listened to.
    SGNodeRGBA* plain = SGNodeRGBA::create();
    plain->setColor(sgColor3B{0, 0, 0});
    HeadlessLabel* other = label("A");
    plain->addChild(other);
    other->setColor(sgColor3B{90, 90, 90});
    EXPECT_EQ(other->glyph(0)->getDisplayedColor(), (sgColor3B{90, 90, 90}));
}

TEST_F(LabelBMFontTest, FontsThatCannotLoadGiveNoLabel)
{
    // The log goes to standard output. Googletest allows one capture at a time, so each must be
    // fetched before the next one starts.
    testing::internal::CaptureStdout();
    EXPECT_EQ(SGLabelBMFont::create("AB", (folder + "absent.fnt").c_str()), nullptr);
    const std::string absentLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(absentLog.find("absent.fnt"), std::string::npos) << absentLog;

    // The page image named by the font does not exist: refused with a
    // message, before any GL is needed.
    testing::internal::CaptureStdout();
    // The same font file serves the headless labels of the other tests, so it is the page image
    // and not the font text that stops this one.
    EXPECT_EQ(SGLabelBMFont::create("AB", fontPath.c_str()), nullptr);
    const std::string pageLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(pageLog.find("page.png"), std::string::npos) << pageLog;

    // A page image that is not an image at all.
    sgtest::writeText(folder + "page.png", "not a PNG");
    testing::internal::CaptureStdout();
    EXPECT_EQ(SGLabelBMFont::create("AB", fontPath.c_str(), 200), nullptr);
    // The text is not checked, but the capture still has to be ended.
    testing::internal::GetCapturedStdout();
}

TEST_F(LabelBMFontTest, ALabelWithoutAFontShowsNothing)
{
    // Made with new rather than a create function, so the test owns the reference and gives it up
    // with release at the end.
    auto* bare = new SGLabelBMFont();
    ASSERT_TRUE(bare->init());
    EXPECT_STREQ(bare->getString(), "");
    EXPECT_STREQ(bare->getFntFile(), "");
    // The text is kept although there is no font to make glyphs from.
    bare->setString("AB");
    EXPECT_STREQ(bare->getString(), "AB");
    EXPECT_EQ(bare->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(bare->getContentSize().width, 0);
    // No expectation follows these two calls; they check that laying out again without a font
    // returns normally.
    bare->setWidth(10);
    bare->setAlignment(kSGTextAlignmentCenter);
    bare->release();
}

TEST_F(LabelBMFontTest, LabelsShareTheCachedFontAndOutliveItsPurge)
{
    HeadlessLabel* first = label("A");
    HeadlessLabel* second = label("B");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Compares addresses: both labels use one parsed font.
    EXPECT_EQ(first->getConfiguration(), second->getConfiguration());

    // Empties the font cache while two labels still hold the parsed font.
    SGLabelBMFont::purgeCachedData();
    EXPECT_EQ(first->getConfiguration()->getCommonHeight(), 20);  // still held by the label
    first->setString("AV");
    // 12 - 2 for kerning, plus 5 to V's centre: advances and kerning are still read from the font
    // the label holds.
    EXPECT_FLOAT_EQ(first->glyph(1)->getPosition().x, 15);
    HeadlessLabel* third = label("A");
    // The first label keeps the old font alive, so the newly parsed one can't come to lie at the
    // same address and the comparison is reliable.
    EXPECT_NE(third->getConfiguration(), first->getConfiguration());  // parsed anew
}

TEST_F(LabelBMFontTest, GeneratedFontWrapsAParagraphInsideItsWidth)
{
    const char* fontName = "fonts/kv2_font_body.fnt";
    if (FNTConfigLoadFile(fontName) == nullptr) {
        SG_SKIP_FOR_WANT_OF("bitmap fonts not generated in this build");
    }
    const char* text =
        "Your ship docks at the station \xE2\x80\x93 fuel, repairs and rumours \xE2\x80\xA2 "
        "the caf\xC3\xA9 owner waves\xE2\x80\xA6 Trade is slow this cycle, but the pirates are not.";
    constexpr float kWidth = 300;
    HeadlessLabel* made = HeadlessLabel::create(text, fontName, kWidth, kSGTextAlignmentCenter);
    ASSERT_NE(made, nullptr);

    // Only line feeds were added, in place of spaces.
    std::u16string joined = made->getLaidOutString();
    std::replace(joined.begin(), joined.end(), u'\n', u' ');
    std::u16string original = SGBMFontLayout::utf8ToUtf16(text);
    // Drops the spaces from both strings, so the comparison covers the other characters and their
    // order, and not how many spaces were given up at a break.
    auto squeeze = [](std::u16string s) {
        s.erase(std::remove(s.begin(), s.end(), u' '), s.end());
        return s;
    };
    EXPECT_EQ(squeeze(joined), squeeze(original));
    const auto lines = std::count(made->getLaidOutString().begin(), made->getLaidOutString().end(), u'\n') + 1;
    EXPECT_GE(lines, 3);
    // Height depends on the number of lines alone: one common line height each, however tall the
    // glyphs are.
    EXPECT_FLOAT_EQ(made->getContentSize().height,
                    static_cast<float>(lines * made->getConfiguration()->getCommonHeight()));

    // Every glyph sits inside the width and inside the label, centred lines
    // included; the special characters all have glyphs.
    const std::u16string& laidOut = made->getLaidOutString();
    // The index into the laid-out text is also the sprite's tag, so each character can be checked
    // against its own glyph. Spaces must have a visible sprite too; line feeds must not.
    for (size_t i = 0; i < laidOut.size(); ++i) {
        SGSprite* sprite = made->glyph(static_cast<int>(i));
        const bool shown = sprite != nullptr && sprite->isVisible();
        if (laidOut[i] == u'\n') {
            EXPECT_FALSE(shown) << i;
            continue;
        }
        ASSERT_TRUE(shown) << "character " << i << " has no glyph";
        // A glyph's position is its centre, so its edges lie half its width to either side.
        const float left = sprite->getPosition().x - sprite->getContentSize().width * 0.5f;
        const float right = sprite->getPosition().x + sprite->getContentSize().width * 0.5f;
        // A glyph may reach up to 2 to the left of the label's edge; on the right the margin
        // covers float rounding only.
        EXPECT_GE(left, -2.0f) << i;
        EXPECT_LE(right, kWidth + 0.01f) << i;
        EXPECT_LE(right, made->getContentSize().width + 0.01f) << i;
    }
    EXPECT_LE(made->getContentSize().width, kWidth + 0.01f);
}

// Wrapping measures each line from its first glyph's left edge to its last
// glyph's right edge: no wrapped line of the shipped fonts reaches past its
// width, at every width near the one asked.
TEST_F(LabelBMFontTest, WrappedLinesKeepTheirGlyphsInsideTheWidth)
{
    struct Case {
        const char* font;
        float width;
        const char* text;
    };
    const Case cases[] = {
        {"fonts/kv2_body_small_blue.fnt", 340, "Razizad credits spend the same as anyone's. The spice hall is open."},
        {"fonts/kv2_font_body.fnt", 120, "Wages paid, spirits lifted, and a round for the gunners."},
    };
    for (const Case& c : cases) {
        if (FNTConfigLoadFile(c.font) == nullptr) {
            SG_SKIP_FOR_WANT_OF("bitmap fonts not generated in this build");
        }
        // Tries twelve widths per case in steps of 1, for example 340 down to 329, because a
        // different word can end up last on a line at each.
        for (float width = c.width; width > c.width - 12; width -= 1.0f) {
            HeadlessLabel* made = HeadlessLabel::create(c.text, c.font, width, kSGTextAlignmentLeft);
            ASSERT_NE(made, nullptr);
            const std::u16string& laidOut = made->getLaidOutString();
            // Without a line feed nothing was wrapped, and the check on the lines would prove
            // nothing.
            ASSERT_NE(laidOut.find(u'\n'), std::u16string::npos) << c.text << " at " << width;
            bool lineStarted = false;
            // Left edge of the line's first visible glyph. Measuring from there rather than from 0
            // leaves the glyph's own offset out of the line's length.
            float lineLeft = 0.0f;
            for (size_t i = 0; i < laidOut.size(); ++i) {
                if (laidOut[i] == u'\n') {
                    lineStarted = false;
                    continue;
                }
                SGSprite* sprite = made->glyph(static_cast<int>(i));
                if (sprite == nullptr || !sprite->isVisible()) {
                    continue;
                }
                const float half = sprite->getContentSize().width * 0.5f;
                if (!lineStarted) {
                    lineStarted = true;
                    lineLeft = sprite->getPosition().x - half;
                }
                // Checked for each visible glyph and not just the last of the line, so a failure
                // names the first character that sticks out.
                EXPECT_LE(sprite->getPosition().x + half - lineLeft, width + 0.01f)
                    << c.text << " at " << width << ", character " << i;
            }
        }
    }
}
