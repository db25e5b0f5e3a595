/*
 * These tests check how a random zone is picked by faction, zone type, distance from the ship and
 * contact kind. Each one lays zones on a small map of four quadrants, then asks the picker for a
 * zone and compares ids. Since picks are random, several tests repeat the call so that a wrong
 * candidate has many chances to show up.
 */
#include <gtest/gtest.h>

#include <set>

#include "Classes/storyengine/StoryFixtures.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "storyengine/KVZonePicker.h"

namespace {

using storytest::StoryTest;

// The ship sits in quadrant 1 (region 11). Quadrant 2 lies 1 jump away,
// quadrant 3 at 3 jumps, quadrant 4 at 6 jumps.
class ZonePickerTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        const int jumps[] = {0, 1, 3, 6};
        for (int q = 1; q <= 4; ++q) {
            quadrant(q, 10 + q, 1);
            route(q, 1, jumps[q - 1]);
            planet(100 + q, 10 + q, 5);
        }
        // The quadrant and planet are read back from the database, so the rows above must be
        // inserted first.
        host.quadrant = gamedb::readMapQuadrant(db, 1);
        host.planets->setObject(gamedb::readMapPlanetById(db, 101), 1);
    }
    // Constructed before SetUp fills the host, so the tests rely on the picker reading the ship's
    // position when it picks.
    KVZonePicker picker{host};
};

TEST_F(ZonePickerTest, TheRadiusWidensUntilAZoneOfTheFactionLies)
{
    // Faction 5 holds zones only three jumps away; the nearer story zone is never picked.
    zone(300, 103, 1, 5);
    // The last argument, 77, makes this the story zone: one jump away against three for zone 300,
    // yet it must lose.
    zone(200, 102, 1, 5, 77);
    for (int i = 0; i < 10; ++i) {
        KVEMapZoneModel* picked = picker.pickRandomZone(5, -9, 0, -1);
        ASSERT_EQ(picked->getId(), 300);
        EXPECT_EQ(picked->getPlanetName(), "Planet 103");
        EXPECT_EQ(picked->getQuadName(), "Quad 3");
        EXPECT_EQ(picked->getWorldId(), 4);
    }
}

TEST_F(ZonePickerTest, DistanceZeroPrefersTheMapsOwnRegion)
{
    zone(110, 101, 1, 5);
    zone(111, 101, 9, 5);
    zone(210, 102, 1, 5);
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) {
        seen.insert(picker.pickRandomZone(5, -9, 0, -1)->getId());
    }
    EXPECT_EQ(seen, std::set<int>{110}) << "own region only, and never a zone of type 9 for -9";
    EXPECT_EQ(picker.pickRandomZone(5, 9, 0, -1)->getId(), 111);
}

TEST_F(ZonePickerTest, TypeNineFallsBackToZonesOfNoFaction)
{
    // Six jumps away and of faction 0, so a search for faction 5 from distance 2 must both widen
    // and drop the faction to find it.
    zone(400, 104, 9, 0);
    EXPECT_EQ(picker.pickRandomZone(5, 9, 2, -1)->getId(), 400);
}

TEST_F(ZonePickerTest, ZonesHoldingTheContactKindAreDropped)
{
    zone(210, 102, 1, 5);
    zone(310, 103, 1, 5);
    // Puts a contact of kind 2 in the nearer zone, leaving 310 as the one candidate; passing -1 as
    // the kind, as other tests do, skips this check.
    contact(2, 5, 210, 20, 20, 1);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(picker.pickRandomZone(5, -9, 2, 2)->getId(), 310);
    }
}

TEST_F(ZonePickerTest, TheSearchEndsWhenNoZoneCanPass)
{
    // No zone of faction 8 at all, and the only faction-5 zone holds the kind.
    EXPECT_EQ(picker.pickRandomZone(8, -9, 2, -1)->getId(), -1);
    zone(210, 102, 1, 5);
    contact(2, 5, 210, 20, 20, 1);
    EXPECT_EQ(picker.pickRandomZone(5, -9, 0, 2)->getId(), -1);
}

}  // namespace
