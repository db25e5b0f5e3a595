/*
 * Checks id-to-text lookups, image names and resource price arithmetic from the rules against
 * literal expected values. Lookups that take one int go through checkAll as table rows, while
 * functions with other signatures, such as those that weave a place name into a sentence, are
 * called directly. The rows favour the edges of each id range, the gaps inside it and the fallback
 * text beyond it, because the fallback differs from table to table. Loops then cover whole ranges
 * where rows only sample them. Tests share no data, and each runs between a pool push and its
 * matching pop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/SGAutoreleasePool.h"
#include "rules/KVRules.h"

namespace {

class KVTextTablesTest : public ::testing::Test {
protected:
    // The push here must stay paired with the pop in TearDown, which gives each test a pool of its
    // own. A text pointer obtained in one test should not be kept for another.
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

// One row of a lookup check: call text with value and compare the result with expected. Only
// functions that take a single int and return a C string fit, so two-argument lookups such as
// zoneRumorText are checked outside the rows.
struct IntCase {
    // Used only in the failure message, so that a failed row names its table. It is a free label
    // and need not match the function's name.
    const char* table;
    std::function<const char*(int)> text;
    int value;
    const char* expected;
};

// Runs the rows in order. EXPECT_EQ does not stop at a failure, so one run reports every wrong
// row.
void checkAll(std::initializer_list<IntCase> cases)
{
    for (const IntCase& c : cases) {
        // Wrapping the result in std::string makes this a comparison of contents, not of pointers.
        // It also requires a non-null result, so a lookup must answer an unknown id with some
        // text.
        EXPECT_EQ(std::string(c.text(c.value)), c.expected) << c.table << "(" << c.value << ")";
    }
}

TEST_F(KVTextTablesTest, CrewAndShipEnumerations)
{
    // Several of these id ranges have holes. Professions give "ERROR" at 15 and 49, yet 50 and 51
    // are both "Xeno"; component 7 is an error between the valid 6 and 8. Fallbacks differ too:
    // skills answer "UNKNOWN (ERROR)", craft type 0 has the generic "Small Craft", and an unknown
    // trigger is an empty string. Matching is exact, so the trailing space in the description of
    // component 46 is part of the expected text.
    checkAll({
        {"profession", professionName, 1, "Bounty Hunter"},
        {"profession", professionName, 14, "Scientist"},
        {"profession", professionName, 15, "ERROR"},
        {"profession", professionName, 49, "ERROR"},
        {"profession", professionName, 50, "Xeno"},
        {"profession", professionName, 51, "Xeno"},
        {"profession", professionName, 0, "ERROR"},
        {"profession", professionName, 52, "ERROR"},
        {"skill", skillName, 1, "Pistols"},
        {"skill", skillName, 8, "Ship Ops"},
        {"skill", skillName, 17, "Explore"},
        {"skill", skillName, 0, "UNKNOWN (ERROR)"},
        {"skill", skillName, 18, "UNKNOWN (ERROR)"},
        {"attribute", attributeName, 1, "Strength"},
        {"attribute", attributeName, 6, "Resilience"},
        {"attribute", attributeName, 7, "ERROR"},
        {"rank", crewRankName, 2, "Officer"},
        {"rank", crewRankName, 4, "ERROR"},
        {"craft", smallCraftTypeName, 3, "Shuttle"},
        {"craft", smallCraftTypeName, 0, "Small Craft"},
        {"weapon", shipWeaponTypeName, 1, "Autocannon"},
        {"weapon", shipWeaponTypeName, 10, "Shrike Rocket"},
        {"weapon", shipWeaponTypeName, 11, "ERROR"},
        {"component", componentTypeNamePlural, 6, "Torpedoes"},
        {"component", componentTypeNamePlural, 7, "ERROR"},
        {"component", componentTypeNamePlural, 8, "Autocannons"},
        {"component", componentTypeNamePlural, 59, "Joint Precision Launchers"},
        {"component", componentTypeNamePlural, 60, "ERROR"},
        {"component", componentTypeNamePlural, 0, "ERROR"},
        {"description", componentTypeDescription, 1, "ERROR"},
        {"description", componentTypeDescription, 7, "ERROR"},
        {"description", componentTypeDescription, 38, "ERROR"},
        {"description", componentTypeDescription, 14,
         "Living space for crew; however cannot exceed your ship hull's maximum life support"},
        {"description", componentTypeDescription, 46,
         "High-pressure fuel injection system increases chances to change range or escape in combat, reduces "
         "hyperwarp jump cost and adds fuel capacity "},
        {"trigger", talentTriggerLabel, -2, "SHIP COMBAT"},
        {"trigger", talentTriggerLabel, -1, "CREW COMBAT"},
        {"trigger", talentTriggerLabel, 26, "SKILL SAVE"},
        {"trigger", talentTriggerLabel, 118, "ENCOUNTER"},
        {"trigger", talentTriggerLabel, 125, "PARDON"},
        {"trigger", talentTriggerLabel, 0, ""},
        {"trigger", talentTriggerLabel, 14, ""},
        {"trigger", talentTriggerLabel, 126, ""},
        {"zuza", zuzaIconName, 4, "zuza_green_normal"},
        {"zuza", zuzaIconName, 0, "zuza_disabled"},
    });
    // Counts the real descriptions over the 62 ids from -1 to 60. With 52 expected, exactly 10 of
    // those ids must answer "ERROR"; the rows above name 1, 7 and 38 among them. The count catches
    // an entry added or dropped at an id that no row samples.
    int described = 0;
    for (int type = -1; type <= 60; ++type) {
        if (std::string(componentTypeDescription(type)) != "ERROR") {
            ++described;
        }
    }
    EXPECT_EQ(described, 52);
}

TEST_F(KVTextTablesTest, SkillKeysAreCaseSensitive)
{
    // The lookup by key has its own wording: "SKILLS_RANGED" covers "Pistols/Rifles", while skill
    // id 1 is just "Pistols". Its fallback is "UNKNOWN", without the "(ERROR)" that skillName
    // adds. A lower-case key and an empty key both end in that fallback.
    EXPECT_STREQ(skillNameForKey("SKILLS_RANGED"), "Pistols/Rifles");
    EXPECT_STREQ(skillNameForKey("SKILLS_HEAVY_FIREARMS"), "Rifles");
    EXPECT_STREQ(skillNameForKey("SKILLS_EXPLORER"), "Explore");
    EXPECT_STREQ(skillNameForKey("skills_ranged"), "UNKNOWN");
    EXPECT_STREQ(skillNameForKey(""), "UNKNOWN");
}

TEST_F(KVTextTablesTest, ZoneAndPlanetWords)
{
    // The zone type lookups fall back to "Error" and the others here to "ERROR"; case counts, as
    // it does between "Very Safe" for planets and "Very safe" for zones. The economy scale starts
    // below zero: -1 is "None" and -2 is the first error, and it still has a word at 29. Zone
    // danger has a hole, with 20 an error although 23 is "Hell world".
    checkAll({
        {"zoneType", zoneTypeName, 10, "Orbital Station"},
        {"zoneType", zoneTypeName, 0, "Error"},
        {"mapMark", zoneTypeMapMark, 7, "mapmark_zone_luxpop.png"},
        {"mapMark", zoneTypeMapMark, 11, "Error"},
        {"planetType", planetTypeName, 3, "Desert World"},
        {"planetType", planetTypeName, 12, "Molten World"},
        {"planetType", planetTypeName, 13, "ERROR"},
        {"size", planetSizeName, 5, "Huge"},
        {"size", planetSizeName, 0, "ERROR"},
        {"atmosphere", planetAtmosphereName, 3, "Thin"},
        {"atmosphere", planetAtmosphereName, 4, "Very Thin"},
        {"atmosphere", planetAtmosphereName, 6, "Standard"},
        {"planetDanger", planetDangerName, 0, "Very Safe"},
        {"planetDanger", planetDangerName, 11, "ERROR"},
        {"population", zonePopulationName, 10, "Massive Urban"},
        {"government", zoneGovernmentName, 9, "Surveillance State"},
        {"military", zoneMilitaryName, 5, "Standing FDF"},
        {"spice", zoneSpiceName, 8, "Spice District"},
        {"starport", zoneStarportName, 1, "Primitive"},
        {"tradeLaw", zoneTradeLawName, 10, "Ridiculous"},
        {"exploration", zoneExplorationName, 6, "Above Average"},
        {"richness", zoneRichnessName, 4, "Scattered"},
        {"richness", zoneRichnessName, 11, "ERROR"},
        {"richness", zoneRichnessName, -1, "ERROR"},
        {"economy", zoneEconomyName, 7, "Below Average"},
        {"economy", zoneEconomyName, 21, "Exceptional"},
        {"economy", zoneEconomyName, 22, "Famous"},
        {"economy", zoneEconomyName, 29, "Legendary"},
        {"economy", zoneEconomyName, 30, "ERROR"},
        {"economy", zoneEconomyName, -1, "None"},
        {"economy", zoneEconomyName, -2, "ERROR"},
        {"danger", zoneDangerName, 1, "Very safe"},
        {"danger", zoneDangerName, 15, "Radioactive"},
        {"danger", zoneDangerName, 20, "ERROR"},
        {"danger", zoneDangerName, 23, "Hell world"},
    });
}

TEST_F(KVTextTablesTest, Factions)
{
    // Each faction lookup has its own idea of which ids are known. Faction 12 has a name and a
    // banner but its description is "ERROR"; faction 50 has an empty motto, which differs from the
    // "ERROR" of the unknown 13. Banners never answer with an error text in these rows: -1, 13 and
    // 49 fall back to the image of faction 0, so the caller still gets a file name.
    checkAll({
        {"name", factionName, 0, "Independent"},
        {"name", factionName, 12, "United Coalition"},
        {"name", factionName, 13, "Unknown"},
        {"name", factionName, 49, "Unknown"},
        {"name", factionName, 51, "Duvori Xeno"},
        {"short", factionShortName, 0, "Indie"},
        {"short", factionShortName, 6, "Steel Song"},
        {"short", factionShortName, 50, "Xeno"},
        {"short", factionShortName, 51, "Xeno"},
        {"short", factionShortName, -1, "Unknown"},
        {"motto", factionMotto, 10, "The might of Kethrin"},
        {"motto", factionMotto, 50, ""},
        {"motto", factionMotto, 13, "ERROR"},
        {"description", factionDescription, 0, "Independents"},
        {"description", factionDescription, 12, "ERROR"},
        {"description", factionDescription, 50, "ERROR"},
        {"banner", factionBannerImage, 51, "banner_51.png"},
        {"banner", factionBannerImage, 12, "banner_12.png"},
        {"banner", factionBannerImage, -1, "banner_0.png"},
        {"banner", factionBannerImage, 13, "banner_0.png"},
        {"smallBanner", factionSmallBannerImage, 5, "small_banner_5.png"},
        {"smallBanner", factionSmallBannerImage, 49, "small_banner_0.png"},
        {"family", factionFamilyWord, 0, "family"},
        {"family", factionFamilyWord, 3, "cohort"},
        {"family", factionFamilyWord, 10, "sect"},
        {"family", factionFamilyWord, 50, "family"},
    });
    // The two spaces after the full stop belong to the text. Collapsing them in the table would
    // make find return npos and fail here.
    EXPECT_NE(std::string(factionDescription(2)).find("Colonies.  They"), std::string::npos);
}

TEST_F(KVTextTablesTest, ResourcesAndExchangeGrades)
{
    // Resource ids run from 1 to 61. Outside them the name carries the offending id, as in "ERROR
    // (62)", so this fallback is a built text and not one fixed string.
    EXPECT_STREQ(resourceName(1), "Biomass");
    EXPECT_STREQ(resourceName(61), "Duvori Xeno Artifacts");
    EXPECT_STREQ(resourceName(62), "ERROR (62)");
    EXPECT_STREQ(resourceName(0), "ERROR (0)");
    EXPECT_EQ(resourceBasePrice(17), 300);
    EXPECT_EQ(resourceBasePrice(60), 12800);
    // An unknown resource costs 0 and gives no other sign of an error, so a caller cannot tell a
    // bad id from a free good by the price alone.
    EXPECT_EQ(resourceBasePrice(0), 0);
    EXPECT_EQ(resourceBasePrice(62), 0);
    // -1 selects the stash icon. Id 0 has no resource name, yet still gets a numbered icon.
    EXPECT_STREQ(resourceIcon(-1), "icon_resource_stash.png");
    EXPECT_STREQ(resourceIcon(0), "icon_resource_0.png");
    EXPECT_STREQ(resourceIcon(33), "icon_resource_33.png");
    EXPECT_STREQ(resourceDescription(1),
                 "Waste and byproduct material from a variety of industrial and biological sources.");
    EXPECT_STREQ(resourceDescription(55), "Pruvia Blooms");
    EXPECT_STREQ(resourceDescription(62), "ERROR");
    // Both texts must be usable at the same time, since the two results are compared by content.
    // The range ends at 50; the description of 55, checked above, is itself just a short title.
    for (int id = 1; id <= 50; ++id) {
        EXPECT_STRNE(resourceDescription(id), resourceName(id)) << id;
    }

    // Negative grades raise the price and positive ones lower it. Grades past the scale act like
    // its end: -15 gives the same 175 as -10. In the rows from grade 0 up, selling brings 68
    // percent of the base with the fraction dropped, so a base of 7 gives 4.76 and then 4. The
    // first row expects 114999, one below 115 percent of 100000, so rounding to the nearest number
    // would break it.
    const struct {
        int grade;
        int base;
        int buy;
        int sell;
    } prices[] = {
        {-2, 100000, 114999, 114999}, {-15, 100, 175, 175}, {-10, 100, 175, 175}, {15, 100, 68, 68},
        {0, 7, 7, 4},                 {1, 100, 95, 68},     {5, 1000, 770, 680},  {-1, 100, 105, 105},
    };
    for (const auto& p : prices) {
        EXPECT_EQ(priceForExchangeGrade(p.grade, p.base), p.buy) << p.grade << " " << p.base;
        EXPECT_EQ(sellPriceForExchangeGrade(p.grade, p.base), p.sell) << p.grade << " " << p.base;
    }
    // The price icon depends on the size of the grade and not on its sign, so -7 and 7 share a
    // file. The size is capped at 10, which turns -12 into icon 10.
    EXPECT_STREQ(exchangePriceIcon(-7), "icon_exchange_price7.png");
    EXPECT_STREQ(exchangePriceIcon(7), "icon_exchange_price7.png");
    EXPECT_STREQ(exchangePriceIcon(-12), "icon_exchange_price10.png");
    // Grades 0 to 10 are the letter scale, from "F" to "A+". Outside it the same function returns
    // an icon file name, and here the number is not capped: 11 stays 11, while -3 loses its sign.
    EXPECT_STREQ(exchangeDemandGradeLabel(0), "F");
    EXPECT_STREQ(exchangeDemandGradeLabel(10), "A+");
    EXPECT_STREQ(exchangeDemandGradeLabel(11), "icon_exchange_price11.png");
    EXPECT_STREQ(exchangeDemandGradeLabel(-3), "icon_exchange_price3.png");
}

TEST_F(KVTextTablesTest, RumoursAndConflicts)
{
    // The last valid ids differ: 23 for zone rumours, 13 for planets and 9 for quadrants. The
    // conflict icon has no error text; type 0 falls back to the assassins image, the same one that
    // type 7 uses.
    checkAll({
        {"zone", zoneRumorName, 1, "Shortage"},
        {"zone", zoneRumorName, 23, "Razed"},
        {"zone", zoneRumorName, 24, "ERROR"},
        {"planet", planetRumorName, 8, "Derelict Space Hive"},
        {"planet", planetRumorName, 14, "ERROR"},
        {"quadrant", quadrantRumorName, 7, "Zarnfleet Returns"},
        {"quadrant", quadrantRumorName, 10, "ERROR"},
        {"conflict", conflictName, 7, "Duel of Assassins"},
        {"conflict", conflictName, 0, "ERROR"},
        {"icon", conflictIcon, 1, "icon_conflict_tradeban.png"},
        {"icon", conflictIcon, 3, "icon_conflict_info.png"},
        {"icon", conflictIcon, 0, "icon_conflict_assassins.png"},
        {"icon", conflictIcon, 7, "icon_conflict_assassins.png"},
    });
    // Out of range, the whole text is "ERROR" and the place name is dropped.
    EXPECT_STREQ(zoneRumorText(0, "Dock"), "ERROR");
    EXPECT_STREQ(zoneRumorText(24, "Dock"), "ERROR");
    EXPECT_STREQ(zoneRumorText(7, "Tarsis"),
                 "Strikes, riots, and an unhappy populace has disrupted the economy and rule of law at Tarsis.");
    // Titles are worded apart from the rumour names: planet rumour 8 is named "Derelict Space
    // Hive", but its title speaks of an abandoned orbital.
    EXPECT_STREQ(planetRumorTitle(8, "Vela"), "Abandoned Orbital over Vela");
    EXPECT_STREQ(planetRumorTitle(5, "Vela"), "Vela is Quarantined");
    EXPECT_STREQ(planetRumorText(0, "Vela"), "ERROR");
    EXPECT_STREQ(quadrantRumorText(6, "Ashen Drift"),
                 "The entirety of Ashen Drift has been engulfed by a massive radiation storm several hundred AU "
                 "across.");
    EXPECT_NE(std::string(quadrantRumorText(7, "Ashen Drift")).find("Ashen Drift"), std::string::npos);
    EXPECT_STREQ(conflictText(5, "Dazed", "Zivaz"),
                 "Dazed and Zivaz are supporting each others' moves and aims through an Alliance for the time "
                 "being.");
    // The fallback for conflicts is a sentence, not "ERROR", and it uses neither name.
    EXPECT_STREQ(conflictText(8, "a", "b"), "Unknown conflict type...");
    // A name that holds a format sequence goes in unchanged.
    EXPECT_STREQ(planetRumorTitle(1, "100% %s %d"), "Trade Blockade over 100% %s %d");
    // "@@" serves as a marker that the fixed wording is not expected to contain, so finding it
    // proves that the name was inserted. An "ERROR" result would fail as well, which makes this a
    // check that types 1 to 23 all have a text.
    for (int type = 1; type <= 23; ++type) {
        EXPECT_NE(std::string(zoneRumorText(type, "@@")).find("@@"), std::string::npos) << type;
    }
    for (int type = 1; type <= 13; ++type) {
        EXPECT_NE(std::string(planetRumorText(type, "@@")).find("@@"), std::string::npos) << type;
    }
}

TEST_F(KVTextTablesTest, AwardsAchievementsAndContactOffers)
{
    // Awards count from 1 to 79, while achievements and their goals count from 0 to 33, so 0 is an
    // error for one and "First Blood" for the other. Some fallbacks can be shown to a player as
    // they are: family 17 is plain "Missions", service 30 is "Special Service", and an unknown
    // unlock key gets a general event icon.
    checkAll({
        {"award", awardName, 1, "Planetary Traveler"},
        {"award", awardName, 79, "Brood Slayer"},
        {"award", awardName, 0, "ERROR"},
        {"award", awardName, 80, "ERROR"},
        {"achievement", achievementName, 0, "First Blood"},
        {"achievement", achievementName, 33, "Duvori Slayer"},
        {"achievement", achievementName, 34, "ERROR"},
        {"achievement", achievementName, -1, "ERROR"},
        {"goal", achievementGoal, 27, "Cure the crimson pox (100/100 plague score)"},
        {"goal", achievementGoal, 34, "ERROR"},
        {"limit", achievementTimeLimitText, 3, "Difficulty Normal or higher; no time limit."},
        {"limit", achievementTimeLimitText, 34, "ERROR"},
        {"key", unlockKeyImage, 0, "VMR_UNLOCK_KEY_RAPID_PRIVATEER.png"},
        {"key", unlockKeyImage, 34, "icon_event_travel_good.png"},
        {"key", unlockKeyImage, -1, "icon_event_travel_good.png"},
        {"family", missionFamilyName, 1, "Smuggler Missions"},
        {"family", missionFamilyName, 16, "Scientific Missions"},
        {"family", missionFamilyName, 17, "Missions"},
        {"service", contactServiceName, 25, "Introductions"},
        {"service", contactServiceName, 44, "Recruitment Rumors"},
        {"service", contactServiceName, 30, "Special Service"},
        {"discount", contactDiscountName, 40, "Discounted New Small Craft"},
        {"discount", contactDiscountName, 37, "Special Discount"},
    });
    // The story titles are shared by the award and the unlock it grants.
    EXPECT_STREQ(awardName(60), achievementName(20));
    // In both pairs the award id is the achievement id plus 40: 60 with 20, and 62 with 22.
    // Rewording a title on one side alone fails here.
    EXPECT_STREQ(awardName(62), achievementName(22));
    for (int lockId = 0; lockId <= 33; ++lockId) {
        EXPECT_STRNE(achievementGoal(lockId), "") << lockId;
        EXPECT_STRNE(unlockKeyImage(lockId), "") << lockId;
    }
}

}  // namespace
