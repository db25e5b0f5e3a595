#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/coredb/KVDamagedProfile.h"
#include "support/SGOutsideTheFolder.h"
#include "ProfileTestFolder.h"
#include "db/coredb/KVEBaseGameActivity.h"
#include "db/coredb/KVECoreDb.h"
#include "models/profile/KVECoreGameModel.h"
#include "support/SGFileFault.h"
#include "support/SGOwnRows.h"

using profiletest::ProfileFolderTest;
using profiletest::rowsOf;

namespace {

std::vector<std::string> tableNames(CppSQLite3DB& db)
{
    return rowsOf(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name;");
}

// Sets TZ for the scope of a test: SQLite's 'localtime' follows it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        m_old = m_had ? old : "";
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had) {
            ::setenv("TZ", m_old.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

}  // namespace

class KVECoreDbTest : public ProfileFolderTest {
protected:
    void openProfile() { m_core.openDatabase(); }
    CppSQLite3DB& db() { return *m_core.getDb(); }

    KVECoreDb m_core;
};

TEST_F(KVECoreDbTest, NewFileGetsTheThreeBaseTablesAndVersionOne)
{
    openProfile();
    EXPECT_EQ(m_core.getDbPath(), corePath());
    EXPECT_EQ(tableNames(db()), (std::vector<std::string>{"Configuration", "Games", "Unlocks"}));
    EXPECT_EQ(rowsOf(db(), "SELECT sql FROM sqlite_master WHERE name='Games';"),
              std::vector<std::string>{
                  "CREATE TABLE Games (_id INTEGER PRIMARY KEY AUTOINCREMENT, difficult INTEGER, game_title TEXT, "
                  "character_id INTEGER, rUsed INTEGER, rHash INTEGER, active INTEGER, game_setup1 TEXT, game_setup2 "
                  "TEXT, region_id INTEGER, turn INTEGER, playDate TEXT)"});
    EXPECT_EQ(rowsOf(db(), "SELECT sql FROM sqlite_master WHERE name IN ('Unlocks','Configuration') ORDER BY name;"),
              (std::vector<std::string>{
                  "CREATE TABLE Configuration (_id INTEGER PRIMARY KEY AUTOINCREMENT, value INTEGER, key TEXT)",
                  "CREATE TABLE Unlocks (_id INTEGER PRIMARY KEY AUTOINCREMENT, locked INTEGER, show INTEGER)"}));
    EXPECT_EQ(db().execScalar("pragma user_version;"), 1);
    // The base object writes no template file.
    EXPECT_FALSE(profiletest::fs::exists(templatePath(1)));

    // The file is encrypted: no plain SQLite header.
    EXPECT_NE(profiletest::readFile(corePath()).substr(0, 15), "SQLite format 3");
}

TEST_F(KVECoreDbTest, ExistingVersionIsUsedUnchangedEvenWithTablesMissing)
{
    for (const int version : {1, 2}) {
        profiletest::makeKeyedDb(corePath(), KVEBaseDb::coreDatabaseKey(),
                                 "CREATE TABLE Games (_id INTEGER PRIMARY KEY AUTOINCREMENT, turn INTEGER);"
                                 "pragma user_version=" + std::to_string(version) + ";");
        KVECoreDb core;
        core.openDatabase();
        EXPECT_EQ(tableNames(*core.getDb()), std::vector<std::string>{"Games"}) << version;
        EXPECT_EQ(core.getDb()->execScalar("pragma user_version;"), version);
        core.closeDatabase();
    }
}

TEST_F(KVECoreDbTest, VersionZeroFileKeepsItsRowsAndGetsOnlyMissingTables)
{
    profiletest::makeKeyedDb(corePath(), KVEBaseDb::coreDatabaseKey(),
                             "CREATE TABLE Games (_id INTEGER PRIMARY KEY AUTOINCREMENT, difficult INTEGER, game_title "
                             "TEXT, character_id INTEGER, rUsed INTEGER, rHash INTEGER, active INTEGER, game_setup1 "
                             "TEXT, game_setup2 TEXT, region_id INTEGER, turn INTEGER, playDate TEXT);"
                             "INSERT INTO Games (game_title, active) VALUES ('kept', 1);");
    openProfile();
    EXPECT_EQ(tableNames(db()), (std::vector<std::string>{"Configuration", "Games", "Unlocks"}));
    EXPECT_EQ(rowsOf(db(), "SELECT _id, game_title FROM Games;"), std::vector<std::string>{"1|kept"});
    EXPECT_EQ(db().execScalar("pragma user_version;"), 1);
}

TEST_F(KVECoreDbTest, ReopeningCreatesNothingTwice)
{
    openProfile();
    m_core.insertGame(1, 2, 1, 1, 35, "A", "s1", "s2");
    const auto schema = rowsOf(db(), "SELECT type, name, sql FROM sqlite_master ORDER BY name;");
    m_core.closeDatabase();

    KVECoreDb again;
    again.openDatabase();
    EXPECT_EQ(rowsOf(*again.getDb(), "SELECT type, name, sql FROM sqlite_master ORDER BY name;"), schema);
    EXPECT_EQ(again.countGames(), 1);
}

TEST_F(KVECoreDbTest, WrongKeyOrForeignFileIsKeptAsideWhole)
{
    struct Case {
        const char* what;
        bool keyed;  // a real database under another key, or plain junk
    };
    for (const Case& c : {Case{"other key", true}, Case{"junk", false}}) {
        if (c.keyed) {
            profiletest::makeKeyedDb(corePath(), "another key 16by",
                                     "CREATE TABLE Games (_id INTEGER PRIMARY KEY); pragma user_version=0;");
        } else {
            std::string junk(8192, '\0');
            for (size_t i = 0; i < junk.size(); ++i) {
                junk[i] = static_cast<char>((i * 131 + 7) & 0xff);
            }
            profiletest::writeFile(corePath(), junk);
        }
        const std::string before = profiletest::readFile(corePath());

        // Under another key a profile reads as the junk it is to this game:
        // never written over, kept aside whole, and a new profile started.
        takeDamagedProfileNotice();
        KVECoreDb core;
        ASSERT_NO_THROW(core.openDatabase()) << c.what;
        const std::optional<KVDamagedProfile> notice = takeDamagedProfileNotice();
        ASSERT_TRUE(notice.has_value()) << c.what;
        EXPECT_NE(notice->reason.find("not a database"), std::string::npos) << notice->reason;
        EXPECT_TRUE(profiletest::readFile(notice->keptAs) == before) << c.what;
        EXPECT_EQ(core.countGames(), 0) << c.what;
        core.closeDatabase();
        profiletest::fs::remove(notice->keptAs);
    }
}

TEST_F(KVECoreDbTest, GameIdsGrowAndAreNeverReused)
{
    openProfile();
    EXPECT_EQ(m_core.insertGame(1, 10, 1, 1, 35, "A", "", ""), 1);
    EXPECT_EQ(m_core.insertGame(1, 10, 1, 1, 35, "B", "", ""), 2);
    m_core.deleteGame(2);
    m_core.deleteGame(99);  // a missing id does nothing
    EXPECT_EQ(m_core.insertGame(1, 10, 1, 1, 35, "C", "", ""), 3);
    EXPECT_EQ(m_core.countGames(), 2);
}

TEST_F(KVECoreDbTest, InsertGameWritesEveryColumnAndTextsSafely)
{
    openProfile();
    m_core.deactivateGames();
    const int id = m_core.insertGame(3, 42, 1, 2, 35, "O'Brien); DROP TABLE Games;--", "1-2-3-4-5-6-a-b", "7");
    EXPECT_EQ(rowsOf(db(), "SELECT _id, difficult, game_title, character_id, active, rUsed, rHash, game_setup1, "
                           "game_setup2, region_id, turn FROM Games;"),
              std::vector<std::string>{std::to_string(id) +
                                       "|3|O'Brien); DROP TABLE Games;--|42|1|0|1|1-2-3-4-5-6-a-b|7|2|35"});

    KVECoreGameModel* game = m_core.readGamesByActive();
    EXPECT_EQ(game->getId(), id);
    EXPECT_EQ(game->getDifficult(), 3);
    EXPECT_EQ(game->getGame_title(), "O'Brien); DROP TABLE Games;--");
    EXPECT_EQ(game->getCharacter_id(), 42);
    EXPECT_EQ(game->getRUsed(), 0);
    EXPECT_EQ(game->getRHash(), 1);
    EXPECT_EQ(game->getGame_setup1(), "1-2-3-4-5-6-a-b");
    EXPECT_EQ(game->getGame_setup2(), "7");
    EXPECT_EQ(game->getRegion_id(), 2);
    EXPECT_EQ(game->getTurn(), 35);
}

TEST_F(KVECoreDbTest, ReadGamesByActive)
{
    openProfile();
    EXPECT_EQ(m_core.readGamesByActive()->getId(), -1);

    // NULL integers read as 0 and NULL texts as "".
    sgtest::ownSql(db(), "INSERT INTO Games (_id, active) VALUES (5, 1);");
    sgtest::ownSql(db(), "INSERT INTO Games (_id, active, game_title) VALUES (6, 1, 'second');");
    KVECoreGameModel* game = m_core.readGamesByActive();
    EXPECT_EQ(game->getId(), 5);
    EXPECT_EQ(game->getDifficult(), 0);
    EXPECT_EQ(game->getGame_title(), "");
    EXPECT_EQ(game->getRHash(), 0);
    EXPECT_EQ(game->getTurn(), 0);
}

TEST_F(KVECoreDbTest, UpdatesOfACareerNameItWhicheverIsActive)
{
    openProfile();
    EXPECT_FALSE(m_core.recordCaptainExecution(1));
    EXPECT_FALSE(m_core.updateGameCharacterId(1, 7));
    EXPECT_EQ(m_core.updateGameTurn(1, 50), 0);

    const int played = m_core.insertGame(1, 10, 1, 1, 35, "old", "", "");
    m_core.deactivateGames();
    const int other = m_core.insertGame(1, 10, 1, 1, 35, "new", "", "");
    ASSERT_TRUE(m_core.activateGame(other));
    EXPECT_TRUE(m_core.recordCaptainExecution(played));
    EXPECT_TRUE(m_core.recordCaptainExecution(played));
    EXPECT_TRUE(m_core.updateGameCharacterId(played, 77));
    EXPECT_EQ(m_core.updateGameTurn(played, 120), 1);
    EXPECT_FALSE(m_core.recordCaptainExecution(99));
    EXPECT_EQ(rowsOf(db(), "SELECT _id, active, rUsed, rHash, character_id, turn FROM Games ORDER BY _id;"),
              (std::vector<std::string>{"1|0|2|-1|77|120", "2|1|0|1|10|35"}));
}

TEST_F(KVECoreDbTest, UpdatesByIdReportWhetherTheRowExists)
{
    openProfile();
    const int id = m_core.insertGame(1, 10, 1, 1, 35, "t", "", "");
    struct Case {
        const char* column;
        bool (KVECoreDb::*update)(int, const std::string&);
        const char* text;
    };
    const Case cases[] = {
        {"game_setup1", &KVECoreDb::updateGameSetup, "9-9-9-9-9-9-x-'y'"},
        {"game_title", &KVECoreDb::updateGameTitle, "Kara \"Ash\" O'Neil'); DELETE FROM Games;--"},
        {"game_title", &KVECoreDb::updateGameTitle, ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE((m_core.*c.update)(id, c.text)) << c.column;
        EXPECT_FALSE((m_core.*c.update)(id + 1, "missing")) << c.column;
        EXPECT_EQ(rowsOf(db(), std::string("SELECT ") + c.column + " FROM Games;"), std::vector<std::string>{c.text})
            << c.column;
    }
}

TEST_F(KVECoreDbTest, ActivateGameLeavesExactlyOneActiveOrChangesNothing)
{
    openProfile();
    for (int i = 0; i < 3; ++i) {
        m_core.deactivateGames();
        m_core.insertGame(1, 10, 1, 1, 35, "c" + std::to_string(i), "", "");
    }
    EXPECT_FALSE(m_core.activateGame(99));
    EXPECT_EQ(rowsOf(db(), "SELECT _id FROM Games WHERE active = 1;"), std::vector<std::string>{"3"});

    EXPECT_TRUE(m_core.activateGame(1));
    EXPECT_EQ(rowsOf(db(), "SELECT _id FROM Games WHERE active = 1;"), std::vector<std::string>{"1"});
    EXPECT_EQ(m_core.readGamesByActive()->getId(), 1);
}

TEST_F(KVECoreDbTest, PlayDatesAreLocalTimeOnInsertAndLaunch)
{
    // Three hours east of UTC, so a UTC stamp would be three hours off.
    ScopedTimeZone zone("KVT-03");
    openProfile();
    const int id = m_core.insertGame(1, 10, 1, 1, 35, "t", "", "");
    const char* offLocal =
        "SELECT abs(strftime('%s', playDate) - strftime('%s', 'now', '+3 hours')) FROM Games WHERE _id = 1;";
    EXPECT_LE(db().execScalar(offLocal, 99999), 5);

    sgtest::ownSql(db(), "UPDATE Games SET playDate = '2001-01-01 00:00:00';");
    ASSERT_TRUE(m_core.activateGame(id));
    EXPECT_LE(db().execScalar(offLocal, 99999), 5);
}

TEST_F(KVECoreDbTest, CountGamesOnMap)
{
    openProfile();
    m_core.insertGame(1, 10, 1, 1, 35, "a", "", "");
    m_core.insertGame(1, 10, 1, 2, 35, "b", "", "");
    m_core.insertGame(1, 10, 1, 2, 35, "c", "", "");
    EXPECT_EQ(m_core.countGamesOnMap(1), 1);
    EXPECT_EQ(m_core.countGamesOnMap(2), 2);
    EXPECT_EQ(m_core.countGamesOnMap(3), 0);
}

TEST_F(KVECoreDbTest, ActivityOwnsAClosedProfileAndClosesItsReplacement)
{
    KVEBaseGameActivity activity;
    ASSERT_NE(activity.getCoreDb(), nullptr);
    EXPECT_FALSE(activity.getCoreDb()->getDb()->isOpen());
    activity.getCoreDb()->openDatabase();

    auto replacement = std::make_unique<KVECoreDb>();
    KVECoreDb* raw = replacement.get();
    activity.setCoreDb(std::move(replacement));
    EXPECT_EQ(activity.getCoreDb(), raw);
    // The one held before was closed and deleted (the sanitizer build would
    // report a leak otherwise); the new one opens on the same file.
    raw->openDatabase();
    EXPECT_EQ(raw->countGames(), 0);
}

// A profile file that was emptied, damaged inside or in its first page, that
// does not open under the profile key, or a folder or a link in its place,
// is never overwritten: it moves aside under a numbered name (a link as a
// link, what it leads to untouched), a new profile starts, and the notice
// says which file, why and where it lies now. A missing profile beside saves
// is told too. (A link to a profile outside the folder was played and
// written there; a link to nothing made a new profile where it led.)
TEST_F(KVECoreDbTest, DamagedProfilesAreKeptAsideAndANewOneStarted)
{
    std::string healthy;
    {
        // Several pages of careers, so that damage can sit past the first.
        KVECoreDb core;
        core.openDatabase();
        for (int i = 0; i < 40; ++i) {
            core.insertGame(1, 2, 1, 1, 35, "Captain " + std::to_string(i), std::string(300, 'x'), "");
        }
        core.closeDatabase();
        healthy = profiletest::readFile(corePath());
        ASSERT_GT(healthy.size(), 4u * 4096);
    }
    // The start of every kilobyte past the first pages: the headers of the
    // pages there whatever the page size, the schema on page 1 untouched.
    std::string flipped = healthy;
    for (size_t page = 8192; page + 1024 <= flipped.size(); page += 1024) {
        for (size_t i = page; i < page + 16; ++i) {
            flipped[i] = static_cast<char>(flipped[i] ^ 0x5a);
        }
    }
    // Random bytes, the same on every run.
    std::string noise(6000, '\0');
    unsigned state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    enum class Link { None, ToFile, ToNothing };
    const struct {
        const char* name;
        std::string bytes;
        const char* keptAs;  // after the cases before it
        bool folder = false;  // a folder in the file's place, holding bytes
        // A link in the file's place, to a file outside the folder holding
        // the bytes, or to nothing there.
        Link link = Link::None;
    } cases[] = {
        {"emptied", "", ".bad"},
        {"bytes flipped inside a page", flipped, ".bad-2"},
        // Damage in the first page: the first read of the file fails.
        {"cut to half its size", healthy.substr(0, healthy.size() / 2), ".bad-3"},
        {"cut to 1,000 bytes", healthy.substr(0, 1000), ".bad-3"},
        {"filled with random bytes", noise, ".bad-3"},
        {"not a database (or under another key)", std::string(8192, 'q'), ".bad-3"},
        {"a folder in its place", "a file in the folder", ".bad-3", true},
        {"a link to a whole profile outside the folder", healthy, ".bad-3", false, Link::ToFile},
        {"a link to nothing outside the folder", "", ".bad-3", false, Link::ToNothing},
    };
    std::optional<sgtest::OutsideTheFolder> outside;
    takeDamagedProfileNotice();
    {
        // An empty file with no save beside it is a first start stopped before
        // the profile was written: a new profile, without a word, nothing kept.
        SCOPED_TRACE("empty, no saves");
        profiletest::writeFile(corePath(), "");
        profiletest::writeFile(corePath() + "-journal", "");
        KVECoreDb core;
        ASSERT_NO_THROW(core.openDatabase());
        EXPECT_EQ(core.countGames(), 0);
        EXPECT_EQ(core.insertGame(1, 2, 1, 1, 35, "First", "", ""), 1);
        EXPECT_FALSE(takeDamagedProfileNotice().has_value());
        EXPECT_FALSE(profiletest::fs::exists(corePath() + ".bad"));
        EXPECT_FALSE(profiletest::fs::exists(corePath() + ".bad-journal"));
        core.closeDatabase();
        EXPECT_FALSE(profiletest::fs::exists(corePath() + "-journal"));
    }
    // An older captain's save: a new career must not take its id, and an
    // emptied profile beside it lost captains.
    profiletest::writeFile(m_folder + "game_3.db", "an older captain's save");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two copies stay; later cases reuse the third name.
        profiletest::fs::remove_all(corePath() + ".bad-3");
        profiletest::fs::remove_all(corePath());
        outside.reset();
        outside.emplace(m_folder);
        if (c.folder) {
            profiletest::fs::create_directory(corePath());
            profiletest::writeFile(corePath() + "/inside", c.bytes);
        } else if (c.link == Link::ToFile) {
            profiletest::writeFile(outside->path("core.db"), c.bytes);
            profiletest::fs::create_symlink(outside->path("core.db"), corePath());
        } else if (c.link == Link::ToNothing) {
            profiletest::fs::create_symlink(outside->nothing(), corePath());
        } else {
            profiletest::writeFile(corePath(), c.bytes);
        }
        // An empty journal holds nothing to keep.
        profiletest::writeFile(corePath() + "-journal", "");
        KVECoreDb core;
        ASSERT_NO_THROW(core.openDatabase());
        EXPECT_EQ(core.countGames(), 0) << "a new profile";
        const std::optional<KVDamagedProfile> notice = takeDamagedProfileNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->path, corePath());
        EXPECT_EQ(notice->keptAs, corePath() + c.keptAs);
        EXPECT_FALSE(notice->reason.empty());
        const std::string kept = corePath() + c.keptAs + (c.folder ? "/inside" : "");
        EXPECT_TRUE(profiletest::readFile(kept) == c.bytes) << "kept byte for byte";
        EXPECT_FALSE(profiletest::fs::exists(corePath() + c.keptAs + "-journal"));
        EXPECT_FALSE(takeDamagedProfileNotice().has_value()) << "told once";
        EXPECT_EQ(core.insertGame(1, 2, 1, 1, 35, "New", "", ""), 4) << "past the saves on disk";
        core.closeDatabase();
        if (c.link == Link::ToFile) {
            EXPECT_TRUE(profiletest::readFile(outside->path("core.db")) == c.bytes) << "nothing written where it leads";
            EXPECT_FALSE(profiletest::fs::exists(outside->path("core.db-journal"))) << "no journal made there";
        }
        EXPECT_TRUE(outside->untouched());
    }
    outside.reset();
    EXPECT_EQ(profiletest::readFile(corePath() + ".bad"), "") << "the older copy stays";

    // A healthy profile opens without a word.
    profiletest::writeFile(corePath(), healthy);
    {
        KVECoreDb core;
        core.openDatabase();
        EXPECT_EQ(core.countGames(), 40);
        EXPECT_FALSE(takeDamagedProfileNotice().has_value());
        core.closeDatabase();
    }

    // A missing profile beside an older captain's save: a new profile, the
    // player told, and a new career past the save on disk.
    profiletest::fs::remove(corePath());
    profiletest::fs::remove(corePath() + "-journal");
    {
        KVECoreDb core;
        ASSERT_NO_THROW(core.openDatabase());
        const std::optional<KVDamagedProfile> notice = takeDamagedProfileNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->path, corePath());
        EXPECT_EQ(notice->keptAs, "") << "nothing to keep";
        EXPECT_EQ(core.insertGame(1, 2, 1, 1, 35, "New", "", ""), 4) << "past the saves on disk";
        core.closeDatabase();
    }
    EXPECT_EQ(profiletest::readFile(m_folder + "game_3.db"), "an older captain's save");
}

// A journal that is not a file says nothing about the profile beside it: the
// journal alone moves aside (its contents kept, a link as a link), the
// profile opens with its careers and options, the player is not told of a
// damaged profile, and nothing is read, written or made where a link leads
// (a link to a file was taken for a journal and not moved).
TEST_F(KVECoreDbTest, AJournalThatIsNotAFileMovesAsideAndTheProfileStays)
{
    const sgtest::OutsideTheFolder outside(m_folder);
    {
        KVECoreDb core;
        core.openDatabase();
        core.insertGame(1, 2, 1, 1, 35, "Kept", "", "");
        core.closeDatabase();
    }
    const std::string journal = corePath() + "-journal";
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* keptAs;
    } cases[] = {
        {"a folder",
         [](const std::string& path) {
             profiletest::fs::create_directory(path);
             profiletest::writeFile(path + "/inside", "left here");
         },
         ".bad"},
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, ".bad-2"},
        {"a link to a file outside the folder",
         [&](const std::string& path) { profiletest::fs::create_symlink(outside.file(), path); }, ".bad-3"},
        {"a link to nothing outside the folder",
         [&](const std::string& path) { profiletest::fs::create_symlink(outside.nothing(), path); }, ".bad-4"},
    };
    takeDamagedProfileNotice();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(journal);
        KVECoreDb core;
        ASSERT_NO_THROW(core.openDatabase());
        EXPECT_EQ(rowsOf(*core.getDb(), "SELECT game_title FROM Games;"), std::vector<std::string>{"Kept"});
        EXPECT_FALSE(takeDamagedProfileNotice().has_value());
        EXPECT_FALSE(profiletest::fs::exists(corePath() + ".bad"));
        EXPECT_TRUE(profiletest::fs::exists(profiletest::fs::symlink_status(journal + c.keptAs)));
        core.closeDatabase();
    }
    EXPECT_EQ(profiletest::readFile(journal + ".bad/inside"), "left here");
    EXPECT_TRUE(profiletest::fs::is_fifo(journal + ".bad-2"));
    EXPECT_TRUE(profiletest::fs::is_symlink(journal + ".bad-3"));
    EXPECT_TRUE(outside.untouched());
}

// A profile file the game's user may not read, or may read but not write,
// may still be whole: it is neither moved nor written, the run goes on with
// a profile in memory (new careers still past the saves on disk), and the
// notice names the file and the system's reason (a read-only one was used
// as it stood, and the first write of the run failed).
TEST_F(KVECoreDbTest, AProfileThatCannotBeReadIsLeftAsItIsAndTheRunGoesOn)
{
    namespace fs = profiletest::fs;
    {
        KVECoreDb core;
        core.openDatabase();
        core.insertGame(1, 2, 1, 1, 35, "Kept", "", "");
        core.closeDatabase();
    }
    profiletest::writeFile(m_folder + "game_3.db", "an older captain's save");
    const std::string before = profiletest::readFile(corePath());
    const struct {
        const char* name;
        fs::perms mode;
        bool readOnly;
        std::string reason;
    } cases[] = {
        {"no permission at all", fs::perms::none, false, corePath()},
        {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true,
         "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(corePath(), c.mode, fs::perm_options::replace);
        takeDamagedProfileNotice();
        {
            const auto asAUser = sgtest::FileFault::permissionsAsAUser();
            KVECoreDb core;
            ASSERT_NO_THROW(core.openDatabase());
            // The run's profile in memory lasts until the program ends: each
            // case finds the careers the cases before it began.
            const int earlier = static_cast<int>(&c - cases);
            EXPECT_EQ(core.countGames(), earlier);
            EXPECT_EQ(core.insertGame(1, 2, 1, 1, 35, "New", "", ""), 4 + earlier) << "past the saves on disk";
            const std::optional<KVDamagedProfile> notice = takeDamagedProfileNotice();
            ASSERT_TRUE(notice.has_value());
            EXPECT_TRUE(notice->unreadable);
            EXPECT_EQ(notice->readOnly, c.readOnly);
            EXPECT_EQ(notice->path, corePath());
            EXPECT_EQ(notice->keptAs, "");
            EXPECT_NE(notice->reason.find(c.reason), std::string::npos) << notice->reason;
            core.closeDatabase();
            EXPECT_GT(asAUser.refused(), 0);
        }
        EXPECT_FALSE(fs::exists(corePath() + ".bad"));
        EXPECT_EQ(fs::status(corePath()).permissions(), c.mode);
        fs::permissions(corePath(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        EXPECT_TRUE(profiletest::readFile(corePath()) == before) << "not written";
    }
    KVECoreDb core;
    core.openDatabase();
    EXPECT_EQ(rowsOf(*core.getDb(), "SELECT game_title FROM Games;"), std::vector<std::string>{"Kept"});
    core.closeDatabase();
}
