/*
 * Pins the rules a map zone applies to its own values: limiting ratings, adding up another zone's
 * ratings, choosing a picture, and answering starport questions with a rumour taken into account.
 * Most tests are tables that build a fresh zone per row, set its inputs and compare one result.
 * The last test counts references instead, because a zone keeps its rumour alive while holding it.
 * Both fixtures push an autorelease pool before a test and pop it after, so zones from create()
 * need no release.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"

namespace {

class KVEMapZoneModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEMapZoneModelTest, ClampRatingsBringsEachRatingIntoItsRange)
{
    KVEMapZoneModel* zone = KVEMapZoneModel::create();
    // Economy has a wider range than the other ratings checked here: 35 is cut to 28, while
    // starport 12 is cut to 10. Negative values rise to 0, and values already inside the range,
    // such as law 4 and cache 10, stay as they are.
    zone->setEconRating(35);
    zone->setStarportRating(12);
    zone->setDangerRating(-3);
    zone->setLawType(4);
    zone->setCacheRating(10);
    zone->setFactionId(40);
    zone->clampRatings();
    EXPECT_EQ(zone->getEconRating(), 28);
    EXPECT_EQ(zone->getStarportRating(), 10);
    EXPECT_EQ(zone->getDangerRating(), 0);
    EXPECT_EQ(zone->getLawType(), 4);
    EXPECT_EQ(zone->getCacheRating(), 10);
    EXPECT_EQ(zone->getFactionId(), 40);  // not a rating

    // A second pass over the same zone reaches the other ends: economy now falls below its range
    // and tech goes one above its limit of 10.
    zone->setEconRating(-7);
    zone->setTechType(11);
    zone->clampRatings();
    EXPECT_EQ(zone->getEconRating(), 0);
    EXPECT_EQ(zone->getTechType(), 10);
}

TEST_F(KVEMapZoneModelTest, AddRatingsAddsTheThirteenRatingsOnly)
{
    KVEMapZoneModel* sum = KVEMapZoneModel::create();
    KVEMapZoneModel* other = KVEMapZoneModel::create();
    sum->setName("Sum");
    sum->setEconRating(20);
    sum->setFactionId(3);
    other->setName("Other");
    other->setFactionId(5);
    other->setZoneStoryId(9);
    other->setPlanetId(4);
    // The ratings that follow differ from one another, so a sum that took the wrong field would
    // show up in the checks.
    other->setEconRating(20);
    other->setStarportRating(1);
    other->setMilitaryRating(2);
    other->setGovRating(3);
    other->setSpiceRating(4);
    other->setLawType(5);
    other->setTechType(6);
    other->setPopulationRating(7);
    other->setExplorerRating(8);
    other->setGatherRating(9);
    other->setCacheRating(10);
    other->setRichnessRating(11);
    other->setDangerRating(12);
    // addRatings returns its receiver, which lets the calls chain. Here other is added twice:
    // economy gives 20 + 20 + 20 = 60, starport 0 + 1 + 1 = 2 and danger 0 + 12 + 12 = 24.
    EXPECT_EQ(sum->addRatings(other)->addRatings(other), sum);
    EXPECT_EQ(sum->getEconRating(), 60);  // no limit
    EXPECT_EQ(sum->getStarportRating(), 2);
    EXPECT_EQ(sum->getPopulationRating(), 14);
    EXPECT_EQ(sum->getDangerRating(), 24);
    // Identity fields stay with the receiver: the faction remains 3 and does not become 5 or 13,
    // and the story and planet ids remain 0.
    EXPECT_EQ(sum->getName(), "Sum");
    EXPECT_EQ(sum->getFactionId(), 3);
    EXPECT_EQ(sum->getZoneStoryId(), 0);
    EXPECT_EQ(sum->getPlanetId(), 0);
    EXPECT_FLOAT_EQ(sum->getEconRatingAsFloat(), 60.0f);
    EXPECT_FLOAT_EQ(sum->getLawTypeAsFloat(), 10.0f);
}

TEST_F(KVEMapZoneModelTest, ZoneImagePath)
{
    struct Case {
        int id, storyId, zoneType, population, planetType;
        const char* image;
    };
    // A story id other than 0 or 10 decides the picture in these rows. Otherwise zone type 10
    // gives an orbital picture, zone type 9 a wild one, and the rest go by population: on planet
    // type 0, 7 is urban and 6 an outpost, though planet type 1 shows an outpost even at 8. The
    // zone id then picks a variant, so wild ice gives number 2 for id 6 and number 4 for id 8.
    const Case cases[] = {
        {5, 3, 9, 0, 1, "planets/prime_urban.jpg"},  // a story place, whatever the type
        {5, 8, 10, 9, 4, "planets/prime_urban_4.jpg"},
        {5, 6000, 1, 9, 4, "planets/prime_urban_kitorba.jpg"},
        {5, 13014, 1, 9, 4, "planets/generic_2.jpg"},
        {5, 13023, 10, 0, 4, "planets/landed_orbital_RF.jpg"},
        {4, 0, 10, 0, 4, "planets/landed_orbital.jpg"},
        {5, 0, 10, 0, 4, "planets/landed_orbital_2.jpg"},
        {4, 10, 1, 8, 1, "planets/landed_ice_outpost_1.jpg"},  // story id 10 follows the type rules
        {5, 0, 1, 3, 1, "planets/landed_ice_outpost_1.jpg"},
        {5, 0, 1, 8, 1, "planets/landed_ice_outpost_2.jpg"},
        {6, 0, 9, 0, 1, "planets/landed_ice_wild_2.jpg"},
        {8, 0, 9, 0, 1, "planets/landed_ice_wild_4.jpg"},
        {3, 0, 9, 0, 2, "planets/landed_desert_wild.jpg"},
        {5, 0, 2, 2, 3, "planets/landed_desert_outpost_3.jpg"},
        {2, 0, 1, 7, 5, "planets/landed_big_urban.jpg"},
        {3, 0, 1, 7, 5, "planets/landed_garden_urban.jpg"},
        {3, 0, 1, 7, 6, "planets/landed_ocean_urban_2.jpg"},
        {10, 0, 9, 0, 8, "planets/landed_jungle_wild.jpg"},
        {6, 0, 9, 0, 9, "planets/landed_jungle_wild_4.jpg"},
        {3, 0, 9, 0, 9, "planets/landed_jungle_wild_3.jpg"},
        {4, 0, 9, 0, 11, "planets/landed_radiation_wild.jpg"},
        {3, 0, 4, 1, 10, "planets/landed_radiation_outpost_2.jpg"},
        {6, 0, 1, 9, 12, "planets/prime_urban.jpg"},
        {5, 0, 1, 9, 12, "planets/landed_lava_urban.jpg"},
        {5, 0, 9, 0, 13, "planets/wild_zone.jpg"},
        {5, 0, 1, 7, 0, "planets/urban.jpg"},
        {5, 0, 1, 6, 0, "planets/outpost.jpg"},
    };
    for (const Case& c : cases) {
        KVEMapZoneModel* zone = KVEMapZoneModel::create();
        zone->setId(c.id);
        zone->setZoneStoryId(c.storyId);
        zone->setZoneType(c.zoneType);
        zone->setPopulationRating(c.population);
        KVEMapPlanetModel* planet = KVEMapPlanetModel::create();
        planet->setType(c.planetType);
        EXPECT_EQ(zone->getZoneImagePath(planet), c.image)
            << "zone " << c.id << " story " << c.storyId << " type " << c.zoneType << " planet " << c.planetType;
    }
}

}  // namespace

namespace {

class KVEMapZoneStarportTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEMapZoneStarportTest, StarportTestsAndTheBoomRumour)
{
    struct Case {
        int rating, rumorType;
        bool above1, above3, above5;
    };
    // The limits are strict: rating 5 counts as above 3 but not above 5, and rating 1 passes none
    // of the tests. Rumour type 9 passes all three even at rating 0, while types 0, 3 and 8 leave
    // the answer to the rating.
    const Case cases[] = {
        {1, 0, false, false, false}, {2, 0, true, false, false}, {4, 0, true, true, false},
        {6, 3, true, true, true},    {5, 8, true, true, false},  {0, 9, true, true, true},
        {1, 9, true, true, true},
    };
    for (const Case& c : cases) {
        KVEMapZoneModel* zone = KVEMapZoneModel::create();
        zone->setStarportRating(c.rating);
        KVERumorZoneModel* rumor = KVERumorZoneModel::create();
        rumor->setRumorType(c.rumorType);
        EXPECT_EQ(zone->hasStarportAbove1(rumor), c.above1) << c.rating << " " << c.rumorType;
        EXPECT_EQ(zone->hasStarportAbove3(rumor), c.above3) << c.rating << " " << c.rumorType;
        EXPECT_EQ(zone->hasStarportAbove5(rumor), c.above5) << c.rating << " " << c.rumorType;
    }
}

TEST_F(KVEMapZoneStarportTest, ZoneRumourIsRetainedWhileHeld)
{
    KVERumorZoneModel* first = KVERumorZoneModel::create();
    KVERumorZoneModel* second = KVERumorZoneModel::create();
    const unsigned before = first->retainCount();
    // Made with new so that the test owns the zone and can end it at a chosen point, before the
    // pool is popped.
    auto* zone = new KVEMapZoneModel();
    ASSERT_TRUE(zone->init());
    EXPECT_EQ(zone->getZoneRumor(), nullptr);
    zone->setZoneRumor(first);
    // A repeated set of the same rumour must leave the count at before + 1.
    zone->setZoneRumor(first);
    EXPECT_EQ(first->retainCount(), before + 1);
    zone->setZoneRumor(second);
    EXPECT_EQ(first->retainCount(), before);
    EXPECT_EQ(second->retainCount(), before + 1);
    // Ending the zone has to drop its reference to second, or the rumour would outlive its last
    // user.
    zone->release();
    EXPECT_EQ(second->retainCount(), before);
}

}  // namespace
