// A stored galaxy is made whole or not at all: its Map row and its file.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GalaxyTestFixtures.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVGalaxyMapMaker.h"

namespace {

using galaxytest::GalaxyFolderTest;

class GalaxyMapMakerTest : public GalaxyFolderTest {
protected:
    void SetUp() override
    {
        GalaxyFolderTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        shipGridTemplate(4, 4);
        m_core.openDatabase();
    }
    void TearDown() override
    {
        m_core.closeDatabase();
        GalaxyFolderTest::TearDown();
    }

    KVGalaxyMapRequest request(int quadrants) const
    {
        KVGalaxyMapRequest r;
        r.name = "Test Map";
        r.version = 1;
        r.quadrantCount = quadrants;
        r.density = 4;
        r.seedNumber = 123;
        return r;
    }

    int activeQuadrantsOf(int mapId)
    {
        CCGMapDb map;
        map.openDatabase(mapId, 1);
        const int count = map.getDb()->execScalar("SELECT count(*) FROM MapQuadrant WHERE active = 1;", -1);
        map.closeDatabase();
        return count;
    }

    KV2CoreDb m_core;
};

TEST_F(GalaxyMapMakerTest, AMadeMapHasItsRowAndAWrittenFile)
{
    const int before = m_core.countMaps();
    KVGalaxyMapMaker maker(m_core, regionReaderOf(m_data));
    const int id = maker.make(request(12));
    EXPECT_EQ(m_core.countMaps(), before + 1);
    KVEMapModel* row = m_core.readMap(id);
    EXPECT_EQ(row->getName(), "Test Map");
    EXPECT_EQ(row->getDesc(), "12 Quadrants with Packed density");
    EXPECT_EQ(row->getMapSeed(), "kv-v01-12-4-123");
    EXPECT_EQ(dbtest::userVersion(mapPath(id), KVEBaseDb::mapDatabaseKey()), 1);
    EXPECT_EQ(activeQuadrantsOf(id), 12);
}

TEST_F(GalaxyMapMakerTest, AFailurePartWayLeavesNoRowAndNoFile)
{
    for (const char* failing : {"placement", "planets", "routes", "story"}) {
        SCOPED_TRACE(failing);
        const int before = m_core.countMaps();
        KVGalaxyMapMaker maker(m_core, regionReaderOf(m_data));
        maker.setPhaseHook([&](const char* phase) {
            if (std::string(phase) == failing) {
                throw std::runtime_error("injected");
            }
        });
        EXPECT_THROW(maker.make(request(12)), std::runtime_error);
        EXPECT_EQ(m_core.countMaps(), before);
        EXPECT_FALSE(dbtest::fs::exists(mapPath(before + 1)));
        EXPECT_FALSE(dbtest::fs::exists(mapPath(before + 1) + ".new"));
    }
}

TEST_F(GalaxyMapMakerTest, ANewIdStartsFromAFreshTemplate)
{
    // A complete galaxy of 16 quadrants left behind under the id the next map gets.
    const int next = m_core.countMaps() + 1;
    writeGalaxyMapFile(next, request(16), regionReaderOf(m_data)(1));
    ASSERT_EQ(activeQuadrantsOf(next), 16);

    KVGalaxyMapMaker maker(m_core, regionReaderOf(m_data));
    ASSERT_EQ(maker.make(request(12)), next);
    EXPECT_EQ(activeQuadrantsOf(next), 12);
}

}  // namespace
