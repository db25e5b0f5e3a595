#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CCGGameDbLite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;
using SlotState = CCGGameDbLite::SlotState;

namespace {

// A played game: its record and rules, the captain (crew row 1 on Character
// 2) and two ships marked active, the first of which the reader must give.
const char* kPlayedGame =
    "INSERT INTO GameData (_id, regionId, tileX, tileY, money, difficult, gameTitle, characterId, "
    "currentCharacterId, turn, goldScale, xpScale, lvlScale, lvlOffset, restoreRegionId, restoreTileX, restoreTileY) "
    "VALUES (1, 4, 10, 11, 5200, 2, 'Drift', 1, 1, 140, 1.5, 0.5, 2.0, 3, 4, 9, 8);"
    "INSERT INTO GameConfig VALUES (1, 12, 1, NULL, 1.25, 0.75, 6, 0, 0, 0);"
    "INSERT INTO Character (_id, characterId, health, level, tileX) VALUES (1, 9, 1, 1, 1), (2, 1, 33, 7, 4);"
    "INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, skPilot, attWisdom, "
    "payRate, payTurn, jobType, homeMapZoneId, faceId) VALUES (1, 2, 1, 1, 'Ada Vey', 6, 14, NULL, NULL, 3, NULL, 101);"
    "INSERT INTO GameShip (_id, displayName, shipTypeId, destTileX, active, hull, fuel, factionId) VALUES "
    "(1, 'Old Hauler', 2, -1, 0, 10, 10, 1), (2, 'Wayfarer', 7, -1, 1, 900, 80, 3), (3, 'Spare', 7, -1, 1, 1, 1, 1);";

class CCGGameDbLiteTest : public SaveFolderTest {
protected:
    // Save slot 1 holding kPlayedGame (or the given rows), copied to slot n
    // as the game does; returns the copy's path.
    std::string makeSlotCopy(int n, const std::string& rows = kPlayedGame)
    {
        CCGGameDb game;
        game.openGameDatabase(1, 3);
        sgtest::ownSql(*game.getDb(), ("BEGIN;" + rows + "COMMIT;").c_str());
        EXPECT_TRUE(game.saveGameCopy(n));
        game.commitTransaction();
        game.closeDatabase();
        return savePath(1) + "." + std::to_string(n);
    }

    // The file bytes of the copy as it is now; the reader must leave them so.
    static std::string bytes(const std::string& path) { return readFile(path); }
};

TEST_F(CCGGameDbLiteTest, GoodCopyGivesRecordCaptainAndFirstActiveShipAndIsLeftUntouched)
{
    const std::string path = makeSlotCopy(2);
    const std::string before = bytes(path);

    const CCGGameDbLite::Summary slot = CCGGameDbLite::readSummary(path);
    ASSERT_EQ(slot.state, SlotState::Ready);

    ASSERT_NE(slot.gameData, nullptr);
    EXPECT_EQ(slot.gameData->getId(), 1);
    EXPECT_EQ(slot.gameData->getGameTitle(), "Drift");
    EXPECT_EQ(slot.gameData->getTurn(), 140);
    EXPECT_EQ(slot.gameData->getMoney(), 5200);
    EXPECT_DOUBLE_EQ(slot.gameData->getLvlScale(), 2.0);
    EXPECT_EQ(slot.gameData->getRestoreTileY(), 8);
    EXPECT_EQ(slot.gameData->getBaseDeathChance(), 12);
    EXPECT_DOUBLE_EQ(slot.gameData->getHostileIndex(), -1.0);  // NULL
    EXPECT_DOUBLE_EQ(slot.gameData->getCrewCombatScale(), 0.75);

    ASSERT_NE(slot.captain, nullptr);
    EXPECT_EQ(slot.captain->getId(), 1);  // GameCharacter's _id, not Character's
    EXPECT_EQ(slot.captain->getGameCharacterId(), 2);
    EXPECT_EQ(slot.captain->getDisplayName(), "Ada Vey");
    EXPECT_EQ(slot.captain->getLevel(), 7);
    EXPECT_EQ(slot.captain->getHealth(), 33);
    EXPECT_EQ(slot.captain->getTileX(), 4);
    EXPECT_EQ(slot.captain->getSkPilot(), 6);
    EXPECT_EQ(slot.captain->getAttWisdom(), 14);
    EXPECT_FALSE(slot.captain->isMale());
    // NULL readings of the captain's row: pay and home zone have their own.
    EXPECT_EQ(slot.captain->getPayRate(), 0);
    EXPECT_EQ(slot.captain->getPayTurn(), 1);
    EXPECT_EQ(slot.captain->getHomeMapZoneId(), 0);
    EXPECT_EQ(slot.captain->getSkMelee(), -1);
    EXPECT_EQ(slot.captain->getSpirit(), -1);
    EXPECT_EQ(slot.captain->getPreferredPosition(), -1);  // no column: left alone

    ASSERT_NE(slot.ship, nullptr);
    EXPECT_EQ(slot.ship->getId(), 2);
    EXPECT_EQ(slot.ship->getDisplayName(), "Wayfarer");
    EXPECT_EQ(slot.ship->getShipTypeId(), 7);
    EXPECT_EQ(slot.ship->getHull(), 900);
    EXPECT_EQ(slot.ship->getFactionId(), 3);
    EXPECT_EQ(slot.ship->getTileX(), -1);  // NULL

    EXPECT_EQ(bytes(path), before);
    EXPECT_FALSE(fs::exists(path + "-journal"));
}

TEST_F(CCGGameDbLiteTest, DetailPanelReadsTheRecordOnly)
{
    const CCGGameDbLite::Summary slot = CCGGameDbLite::readSummary(makeSlotCopy(1), true);
    ASSERT_EQ(slot.state, SlotState::Ready);
    EXPECT_EQ(slot.gameData->getGameTitle(), "Drift");
    EXPECT_EQ(slot.captain, nullptr);
    EXPECT_EQ(slot.ship, nullptr);
}

TEST_F(CCGGameDbLiteTest, SaveWithoutRowsReadsIdMinusOneThroughTheOpenObject)
{
    const std::string path = makeSlotCopy(3, "");
    CCGGameDbLite slot;
    ASSERT_TRUE(slot.openDatabase(path));
    EXPECT_EQ(slot.getSlotState(), SlotState::Ready);
    EXPECT_EQ(slot.readGameDataModel()->getId(), -1);
    EXPECT_EQ(slot.readGameCharacters()->getId(), -1);
    KVEGameShipModel* ship = slot.readGameShipActive();
    EXPECT_EQ(ship->getId(), -1);
    EXPECT_EQ(ship->getDisplayName(), "");
    // The base operations work on the copy, and it cannot be written.
    EXPECT_EQ(slot.readGameBlocks()->count(), 0u);
    EXPECT_THROW(slot.insertGameBlock(1, 2, 3), CppSQLite3Exception);
    slot.closeDatabase();
}

// Copies that are not a readable save: each is reported, nothing escapes, and
// the file is left as it was (only an empty copy may be deleted by the lists).
TEST_F(CCGGameDbLiteTest, EmptyCorruptForeignAndMissingCopiesAreReportedNotThrown)
{
    const std::string good = bytes(makeSlotCopy(4));
    const std::string plainKey(16, 'x');

    // Damages the page holding the GameShip table of a good copy: the copy
    // opens and the record reads, but the ship read fails.
    auto damageShipPage = [&](const std::string& path) {
        int page = 0;
        int pageSize = 0;
        {
            CppSQLite3DB db;
            db.open(path.c_str());
            db.setKey(KVEBaseDb::saveDatabaseKey());
            page = db.execScalar("SELECT rootpage FROM sqlite_master WHERE name = 'GameShip';");
            pageSize = db.execScalar("pragma page_size;");
        }
        std::string content = readFile(path);
        // The b-tree page header: its type byte and cell count.
        const size_t at = static_cast<size_t>(page - 1) * pageSize;
        ASSERT_LT(at + 8, content.size());
        for (size_t i = at; i < at + 8; ++i) {
            content[i] = static_cast<char>(content[i] ^ 0xff);
        }
        writeFile(path, content);
    };

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        SlotState state;
        bool opens;  // openDatabase's answer
    };
    const Case cases[] = {
        {"zero-length file", [](const std::string& p) { writeFile(p, ""); }, SlotState::Empty, false},
        {"keyed but never saved (version 0)",
         [](const std::string& p) {
             makeKeyedDb(p, KVEBaseDb::saveDatabaseKey(), "CREATE TABLE GameData (_id INTEGER);");
         },
         SlotState::Empty, false},
        {"missing", [](const std::string&) {}, SlotState::Missing, false},
        {"garbage bytes", [](const std::string& p) { writeFile(p, std::string(8192, '\x7f')); },
         SlotState::Unreadable, false},
        {"text file", [](const std::string& p) { writeFile(p, "slot 2 of Drift\n"); }, SlotState::Unreadable, false},
        {"truncated copy", [&](const std::string& p) { writeFile(p, good.substr(0, 700)); }, SlotState::Unreadable,
         false},
        {"first page damaged",
         [&](const std::string& p) {
             // The schema table's page header, right after the file header.
             std::string damaged = good;
             for (size_t i = 100; i < 108; ++i) {
                 damaged[i] = static_cast<char>(damaged[i] ^ 0xff);
             }
             writeFile(p, damaged);
         },
         SlotState::Unreadable, false},
        {"saved under another key",
         [&](const std::string& p) { makeKeyedDb(p, plainKey, "CREATE TABLE t (n); PRAGMA user_version=4;"); },
         SlotState::Unreadable, false},
        {"a database that is no save",
         [](const std::string& p) {
             makeKeyedDb(p, KVEBaseDb::saveDatabaseKey(), "CREATE TABLE t (n); PRAGMA user_version=4;");
         },
         SlotState::Unreadable, false},
        {"GameShip page damaged",
         [&](const std::string& p) {
             writeFile(p, good);
             damageShipPage(p);
         },
         SlotState::Unreadable, true},
    };

    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = savePath(1) + "." + std::to_string(n++);
        fs::remove(path);
        c.make(path);
        const bool existed = fs::exists(path);
        const std::string before = existed ? bytes(path) : "";

        CCGGameDbLite::Summary slot;
        EXPECT_NO_THROW(slot = CCGGameDbLite::readSummary(path));
        EXPECT_EQ(slot.state, c.state);
        EXPECT_EQ(slot.gameData, nullptr);
        EXPECT_EQ(slot.captain, nullptr);
        EXPECT_EQ(slot.ship, nullptr);

        CCGGameDbLite lite;
        bool opened = false;
        EXPECT_NO_THROW(opened = lite.openDatabase(path));
        EXPECT_EQ(opened, c.opens);
        if (!opened) {
            EXPECT_EQ(lite.getSlotState(), c.state);
            EXPECT_FALSE(lite.getDb()->isOpen());
        }
        lite.closeDatabase();

        EXPECT_EQ(fs::exists(path), existed);  // a missing copy is not created
        if (existed) {
            EXPECT_EQ(bytes(path), before);
        }
        EXPECT_FALSE(fs::exists(path + "-journal"));
    }
}

TEST_F(CCGGameDbLiteTest, ReopeningTheObjectOnAnotherCopyForgetsTheFirst)
{
    const std::string good = makeSlotCopy(1);
    const std::string empty = savePath(1) + ".2";
    writeFile(empty, "");

    CCGGameDbLite lite;
    ASSERT_TRUE(lite.openDatabase(good));
    EXPECT_FALSE(lite.openDatabase(empty));
    EXPECT_EQ(lite.getSlotState(), SlotState::Empty);
    EXPECT_THROW(lite.readGameDataModel(), CppSQLite3Exception);
    EXPECT_TRUE(lite.openDatabase(good));
    EXPECT_EQ(lite.readGameDataModel()->getGameTitle(), "Drift");
    lite.closeDatabase();
}

}  // namespace

// A save name held by something that is not a file is refused by name before
// SQLite opens it: a named pipe would hold the captains' list for ever, a
// device or a folder is no save, and a link would have the game read and
// write wherever it leads (a save outside the folder was read and played
// there, a link to nothing made an empty file where it led).
TEST_F(CCGGameDbLiteTest, SavesThatAreNotFilesAreRefusedWithoutWaiting)
{
    const std::string pipe = savePath(1) + ".pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const sgtest::OutsideTheFolder outside(fs::path(savePath(1)).parent_path().string());
    const std::string saveOutside = outside.path("game_1.db");
    fs::copy_file(makeSlotCopy(1), saveOutside);
    const std::string before = [&] {
        std::ifstream in(saveOutside, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* what;
    } cases[] = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a pipe"},
        {"a link to a named pipe", [&](const std::string& p) { fs::create_symlink(pipe, p); }, "a link"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
        {"a link to a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a link"},
        {"a link to a save outside the folder", [&](const std::string& p) { fs::create_symlink(saveOutside, p); },
         "a link"},
        {"a link to nothing outside the folder",
         [&](const std::string& p) { fs::create_symlink(outside.nothing(), p); }, "a link"},
    };
    int n = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = savePath(1) + "." + std::to_string(n++);
        c.make(path);
        CCGGameDbLite::Summary slot;
        EXPECT_NO_THROW(slot = CCGGameDbLite::readSummary(path));
        EXPECT_EQ(slot.state, SlotState::Unreadable);
        EXPECT_EQ(slot.gameData, nullptr);

        CppSQLite3DB db;
        try {
            db.openReadOnly(path.c_str());
            ADD_FAILURE() << "opened";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_NE(e.detail().find(path + " is " + c.what), std::string::npos) << e.detail();
        }
        EXPECT_FALSE(fs::exists(path + "-journal"));
        try {
            db.open(path.c_str());
            ADD_FAILURE() << "opened for writing";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_NE(e.detail().find(path + " is " + c.what), std::string::npos) << e.detail();
        }
    }
    std::ifstream after(saveOutside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before) << "the save outside is as it was";
    EXPECT_FALSE(fs::exists(saveOutside + "-journal")) << "no journal made where the link leads";
    EXPECT_TRUE(outside.untouched());
}
