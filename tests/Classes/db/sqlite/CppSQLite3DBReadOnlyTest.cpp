/*
 * Checks that a read-only connection to a keyed database reads the data, refuses writes and leaves
 * the file's bytes unchanged. The tests that need a file first build one through a read-write
 * connection and close it, then open it again read-only. The key is set after each open and before
 * the first statement, and a wrong one shows only when the file is first read.
 */
#include <gtest/gtest.h>

#include <string>

#include <sqlite3.h>

#include "../DbTestFiles.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

const std::string kKey = "0123456789abcdef";

// A keyed file with one row, closed again.
std::string makeKeyedFile(const std::string& name)
{
    // The key is set before the first statement, so the table is already written under it.
    const std::string path = dbtest::freshPath(name);
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(kKey);
    db.execDML("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (7); PRAGMA user_version=3;");
    db.close();
    return path;
}

TEST(CppSQLite3DBReadOnly, MissingFileFailsAndIsNotCreated)
{
    const std::string path = dbtest::freshPath("readonly_missing.db");
    CppSQLite3DB db;
    EXPECT_THROW(db.openReadOnly(path.c_str()), CppSQLite3Exception);
    EXPECT_FALSE(db.isOpen());
    // An ordinary SQLite open would create the file, so its absence is checked as well as the
    // exception.
    EXPECT_FALSE(dbtest::fileExists(path));
}

TEST(CppSQLite3DBReadOnly, KeyedFileReadsAndRefusesWritesAfterTheKeyIsSet)
{
    const std::string path = makeKeyedFile("readonly_keyed.db");
    const auto before = dbtest::readBytes(path);

    CppSQLite3DB db;
    db.openReadOnly(path.c_str());
    db.setKey(kKey);  // reopens the file under the key: must stay read-only
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_EQ(db.execScalar("pragma user_version;"), 3);
    EXPECT_EQ(db.execScalar("SELECT n FROM t;"), 7);
    try {
        db.execDML("INSERT INTO t VALUES (8);");
        ADD_FAILURE() << "a write went through a read-only connection";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), SQLITE_READONLY);
    }
    db.close();
    // The flag belongs to the open connection and is cleared by close, so the object can be reused
    // for writing.
    EXPECT_FALSE(db.isReadOnly());
    EXPECT_EQ(dbtest::readBytes(path), before);

    // The same object opens read-write again afterwards.
    db.open(path.c_str());
    db.setKey(kKey);
    EXPECT_FALSE(db.isReadOnly());
    db.execDML("INSERT INTO t VALUES (8);");
    EXPECT_EQ(db.execScalar("SELECT COUNT(*) FROM t;"), 2);
}

TEST(CppSQLite3DBReadOnly, WrongKeyFailsOnTheFirstRead)
{
    const std::string path = makeKeyedFile("readonly_wrongkey.db");
    CppSQLite3DB db;
    db.openReadOnly(path.c_str());
    // Setting the key reads nothing, so this call succeeds with the wrong one. The failure comes
    // from the query below.
    db.setKey(std::string("fedcba9876543210"));
    try {
        db.execScalar("pragma user_version;");
        ADD_FAILURE() << "a wrong key read the file";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), SQLITE_NOTADB);
    }
}

}  // namespace
