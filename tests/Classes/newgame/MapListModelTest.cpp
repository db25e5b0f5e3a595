// The map list's rows and panel, and deletion gated by the captains on a map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "GalaxyTestFixtures.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVGalaxyMapMaker.h"
#include "newgame/KVMapListModel.h"
#include "support/SGFileFault.h"
#include "support/SGOwnRows.h"

namespace {

using galaxytest::GalaxyFolderTest;

// Checks KVMapListModel against a real profile database and real map files. The fixture opens the
// profile before each test and closes it after; storeMap adds a map row and a small file named by
// that row's id, and addCaptains adds games that point at a map. A list is built once its rows are
// stored, so index 0 is the create entry, 1 and 2 are the default maps, and stored maps follow
// from 3. The deletion tests then look at the list, the row and the file together, because the
// three must agree.
class MapListModelTest : public GalaxyFolderTest {
protected:
    void SetUp() override
    {
        GalaxyFolderTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // profile would be opened on a folder that was not fully prepared.
        if (HasFatalFailure()) {
            return;
        }
        m_core.openDatabase();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the profile is closed while what the base fixture
        // prepared still stands.
        m_core.closeDatabase();
        GalaxyFolderTest::TearDown();
    }

    // A stored generated map with a file of its own (contents do not matter here).
    int storeMap(const std::string& seed)
    {
        KVEMapModel* map = KVEMapModel::create();
        map->setName("Generated");
        map->setDesc("24 Quadrants with Standard density");
        map->setMapSeed(seed);
        // The insert has to come first, because the id it returns names the map's file.
        const int id = sgtest::ownRows([&] { return m_core.insertMap(map); });
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement and later existence checks can rely on it.
        std::ofstream(mapPath(id)) << "galaxy";
        return id;
    }

    void addCaptains(int mapId, int count)
    {
        for (int i = 0; i < count; ++i) {
            // The rows are alike except for the map id, which is what ties a captain to a map and
            // is counted per map.
            sgtest::ownRows([&] { m_core.insertGame(2, 100, 1, mapId, 35, "Captain", "1-1-1-1-1-1-a-b", "4"); });
        }
    }

    KV2CoreDb m_core;
};

TEST_F(MapListModelTest, TheDefaultMapsFollowTheCreateEntry)
{
    KVMapListModel list(m_core);
    ASSERT_EQ(list.rows().size(), 3U);
    EXPECT_EQ(list.rows()[0].name, "Create New Map");
    EXPECT_EQ(list.subtitle(0), "New Map");
    EXPECT_EQ(list.subtitle(1), "42 Quadrants");
    EXPECT_EQ(list.subtitle(2), "32 Quadrants");
    EXPECT_EQ(list.seedLine(0), "A new map will generate a new map seed");
    EXPECT_EQ(list.seedLine(1), "Map Seed: \"kv-v02-42-2-53091310\"");
    EXPECT_FALSE(list.offersCopy(1));
    EXPECT_TRUE(list.offersCopy(2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.captainsLine(i), "");
        EXPECT_FALSE(list.offersDelete(i));
    }
}

TEST_F(MapListModelTest, DeletionIsGatedByTheCaptainCount)
{
    const int free = storeMap("kv-v01-24-5-1");
    const int one = storeMap("kv-v01-24-5-2");
    const int three = storeMap("kv-v01-24-5-3");
    addCaptains(one, 1);
    addCaptains(three, 3);
    // Two captains on default map 1 show that its row keeps an empty captains line and offers no
    // delete, whatever the count.
    addCaptains(1, 2);
    KVMapListModel list(m_core);
    struct Case {
        int index;
        const char* line;
        bool deletable;
    };
    const Case cases[] = {
        {3, "0 Captains are using this map. You may delete it.", true},
        {4, "1 Captain is using this map and therefore it cannot be deleted.", false},
        {5, "3 Captains are using this map and therefore it cannot be deleted.", false},
        {1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.subtitle(c.index), c.index >= 3 ? "24 Quadrants" : "42 Quadrants");
        EXPECT_EQ(list.captainsLine(c.index), c.line);
        EXPECT_EQ(list.offersDelete(c.index), c.deletable);
    }

    // Row 4 is refused for its one captain and row 1 because it is a default map.
    EXPECT_FALSE(list.deleteMap(4));
    EXPECT_TRUE(galaxytest::fs::exists(mapPath(one)));
    EXPECT_FALSE(list.deleteMap(1));

    ASSERT_TRUE(list.deleteMap(3));
    // A missing row is read back as a model whose id is -1.
    EXPECT_EQ(m_core.readMap(free)->getId(), -1);
    EXPECT_FALSE(galaxytest::fs::exists(mapPath(free)));
    // Six rows become five, so the map with one captain moves from index 4 to 3 in the same list
    // object.
    ASSERT_EQ(list.rows().size(), 5U);
    EXPECT_EQ(list.rows()[0].desc, KVMapListModel::kCreateDescriptionAfterDelete);
    EXPECT_EQ(list.rows()[1].id, 1);
    EXPECT_EQ(list.rows()[3].id, one);
}

// The profile takes no writes as a map is deleted: the row stays, and so
// does the map's file, which goes only once the row's delete stands; the
// list is the profile's and the reason is given (the refused delete ended
// the program, or would have left the row naming a file gone).
TEST_F(MapListModelTest, ADeleteTheProfileRefusesKeepsTheRowAndItsFile)
{
    const int free = storeMap("kv-v02-24-5-1");
    KVMapListModel list(m_core);
    ASSERT_EQ(list.rows().size(), 4U);
    std::string refused;
    {
        // The folder is read-only for the life of this object, so the closing brace makes it
        // writable again for the second delete below.
        const auto readOnly =
            sgtest::FileFault::readOnlyFolder(std::filesystem::canonical(m_core.getDbPath()).parent_path().string());
        EXPECT_FALSE(list.deleteMap(3, &refused));
    }
    EXPECT_EQ(refused, "attempt to write a readonly database");
    EXPECT_EQ(m_core.readMap(free)->getId(), free);
    EXPECT_TRUE(galaxytest::fs::exists(mapPath(free))) << "the file stays with its row";
    ASSERT_EQ(list.rows().size(), 4U);
    EXPECT_EQ(list.rows()[3].id, free);

    // Cleared so that the check below shows a successful delete leaves no reason behind.
    refused.clear();
    ASSERT_TRUE(list.deleteMap(3, &refused));
    EXPECT_TRUE(refused.empty());
    EXPECT_FALSE(galaxytest::fs::exists(mapPath(free)));
}

TEST_F(MapListModelTest, OpeningAStoredMapWhoseFileIsGoneMakesNoMap)
{
    const int id = storeMap("kv-v02-24-5-1");
    galaxytest::fs::remove(mapPath(id));
    KVMapListModel list(m_core);
    EXPECT_TRUE(list.factionLines(3, m_data).empty());
    EXPECT_FALSE(galaxytest::fs::exists(mapPath(id)));
    CCGMapDb map;
    // Opening must throw instead of creating a database, or an empty file would appear under the
    // map's name and pass for a map.
    EXPECT_THROW(map.openDatabase(id, 0), CppSQLite3Exception);
    EXPECT_FALSE(galaxytest::fs::exists(mapPath(id)));
}

TEST_F(MapListModelTest, EachFactionTellsWhereItsCaptainsStart)
{
    KVGalaxyMapMaker maker(m_core, regionReaderOf(m_data));
    KVGalaxyMapRequest request;
    request.name = "Generated";
    request.version = 1;
    request.quadrantCount = 24;
    request.density = 5;
    request.seedNumber = 9;
    maker.make(request);
    KVMapListModel list(m_core);
    // Index 3 is the generated map, the first row after the two defaults.
    const std::vector<KVMapFactionLine> lines = list.factionLines(3, m_data);
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0].factionId, 1);
    EXPECT_EQ(lines[0].text.rfind("Ve Zevivo Syndicate captains start in ", 0), 0U) << lines[0].text;
    for (const KVMapFactionLine& line : lines) {
        EXPECT_NE(line.text.find(" landing zones across "), std::string::npos) << line.text;
    }
    EXPECT_TRUE(list.factionLines(0, m_data).empty());
}

}  // namespace
