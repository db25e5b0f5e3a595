// The default galaxies shipped as map_1.mp3 and map_2.mp3 are their seeds'
// galaxies over the shipped templates and static data.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "GalaxyTestFixtures.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "newgame/KVGalaxySeed.h"
#include "base/SGArray.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEMapQuadrantModel.h"

namespace {

using galaxytest::dumpGalaxy;
using galaxytest::GalaxyFolderTest;

using ShippedMapsTest = GalaxyFolderTest;

TEST_F(ShippedMapsTest, EachDefaultMapIsItsSeedsGalaxy)
{
    struct Case {
        int mapId;
        const char* seed;
        int quadrants;
    };
    for (const Case& c : {Case{1, "kv-v02-42-2-53091310", 42}, Case{2, "kv-v01-32-4-190827144", 32}}) {
        SCOPED_TRACE(c.seed);
        const std::string shipped = m_builtResources + "map_" + std::to_string(c.mapId) + ".mp3";
        ASSERT_TRUE(galaxytest::fs::exists(shipped)) << shipped;
        galaxytest::fs::copy_file(shipped, m_resources + "map_" + std::to_string(c.mapId) + ".mp3");

        CCGMapDb shippedMap;
        shippedMap.openDatabase(c.mapId, 0);
        EXPECT_EQ(shippedMap.getDb()->execScalar("SELECT count(*) FROM MapQuadrant WHERE active = 1;", -1),
                  c.quadrants);
        const std::string fromShipped = dumpGalaxy(*shippedMap.getDb());
        shippedMap.closeDatabase();

        KVGalaxySeed seed;
        ASSERT_EQ(checkGalaxySeed(c.seed, seed), KVSeedCheck::Valid);
        KVGalaxyMapRequest request;
        request.version = seed.version;
        request.quadrantCount = seed.quadrantCount;
        request.density = seed.density;
        request.seedNumber = seed.number;
        writeGalaxyMapFile(20 + c.mapId, request, regionReaderOf(m_data)(seed.version));
        CCGMapDb regenerated;
        regenerated.openDatabase(20 + c.mapId, seed.version);
        EXPECT_EQ(dumpGalaxy(*regenerated.getDb()), fromShipped);
        regenerated.closeDatabase();
    }
}

// Every faction a captain can pick starts in a safe home quadrant of its
// own on both default galaxies.
TEST_F(ShippedMapsTest, EveryFactionHasASafeHomeOnEachDefaultMap)
{
    for (int mapId : {1, 2}) {
        SCOPED_TRACE(mapId);
        const std::string shipped = m_builtResources + "map_" + std::to_string(mapId) + ".mp3";
        ASSERT_TRUE(galaxytest::fs::exists(shipped)) << shipped;
        galaxytest::fs::copy_file(shipped, m_resources + "map_" + std::to_string(mapId) + ".mp3");
        CCGMapDb map;
        map.openDatabase(mapId, 0);
        for (int faction = 1; faction <= 9; ++faction) {
            KVEMapQuadrantModel* home = map.readMapQuadrantSafeByFaction(faction);
            EXPECT_TRUE(home != nullptr && home->getId() > 0) << "faction " << faction;
        }
        map.closeDatabase();
    }
}

// Missions reach the nine princes' capitals and measure every leg: each
// default galaxy has a zone of each story id 1 to 9 and a route distance for
// every ordered pair of its active quadrants.
TEST_F(ShippedMapsTest, EachDefaultMapHoldsThePrincesZonesAndEveryRouteDistance)
{
    for (int mapId : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "map " << mapId);
        const std::string shipped = m_builtResources + "map_" + std::to_string(mapId) + ".mp3";
        ASSERT_TRUE(galaxytest::fs::exists(shipped)) << shipped;
        galaxytest::fs::copy_file(shipped, m_resources + "map_" + std::to_string(mapId) + ".mp3");
        CCGMapDb map;
        map.openDatabase(mapId, 0);
        CppSQLite3DB& db = *map.getDb();
        for (int storyId = 1; storyId <= 9; ++storyId) {
            EXPECT_EQ(db.execScalar(("SELECT count(*) FROM MapZone WHERE zoneStoryId = " + std::to_string(storyId) +
                                     ";")
                                        .c_str(),
                                    -1),
                      1)
                << "story id " << storyId;
        }
        EXPECT_EQ(db.execScalar("SELECT count(*) FROM MapQuadrant a JOIN MapQuadrant b ON a._id != b._id WHERE "
                                "a.active = 1 AND b.active = 1 AND NOT EXISTS (SELECT 1 FROM MapRouteDistance r "
                                "WHERE r.quadrant1_id = a._id AND r.quadrant2_id = b._id);",
                                -1),
                  0);
        map.closeDatabase();
    }
}

// Every procedural mission family can be offered and served: some shipped
// kind of contact leans towards it, and each default galaxy has the places
// its legs go to (wilds with a danger rating, orbital sites, the Coalition's
// seat).
TEST_F(ShippedMapsTest, EveryMissionFamilyHasAContactAndItsPlaces)
{
    // A contact's leanings come from its kind and from its traits.
    std::set<int> offered;
    auto lean = [&](int offerMission, int traitId) {
        KVEGameContactModel* contact = KVEGameContactModel::create();
        contact->setOfferMission(offerMission);
        sg::SGArray* traits = sg::SGArray::create();
        if (traitId > 0) {
            KVEGameContactTraitModel* trait = KVEGameContactTraitModel::create();
            trait->setTraitId(traitId);
            trait->setCharacterKnows(1);
            traits->addObject(trait);
        }
        contact->computeModifiers(traits);
        for (int family = 1; family <= 27; ++family) {
            if (contact->getMissionWeight(family) > 0) {
                offered.insert(family);
            }
        }
    };
    {
        CppSQLite3Query kinds = m_data.getDb()->execQuery("SELECT DISTINCT offerMission FROM Contact;");
        for (; !kinds.eof(); kinds.nextRow()) {
            lean(kinds.getIntField(0), 0);
        }
        CppSQLite3Query traits = m_data.getDb()->execQuery("SELECT _id FROM ContactTrait;");
        for (; !traits.eof(); traits.nextRow()) {
            lean(0, traits.getIntField(0));
        }
    }
    for (int family = 1; family <= 27; ++family) {
        EXPECT_TRUE(offered.count(family)) << "no contact kind leans towards mission family " << family;
    }
    for (int mapId : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "map " << mapId);
        const std::string shipped = m_builtResources + "map_" + std::to_string(mapId) + ".mp3";
        galaxytest::fs::copy_file(shipped, m_resources + "map_" + std::to_string(mapId) + ".mp3");
        CCGMapDb map;
        map.openDatabase(mapId, 0);
        CppSQLite3DB& db = *map.getDb();
        EXPECT_GT(db.execScalar("SELECT count(*) FROM MapZone WHERE zoneType = 9 AND dangerRating > 0;", -1), 0)
            << "wilds with a danger rating";
        EXPECT_GT(db.execScalar("SELECT count(*) FROM MapZone WHERE zoneType = 10;", -1), 0) << "orbital sites";
        EXPECT_EQ(db.execScalar("SELECT count(*) FROM MapZone WHERE zoneStoryId = 6000;", -1), 1)
            << "the Coalition's seat";
        map.closeDatabase();
    }
}

TEST_F(ShippedMapsTest, EveryGateOfTheDefaultMapsStandsOnATileAtBothEnds)
{
    // A gate leaves a quadrant at its number on that quadrant's region map
    // and the ship comes out at the other end's number: both need a tile of
    // their own in the static data, or the jump cannot be made.
    CppSQLite3DB& data = *m_data.getDb();
    for (int mapId : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "map " << mapId);
        const std::string shipped = m_builtResources + "map_" + std::to_string(mapId) + ".mp3";
        galaxytest::fs::copy_file(shipped, m_resources + "map_" + std::to_string(mapId) + ".mp3");
        CCGMapDb map;
        map.openDatabase(mapId, 0);
        int ends = 0;
        {
            CppSQLite3Query gates = map.getDb()->execQuery(
                "SELECT q1.regionId, g.quadrant1_dir, q2.regionId, g.quadrant2_dir FROM MapGate g "
                "JOIN MapQuadrant q1 ON q1._id = g.quadrant1_id JOIN MapQuadrant q2 ON q2._id = g.quadrant2_id "
                "WHERE g.active = 1;");
            for (; !gates.eof(); gates.nextRow()) {
                for (int end = 0; end < 2; ++end) {
                    const int region = gates.getIntField(end * 2);
                    const int number = gates.getIntField(end * 2 + 1);
                    const std::string where = " FROM RegionMapGate WHERE regionId = " + std::to_string(region) +
                                              " AND gateId = " + std::to_string(number) + ";";
                    EXPECT_EQ(data.execScalar(("SELECT COUNT(*)" + where).c_str(), -1), 1)
                        << "region " << region << " gate " << number;
                    ++ends;
                }
            }
        }
        EXPECT_GT(ends, 0);
        map.closeDatabase();
    }
    // No two gates of one region share a tile, nor a world's tile.
    EXPECT_EQ(data.execScalar("SELECT COUNT(*) FROM RegionMapGate a JOIN RegionMapGate b ON a.regionId = b.regionId "
                              "AND a._id < b._id AND a.tileX = b.tileX AND a.tileY = b.tileY;",
                              -1),
              0);
    EXPECT_EQ(data.execScalar("SELECT COUNT(*) FROM RegionMapGate g JOIN RegionMapWorld w ON g.regionId = w.regionId "
                              "AND g.tileX = w.tileX AND g.tileY = w.tileY;",
                              -1),
              0);
}

}  // namespace
