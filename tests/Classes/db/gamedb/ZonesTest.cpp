/*
 * Builds a small galaxy of three quadrants and checks which map zones the various picks can
 * return. Random picks are drawn repeatedly and the set of ids seen is compared with the expected
 * candidates; the "best" picks have one fixed answer. A pick without a candidate returns a model
 * with id -1, which shows up in such a set as -1. Each test adds its own zones to the planets laid
 * out in SetUp, where planet 100 lies in Home, 200 in Near and 300 in Far.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GalaxyRows.h"
#include "db/gamedb/Zones.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapZoneModel.h"

using namespace gamedbtest;

namespace {

// Three quadrants: Home (region 10) is the one the distance picks measure
// from; Near (20) is 2 jumps away, Far (30) 5. No route leads from Home to
// itself, as the galaxy generator writes none.
class ZonesTest : public GalaxyTest {
protected:
    void SetUp() override
    {
        GalaxyTest::SetUp();
        quadrant(1, "Home", 10, 1, 1);
        quadrant(2, "Near", 20, 1, 2);
        quadrant(3, "Far", 30, 1, 3);
        // The arguments are the quadrant reached, the one the distance is measured from, and the
        // jumps between them.
        route(2, 1, 2);
        route(3, 1, 5);
        route(1, 2, 2);
        planet(100, 10, 1, "'HomeWorld'");
        planet(200, 20, 1, "'NearWorld'");
        planet(300, 30, 1, "'FarWorld'");
    }

    // Every zone id a pick returns over enough draws to see each candidate.
    std::set<int> drawn(const std::function<KVEMapZoneModel*()>& pick)
    {
        std::set<int> seen;
        // The tests expect at most three candidates. With even draws, the chance of missing a
        // given one in 40 is (2/3)^40, less than one in ten million.
        for (int i = 0; i < 40; ++i) {
            seen.insert(pick()->getId());
        }
        return seen;
    }
};

TEST_F(ZonesTest, ZoneByIdCarriesItsQuadrant)
{
    zone({.id = 5, .planetId = 200, .zoneType = 3, .factionId = 2, .population = 4, .econ = 6});
    // A row with nothing but its id and planet shows what unset columns read as: an empty name and
    // a danger rating of -1.
    exec("INSERT INTO map.MapZone (_id, planetId) VALUES (6, 200);");
    KVEMapZoneModel* z = gamedb::readMapZone(db, 5);
    EXPECT_EQ(z->getName(), "Zone 5");
    EXPECT_EQ(z->getZoneType(), 3);
    EXPECT_EQ(z->getEconRating(), 6);
    EXPECT_EQ(z->getQuadId(), 2);
    EXPECT_EQ(z->getQuadName(), "Near");
    KVEMapZoneModel* bare = gamedb::readMapZone(db, 6);
    EXPECT_EQ(bare->getName(), "");
    EXPECT_EQ(bare->getDangerRating(), -1);
    EXPECT_EQ(gamedb::readMapZone(db, 7)->getId(), -1);
    // Reading a zone by id leaves the call counter at 0.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::readMapZone"), 0);
}

TEST_F(ZonesTest, StartingContactPicksByJumpsFactionAndWilderness)
{
    zone({.id = 1, .planetId = 100, .factionId = 1});  // the quadrant itself: no route
    zone({.id = 2, .planetId = 200, .factionId = 0});  // independents
    zone({.id = 3, .planetId = 200, .factionId = 10});
    zone({.id = 4, .planetId = 200, .zoneType = 9, .factionId = 2});
    zone({.id = 5, .planetId = 200, .factionId = 2});
    zone({.id = 6, .planetId = 300, .factionId = 3});  // 5 jumps
    struct Case {
        int maxJumps;
        int excluded;  // 0: the plain pick
        std::set<int> zones;
    };
    // Within 2 jumps zones 2 and 5 remain: zone 1 has no route, zone 3 belongs to faction 10 and
    // zone 4 is of type 9. Five jumps add zone 6. The variant with an excluded faction also drops
    // the independents: excluding 2 leaves only zone 6, and excluding 3 leaves zone 5 without zone
    // 2.
    for (const Case& c : {Case{2, 0, {2, 5}}, Case{5, 0, {2, 5, 6}}, Case{1, 0, {-1}}, Case{5, 2, {6}},
                          Case{2, 2, {-1}}, Case{5, 3, {5}}}) {
        SCOPED_TRACE(std::to_string(c.maxJumps) + " excluding " + std::to_string(c.excluded));
        EXPECT_EQ(drawn([&] {
                      return c.excluded == 0 ? gamedb::readMapZoneRandomStartingContact(db, 1, c.maxJumps)
                                             : gamedb::readMapZoneRandomStartingContactExcludeFaction(db, 1, c.maxJumps,
                                                                                                      c.excluded);
                  }),
                  c.zones);
    }
}

TEST_F(ZonesTest, DistancePickFiltersTypeBySign)
{
    zone({.id = 1, .planetId = 200, .zoneType = 9, .factionId = 2});
    zone({.id = 2, .planetId = 200, .zoneType = 3, .factionId = 2});
    zone({.id = 3, .planetId = 300, .zoneType = 3, .factionId = 2});
    zone({.id = 4, .planetId = 200, .zoneType = 3, .factionId = 4});
    struct Case {
        int filter;
        int maxJumps;
        std::set<int> zones;
    };
    // The sign of the filter chooses its meaning: 0 takes any type, 9 only type 9, and -9
    // everything but type 9. Four jumps reach Near alone, six also reach Far and add zone 3, and
    // one jump reaches nothing.
    for (const Case& c : {Case{0, 4, {1, 2}}, Case{-9, 4, {2}}, Case{9, 4, {1}}, Case{-9, 6, {2, 3}},
                          Case{3, 1, {-1}}}) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(drawn([&] { return gamedb::readMapZoneRandomByFactionDistance(db, 1, 2, c.maxJumps, c.filter); }),
                  c.zones);
    }
    // Each faction is listed once, in rising order, although faction 2 owns three of the zones.
    sg::SGArray* factions = gamedb::readMapFactionsByDistance(db, 1, 5);
    EXPECT_EQ(ids<KVEMapFactionModel>(factions), (std::vector<int>{2, 4}));
    EXPECT_EQ(gamedb::readMapFactionsByDistance(db, 1, 1)->count(), 0u);
}

TEST_F(ZonesTest, PicksInARegionHonourTheTypeTheCallerLeavesOut)
{
    zone({.id = 1, .planetId = 200, .zoneType = 9, .factionId = 2});
    zone({.id = 2, .planetId = 200, .zoneType = 3, .factionId = 2});
    zone({.id = 3, .planetId = 100, .zoneType = 3, .factionId = 2});
    EXPECT_EQ(drawn([&] { return gamedb::readMapZoneByNotTypeRandomInRegion(db, 9, 20); }), (std::set<int>{2}));
    EXPECT_EQ(drawn([&] { return gamedb::readMapZoneByNotTypeRandomInRegion(db, 3, 20); }), (std::set<int>{1}));
    // The optional last argument narrows the pick to one faction; faction 5 owns nothing here, so
    // the next check gets -1.
    EXPECT_EQ(drawn([&] { return gamedb::readMapZoneByNotTypeRandomInRegion(db, 3, 20, 2); }), (std::set<int>{1}));
    EXPECT_EQ(gamedb::readMapZoneByNotTypeRandomInRegion(db, 3, 20, 5)->getId(), -1);
    // The pick by faction is not bound to a region, so zone 3 in Home joins zone 2.
    EXPECT_EQ(drawn([&] { return gamedb::readMapZoneByNotTypeRandomInFaction(db, 9, 2); }), (std::set<int>{2, 3}));
    EXPECT_EQ(drawn([&] { return gamedb::readMapZoneByNotTypeRandomInFaction(db, 3, 2); }), (std::set<int>{1}));
    EXPECT_EQ(drawn([&] { return gamedb::readMapZoneRandomByFaction(db, 2); }), (std::set<int>{1, 2, 3}));
    EXPECT_EQ(gamedb::readMapZoneRandomByFaction(db, 7)->getId(), -1);
    EXPECT_EQ(gamedb::readMapZoneBestByNotTypeRandomInRegion(db, 3, 20, 2)->getId(), 1);
}

TEST_F(ZonesTest, BestPickBreaksTiesOnStarportAndSkipsStoryZones)
{
    zone({.id = 1, .planetId = 200, .factionId = 2, .population = 6, .econ = 5, .starport = 3});
    zone({.id = 2, .planetId = 200, .factionId = 2, .population = 5, .econ = 6, .starport = 4, .storyId = 200});
    zone({.id = 3, .planetId = 200, .zoneType = 9, .factionId = 2, .population = 10, .econ = 10});
    zone({.id = 4, .planetId = 200, .factionId = 3, .population = 10, .econ = 10});
    // Zones 1 and 2 tie with population and econ of 6 and 5 against 5 and 6, so starport 4 beats
    // 3. Zone 3 would win on its ratings but has the type left out, and zone 4 belongs to another
    // faction.
    EXPECT_EQ(gamedb::readMapZoneBestByNotTypeRandomInRegion(db, 9, 20, 2)->getId(), 2);
    // Zone 2 carries a story id and is passed over, which leaves zone 1 as the best.
    EXPECT_EQ(gamedb::readMapZoneBestByNotTypeRandomInRegionExcludeStoryZones(db, 9, 20, 2)->getId(), 1);
    // With type 1 left out instead, zone 3 may compete and wins with 10 and 10.
    EXPECT_EQ(gamedb::readMapZoneBestByNotTypeRandomInRegion(db, 1, 20, 2)->getId(), 3);
    EXPECT_EQ(gamedb::readMapZoneBestByNotTypeRandomInRegionExcludeStoryZones(db, 9, 30, 2)->getId(), -1);
}

TEST_F(ZonesTest, FreeZonesForStartingContactsBestFirstEvenWithAContactWithoutZone)
{
    zone({.id = 1, .planetId = 200, .factionId = 2, .population = 1, .econ = 1});
    zone({.id = 2, .planetId = 200, .factionId = 2, .population = 5, .econ = 5});
    zone({.id = 3, .planetId = 200, .factionId = 2, .population = 3, .econ = 3});
    zone({.id = 4, .planetId = 200, .zoneType = 9, .factionId = 2, .population = 9, .econ = 9});
    // A contact with no zone must not hide every zone.
    exec("INSERT INTO GameContact (mapZoneId, characterKnows) VALUES (NULL, 0), (3, 0);");
    // Zone 3 is taken by a contact and zone 4 has the type left out, so 2 comes before 1 by its
    // ratings. In SQL a NOT IN over the contacts' zones would never be true once a NULL is among
    // them, and the list would be empty.
    EXPECT_EQ(ids<KVEMapZoneModel>(gamedb::readMapZoneByNotTypeRandomInRegionStartingContact(db, 9, 20, 2)),
              (std::vector<int>{2, 1}));
    // Leaving out type 3 instead lets zone 4 in, and its ratings of 9 and 9 put it first.
    EXPECT_EQ(ids<KVEMapZoneModel>(gamedb::readMapZoneByNotTypeRandomInRegionStartingContact(db, 3, 20, 2)),
              (std::vector<int>{4, 2, 1}));
    // A contact occupies its zone whatever characterKnows holds: after 0 above, 1 and -1 block
    // zones 1 and 2 as well, and nothing is left.
    exec("INSERT INTO GameContact (mapZoneId, characterKnows) VALUES (1, 1), (2, -1);");
    EXPECT_EQ(gamedb::readMapZoneByNotTypeRandomInRegionStartingContact(db, 9, 20, 2)->count(), 0u);
}

}  // namespace
