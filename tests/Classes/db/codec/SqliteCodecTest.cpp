/*
 * Checks how a codec is attached to an open SQLite connection and how a database's key is changed
 * in place. makeDatabase writes a file under a key, or in clear if the key is empty, and rowsUnder
 * reopens it with a new connection, so its result shows which key the file really has. The re-key
 * tests also look at the path ending in -rekey beside the database, where the new file is built,
 * and compare bytes, permissions and file type. Error texts are fetched through the connection's
 * handle.
 */
#include "db/codec/SqliteCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "../DbTestFiles.h"
#include "db/codec/PageCodecVfs.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

const std::string kOldKey = "rekey-old-key-16";
const std::string kNewKey = "rekey-new-key-16";

void makeDatabase(const std::string& path, const std::string& key, int rows) {
    CppSQLite3DB db;
    db.open(path.c_str());
    if (!key.empty()) {
        db.setKey(key);
    }
    db.execDML("CREATE TABLE t (id INTEGER PRIMARY KEY, label TEXT, payload BLOB);");
    CppSQLite3Buffer sql;
    // The recursion starts at 1 and adds rows while i is below the limit, so 150 gives exactly the
    // rows 1 to 150. The payload is all zeros, so two files made this way do not differ through
    // random content.
    db.execDML(sql.format("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                          "INSERT INTO t (label, payload) SELECT 'row ' || i, zeroblob(700) FROM n;",
                          rows));
}

// Rows of t under the key, or -1 when the file cannot be read with it.
int rowsUnder(const std::string& path, const std::string& key) {
    try {
        CppSQLite3DB db;
        db.open(path.c_str());
        if (!key.empty()) {
            db.setKey(key);
        }
        return db.execScalar("SELECT count(*) FROM t;");
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

TEST(SqliteCodecTest, AttachWithoutAKeyOnTheMainDatabaseInstallsNothing) {
    const std::string path = dbtest::freshPath("codec_nokey.db");
    for (const int length : {0, -1}) {
        CppSQLite3DB db;
        db.open(path.c_str());
        EXPECT_EQ(sqlite3CodecAttach(db.handle(), 0, nullptr, length), SQLITE_OK);
        // A length of 0 means no key even when the pointer is valid.
        EXPECT_EQ(sqlite3CodecAttach(db.handle(), 0, "key", 0), SQLITE_OK);
        // No codec may be left on the file, or the table created next would be written encrypted.
        EXPECT_EQ(PageCodecVfs::codecOf(PageCodecVfs::databaseFile(db.handle(), "main")), nullptr);
        db.execDML("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY);");
    }
    EXPECT_TRUE(dbtest::startsWithPlainHeader(dbtest::readBytes(path)));
}

TEST(SqliteCodecTest, AttachedDatabaseWithoutKeyTakesACopyOfTheMainCodec) {
    const std::string mainPath = dbtest::freshPath("codec_copy_main.db");
    const std::string otherPath = dbtest::freshPath("codec_copy_other.db");
    {
        CppSQLite3DB db;
        db.open(mainPath.c_str());
        db.setKey(kOldKey);
        db.attachDatabase(otherPath.c_str(), "aux", nullptr, 0);  // new, empty, plain so far
        // SQLite numbers main as 0, temp as 1 and the first attached database as 2. A null key
        // with length -1 asks for a copy of main's codec, and this has to happen before the first
        // write to the new file.
        ASSERT_EQ(sqlite3CodecAttach(db.handle(), 2, nullptr, -1), SQLITE_OK);
        EXPECT_NE(PageCodecVfs::codecOf(PageCodecVfs::databaseFile(db.handle(), "aux")), nullptr);
        db.execDML("CREATE TABLE aux.t (id INTEGER PRIMARY KEY, label TEXT); INSERT INTO aux.t (label) VALUES ('a');");
        // No database has the index 9, which is an error and not a silent success.
        EXPECT_EQ(sqlite3CodecAttach(db.handle(), 9, nullptr, -1), SQLITE_ERROR);
    }
    EXPECT_FALSE(dbtest::startsWithPlainHeader(dbtest::readBytes(otherPath)));
    // Opened on its own, the file must accept the main database's key, which shows that the copied
    // codec sealed it.
    EXPECT_EQ(rowsUnder(otherPath, kOldKey), 1);
    EXPECT_EQ(rowsUnder(otherPath, ""), -1);
}

TEST(SqliteCodecTest, RekeyTable) {
    struct Case {
        const char* name;
        std::string before;  // key of the file before
        std::string after;   // key asked for
        bool blockCopy;      // make the new file impossible to create
        int expectedRc;
        std::string readableWith;
        std::string refusedWith;
        // A link to nothing outside stands where the new file would go, as
        // a re-key stopped part-way and a link put there leave it: the new
        // file is made in its place, never where the link leads (it was
        // made there, and the link renamed over the database).
        bool linkToNothing = false;
    };
    // In the failure row the last two keys trade places: when the new file cannot be made, the old
    // key must still open the database and the new one must not.
    const Case cases[] = {
        {"new_key", kOldKey, kNewKey, false, SQLITE_OK, kNewKey, kOldKey},
        {"empty_key", kOldKey, "", false, SQLITE_OK, "", kOldKey},
        {"plain_to_key", "", kNewKey, false, SQLITE_OK, kNewKey, ""},
        {"failure", kOldKey, kNewKey, true, SQLITE_CANTOPEN, kOldKey, kNewKey},
        {"link_to_nothing", kOldKey, kNewKey, false, SQLITE_OK, kNewKey, kOldKey, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dbtest::freshPath(std::string("rekey_") + c.name + ".db");
        makeDatabase(path, c.before, 150);
        // Only its owner may read the file: the new file keeps that.
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        const std::vector<unsigned char> oldBytes = dbtest::readBytes(path);
        if (c.blockCopy) {
            // A folder that is not empty stands where the new file would go.
            ::mkdir((path + "-rekey").c_str(), 0755);
            // With something inside, the folder cannot be cleared away by a plain rmdir or
            // replaced by a rename.
            dbtest::writeBytes(path + "-rekey/occupied", {1});
        }
        const std::string outside = dbtest::freshPath(std::string("rekey_") + c.name + "_outside");
        if (c.linkToNothing) {
            ASSERT_EQ(::symlink(outside.c_str(), (path + "-rekey").c_str()), 0);
        }
        {
            CppSQLite3DB db;
            db.open(path.c_str());
            if (!c.before.empty()) {
                db.setKey(c.before);
            }
            // Reading first proves that the starting key is right, and leaves the connection with
            // pages loaded under it. The same count after the re-key must not suffer from them.
            ASSERT_EQ(db.execScalar("SELECT count(*) FROM t;"), 150);
            const int rc = sqlite3_rekey(db.handle(), c.after.data(), static_cast<int>(c.after.size()));
            EXPECT_EQ(rc, c.expectedRc);
            if (rc != SQLITE_OK) {
                EXPECT_EQ(sqlite3CodecTakeError(db.handle()), "Error while rekeying database page. Transaction Canceled.");
            }
            // The connection goes on with whatever key the file now has.
            EXPECT_EQ(db.execScalar("SELECT count(*) FROM t;"), 150);
            // Row 151 is written by the connection that did the re-key. If it still wrote under a
            // key the file no longer has, the fresh connection in rowsUnder would not find 151
            // readable rows.
            db.execDML("INSERT INTO t (label) VALUES ('after');");
        }
        if (c.blockCopy) {
            // The obstacle goes away here, so that the check for a leftover -rekey entry can be
            // the same for all cases.
            std::remove((path + "-rekey/occupied").c_str());
            ::rmdir((path + "-rekey").c_str());
        } else {
            // Every page was written anew.
            const std::vector<unsigned char> newBytes = dbtest::readBytes(path);
            // Five rows of a little over 700 bytes fit into a page of 4096, so 150 rows end on a
            // full set of five. The space left over takes the small extra row, and the file does
            // not grow.
            ASSERT_EQ(newBytes.size(), oldBytes.size());
            const size_t pageSize = 4096;
            // Compared page by page, because a difference in the whole file would not reveal a
            // single page that was left under the old key.
            for (size_t offset = 0; offset < newBytes.size(); offset += pageSize) {
                EXPECT_FALSE(std::equal(newBytes.begin() + offset, newBytes.begin() + offset + pageSize,
                                        oldBytes.begin() + offset))
                    << "page " << offset / pageSize + 1;
            }
        }
        EXPECT_EQ(rowsUnder(path, c.readableWith), 151);
        EXPECT_EQ(rowsUnder(path, c.refusedWith), -1);
        EXPECT_EQ(dbtest::startsWithPlainHeader(dbtest::readBytes(path)), c.readableWith.empty());
        EXPECT_FALSE(dbtest::fileExists(path + "-rekey"));
        struct stat st {};
        EXPECT_NE(::lstat(outside.c_str(), &st), 0) << "nothing was made where a link leads";
        // lstat looks at the entry itself and does not follow links, so a link renamed over the
        // database would be noticed here.
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the database is a file of its own";
        // The mask drops the file type and keeps the permission bits. The re-keyed file must carry
        // over 0600 and not get the default mode of a new file.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

TEST(SqliteCodecTest, RekeyWithoutCodecAndEmptyKeyChangesNothing) {
    const std::string path = dbtest::freshPath("rekey_noop.db");
    makeDatabase(path, "", 10);
    const std::vector<unsigned char> before = dbtest::readBytes(path);
    CppSQLite3DB db;
    db.open(path.c_str());
    EXPECT_EQ(sqlite3_rekey(db.handle(), nullptr, 0), SQLITE_OK);
    EXPECT_EQ(sqlite3_rekey(db.handle(), "", 0), SQLITE_OK);
    // Closed before the bytes are compared, so that nothing the connection might still write is
    // missed.
    db.close();
    EXPECT_EQ(dbtest::readBytes(path), before);
}

TEST(SqliteCodecTest, RekeyRefusedInsideATransactionOrWithOtherConnections) {
    const std::string path = dbtest::freshPath("rekey_busy.db");
    makeDatabase(path, kOldKey, 10);
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(kOldKey);
    db.execDML("BEGIN; INSERT INTO t (label) VALUES ('pending');");
    // 16 is the length of kNewKey. The refusal must leave the open transaction alone, since the
    // COMMIT below still has to store the pending row.
    EXPECT_NE(sqlite3_rekey(db.handle(), kNewKey.data(), 16), SQLITE_OK);
    EXPECT_EQ(sqlite3CodecTakeError(db.handle()),
              "Error beginning rekey transaction. Make sure that the current encryption key is correct.");
    db.execDML("COMMIT;");
    {
        CppSQLite3DB other;
        other.open(path.c_str());
        other.setKey(kOldKey);
        // The other connection has run no statement; being open on the same file is enough for
        // SQLITE_BUSY. Once it is closed, the same call succeeds.
        EXPECT_EQ(sqlite3_rekey(db.handle(), kNewKey.data(), 16), SQLITE_BUSY);
        EXPECT_FALSE(sqlite3CodecTakeError(db.handle()).empty());
    }
    EXPECT_EQ(sqlite3_rekey(db.handle(), kNewKey.data(), 16), SQLITE_OK);
    db.close();
    // The 10 original rows and the one that was pending during the first refusal.
    EXPECT_EQ(rowsUnder(path, kNewKey), 11);
}

TEST(SqliteCodecTest, KeyPragmaInstallsACodec) {
    const std::string path = dbtest::freshPath("pragma_key.db");
    makeDatabase(path, kOldKey, 3);
    CppSQLite3DB db;
    db.open(path.c_str());
    db.execDML(("PRAGMA key='" + kOldKey + "';").c_str());
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t;"), 3);
}

}  // namespace
