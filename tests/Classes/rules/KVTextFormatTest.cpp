// Texts formatted from the game's own formats: a name put in after "a" or
// "an" takes the article its first sound asks for, and nothing else changes.
#include <gtest/gtest.h>

#include <string>

#include "rules/KVPanelText.h"
#include "rules/KVTextFormat.h"

namespace {

TEST(KVTextFormatTest, ArticleBeforeAPutInNameFollowsItsSound)
{
    const struct {
        const char* format;
        const char* value;
        const char* expected;
    } cases[] = {
        {"competing with a %s Pirate who", "Alta Mesa", "competing with an Alta Mesa Pirate who"},
        {"competing with a %s Pirate who", "Clan Zivaz", "competing with a Clan Zivaz Pirate who"},
        {"A %s means opportunity.", "Independent", "An Independent means opportunity."},
        {"A %s means opportunity.", "Steel Song", "A Steel Song means opportunity."},
        {"carrying an %s Edict", "Templar Order", "carrying a Templar Order Edict"},
        {"carrying an %s Edict", "Ordo", "carrying an Ordo Edict"},
        {"a %s cruiser", "Union", "a Union cruiser"},
        {"a %s ally", "European", "a European ally"},
        {"a %s ally", "one", "a one ally"},
        {"a %s ally", "onerous", "an onerous ally"},
        {"a %s", "", "a "},
        // A value that begins with no word keeps the format's article.
        {"an %s cargo", "8-ton", "an 8-ton cargo"},
        {"a %s ship", "\"Iron Maw\"", "a \"Iron Maw\" ship"},
        {"(a %s)", "Engineer", "(an Engineer)"},
        // Only a standalone article before a conversion is touched.
        {"Data %s", "Uplink", "Data Uplink"},
        {"an Influence + %s test", "Wisdom", "an Influence + Wisdom test"},
        {"a Level %s weapon", "Orbital", "a Level Orbital weapon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatText(c.format, c.value), c.expected);
        EXPECT_EQ(panelText(c.format, c.value), c.expected);
        // The fillers of placeholder lists settle the article the same way.
        const std::string format = c.format;
        const size_t at = format.find("%s");
        std::string filled = format.substr(0, at);
        appendAfterArticle(filled, c.value);
        EXPECT_EQ(filled + format.substr(at + 2), c.expected);
    }
}

TEST(KVTextFormatTest, SeveralConversionsAndLongTexts)
{
    EXPECT_EQ(formatText("%s, a %s of %s, has been killed.", "Ilsa Vorn", "Agent", "Clan Veruva"),
              "Ilsa Vorn, an Agent of Clan Veruva, has been killed.");
    EXPECT_EQ(formatText("a %d", 8), "a 8");
    EXPECT_EQ(formatText("a %s + %s test: %d%%", "Electronics", "Wisdom", 40), "an Electronics + Wisdom test: 40%");
    const std::string longName(3000, 'x');
    EXPECT_EQ(formatText("a %s", ("O" + longName).c_str()), "an O" + longName);
}

}  // namespace
