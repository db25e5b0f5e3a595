/*
 * Checks how rumours, zone values and the hostile index change trade law, starport, spice and the
 * water fuel price. A rumour reaches the rules as a slot with an id and a type, and counts only if
 * its id is positive. The rating functions read the stored value from the zone and return the
 * changed one, so tests set a field and then compare the result. One zone, planet and game are
 * built per test and reused from case to case, which is why values are set again before each call
 * that depends on them.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRules.h"

namespace {

// A rumour row as the rating rules read it.
struct FakeRumor {
    int id;
    int type;
    int getId() const { return id; }
    int getRumorType() const { return type; }
};

class KVZoneRatingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sg::SGPoolManager::sharedPoolManager()->push();
        zone = KVEMapZoneModel::create();
        planet = KVEMapPlanetModel::create();
        game = KV2GameDataModel::create();
        // At 1.0 the index leaves the fuel price as it is, so tests that do not care about it see
        // plain numbers.
        game->setHostileIndex(1.0);
    }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // Id 1 makes the slot count as a present rumour; just the type varies.
    static KVRumorSlot rumor(int type) { return KVRumorSlot(1, type); }

    // Made anew in SetUp and never deleted here; the pointers are valid for the current test only.
    KVEMapZoneModel* zone = nullptr;
    KVEMapPlanetModel* planet = nullptr;
    KV2GameDataModel* game = nullptr;
};

TEST_F(KVZoneRatingsTest, TradeLawUnderRumours)
{
    // The result stays within 1 to 10, even with no rumour: a stored 0 gives 1 and a stored 11
    // gives 10. An embargo, zone type 3, adds 5, so 2 gives 7, 5 gives 10, and 6 would give 11 but
    // is held at 10. Unrest takes 5 away: 8 gives 3, and 4 would fall below zero and gives 1.
    const struct {
        const char* name;
        int law;
        int quadrant, planetType, zoneType;
        int expected;
    } cases[] = {
        {"embargo from 5", 5, 0, 0, 3, 10},
        {"embargo from 6", 6, 0, 0, 3, 10},
        {"embargo from 2", 2, 0, 0, 3, 7},
        {"clamp comes last", 10, 2, 1, 3, 10},
        {"riots, patrols, meteors", 6, 2, 2, 20, 1},
        {"unrest below 6", 4, 0, 0, 7, 1},
        {"unrest from 8", 8, 0, 0, 7, 3},
        {"first infections", 10, 0, 0, 15, 9},
        {"pox outbreak below 10", 9, 0, 0, 16, 9},
        {"spice festival", 3, 0, 0, 18, 1},
        {"merchant fleet", 5, 4, 0, 0, 4},
        {"pirates and ion storm", 5, 0, 6, 0, 2},
        {"plague blockade", 10, 0, 7, 0, 9},
        {"stored 0", 0, 0, 0, 0, 1},
        {"stored 11", 11, 0, 0, 0, 10},
    };
    for (const auto& c : cases) {
        zone->setLawType(c.law);
        EXPECT_EQ(adjustRatingByRumors(zone, rumor(c.quadrant), rumor(c.planetType), rumor(c.zoneType)), c.expected)
            << c.name;
    }
    // A rumour without an id changes nothing, whatever its type.
    zone->setLawType(5);
    EXPECT_EQ(adjustRatingByRumors(zone, KVRumorSlot(0, 2), KVRumorSlot(-1, 1), KVRumorSlot(0, 3)), 5);
    const FakeRumor embargo{12, 3};
    const FakeRumor* none = nullptr;
    // Slots also accept pointers: a typed null and nullptr both stand for no rumour, and a row is
    // read through its two getters. The embargo then lifts 5 to 10.
    EXPECT_EQ(adjustRatingByRumors(zone, none, nullptr, &embargo), 10);
}

TEST_F(KVZoneRatingsTest, StarportAndSpice)
{
    // Rumour 9 sets a minimum of 6: it raises 3 to 6 but leaves 8 alone. Nothing caps the value
    // from above, as the stored 14 shows.
    zone->setStarportRating(3);
    EXPECT_EQ(ratingWithRumorMinimum(zone, rumor(9)), 6);
    zone->setStarportRating(8);
    EXPECT_EQ(ratingWithRumorMinimum(zone, rumor(9)), 8);
    zone->setStarportRating(14);
    EXPECT_EQ(ratingWithRumorMinimum(zone, nullptr), 14);
    zone->setStarportRating(3);
    EXPECT_EQ(ratingWithRumorMinimum(zone, KVRumorSlot(0, 9)), 3);

    // Rumour 18 adds 5 and rumour 19 adds 2, up to a cap of 10: 9 + 2 gives 10, not 11. Other
    // types add nothing.
    zone->setSpiceRating(9);
    EXPECT_EQ(ratingWithRumorBonus(zone, rumor(19)), 10);
    zone->setSpiceRating(2);
    EXPECT_EQ(ratingWithRumorBonus(zone, rumor(18)), 7);
    EXPECT_EQ(ratingWithRumorBonus(zone, rumor(19)), 4);
    EXPECT_EQ(ratingWithRumorBonus(zone, rumor(1)), 2);
}

TEST_F(KVZoneRatingsTest, WaterFuelPrice)
{
    zone->setEconRating(5);
    zone->setMilitaryRating(5);
    zone->setStarportRating(0);
    planet->setDanger(5);
    // The index multiplies this price of 18: 1.5 gives 27, and 0.75 gives 13.5, of which the
    // fraction is dropped.
    EXPECT_EQ(waterFuelPrice(game, zone, planet, nullptr, nullptr, nullptr), 18);
    game->setHostileIndex(1.5);
    EXPECT_EQ(waterFuelPrice(game, zone, planet, nullptr, nullptr, nullptr), 27);
    game->setHostileIndex(0.75);
    EXPECT_EQ(waterFuelPrice(game, zone, planet, nullptr, nullptr, nullptr), 13);
    game->setHostileIndex(1.0);

    // Every cheapening rule at once still leaves the floor of 3.
    zone->setStarportRating(10);
    zone->setEconRating(9);
    zone->setMilitaryRating(9);
    zone->setLawType(5);
    zone->setZoneType(10);
    zone->setFactionId(5);
    planet->setAtmosphere(6);
    EXPECT_EQ(waterFuelPrice(game, zone, planet, nullptr, nullptr, rumor(2)), 3);
    game->setHostileIndex(1.3);
    EXPECT_EQ(waterFuelPrice(game, zone, planet, nullptr, nullptr, rumor(2)), 3);

    // Rumours and zone types from a plain zone: 15 plus the step's change.
    zone->init();
    planet->init();
    game->setHostileIndex(1.0);
    // Effects do not simply add up. A tradeway alone costs 8 more (23) and faction 5 alone 2 more
    // (17), yet together they give 21 and not 25. A zone rumour other than the special ones still
    // adds 3, while a surplus takes 3 away.
    const struct {
        const char* name;
        KVRumorSlot quadrant, planetRumor, zoneRumor;
        int zoneType, faction;
        int price;
    } cases[] = {
        {"quadrant rumour", rumor(5), nullptr, nullptr, 0, 0, 20},
        {"planet rumour", nullptr, rumor(1), nullptr, 0, 0, 20},
        {"surplus", nullptr, nullptr, rumor(2), 0, 0, 12},
        {"riots", nullptr, nullptr, rumor(20), 0, 0, 21},
        {"other zone rumour", nullptr, nullptr, rumor(5), 0, 0, 18},
        {"tradeway", nullptr, nullptr, nullptr, 8, 0, 23},
        {"refinery", nullptr, nullptr, nullptr, 4, 0, 14},
        {"zivaz", nullptr, nullptr, nullptr, 0, 5, 17},
        {"zivaz tradeway", nullptr, nullptr, nullptr, 8, 5, 21},
    };
    for (const auto& c : cases) {
        // Both fields are set for every row, because the zone keeps the values of the row before.
        zone->setZoneType(c.zoneType);
        zone->setFactionId(c.faction);
        EXPECT_EQ(waterFuelPrice(game, zone, planet, c.quadrant, c.planetRumor, c.zoneRumor), c.price) << c.name;
    }
}

}  // namespace
