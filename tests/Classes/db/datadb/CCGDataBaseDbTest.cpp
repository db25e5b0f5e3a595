// Keeping data.db in step with the shipped data.mp3.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <functional>
#include <string>
#include <vector>

#include "DataDbFixtures.h"
#include "db/datadb/CCGDataDb.h"
#include "base/SGArray.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEBlockGroupModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "support/SGFileFault.h"
#include "support/SGOpenFileLimit.h"
#include "support/SGNotAFile.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGOwnRows.h"

namespace {

using namespace datadbtest;

enum class Existing { None, Empty, Version, EarlierBuild, Garbage, OtherKey, DamagedSchema, DamagedPage };

// The bytes of a database file with one page overwritten from offset from
// (within the page) to its end; the cipher leaves every other 16-byte block as it was.
std::string damagePage(std::string bytes, int page, size_t from = 0, size_t pageSize = 4096)
{
    const size_t start = static_cast<size_t>(page - 1) * pageSize;
    EXPECT_LE(start + pageSize, bytes.size());
    for (size_t i = start + from; i < start + pageSize && i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(0xa5 ^ (i * 13));
    }
    return bytes;
}

// Root page of a table of a keyed data file.
int rootPageOf(const std::string& path, const char* table)
{
    CppSQLite3DB db;
    db.open(path.c_str());
    db.setKey(KVEBaseDb::dataDatabaseKey());
    CppSQLite3Buffer sql;
    return db.execScalar(sql.format("SELECT rootpage FROM sqlite_master WHERE name = %Q;", table), 0);
}

struct RefreshCase {
    const char* name;
    Existing existing;
    int version;  // of an existing data.db
    bool force;
    bool refreshed;
    bool checkEveryPage = false;  // the start's open
};

class DataRefreshTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        shipDataFile(markerRow("shipped") + "INSERT INTO Block2 (_id, blockName) VALUES (1, 'first');");
    }

    void makeExisting(Existing existing, int version)
    {
        switch (existing) {
        case Existing::None: break;
        case Existing::Empty: writeFile(dataPath(), ""); break;
        case Existing::Version:
            makeKeyedDataFile(dataPath(), markerRow("existing"), version);
            stampAsShipped();
            break;
        case Existing::EarlierBuild:
            // The right version, copied from the data of another build.
            makeKeyedDataFile(dataPath(), markerRow("existing"), kDataVersion);
            stampAsShipped(1);
            break;
        case Existing::Garbage: writeFile(dataPath(), std::string(8192, '\x5a')); break;
        case Existing::OtherKey:
            makeKeyedDataFile(dataPath(), markerRow("existing"), kDataVersion, "0123456789abcdef");
            break;
        case Existing::DamagedSchema:
            // The header (and its version) stays readable; the schema behind it does not.
            makeKeyedDataFile(dataPath(), markerRow("existing"), kDataVersion);
            stampAsShipped();
            writeFile(dataPath(), damagePage(readFile(dataPath()), 1, 112));
            break;
        case Existing::DamagedPage:
            // Header and schema read; a table's page does not.
            makeKeyedDataFile(dataPath(), markerRow("existing") + "INSERT INTO Block2 (_id, blockName) VALUES (1, 'first');",
                              kDataVersion);
            stampAsShipped();
            writeFile(dataPath(), damagePage(readFile(dataPath()), rootPageOf(dataPath(), "Block2")));
            break;
        }
    }

    // Marks data.db as copied from the shipped file (or, with a flipped bit,
    // from another one).
    void stampAsShipped(int flip = 0)
    {
        CppSQLite3DB db;
        db.open(dataPath().c_str());
        db.setKey(KVEBaseDb::dataDatabaseKey());
        CppSQLite3Buffer sql;
        sgtest::ownSql(db, sql.format("pragma application_id=%d;", CCGDataBaseDb::shippedFingerprint() ^ (flip << 1)));
        db.close();
    }
};

TEST_F(DataRefreshTest, OpenRefreshesExactlyWhenForcedOrTheStoredVersionDiffers)
{
    const RefreshCase cases[] = {
        {"no data.db", Existing::None, 0, false, true},
        {"an empty data.db", Existing::Empty, 0, false, true},
        {"the same version", Existing::Version, kDataVersion, false, false},
        {"the same version, of another build's data, at start", Existing::EarlierBuild, 0, false, true, true},
        {"the same version, of another build's data, later", Existing::EarlierBuild, 0, false, false, false},
        {"a lower version", Existing::Version, 1, false, true},
        {"a higher version", Existing::Version, kDataVersion + 1, false, true},
        {"the same version, forced", Existing::Version, kDataVersion, true, true},
        {"a damaged data.db", Existing::Garbage, 0, false, true},
        {"a data.db under another key", Existing::OtherKey, 0, false, true},
        {"a current data.db with a damaged schema page", Existing::DamagedSchema, 0, false, true},
        // Only the start reads every page; other opens read the header and schema.
        {"a current data.db with a damaged data page, at start", Existing::DamagedPage, 0, false, true, true},
        {"a current data.db with a damaged data page, later", Existing::DamagedPage, 0, false, false, false},
        {"the same version, at start", Existing::Version, kDataVersion, false, false, true},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dataPath());
        makeExisting(c.existing, c.version);
        const std::string before = readFile(dataPath());

        CCGDataDb db;
        db.setCheckEveryPage(c.checkEveryPage);
        db.openDatabase(c.force);
        EXPECT_EQ(db.getDbPath(), dataPath());
        EXPECT_EQ(db.getDb()->execScalar("pragma user_version;", 0), kDataVersion);
        db.closeDatabase();

        EXPECT_EQ(markerOf(dataPath()), c.refreshed ? "shipped" : "existing");
        if (!c.refreshed) {
            EXPECT_EQ(readFile(dataPath()), before) << "a current data.db is not written";
        }
        EXPECT_FALSE(fs::exists(dataPath() + ".new"));
    }
}

// A build whose data changed under the same version: its first start reads
// the new rows, not the copy the earlier build left.
TEST_F(DataRefreshTest, NewShippedDataUnderTheSameVersionReplacesTheEarlierCopy)
{
    shipDataFile(markerRow("earlier"));
    CCGDataDb first;
    first.openDatabase(false);
    first.closeDatabase();
    ASSERT_EQ(markerOf(dataPath()), "earlier");

    shipDataFile(markerRow("later"));
    sg::SGFileUtils::sharedFileUtils()->purgeCachedEntries();
    CCGDataDb second;
    second.setCheckEveryPage(true);
    second.openDatabase(false);
    second.closeDatabase();
    EXPECT_EQ(markerOf(dataPath()), "later");
    EXPECT_EQ(userVersionOf(dataPath()), kDataVersion);

    CCGDataDb third;
    third.openDatabase(false);
    const std::string copy = readFile(dataPath());
    third.closeDatabase();
    EXPECT_EQ(readFile(dataPath()), copy) << "a copy of these shipped bytes is kept";
}

TEST_F(DataRefreshTest, RefreshedFileIsTheShippedFileButForItsStampedFirstPage)
{
    CCGDataDb db;
    db.openDatabase(false);
    db.closeDatabase();

    const std::string shipped = readFile(shippedPath());
    const std::string copy = readFile(dataPath());
    ASSERT_EQ(copy.size(), shipped.size());
    ASSERT_GT(copy.size(), 4096u);
    EXPECT_EQ(copy.substr(4096), shipped.substr(4096));
    EXPECT_NE(copy.substr(0, 4096), shipped.substr(0, 4096)) << "the version is written into page 1";
}

// The refreshed copy takes the place of the old one with its permissions.
TEST_F(DataRefreshTest, RefreshKeepsThePermissionsOfTheReplacedFile)
{
    makeKeyedDataFile(dataPath(), markerRow("existing"), 1);
    fs::permissions(dataPath(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    CCGDataDb db;
    db.openDatabase(false);
    db.closeDatabase();
    EXPECT_EQ(markerOf(dataPath()), "shipped");
    EXPECT_EQ(fs::status(dataPath()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A data.db the game cannot open at all (a folder, a named pipe or a link in
// its place, a file its user may not read) is put back from the shipped copy
// as a damaged one is; what stood there moves aside whole (a link as a link),
// and the fresh copy has permissions of its own. Nothing is read, written or
// made where a link leads, a link left at the fresh copy's name included (a
// data file outside the folder was used and written there, and a link to
// nothing there made the fresh copy where it led).
TEST_F(DataRefreshTest, ADataFileThatCannotBeOpenedIsPutBackFromTheShippedCopy)
{
    const auto asAUser = sgtest::FileFault::permissionsAsAUser();
    const sgtest::OutsideTheFolder outside(fs::path(dataPath()).parent_path().string());
    makeKeyedDataFile(outside.path("data.db"), markerRow("outside"), kDataVersion);
    const std::string outsideBytes = readFile(outside.path("data.db"));
    const auto nothingMadeOutside = [&] {
        EXPECT_EQ(readFile(outside.path("data.db")), outsideBytes) << "nothing written where a link leads";
        EXPECT_FALSE(fs::exists(outside.path("data.db-journal")));
        EXPECT_TRUE(outside.untouched());
    };
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<void()> checkKept;
    } cases[] = {
        {"a folder",
         [&] {
             fs::create_directory(dataPath());
             writeFile(dataPath() + "/inside", "kept");
         },
         [&] { EXPECT_EQ(readFile(dataPath() + ".bad/inside"), "kept"); }},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(dataPath().c_str(), 0600), 0); },
         [&] { EXPECT_TRUE(fs::is_fifo(dataPath() + ".bad")); }},
        {"a link to a current data file outside the folder",
         [&] { fs::create_symlink(outside.path("data.db"), dataPath()); },
         [&] {
             EXPECT_TRUE(fs::is_symlink(dataPath() + ".bad"));
             nothingMadeOutside();
         }},
        {"a link to nothing outside the folder", [&] { fs::create_symlink(outside.nothing(), dataPath()); },
         [&] {
             EXPECT_TRUE(fs::is_symlink(dataPath() + ".bad"));
             nothingMadeOutside();
         }},
        {"a damaged file, a link to nothing outside at the fresh copy's name",
         [&] {
             writeFile(dataPath(), "damaged");
             fs::create_symlink(outside.nothing(), dataPath() + ".new");
         },
         [&] {
             EXPECT_FALSE(fs::exists(fs::symlink_status(dataPath() + ".new")));
             nothingMadeOutside();
         }},
        {"no read permission",
         [&] {
             makeKeyedDataFile(dataPath(), markerRow("existing"), kDataVersion);
             fs::permissions(dataPath(), fs::perms::none, fs::perm_options::replace);
         },
         [&] { EXPECT_EQ(fs::status(dataPath() + ".bad").permissions(), fs::perms::none); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataPath());
        fs::remove_all(dataPath() + ".bad");
        c.make();
        CCGDataDb db;
        ASSERT_NO_THROW(db.openDatabase(false));
        EXPECT_EQ(db.getDb()->execScalar("pragma user_version;", 0), kDataVersion);
        db.closeDatabase();
        EXPECT_EQ(markerOf(dataPath()), "shipped");
        EXPECT_NE(fs::status(dataPath()).permissions() & fs::perms::owner_read, fs::perms::none);
        c.checkKept();
    }
    EXPECT_GT(asAUser.refused(), 0) << "the permission case met a refusal";
}

// Something put at the name of data.db's journal before the start (a
// folder, a pipe, a link to a device, to nothing, or to a file outside the
// folder) beside a current data.db: the open refuses it as what it is,
// naming the journal, and both stay as they are (the refusal was taken for
// damage, the data put back from the shipped copy and what stood at the
// journal's name removed, untold). Nothing is read or written where a link
// leads.
TEST_F(DataRefreshTest, SomethingAtTheJournalsNameIsRefusedAsWhatItIsAndLeftAsItStands)
{
    const sgtest::OutsideTheFolder outside(fs::path(dataPath()).parent_path().string());
    const std::string journal = dataPath() + "-journal";
    std::vector<sgtest::NotAFile> kinds = sgtest::notAFileKinds(outside.nothing());
    kinds.push_back({"a link to a file outside the folder",
                     [&outside](const std::string& at) { fs::create_symlink(outside.file(), at); }, "a link"});
    for (const sgtest::NotAFile& kind : kinds) {
        SCOPED_TRACE(kind.name);
        fs::remove_all(dataPath());
        makeKeyedDataFile(dataPath(), markerRow("existing"), kDataVersion);
        stampAsShipped();
        const std::string before = readFile(dataPath());
        kind.put(journal);
        CCGDataDb db;
        try {
            db.openDatabase(false);
            ADD_FAILURE() << "opened past what stands at the journal's name";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.notAFile().path, journal);
            EXPECT_EQ(e.notAFile().standing, kind.standing);
        }
        EXPECT_TRUE(fs::exists(fs::symlink_status(journal))) << "what stands there is left for the player";
        EXPECT_TRUE(readFile(dataPath()) == before) << "the data is whole and stays";
        EXPECT_FALSE(fs::exists(dataPath() + ".bad"));
        fs::remove_all(journal);
        EXPECT_TRUE(outside.untouched());
    }
}

// A process that may open no more files (its limit of open files reached,
// as `prlimit --nofile` sets it) cannot open data.db: that says nothing of
// the file, which stays where it is, and the failure is raised with the
// system's reason (the file was set aside as damaged as data.db.bad, then
// the shipped copy could not be read either).
TEST_F(DataRefreshTest, AProcessOutOfFileDescriptorsKeepsDataDbAndSaysWhy)
{
    makeKeyedDataFile(dataPath(), markerRow("existing"), kDataVersion);
    const std::string before = readFile(dataPath());
    enum Outcome { kRaisedWithTheReason = 0, kOpened = 1, kRaisedOtherwise = 2, kLimitNotSet = 3 };
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int outcome = kOpened;
        try {
            // Once without the limit: the sanitizers' first look at a type
            // needs a descriptor of its own.
            {
                CCGDataDb warm;
                warm.openDatabase(false);
                warm.closeDatabase();
                try {
                    throw CppSQLite3Exception(SQLITE_CANTOPEN, "a first look", EMFILE);
                } catch (const CppSQLite3Exception& e) {
                    outcome = e.systemError() == EMFILE ? kOpened : kRaisedOtherwise;
                }
            }
            const sgtest::OpenFileLimit limit(0);
            if (!limit.isSet()) {
                ::_exit(kLimitNotSet);
            }
            CCGDataDb db;
            db.openDatabase(false);
        } catch (const CppSQLite3Exception& e) {
            outcome = (e.errorCode() & 0xff) == SQLITE_CANTOPEN && e.systemError() == EMFILE ? kRaisedWithTheReason
                                                                                              : kRaisedOtherwise;
            std::fprintf(stderr, "%s\n", e.what());
        }
        ::_exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kRaisedWithTheReason);
    EXPECT_FALSE(fs::exists(dataPath() + ".bad")) << "not set aside as damaged";
    EXPECT_TRUE(readFile(dataPath()) == before) << "data.db kept as it was";
}

TEST_F(DataRefreshTest, UnreadableShippedFileRaisesAndLeavesDataDbForTheNextOpen)
{
    struct Shipped {
        const char* name;
        bool present;
        std::string bytes;
    };
    const std::vector<Shipped> shippedFiles = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"not a database", true, std::string(8192, '\x33')},
        {"cut short", true, readFile(shippedPath()).substr(0, 5000)},
        // Opens, and its schema reads, but a table's page is damaged.
        {"failing its quick check", true, damagePage(readFile(shippedPath()), rootPageOf(shippedPath(), "Block2"))},
    };
    const std::string good = readFile(shippedPath());
    {
        // The damaged copy is one that opens: only its check can refuse it.
        const std::string probe = dataPath() + ".probe";
        writeFile(probe, shippedFiles.back().bytes);
        CppSQLite3DB db;
        db.open(probe.c_str());
        db.setKey(KVEBaseDb::dataDatabaseKey());
        EXPECT_GT(db.execScalar("SELECT count(*) FROM sqlite_master;"), 0);
        EXPECT_STRNE(db.execQuery("PRAGMA quick_check;").getStringField(0), "ok");
        db.close();
        fs::remove(probe);
    }
    for (const Shipped& s : shippedFiles) {
        for (const bool stale : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (stale ? ", stale data.db" : ", no data.db"));
            fs::remove(dataPath());
            if (stale) {
                makeKeyedDataFile(dataPath(), markerRow("existing"), 3);
            }
            const std::string before = readFile(dataPath());
            fs::remove(shippedPath());
            if (s.present) {
                writeFile(shippedPath(), s.bytes);
            }
            sg::SGFileUtils::sharedFileUtils()->purgeCachedEntries();

            CCGDataDb db;
            EXPECT_THROW(db.openDatabase(false), CppSQLite3Exception);
            db.closeDatabase();
            EXPECT_EQ(readFile(dataPath()), before) << "data.db is neither truncated nor stamped";
            EXPECT_FALSE(fs::exists(dataPath() + ".new"));

            // Once the shipped file is sound again, the next open refreshes.
            writeFile(shippedPath(), good);
            CCGDataDb again;
            again.openDatabase(false);
            again.closeDatabase();
            EXPECT_EQ(markerOf(dataPath()), "shipped");
            EXPECT_EQ(userVersionOf(dataPath()), kDataVersion);
        }
    }
}

TEST_F(DataRefreshTest, ShippedFileWithoutTheReadTablesFailsThePreparation)
{
    useOwnResources();
    DatabasePacker::packSqlText("CREATE TABLE Other (_id INTEGER PRIMARY KEY);", shippedPath(),
                                KVEBaseDb::dataDatabaseKey());
    CCGDataDb db;
    EXPECT_THROW(db.openDatabase(false), CppSQLite3Exception);
    db.closeDatabase();
}

// The start's check, as a thread other than the file utilities' runs it:
// the shipped file it copies and fingerprints is the one it is given, not
// the one the file utilities find, and one the reader's statements do not
// compile on fails it as it fails the reader's own open.
TEST_F(DataRefreshTest, TheStartsCheckTakesTheShippedFileItIsGiven)
{
    const std::string other = m_resources + "other-data.mp3";
    DatabasePacker::packSqlText(dataSchema() + markerRow("given") + ";PRAGMA user_version=7;", other,
                                KVEBaseDb::dataDatabaseKey());
    const std::string withoutTables = m_resources + "no-tables.mp3";
    DatabasePacker::packSqlText("CREATE TABLE Other (_id INTEGER PRIMARY KEY);", withoutTables,
                                KVEBaseDb::dataDatabaseKey());
    const struct {
        const char* name;
        std::string shipped;
        bool checks;
        const char* marker;  // of data.db after the check; null: it holds no marker
    } cases[] = {
        {"the file utilities' own", shippedPath(), true, "shipped"},
        {"another one", other, true, "given"},
        {"the file utilities' own, over the other's copy", shippedPath(), true, "shipped"},
        // A current copy is kept when the shipped file cannot be read.
        {"one missing", m_resources + "missing.mp3", true, "shipped"},
        {"one without the tables the reader reads", withoutTables, false, nullptr},
    };
    fs::remove(dataPath());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.checks) {
            EXPECT_NO_THROW(CCGDataDb::checkAtStart(c.shipped));
        } else {
            EXPECT_THROW(CCGDataDb::checkAtStart(c.shipped), CppSQLite3Exception);
        }
        if (c.marker != nullptr) {
            EXPECT_EQ(markerOf(dataPath()), c.marker);
        }
        EXPECT_FALSE(fs::exists(dataPath() + ".new"));
    }
}

TEST_F(DataRefreshTest, CloseIsHarmlessWhenNeverOpenedOrAlreadyClosed)
{
    CCGDataDb never;
    EXPECT_NO_THROW(never.closeDatabase());
    EXPECT_NO_THROW(never.closeDatabase());

    CCGDataDb db;
    db.openDatabase(false);
    EXPECT_NO_THROW(db.closeDatabase());
    EXPECT_NO_THROW(db.closeDatabase());
    EXPECT_THROW(db.readBlock2(1), CppSQLite3Exception);
}

TEST_F(DataRefreshTest, OpeningAnOpenReaderStartsAfresh)
{
    CCGDataDb db;
    db.openDatabase(false);
    EXPECT_NO_THROW(db.openDatabase(true));
    EXPECT_EQ(db.readBlock2(1)->getId(), 1);
    db.closeDatabase();
}

TEST_F(DataRefreshTest, ReadersWorkAfterARefresh)
{
    CCGDataDb db;
    db.openDatabase(false);
    EXPECT_EQ(db.readBlock2(1)->getBlockName(), "first");
    EXPECT_EQ(db.readBlock2(2)->getId(), -1);
    db.closeDatabase();
}

// The data file the build ships: the reader's first open takes it as it is.
class ShippedDataTest : public DataFolderTest {};

TEST_F(ShippedDataTest, BuildsDataFileOpensAndEveryStartupReadHasRows)
{
    CCGDataDb db;
    db.openDatabase(false);
    EXPECT_EQ(userVersionOf(dataPath()), kDataVersion);

    // The blocks a new game schedules by id, and the events it runs by type.
    for (const int id : {15, 5000, 5001, 5002, 5003, 5257, 6064}) {
        EXPECT_EQ(db.readBlock2(id)->getId(), id) << "block " << id;
    }
    for (const char* type : {"StartingEvent", "EraEvent", "VignetteEvent"}) {
        EXPECT_GT(db.readBlock2sByEventType(type)->count(), 0u) << type;
    }
    EXPECT_EQ(db.readBlockGroup(1)->getId(), 1);
    EXPECT_GT(db.readJobConfigsByGroup(1)->count(), 0u);
    EXPECT_GT(db.readJobConfigsByGroup(2)->count(), 0u);
    EXPECT_NE(db.readJobConfigName(1, false), "ERROR");
    // The default profession of a new captain (3) has its row at 103.
    EXPECT_EQ(db.readJobConfig(103)->getId(), 103);
    db.closeDatabase();
}

}  // namespace
