// Texts formatted from the game's own formats: a name put in after "a" or
// "an" takes the article its first sound asks for, a thing counted by a
// number put in takes the form its count asks for, and nothing else changes.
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

TEST(KVTextFormatTest, CountedThingFollowsItsCount)
{
    const struct {
        const char* format;
        int count;
        const char* expected;
    } cases[] = {
        // Written for one, counted more; written for more, counted one.
        {"Repair %d item for $3.", 2, "Repair 2 items for $3."},
        {"Repair %d item for $3.", 1, "Repair 1 item for $3."},
        {"Close range to 2 for %d Reactor Points.", 1, "Close range to 2 for 1 Reactor Point."},
        {"Close range to 2 for %d Reactor Points.", 3, "Close range to 2 for 3 Reactor Points."},
        {"We have looted %d units of Luxury Rations.", 1, "We have looted 1 unit of Luxury Rations."},
        {"We have looted %d units of Luxury Rations.", 0, "We have looted 0 units of Luxury Rations."},
        // Only a count of one takes the singular: 11, 21 and 101 end in a 1
        // and count many, a zero-padded 1 still counts one.
        {"We have looted %d units of Luxury Rations.", 11, "We have looted 11 units of Luxury Rations."},
        {"Repair %d item for $3.", 21, "Repair 21 items for $3."},
        {"Repair %d item for $3.", 11, "Repair 11 items for $3."},
        {"Successfully made %d Hyperwarp Jumps", 101, "Successfully made 101 Hyperwarp Jumps"},
        {"for %d Turns;", -21, "for -21 Turns;"},
        {"(%03d Stashes)", 1, "(001 Stash)"},
        {"versus opposition's 1 Strong and %d Standard Dice.", 1, "versus opposition's 1 Strong and 1 Standard Die."},
        {"Successfully made %d Hyperwarp Jumps", 1, "Successfully made 1 Hyperwarp Jump"},
        {"for %d Turns;", -1, "for -1 Turn;"},
        {"(%02d Stash)", 2, "(02 Stashes)"},
        {"%d Medical Supplies Available", 1, "1 Medical Supply Available"},
        {"No recruits to fill %d empty bunks.", 1, "No recruits to fill 1 empty bunk."},
        {"%d UNITS", 1, "1 UNIT"},
        {"%d%% of units", 1, "1% of units"},
        // A number that names a size, a level or a part keeps the words after it.
        {"%d Jump Hyperwarp Course Plotted.", 4, "4 Jump Hyperwarp Course Plotted."},
        {"+%d Jump Cost, ", 2, "+2 Jump Cost, "},
        {"a Level %d weapon", 3, "a Level 3 weapon"},
        {"joined by Level %d Officers", 1, "joined by Level 1 Officers"},
        {"%d mission-critical packages", 2, "2 mission-critical packages"},
        {"wrote %d time(s)", 2, "wrote 2 time(s)"},
        {"%d/5 Skill pts assigned", 1, "1/5 Skill pts assigned"},
        // Words that are not a counted thing, or not whole, are left alone.
        {"%d Morale", 1, "1 Morale"},
        {"%d Ship Ops", 2, "2 Ship Ops"},
        {"%d component damage", 2, "2 component damage"},
        {"%d unitary", 2, "2 unitary"},
        {"%dunits", 1, "1units"},
        {"%x units", 1, "1 units"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatText(c.format, c.count), c.expected);
        EXPECT_EQ(panelText(c.format, c.count), c.expected);
    }
    // The thing follows its own count, wherever the text puts it, after a
    // name that settled its article too.
    EXPECT_EQ(formatText("Sold %d units of %s to a %s for %d items.", 1, "Grain", "Ordo", 4),
              "Sold 1 unit of Grain to an Ordo for 4 items.");
    EXPECT_EQ(formatText("%d %s", 1, "empty beds"), "1 empty bed");
    // A name put in between a count and its thing is passed over; a name
    // that is no counted thing leaves the words after it alone.
    const struct {
        const char* format;
        int count;
        const char* name;
        const char* expected;
    } named[] = {
        {"%d %s Systems", 1, "Independent", "1 Independent System"},
        {"%d %s Systems", 3, "Independent", "3 Independent Systems"},
        {"%d %s System", 2, "Steel Song", "2 Steel Song Systems"},
        {"%d %s Systems", 11, "Alta Mesa", "11 Alta Mesa Systems"},
        {"%d %s Morale", 1, "Crew", "1 Crew Morale"},
        {"%d %s, 4 Systems", 1, "Crew", "1 Crew, 4 Systems"},
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatText(c.format, c.count, c.name), c.expected);
    }
}

// A text put in empty leaves no second blank where it stood between two;
// blanks the format writes itself stay.
TEST(KVTextFormatTest, AnEmptyTextPutInLeavesOneBlank)
{
    const struct {
        const char* format;
        const char* value;
        const char* expected;
    } cases[] = {
        {"complete 12%% to our %s ship components.", "", "complete 12% to our ship components."},
        {"complete 12%% to our %s ship components.", "Reactor", "complete 12% to our Reactor ship components."},
        {"a %s ship", "", "a ship"},
        {"(%s) and more", "", "() and more"},
        {"%s ship", "", " ship"},
        {"12%% Dmg  x  %s", "", "12% Dmg  x  "},
        {"12%% Dmg  x  %s $3", "", "12% Dmg  x  $3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatText(c.format, c.value), c.expected);
    }
    EXPECT_EQ(formatText("%d %s Systems", 1, ""), "1 System");
    EXPECT_EQ(formatText("%s%s ship", "", "Wasp"), "Wasp ship");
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
