/*
 * Checks the prepared statements that a save object keeps compiled from open to close. A subclass
 * reaches the statements and lists them, so that tests can run them directly, look at whether they
 * are compiled, and compare that state before an open, after a failed one, after a close and after
 * a save copy. A cached read has to be reset once its rows are used, or the next use carries on
 * from the old position. The last two tests go through the ship and compartment functions instead
 * and check that values land in and come from the right columns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Ships.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDataCompartmentModel.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// Reaches the cached statements, which only the save's own operations use.
class CachedStatements : public CCGGameDb {
public:
    // The statement pointer leads into the CachedStatements object that made the entry, so an
    // entry must not outlive it.
    struct Entry {
        const char* name;
        int index;
        const char* sql;
        CppSQLite3Statement* statement;
    };

    // Expands the same statement list the save uses: each item gives its name as text and the
    // address of the member with that name. A statement added to that list is covered by these
    // tests without a change here.
    std::vector<Entry> entries()
    {
        return {
#define CACHE_ENTRY(name, index, sql) Entry{#name, index, sql, &name},
            CCG_GAME_DB_STATEMENTS(CACHE_ENTRY)
#undef CACHE_ENTRY
        };
    }

    // These return references, so a bind or reset made through them acts on the cached statement
    // itself.
    CppSQLite3Statement& insertScore() { return stmtInsertGameScore; }
    CppSQLite3Statement& readScore() { return stmtReadGameScore; }
    CppSQLite3Statement& randomFaction() { return stmtReadMapFactionRandom; }
    CppSQLite3Statement& jobsOfLevel() { return stmtReadJobsOfLevel; }
    CppSQLite3Statement& addExperience() { return stmtAddCharacterExperience; }
};

// Looks at the first six characters only, in either case. The text therefore has to be at least
// that long and start with its verb, without a leading blank.
bool isRead(const char* sql)
{
    std::string head(sql, 6);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head == "select";
}

// Binds 0 to every parameter, runs the statement to its end and resets it.
void runWithZeros(CppSQLite3Statement& statement, const char* sql)
{
    // Counts question marks in the text, which fits statements that use one plain ? for each
    // parameter and have none inside a quoted text.
    const int parameters = static_cast<int>(std::count(sql, sql + std::char_traits<char>::length(sql), '?'));
    // SQLite numbers parameters from 1, so the last one is included.
    for (int i = 1; i <= parameters; ++i) {
        statement.bind(i, 0);
    }
    if (isRead(sql)) {
        // The empty body is intended: the loop only steps through the rows so that an error on a
        // later row would show as well.
        for (CppSQLite3Query rows = statement.execQuery(); !rows.eof(); rows.nextRow()) {
        }
        // Needed for reads only; execDML puts its statement back by itself.
        statement.reset();
    } else {
        statement.execDML();
    }
}

int readScore(CachedStatements& db, int scoreType)
{
    CppSQLite3Statement& read = db.readScore();
    read.bind(1, scoreType);
    CppSQLite3Query row = read.execQuery();
    // The value is copied out before the reset, because the row is only readable while the
    // statement stands on it. A type without a score gives -1.
    const int value = row.eof() ? -1 : row.getIntField("scoreValue");
    read.reset();
    return value;
}

// Leaves transactions to the caller, so a test that reopens the save decides itself whether the
// score is committed.
void insertScore(CachedStatements& db, int scoreType, int value)
{
    CppSQLite3Statement& insert = db.insertScore();
    insert.bind(1, scoreType);
    insert.bind(2, value);
    insert.execDML();
}

void expectAllEmpty(CachedStatements& db)
{
    for (const CachedStatements::Entry& e : db.entries()) {
        EXPECT_FALSE(e.statement->isCompiled()) << e.name;
    }
}

using StatementCacheTest = SaveFolderTest;

// A new save from the shipped script, with the shipped static data and map
// schemas attached: every cached statement compiles and runs.
TEST_F(StatementCacheTest, EveryStatementCompilesAndRunsOnANewSaveWithShippedSchemas)
{
    CachedStatements db;
    expectAllEmpty(db);
    db.openGameDatabase(1, 3);

    const std::vector<CachedStatements::Entry> entries = db.entries();
    // The writes run with zeros for every value, so they are kept in a transaction and rolled back
    // below, and none of them stays in the save.
    sgtest::ownSql(*db.getDb(), "begin transaction");
    for (size_t position = 0; position < entries.size(); ++position) {
        const CachedStatements::Entry& e = entries[position];
        SCOPED_TRACE(e.name);
        // The index written in the list must match the place in the list: the third entry has to
        // carry index 2.
        EXPECT_EQ(e.index, static_cast<int>(position)) << "the list keeps cache-index order";
        // Stops the test here, since running a statement that was not compiled would only add a
        // less clear error.
        ASSERT_TRUE(e.statement->isCompiled());
        EXPECT_NO_THROW(runWithZeros(*e.statement, e.sql));
    }
    sgtest::ownSql(*db.getDb(), "rollback transaction");
    // Every statement is idle again: nothing holds the connection.
    EXPECT_NO_THROW(db.closeDatabase());
}

// Whatever the open cannot find fails it with SQLite's own message, and the
// object is left closed with nothing compiled; once the file is sound the
// same object opens.
TEST_F(StatementCacheTest, MissingTableOrColumnFailsTheOpenWithSqlitesMessage)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; the folder
        // comes in as an argument.
        void (*breakFiles)(const std::string& folder);
        const char* message;
    };
    const Case cases[] = {
        {"map without MapGate", [](const std::string& f) { makeMapDb(f, 3, "DROP TABLE MapGate;"); },
         "no such table: map.MapGate"},
        {"data without ShipDataCompartment",
         [](const std::string& f) { makeDataDb(f, "DROP TABLE ShipDataCompartment;"); },
         "no such table: data.ShipDataCompartment"},
        {"data Contact without offerDiscount",
         [](const std::string& f) {
             // Contact is made again with its key alone, so the table is found and it is the
             // column that is missing.
             makeDataDb(f, "DROP TABLE Contact; CREATE TABLE Contact (_id INTEGER PRIMARY KEY);");
         },
         "no such column: data.Contact.offerDiscount"},
        // Named without a schema, so found in none of the three files.
        {"save without RumorPlanet",
         [](const std::string& f) {
             // A local connection that closes when the lambda returns, before the open under test
             // starts. The key is set straight after opening because an encrypted file cannot be
             // read before that.
             CppSQLite3DB save;
             save.open((f + "game_1.db").c_str());
             save.setKey(KVEBaseDb::saveDatabaseKey());
             sgtest::ownSql(save, "DROP TABLE RumorPlanet;");
         },
         "no such table: RumorPlanet"},
    };
    makeSave(m_folder, 1, shippedSchemaScript(), CCGGameDb::kSchemaVersion, 3);
    const std::string files[] = {savePath(1), m_folder + "data.db", m_folder + "map_3.db"};
    // Copies of the three files taken while they are whole, in the same order as files, since both
    // lists are used with one index.
    std::vector<std::string> sound;
    for (const std::string& file : files) {
        sound.push_back(readFile(file));
    }

    CachedStatements db;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts all three files back before each case, so that only the damage of that case is
        // present and the message can be tied to it.
        for (size_t i = 0; i < sound.size(); ++i) {
            writeFile(files[i], sound[i]);
        }
        c.breakFiles(m_folder);
        try {
            // Opened with 0 for the map, yet damage to map_3.db makes it fail, so the map number
            // comes from the save made above with 3.
            db.openGameDatabase(1, 0);
            ADD_FAILURE() << "the open should fail";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), 1) << e.errorMessage();
            EXPECT_NE(std::string(e.errorMessage()).find(c.message), std::string::npos) << e.errorMessage();
        }
        // The same object is used for the next case, and its files are about to be overwritten, so
        // a failed open must not leave a connection behind.
        EXPECT_FALSE(db.getDb()->isOpen());
        expectAllEmpty(db);
    }

    for (size_t i = 0; i < sound.size(); ++i) {
        writeFile(files[i], sound[i]);
    }
    db.openGameDatabase(1, 0);
    // Goes beyond a successful open: one write and one read show that the statements work after
    // four failed attempts.
    insertScore(db, 1, 10);
    EXPECT_EQ(readScore(db, 1), 10);
}

// Closing finalizes every statement (SQLite refuses to close a connection
// with one left), reopening prepares them again, a save copy too.
TEST_F(StatementCacheTest, CloseFinalizesEveryStatementAndReopenPreparesThemAgain)
{
    makeSave(m_folder, 1, shippedSchemaScript(), CCGGameDb::kSchemaVersion, 3);
    CachedStatements db;
    db.openGameDatabase(1, 0);
    sgtest::ownSql(*db.getDb(), "begin transaction");
    // Written inside a transaction and committed, so that the score is in the file and can be
    // found after the reopen below.
    insertScore(db, 7, 70);
    db.commitTransaction();
    // A read left mid-way must not keep the connection from closing.
    db.randomFaction().execQuery();

    // The random faction read above has been started and not reset, so the close has to finalize a
    // statement in the middle of its rows.
    ASSERT_NO_THROW(db.closeDatabase());
    EXPECT_FALSE(db.getDb()->isOpen());
    expectAllEmpty(db);
    try {
        readScore(db, 7);
        ADD_FAILURE() << "a closed cache cannot run";
    } catch (const CppSQLite3Exception& e) {
        // This is the wrapper's own error code, not one of SQLite's: with nothing compiled, the
        // call fails before it reaches the database.
        EXPECT_EQ(e.errorCode(), CPPSQLITE_ERROR);
        EXPECT_EQ(e.detail(), "Null Virtual Machine pointer");
    }

    db.openGameDatabase(1, 0);
    EXPECT_EQ(readScore(db, 7), 70);

    sgtest::ownSql(*db.getDb(), "begin transaction");
    insertScore(db, 8, 80);
    // The copy is made while a transaction is open with score 8 in it. That score must still be
    // readable afterwards, and both the cached read and the cached insert have to work at once.
    ASSERT_TRUE(db.saveGameCopy(1));
    EXPECT_EQ(readScore(db, 8), 80) << "ready again after the copy, without a compile by the user";
    insertScore(db, 9, 90);
    EXPECT_EQ(readScore(db, 9), 90);
    EXPECT_NO_THROW(db.closeDatabase());
}

// The statements read the files attached before they were compiled.
TEST_F(StatementCacheTest, StatementsReadTheSaveAndBothAttachedFiles)
{
    // The files are filled before the save is opened, as the open attaches them and compiles the
    // statements against them. Jobs a and b are of level 2 and c of level 3, so a query for level
    // 2 has one row to leave out.
    makeDataDb(m_folder, "INSERT INTO Job (_id, jobName, jobType, jobLevel) VALUES (1, 'a', 1, 2), (2, 'b', 2, 2), "
                         "(3, 'c', 1, 3);");
    std::string factions;
    // Twenty factions, so that ids 10 to 20 exist and could be drawn if the limit were missing.
    for (int id = 1; id <= 20; ++id) {
        factions += "INSERT INTO MapFaction (_id, factionName) VALUES (" + std::to_string(id) + ", 'f');";
    }
    makeMapDb(m_folder, 3, factions);

    CachedStatements db;
    db.openGameDatabase(1, 3);

    // Job lives only in the static data.
    CppSQLite3Statement& jobs = db.jobsOfLevel();
    jobs.bind(1, 2);
    std::vector<std::string> names;
    for (CppSQLite3Query row = jobs.execQuery(); !row.eof(); row.nextRow()) {
        // Stored as a std::string because the text pointer is only good until the next step.
        names.emplace_back(row.getStringField("jobName"));
    }
    jobs.reset();
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

    // Character lives in the save.
    sgtest::ownSql(*db.getDb(), "INSERT INTO Character (_id, experience) VALUES (4, 10);");
    CppSQLite3Statement& experience = db.addExperience();
    // The first parameter is the amount to add and the second the character's id: 10 + 15 gives
    // the 25 checked below.
    experience.bind(1, 15);
    experience.bind(2, 4);
    EXPECT_EQ(experience.execDML(), 1);
    EXPECT_EQ(db.getDb()->execScalar("SELECT experience FROM Character WHERE _id = 4;"), 25);

    // The random faction is drawn among the first nine only.
    CppSQLite3Statement& faction = db.randomFaction();
    // With an even draw among all twenty, each would fall in 1 to 9 with a chance of 9 in 20, so
    // sixty in a row would be practically impossible.
    for (int draw = 0; draw < 60; ++draw) {
        CppSQLite3Query row = faction.execQuery();
        ASSERT_FALSE(row.eof());
        const int id = row.getIntField("_id");
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 9);
        // Without it the next execQuery would step on from this draw instead of making a new one.
        faction.reset();
    }
}

// A new ship as the new game writes it: every field lands in its column.
TEST_F(StatementCacheTest, InsertGameShipWritesEveryColumnAndReturnsTheNewId)
{
    CachedStatements db;
    db.openGameDatabase(1, 3);
    KVEGameShipModel* ship = KVEGameShipModel::create();
    ship->setDisplayName("Dawn's \"Hope\"");
    // The values, getters, setters and column names below are matched by position, so a field
    // added to one list has to be added at the same place in the others. Hull and fuel values are
    // above the range of 16 bits.
    const int values[] = {11, -1, -2, -1, 4, 5, 6, 100000, 99999, 120000, 130000, 1, 12, 13, 14, 15};
    int (KVEGameShipModel::*getters[])() const = {
        &KVEGameShipModel::getShipTypeId, &KVEGameShipModel::getDestTileX,  &KVEGameShipModel::getDestTileY,
        &KVEGameShipModel::getShipPlayerId, &KVEGameShipModel::getTileX,   &KVEGameShipModel::getTileY,
        &KVEGameShipModel::getFacingDir,  &KVEGameShipModel::getHull,       &KVEGameShipModel::getFuel,
        &KVEGameShipModel::getHullMax,    &KVEGameShipModel::getFuelMax,    &KVEGameShipModel::getActive,
        &KVEGameShipModel::getMapZoneId,  &KVEGameShipModel::getShipSkinId, &KVEGameShipModel::getReadyTurn,
        &KVEGameShipModel::getFactionId,
    };
    void (KVEGameShipModel::*setters[])(int) = {
        &KVEGameShipModel::setShipTypeId, &KVEGameShipModel::setDestTileX,  &KVEGameShipModel::setDestTileY,
        &KVEGameShipModel::setShipPlayerId, &KVEGameShipModel::setTileX,   &KVEGameShipModel::setTileY,
        &KVEGameShipModel::setFacingDir,  &KVEGameShipModel::setHull,       &KVEGameShipModel::setFuel,
        &KVEGameShipModel::setHullMax,    &KVEGameShipModel::setFuelMax,    &KVEGameShipModel::setActive,
        &KVEGameShipModel::setMapZoneId,  &KVEGameShipModel::setShipSkinId, &KVEGameShipModel::setReadyTurn,
        &KVEGameShipModel::setFactionId,
    };
    for (size_t i = 0; i < std::size(values); ++i) {
        (ship->*setters[i])(values[i]);
    }

    const int first = gamedb::insertGameShip(db, ship);
    // A second ship with default values shows that the ids count up from 1 in a new save.
    const int second = gamedb::insertGameShip(db, KVEGameShipModel::create());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    const char* columns[] = {"shipTypeId", "destTileX", "destTileY", "shipPlayerId", "tileX",      "tileY",
                             "facingDir",  "hull",      "fuel",      "hullMax",      "fuelMax",    "active",
                             "mapZoneId",  "shipSkinId", "readyTurn", "factionId"};
    // Read with plain SQL rather than as a model, so that a mistake shared by the insert and the
    // model's read cannot cancel out.
    CppSQLite3Query row = db.getDb()->execQuery("SELECT * FROM GameShip WHERE _id = 1;");
    ASSERT_FALSE(row.eof());
    EXPECT_STREQ(row.getStringField("displayName"), "Dawn's \"Hope\"");
    for (size_t i = 0; i < std::size(columns); ++i) {
        EXPECT_EQ(row.getIntField(columns[i]), values[i]) << columns[i];
        // The object must come out of the insert with the values it went in with.
        EXPECT_EQ((ship->*getters[i])(), values[i]);
    }
    EXPECT_TRUE(row.fieldIsNull("shipMaintenance")) << "no statement writes it";
}

TEST_F(StatementCacheTest, ShipDataCompartmentsOfOneTypeInOrderWithNullAsMinusOne)
{
    // Ship type 7 has rows 1 and 3 with a row of type 8 between them, so the read has to filter by
    // type and keep the order.
    makeDataDb(m_folder, "INSERT INTO ShipDataCompartment (_id, shipId, tmxId, size, componentType, defaultComponent, "
                         "typeLocked) VALUES (1, 7, 101, 2, 1, 50, 1), (2, 8, 201, 1, 4, 60, 0), "
                         "(3, 7, 102, 1, 3, 51, NULL);");
    CachedStatements db;
    db.openGameDatabase(1, 3);

    sg::SGArray* compartments = gamedb::readShipDataCompartments(db, 7);
    ASSERT_EQ(compartments->count(), 2u);
    // One line for each row, in the order of the got array below. The -1 at the end of the second
    // comes from the NULL in typeLocked.
    const int expected[][7] = {{1, 7, 101, 2, 1, 50, 1}, {3, 7, 102, 1, 3, 51, -1}};
    for (unsigned i = 0; i < 2; ++i) {
        auto* c = static_cast<KVEShipDataCompartmentModel*>(compartments->objectAtIndex(i));
        const int got[] = {c->getId(),           c->getShipId(),           c->getTmxId(),     c->getSize(),
                           c->getComponentType(), c->getDefaultComponent(), c->getTypeLocked()};
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(got[k], expected[i][k]) << "row " << i << " column " << k;
        }
    }
    // A type without compartments gives an empty array, not a null pointer.
    EXPECT_EQ(gamedb::readShipDataCompartments(db, 99)->count(), 0u);
    // The statement is idle again: the next read and the close find it reset.
    EXPECT_EQ(gamedb::readShipDataCompartments(db, 8)->count(), 1u);
    EXPECT_NO_THROW(db.closeDatabase());
}

}  // namespace
