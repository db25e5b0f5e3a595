/*
 * Checks the lists of icon and text lines that describe conflicts, rumours and weapon effects. The
 * four list functions share one signature, from a type number to an array of list items, so one
 * table-driven test covers the line counts and the shape of each item, while a second one pins
 * selected texts and icons. The arrays are never released by the tests, so each test runs within
 * an autorelease pool. Weapon effects are plain string lookups by id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "rules/KVRules.h"
#include "rules/KVEGenericListItem.h"

namespace {

class KVEffectLinesTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // The cast is unchecked, so the array may hold nothing but KVEGenericListItem objects. The
    // vector keeps bare pointers without owning them; use it only while the test's pool is open.
    static std::vector<KVEGenericListItem*> items(sg::SGArray* array)
    {
        std::vector<KVEGenericListItem*> out;
        for (unsigned int i = 0; i < array->count(); ++i) {
            out.push_back(static_cast<KVEGenericListItem*>(array->objectAtIndex(i)));
        }
        return out;
    }

    static std::vector<std::string> icons(sg::SGArray* array)
    {
        std::vector<std::string> out;
        for (KVEGenericListItem* item : items(array)) {
            out.push_back(item->getIcon());
        }
        return out;
    }
};

TEST_F(KVEffectLinesTest, LineCountsPerType)
{
    // Types start at 1, so the count of type t stands at index t - 1: zone type 12 reads
    // zoneCounts[11], which is 1. A new type needs a new count here and a higher number of types
    // in the table below.
    const int conflictCounts[] = {5, 8, 7, 6, 4, 5, 5};
    const int zoneCounts[] = {2, 3, 5, 4, 3, 3, 4, 4, 4, 2, 2, 1, 2, 2, 7, 5, 2, 5, 4, 4, 5, 2, 1};
    const int planetCounts[] = {8, 6, 9, 10, 5, 8, 8, 4, 3, 4, 7, 6, 10};
    const int quadrantCounts[] = {6, 5, 5, 6, 6, 6, 6, 10, 5};
    const struct {
        const char* kind;
        sg::SGArray* (*lines)(int);
        const int* counts;
        int types;
    } kinds[] = {
        {"conflict", conflictPropertyLines, conflictCounts, 7},
        {"zone", zoneRumorPropertyLines, zoneCounts, 23},
        {"planet", planetRumorPropertyLines, planetCounts, 13},
        {"quadrant", quadrantRumorPropertyLines, quadrantCounts, 9},
    };
    for (const auto& kind : kinds) {
        // Types just outside the range, 0 and the last one plus 1, must give an empty array and
        // not null, since count() is called on the result directly.
        EXPECT_EQ(kind.lines(0)->count(), 0u) << kind.kind;
        EXPECT_EQ(kind.lines(kind.types + 1)->count(), 0u) << kind.kind;
        for (int type = 1; type <= kind.types; ++type) {
            sg::SGArray* lines = kind.lines(type);
            ASSERT_NE(lines, nullptr);
            EXPECT_EQ(lines->count(), static_cast<unsigned int>(kind.counts[type - 1])) << kind.kind << " " << type;
            for (KVEGenericListItem* item : items(lines)) {
                EXPECT_EQ(item->getItemId(), 0);
                EXPECT_FALSE(item->getText().empty());
                // rfind with start position 0 can match only at the very beginning, so this tests
                // for the prefix.
                EXPECT_EQ(item->getIcon().rfind("icon_prop_", 0), 0u) << item->getIcon();
            }
        }
    }
}

TEST_F(KVEffectLinesTest, TellingLines)
{
    std::vector<KVEGenericListItem*> zone12 = items(zoneRumorPropertyLines(12));
    ASSERT_EQ(zone12.size(), 1u);
    EXPECT_EQ(zone12[0]->getIcon(), "icon_prop_danger.png");
    EXPECT_EQ(zone12[0]->getText(),
              "Exploration expeditions are more likely to encounter maximum danger to crew members and more "
              "difficult Skill Saves to avoid damage.");

    std::vector<KVEGenericListItem*> tradeBan = items(conflictPropertyLines(1));
    // Index 4 is the last of the five lines that LineCountsPerType expects for conflict type 1.
    EXPECT_EQ(tradeBan[4]->getText(), "Faction Military ships are more hostile");
    EXPECT_EQ(tradeBan[4]->getIcon(), "icon_prop_officer_danger.png");

    // These three quadrant types have different line counts (5, 10 and 5) but must end with the
    // same line, hence back().
    for (int type : {3, 8, 9}) {
        std::vector<KVEGenericListItem*> lines = items(quadrantRumorPropertyLines(type));
        EXPECT_EQ(lines.back()->getIcon(), "icon_prop_rep.png");
        EXPECT_EQ(lines.back()->getText(),
                  "Those madmen who hunt the xeno will find the factions more eager to reward their efforts with "
                  "Reputation and credits.");
    }
    // Planet types 4 and 13 share their whole icon sequence, yet their first texts differ, so the
    // two cannot be merged into one entry.
    EXPECT_EQ(icons(planetRumorPropertyLines(4)), icons(planetRumorPropertyLines(13)));
    EXPECT_NE(items(planetRumorPropertyLines(4))[0]->getText(), items(planetRumorPropertyLines(13))[0]->getText());
    EXPECT_EQ(icons(zoneRumorPropertyLines(15)),
              (std::vector<std::string>{"icon_prop_pox.png", "icon_prop_credits.png", "icon_prop_pox.png",
                                        "icon_prop_pox.png", "icon_prop_trade.png", "icon_prop_credits.png",
                                        "icon_prop_influence_bad.png"}));
}

TEST_F(KVEffectLinesTest, WeaponEffects)
{
    // The lookups return C strings, so the contents are compared and not the pointers.
    EXPECT_STREQ(weaponEffectName(16), "Crew Panic");
    EXPECT_STREQ(weaponEffectIcon(17), "effect_weapon_fires_full.png");
    EXPECT_STREQ(weaponEffectIcon(132), "effect_weapon_secondary_explosions_full.png");
    EXPECT_STREQ(weaponEffectText(130),
                 "Destructive disturbances in the void wrinkle physical space in VOID CONTORTIONS.");
    // An unknown id gives the text ERROR for name and description, but a real icon, the same as
    // that of effect 17, so the icon alone does not reveal a bad id.
    EXPECT_STREQ(weaponEffectName(19), "ERROR");
    EXPECT_STREQ(weaponEffectIcon(19), "effect_weapon_fires_full.png");
    EXPECT_STREQ(weaponEffectText(0), "ERROR");
}

}  // namespace
