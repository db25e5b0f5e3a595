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
#include "db/codec/DatabasePageCodec.h"
#include "db/sqlite/CppSQLite3.h"

namespace {

const std::string kKey = "codec-test-key-1";
const std::string kOtherKey = "codec-test-key-2";

void openKeyed(CppSQLite3DB& db, const std::string& path, const std::string& key) {
    db.open(path.c_str());
    db.setKey(key);
}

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

std::string integrity(CppSQLite3DB& db) {
    CppSQLite3Query q = db.execQuery("PRAGMA integrity_check;");
    return q.getStringField(0);
}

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
            db.execDML(("PRAGMA page_size=" + std::to_string(pageSize) + ";").c_str());
            fillRows(db, 200, "same text in every row");
        }
        const std::vector<unsigned char> bytes = dbtest::readBytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_FALSE(dbtest::startsWithPlainHeader(bytes)) << pageSize;
        EXPECT_EQ(bytes.size() % pageSize, 0u) << pageSize;
        const std::string text = "same text in every row";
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
    for (const Case& c : {Case{encrypted, kOtherKey}, Case{encrypted, ""}, Case{plain, kKey}}) {
        CppSQLite3DB db;
        openKeyed(db, c.path, c.key);
        EXPECT_EQ(expectNotADatabase(db), SQLITE_NOTADB) << c.path << " key " << c.key.size();
    }
    EXPECT_EQ(dbtest::readBytes(encrypted), before);
}

TEST(PageCodecVfsTest, LargeRowsSurviveVacuum) {
    const std::string path = dbtest::freshPath("vacuum.db");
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
        sqlite3_backup* backup = sqlite3_backup_init(dst.handle(), "main", src.handle(), "main");
        ASSERT_NE(backup, nullptr);
        EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
        EXPECT_EQ(sqlite3_backup_finish(backup), SQLITE_OK);
    }
    CppSQLite3DB db;
    openKeyed(db, target, kKey);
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
        fillRows(writer, 5, "w");
        EXPECT_EQ(reader.execScalar("SELECT count(*) FROM t;"), 10 + 5 * round);
    }
    reader.execDML("INSERT INTO t (label) VALUES ('from reader');");
    EXPECT_EQ(writer.execScalar("SELECT count(*) FROM t WHERE label = 'from reader';"), 1);
}

// Each read transaction starts with SQLite reading page 1's change counter:
// while page 1 stays as it is, that read decrypts nothing, and a change made
// by another connection is still seen at once.
TEST(PageCodecVfsTest, UnchangedPageOneIsNotDecryptedAgainAtEachReadTransaction) {
    const std::string path = dbtest::freshPath("page1_cache.db");
    CppSQLite3DB reader;
    openKeyed(reader, path, kKey);
    fillRows(reader, 50, "r");
    const DatabasePageCodec* codec = PageCodecVfs::codecOf(PageCodecVfs::databaseFile(reader.handle(), "main"));
    ASSERT_NE(codec, nullptr);
    EXPECT_EQ(reader.execScalar("SELECT count(*) FROM t;"), 50);
    const unsigned long before = codec->decryptCount();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(reader.execScalar("SELECT count(*) FROM t;"), 50);
    }
    EXPECT_EQ(codec->decryptCount(), before);

    CppSQLite3DB writer;
    openKeyed(writer, path, kKey);
    writer.execDML("INSERT INTO t (label) VALUES ('from writer');");
    EXPECT_EQ(reader.execScalar("SELECT count(*) FROM t;"), 51);
    EXPECT_GT(codec->decryptCount(), before);
}

// Opening a keyed file asks for its key once; each attached file once more.
// A key asked for again is not derived again.
TEST(PageCodecVfsTest, KeyIsAskedForOncePerOpenAndDerivedOncePerProcess) {
    const std::string mainPath = dbtest::freshPath("derive_main.db");
    const std::string otherPath = dbtest::freshPath("derive_other.db");
    // Keys no other test uses, so that none is derived yet.
    const std::string mainKey = "derive-main-key!";
    const std::string otherKey = "derive-other-key";
    {
        CppSQLite3DB other;
        openKeyed(other, otherPath, otherKey);
        fillRows(other, 3, "o");
    }
    const unsigned long asked = DatabasePageCodec::keyRequestCount();
    const unsigned long derived = DatabasePageCodec::derivationCount();
    for (int round = 0; round < 3; ++round) {
        CppSQLite3DB db;
        openKeyed(db, mainPath, mainKey);
        fillRows(db, 3, "m");
        EXPECT_EQ(DatabasePageCodec::keyRequestCount() - asked, 2u * round + 1);
        db.attachDatabase(otherPath, "other", otherKey);
        EXPECT_EQ(db.execScalar("SELECT count(*) FROM other.t;"), 3);
        EXPECT_EQ(DatabasePageCodec::keyRequestCount() - asked, 2u * round + 2);
    }
    EXPECT_EQ(DatabasePageCodec::derivationCount() - derived, 1u) << "only the main key was new";
}

TEST(PageCodecVfsTest, RefusesWalLargePagesAndTemporaryFiles) {
    const std::string path = dbtest::freshPath("refusals.db");
    CppSQLite3DB db;
    openKeyed(db, path, kKey);
    fillRows(db, 1, "z");
    for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA page_size=65536;", "PRAGMA temp_store=FILE;",
                            "PRAGMA rekey='abc';"}) {
        EXPECT_THROW(db.execDML(sql), CppSQLite3Exception) << sql;
    }
    EXPECT_STREQ(db.execQuery("PRAGMA journal_mode;").getStringField(0), "delete");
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

    EXPECT_THROW(db.attachDatabase(otherPath, "data", kKey), CppSQLite3Exception);
    try {
        db.execDML(("ATTACH DATABASE '" + otherPath + "' AS data KEY '" + kOtherKey + "';").c_str());
        ADD_FAILURE() << "a KEY clause is not a key";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), SQLITE_NOTADB);
    }

    db.attachDatabase(otherPath, "data", kOtherKey);
    CppSQLite3Query q = db.execQuery("SELECT name FROM data.region WHERE _id = 7;");
    EXPECT_STREQ(q.getStringField(0), "Drennvale");
    q.finalize();
    // One transaction over both files (a super-journal commit).
    db.execDML("BEGIN; INSERT INTO data.region VALUES (8, 'Ossary'); INSERT INTO t (label) VALUES ('both'); COMMIT;");
    db.detachDatabase("data");
    db.close();

    CppSQLite3DB reopened;
    openKeyed(reopened, otherPath, kOtherKey);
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
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, PageCodecVfs::name());
        sqlite3_file* file = nullptr;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file);
        sqlite3_exec(db, ("PRAGMA key='" + kKey + "';").c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA cache_size=5; BEGIN; UPDATE t SET label='new'; DELETE FROM t WHERE id % 3 = 0;"
                         "INSERT INTO t (label, payload) SELECT 'new', randomblob(500) FROM t;",
                     nullptr, nullptr, nullptr);
        raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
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
    EXPECT_GT(journalBytes.size(), 4096u * 4);
    EXPECT_EQ(std::search(journalBytes.begin(), journalBytes.end(), marker.begin(), marker.end()), journalBytes.end());
    const std::vector<unsigned char> fileBytes = dbtest::readBytes(path);
    {
        CppSQLite3DB db;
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
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t WHERE label = 'old-row-marker';"), 300);
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t;"), 300);
    EXPECT_EQ(integrity(db), "ok");
    EXPECT_FALSE(dbtest::fileExists(journal));
}

}  // namespace
