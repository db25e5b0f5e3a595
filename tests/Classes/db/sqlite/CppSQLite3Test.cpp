/*
 * Exercises the SQLite wrapper on small unencrypted databases: queries that walk rows, compiled
 * statements with bound values, scalar reads, formatted SQL and the exceptions they raise. Most
 * tests share a fixture that opens a fresh database with one filled row and one row of NULLs.
 * Expected failures mostly go through one helper that compares the code and the full message. The
 * tests also pin the order of calls that callers rely on: reset before binding again, and no live
 * statement when the database is closed.
 */
#include "db/sqlite/CppSQLite3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "../DbTestFiles.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "db/gamedb/GameDbRows.h"
#include "models/profile/KVEMapModel.h"

namespace {

// A small database in the scratch folder, plain (the wrapper is tested apart from keys).
class CppSQLite3Test : public ::testing::Test {
protected:
    // The file is named after the running test, so tests don't share a database. Row 1 has a value
    // in every column and row 2 has NULL in all but its id, the pair the default-value tests rely
    // on.
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        db.open(dbtest::freshPath("wrapper_" + name + ".db").c_str());
        db.execDML(
            "CREATE TABLE row (_id INTEGER PRIMARY KEY, n INTEGER, r REAL, s TEXT);"
            "INSERT INTO row VALUES (1, 42, 2.5, 'text');"
            "INSERT INTO row VALUES (2, NULL, NULL, NULL);");
    }

    CppSQLite3DB db;
};

// Runs the action and requires a CppSQLite3Exception with this code and this exact text, where
// what() and errorMessage() agree. The message includes the prefix, as in "SQLITE_ERROR[1]: ...".
// An exception of another type is not caught here and fails the test.
void expectFailure(const std::function<void()>& action, int code, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), code) << message;
        EXPECT_EQ(std::string(e.errorMessage()), message);
        EXPECT_STREQ(e.what(), e.errorMessage());
    }
}

TEST_F(CppSQLite3Test, NullReadsAsTheConventionDefaults) {
    struct Case {
        int id;
        int n;
        double r;
        std::string s;
        int type;
    };
    for (const Case& c : {Case{1, 42, 2.5, "text", SQLITE_INTEGER}, Case{2, -1, -1.0, "", SQLITE_NULL}}) {
        CppSQLite3Buffer sql;
        CppSQLite3Query q = db.execQuery(sql.format("SELECT * FROM row WHERE _id = %d;", c.id));
        ASSERT_FALSE(q.eof());
        // The default passed in is used only for NULL: row 1 gives 42, row 2 gives -1.
        EXPECT_EQ(q.getIntField("n", -1), c.n);
        EXPECT_EQ(q.getFloatField("r", -1.0), c.r);
        EXPECT_EQ(std::string(q.getStringField("s", "")), c.s);
        EXPECT_EQ(q.fieldDataType(q.fieldIndex("n")), c.type);
        EXPECT_EQ(q.fieldIsNull("s"), c.type == SQLITE_NULL);
    }
}

TEST_F(CppSQLite3Test, QueryWalksRowsAndFindsTheFirstColumnOfAName) {
    // Only the pair of rows 1 and 2 satisfies the join, so there is a single row with two columns
    // named _id.
    CppSQLite3Query q = db.execQuery("SELECT a._id, b._id, a.n FROM row a JOIN row b ON b._id = a._id + 1;");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.numFields(), 3);
    EXPECT_EQ(q.fieldIndex("_id"), 0);
    EXPECT_EQ(q.getIntField("_id"), 1);
    // The name finds only the first _id, so the second one has to be read by its index.
    EXPECT_EQ(q.getIntField(1), 2);
    q.nextRow();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldDataType(0), SQLITE_NULL);
    // Stepping past the end must stay at the end. Stepping a finished SQLite statement once more
    // could start it over and bring the rows back.
    q.nextRow();
    EXPECT_TRUE(q.eof());

    CppSQLite3Query none = db.execQuery("SELECT * FROM row WHERE _id = 99;");
    // The query has already stepped to its first row, so an empty result is at its end before any
    // nextRow.
    EXPECT_TRUE(none.eof());
}

// Lookups in any order, over rows and after the cursor moves, give the first
// column of a repeated name, whichever column was asked for before.
TEST_F(CppSQLite3Test, NameLookupsInAnyOrderFindTheFirstColumnOfAName) {
    // Pairs each row with the other one, highest a._id first, so the rows are (2, 1) and then (1,
    // 2).
    const char* sql = "SELECT a._id, a.n, b._id, b.s AS s, a.r, b.n AS later FROM row a JOIN row b ON b._id <> a._id "
                      "ORDER BY a._id DESC;";
    const struct {
        const char* name;
        int index;
    } lookups[] = {{"s", 3},     {"_id", 0}, {"n", 1}, {"_id", 0}, {"later", 5},
                   {"later", 5}, {"r", 4},   {"s", 3}, {"n", 1},   {"_id", 0}};
    CppSQLite3Query q = db.execQuery(sql);
    for (int rowNumber = 1; rowNumber <= 2; ++rowNumber) {
        ASSERT_FALSE(q.eof());
        for (const auto& lookup : lookups) {
            EXPECT_EQ(q.fieldIndex(lookup.name), lookup.index) << lookup.name << " in row " << rowNumber;
        }
        // The ids come in descending order: row 1 gives 3 - 1 = 2, row 2 gives 1.
        EXPECT_EQ(q.getIntField("_id"), 3 - rowNumber);
        // Names are case sensitive, so "N" does not find the column n. The lookup of s that
        // follows checks that a failed search does not disturb the next one.
        EXPECT_THROW(q.fieldIndex("N"), CppSQLite3Exception);
        EXPECT_EQ(q.fieldIndex("s"), 3);
        q.nextRow();
    }
    EXPECT_TRUE(q.eof());

    CppSQLite3Query first = db.execQuery(sql);
    EXPECT_EQ(first.fieldIndex("later"), 5);
    // The move happens after a lookup, so both the cursor's row and whatever the lookups remember
    // must come along. The row is still (2, 1), hence b.n is 42.
    CppSQLite3Query moved(std::move(first));
    EXPECT_EQ(moved.fieldIndex("_id"), 0);
    EXPECT_EQ(moved.getIntField("later"), 42);
    CppSQLite3Query other = db.execQuery("SELECT s, _id FROM row;");
    // The target already has a live query in which _id is column 1. After the assignment it must
    // answer for the new columns, where _id is column 0.
    other = std::move(moved);
    EXPECT_EQ(other.fieldIndex("r"), 4);
    EXPECT_EQ(other.fieldIndex("_id"), 0);
}

// A reader that fills models row by row looks up many fields by name: every
// lookup, the first ones as the later ones, row after row and after the
// cursor moved, finds the first column of the name, and an unknown name fails.
TEST_F(CppSQLite3Test, ManyLookupsByNameKeepFindingTheFirstColumnOfEachName) {
    db.execDML("INSERT INTO row VALUES (3, 7, 0.5, 'third');");
    // With three rows the join gives the pairs (1, 2) and (2, 3). The names s, _id, n and r each
    // occur twice, and zz comes before aa so that column order and alphabetical order differ.
    CppSQLite3Query first = db.execQuery(
        "SELECT b.s AS s, a._id, a.n, a.r, a.s, b._id, b.n, b.r, 'x' AS zz, 'y' AS aa "
        "FROM row a JOIN row b ON b._id = a._id + 1 ORDER BY a._id;");
    // Here the query is moved before any lookup, so the first search happens in the object it was
    // moved to.
    CppSQLite3Query q = std::move(first);
    struct Lookup {
        const char* name;
        int index;
    };
    const Lookup lookups[] = {{"s", 0}, {"_id", 1}, {"n", 2}, {"r", 3}, {"zz", 8}, {"aa", 9}};
    std::vector<int> ids;
    for (; !q.eof(); q.nextRow()) {
        // Enough rounds to pass from scanning the columns to searching them.
        for (int round = 0; round < 4; ++round) {
            for (const Lookup& lookup : lookups) {
                EXPECT_EQ(q.fieldIndex(lookup.name), lookup.index) << lookup.name << " round " << round;
            }
            // The empty name and the wrong case are unknown names too, and each must fail in every
            // round, whichever way the search is done.
            for (const char* unknown : {"missing", "", "S"}) {
                expectFailure([&] { q.fieldIndex(unknown); }, 1000,
                              "CPPSQLITE_ERROR[1000]: Invalid field name requested");
            }
        }
        ids.push_back(q.getIntField("_id"));
        // Column 5 is b._id, one more than a._id by the join, so this shows that the name still
        // means the first of the two.
        EXPECT_EQ(q.getIntField("_id") + 1, q.getIntField(5));
        EXPECT_STREQ(q.getStringField("zz"), "x");
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
}

// An error while stepping to a later row is an error, never the end of the
// rows: readers must not hand back a list cut short.
void failOnThirdRow(sqlite3_context* context, int, sqlite3_value** values) {
    // An SQL function that passes its argument through but reports an error for 3, which makes a
    // query fail on a chosen row.
    if (sqlite3_value_int(values[0]) == 3) {
        sqlite3_result_error(context, "row 3 cannot be read", -1);
    } else {
        sqlite3_result_int(context, sqlite3_value_int(values[0]));
    }
}

TEST_F(CppSQLite3Test, ErrorWhileSteppingToALaterRowIsRaised) {
    // The function is registered on this connection only, under the name the query below uses.
    ASSERT_EQ(sqlite3_create_function(db.handle(), "guarded", 1, SQLITE_UTF8, nullptr, failOnThirdRow, nullptr,
                                      nullptr),
              SQLITE_OK);
    db.execDML("INSERT INTO row (_id, n) VALUES (3, 3), (4, 4);");
    const char* sql = "SELECT _id, guarded(_id) AS g FROM row ORDER BY _id;";

    // Rows come in primary key order without a sort, so guarded() runs as each row is stepped to.
    // Opening the query therefore succeeds, and the error waits for the third row.
    CppSQLite3Query q = db.execQuery(sql);
    EXPECT_EQ(q.getIntField("g"), 1);
    q.nextRow();
    EXPECT_EQ(q.getIntField("g"), 2);
    expectFailure([&] { q.nextRow(); }, SQLITE_ERROR, "SQLITE_ERROR[1]: row 3 cannot be read");

    CppSQLite3Statement statement = db.compileStatement(sql);
    CppSQLite3Query borrowed = statement.execQuery();
    borrowed.nextRow();
    // The same failure must come through a cursor borrowed from a compiled statement, which takes
    // its steps on a statement it does not own.
    expectFailure([&] { borrowed.nextRow(); }, SQLITE_ERROR, "SQLITE_ERROR[1]: row 3 cannot be read");
    // Resetting after a failed step must not raise the step's error a second time, or the
    // exception would end this test.
    statement.reset();

    sg::SGPoolManager::sharedPoolManager()->push();
    int filled = 0;
    // The reader fills rows 1 and 2 and then has to throw. Catching the error and returning those
    // two would look like a complete list.
    EXPECT_THROW(gamedb::readList<KVEMapModel>(db.execQuery(sql),
                                               [&](const CppSQLite3Query& row, KVEMapModel* map) {
                                                   map->setId(row.getIntField("g"));
                                                   ++filled;
                                               }),
                 CppSQLite3Exception);
    EXPECT_EQ(filled, 2);
    // Matches the push above. EXPECT_THROW lets the test go on after a failed check, so the pool
    // is popped in that case as well.
    sg::SGPoolManager::sharedPoolManager()->pop();
}

TEST_F(CppSQLite3Test, ScalarsGiveTheNullValueForNoRowAndNull) {
    struct Case {
        const char* sql;
        int nullValue;
        int expected;
    };
    for (const Case& c : {Case{"SELECT n FROM row WHERE _id = 1;", 0, 42}, Case{"SELECT n FROM row WHERE _id = 2;", 0, 0},
                          Case{"SELECT n FROM row WHERE _id = 2;", -7, -7}, Case{"SELECT n FROM row WHERE _id = 9;", 5, 5},
                          Case{"SELECT count(*) FROM row;", 0, 2}, Case{"pragma user_version;", 0, 0}}) {
        // A NULL value and a missing row both give the caller's nullValue, as -7 for row 2 and 5
        // for row 9 show. A result of 0 with the value 0 can therefore mean either of them or a
        // real zero.
        EXPECT_EQ(db.execScalar(c.sql, c.nullValue), c.expected) << c.sql;
    }
}

TEST_F(CppSQLite3Test, ExecDmlRunsEveryStatementAndCountsTheLast) {
    // The first update changes two rows and the second one, and only the last count is returned.
    // Both have run: n is now 2 and 1, so the sum is 3.
    EXPECT_EQ(db.execDML("UPDATE row SET n = 1; UPDATE row SET n = 2 WHERE _id = 1;"), 1);
    EXPECT_EQ(db.execScalar("SELECT sum(n) FROM row;"), 3);
    EXPECT_EQ(db.execDML("INSERT INTO row (n) VALUES (5);"), 1);
    EXPECT_EQ(db.lastRowId(), 3);
    EXPECT_TRUE(db.tableExists("row"));
    EXPECT_FALSE(db.tableExists("nothing"));
}

TEST_F(CppSQLite3Test, StatementsBindRunResetAndFinalize) {
    CppSQLite3Statement insert = db.compileStatement("INSERT INTO row (n, r, s) VALUES (?, ?, ?);");
    // Parameters are numbered from 1, unlike result columns, which start at 0.
    insert.bind(1, 10);
    insert.bind(2, 1.25);
    insert.bind(3, std::string("it's"));
    EXPECT_EQ(insert.execDML(), 1);
    const int64_t first = db.lastRowId();
    // Binding works again straight after execDML, so execDML resets the statement itself. A
    // statement run through execQuery has to be reset by the caller, as the select below shows.
    insert.bind(1, 11);  // the other values stay bound
    EXPECT_EQ(insert.execDML(), 1);
    // A null pointer binds SQL NULL, not an empty string. The third inserted row reuses n = 11 and
    // has no text.
    insert.bind(3, static_cast<const char*>(nullptr));
    insert.execDML();
    // Finalizing a second time must do nothing.
    insert.finalize();
    insert.finalize();
    EXPECT_FALSE(insert.isCompiled());

    CppSQLite3Statement select = db.compileStatement("SELECT n, s FROM row WHERE _id >= ? ORDER BY _id;");
    // The fixture's rows have ids 1 and 2, so the first insert got 3 and the select returns the
    // three rows added here.
    select.bind(1, first);
    {
        // The block ends the cursor's life, so that the checks after it see what its destruction
        // did to the statement.
        CppSQLite3Query q = select.execQuery();
        EXPECT_EQ(q.getIntField("n"), 10);
        EXPECT_STREQ(q.getStringField("s"), "it's");
        q.nextRow();
        EXPECT_EQ(q.getIntField("n"), 11);
        EXPECT_STREQ(q.getStringField("s"), "it's");
        q.nextRow();
        EXPECT_TRUE(q.fieldIsNull("s"));
    }
    // The cursor did not own the statement; a statement run but not reset refuses bindings,
    // and a binding past the parameters is refused too: both are the wrapper's own failure.
    EXPECT_TRUE(select.isCompiled());
    expectFailure([&] { select.bind(1, 1); }, 1000, "CPPSQLITE_ERROR[1000]: Error binding int param");
    expectFailure([&] { select.bind(1, "x"); }, 1000, "CPPSQLITE_ERROR[1000]: Error binding string param");
    expectFailure([&] { select.bind(1, 1.5); }, 1000, "CPPSQLITE_ERROR[1000]: Error binding double param");
    select.reset();
    // The statement has been reset and has one parameter, so this refusal comes from the index 7
    // alone.
    expectFailure([&] { select.bind(7, 1); }, 1000, "CPPSQLITE_ERROR[1000]: Error binding int param");
    select.bind(1, 1);
    // Starting from id 1 the first row is the fixture's, with n = 42. Neither the refused bindings
    // nor the reset made the statement unusable.
    EXPECT_EQ(select.execQuery().getIntField("n"), 42);
}

TEST_F(CppSQLite3Test, FailuresCarryTheirCodeAndMessage) {
    CppSQLite3DB closed;
    CppSQLite3Query empty;
    CppSQLite3Statement unprepared;
    // A database held to the one page it has: every write that needs another
    // finds it full, as on a full disk.
    CppSQLite3DB capped;
    capped.open(dbtest::freshPath("wrapper_capped.db").c_str());
    // The schema takes one page and the table small another, so a limit of 2 leaves no page for
    // the root of a further table.
    capped.execDML("CREATE TABLE small (n INTEGER); PRAGMA max_page_count = 2;");
    // The total is shared by all connections in the process, so the test compares the increase and
    // not the absolute number.
    const unsigned fullsBefore = CppSQLite3DB::allDiskFullFailures();
    struct Case {
        std::function<void()> action;
        int code;
        std::string message;
    };
    // The actions capture by reference and run only in the loop below, so the connections and
    // empty objects above must outlive the table.
    const Case cases[] = {
        {[&] { closed.execDML("SELECT 1;"); }, 1000, "CPPSQLITE_ERROR[1000]: Database not open"},
        {[&] { closed.execQuery("SELECT 1;"); }, 1000, "CPPSQLITE_ERROR[1000]: Database not open"},
        {[&] { closed.execScalar("SELECT 1;"); }, 1000, "CPPSQLITE_ERROR[1000]: Database not open"},
        {[&] { closed.isAutoCommit(); }, 1000, "CPPSQLITE_ERROR[1000]: Database not open"},
        {[&] { closed.compileStatement("SELECT 1;"); }, 1000, "CPPSQLITE_ERROR[1000]: Database not open"},
        {[&] { empty.eof(); }, 1000, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
        {[&] { empty.fieldIndex("n"); }, 1000, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
        {[&] { unprepared.bind(1, 3); }, 1000, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
        {[&] { unprepared.execDML(); }, 1000, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"},
        {[&] { db.execQuery("SELECT * FROM row;").fieldIndex("missing"); }, 1000,
         "CPPSQLITE_ERROR[1000]: Invalid field name requested"},
        {[&] { db.execQuery("SELECT * FROM row;").fieldDataType(4); }, 1000,
         "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {[&] { db.execQuery("SELECT * FROM row;").getIntField(-1); }, 1000,
         "CPPSQLITE_ERROR[1000]: Invalid field index requested"},
        {[&] { db.execDML("SELEKT 1;"); }, 1, "SQLITE_ERROR[1]: near \"SELEKT\": syntax error"},
        {[&] { db.execQuery("SELECT * FROM missing_table;"); }, 1, "SQLITE_ERROR[1]: no such table: missing_table"},
        {[&] { db.compileStatement("SELECT * FROM missing_table;"); }, 1, "SQLITE_ERROR[1]: no such table: missing_table"},
        {[&] { db.execDML("INSERT INTO row (_id) VALUES (1);"); }, 19,
         "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: row._id"},
        {[&] { capped.execDML("CREATE TABLE big (b BLOB);"); }, 13, "SQLITE_FULL[13]: database or disk is full"},
        {[&] { capped.compileStatement("CREATE TABLE other (b BLOB);").execDML(); }, 13,
         "SQLITE_FULL[13]: database or disk is full"},
    };
    for (const Case& c : cases) {
        expectFailure(c.action, c.code, c.message);
    }
    // The map asks the save's own connection how often its writes found the
    // disk full: each failure counts there and in the total, nowhere else.
    EXPECT_EQ(capped.diskFullFailures(), 2u);
    EXPECT_EQ(db.diskFullFailures(), 0u);
    EXPECT_EQ(closed.diskFullFailures(), 0u);
    EXPECT_EQ(CppSQLite3DB::allDiskFullFailures(), fullsBefore + 2);
    capped.close();
    capped.open(dbtest::freshPath("wrapper_capped.db").c_str());
    EXPECT_EQ(capped.diskFullFailures(), 0u) << "a connection opened again starts with none";
}

// A failure carries the file of the connection that met it, as the
// connection opened it, however it was met (a statement run, a query, a
// compiled statement stepped, a write held, an open refused), so that
// whoever takes it tells it as that file's; one with no file behind it (a
// closed connection) carries none.
TEST_F(CppSQLite3Test, AFailureCarriesTheFileOfTheConnectionThatMetIt)
{
    CppSQLite3DB other;
    const std::string otherPath = dbtest::freshPath("wrapper_other.db");
    other.open(otherPath.c_str());
    const std::string path = db.path();
    ASSERT_FALSE(path.empty());
    const std::string folder = dbtest::freshPath("wrapper_a_folder");
    // SQLite can't open a folder as a database, which gives an open that is refused although the
    // path exists. The exception must still carry that path.
    std::filesystem::create_directories(folder);
    CppSQLite3DB closed;
    CppSQLite3DB refused;
    struct Case {
        const char* what;
        std::function<void()> action;
        std::string file;
    };
    // The file expected is that of the connection that failed. The case on the other connection
    // would catch an implementation that reported the fixture's path every time.
    const Case cases[] = {
        {"a statement run", [&] { db.execDML("SELEKT 1;"); }, path},
        {"a query", [&] { db.execQuery("SELECT * FROM missing_table;"); }, path},
        {"a compiled statement stepped", [&] { db.compileStatement("INSERT INTO row (_id) VALUES (1);").execDML(); },
         path},
        {"another connection's", [&] { other.execDML("SELECT * FROM missing_table;"); }, otherPath},
        {"a write held",
         [&] {
             // The hold applies to this connection until it is lifted with a null reason. The
             // handler lifts it before passing the exception on, so that the write hold does not
             // stay behind after this case.
             CppSQLite3DB::holdWrites(&db, "held for the test");
             try {
                 db.execDML("UPDATE row SET n = 1;");
             } catch (...) {
                 CppSQLite3DB::holdWrites(&db, nullptr);
                 throw;
             }
         },
         path},
        {"an open refused", [&] { refused.open(folder.c_str()); }, folder},
        {"a closed connection", [&] { closed.execDML("SELECT 1;"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.action();
            ADD_FAILURE() << "no failure";
        } catch (const CppSQLite3Exception& failure) {
            EXPECT_EQ(failure.file(), c.file) << failure.what();
        }
    }
}

TEST(CppSQLite3ExceptionTest, CodesHaveSQLiteNames) {
    struct Case {
        int code;
        const char* name;
    };
    // A code without an entry in the name table, such as 26 or -3, still gives readable text
    // instead of null.
    for (const Case& c : {Case{0, "SQLITE_OK"}, Case{1, "SQLITE_ERROR"}, Case{5, "SQLITE_BUSY"},
                          Case{11, "SQLITE_CORRUPT"}, Case{21, "SQLITE_MISUSE"}, Case{25, "SQLITE_RANGE"},
                          Case{100, "SQLITE_ROW"}, Case{101, "SQLITE_DONE"}, Case{1000, "CPPSQLITE_ERROR"},
                          Case{26, "UNKNOWN_ERROR"}, Case{-3, "UNKNOWN_ERROR"}}) {
        EXPECT_STREQ(CppSQLite3Exception::errorCodeAsString(c.code), c.name) << c.code;
    }
    const CppSQLite3Exception e(5, "database is locked");
    // The exception puts the name and number in front of the text it was given, while detail()
    // returns that text alone.
    EXPECT_STREQ(e.errorMessage(), "SQLITE_BUSY[5]: database is locked");
    EXPECT_EQ(e.detail(), "database is locked");
}

TEST_F(CppSQLite3Test, CloseRefusedWhileAStatementLivesAndClosingTwiceIsHarmless) {
    {
        // A live statement keeps the database from closing. The refusal throws and leaves the
        // connection open, and once the block has ended the statement is gone and close succeeds.
        CppSQLite3Statement pending = db.compileStatement("SELECT 1;");
        expectFailure([&] { db.close(); }, 1000, "CPPSQLITE_ERROR[1000]: Unable to close database");
        EXPECT_TRUE(db.isOpen());
    }
    db.close();
    // Closing a database that is already closed does nothing and does not throw.
    db.close();
    EXPECT_FALSE(db.isOpen());
}

TEST_F(CppSQLite3Test, AutoCommitFollowsTransactions) {
    EXPECT_TRUE(db.isAutoCommit());
    // SQLite leaves auto-commit mode at an explicit begin and returns to it at the commit, so the
    // flag tells whether a transaction is open.
    db.execDML("begin transaction");
    EXPECT_FALSE(db.isAutoCommit());
    db.execDML("commit transaction");
    EXPECT_TRUE(db.isAutoCommit());
}

TEST(CppSQLite3BufferTest, FormatsWithSQLitesPrintf) {
    struct Case {
        std::function<const char*(CppSQLite3Buffer&)> format;
        const char* expected;
    };
    const char* nullText = nullptr;
    // %q doubles single quotes but adds none around the text, %Q adds them and turns a null
    // pointer into NULL, and %w doubles double quotes for identifiers. %s changes nothing, so text
    // with an apostrophe put in with it would end an SQL string early.
    const Case cases[] = {
        {[](CppSQLite3Buffer& b) { return b.format("%d|%d", 42, -7); }, "42|-7"},
        {[](CppSQLite3Buffer& b) { return b.format("%f", 1.5); }, "1.500000"},
        {[](CppSQLite3Buffer& b) { return b.format("'%q'", "it's"); }, "'it''s'"},
        {[](CppSQLite3Buffer& b) { return b.format("%Q", "it's"); }, "'it''s'"},
        {[&](CppSQLite3Buffer& b) { return b.format("%Q", nullText); }, "NULL"},
        {[](CppSQLite3Buffer& b) { return b.format("%s", "a'b"); }, "a'b"},
        {[](CppSQLite3Buffer& b) { return b.format("\"%w\"", "x\"y"); }, "\"x\"\"y\""},
    };
    for (const Case& c : cases) {
        CppSQLite3Buffer buffer;
        EXPECT_STREQ(c.format(buffer), c.expected);
        // The pointer returned by format and the one from c_str() must show the same text, since
        // callers use either.
        EXPECT_STREQ(buffer.c_str(), c.expected);
    }
    CppSQLite3Buffer buffer;
    buffer.format("%d", 1);
    buffer.format("%d", 2);  // frees the first text (the leak checker would tell)
    // Relies on the buffer's conversion to const char*, which is what lets it be passed directly
    // where SQL text is expected.
    EXPECT_STREQ(buffer, "2");
    buffer.clear();
    EXPECT_EQ(buffer.c_str(), nullptr);
}

TEST_F(CppSQLite3Test, QuotedTextRoundTripsThroughFormattedSql) {
    CppSQLite3Buffer sql;
    // With %Q the apostrophe is doubled and the whole text stays one string literal, so the DROP
    // TABLE inside it is stored as data. The query after it finds the row by the same text, which
    // also shows that the table is still there.
    db.execDML(sql.format("INSERT INTO row (s) VALUES (%Q);", "O'Brien; DROP TABLE row;--"));
    CppSQLite3Query q = db.execQuery(sql.format("SELECT s FROM row WHERE s = %Q;", "O'Brien; DROP TABLE row;--"));
    ASSERT_FALSE(q.eof());
    EXPECT_STREQ(q.getStringField(0), "O'Brien; DROP TABLE row;--");
}

}  // namespace
