// A stored galaxy is made whole or not at all: its Map row and its file.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GalaxyTestFixtures.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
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

// A map file on disk under the id the profile would hand out next (a
// profile that lost its Map rows) belongs to the galaxy older saves play on:
// the new map takes the id after it and the older galaxy stays.
TEST_F(GalaxyMapMakerTest, ANewMapNeverTakesTheIdOfAMapFileOnDisk)
{
    const int next = m_core.countMaps() + 1;
    writeGalaxyMapFile(next, request(16), regionReaderOf(m_data)(1));
    ASSERT_EQ(activeQuadrantsOf(next), 16);

    KVGalaxyMapMaker maker(m_core, regionReaderOf(m_data));
    ASSERT_EQ(maker.make(request(12)), next + 1);
    EXPECT_EQ(activeQuadrantsOf(next + 1), 12);
    EXPECT_EQ(activeQuadrantsOf(next), 16);
}

// Every row of the galaxy's tables, as text.
std::string galaxyRows(const std::string& path)
{
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(KVEBaseDb::mapDatabaseKey());
    std::string rows;
    for (const char* table : {"MapQuadrant", "MapGate", "MapPlanet", "MapZone", "MapFaction", "MapRouteDistance"}) {
        CppSQLite3Query q = db.execQuery((std::string("SELECT * FROM ") + table + " ORDER BY _id;").c_str());
        for (; !q.eof(); q.nextRow()) {
            for (int i = 0; i < q.numFields(); ++i) {
                rows += std::string(q.getStringField(i, "NULL")) + "|";
            }
            rows += "\n";
        }
    }
    return rows;
}

// A generated galaxy whose file is damaged is kept aside and made again from
// its seed, the same galaxy; one that cannot be made again is named and left
// where it is; a sound one is left alone.
TEST_F(GalaxyMapMakerTest, ADamagedMapIsKeptAsideAndMadeAgainFromItsSeed)
{
    KVGalaxyMapMaker maker(m_core, regionReaderOf(m_data));
    const int id = maker.make(request(12));
    const std::string path = mapPath(id);
    const std::string seed = m_core.readMap(id)->getMapSeed();
    const std::string galaxy = galaxyRows(path);
    ASSERT_FALSE(galaxy.empty());

    const KVMapFileRepair sound = repairMapFile(id, seed, m_data);
    EXPECT_FALSE(sound.repaired);
    EXPECT_EQ(sound.failure, "");

    std::string bytes = dbtest::readFile(path);
    for (size_t i = 0; i < 64; ++i) {
        bytes[bytes.size() / 2 + i] = static_cast<char>(0x3b * (i + 1));
    }
    const struct {
        const char* name;
        std::string seed;
        bool remade;
    } cases[] = {
        {"no galaxy seed", "kv-broken", false},
        {"its seed", seed, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dbtest::writeFile(path, bytes);
        ASSERT_NE(CCGMapDb::damageOfMapFile(id), "");
        const KVMapFileRepair repair = repairMapFile(id, c.seed, m_data);
        EXPECT_EQ(repair.repaired, c.remade);
        if (c.remade) {
            EXPECT_EQ(repair.failure, "");
            EXPECT_NE(repair.message.find(path + ".bad"), std::string::npos) << repair.message;
            EXPECT_TRUE(dbtest::readFile(path + ".bad") == bytes) << "kept byte for byte";
            EXPECT_EQ(CCGMapDb::damageOfMapFile(id), "");
            EXPECT_EQ(galaxyRows(path), galaxy) << "the same galaxy";
        } else {
            EXPECT_NE(repair.failure.find(path), std::string::npos) << repair.failure;
            EXPECT_TRUE(dbtest::readFile(path) == bytes) << "left as it was";
        }
    }
}

}  // namespace
