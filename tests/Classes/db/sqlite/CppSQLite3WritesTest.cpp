#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "../DbTestFiles.h"
#include "db/sqlite/CppSQLite3.h"
#include "db/sqlite/CppSQLite3Writes.h"

namespace {

// A connection notes every row its statements write, table by table, and
// every transaction rolled back on it; reads and other tables leave a
// holder's note where it was.
TEST(CppSQLite3Writes, RowsWrittenAndTransactionsRolledBackMoveTheNoteOfTheirTablesOnly)
{
    const std::string path = dbtest::freshPath("writes_noted.db");
    CppSQLite3DB db;
    db.open(path.c_str());
    db.execDML("CREATE TABLE crew (n INTEGER); CREATE TABLE other (n INTEGER);");
    EXPECT_EQ(sqlitewrites::lastWriteTo(db, {"crew"}), 0u) << "creating a table writes no row of it";

    struct Step {
        const char* what;
        const char* sql;
        bool moves;
    };
    const Step steps[] = {
        {"an insert", "INSERT INTO crew VALUES (1), (2);", true},
        {"a read", "SELECT * FROM crew;", false},
        {"another table's insert", "INSERT INTO other VALUES (1);", false},
        {"an update", "UPDATE crew SET n = n + 1;", true},
        {"an update of no row", "UPDATE crew SET n = 0 WHERE n > 99;", false},
        {"a delete", "DELETE FROM crew WHERE n = 2;", true},
        {"a delete of every row", "DELETE FROM crew;", true},
        {"a delete of every row of an empty table", "DELETE FROM crew;", false},
        {"an insert again", "INSERT INTO crew VALUES (3);", true},
        {"another table emptied", "DELETE FROM other;", false},
        {"a step undone inside the transaction", "BEGIN; SAVEPOINT s; INSERT INTO crew VALUES (5); ROLLBACK TO s;",
         true},
        {"the transaction rolled back", "ROLLBACK;", true},
    };
    for (const Step& step : steps) {
        const std::uint64_t before = sqlitewrites::lastWriteTo(db, {"crew"});
        if (std::string(step.sql).rfind("SELECT", 0) == 0) {
            db.execQuery(step.sql);
        } else {
            db.execDML(step.sql);
        }
        const std::uint64_t after = sqlitewrites::lastWriteTo(db, {"crew"});
        EXPECT_EQ(after != before, step.moves) << step.what;
    }
    EXPECT_GT(sqlitewrites::lastWriteTo(db, {"crew", "other"}), 0u);

    // A table emptied whole is still emptied, and the drops still drop.
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM other;"), 0);
    db.execDML("CREATE VIEW seen AS SELECT n FROM crew; CREATE TEMP TABLE scratch (n INTEGER);"
               "CREATE INDEX crewN ON crew (n); CREATE TRIGGER crewIn AFTER INSERT ON crew BEGIN SELECT 1; END;");
    db.execDML("DROP TRIGGER crewIn; DROP INDEX crewN; DROP VIEW seen; DROP TABLE scratch; DROP TABLE other;");
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM sqlite_master WHERE name <> 'crew';"), 0);
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM sqlite_temp_master;"), 0);

    // A second connection's writes are its own.
    CppSQLite3DB second;
    second.open(path.c_str());
    const std::uint64_t mine = sqlitewrites::lastWriteTo(db, {"crew"});
    second.execDML("INSERT INTO crew VALUES (9);");
    EXPECT_EQ(sqlitewrites::lastWriteTo(db, {"crew"}), mine);
    EXPECT_GT(sqlitewrites::lastWriteTo(second, {"crew"}), mine);
    second.close();

    // A connection opened again starts without notes.
    db.close();
    db.open(path.c_str());
    EXPECT_EQ(sqlitewrites::lastWriteTo(db, {"crew"}), 0u);
    db.close();
    EXPECT_EQ(sqlitewrites::lastWriteTo(db, {"crew"}), 0u) << "a closed connection has none";
}

// A connection that requires steps takes every write made while none of its
// steps or phases is open for a programming error, raised before the write
// is made, whether it changes rows or not and however it is run; reads and
// the statements of transactions and savepoints pass, and a connection
// opened again keeps the rule.
TEST(CppSQLite3Writes, AWriteOutsideAnyStepIsRefusedOnAConnectionThatRequiresSteps)
{
    const std::string path = dbtest::freshPath("writes_in_steps.db");
    CppSQLite3DB db;
    db.open(path.c_str());
    db.execDML("CREATE TABLE crew (n INTEGER);");
    db.requireSteps(true);

    struct Case {
        const char* what;
        const char* sql;
        bool inStep;
        bool compiled;
        bool refused;
    };
    const Case cases[] = {
        {"an insert", "INSERT INTO crew VALUES (1);", false, false, true},
        {"an update of no row", "UPDATE crew SET n = 0 WHERE n > 99;", false, false, true},
        {"a delete of every row", "DELETE FROM crew;", false, false, true},
        {"a compiled insert", "INSERT INTO crew VALUES (2);", false, true, true},
        {"the second statement of a text", "SELECT 1; INSERT INTO crew VALUES (3);", false, false, true},
        {"a read", "SELECT COUNT(*) FROM crew;", false, true, false},
        {"a transaction begun and committed", "BEGIN; COMMIT;", false, false, false},
        {"a savepoint and its release", "SAVEPOINT s; RELEASE s;", false, false, false},
        {"an insert inside a step", "INSERT INTO crew VALUES (4);", true, false, false},
        {"a compiled update inside a step", "UPDATE crew SET n = 5;", true, true, false},
    };
    unsigned expectedRefusals = 0;
    for (const Case& c : cases) {
        std::optional<CppSQLite3DB::WriteScope> step;
        if (c.inStep) {
            step.emplace(db);
        }
        const int rowsBefore = db.execScalar("SELECT COUNT(*) FROM crew;");
        bool refused = false;
        try {
            if (c.compiled) {
                CppSQLite3Statement statement = db.compileStatement(c.sql);
                statement.execDML();
            } else {
                db.execDML(c.sql);
            }
        } catch (const std::logic_error&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.refused) << c.what;
        if (c.refused) {
            ++expectedRefusals;
            EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM crew;"), rowsBefore) << c.what << ": nothing is written";
        }
    }
    EXPECT_EQ(db.execScalar("SELECT n FROM crew;"), 5) << "the writes inside a step are made";

    db.close();
    db.open(path.c_str());
    EXPECT_THROW(db.execDML("INSERT INTO crew VALUES (6);"), std::logic_error) << "the rule outlives a new open";
    ++expectedRefusals;
    db.requireSteps(false);
    EXPECT_NO_THROW(db.execDML("INSERT INTO crew VALUES (7);")) << "a connection without the rule writes";
    EXPECT_EQ(CppSQLite3DB::takeWritesOutsideSteps(), expectedRefusals);
    EXPECT_EQ(CppSQLite3DB::takeWritesOutsideSteps(), 0u) << "taken, they are answered for";
}

// While a connection's writes are held, a write is refused as a failure of
// the database with the hold's reason, in a step or not, before it is made;
// reads and the undoing of a step still run, and once let go it writes.
TEST(CppSQLite3Writes, HeldWritesAreRefusedWithTheHoldsReasonAndReadsAndRollbacksStillRun)
{
    const std::string path = dbtest::freshPath("writes_held.db");
    CppSQLite3DB db;
    db.open(path.c_str());
    db.execDML("CREATE TABLE crew (n INTEGER); INSERT INTO crew VALUES (1);");
    db.execDML("BEGIN; SAVEPOINT step;");
    db.holdWrites("the game is on its way back");
    EXPECT_TRUE(db.writesHeld());
    const char* const writes[] = {"INSERT INTO crew VALUES (2);", "UPDATE crew SET n = 9;", "DELETE FROM crew;"};
    for (const char* write : writes) {
        try {
            db.execDML(write);
            ADD_FAILURE() << write << " was made while held";
        } catch (const CppSQLite3Exception& refused) {
            EXPECT_EQ(refused.detail(), "the game is on its way back") << write;
        }
    }
    EXPECT_EQ(db.execScalar("SELECT n FROM crew;"), 1) << "a read runs while held";
    EXPECT_NO_THROW(db.execDML("ROLLBACK TO step; RELEASE step; COMMIT;")) << "a step is still undone while held";
    db.holdWrites(nullptr);
    EXPECT_FALSE(db.writesHeld());
    db.execDML("INSERT INTO crew VALUES (3);");
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM crew;"), 2);
}

}  // namespace
