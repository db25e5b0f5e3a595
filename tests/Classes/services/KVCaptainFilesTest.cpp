#include "services/KVCaptainFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/KVEBaseDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/profile/KVECoreDataModel.h"
#include "support/SGFileFault.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGOwnRows.h"

namespace {

namespace fs = std::filesystem;

// Captain 1 in the test's own writable folder: a profile row (level 6 at turn
// 120), a live save at turn 90, and beside them a saved copy of the same
// game at turn 140 with its captain at level 7.
class CaptainSlotRestoreTest : public gamedbtest::SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        gamedbtest::makeSave(
            m_folder, 1,
            gamedbtest::shippedSchemaScript() +
                "INSERT INTO GameData (_id, regionId, tileX, tileY, money, difficult, gameTitle, characterId, "
                "currentCharacterId, turn) VALUES (1, 4, 10, 11, 5200, 2, 'Drift', 1, 1, 140);"
                "INSERT INTO GameConfig VALUES (1, 12, 0, NULL, 1.25, 0.75, 6, 0, 0, 0);"
                "INSERT INTO Character (_id, characterId, health, level, tileX) VALUES (1, 9, 1, 1, 1), "
                "(2, 1, 33, 7, 4);"
                "INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId, displayName, faceId, "
                "crewSkinId) VALUES (1, 2, 1, 1, 'Ada Vey', 101, 104);"
                "INSERT INTO GameShip (_id, displayName, shipTypeId, destTileX, active, hull, fuel, factionId) "
                "VALUES (2, 'Wayfarer', 7, -1, 1, 900, 80, 3);",
            CCGGameDb::kSchemaVersion, 3);
        fs::copy_file(savePath(1), savedCopy());
        liveExec("UPDATE GameData SET turn = 90;");

        profile.openDatabase();
        sgtest::ownRows([&] { profile.insertGame(2, 1, 0, 1, 140, "Ada Vey", "", ""); });
        KVECoreDataModel* row = KVECoreDataModel::create();
        row->setId(1);
        row->setLevel(6);
        row->setFactionId(1);
        row->setShipName("Wayfarer");
        row->setTurn(120);
        sgtest::ownRows([&] { profile.insertCoreData(row); });
    }

    void TearDown() override
    {
        profile.closeDatabase();
        SaveFolderTest::TearDown();
    }

    std::string savedCopy() const { return m_folder + "copy.db"; }

    void liveExec(const std::string& sql)
    {
        CppSQLite3DB db;
        db.open(savePath(1).c_str());
        db.setKey(KVEBaseDb::saveDatabaseKey());
        sgtest::ownSql(db, sql.c_str());
        db.close();
    }
    int liveTurn()
    {
        CppSQLite3DB db;
        db.openReadOnly(savePath(1).c_str());
        db.setKey(KVEBaseDb::saveDatabaseKey());
        const int turn = db.execScalar("SELECT turn FROM GameData;", -1);
        db.close();
        return turn;
    }
    int profileInt(const std::string& sql) { return profile.getDb()->execScalar(sql.c_str(), -1); }

    KV2CoreDb profile;
};

// A slot's name that holds a pipe, a folder or a link is refused before
// anything opens it (a pipe would hold the restore for ever, a link would
// have a file outside the folder restored), also when the copy turns into
// one after it was read as a save and before its bytes are: nothing changes
// and what stands there stays. A saved copy there replaces the live save and
// the profile's summary, also with a link to nothing left at the name the
// live save is kept under meanwhile (the live save was copied to where it
// led).
TEST_F(CaptainSlotRestoreTest, OnlyASlotThatIsAFileIsRestored)
{
    const sgtest::OutsideTheFolder outside(fs::path(savePath(1)).parent_path().string());
    fs::copy_file(savedCopy(), outside.path("game_1.db.2"));
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool restored;
    };
    std::optional<sgtest::FileFault> swap;
    const Case cases[] = {
        {"a named pipe", [](const std::string& slot) { ASSERT_EQ(::mkfifo(slot.c_str(), 0600), 0); }, false},
        {"a folder", [](const std::string& slot) { ASSERT_TRUE(fs::create_directory(slot)); }, false},
        {"a saved copy that turns into a folder once read as a save",
         [this, &swap](const std::string& slot) {
             fs::copy_file(savedCopy(), slot);
             swap.emplace(sgtest::FileFault::afterReadAndClose("/" + fs::path(slot).filename().string(), [slot] {
                 fs::remove(slot);
                 fs::create_directory(slot);
             }));
         },
         false},
        {"a link to a saved copy outside the folder",
         [&](const std::string& slot) { fs::create_symlink(outside.path("game_1.db.2"), slot); }, false},
        {"a link to nothing outside the folder",
         [&](const std::string& slot) { fs::create_symlink(outside.nothing(), slot); }, false},
        {"a saved copy", [this](const std::string& slot) { fs::copy_file(savedCopy(), slot); }, true},
        {"a saved copy, a link to nothing outside where the live save is kept",
         [&](const std::string& slot) {
             fs::copy_file(savedCopy(), slot);
             fs::create_symlink(outside.nothing(), savePath(1) + ".replaced");
         },
         true},
    };
    const std::string slot = captainfiles::slotPath(1, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(slot);
        c.make(slot);
        KVECoreDataModel* row = KVECoreDataModel::create();
        row->setId(1);
        row->setFactionId(1);
        EXPECT_EQ(captainfiles::restoreSaveSlot(1, 2, &profile, nullptr, row), c.restored);
        swap.reset();
        EXPECT_EQ(liveTurn(), c.restored ? 140 : 90);
        EXPECT_EQ(profileInt("SELECT level FROM CoreData WHERE _id = 1;"), c.restored ? 7 : 6);
        EXPECT_TRUE(fs::exists(fs::symlink_status(slot))) << "what stands at the slot's name stays";
        EXPECT_FALSE(fs::exists(fs::symlink_status(savePath(1) + ".replaced")));
        EXPECT_TRUE(outside.untouched());
    }
}

}  // namespace
