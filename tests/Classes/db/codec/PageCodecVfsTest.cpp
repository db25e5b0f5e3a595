/*
 * Runs whole SQLite databases through an encrypting file layer and checks the bytes on disk as
 * well as the SQL results. Most tests open a file with a key, fill it, let the connection close at
 * the end of a scope, and then read the raw bytes or reopen the file under a chosen key. The key
 * is set after opening and before the first statement that reads the file. Two tests fork a writer
 * that is killed, to see that SQLite's rollback journal still works when its pages are encrypted.
 */
#include "db/codec/PageCodecVfs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include "../DbTestFiles.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

const std::string kKey = "codec-test-key-1";
const std::string kOtherKey = "codec-test-key-2";

// A wrong key is not reported here. It shows only when a statement first reads the file, so a
// caller that expects a refusal has to run a query.
void openKeyed(CppSQLite3DB& db, const std::string& path, const std::string& key) {
    db.open(path.c_str());
    db.setKey(key);
}

// Can be called again on the same file: the table is kept and the rows add up. One transaction
// holds all the inserts, so another connection sees the whole batch or nothing. The random payload
// spreads the rows over many pages, while the label is known text that can be searched for on
// disk.
void fillRows(CppSQLite3DB& db, int rows, const char* label) {
    db.execDML("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, label TEXT, payload BLOB);");
    db.execDML("BEGIN;");
    CppSQLite3Statement insert = db.compileStatement("INSERT INTO t (label, payload) VALUES (?, randomblob(300));");
    for (int i = 0; i < rows; ++i) {
        insert.bind(1, label);
        insert.execDML();
    }
    insert.finalize();
    db.execDML("COMMIT;");
}

// Gives the first row of the check, which is ok for a sound database and otherwise describes a
// problem. The text is copied into the string before the query goes away.
std::string integrity(CppSQLite3DB& db) {
    CppSQLite3Query q = db.execQuery("PRAGMA integrity_check;");
    return q.getStringField(0);
}

// Counting sqlite_master forces a read of page 1, where a wrong key is noticed. If the read
// succeeds, the failure is recorded and 0 is returned, which is SQLITE_OK and so also fails the
// caller's comparison with SQLITE_NOTADB.
int expectNotADatabase(CppSQLite3DB& db) {
    try {
        db.execScalar("SELECT count(*) FROM sqlite_master;");
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.detail(), "file is encrypted or is not a database");
        return e.errorCode();
    }
    ADD_FAILURE() << "the file was read";
    return 0;
}

TEST(PageCodecVfsTest, KeyedDatabaseRoundTripsAndNoPageReachesTheDiskInClear) {
    for (const int pageSize : {512, 1024, 4096, 32768}) {
        const std::string path = dbtest::freshPath("roundtrip_" + std::to_string(pageSize) + ".db");
        {
            CppSQLite3DB db;
            openKeyed(db, path, kKey);
            // SQLite takes a new page size only while the database is still empty, so this has to
            // come before fillRows.
            db.execDML(("PRAGMA page_size=" + std::to_string(pageSize) + ";").c_str());
            fillRows(db, 200, "same text in every row");
        }
        const std::vector<unsigned char> bytes = dbtest::readBytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_FALSE(dbtest::startsWithPlainHeader(bytes)) << pageSize;
        // The file must stay a whole number of pages: a header or trailer added around them would
        // shift the offsets from which SQLite reads.
        EXPECT_EQ(bytes.size() % pageSize, 0u) << pageSize;
        const std::string text = "same text in every row";
        // search returns the end when nothing is found. The label is stored 200 times, so a page
        // written in clear would very likely give it away.
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()), bytes.end()) << pageSize;

        CppSQLite3DB db;
        openKeyed(db, path, kKey);
        EXPECT_EQ(db.execScalar("SELECT count(*) FROM t WHERE label = 'same text in every row';"), 200) << pageSize;
        EXPECT_EQ(db.execScalar("PRAGMA page_size;"), pageSize);
        EXPECT_EQ(integrity(db), "ok");
    }
}

TEST(PageCodecVfsTest, WrongOrMissingKeyIsNotADatabase) {
    const std::string encrypted = dbtest::freshPath("wrongkey.db");
    const std::string plain = dbtest::freshPath("plain.db");
    {
        CppSQLite3DB db;
        openKeyed(db, encrypted, kKey);
        fillRows(db, 5, "x");
        CppSQLite3DB plainDb;
        plainDb.open(plain.c_str());
        fillRows(plainDb, 5, "x");
    }
    const std::vector<unsigned char> before = dbtest::readBytes(encrypted);
    struct Case {
        std::string path;
        std::string key;
    };
    // The third case is the reverse of the others: a connection with a key must refuse a plain
    // file too, not quietly read it.
    for (const Case& c : {Case{encrypted, kOtherKey}, Case{encrypted, ""}, Case{plain, kKey}}) {
        CppSQLite3DB db;
        openKeyed(db, c.path, c.key);
        EXPECT_EQ(expectNotADatabase(db), SQLITE_NOTADB) << c.path << " key " << c.key.size();
    }
    // A file that cannot be read must not be taken for an empty one and written over.
    EXPECT_EQ(dbtest::readBytes(encrypted), before);
}

TEST(PageCodecVfsTest, LargeRowsSurviveVacuum) {
    const std::string path = dbtest::freshPath("vacuum.db");
    // Longer than the largest page SQLite has, so the value runs through a chain of overflow
    // pages.
    const std::string big(150000, 'q');
    {
        CppSQLite3DB db;
        openKeyed(db, path, kKey);
        db.execDML("CREATE TABLE b (id INTEGER PRIMARY KEY, v TEXT);");
        CppSQLite3Statement insert = db.compileStatement("INSERT INTO b (v) VALUES (?);");
        insert.bind(1, big);
        insert.execDML();
        insert.finalize();
        fillRows(db, 50, "y");
        // Ids 1 to 24 go, which leaves 26 of the 50 rows. VACUUM then rebuilds the file, so
        // content moves to other page numbers and has to be sealed for its new place.
        db.execDML("DELETE FROM t WHERE id < 25; VACUUM;");
    }
    CppSQLite3DB db;
    openKeyed(db, path, kKey);
    CppSQLite3Query q = db.execQuery("SELECT v FROM b WHERE id = 1;");
    EXPECT_EQ(std::string(q.getStringField(0)), big);
    q.finalize();
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t;"), 26);
    EXPECT_EQ(integrity(db), "ok");
}

// A backup from smaller pages into a keyed file packs several new pages into
// each write: the file's own page size must still decide the page numbers.
TEST(PageCodecVfsTest, BackupIntoAnotherPageSizeStaysReadable) {
    const std::string source = dbtest::freshPath("backup_source.db");
    const std::string target = dbtest::freshPath("backup_target.db");
    {
        CppSQLite3DB src;
        src.open(source.c_str());
        src.execDML("PRAGMA page_size=1024;");
        fillRows(src, 120, "from source");
        CppSQLite3DB dst;
        openKeyed(dst, target, kKey);
        fillRows(dst, 10, "to be replaced");
        // The destination comes first in this call. The step of -1 below copies all pages at once,
        // and SQLITE_DONE means that none are left.
        sqlite3_backup* backup = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
        ASSERT_NE(backup, nullptr);
        EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
        EXPECT_EQ(sqlite3_backup_finish(backup), SQLITE_OK);
    }
    CppSQLite3DB db;
    openKeyed(db, target, kKey);
    // The target takes over the page size of the source, so 1024 replaces the size it was created
    // with.
    EXPECT_EQ(db.execScalar("PRAGMA page_size;"), 1024) << db.execScalar("PRAGMA page_count;") << " size " << dbtest::readBytes(target).size();
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t WHERE label = 'from source';"), 120);
    EXPECT_EQ(integrity(db), "ok");
}

// A connection notices another one's commit through the change counter of
// page 1, which SQLite reads on its own (16 bytes at offset 24).
TEST(PageCodecVfsTest, TwoConnectionsOnOneFileSeeEachOthersCommits) {
    const std::string path = dbtest::freshPath("two_connections.db");
    CppSQLite3DB writer;
    openKeyed(writer, path, kKey);
    fillRows(writer, 10, "w");
    CppSQLite3DB reader;
    openKeyed(reader, path, kKey);
    EXPECT_EQ(reader.execScalar("SELECT count(*) FROM t;"), 10);
    for (int round = 1; round <= 3; ++round) {
        // The reader still has pages cached from its last query and must drop them to see these
        // rows. It expects 15, then 20, then 25.
        fillRows(writer, 5, "w");
        EXPECT_EQ(reader.execScalar("SELECT count(*) FROM t;"), 10 + 5 * round);
    }
    reader.execDML("INSERT INTO t (label) VALUES ('from reader');");
    EXPECT_EQ(writer.execScalar("SELECT count(*) FROM t WHERE label = 'from reader';"), 1);
}

TEST(PageCodecVfsTest, RefusesWalLargePagesAndTemporaryFiles) {
    const std::string path = dbtest::freshPath("refusals.db");
    CppSQLite3DB db;
    openKeyed(db, path, kKey);
    fillRows(db, 1, "z");
    // Each of these must fail with an exception, so that a caller does not go on believing that
    // the setting took effect.
    for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA page_size=65536;", "PRAGMA temp_store=FILE;",
                            "PRAGMA rekey='abc';"}) {
        EXPECT_THROW(db.execDML(sql), CppSQLite3Exception) << sql;
    }
    EXPECT_STREQ(db.execQuery("PRAGMA journal_mode;").getStringField(0), "delete");
    // 2 is SQLite's number for MEMORY, so the refused FILE setting did not stick.
    EXPECT_EQ(db.execScalar("PRAGMA temp_store;"), 2);
}

// A keyless ATTACH must not open an encrypted file, and an attach through the
// wrapper reads its schema with the key given.
TEST(PageCodecVfsTest, KeyedAttachOfASecondEncryptedFile) {
    const std::string mainPath = dbtest::freshPath("attach_main.db");
    const std::string otherPath = dbtest::freshPath("attach_other.db");
    {
        CppSQLite3DB other;
        openKeyed(other, otherPath, kOtherKey);
        other.execDML("CREATE TABLE region (_id INTEGER PRIMARY KEY, name TEXT); INSERT INTO region VALUES (7, 'Drennvale');");
    }
    CppSQLite3DB db;
    openKeyed(db, mainPath, kKey);
    fillRows(db, 3, "m");

    // This failed attempt and the next one must both leave the name data free, because the attach
    // that succeeds further down uses it again.
    EXPECT_THROW(db.attachDatabase(otherPath, "data", kKey), CppSQLite3Exception);
    try {
        // The KEY clause does not reach the codec, so SQLite reads encrypted bytes as they are and
        // finds no database header.
        db.execDML(("ATTACH DATABASE '" + otherPath + "' AS data KEY '" + kOtherKey + "';").c_str());
        ADD_FAILURE() << "a KEY clause is not a key";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), SQLITE_NOTADB);
    }

    db.attachDatabase(otherPath, "data", kOtherKey);
    CppSQLite3Query q = db.execQuery("SELECT name FROM data.region WHERE _id = 7;");
    EXPECT_STREQ(q.getStringField(0), "Drennvale");
    // SQLite refuses to detach a database that a statement is still reading.
    q.finalize();
    // One transaction over both files (a super-journal commit).
    db.execDML("BEGIN; INSERT INTO data.region VALUES (8, 'Ossary'); INSERT INTO t (label) VALUES ('both'); COMMIT;");
    db.detachDatabase("data");
    db.close();

    CppSQLite3DB reopened;
    openKeyed(reopened, otherPath, kOtherKey);
    // Row 7 from the setup and row 8 from the joint transaction, read without the main file being
    // involved.
    EXPECT_EQ(reopened.execScalar("SELECT count(*) FROM region;"), 2);
    EXPECT_FALSE(dbtest::startsWithPlainHeader(dbtest::readBytes(otherPath)));
}

// The child leaves a hot journal behind: pages of an uncommitted transaction
// already in the file (a small cache makes SQLite spill them), then SIGKILL.
void crashInsideTransaction(const std::string& path) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        // The child uses the C API directly, so it has to name the encrypting file layer itself.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, PageCodecVfs::name());
        sqlite3_file* file = nullptr;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
        sqlite3_exec(db, ("PRAGMA key='" + kKey + "';").c_str(), nullptr, nullptr, nullptr);
        // There is no COMMIT. With room for five pages in the cache, changing 300 rows forces
        // SQLite to write changed pages to the file early, after saving the old ones in the
        // journal.
        sqlite3_exec(db, "PRAGMA cache_size=5; BEGIN; UPDATE t SET label='new'; DELETE FROM t WHERE id % 3 = 0;"
                         "INSERT INTO t (label, payload) SELECT 'new', randomblob(500) FROM t;",
                     nullptr, nullptr, nullptr);
        // SIGKILL cannot be caught, so no destructor or exit handler gets to roll back or remove
        // the journal.
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Tells a child that died by the signal from one that left through _exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(PageCodecVfsTest, HotJournalIsKeptUnderAWrongKeyAndRolledBackUnderTheRightOne) {
    const std::string path = dbtest::freshPath("hotjournal.db");
    {
        CppSQLite3DB db;
        openKeyed(db, path, kKey);
        fillRows(db, 300, "old-row-marker");
    }
    crashInsideTransaction(path);
    const std::string journal = path + "-journal";
    ASSERT_TRUE(dbtest::fileExists(journal));
    const std::vector<unsigned char> journalBytes = dbtest::readBytes(journal);
    // The journal holds the old pages, sealed like the file's own.
    const std::string marker = "old-row-marker";
    // More than 16384 bytes, so the journal holds page content and not just its header. Without
    // this, the search below could pass on a nearly empty file.
    EXPECT_GT(journalBytes.size(), 4096u * 4);
    EXPECT_EQ(std::search(journalBytes.begin(), journalBytes.end(), marker.begin(), marker.end()), journalBytes.end());
    const std::vector<unsigned char> fileBytes = dbtest::readBytes(path);
    {
        CppSQLite3DB db;
        // The unusable keys come first, while the journal is still hot. Rolling back or deleting
        // it under a wrong key would destroy the only copy of the old pages.
        openKeyed(db, path, kOtherKey);
        EXPECT_EQ(expectNotADatabase(db), SQLITE_NOTADB);
        CppSQLite3DB keyless;
        keyless.open(path.c_str());
        EXPECT_EQ(expectNotADatabase(keyless), SQLITE_NOTADB);
    }
    EXPECT_EQ(dbtest::readBytes(journal), journalBytes);
    EXPECT_EQ(dbtest::readBytes(path), fileBytes);

    CppSQLite3DB db;
    openKeyed(db, path, kKey);
    // The first read under the right key plays the journal back. Both counts must be 300: the
    // relabelled rows have their old text again, and the deleted ones are back.
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t WHERE label = 'old-row-marker';"), 300);
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t;"), 300);
    EXPECT_EQ(integrity(db), "ok");
    EXPECT_FALSE(dbtest::fileExists(journal));
}

// Kill a writer at unplanned moments of its commits: each time the file
// reopens whole, holding either all of a commit or none of it.
TEST(PageCodecVfsTest, WriterKilledDuringCommitsLeavesAConsistentFile) {
    const std::string path = dbtest::freshPath("killed.db");
    {
        CppSQLite3DB db;
        openKeyed(db, path, kKey);
        fillRows(db, 100, "base");
        db.execDML("CREATE TABLE batch (n INTEGER, filler BLOB);");
    }
    for (int round = 0; round < 6; ++round) {
        int ready[2];
        // The child sends one byte once it has opened and keyed the file, so the delay before the
        // kill starts from a writer that is ready and not from the fork.
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            sqlite3* db = nullptr;
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, PageCodecVfs::name());
            sqlite3_exec(db, ("PRAGMA key='" + kKey + "';").c_str(), nullptr, nullptr, nullptr);
            const char go = 1;
            (void)!write(ready[1], &go, 1);
            // Runs until the parent kills it.
            for (int n = 0;; ++n) {
                // Batch numbers must not repeat between rounds, or the count of 100 rows per batch
                // would mix two commits: round 2 starts at 2000000. The insert and the relabelling
                // share one transaction, so a commit changes both tables or neither.
                char* sql = sqlite3_mprintf(
                    "BEGIN; INSERT INTO batch SELECT %d, randomblob(400) FROM t; UPDATE t SET label='r%d'; COMMIT;",
                    round * 1000000 + n, n);
                sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
                sqlite3_free(sql);
            }
        }
        // With the parent's own write end closed, the read below returns at end of file if the
        // child dies early, instead of waiting for ever.
        close(ready[1]);
        char go = 0;
        (void)!read(ready[0], &go, 1);
        close(ready[0]);
        // The delay grows from 3 ms in round 0 to 38 ms in round 5, so the kills land at different
        // points of the work.
        usleep(static_cast<useconds_t>(3000 + round * 7000));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure that the child is gone, and its file locks with it, before the file
        // is opened again.
        waitpid(child, &status, 0);

        CppSQLite3DB db;
        openKeyed(db, path, kKey);
        ASSERT_EQ(integrity(db), "ok") << "round " << round;
        // Every committed batch is whole: 100 rows per batch number.
        EXPECT_EQ(db.execScalar("SELECT count(*) FROM (SELECT n FROM batch GROUP BY n HAVING count(*) != 100);"), 0);
        // Each commit gives all rows of t the same label, so a second label would mean that half a
        // transaction survived.
        EXPECT_EQ(db.execScalar("SELECT count(DISTINCT label) FROM t;"), 1);
    }
}

}  // namespace
