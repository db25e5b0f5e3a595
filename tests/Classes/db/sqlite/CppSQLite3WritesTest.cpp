#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
