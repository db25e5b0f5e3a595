/*
 * Opens a real core.db in a test folder and checks what KV2CoreDb creates there, how its version
 * steps behave, and how maps, templates and careers are written and read. A career is a Games row
 * plus a CoreData summary under the same id, and the career readers join both with the Map row, so
 * most career tests go through one helper that writes the pair in the needed order. Raw SQL
 * through the same connection sets up states the class's own calls would not produce, and raw rows
 * are compared to see what was really stored. Ids are written as constants because each test
 * starts from a fresh profile, where numbering begins at 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileTestFolder.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEMapModel.h"
#include "models/profile/KVETemplateModel.h"
#include "support/SGOwnRows.h"

using profiletest::ProfileFolderTest;
using profiletest::rowsOf;
namespace fs = profiletest::fs;

namespace {

// The four default captain template files, byte for byte.
const char* const kTemplateTexts[] = {
    R"({"PriorityAttributes":4,"PrioritySkills":1,"PriorityContacts":5,"PriorityShip":2,"PriorityProfession":3,)"
    R"("SkLightFirearms":0,"SkHeavyFirearms":0,"SkMelee":0,"SkEvasion":0,"SkTactics":5,"SkStealth":0,)"
    R"("SkGunnery":0,"SkPilot":0,"SkShipOps":0,"SkRepair":0,"SkElectronics":0,"SkNavigation":0,"SkDoctor":0,)"
    R"("SkCommand":9,"SkNegotiate":0,"SkIntimidate":9,"SkExplorer":0,"AttQuickness":8,"AttStrength":8,)"
    R"("AttFortitude":20,"AttWisdom":14,"AttCharisma":14,"AttResilience":12,"ShipId":3,"ProfessionId":3,)"
    R"("contactList":[{"contactId":1}]})",

    R"({"PriorityAttributes":4,"PrioritySkills":1,"PriorityContacts":2,"PriorityShip":3,"PriorityProfession":5,)"
    R"("SkLightFirearms":0,"SkHeavyFirearms":0,"SkMelee":0,"SkEvasion":0,"SkTactics":8,"SkStealth":0,)"
    R"("SkGunnery":0,"SkPilot":0,"SkShipOps":0,"SkRepair":0,"SkElectronics":0,"SkNavigation":0,"SkDoctor":0,)"
    R"("SkCommand":5,"SkNegotiate":0,"SkIntimidate":0,"SkExplorer":10,"AttQuickness":12,"AttStrength":12,)"
    R"("AttFortitude":16,"AttWisdom":14,"AttCharisma":11,"AttResilience":11,"ShipId":7,"ProfessionId":6,)"
    R"("contactList":[{"contactId":10},{"contactId":11},{"contactId":8},{"contactId":7},{"contactId":4},)"
    R"({"contactId":1}]})",

    R"({"PriorityAttributes":4,"PrioritySkills":5,"PriorityContacts":3,"PriorityShip":2,"PriorityProfession":1,)"
    R"("SkLightFirearms":0,"SkHeavyFirearms":0,"SkMelee":0,"SkEvasion":0,"SkTactics":0,"SkStealth":0,)"
    R"("SkGunnery":0,"SkPilot":0,"SkShipOps":0,"SkRepair":0,"SkElectronics":0,"SkNavigation":0,"SkDoctor":0,)"
    R"("SkCommand":0,"SkNegotiate":0,"SkIntimidate":0,"SkExplorer":0,"AttQuickness":10,"AttStrength":10,)"
    R"("AttFortitude":14,"AttWisdom":12,"AttCharisma":16,"AttResilience":14,"ShipId":8,"ProfessionId":1,)"
    R"("contactList":[{"contactId":5},{"contactId":6},{"contactId":15},{"contactId":8}]})",

    R"({"PriorityAttributes":1,"PrioritySkills":5,"PriorityContacts":2,"PriorityShip":3,"PriorityProfession":4,)"
    R"("SkLightFirearms":0,"SkHeavyFirearms":0,"SkMelee":0,"SkEvasion":0,"SkTactics":0,"SkStealth":0,)"
    R"("SkGunnery":0,"SkPilot":0,"SkShipOps":0,"SkRepair":0,"SkElectronics":0,"SkNavigation":0,"SkDoctor":0,)"
    R"("SkCommand":0,"SkNegotiate":0,"SkIntimidate":0,"SkExplorer":0,"AttQuickness":14,"AttStrength":14,)"
    R"("AttFortitude":30,"AttWisdom":30,"AttCharisma":24,"AttResilience":24,"ShipId":7,"ProfessionId":2,)"
    R"("contactList":[{"contactId":1},{"contactId":4},{"contactId":2},{"contactId":5},{"contactId":7},)"
    R"({"contactId":8}]})",
};

// Columns run _id, name, desc, mapSeed. The comparison is on whole rows, so a changed id or seed
// fails just like a missing row.
const std::vector<std::string> kDefaultMaps = {
    "1|Default Map v2|The new default map.|kv-v02-42-2-53091310",
    "2|Default Map|The default map build.|kv-v01-32-4-190827144",
};

// After the text columns come the priorities for attributes, skills, profession, ship and
// contacts, then professionId. The JSON texts above list contacts before ship and profession, so
// compare by name: the first template has contacts 5, ship 2 and profession 3 there, and 3|2|5
// here.
const std::vector<std::string> kDefaultTemplates = {
    "1|Corsair (Pirate)|Prioritizes Skills and Ship|4|1|3|2|5|3",
    "2|Nomad (Explorer)|Prioritizes Skills and Contacts|4|1|5|3|2|6",
    "3|Tracker (Bounty Hunter)|Prioritizes XP and Ship|4|5|1|2|3|1",
    "4|Traveler (Smuggler)|Prioritizes Attributes and Contacts|1|5|4|3|2|2",
};

// The id is the one of the career's Games row, which must already exist when the summary is
// inserted. Tests that only need a model in memory may pass any number.
KVECoreDataModel* summary(int id, int level, int factionId, int shipId, int turn, int status, const std::string& ship)
{
    KVECoreDataModel* coreData = KVECoreDataModel::create();
    coreData->setId(id);
    coreData->setLevel(level);
    coreData->setFactionId(factionId);
    coreData->setShipId(shipId);
    coreData->setTurn(turn);
    coreData->setStatus(status);
    coreData->setShipName(ship);
    return coreData;
}

}  // namespace

// Opening is left to each test, since some must put a database, a file or a folder in place before
// the first open.
class KV2CoreDbTest : public ProfileFolderTest {
protected:
    void openProfile() { m_core.openDatabase(); }
    CppSQLite3DB& db() { return *m_core.getDb(); }

    // The new-game flow: every other career inactive, then the Games row and
    // its summary under the same id.
    int startCareer(const std::string& title, int mapId, int factionId, const std::string& ship)
    {
        // Deactivation comes first because the inserted Games row becomes the active one. In the
        // other order the new career would be switched off as well, and the active-career reader
        // would find none.
        m_core.deactivateGames();
        // The id exists only once the Games row is written, so the summary has to follow it. Both
        // rows start at turn 35.
        const int id = m_core.insertGame(2, 100, 1, mapId, 35, title, "1-1-1-1-1-1-a-b", "4");
        m_core.insertCoreData(summary(id, 1, factionId, 3, 35, 0, ship));
        return id;
    }

    KV2CoreDb m_core;
};

TEST_F(KV2CoreDbTest, NewFileHoldsEveryTableWithItsDefaultRows)
{
    openProfile();
    // The stored CREATE statements are compared as text, so even a reordered column fails. Names
    // starting with sqlite_ are SQLite's own, such as the sequence table that AUTOINCREMENT brings
    // with it.
    EXPECT_EQ(rowsOf(db(), "SELECT name, sql FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                           "AND name NOT IN ('Games','Unlocks','Configuration') ORDER BY name;"),
              (std::vector<std::string>{
                  "CoreData|CREATE TABLE CoreData (_id INTEGER PRIMARY KEY AUTOINCREMENT, level INTEGER, factionId "
                  "INTEGER, shipId INTEGER, turn INTEGER, status INTEGER, shipName TEXT)",
                  "Map|CREATE TABLE Map (_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, desc TEXT, mapSeed TEXT)",
                  "Option|CREATE TABLE Option (_id INTEGER PRIMARY KEY AUTOINCREMENT, optionKey INTEGER, "
                  "optionValue INTEGER, optionGroup INTEGER)",
                  "Template|CREATE TABLE Template (_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, desc TEXT, "
                  "priAttributes INTEGER, priSkills INTEGER, priProfession INTEGER, priShip INTEGER, priContacts "
                  "INTEGER, professionId INTEGER)",
                  "Unlock2|CREATE TABLE Unlock2 (_id INTEGER PRIMARY KEY AUTOINCREMENT, lockId INTEGER, gameId "
                  "INTEGER, date TEXT, unlockTypeId INTEGER)",
              }));
    // For these three tables only their presence is checked, not their columns.
    EXPECT_EQ(rowsOf(db(), "SELECT count(*) FROM sqlite_master WHERE name IN ('Games','Unlocks','Configuration');"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM Map;"), kDefaultMaps);
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM Template;"), kDefaultTemplates);
    for (const char* table : {"Option", "CoreData", "Unlock2", "Games"}) {
        EXPECT_EQ(db().execScalar((std::string("SELECT count(*) FROM ") + table).c_str(), -1), 0) << table;
    }
    // A new file ends at version 1, the one version from which refreshDefaultMap does its work.
    EXPECT_EQ(db().execScalar("pragma user_version;"), 1);

    // Template files are numbered from 1 and the array from 0, hence n - 1.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(profiletest::readFile(templatePath(n)), kTemplateTexts[n - 1]) << "template_" << n;
        EXPECT_EQ(KV2CoreDb::templateFilePath(n), templatePath(n));
    }
    EXPECT_FALSE(fs::exists(templatePath(5)));
    // Nothing is left behind by the atomic writes.
    int files = 0;
    // Every entry in the folder is counted, so a leftover temporary file would raise the total
    // above 1 + 4 = 5.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_folder)) {
        ++files;
    }
    EXPECT_EQ(files, 5) << "core.db and four template files";
}

TEST_F(KV2CoreDbTest, ReopeningCreatesAndWritesNothingAgain)
{
    openProfile();
    // One default map, one default template row and two template files are altered, so each kind
    // of default would visibly come back if the second open wrote it again.
    m_core.deleteMap(2);
    m_core.deleteTemplate(3);
    m_core.closeDatabase();
    profiletest::writeFile(templatePath(1), "edited by the wizard");
    fs::remove(templatePath(2));

    // A separate object plays the later start, after the first one has closed the file. Of 2 maps
    // and 4 templates, 1 and 3 remain.
    KV2CoreDb again;
    again.openDatabase();
    EXPECT_EQ(again.countMaps(), 1);
    EXPECT_EQ(again.countTemplates(), 3);
    EXPECT_EQ(profiletest::readFile(templatePath(1)), "edited by the wizard");
    EXPECT_FALSE(fs::exists(templatePath(2)));
}

TEST_F(KV2CoreDbTest, VersionZeroFileWithATemplateTableGetsNoTemplateRowsOrFiles)
{
    // SQLite gives a file version 0 until it is set, so this one looks unfinished but already has
    // a Template table. That table makes the open skip both template rows and template files,
    // while the Map rows are still filled in and the version still moves to 1.
    profiletest::makeKeyedDb(corePath(), KVEBaseDb::coreDatabaseKey(),
                             "CREATE TABLE Template (_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, desc TEXT, "
                             "priAttributes INTEGER, priSkills INTEGER, priProfession INTEGER, priShip INTEGER, "
                             "priContacts INTEGER, professionId INTEGER);"
                             "INSERT INTO Template (name) VALUES ('mine');");
    openProfile();
    EXPECT_EQ(rowsOf(db(), "SELECT _id, name FROM Template;"), std::vector<std::string>{"1|mine"});
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM Map;"), kDefaultMaps);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_FALSE(fs::exists(templatePath(n))) << n;
    }
    EXPECT_EQ(db().execScalar("pragma user_version;"), 1);
}

TEST_F(KV2CoreDbTest, FailedTemplateFileUndoesTheNewProfileAndTheNextOpenRetries)
{
    // A folder in the way of template_3.json: the file cannot be written.
    fs::create_directories(templatePath(3));
    try {
        openProfile();
        // Reached only if the open did not throw; without it the test would pass the catch block
        // by in silence.
        ADD_FAILURE() << "the open succeeded";
    } catch (const CppSQLite3Exception& e) {
        // The message must name the blocked file, so that a failed open can be traced to its
        // cause.
        EXPECT_NE(std::string(e.errorMessage()).find("template_3.json"), std::string::npos) << e.errorMessage();
    }
    // The failed open also has to give up its handle. The checks below use a connection of their
    // own to read what is really in the file.
    EXPECT_FALSE(m_core.getDb()->isOpen());
    {
        // The inner block ends this connection before the profile is opened again below.
        CppSQLite3DB check;
        profiletest::openProfileFile(check, corePath());
        // Version 0 together with the absent tables is what lets the next open treat the profile
        // as new and go through all its steps again.
        EXPECT_EQ(check.execScalar("pragma user_version;"), 0);
        // The new profile is written whole or not at all: nothing made
        // before the failing step is kept either.
        for (const char* table : {"Template", "Map", "Games", "Unlocks", "Configuration"}) {
            EXPECT_FALSE(check.tableExists(table)) << table;
        }
    }

    // The obstacle is a directory, so it is cleared with remove_all, and the same m_core object
    // must be able to open after its failure.
    fs::remove_all(templatePath(3));
    openProfile();
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM Template;"), kDefaultTemplates);
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM Map;"), kDefaultMaps);
    // All four files are compared, not just the third, so whatever the first attempt left of the
    // others must also end up with the right text.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(profiletest::readFile(templatePath(n)), kTemplateTexts[n - 1]) << n;
    }
    EXPECT_TRUE(db().tableExists("Unlock2"));
    EXPECT_EQ(db().execScalar("pragma user_version;"), 1);
}

TEST_F(KV2CoreDbTest, DefaultTemplateTextsOutsideTheFourAreEmpty)
{
    // 0 and 5 are the nearest numbers on either side of the valid range 1 to 4.
    for (const int n : {0, 5, -1}) {
        EXPECT_EQ(KV2CoreDb::defaultTemplateText(n), "") << n;
    }
}

TEST_F(KV2CoreDbTest, VersionOneStepReplacesMapOneOnce)
{
    openProfile();
    // An earlier release's map 1, with a career on it.
    sgtest::ownSql(db(), "DELETE FROM Map WHERE _id = 1;");
    // The old map is inserted under _id 1 explicitly; AUTOINCREMENT would give it 3, and the
    // version step would not meet it.
    sgtest::ownSql(db(), "INSERT INTO Map (_id, name, desc, mapSeed) VALUES (1, 'Old', 'old map', 'kv-v01-10-1-1');");
    const int id = startCareer("Ash", 1, 2, "Wren");

    // Runs on a version 1 file, swaps the row with _id 1, leaves map 2 as it was and raises the
    // version to 2.
    EXPECT_TRUE(m_core.refreshDefaultMap());
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM Map;"), kDefaultMaps);
    EXPECT_EQ(db().execScalar("pragma user_version;"), 2);
    // The career itself was not touched. It shows the new name and seed because the reader takes
    // them from the Map row at reading time.
    KVECoreDataModel* career = m_core.readGamesWithCoreDataByActive();
    EXPECT_EQ(career->getId(), id);
    EXPECT_EQ(career->getName(), "Default Map v2");
    EXPECT_EQ(career->getMapSeed(), "kv-v02-42-2-53091310");

    // A second start, and files at other versions, are left alone.
    sgtest::ownSql(db(), "UPDATE Map SET name = 'renamed' WHERE _id = 1;");
    // The renamed row works as a marker: a second replacement would bring the default name back.
    // The file is at version 2 now, so the call must return false.
    EXPECT_FALSE(m_core.refreshDefaultMap());
    // One version below and one above the refreshed file's 2; neither is 1, so neither the map nor
    // the version number may change.
    for (const int version : {0, 3}) {
        sgtest::ownSql(db(), ("pragma user_version=" + std::to_string(version) + ";").c_str());
        EXPECT_FALSE(m_core.refreshDefaultMap()) << version;
        EXPECT_EQ(db().execScalar("pragma user_version;"), version);
    }
    EXPECT_EQ(rowsOf(db(), "SELECT name FROM Map WHERE _id = 1;"), std::vector<std::string>{"renamed"});
}

TEST_F(KV2CoreDbTest, MapOperations)
{
    openProfile();
    // The apostrophe and the double quotes must come back unchanged, which would fail if the text
    // were pasted into the SQL unescaped.
    KVEMapModel* added = KVEMapModel::create();
    added->setName("Kessel's Reach");
    added->setDesc("a \"quoted\" desc");
    added->setMapSeed("kv-v02-20-3-77");
    EXPECT_EQ(m_core.insertMap(added), 3);
    EXPECT_EQ(m_core.countMaps(), 3);

    KVEMapModel* read = m_core.readMap(3);
    EXPECT_EQ(read->getId(), 3);
    EXPECT_EQ(read->getName(), "Kessel's Reach");
    EXPECT_EQ(read->getDesc(), "a \"quoted\" desc");
    EXPECT_EQ(read->getMapSeed(), "kv-v02-20-3-77");
    // A missing map gives an empty model with id -1, not a null pointer, so callers have to test
    // the id.
    EXPECT_EQ(m_core.readMap(42)->getId(), -1);
    EXPECT_EQ(m_core.readMap(42)->getName(), "");

    sg::SGArray* maps = m_core.readMaps();
    ASSERT_EQ(maps->count(), 3u);
    auto* first = static_cast<KVEMapModel*>(maps->objectAtIndex(0));
    EXPECT_EQ(first->getId(), 1);
    EXPECT_EQ(first->getName(), "Default Map v2");
    EXPECT_EQ(first->getDesc(), "The new default map.");
    // Map 1 has a seed starting with "kv-v02" and map 2 one starting with "kv-v01"; only the first
    // counts as version 2.
    EXPECT_TRUE(first->isSeedVersion2());
    EXPECT_FALSE(static_cast<KVEMapModel*>(maps->objectAtIndex(1))->isSeedVersion2());

    // The result is the number of rows removed, so deleting the same map twice gives 1 and then 0.
    EXPECT_EQ(m_core.deleteMap(3), 1);
    EXPECT_EQ(m_core.deleteMap(3), 0);
    EXPECT_EQ(m_core.countMaps(), 2);
}

TEST_F(KV2CoreDbTest, NullMapSeedReadsEmptyInMapsAndDashesInCareers)
{
    openProfile();
    const int id = startCareer("Ash", 2, 1, "Wren");
    sgtest::ownSql(db(), "UPDATE Map SET mapSeed = NULL, name = NULL WHERE _id = 2;");

    // The same NULL seed reads differently by route: empty through the map reader, "--" through
    // both career readers. A NULL name is empty in the career too.
    EXPECT_EQ(m_core.readMap(2)->getMapSeed(), "");
    KVECoreDataModel* active = m_core.readGamesWithCoreDataByActive();
    EXPECT_EQ(active->getId(), id);
    EXPECT_EQ(active->getMapSeed(), "--");
    EXPECT_EQ(active->getName(), "");
    sg::SGArray* careers = m_core.readGamesWithCoreData();
    ASSERT_EQ(careers->count(), 1u);
    EXPECT_EQ(static_cast<KVECoreDataModel*>(careers->objectAtIndex(0))->getMapSeed(), "--");
}

TEST_F(KV2CoreDbTest, TemplateOperations)
{
    openProfile();
    sg::SGArray* templates = m_core.readTemplates();
    ASSERT_EQ(templates->count(), 4u);
    // Index 1 is the row with _id 2. Its five priorities are all different (4, 1, 5, 3, 2), so two
    // columns read in swapped order would show up.
    auto* nomad = static_cast<KVETemplateModel*>(templates->objectAtIndex(1));
    EXPECT_EQ(nomad->getId(), 2);
    EXPECT_EQ(nomad->getName(), "Nomad (Explorer)");
    EXPECT_EQ(nomad->getDesc(), "Prioritizes Skills and Contacts");
    EXPECT_EQ(nomad->getPriAttributes(), 4);
    EXPECT_EQ(nomad->getPriSkills(), 1);
    EXPECT_EQ(nomad->getPriProfession(), 5);
    EXPECT_EQ(nomad->getPriShip(), 3);
    EXPECT_EQ(nomad->getPriContacts(), 2);
    EXPECT_EQ(nomad->getProfessionId(), 6);

    KVETemplateModel* mine = KVETemplateModel::create();
    mine->setName("Ace's 'own'");
    mine->setDesc("d");
    // Again five different values, this time to catch columns swapped when writing; the raw row
    // below must read 5|4|3|2|1 and then 9 for the profession id.
    mine->setPriAttributes(5);
    mine->setPriSkills(4);
    mine->setPriProfession(3);
    mine->setPriShip(2);
    mine->setPriContacts(1);
    mine->setProfessionId(9);
    EXPECT_EQ(m_core.insertTemplate(mine), 5);
    EXPECT_EQ(m_core.countTemplates(), 5);
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM Template WHERE _id = 5;"),
              std::vector<std::string>{"5|Ace's 'own'|d|5|4|3|2|1|9"});
    EXPECT_EQ(m_core.deleteTemplate(5), 1);
    EXPECT_EQ(m_core.deleteTemplate(5), 0);
    EXPECT_EQ(m_core.countTemplates(), 4);
}

TEST_F(KV2CoreDbTest, CareerSummaryTakesItsGamesIdEvenWhenTheTablesDrifted)
{
    openProfile();
    // An older profile whose summaries ran ahead: CoreData already holds 1 to 3
    // (3 belonging to no career) while Games is empty.
    sgtest::ownSql(db(), "INSERT INTO CoreData (level, shipName) VALUES (9, 'x'), (9, 'y'), (9, 'stale');");
    // Games is empty, so the first career gets id 1 although CoreData already has a row 1. Its
    // summary must replace that row instead of taking the next free id, 4.
    EXPECT_EQ(startCareer("First", 1, 2, "Wren"), 1);
    m_core.deactivateGames();
    // Two Games rows are written before either gets a summary, leaving ids 2 and 3 to be filled in
    // later.
    const int second = m_core.insertGame(1, 100, 1, 2, 35, "Second", "", "");
    m_core.deactivateGames();
    const int third = m_core.insertGame(1, 100, 1, 2, 35, "Third", "", "");
    // The summaries arrive in reverse order, third before second. Each must land under the id it
    // carries, whatever the order of the calls, and the one for id 3 overwrites the stale row.
    EXPECT_EQ(m_core.insertCoreData(summary(third, 2, 5, 6, 35, 0, "Kite")), third);
    EXPECT_EQ(m_core.insertCoreData(summary(second, 3, 4, 7, 40, 0, "Moth")), second);

    // Still three rows and none at level 9: each old summary was replaced, and no extra one was
    // added.
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM CoreData ORDER BY _id;"),
              (std::vector<std::string>{"1|1|2|3|35|0|Wren", "2|3|4|7|40|0|Moth", "3|2|5|6|35|0|Kite"}));
    // The third career is the active one, because the others were deactivated just before it was
    // inserted.
    KVECoreDataModel* active = m_core.readGamesWithCoreDataByActive();
    EXPECT_EQ(active->getId(), third);
    EXPECT_EQ(active->getGame_title(), "Third");
    EXPECT_EQ(active->getShipName(), "Kite");

    // A summary without its Games id is refused.
    KVECoreDataModel* orphan = summary(0, 1, 1, 1, 35, 0, "none");
    // The model's id is 0, which no Games row has, so the insert throws, and the count after it
    // shows that no row was added.
    EXPECT_THROW(m_core.insertCoreData(orphan), CppSQLite3Exception);
    EXPECT_EQ(db().execScalar("SELECT count(*) FROM CoreData;"), 3);
}

TEST_F(KV2CoreDbTest, UpdateCoreDataKeepsTheFaction)
{
    openProfile();
    const int id = startCareer("Ash", 1, 4, "Wren");
    // Every column but the faction takes the new value: faction 99 is passed in, and the stored 4
    // stays.
    KVECoreDataModel* changed = summary(id, 6, 99, 12, 210, 1, "Wren's Revenge");
    EXPECT_EQ(m_core.updateCoreData(changed), 1);
    EXPECT_EQ(rowsOf(db(), "SELECT * FROM CoreData;"), std::vector<std::string>{"1|6|4|12|210|1|Wren's Revenge"});
    // No summary has id 77, so the update reports 0 rows and creates none.
    changed->setId(77);
    EXPECT_EQ(m_core.updateCoreData(changed), 0);
}

TEST_F(KV2CoreDbTest, ActiveCareerReadsTheJoinedRow)
{
    openProfile();
    // Without an active career the reader returns a model with id -1, which callers must test for
    // before using it.
    EXPECT_EQ(m_core.readGamesWithCoreDataByActive()->getId(), -1);

    // This career is switched off when the next one starts. Its map, faction and ship differ from
    // those of the second, so a read of the wrong row would be noticed.
    startCareer("Ash", 2, 4, "Wren");
    const int id = startCareer("Bel", 1, 5, "Kite");
    // The summary's own turn differs: the Games turn is the one read.
    sgtest::ownSql(db(), "UPDATE CoreData SET turn = 999, level = 7;");
    // Games now says turn 60 and CoreData says 999; the expected 60 shows which table the turn
    // comes from, while level 7 shows that the level comes from CoreData.
    m_core.updateGameTurn(id, 60);

    KVECoreDataModel* career = m_core.readGamesWithCoreDataByActive();
    EXPECT_EQ(career->getId(), id);
    EXPECT_EQ(career->getDifficult(), 2);
    EXPECT_EQ(career->getGame_title(), "Bel");
    EXPECT_EQ(career->getCharacter_id(), 100);
    EXPECT_EQ(career->getGame_setup1(), "1-1-1-1-1-1-a-b");
    EXPECT_EQ(career->getGame_setup2(), "4");
    EXPECT_EQ(career->getRegion_id(), 1);
    EXPECT_EQ(career->getPlayDate(), "");  // not read for the active career
    EXPECT_EQ(career->getLevel(), 7);
    EXPECT_EQ(career->getFactionId(), 5);
    EXPECT_EQ(career->getShipId(), 3);
    EXPECT_EQ(career->getTurn(), 60);
    EXPECT_EQ(career->getStatus(), 0);
    EXPECT_EQ(career->getShipName(), "Kite");
    EXPECT_EQ(career->getName(), "Default Map v2");
    EXPECT_EQ(career->getMapSeed(), "kv-v02-42-2-53091310");
}

// A row a screen holds is read again from the profile in place: every column
// the profile holds, the play date as the save lists read it or the model's
// own; a model whose career the profile does not hold is left alone.
TEST_F(KV2CoreDbTest, ACareerReadAgainTakesTheProfilesRowIntoTheHeldModel)
{
    openProfile();
    const int id = startCareer("Bel", 1, 5, "Kite");
    sgtest::ownSql(db(), "UPDATE Games SET playDate = '2026-03-04 05:06:07';");
    // withPlayDate is passed on to rereadCareer, and read is the result expected from it. The
    // other two fields are what the held model should show afterwards.
    struct Case {
        const char* name;
        int id;
        bool withPlayDate;
        bool read;
        std::string shipName;
        std::string playDate;
    };
    // With one career in the profile, id + 1 has no row. In both cases without a match the model
    // must keep its own values even though the play date was asked for.
    const Case cases[] = {
        {"the career, keeping its own play date", id, false, true, "Kite", "held date"},
        {"the career, with the profile's play date", id, true, true, "Kite", "2026-03-04 05:06:07"},
        {"a career the profile does not hold", id + 1, true, false, "Held", "held date"},
        {"no career", -1, true, false, "Held", "held date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The held values are unlike the profile's, level 9 against 1 and status 1 against 0, so
        // the model shows whether it was refreshed.
        KVECoreDataModel* held = summary(c.id, 9, 1, 2, 300, 1, "Held");
        held->setPlayDate("held date");
        held->setGame_title("Held title");
        EXPECT_EQ(m_core.rereadCareer(held, c.withPlayDate), c.read);
        EXPECT_EQ(held->getId(), c.id);
        EXPECT_EQ(held->getShipName(), c.shipName);
        EXPECT_EQ(held->getPlayDate(), c.playDate);
        EXPECT_EQ(held->getLevel(), c.read ? 1 : 9);
        EXPECT_EQ(held->getStatus(), c.read ? 0 : 1);
        EXPECT_EQ(held->getGame_title(), c.read ? "Bel" : "Held title");
        // The map name was never set on the held model, so it stays empty unless the joined Map
        // row was read.
        EXPECT_EQ(held->getName(), c.read ? "Default Map v2" : "");
    }
}

// Another read of a career taken into a held model: every column, the
// joined ones too.
TEST_F(KV2CoreDbTest, AHeldCareerTakesEveryColumnOfAnotherRead)
{
    // Works on two models in memory and opens no database. Both carry id 4 and differ in their
    // summary values, so a summary column that was not copied would keep its old value.
    KVECoreDataModel* read = summary(4, 3, 2, 8, 90, 1, "Moth");
    read->setDifficult(2);
    read->setGame_title("Cato");
    read->setCharacter_id(17);
    read->setGame_setup1("figure");
    read->setGame_setup2("5");
    read->setRegion_id(1);
    read->setPlayDate("2026-01-01 00:00:00");
    read->setName("Default Map v2");
    read->setMapSeed("kv-v02-42-2-53091310");
    KVECoreDataModel* held = summary(4, 9, 9, 9, 999, 0, "Old");
    held->takeColumnsOf(*read);
    EXPECT_EQ(held->getId(), 4);
    EXPECT_EQ(held->getLevel(), 3);
    EXPECT_EQ(held->getFactionId(), 2);
    EXPECT_EQ(held->getShipId(), 8);
    EXPECT_EQ(held->getTurn(), 90);
    EXPECT_EQ(held->getStatus(), 1);
    EXPECT_EQ(held->getShipName(), "Moth");
    EXPECT_EQ(held->getDifficult(), 2);
    EXPECT_EQ(held->getGame_title(), "Cato");
    EXPECT_EQ(held->getCharacter_id(), 17);
    EXPECT_EQ(held->getGame_setup1(), "figure");
    EXPECT_EQ(held->getGame_setup2(), "5");
    EXPECT_EQ(held->getRegion_id(), 1);
    EXPECT_EQ(held->getPlayDate(), "2026-01-01 00:00:00");
    EXPECT_EQ(held->getName(), "Default Map v2");
    EXPECT_EQ(held->getMapSeed(), "kv-v02-42-2-53091310");
}

TEST_F(KV2CoreDbTest, CareerListIsLastPlayedFirstAndSkipsCareersWithoutSummaryOrMap)
{
    openProfile();
    const int a = startCareer("A", 1, 1, "a");
    const int b = startCareer("B", 2, 1, "b");
    const int c = startCareer("C", 1, 1, "c");
    // This Games row gets no CoreData row, so the joined list must leave it out.
    const int noSummary = m_core.insertGame(1, 1, 1, 1, 35, "NoSummary", "", "");
    const int noMap = startCareer("NoMap", 3, 1, "x");  // map 3 does not exist
    (void)noSummary;
    (void)noMap;
    // On a fresh profile careers A, B and C have ids 1, 2 and 3. The dates put B (March 2026)
    // before A (January 2026) and C (December 2025), which is neither the order of insertion nor
    // its reverse.
    sgtest::ownSql(db(), "UPDATE Games SET playDate = '2026-01-02 10:00:00' WHERE _id = 1;");
    sgtest::ownSql(db(), "UPDATE Games SET playDate = '2026-03-01 09:00:00' WHERE _id = 2;");
    sgtest::ownSql(db(), "UPDATE Games SET playDate = '2025-12-31 23:59:59' WHERE _id = 3;");
    // NULLs are placed in listed careers to see the fallback for each column: a NULL turn reads as
    // -1, a NULL difficult as 0 and a NULL title as empty text.
    sgtest::ownSql(db(), "UPDATE Games SET turn = NULL WHERE _id = 3;");
    sgtest::ownSql(db(), "UPDATE Games SET difficult = NULL, game_title = NULL WHERE _id = 1;");

    // The list is read from the database at each call, so the same lambda shows the order before
    // and after a change.
    auto order = [&] {
        std::vector<int> ids;
        sg::SGArray* careers = m_core.readGamesWithCoreData();
        for (unsigned i = 0; i < careers->count(); ++i) {
            ids.push_back(static_cast<KVECoreDataModel*>(careers->objectAtIndex(i))->getId());
        }
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<int>{b, a, c}));

    sg::SGArray* careers = m_core.readGamesWithCoreData();
    // Index 1 is career A, the one whose difficult and title were set to NULL; index 2 further
    // down is career C with the NULL turn.
    auto* second = static_cast<KVECoreDataModel*>(careers->objectAtIndex(1));
    EXPECT_EQ(second->getPlayDate(), "2026-01-02 10:00:00");
    EXPECT_EQ(second->getDifficult(), 0);
    EXPECT_EQ(second->getGame_title(), "");
    EXPECT_EQ(static_cast<KVECoreDataModel*>(careers->objectAtIndex(2))->getTurn(), -1);

    // Launching a career puts it first.
    ASSERT_TRUE(m_core.activateGame(c));
    // Career C was last in the list with its 2025 date, so being first now can only come from the
    // activation.
    EXPECT_EQ(order().front(), c);

    // A career whose map is deleted drops out of both readers.
    m_core.deleteMap(1);
    // Careers A and C are on map 1 and only B is on map 2, so B alone is left. The active career
    // is C, so the active reader finds none and returns id -1, although its Games row still
    // exists.
    EXPECT_EQ(order(), std::vector<int>{b});
    EXPECT_EQ(m_core.readGamesWithCoreDataByActive()->getId(), -1);
    EXPECT_EQ(m_core.readGamesWithCoreData()->count(), 1u);
}

TEST_F(KV2CoreDbTest, DeletedCareerKeepsItsSummaryButLeavesTheList)
{
    openProfile();
    const int id = startCareer("A", 1, 1, "a");
    // Only the Games row goes. The list needs both rows, so the career disappears from it while
    // its summary stays in CoreData.
    m_core.deleteGame(id);
    EXPECT_EQ(m_core.readGamesWithCoreData()->count(), 0u);
    EXPECT_EQ(db().execScalar("SELECT count(*) FROM CoreData;"), 1);
    // The next career still pairs with a fresh summary id.
    EXPECT_EQ(startCareer("B", 1, 1, "b"), id + 1);
    // The leftover summary has ship "a", so reading "b" shows that the new career was joined with
    // its own row and not with the old one.
    EXPECT_EQ(m_core.readGamesWithCoreDataByActive()->getShipName(), "b");
}
