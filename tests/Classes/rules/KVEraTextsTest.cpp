/*
 * Checks how the description of an era is put together from its number and the state of the story.
 * An EraStory carries the year, the standings of two rivals and a few story flags; eraParagraph
 * and eraEffectLines both read it, while eraHasTexts depends on the era number alone and must
 * agree with whether there are lines. A second test covers the conversion of turns to years and
 * the names that depend on the year.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/KVEraTexts.h"

namespace eratextstest {

// Each era's paragraph and effect lines follow the story and the date.
TEST(KVEraTextsTest, ParagraphAndLinesFollowTheStory)
{
    struct Case {
        const char* name;
        int era;
        EraStory story;
        const char* paragraph;  // a part of it
        size_t lines;
        const char* thirdIcon;  // empty: not checked
    };
    // Each story starts from the defaults and changes just what its row needs. In era 12 the rival
    // with the higher standing sets the third icon: 5 against 4 gives small_banner_1.png, while
    // equal defaults give icon_prop_rep.png. The resignation flag changes the paragraph instead.
    EraStory helped;
    helped.captainJoinedFounding = true;
    EraStory year300;
    year300.year = 300;
    EraStory year301;
    year301.year = 301;
    EraStory veZevivoAhead;
    veZevivoAhead.veZevivoStanding = 5;
    veZevivoAhead.zazureStanding = 4;
    veZevivoAhead.arbiterResigned = true;
    EraStory zazureAhead;
    zazureAhead.zazureStanding = 2;
    const std::vector<Case> cases = {
        {"the founding without the captain", 1, EraStory{}, "Arbiter Tamsyrel has overturned", 6, ""},
        {"the founding with the captain", 1, helped, "we stood beside Arbiter Tamsyrel", 6, ""},
        {"the early Coalition", 2, EraStory{}, "founded on Zadorud Iroze", 9, ""},
        {"the plague", 3, EraStory{}, "crimson pox are contagious", 9, ""},
        {"the Zizuviv plague: icons alone", 8, EraStory{}, "", 5, "icon_prop_credits.png"},
        {"year 300 is still the 3rd century", 9, year300, "The 3rd century since", 5, ""},
        {"year 301 is the 4th century", 9, year301, "The 4th century since", 5, ""},
        {"consolidation", 11, EraStory{}, "Divudo Law", 8, ""},
        {"dissension, nobody ahead", 12, EraStory{}, "calls for her resignation", 9, "icon_prop_rep.png"},
        {"dissension, Ve Zevivo ahead, the Arbiter gone", 12, veZevivoAhead, "has stepped down", 9,
         "small_banner_1.png"},
        {"dissension, Zazure ahead", 12, zazureAhead, "calls for her resignation", 9, "small_banner_4.png"},
        {"an era without texts", 5, EraStory{}, "", 0, ""},
        {"the Voveruzi return", 10, EraStory{}, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eraHasTexts(c.era), c.lines > 0);
        const std::string paragraph = eraParagraph(c.era, c.story);
        // Searching for an empty string succeeds in any text, so rows without a paragraph need an
        // exact comparison.
        if (c.paragraph[0] == '\0') {
            EXPECT_EQ(paragraph, "");
        } else {
            EXPECT_NE(paragraph.find(c.paragraph), std::string::npos) << paragraph;
        }
        const std::vector<EraLine> lines = eraEffectLines(c.era, c.story);
        // Has to stop the test on a mismatch, because lines[2] is read below.
        ASSERT_EQ(lines.size(), c.lines);
        for (const EraLine& line : lines) {
            EXPECT_FALSE(line.icon.empty());
            // Works both ways: lines of era 8 must have no text, and lines of the other eras must
            // have one.
            EXPECT_EQ(line.text.empty(), c.era == 8);
        }
        if (c.thirdIcon[0] != '\0') {
            EXPECT_EQ(lines[2].icon, c.thirdIcon);
        }
    }
}

// The game year and the name of the century era change at year 301.
TEST(KVEraTextsTest, TheCenturyTurnsAfterYear300)
{
    // The values fit 520 turns a year counted from year 210: 47319 / 520 is 90 in whole years,
    // giving 300, and 47320 / 520 is 91, giving 301.
    EXPECT_EQ(gameYear(46799), 299);
    EXPECT_EQ(gameYear(47319), 300);
    EXPECT_EQ(gameYear(47320), 301);
    EXPECT_EQ(eraRowName(9, 300), "3rd Century");
    EXPECT_EQ(eraRowName(9, 301), "4th Century");
    // The year has no effect on this era's name; it matters for era 9 above. An era without a name
    // gives UNKNOWN.
    EXPECT_EQ(eraRowName(1, 301), "Second Founding");
    EXPECT_EQ(eraRowName(6, 250), "UNKNOWN");
}

}  // namespace eratextstest
