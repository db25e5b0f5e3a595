// Opening map files: which shipped file fills a new map, that a map is never
// copied over, the version stamp, the attachment and the statements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "db/mapdb/CCGMapDb.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapRouteDistanceModel.h"
#include "MapDbFixtures.h"
#include "support/SGOwnRows.h"

namespace {

using mapdbtest::MapFolderTest;
namespace fs = std::filesystem;

// Opens maps through openDatabase in folders made afresh for each test, then checks them from
// several sides: the readers and plain SQL while the map is open, and the files on disk once it is
// closed. The thread through the tests is user_version: a copied template stays at 0 and is filled
// again by the next open, while a default map or a finished galaxy carries 1 and is kept.
// generateSmallGalaxy plays the generator and can stop halfway. The later tests cover refused
// opens, which must leave the folder as it was, and calls on a closed map.
class CCGMapDbTest : public MapFolderTest {};

int countRows(CCGMapDb& map, const char* table)
{
    // The table name is pasted into the SQL, so it has to be a plain identifier. A count is never
    // negative, so the fallback of -1 cannot pass for an empty table.
    return map.getDb()->execScalar((std::string("SELECT COUNT(*) FROM ") + table + ";").c_str(), -1);
}

std::string faction1Name(CCGMapDb& map)
{
    sg::SGArray* factions = map.readMapFactionsUpTo();
    // Relies on the list starting with faction 1: map 1 also holds faction 0, 'Nobody', yet the
    // first entry is expected to be 'Alpha'. An empty list gives "", which matches no expected
    // name.
    return factions->count() == 0 ? "" : static_cast<KVEMapFactionModel*>(factions->objectAtIndex(0))->getFactionName();
}

TEST_F(CCGMapDbTest, NewMapIsFilledFromTheShippedFileOfItsIdOrTemplateVersion)
{
    // Only maps 1 and 2 need these files; the two templates are already put in place by SetUp.
    shipDefaultMaps();
    struct Case {
        int mapId;
        int templateVersion;
        int quadrants;        // rows of MapQuadrant after the open
        int version;          // user_version of the file after the open
        const char* faction;  // name of faction 1
    };
    // Map 2 opens with template version 0, which is refused for map 9 further down, so a default
    // map is picked by its id alone. Its file holds a single faction row, hence 0 quadrants. The 7
    // quadrants of map 1 include the inactive ones.
    const Case cases[] = {
        {1, 1, 7, 1, "Alpha"},       // the default map, whatever the template version
        {2, 0, 0, 1, "Map Two"},
        {7, 1, 48, 0, "Ve Zevivo Syndicate"},  // a template: no galaxy yet
        {8, 2, 80, 0, "Ve Zevivo Syndicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.mapId));
        // Shows that the file checked below comes from this open and was not there before.
        EXPECT_FALSE(fs::exists(mapPath(c.mapId)));
        CCGMapDb map;
        map.openDatabase(c.mapId, c.templateVersion);
        EXPECT_TRUE(map.statementsPrepared());
        EXPECT_EQ(countRows(map, "MapQuadrant"), c.quadrants);
        EXPECT_EQ(faction1Name(map), c.faction);
        // Closed first, because versionOf opens the file on a second connection.
        map.closeDatabase();
        EXPECT_EQ(versionOf(c.mapId), c.version);
        EXPECT_FALSE(fs::exists(mapPath(c.mapId) + ".new"));
    }
}

TEST_F(CCGMapDbTest, ShippedTemplatesHoldCandidatesAndTheNineFactions)
{
    for (const int templateVersion : {1, 2}) {
        SCOPED_TRACE(templateVersion);
        CCGMapDb map;
        // Ids 11 and 12 give each template a map file of its own and stay clear of the default
        // maps.
        map.openDatabase(10 + templateVersion, templateVersion);
        EXPECT_EQ(map.readMapQuadrantsByActive(1)->count(), 0u);
        const unsigned candidates = map.readMapQuadrantsByActive(-1)->count();
        EXPECT_EQ(static_cast<int>(candidates), countRows(map, "MapQuadrant"));
        // Counts the gates that break the rule, so 0 is the good result: a gate is a candidate
        // (-1) and both its ends name existing quadrants.
        EXPECT_EQ(map.getDb()->execScalar("SELECT COUNT(*) FROM MapGate WHERE active != -1 OR quadrant1_id NOT IN "
                                          "(SELECT _id FROM MapQuadrant) OR quadrant2_id NOT IN (SELECT _id FROM "
                                          "MapQuadrant);"),
                  0);
        // An empty MapGate would also pass the check above, so the table must hold rows.
        EXPECT_GT(countRows(map, "MapGate"), 0);
        EXPECT_EQ(map.readMapFactionsUpTo()->count(), 9u);
        // These tables get their rows when a galaxy is generated, so a template that already had
        // some would mix them with the new ones.
        for (const char* generated : {"MapPlanet", "MapZone", "MapRouteDistance", "MapResourceQuadrant"}) {
            EXPECT_EQ(countRows(map, generated), 0) << generated;
        }
        map.closeDatabase();
    }
}

TEST_F(CCGMapDbTest, ReopenNeverCopiesAMapAgain)
{
    shipDefaultMaps();
    {
        CCGMapDb map;
        map.openDatabase(1, 1);
        // The new name exists in this map file only; a fresh copy of the shipped file would bring
        // back 'Tamsin'.
        EXPECT_EQ(map.updateMapPlanetName(2, "Renamed"), 1);
        map.closeDatabase();
    }
    // Taken after the close, so the bytes are final. The comparison at the end shows that opening
    // and reading leave the file unchanged to the byte.
    const std::string before = mapdbtest::readFile(mapPath(1));
    CCGMapDb map;
    map.openDatabase(1, 2);
    EXPECT_EQ(map.getDb()->execScalar("SELECT COUNT(*) FROM MapPlanet WHERE name = 'Renamed';"), 1);
    map.closeDatabase();
    EXPECT_EQ(mapdbtest::readFile(mapPath(1)), before);
}

// What the galaxy generator does: fill the template in one transaction,
// stamp, commit.
void generateSmallGalaxy(CCGMapDb& map, bool failBeforeTheEnd)
{
    sgtest::ownSql(*map.getDb(), "begin transaction");
    map.activateMapQuadrant(1, 2, 3, "Kept");
    map.activateMapGate(1);
    if (failBeforeTheEnd) {
        // Leaves with the transaction still open and before the stamp, so nothing done so far is
        // committed.
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "generation failed");
    }
    KVEMapRouteDistanceModel* route = KVEMapRouteDistanceModel::create();
    route->setQuadrant1_id(1);
    route->setQuadrant2_id(2);
    route->setJumpCount(1);
    map.insertMapRouteDistance(route);
    // Must come before the commit: SQLite keeps user_version inside the transaction, so the rows
    // and the stamp reach the file together or not at all.
    map.markGalaxyWritten();
    map.commitTransaction();
}

TEST_F(CCGMapDbTest, VersionIsStampedOnlyOnceTheGalaxyIsWritten)
{
    {
        CCGMapDb map;
        map.openDatabase(7, 1);
        generateSmallGalaxy(map, false);
        map.closeDatabase();
    }
    EXPECT_EQ(versionOf(7), 1);
    // Another template version does not replace a written galaxy.
    CCGMapDb map;
    // Version 2 holds 80 quadrants, so the 48 expected next prove that the first galaxy is still
    // there.
    map.openDatabase(7, 2);
    EXPECT_EQ(countRows(map, "MapQuadrant"), 48);
    EXPECT_EQ(map.readMapQuadrant(1)->getName(), "Kept");
    EXPECT_EQ(map.readJumpCount(1, 2), 1);
}

TEST_F(CCGMapDbTest, FailedGenerationLeavesAMapTheNextOpenFillsAfresh)
{
    {
        CCGMapDb map;
        map.openDatabase(7, 1);
        EXPECT_THROW(generateSmallGalaxy(map, true), CppSQLite3Exception);
        map.closeDatabase();  // the open transaction goes with the connection
    }
    EXPECT_EQ(versionOf(7), 0);
    CCGMapDb map;
    // The other template makes the refill visible: 80 quadrants instead of 48, and no trace of the
    // activated quadrant 1.
    map.openDatabase(7, 2);
    EXPECT_EQ(countRows(map, "MapQuadrant"), 80);
    EXPECT_EQ(map.readMapQuadrantsByActive(1)->count(), 0u);
    generateSmallGalaxy(map, false);
    map.closeDatabase();
    EXPECT_EQ(versionOf(7), 1);
}

TEST_F(CCGMapDbTest, RefusedOpensLeaveNoFileBehind)
{
    struct Case {
        const char* what;
        int mapId;
        int templateVersion;
    };
    // Map 1 is refused here only because this test does not call shipDefaultMaps.
    const Case cases[] = {
        {"map id 0", 0, 1},
        {"negative map id", -3, 1},
        {"no template of version 0", 9, 0},
        {"no template of version 3", 9, 3},
        {"no shipped map 1", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCGMapDb map;
        EXPECT_THROW(map.openDatabase(c.mapId, c.templateVersion), CppSQLite3Exception);
        EXPECT_FALSE(map.getDb()->isOpen());
        EXPECT_FALSE(map.statementsPrepared());
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        left.push_back(entry.path().filename().string());
    }
    // data.db comes from SetUp. Any map file, or a ".new" file left by a refused open, would show
    // up as a further entry.
    EXPECT_EQ(left, std::vector<std::string>{"data.db"});
}

TEST_F(CCGMapDbTest, UnreadableMapFileIsRefusedAndLeftAsItIs)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string foreign;
    {
        // A real database under another key.
        const std::string path = m_folder + "foreign.db";
        CppSQLite3DB db;
        db.open(path.c_str());
        db.setKey(std::string("another-key-16by"));
        sgtest::ownSql(db, "CREATE TABLE T (x); PRAGMA user_version=1;");
        db.close();
        foreign = mapdbtest::readFile(path);
        fs::remove(path);
    }
    // The second case is a well-formed database whose user_version is 1, so nothing but its key
    // sets it apart from a finished map.
    const Case cases[] = {
        {"garbage", std::string(4096, '\x5a')},
        {"another key", foreign},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(mapPath(7), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        CCGMapDb map;
        EXPECT_THROW(map.openDatabase(7, 1), CppSQLite3Exception);
        EXPECT_FALSE(map.getDb()->isOpen());
        // Map 7 could be filled from a template, yet a file that cannot be read must not be
        // replaced by one.
        EXPECT_EQ(mapdbtest::readFile(mapPath(7)), c.bytes);
    }
}

TEST_F(CCGMapDbTest, DamagedShippedFileIsRefusedWithoutAMapFile)
{
    std::ofstream(m_resources + "map_1.mp3", std::ios::binary) << std::string(2048, 'x');
    CCGMapDb map;
    // A try block instead of EXPECT_THROW, because the message has to name the shipped file at
    // fault.
    try {
        map.openDatabase(1, 1);
        ADD_FAILURE() << "a damaged shipped map opened";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_NE(std::string(e.errorMessage()).find("map_1.mp3"), std::string::npos) << e.errorMessage();
    }
    EXPECT_FALSE(fs::exists(mapPath(1)));
    EXPECT_FALSE(fs::exists(mapPath(1) + ".new"));
}

TEST_F(CCGMapDbTest, MissingStaticDataIsRefusedAndNotCreated)
{
    fs::remove(dataPath());
    CCGMapDb map;
    try {
        map.openDatabase(7, 1);
        ADD_FAILURE() << "opened without data.db";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), CPPSQLITE_ERROR);
        EXPECT_NE(std::string(e.errorMessage()).find("data.db"), std::string::npos) << e.errorMessage();
    }
    EXPECT_FALSE(map.getDb()->isOpen());
    // SQLite by default creates a missing file when it opens or attaches it, which would leave an
    // empty data.db behind.
    EXPECT_FALSE(fs::exists(dataPath()));
}

TEST_F(CCGMapDbTest, AttachedStaticDataIsReadThroughTheMapConnection)
{
    CCGMapDb map;
    map.openDatabase(7, 1);
    // The prefix data. is the name under which the static file is attached; regions 1 and 3 are
    // its safe ones.
    EXPECT_EQ(map.getDb()->execScalar("SELECT COUNT(*) FROM data.Region WHERE safeRegion = 1;"), 2);
    EXPECT_TRUE(map.getDbPath().empty());
}

TEST_F(CCGMapDbTest, CloseIsHarmlessWhenClosedAndEmptiesTheStatements)
{
    CCGMapDb never;
    EXPECT_NO_THROW(never.closeDatabase());

    CCGMapDb map;
    map.openDatabase(7, 1);
    EXPECT_TRUE(map.statementsPrepared());
    map.closeDatabase();
    EXPECT_FALSE(map.stmtActivateGate.isCompiled());
    EXPECT_FALSE(map.statementsPrepared());
    EXPECT_NO_THROW(map.closeDatabase());
}

TEST_F(CCGMapDbTest, OperationsOnAClosedMapRaiseTheWrappersErrors)
{
    CCGMapDb map;
    struct Case {
        const char* what;
        void (*run)(CCGMapDb&);
        const char* message;
    };
    // The message tells the two kinds of call apart: prepared ones fail on their empty statement,
    // formatted ones on the closed connection. The lambdas capture nothing, so they convert to
    // plain function pointers.
    const Case cases[] = {
        {"prepared reader", [](CCGMapDb& m) { m.readMapQuadrant(1); }, "Null Virtual Machine pointer"},
        {"prepared writer", [](CCGMapDb& m) { m.activateMapGate(1); }, "Null Virtual Machine pointer"},
        {"prepared, no parameter", [](CCGMapDb& m) { m.readRegionMapWorldsOfActiveQuadrants(); },
         "Null Virtual Machine pointer"},
        {"formatted reader", [](CCGMapDb& m) { m.readMapGate(1); }, "Database not open"},
        {"formatted list", [](CCGMapDb& m) { m.readResourcesByResource(1); }, "Database not open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.run(map);
            ADD_FAILURE() << "ran on a closed map";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), CPPSQLITE_ERROR);
            EXPECT_NE(std::string(e.errorMessage()).find(c.message), std::string::npos) << e.errorMessage();
        }
    }
}

}  // namespace
