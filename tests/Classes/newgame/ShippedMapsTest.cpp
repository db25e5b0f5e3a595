// The default galaxies shipped as map_1.mp3 and map_2.mp3 are their seeds'
// galaxies over the shipped templates and static data.
#include <gtest/gtest.h>

#include <string>

#include "GalaxyTestFixtures.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "newgame/KVGalaxySeed.h"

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

}  // namespace
