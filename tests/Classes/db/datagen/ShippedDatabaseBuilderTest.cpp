// Building a shipped database from its text sources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "db/KVEBaseDb.h"
#include "db/datagen/ShippedDatabaseBuilder.h"
#include "db/sqlite/CppSQLite3.h"

#include "../DbTestFixtures.h"
#include "support/SGTestPaths.h"

namespace {

namespace fs = std::filesystem;

// The order of the columns matters: each header row in the .tsv files has to repeat it. The types
// matter too. An empty field is accepted in a TEXT column such as kind, but is refused in an
// INTEGER column such as nextId, where \N has to stand for NULL.
const char* kSchema =
    "CREATE TABLE Block (_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, nextId INTEGER, kind TEXT, "
    "weight REAL);\n"
    "CREATE TABLE Group2 (_id INTEGER PRIMARY KEY AUTOINCREMENT, first INTEGER);\n";

// A tiny source folder per test, written from a map of file name to text.
class BuilderTest : public ::testing::Test {
protected:
    // Leaves a set of sources that builds without error, so a test has to change only the entry it
    // is about. It can also be called again within a test to get back to that state.
    void SetUp() override
    {
        // The running test's name goes into the folder name, so two tests of this fixture do not
        // share files. Clearing the folder first removes what an earlier run left, including an
        // old output file.
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = dbtest::scratchRoot() / (std::string("builder.") + info->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "src" / "tables");
        // The rows satisfy both reference rules: block 1 points at block 2, blocks 2 and 3 hold
        // the "none" values 0 and -1, and Group2 row 1 points at block 3. The C++ literal halves
        // the backslashes, so the file itself holds Tab\there\\n and \N. The blank line in
        // Block.tsv adds no row.
        m_files = {
            {"schema.sql", kSchema},
            {"version.txt", "# the data version\n77\n"},
            {"tables/Block.tsv", "_id\tname\tnextId\tkind\tweight\n"
                                 "1\tStart\t2\tplain\t1.5\n"
                                 "2\tTab\\there\\\\n\t0\t\t\\N\n"
                                 "\n"
                                 "3\t\\N\t-1\tfight\t2\n"},
            {"tables/Group2.tsv", "_id\tfirst\n1\t3\n"},
            {"references.txt", "# ids that must exist\nBlock.nextId -> Block._id\nGroup2.first -> Block._id\n"},
        };
    }

    std::string source() const { return (m_root / "src").string(); }
    // Lies beside src, not inside it, so rewriting the sources does not delete a previous build.
    std::string output() const { return (m_root / "out.mp3").string(); }

    // Rebuilds src from m_files alone, so an entry erased from the map is also gone from the disk.
    // The tables folder must be made first, because an ofstream does not create directories.
    void writeSources()
    {
        fs::remove_all(m_root / "src");
        fs::create_directories(m_root / "src" / "tables");
        for (const auto& [name, text] : m_files) {
            // Binary mode keeps the line ends and odd bytes such as \xff exactly as written. The
            // temporary stream closes at the end of the statement, so the text is on disk before
            // the build reads it.
            std::ofstream(m_root / "src" / name, std::ios::binary) << text;
        }
    }

    // The build's failure message, or "" when it succeeded.
    std::string buildError()
    {
        writeSources();
        try {
            // Only std::runtime_error counts as a reported build failure; an exception of another
            // kind leaves this method and fails the test.
            ShippedDatabaseBuilder::build(source(), output(), KVEBaseDb::dataDatabaseKey());
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    }

    fs::path m_root;
    // Keys are paths relative to src. Changes take effect at the next buildError(), which writes
    // the whole map out again.
    std::map<std::string, std::string> m_files;
};

TEST_F(BuilderTest, GoodSourcesPackAnEncryptedFileWithTheRowsAndVersion)
{
    // An ASSERT, because the checks below need an output file to open.
    ASSERT_EQ(buildError(), "");
    EXPECT_FALSE(fs::exists(output() + ".plain")) << "the plain build is not left behind";

    CppSQLite3DB db;
    db.open(output().c_str());
    // The key has to be set after opening and before the first query, which is when SQLite starts
    // to read the file.
    db.setKey(KVEBaseDb::dataDatabaseKey());
    EXPECT_EQ(db.execScalar("pragma user_version;", 0), 77);
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM Block;"), 3);
    CppSQLite3Query row = db.execQuery("SELECT name, nextId, kind, weight FROM Block WHERE _id = 2;");
    EXPECT_STREQ(row.getStringField(0), "Tab\there\\n");
    // Type 3 is SQLITE_TEXT. Checking it tells the empty kind of row 2 from a NULL, which the
    // string comparison alone might not do.
    EXPECT_EQ(row.fieldDataType(2), 3) << "an empty text field is the empty text";
    EXPECT_STREQ(row.getStringField(2), "");
    EXPECT_TRUE(row.fieldIsNull(3));
    // The statement is released before close(), because SQLite does not fully close a connection
    // that still has unfinished statements.
    row.finalize();
    EXPECT_TRUE(db.execQuery("SELECT name FROM Block WHERE _id = 3;").fieldIsNull(0));
    EXPECT_DOUBLE_EQ(db.execQuery("SELECT weight FROM Block WHERE _id = 1;").getFloatField(0), 1.5);
    db.close();

    // No key is set on this connection at all. Opening still succeeds, since the contents are not
    // read until the query, and that is where the exception is expected.
    CppSQLite3DB wrongKey;
    wrongKey.open(output().c_str());
    EXPECT_THROW(wrongKey.execScalar("SELECT count(*) FROM Block;"), CppSQLite3Exception) << "the file is encrypted";
}

TEST_F(BuilderTest, HeaderMustNameEveryColumnInTheSchemasOrder)
{
    struct Case {
        const char* header;
        const char* expected;
    };
    // One fault per case: a missing column, an unknown one, two swapped ones and a repeated one.
    // Columns are counted from 1, so the swapped nextId is reported as column 2.
    const Case cases[] = {
        {"_id\tname\tnextId\tkind", "missing: weight"},
        {"_id\tname\tnext\tkind\tweight", "not in the schema: 'next'"},
        {"_id\tnextId\tname\tkind\tweight", "column 2 is 'nextId' where the schema has 'name'"},
        {"_id\tname\tnextId\tkind\tweight\tweight", "repeated: weight"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        m_files["tables/Block.tsv"] = std::string(c.header) + "\n";
        const std::string error = buildError();
        EXPECT_NE(error.find("tables/Block.tsv:1: the header does not match table Block"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(output()));
    }
}

TEST_F(BuilderTest, DanglingReferenceFailsWithTheRuleAndTheRow)
{
    // Blocks 1 to 3 exist, so the 3 in row 1 is found and the 9 in row 2 is the one dangling
    // value.
    m_files["tables/Group2.tsv"] = "_id\tfirst\n1\t3\n2\t9\n3\t0\n4\t-1\n5\t\\N\n";
    const std::string error = buildError();
    EXPECT_NE(error.find("references.txt:3: Group2.first -> Block._id"), std::string::npos) << error;
    EXPECT_NE(error.find("Group2 row 2 holds 9"), std::string::npos) << error;
    EXPECT_EQ(error.find("row 3"), std::string::npos) << "0, -1 and NULL mean none: " << error;
    EXPECT_FALSE(fs::exists(output()));
}

TEST_F(BuilderTest, ReferenceRulesTakeConditionsAndTheirOwnSentinels)
{
    // Group2 now has the ids 1 and 5, and its row 5 holds -2, which is not one of the default
    // sentinels.
    m_files["tables/Group2.tsv"] = "_id\tfirst\n1\t3\n5\t-2\n";
    struct Case {
        const char* rules;
        bool passes;
    };
    // A sentinels list replaces the default 0 and -1, and an empty list leaves only NULL as
    // "none". Conditions pick the rows to check: kind = 'fight' selects block 3, whose -1 is a
    // default sentinel, so the rule passes. The doubled quote in 'it''s' stands for one quote; no
    // block has that kind, so nothing is checked.
    const Case cases[] = {
        {"Group2.first -> Block._id\n", false},
        {"Group2.first -> Block._id sentinels 0 -1 -2\n", true},
        {"Block.nextId -> Block._id sentinels\n", false},  // -1 of block 3 counts now
        {"Block.nextId -> Group2._id when kind = 'plain'\n", false},  // block 1 names group 2
        {"Block.nextId -> Group2._id when kind = 'fight'\n", true},
        {"Block.nextId -> Group2._id when kind = 'it''s'\n", true},
        {"Block.nextId -> Group2._id when _id = 1 sentinels 0\n", false},
        {"Block.nextId -> Group2._id when kind != 'fight'\n", false},  // block 1 again
        {"Block.nextId -> Group2._id when kind != 'plain'\n", true},
        {"Block.nextId -> Group2._id when kind != 'fight' and _id != 1\n", true},
        {"Block.nextId -> Group2._id when _id != 2 and kind = 'plain'\n", false},
        // Block 3's NULL name is not 'x': its -1 counts without its sentinel.
        {"Block.nextId -> Block._id when name != 'x' sentinels 0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        m_files["references.txt"] = c.rules;
        // Only success or failure is compared. The output file is not looked at, because a passing
        // case leaves one behind for the cases after it.
        EXPECT_EQ(buildError().empty(), c.passes);
    }
}

TEST_F(BuilderTest, EveryProblemIsReportedWithFileAndLine)
{
    struct Case {
        const char* file;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"tables/Block.tsv", "_id\tname\tnextId\tkind\tweight\n1\tA\tx\t\t1\n", "tables/Block.tsv:2: column nextId"},
        {"tables/Block.tsv", "_id\tname\tnextId\tkind\tweight\n1\tA\t\t\t1\n", "write \\N for NULL"},
        {"tables/Block.tsv", "_id\tname\tnextId\tkind\tweight\n1\tA\t0\n", "tables/Block.tsv:2: 3 fields"},
        {"tables/Block.tsv", "_id\tname\tnextId\tkind\tweight\n1\tA\\q\t0\t\t1\n", "holds a backslash"},
        {"tables/Block.tsv", "_id\tname\tnextId\tkind\tweight\n1\tA\t0\t\t1\n1\tB\t0\t\t1\n",
         "tables/Block.tsv:3: SQLITE_CONSTRAINT"},
        {"tables/Block.tsv", "_id\tname\tnextId\tkind\tweight\n1\t\xff\t0\t\t1\n", "is not UTF-8 text"},
        {"tables/Extra.tsv", "_id\n", "tables/Extra.tsv: names no table of schema.sql"},
        {"references.txt", "Block.nextId => Block._id\n", "references.txt:1: cannot read the rule"},
        {"references.txt", "Block.next -> Block._id\n", "no column Block.next"},
        {"references.txt", "Block.nextId -> Block._id when kind < 'a'\n", "'when' needs"},
        {"references.txt", "Block.nextId -> Block._id when kind = 'a' and sort != 1\n", "no column Block.sort"},
        {"references.txt", "Blocks.nextId -> Block._id\n", "no table Blocks"},
        {"version.txt", "seventy\n", "version.txt:1"},
        {"schema.sql", "CREATE TABLE (broken", "schema.sql: "},
    };
    for (const Case& c : cases) {
        // Restores the good sources and clears the folder before each case. Without it an earlier
        // fault, such as the added Extra.tsv, would still be there and could be reported in place
        // of the expected one.
        SetUp();
        SCOPED_TRACE(c.expected);
        m_files[c.file] = c.text;
        const std::string error = buildError();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(output()));
    }
    // A table without its file is refused too.
    SetUp();
    m_files.erase("tables/Group2.tsv");
    EXPECT_NE(buildError().find("tables/Group2.tsv: is missing"), std::string::npos);
}

TEST_F(BuilderTest, AFailedRebuildLeavesThePreviousOutputAlone)
{
    ASSERT_EQ(buildError(), "");
    const std::string before = dbtest::readFile(output());
    // There is no block 42, so the second build breaks the Group2.first rule after the first one
    // has succeeded.
    m_files["tables/Group2.tsv"] = "_id\tfirst\n1\t42\n";
    EXPECT_NE(buildError(), "");
    EXPECT_EQ(dbtest::readFile(output()), before);
}

// Builds the project's real data sources without encryption, so the result can be opened with no
// key.
TEST(ShippedStaticDataSources, CommittedSourcesBuild)
{
    const fs::path plain = dbtest::scratchRoot() / "committed-data.db";
    EXPECT_NO_THROW(
        ShippedDatabaseBuilder::buildPlain(std::string(sgtest::sourceDir()) + "/../Resources/data/data", plain.string()));
    CppSQLite3DB db;
    db.open(plain.string().c_str());
    // This version and the table count below are tied to the committed sources and have to change
    // along with them.
    EXPECT_EQ(db.execScalar("pragma user_version;", 0), 4218552);
    // The name filter leaves out SQLite's internal tables, such as the sqlite_sequence table that
    // AUTOINCREMENT creates.
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%';"),
              34);
    // Closed before the removal, since Windows refuses to delete a file that is still open.
    db.close();
    fs::remove(plain);
}

}  // namespace
