/*
 * Runs tables of texts through the stages of bitmap font layout: decoding UTF-8, trimming, placing
 * glyphs, wrapping and aligning. The stages share one coordinate: a glyph's index is its position
 * in the UTF-16 text, and spans and shifts hold one entry per UTF-16 unit, line feeds included.
 * Wrapping gets its spans from a layout of the unwrapped text, so an error in placement shows up
 * in the wrapping rows too. The decoding, trimming and alignment tests need no font; the others
 * take theirs from the headless fixture and give up at once if it is null.
 */
#include "labels/SGBMFontLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BMFontTestSupport.h"

using namespace sg;
using sg::bmfonttest::describe;
using sg::bmfonttest::HeadlessFontFixture;

namespace {

// Readable failure output for UTF-16 texts.
std::string show(const std::u16string& text)
{
    // Plain ASCII goes through as it is, a line feed becomes a backslash and an n, and other units
    // become four hex digits, so U+FFFD shows as <FFFD>. Surrogates are shown one by one, not
    // joined into a code point.
    std::string out;
    for (char16_t c : text) {
        if (c == u'\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // Four hex digits, two brackets and the terminator need 7 bytes, so a 16-bit unit
            // fits. The cast is there because %X takes an unsigned int.
            char buffer[12];
            std::snprintf(buffer, sizeof buffer, "<%04X>", static_cast<unsigned int>(c));
            out += buffer;
        }
    }
    return out;
}

// Despite the parameter's name, some rows pass multi-byte UTF-8 and even ill-formed bytes. The
// text goes through the decoder under test, so expected indices count UTF-16 units: in an A, an
// emoji and a B, the B has index 3.
std::u16string u16(const char* ascii)
{
    return SGBMFontLayout::utf8ToUtf16(ascii);
}

}  // namespace

TEST(BMFontLayoutUTF8, DecodesWellFormedTextAndReplacesIllFormedBytes)
{
    struct Row {
        const char* label;
        std::string utf8;
        std::u16string utf16;
    };
    const Row rows[] = {
        {"ASCII", "AB c", u"AB c"},
        {"empty", "", u""},
        {"Latin-1 letters", "\xC3\xA9t\xC3\xA9 \xC3\xBC", u"\u00E9t\u00E9 \u00FC"},
        {"en dash", "a \xE2\x80\x93 b", u"a \u2013 b"},
        {"bullet", "\xE2\x80\xA2 item", u"\u2022 item"},
        {"ellipsis", "wait\xE2\x80\xA6", u"wait\u2026"},
        {"outside the basic plane: a surrogate pair", "\xF0\x9F\x98\x80!", u"\xD83D\xDE00!"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        // Ill-formed: each maximal broken sequence becomes one U+FFFD and the
        // text around it survives.
        {"lone continuation byte", "A\x80" "B", u"A\uFFFDB"},
        {"Latin-1 byte, not UTF-8", "caf\xE9!", u"caf\uFFFD!"},
        {"sequence cut short at the end", "ok\xE2\x80", u"ok\uFFFD"},
        {"sequence broken by ASCII", "\xE2\x80" "A", u"\uFFFDA"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"bytes never used", "\xF5\xFF" "z", u"\uFFFD\uFFFDz"},
        {"two broken sequences in a row", "\xE2\xE2\x80\xA6", u"\uFFFD\u2026"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(show(SGBMFontLayout::utf8ToUtf16(row.utf8)), show(row.utf16)) << row.label;
    }
}

TEST(BMFontLayoutText, WhitespaceAndTrimming)
{
    // The no-break spaces U+00A0 and U+202F count as whitespace here, while the zero width space
    // U+200B, in the next list, does not.
    for (char16_t c : {u'\t', u'\n', u'\v', u'\f', u'\r', u' ', u'\u0085', u'\u00A0', u'\u1680', u'\u2000',
                       u'\u200A', u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000'}) {
        EXPECT_TRUE(SGBMFontLayout::isWhitespace(c)) << static_cast<int>(c);
    }
    for (char16_t c : {u'a', u'\0', u'\u200B', u'\u2013', u'\u2026', u'\uFFFD', u'\u00E9'}) {
        EXPECT_FALSE(SGBMFontLayout::isWhitespace(c)) << static_cast<int>(c);
    }

    struct Row {
        std::u16string in;
        std::u16string out;
    };
    // Trimming looks at the whole trailing run of whitespace and drops everything in it but the
    // line feeds. In "one \t\n \n " the run holds two of them, so "one\n\n" is left. Whitespace
    // inside the text is not touched.
    const Row rows[] = {
        {u"one  \t", u"one"},
        {u"   ", u""},
        {u"", u""},
        {u"one\n  ", u"one\n"},  // the line feeds stay
        {u"one\n\n", u"one\n\n"},
        {u"one \n", u"one\n"},  // the spaces before them go
        {u"one \t\n \n ", u"one\n\n"},
        {u"a b", u"a b"},
    };
    for (const Row& row : rows) {
        // Trimming edits its argument in place, so it works on a copy and the row's input is still
        // there for the failure message.
        std::u16string text = row.in;
        SGBMFontLayout::trimTrailingWhitespace(text);
        EXPECT_EQ(show(text), show(row.out)) << show(row.in);
    }
}

namespace {

using BMFontLayoutTest = HeadlessFontFixture;

// An expected glyph. The index is the position in the UTF-16 text, not the count of glyphs placed,
// so it skips characters that have no glyph.
struct Centre {
    unsigned int index;
    float x;
    float y;
};

// The spans wrapping sees for a text laid out in the font, scale 1.
std::vector<SGBMGlyphSpan> spansFor(const std::u16string& text, const SGBMFontConfiguration* font)
{
    const SGBMTextLayout layout = SGBMFontLayout::layoutGlyphs(text, font, 1.0f, SGPointZero);
    // Characters without a placed glyph, such as line feeds and missing glyphs, keep the default
    // span, so the result always has one entry per character.
    std::vector<SGBMGlyphSpan> spans(text.size());
    for (const SGBMGlyphPlacement& glyph : layout.glyphs) {
        // The span is rebuilt from the centre, which already includes offset and kerning. A, 10
        // wide with its centre at 6, spans 1 to 11.
        const float half = glyph.rect.size.width * 0.5f;
        spans[glyph.index] = SGBMGlyphSpan{true, glyph.centre.x - half, glyph.centre.x + half};
    }
    return spans;
}

}  // namespace

TEST_F(BMFontLayoutTest, PlacesGlyphsWithOffsetsAdvancesKerningAndLines)
{
    // Centre x = pen + x offset + width / 2 + kerning; centre y = pen y +
    // line height - y offset - height / 2, the first line on top.
    struct Row {
        const char* label;
        const char* text;
        std::vector<Centre> centres;
        SGSize size;
    };
    // The numbers follow from the font's metrics. A has x offset 1, width 10 and advance 12; B has
    // x offset 0, width 8 and advance 9. In "AB" the centres are 0 + 1 + 5 = 6 and 12 + 0 + 4 =
    // 16, and the width is 12 + 9 = 21. Vertically, 20 - 3 - 6 = 11. In "abcde\tb" the pen stands
    // at 40, already a stop, so the tab moves it to 60 and b is centred at 64.
    const Row rows[] = {
        {"two glyphs", "AB", {{0, 6, 11}, {1, 16, 11}}, SGSize(21, 20)},
        {"line feed: A on the upper line", "A\nB", {{0, 6, 31}, {2, 4, 11}}, SGSize(12, 40)},
        {"a trailing line feed opens no line", "A\n", {{0, 6, 11}}, SGSize(12, 20)},
        {"two line feeds: a blank line between", "A\n\nB", {{0, 6, 51}, {3, 4, 11}}, SGSize(12, 60)},
        {"kerning (A, V) -2 moves V and what follows", "AVA", {{0, 6, 11}, {1, 15, 11}, {2, 26, 11}},
         SGSize(32, 20)},
        {"no kerning for (V, A)", "VA", {{0, 5, 11}, {1, 16, 11}}, SGSize(22, 20)},
        {"a missing glyph takes no room", "A?B", {{0, 6, 11}, {2, 16, 11}}, SGSize(21, 20)},
        {"a surrogate pair has no glyph", "A\xF0\x9F\x98\x80" "B", {{0, 6, 11}, {3, 16, 11}}, SGSize(21, 20)},
        {"ill-formed bytes take no room", "A\xFF\xC3" "B", {{0, 6, 11}, {3, 16, 11}}, SGSize(21, 20)},
        {"the space glyph advances", "a b", {{0, 4, 10}, {1, 8, 20}, {2, 17, 10}}, SGSize(21, 20)},
        {"a last glyph wider than its advance widens the text", "BQ", {{0, 4, 11}, {1, 15, 11}}, SGSize(21, 20)},
        {"a last glyph as wide as its advance does not", "BW", {{0, 4, 11}, {1, 39, 11}}, SGSize(69, 20)},
        {"Latin-1, en dash, bullet, ellipsis", "\xC3\xA9\xE2\x80\x93\xE2\x80\xA2\xE2\x80\xA6",
         {{0, 4, 12}, {1, 12, 9}, {2, 21, 10}, {3, 33, 5}}, SGSize(41, 20)},
        // Tab stops every four spaces (20): a tab widens the line, and the
        // text after it starts on the stop whatever lies before it.
        {"a tab moves on to the next stop", "a\tb", {{0, 4, 10}, {2, 24, 10}}, SGSize(28, 20)},
        {"two tabs: two stops", "a\t\tb", {{0, 4, 10}, {3, 44, 10}}, SGSize(48, 20)},
        {"text ending on a stop goes to the next", "abcde\tb",
         {{0, 4, 10}, {1, 12, 10}, {2, 20, 10}, {3, 28, 10}, {4, 36, 10}, {6, 64, 10}}, SGSize(68, 20)},
        {"a tab after a line feed counts from the line's start", "a\n\tb", {{0, 4, 30}, {3, 24, 10}},
         SGSize(28, 40)},
        {"no kerning across a tab", "A\tV", {{0, 6, 11}, {2, 25, 11}}, SGSize(30, 20)},
        {"only missing glyphs", "??", {}, SGSize(0, 20)},
        {"empty", "", {}, SGSize(0, 0)},
    };
    SGBMFontConfiguration* config = font();
    // Layout with a null font places nothing, so going on would only produce misleading failures
    // in the rows.
    ASSERT_NE(config, nullptr);
    for (const Row& row : rows) {
        const SGBMTextLayout layout = SGBMFontLayout::layoutGlyphs(u16(row.text), config, 1.0f, SGPointZero);
        // The loop below indexes both lists, so a wrong count has to end the test here.
        ASSERT_EQ(layout.glyphs.size(), row.centres.size()) << row.label;
        for (size_t g = 0; g < row.centres.size(); ++g) {
            EXPECT_EQ(layout.glyphs[g].index, row.centres[g].index) << row.label << " glyph " << g;
            EXPECT_FLOAT_EQ(layout.glyphs[g].centre.x, row.centres[g].x) << row.label << " glyph " << g;
            EXPECT_FLOAT_EQ(layout.glyphs[g].centre.y, row.centres[g].y) << row.label << " glyph " << g;
        }
        EXPECT_FLOAT_EQ(layout.contentSize.width, row.size.width) << row.label;
        EXPECT_FLOAT_EQ(layout.contentSize.height, row.size.height) << row.label;
    }
}

TEST_F(BMFontLayoutTest, RectsAndPositionsAreInPointsWithTheImageOffsetAdded)
{
    SGBMFontConfiguration* config = font();
    ASSERT_NE(config, nullptr);

    // B's rect starts at 12 + 3 = 15. The rect's origin is not where the glyph stands: A's rect
    // starts at 3, but its centre of 6 less half its width puts its left edge at 1.
    SGBMTextLayout layout = SGBMFontLayout::layoutGlyphs(u"AB", config, 1.0f, SGPoint(3, 4));
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(describe(layout.glyphs[0].rect), describe(SGRect(3, 4, 10, 12)));
    EXPECT_EQ(describe(layout.glyphs[1].rect), describe(SGRect(15, 4, 8, 12)));
    EXPECT_FLOAT_EQ(layout.glyphs[1].centre.x, 16);  // the offset moves the picture, not the glyph

    // Two pixels a point: everything halves, the offset stays in points.
    layout = SGBMFontLayout::layoutGlyphs(u"AB", config, 2.0f, SGPoint(3, 4));
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(describe(layout.glyphs[0].rect), describe(SGRect(3, 4, 5, 6)));
    EXPECT_EQ(describe(layout.glyphs[1].rect), describe(SGRect(9, 4, 4, 6)));
    EXPECT_FLOAT_EQ(layout.glyphs[0].centre.x, 3);
    EXPECT_FLOAT_EQ(layout.glyphs[0].centre.y, 5.5f);
    EXPECT_FLOAT_EQ(layout.glyphs[1].centre.x, 8);
    EXPECT_FLOAT_EQ(layout.contentSize.width, 10.5f);
    EXPECT_FLOAT_EQ(layout.contentSize.height, 10);

    // Without a font nothing is placed.
    layout = SGBMFontLayout::layoutGlyphs(u"AB", nullptr, 1.0f, SGPointZero);
    EXPECT_TRUE(layout.glyphs.empty());
}

TEST_F(BMFontLayoutTest, WrapsAtWhitespaceOrInsideWords)
{
    // Letters are 8 wide, the space 5: in "one two", t spans 29..37, w 37..45.
    struct Row {
        const char* label;
        const char* text;
        float width;
        bool withoutSpaces;
        std::u16string expected;
    };
    // A glyph crosses when its right edge lies beyond the width; ending exactly on it still fits,
    // so 53 holds "one two" and 36 does not hold the t that ends at 37. When breaking at
    // whitespace the whole word moves down, even if only a later letter crosses, as the w does at
    // 45 > 40. Inside words, f ends at 48 and opens the second line after five letters of 8, and a
    // wide first glyph gets no empty line before it.
    const Row rows[] = {
        {"the word that crosses moves down, the space goes", "one two", 40, false, u"one\ntwo"},
        {"just crossing at the first glyph", "one two", 36, false, u"one\ntwo"},
        {"fits exactly", "one two", 53, false, u"one two"},
        {"no width: no wrapping", "one two", kSGLabelAutomaticWidth, false, u"one two"},
        {"zero width: no wrapping", "one two", 0, false, u"one two"},
        {"three lines", "one two three", 40, false, u"one\ntwo\nthree"},
        {"the whitespace run before a break is trimmed", "one   two", 40, false, u"one\ntwo"},
        {"a word wider than the width stays whole", "abcdefghij", 40, false, u"abcdefghij"},
        {"a wide word after a short one moves down once", "ab abcdefghij", 40, false, u"ab\nabcdefghij"},
        {"explicit line feeds and blank lines stay", "one\n\ntwo three", 40, false, u"one\n\ntwo\nthree"},
        {"the space before a line feed goes when the next word overflows", "one \nabcdefghij", 40, false,
         u"one\nabcdefghij"},
        {"and before a blank line, which stays", "one \n \nabcdefghij", 40, false, u"one\n\nabcdefghij"},
        {"a line feed resets the measure", "one two\none two", 60, false, u"one two\none two"},
        {"a missing glyph rides along with its word", "one t?wo", 40, false, u"one\nt?wo"},
        {"without spaces: breaks at the crossing glyph", "abcdefghij", 40, true, u"abcde\nfghij"},
        {"without spaces: many lines", "abcdefghijklmnop", 24, true, u"abc\ndef\nghi\njkl\nmno\np"},
        {"without spaces: a glyph wider than the width stands alone", "aWb", 40, true, u"a\nW\nb"},
        {"without spaces: only wide glyphs", "WW", 40, true, u"W\nW"},
        {"without spaces: a wide first glyph", "Wa", 40, true, u"W\na"},
        {"without spaces: text that fits is left alone", "one two", 60, true, u"one two"},
    };
    SGBMFontConfiguration* config = font();
    ASSERT_NE(config, nullptr);
    for (const Row& row : rows) {
        const std::u16string text = u16(row.text);
        // The spans come from the text before wrapping, so x runs on past each new break and must
        // be measured from the start of the current line. In "one two three" the h ends at 74;
        // less the 29 where "two" begins that is 45, more than 40, so "three" moves down too.
        const std::u16string wrapped =
            SGBMFontLayout::wrapText(text, spansFor(text, config), row.width, row.withoutSpaces);
        EXPECT_EQ(show(wrapped), show(row.expected)) << row.label;
    }
}

// A line's shift is the room left between its last visible glyph and the content width: all of it
// for right alignment, half for centre. The second line ends at 60 of 100, so it moves by 40 or
// 20.
TEST(BMFontLayoutAlignment, ShiftsEachLineByWhereItsLastVisibleGlyphEnds)
{
    auto at = [](float right) { return SGBMGlyphSpan{true, right - 8, right}; };
    const SGBMGlyphSpan none;
    // "ab\ncd": the first line ends at 100, the second at 60; content 100.
    const std::u16string text = u"ab\ncd";
    // One span per character of the text, the third being the line feed, which has no glyph.
    const std::vector<SGBMGlyphSpan> spans{at(50), at(100), none, at(30), at(60)};

    struct Row {
        SGTextAlignment alignment;
        std::vector<float> shifts;
    };
    const Row rows[] = {
        {kSGTextAlignmentLeft, {0, 0, 0, 0, 0}},
        {kSGTextAlignmentCenter, {0, 0, 0, 20, 20}},
        {kSGTextAlignmentRight, {0, 0, 0, 40, 40}},
        {static_cast<SGTextAlignment>(7), {0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        const std::vector<float> shifts = SGBMFontLayout::alignmentShifts(text, spans, 100, row.alignment);
        ASSERT_EQ(shifts.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            EXPECT_FLOAT_EQ(shifts[i], row.shifts[i]) << "alignment " << row.alignment << " index " << i;
        }
    }

    // A line ending in characters without glyphs is measured to its last
    // visible glyph; an empty line or one of no glyphs moves nothing.
    const std::u16string ragged = u"ab??\n\n??\ncd";
    std::vector<SGBMGlyphSpan> raggedSpans(ragged.size());
    raggedSpans[0] = at(40);
    raggedSpans[1] = at(80);
    raggedSpans[9] = at(20);
    raggedSpans[10] = at(60);
    const std::vector<float> shifts =
        SGBMFontLayout::alignmentShifts(ragged, raggedSpans, 100, kSGTextAlignmentRight);
    const std::vector<float> expected{20, 20, 20, 20, 0, 0, 0, 0, 0, 40, 40};
    ASSERT_EQ(shifts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(shifts[i], expected[i]) << "index " << i;
    }
}
