/*
 * Checks that DatabasePacker turns SQL or a plain SQLite database into a file that opens under the
 * given key, and that refused input leaves an existing output as it was. Results are examined in
 * two ways: the raw bytes show whether the plain SQLite header is there, and a new keyed
 * connection queries the content.
 */
#include "db/codec/DatabasePacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "../DbTestFiles.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

const std::string kKey = "packer-key-16byt";
// The doubled quote is SQL escaping, so the stored name is O'Hara Reach. The two rows and the
// user_version are what the tests look for after packing.
const char* kScript =
    "CREATE TABLE Region (_id INTEGER PRIMARY KEY, name TEXT, safeRegion INTEGER);\n"
    "INSERT INTO Region VALUES (1, 'Drennvale', 1);\n"
    "INSERT INTO Region VALUES (2, 'O''Hara Reach', 0);\n"
    "PRAGMA user_version=4218552;\n";

// Opens its own connection on each call, so the count comes from the file under exactly this key;
// a wrong key ends in a CppSQLite3Exception.
int regionsUnder(const std::string& path, const std::string& key) {
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(key);
    return db.execScalar("SELECT count(*) FROM Region;");
}

TEST(DatabasePackerTest, PackedScriptOpensWithItsKeyOnly) {
    const std::string script = dbtest::freshPath("pack_script.sql");
    const std::string out = dbtest::freshPath("pack_script.mp3");
    // strlen leaves out the terminating NUL, so the file holds the script text alone.
    dbtest::writeBytes(script, std::vector<unsigned char>(kScript, kScript + std::strlen(kScript)));
    DatabasePacker::packSqlScript(script, out, kKey, 1024);

    EXPECT_FALSE(dbtest::startsWithPlainHeader(dbtest::readBytes(out)));
    EXPECT_FALSE(dbtest::fileExists(out + ".part"));
    CppSQLite3DB db;
    db.open(out.c_str());
    db.setKey(kKey);
    EXPECT_EQ(db.execScalar("pragma user_version;"), 4218552);
    EXPECT_EQ(db.execScalar("PRAGMA page_size;"), 1024);
    EXPECT_STREQ(db.execQuery("SELECT name FROM Region WHERE _id = 2;").getStringField(0), "O'Hara Reach");
    try {
        regionsUnder(out, "another-key-16by");
        ADD_FAILURE() << "a wrong key opened the file";
    } catch (const CppSQLite3Exception& e) {
        // 26 is SQLITE_NOTADB, the code SQLite gives when the first page does not read as a
        // database.
        EXPECT_EQ(e.errorCode(), 26);
        EXPECT_EQ(e.detail(), "file is encrypted or is not a database");
    }
}

TEST(DatabasePackerTest, PlainDatabaseIsCopiedUnderTheKey) {
    const std::string plain = dbtest::freshPath("pack_plain.db");
    const std::string out = dbtest::freshPath("pack_plain.mp3");
    {
        // The inner scope closes this connection before the file is packed.
        CppSQLite3DB db;
        db.open(plain.c_str());
        db.execDML(kScript);
    }
    DatabasePacker::packDatabase(plain, out, kKey);
    EXPECT_EQ(regionsUnder(out, kKey), 2);
    // Packing must not encrypt its source in place.
    EXPECT_TRUE(dbtest::startsWithPlainHeader(dbtest::readBytes(plain)));
}

TEST(DatabasePackerTest, BadInputIsRefusedAndLeavesTheOutputAlone) {
    const std::string out = dbtest::freshPath("pack_bad.mp3");
    const std::string notSqlite = dbtest::freshPath("pack_not_sqlite.db");
    // 600 bytes is longer than SQLite's 100-byte header, so the content and not the length gets
    // this file refused.
    dbtest::writeBytes(notSqlite, std::vector<unsigned char>(600, 'x'));
    const std::string encrypted = dbtest::freshPath("pack_encrypted.mp3");
    DatabasePacker::packSqlText(kScript, encrypted, kKey);
    // These three bytes stand for an earlier output; every case below targets this file and must
    // leave them unchanged.
    dbtest::writeBytes(out, {'o', 'l', 'd'});

    struct Case {
        std::function<void()> pack;
        std::string messagePart;
    };
    // The lambdas capture the paths by reference and run in the loop below, while those locals are
    // still alive.
    const Case cases[] = {
        {[&] { DatabasePacker::packSqlScript(dbtest::scratchDir() + "missing.sql", out, kKey); }, "cannot read SQL script"},
        {[&] { DatabasePacker::packSqlText("CREATE TABLE x (;", out, kKey); }, "SQLITE_ERROR[1]: near \";\": syntax error"},
        {[&] { DatabasePacker::packSqlText(kScript, out, ""); }, "the key is empty"},
        {[&] { DatabasePacker::packSqlText(kScript, out, kKey, 65536); }, "page size 65536"},
        {[&] { DatabasePacker::packDatabase(notSqlite, out, kKey); }, "not a plain SQLite database"},
        {[&] { DatabasePacker::packDatabase(encrypted, out, kKey); }, "not a plain SQLite database"},
        {[&] { DatabasePacker::packDatabase(dbtest::scratchDir() + "missing.db", out, kKey); }, "cannot read database"},
    };
    for (const Case& c : cases) {
        try {
            c.pack();
            // ADD_FAILURE records the failure without throwing, so the loop goes on to the file
            // checks and the remaining cases.
            ADD_FAILURE() << "accepted; expected " << c.messagePart;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
        EXPECT_EQ(dbtest::readBytes(out), (std::vector<unsigned char>{'o', 'l', 'd'}));
        EXPECT_FALSE(dbtest::fileExists(out + ".part"));
    }
}

}  // namespace
