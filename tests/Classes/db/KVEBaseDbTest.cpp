/*
 * Pins down the XOR text scrambling, the four file keys and the transaction and close behaviour of
 * KVEBaseDb. The first two tests need no database. The last works through OpenBaseDb on a keyed
 * scratch file, then opens that file again on a second connection to see what was committed.
 */
#include "db/KVEBaseDb.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DbTestFiles.h"
#include "support/SGOwnRows.h"

namespace {

TEST(KVEBaseDbTest, DescrambleXorsEveryByteWithTheLowByteOfTheKey) {
    struct Case {
        std::string text;
        int keyByte;
        std::string expected;
    };
    // With 0x20, 'a' (0x61) becomes 'A' (0x41). The last two rows pass explicit lengths because a
    // string built from a bare literal would stop at its first NUL.
    const Case cases[] = {
        {"", 0x5a, ""},
        {"abc", 0, "abc"},
        {"abc", 0x20, "ABC"},
        {"abc", 0x120, "ABC"},  // only the low 8 bits count
        {std::string("a\0b", 3), 0x01, std::string("`\x01" "c", 3)},
        {std::string("\xff\x80", 2), 0xff, std::string("\x00\x7f", 2)},
    };
    for (const Case& c : cases) {
        const std::string result = KVEBaseDb::descrambleText(c.text, c.keyByte);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(result.size(), c.text.size());
        // XOR with the same byte is its own inverse, so a second pass must restore the input.
        EXPECT_EQ(KVEBaseDb::descrambleText(result, c.keyByte), c.text);
    }
}

TEST(KVEBaseDbTest, FileKeysAreSixteenBytesDistinctAndFreeOfQuotes) {
    const std::string keys[] = {KVEBaseDb::saveDatabaseKey(), KVEBaseDb::dataDatabaseKey(),
                                KVEBaseDb::mapDatabaseKey(), KVEBaseDb::coreDatabaseKey()};
    for (const std::string& key : keys) {
        EXPECT_EQ(key.size(), 16u);
        EXPECT_EQ(key.find('\''), std::string::npos);
        EXPECT_EQ(key, KVEBaseDb::descrambleText(KVEBaseDb::descrambleText(key, 7), 7));
    }
    // A set drops duplicates, so a size of 4 means no two keys are equal.
    EXPECT_EQ(std::set<std::string>(std::begin(keys), std::end(keys)).size(), 4u);
    EXPECT_EQ(KVEBaseDb::saveDatabaseKey(), KVEBaseDb::saveDatabaseKey());
}

// The key is set straight after opening, before any SQL touches the file.
class OpenBaseDb : public KVEBaseDb {
public:
    void open(const std::string& path) {
        m_db->open(path.c_str());
        m_db->setKey(saveDatabaseKey());
        m_dbPath = path;
    }
};

TEST(KVEBaseDbTest, CommitOnlyWhenATransactionIsOpenAndCloseTwice) {
    const std::string path = dbtest::freshPath("basedb.db");
    {
        OpenBaseDb db;
        db.open(path);
        EXPECT_EQ(db.getDbPath(), path);
        db.commitTransaction();  // none open: nothing runs
        // The script leaves its transaction open on purpose, so autocommit stays off until
        // commitTransaction runs.
        sgtest::ownSql(*db.getDb(), "begin transaction; CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (1);");
        EXPECT_FALSE(db.getDb()->isAutoCommit());
        db.commitTransaction();
        EXPECT_TRUE(db.getDb()->isAutoCommit());
        db.closeDatabase();
        db.closeDatabase();
        EXPECT_FALSE(db.getDb()->isOpen());
        // Unlike the call with no transaction open, a commit on a closed database must throw.
        EXPECT_THROW(db.commitTransaction(), CppSQLite3Exception);
    }
    OpenBaseDb reopened;
    reopened.open(path);
    EXPECT_EQ(reopened.getDb()->execScalar("SELECT v FROM t;"), 1);
    // Destroying an open object closes its connection.
}

}  // namespace
