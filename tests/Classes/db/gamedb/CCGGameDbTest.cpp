#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/MapData.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "db/gamedb/MissionSteps.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEGameBlockModel.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileFault.h"
#include "support/SGUserPermissions.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"
#include "support/SGOwnRows.h"

using namespace gamedbtest;

namespace {

// How many temporary files of the atomic writes the folder holds.
int temporariesIn(const std::string& folder)
{
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found += sg::sgIsAtomicWriteTemporary(entry.path().filename().string()) ? 1 : 0;
    }
    return found;
}

std::string mapName(CCGGameDb& db)
{
    CppSQLite3Query q = db.getDb()->execQuery("SELECT name FROM map.MapQuadrant;");
    return q.eof() ? "" : q.getStringField(0);
}

class CCGGameDbLifecycle : public SaveFolderTest {
protected:
    // The schema of a save made new by the program.
    SchemaColumns freshSaveSchema()
    {
        CCGGameDb db;
        db.openGameDatabase(90, 3);
        SchemaColumns schema = schemaColumns(*db.getDb());
        db.closeDatabase();
        return schema;
    }
};

TEST_F(CCGGameDbLifecycle, ShippedScriptBuildsEveryTableAtTheCurrentVersionWithOneMapRow)
{
    CCGGameDb db;
    db.openGameDatabase(1, 3);
    EXPECT_TRUE(db.getDb()->isAutoCommit()) << "the open begins no transaction";
    EXPECT_EQ(db.getDb()->execScalar("pragma user_version;"), 14);
    EXPECT_EQ(db.getDb()->execScalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                     "'sqlite_%';"),
              58);
    EXPECT_EQ(db.getDb()->execScalar("SELECT count(*) FROM MapData;"), 1);
    for (const char* table : {"GameData", "GameConfig", "Character", "GameCharacter"}) {
        EXPECT_EQ(db.getDb()->execScalar((std::string("SELECT count(*) FROM ") + table + ";").c_str(), -1), 0)
            << table << " starts empty";
    }
    EXPECT_EQ(db.getSlotNumber(), 1);
    EXPECT_EQ(db.getRequestedMapId(), 3);
    EXPECT_EQ(db.getDatabasePath(), savePath(1));
    EXPECT_FALSE(std::filesystem::exists(savePath(1) + ".new"));
}

// The start version decides what the open does; every save it accepts ends
// with the schema of a new one, table by table and column by column.
TEST_F(CCGGameDbLifecycle, StartVersionDecidesCreateUpgradeOrNothing)
{
    const SchemaColumns fresh = freshSaveSchema();
    ASSERT_EQ(fresh.size(), 59u) << "58 tables and one index";
    const std::string script = shippedSchemaScript();

    struct Case {
        int startVersion;
        int scriptVersion;  // schema the file really has; -1: no file at all
        int expectedVersion;
        bool expectUnchangedBytes;
        // A save of a later version of the game is refused, naming both versions.
        bool refused = false;
    };
    const Case cases[] = {
        {0, -1, 14, false},  {1, 1, 14, false},   {2, 2, 14, false},   {3, 3, 14, false},
        {4, 4, 14, false},   {5, 5, 14, false},   {6, 6, 14, false},   {7, 7, 14, false},
        {8, 8, 14, false},   {9, 9, 14, false},   {10, 10, 14, false}, {11, 11, 14, false},
        {12, 12, 14, false}, {13, 13, 14, false}, {14, 14, 14, true},  {15, 14, 15, true, true},
    };
    int slot = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE("start version " + std::to_string(c.startVersion));
        ++slot;
        if (c.scriptVersion > 0) {
            makeSave(m_folder, slot, olderVersionScript(script, c.scriptVersion), c.startVersion, 3);
        }
        const std::string before = c.scriptVersion > 0 ? readFile(savePath(slot)) : "";
        if (c.refused) {
            CCGGameDb db;
            try {
                db.openGameDatabase(slot, 3);
                ADD_FAILURE() << "a save of a later version was opened";
            } catch (const CppSQLite3Exception& e) {
                const std::string said = e.what();
                EXPECT_NE(said.find(savePath(slot)), std::string::npos) << said;
                EXPECT_NE(said.find("save version " + std::to_string(c.startVersion) +
                                    "; this version opens saves up to version 14"),
                          std::string::npos)
                    << said;
            }
            EXPECT_FALSE(db.getDb()->isOpen());
        } else {
            CCGGameDb db;
            db.openGameDatabase(slot, 3);
            EXPECT_TRUE(db.getDb()->isAutoCommit());
            EXPECT_EQ(db.getDb()->execScalar("pragma user_version;"), c.expectedVersion);
            const SchemaColumns schema = schemaColumns(*db.getDb());
            EXPECT_EQ(schema.size(), fresh.size());
            for (const auto& [table, columns] : fresh) {
                auto found = schema.find(table);
                ASSERT_NE(found, schema.end()) << table << " is missing";
                EXPECT_EQ(found->second, columns) << "columns of " << table;
            }
            db.closeDatabase();
        }
        if (c.expectUnchangedBytes) {
            EXPECT_EQ(readFile(savePath(slot)), before) << "the file is left as it was";
        }
    }
}

TEST_F(CCGGameDbLifecycle, VersionOneFixtureLacksExactlyTheUpgradedObjects)
{
    int dropped = 0;
    olderVersionScript(shippedSchemaScript(), 1, &dropped);
    EXPECT_EQ(dropped, 66) << "57 added columns, the CrewLog, GameCombatResultLine, GameMissionResult and "
                              "GameMissionResultLine tables, the two lines each of GameBlockDue and "
                              "GameBlockDueOption, and the index";
}

// Each step carries its own version stamp: a step that fails leaves the
// steps before it done and itself not at all.
TEST_F(CCGGameDbLifecycle, FailingUpgradeStepKeepsEarlierStepsAndUndoesItself)
{
    // A version-1 save that somehow already has the column step 3 adds last.
    makeSave(m_folder, 4,
             olderVersionScript(shippedSchemaScript(), 1) + "ALTER TABLE GameShip ADD COLUMN shipMaintenance INTEGER;",
             1, 3);
    CCGGameDb db;
    EXPECT_THROW(db.openGameDatabase(4, 3), CppSQLite3Exception);
    EXPECT_FALSE(db.getDb()->isOpen()) << "a failed open leaves the object closed";

    EXPECT_EQ(userVersion(savePath(4), KVEBaseDb::saveDatabaseKey()), 3);
    CppSQLite3DB check;
    check.open(savePath(4).c_str());
    check.setKey(KVEBaseDb::saveDatabaseKey());
    EXPECT_TRUE(check.tableExists("QuestState"));
    EXPECT_EQ(check.execScalar("SELECT count(*) FROM pragma_table_info('QuestState') WHERE name = 'gameTurn';"), 1)
        << "step 2 stays done";
    EXPECT_FALSE(check.tableExists("CrewLog")) << "step 3 is undone whole";
    EXPECT_EQ(check.execScalar("SELECT count(*) FROM pragma_table_info('GameSmallCraft') WHERE name = "
                               "'craftMaintenance';"),
              0);
}

// A save of version 9 with blocks due: a chain's queued block and a step's
// result block upgrade as they were, neither of them a choice left open.
TEST_F(CCGGameDbLifecycle, UpgradeFromNineKeepsTheDueBlocksAsTheyWere)
{
    const std::string rows =
        "INSERT INTO GameBlockDue (_id, blockId, contactId, missionId, factionId, queued) VALUES (1, 22, 4, 0, 6, 1), "
        "(2, 9952, 0, 7, -1, 0);";
    makeSave(m_folder, 5, olderVersionScript(shippedSchemaScript(), 9) + rows, 9, 3);
    CCGGameDb db;
    db.openGameDatabase(5, 3);
    EXPECT_EQ(db.getDb()->execScalar("pragma user_version;"), CCGGameDb::kSchemaVersion);
    const std::optional<gamedb::DueBlock> queued = gamedb::readGameBlockDue(db, 1);
    ASSERT_TRUE(queued.has_value());
    EXPECT_EQ(queued->blockId, 22);
    EXPECT_EQ(queued->contactId, 4);
    EXPECT_EQ(queued->factionId, 6);
    EXPECT_TRUE(queued->queued);
    EXPECT_FALSE(queued->offered);
    EXPECT_FALSE(queued->relaunch);
    EXPECT_FALSE(queued->mapStory) << "a chain's block is no story the map tested";
    const std::optional<gamedb::DueBlock> result = gamedb::readFirstGameBlockDue(db);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->id, 1) << "the oldest first";
    const std::optional<gamedb::DueBlock> closing = gamedb::readGameBlockDue(db, 2);
    ASSERT_TRUE(closing.has_value());
    EXPECT_EQ(closing->missionId, 7);
    EXPECT_FALSE(closing->offered);
    EXPECT_TRUE(gamedb::readGameBlockDueOptions(db, 2).empty());
}

// A save of version 10 with a choice left open upgrades with the choice and
// its options as they were, and no court kept open.
TEST_F(CCGGameDbLifecycle, UpgradeFromTenKeepsAnOpenChoiceAndNoCourt)
{
    const std::string rows =
        "INSERT INTO GameBlockDue (_id, blockId, contactId, offered, relaunch) VALUES (1, 7857, 4, 1, 1); "
        "INSERT INTO GameBlockDueOption (gameBlockDueId, blockId) VALUES (1, 7850), (1, 7852);";
    makeSave(m_folder, 5, olderVersionScript(shippedSchemaScript(), 10) + rows, 10, 3);
    CCGGameDb db;
    db.openGameDatabase(5, 3);
    EXPECT_EQ(db.getDb()->execScalar("pragma user_version;"), CCGGameDb::kSchemaVersion);
    const std::optional<gamedb::DueBlock> choice = gamedb::readGameBlockDue(db, 1);
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->offered);
    EXPECT_TRUE(choice->relaunch);
    EXPECT_EQ(choice->courtEventId, 0) << "no court";
    EXPECT_EQ(gamedb::readGameBlockDueOptions(db, 1), (std::vector<int>{7850, 7852}));
    const std::vector<gamedb::DueCourtMember> members = gamedb::readGameBlockDueMembers(db, 1);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "");
    EXPECT_EQ(members[1].portrait, "");
}

// A save of version 11 kept no answer of a fight's outcome block: the fight
// upgrades with its block not tested yet, and what it had settled (the
// block played) as it was.
TEST_F(CCGGameDbLifecycle, UpgradeFromElevenLeavesAFightsBlockUntested)
{
    const std::string rows = "INSERT INTO GameCombatPending (_id, combatType, combatState, winBlockId, blockPlayed) "
                             "VALUES (1, 1, 2, 133, 0), (2, 1, 2, 133, 1);";
    makeSave(m_folder, 5, olderVersionScript(shippedSchemaScript(), 11) + rows, 11, 3);
    CCGGameDb db;
    db.openGameDatabase(5, 3);
    EXPECT_EQ(db.getDb()->execScalar("pragma user_version;"), CCGGameDb::kSchemaVersion);
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        KVEGameCombatPendingModel* row = gamedb::readGameCombatPendingById(db, id);
        EXPECT_EQ(row->getBlockTested(), 0);
        EXPECT_EQ(row->getBlockPlayed(), id == 2 ? 1 : 0);
    }
    EXPECT_EQ(sgtest::ownRows([&] { return gamedb::markGameCombatBlockTested(db, 1, 2); }), 1);
    EXPECT_EQ(gamedb::readGameCombatPendingById(db, 1)->getBlockTested(), 2);
}

// A save of version 12 kept no answer of a pre-block: a fight's and a
// mission step's upgrade with theirs not tested yet, and what they had
// settled (the pre-block played) as it was.
TEST_F(CCGGameDbLifecycle, UpgradeFromTwelveLeavesPreBlocksUntested)
{
    const std::string rows =
        "INSERT INTO GameCombatPending (_id, combatType, combatState, preBlockId, preBlockPlayed) "
        "VALUES (1, 1, 0, 133, 0), (2, 2, 0, 133, 1);"
        "INSERT INTO GameMissionStep (_id, missionId, missionSegmentId, preBlockId, preBlockPlayed) "
        "VALUES (1, 1, 0, 133, 0), (2, 1, 1, 133, 1);";
    makeSave(m_folder, 5, olderVersionScript(shippedSchemaScript(), 12) + rows, 12, 3);
    CCGGameDb db;
    db.openGameDatabase(5, 3);
    EXPECT_EQ(db.getDb()->execScalar("pragma user_version;"), CCGGameDb::kSchemaVersion);
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        KVEGameCombatPendingModel* fight = gamedb::readGameCombatPendingById(db, id);
        EXPECT_EQ(fight->getPreBlockTested(), 0);
        EXPECT_EQ(fight->getPreBlockPlayed(), id == 2 ? 1 : 0);
        KVEGameMissionStepModel* step = gamedb::readGameMissionStep(db, id);
        EXPECT_EQ(step->getPreBlockTested(), 0);
        EXPECT_EQ(step->getPreBlockPlayed(), id == 2 ? 1 : 0);
    }
    EXPECT_EQ(sgtest::ownRows([&] { return gamedb::markGameCombatPreBlockTested(db, 1, 1); }), 1);
    EXPECT_EQ(sgtest::ownRows([&] { return gamedb::markGameMissionStepPreBlockTested(db, 1, 2); }), 1);
    EXPECT_EQ(gamedb::readGameCombatPendingById(db, 1)->getPreBlockTested(), 1);
    EXPECT_EQ(gamedb::readGameMissionStep(db, 1)->getPreBlockTested(), 2);
}

// A save of version 6 kept no loot allowance: its result screen offered a
// won ship fight's beaten ship's whole cargo each time it was shown. The
// upgrade gives each ship fight's row that cargo as what may still be
// looted; a crew fight's row keeps none.
TEST_F(CCGGameDbLifecycle, UpgradeFromSixSeedsEachShipFightsLootWithTheBeatenShipsCargo)
{
    const std::string rows =
        "INSERT INTO GameCombatPending (_id, combatType, combatShipId, combatState) VALUES (1, 1, 7, 2), (2, 1, 8, 2), "
        "(3, 2, 7, 2);"
        "INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount) VALUES (7, 3, 5), (7, 4, 9), (9, 3, 30);";
    makeSave(m_folder, 5, olderVersionScript(shippedSchemaScript(), 6) + rows, 6, 3);
    CCGGameDb db;
    db.openGameDatabase(5, 3);
    struct Case {
        int row;
        int lootLeft;
    };
    for (const Case& c : {Case{1, 14}, Case{2, 0}, Case{3, 0}}) {
        SCOPED_TRACE("fight " + std::to_string(c.row));
        EXPECT_EQ(db.getDb()->execScalar(
                      ("SELECT lootLeft FROM GameCombatPending WHERE _id = " + std::to_string(c.row) + ";").c_str(), -1),
                  c.lootLeft);
    }
}

TEST_F(CCGGameDbLifecycle, MapIdGivenOrReadFromTheSave)
{
    makeSave(m_folder, 2, shippedSchemaScript(), CCGGameDb::kSchemaVersion, 3);
    struct Case {
        int mapIdArgument;
        const char* attached;
    };
    // One object opened again and again: each open replaces the last.
    CCGGameDb db;
    for (const Case& c : {Case{0, "map3"}, Case{5, "map5"}, Case{3, "map3"}}) {
        SCOPED_TRACE(c.mapIdArgument);
        db.openGameDatabase(2, c.mapIdArgument);
        EXPECT_EQ(mapName(db), c.attached);
        EXPECT_EQ(db.getRequestedMapId(), c.mapIdArgument);
        EXPECT_EQ(gamedb::readMapId(db), 3);
    }
}

TEST_F(CCGGameDbLifecycle, NoMapOrMissingMapFileIsRefusedWithoutMakingAFile)
{
    // A new save names map 0 until the new game writes its map.
    struct Case {
        int mapId;
        const char* junk;
    };
    for (const Case& c : {Case{0, "map_0.db"}, Case{9, "map_9.db"}}) {
        SCOPED_TRACE(c.mapId);
        CCGGameDb db;
        try {
            db.openGameDatabase(6, c.mapId);
            ADD_FAILURE() << "the open should fail";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), CPPSQLITE_ERROR);
        }
        EXPECT_FALSE(std::filesystem::exists(m_folder + c.junk));
    }
}

TEST_F(CCGGameDbLifecycle, ReadMapIdOfRowValueNullOrNoRow)
{
    CCGGameDb db;
    db.openGameDatabase(1, 3);
    struct Case {
        const char* sql;
        int expected;
    };
    for (const Case& c : {Case{"UPDATE MapData SET mapId = 7;", 7}, Case{"UPDATE MapData SET mapId = NULL;", 0},
                          Case{"DELETE FROM MapData;", 0}}) {
        sgtest::ownSql(*db.getDb(), c.sql);
        EXPECT_EQ(gamedb::readMapId(db), c.expected) << c.sql;
    }
}

TEST_F(CCGGameDbLifecycle, UncommittedChangesAreLostOnCloseCommittedOnesKept)
{
    {
        CCGGameDb db;
        db.openGameDatabase(1, 3);
        sgtest::ownSql(*db.getDb(), "begin transaction");
        db.insertGameBlock(100, 1, 40);
        db.commitTransaction();
        sgtest::ownSql(*db.getDb(), "begin transaction");
        db.insertGameBlock(200, 1, 41);
        db.closeDatabase();
    }
    {
        CCGGameDb db;
        db.openGameDatabase(1, 3);
        sgtest::ownSql(*db.getDb(), "begin transaction");
        db.insertGameBlock(300, 1, 42);
        // destroyed without a commit
    }
    CCGGameDb db;
    db.openGameDatabase(1, 3);
    sg::SGArray* blocks = db.readGameBlocks();
    ASSERT_EQ(blocks->count(), 1u);
    EXPECT_EQ(static_cast<KVEGameBlockModel*>(blocks->objectAtIndex(0))->getBlockId(), 100);
}

TEST_F(CCGGameDbLifecycle, SaveCopyIsTheCommittedFileAndGoesOnInATransaction)
{
    makeSave(m_folder, 3, shippedSchemaScript(), CCGGameDb::kSchemaVersion, 3);
    CCGGameDb db;
    db.openGameDatabase(3, 0);
    sgtest::ownSql(*db.getDb(), "begin transaction");
    db.insertGameBlock(100, 1, 40);

    EXPECT_TRUE(db.saveGameCopy(2));
    EXPECT_FALSE(db.getDb()->isAutoCommit()) << "on inside a new transaction";
    EXPECT_EQ(db.getRequestedMapId(), 0);
    EXPECT_EQ(mapName(db), "map3");
    EXPECT_EQ(readFile(savePath(3) + ".2"), readFile(savePath(3)));
    EXPECT_EQ(temporariesIn(m_folder), 0);
    EXPECT_EQ(db.readGameBlocks()->count(), 1u) << "the copy committed the pending change";
}

TEST_F(CCGGameDbLifecycle, FailedSaveCopyReportsFailureAndKeepsThePreviousCopy)
{
    makeSave(m_folder, 3, shippedSchemaScript(), CCGGameDb::kSchemaVersion, 3);
    CCGGameDb db;
    db.openGameDatabase(3, 0);
    sgtest::ownSql(*db.getDb(), "begin transaction");
    ASSERT_TRUE(db.saveGameCopy(1));
    const std::string previousCopy = readFile(savePath(3) + ".1");

    db.insertGameBlock(100, 1, 40);
    // Nothing can be made where the copy goes first.
    std::optional<sgtest::FileFault> fault;
    fault.emplace(sgtest::FileFault::failing(sgtest::FileFault::Call::Open,
                                             sgtest::FileFault::temporaryOf("/game_3.db.1"), EIO));
    EXPECT_FALSE(db.saveGameCopy(1));
    EXPECT_GT(fault->refused(), 0);
    fault.reset();
    EXPECT_EQ(readFile(savePath(3) + ".1"), previousCopy);
    EXPECT_FALSE(db.getDb()->isAutoCommit()) << "still open inside a transaction";
    EXPECT_EQ(db.readGameBlocks()->count(), 1u);
}

// The copy refused where it is written: the folder or the process may make
// no file there (raised as the save's own write would be, the errno kept),
// or the copy's own file, its writes, its sync or its rename are refused in
// a folder that takes writes (answered, with the system's reason). Either
// way the save is never let go of: the same connection goes on inside a
// transaction with the change committed, no part of a copy is left, and the
// previous copy stays. (A refusal by permission of the copy's own file was
// told as the folder's, which took writes all along.)
TEST_F(CCGGameDbLifecycle, ARefusedSaveCopyKeepsTheSaveOpenAndTellsWhy)
{
    makeSave(m_folder, 3, shippedSchemaScript(), CCGGameDb::kSchemaVersion, 3);
    CCGGameDb db;
    db.openGameDatabase(3, 0);
    db.getDb()->execDML("begin transaction");
    ASSERT_TRUE(db.saveGameCopy(1));
    const std::string copy = savePath(3) + ".1";
    const std::string previousCopy = readFile(copy);
    using Call = sgtest::FileFault::Call;
    const auto refused = [](Call call, int error) {
        return [call, error] {
            return sgtest::FileFault::failing(call, sgtest::FileFault::temporaryOf("/game_3.db.1"), error);
        };
    };
    const struct {
        const char* name;
        std::function<sgtest::FileFault()> fault;  // none: the folder made read-only for the user
        bool raised;
        int error;
    } cases[] = {
        {"the folder takes no writes", nullptr, true, EACCES},
        {"no more files may be opened", refused(Call::Open, EMFILE), true, EMFILE},
        {"the copy's own file is refused where the folder takes writes", refused(Call::Open, EACCES), false, EACCES},
        {"the disk fails", refused(Call::Write, EIO), false, EIO},
        {"the disk is full", refused(Call::Write, ENOSPC), false, ENOSPC},
        {"the copy cannot be synced", refused(Call::Sync, EIO), false, EIO},
        {"the copy cannot be put in place", refused(Call::Rename, EIO), false, EIO},
        {"the copy may not replace the slot's file", refused(Call::Rename, EPERM), false, EPERM},
    };
    int blockId = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sqlite3* connection = db.getDb()->handle();
        db.insertGameBlock(++blockId, 1, 40);
        const unsigned blocks = db.readGameBlocks()->count();
        std::optional<sgtest::FileFault> fault;
        std::optional<sgtest::ReadOnlyFolder> readOnly;
        if (c.fault) {
            fault.emplace(c.fault());
        } else {
            // Committed first: the commit would meet the folder before the
            // copy does (the save's own failure).
            db.commitTransaction();
            db.getDb()->execDML("begin transaction");
            readOnly.emplace(m_folder);
        }
        bool raised = false;
        int error = 0;
        try {
            const dbfiles::FileCopy made = db.saveGameCopy(1);
            EXPECT_FALSE(made);
            error = made.systemError;
        } catch (const CppSQLite3Exception& failure) {
            raised = true;
            EXPECT_EQ(failure.errorCode(), SQLITE_CANTOPEN);
            EXPECT_NE(failure.detail().find(copy), std::string::npos) << failure.detail();
            error = failure.systemError();
        }
        readOnly.reset();
        if (fault) {
            EXPECT_GT(fault->refused(), 0);
            fault.reset();
        }
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(db.getDb()->handle(), connection) << "the same connection";
        EXPECT_FALSE(db.getDb()->isAutoCommit()) << "inside a transaction";
        EXPECT_EQ(db.readGameBlocks()->count(), blocks);
        EXPECT_EQ(temporariesIn(m_folder), 0) << "no part of a copy";
        EXPECT_EQ(readFile(copy), previousCopy) << "the previous copy stays";
    }
    // Committed all the same: a connection of its own finds every block.
    db.getDb()->execDML("rollback transaction");
    db.closeDatabase();
    CCGGameDb again;
    again.openGameDatabase(3, 0);
    EXPECT_EQ(again.readGameBlocks()->count(), std::size(cases));
}

// What an interrupted copy left where a copy is made (a folder, or a file
// the player may not write, of the old fixed name or of a copy's own) is not
// in the way of the next copy, made as the player: the slot is written
// whole. (A read-only one stopped the game with the box of a folder that
// takes no writes, which it took; a folder refused the copy.)
TEST_F(CCGGameDbLifecycle, WhatAnInterruptedCopyLeftIsNotInTheNextCopysWay)
{
    makeSave(m_folder, 3, shippedSchemaScript(), CCGGameDb::kSchemaVersion, 3);
    const std::string copy = savePath(3) + ".1";
    const struct {
        const char* name;
        std::string left;
        bool folder;
    } cases[] = {
        {"a read-only file of the fixed name", copy + ".tmp", false},
        {"a folder of the fixed name", copy + ".tmp", true},
        {"a read-only file of a copy's own name", copy + ".tmp-Ab12Cd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder) {
            std::filesystem::create_directories(c.left + "/inside");
        } else {
            dbtest::writeFile(c.left, "left part way");
            std::filesystem::permissions(c.left, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
        }
        CCGGameDb db;
        db.openGameDatabase(3, 0);
        db.getDb()->execDML("begin transaction");
        db.insertGameBlock(100 + static_cast<int>(&c - cases), 1, 40);
        dbfiles::FileCopy made;
        {
            const sgtest::UserPermissions user;
            ASSERT_NO_THROW(made = db.saveGameCopy(1));
        }
        EXPECT_TRUE(made) << std::strerror(made.systemError);
        EXPECT_EQ(readFile(copy), readFile(savePath(3)));
        db.closeDatabase();
        std::filesystem::remove_all(c.left);
    }
}

// Resources with a broken or empty script, found before the shipped one.
class BrokenScriptTest : public CCGGameDbLifecycle {
protected:
    void TearDown() override
    {
        sg::SGFileUtils::sharedFileUtils()->setSearchPaths({});
        CCGGameDbLifecycle::TearDown();
    }
    void useScript(const std::string& text)
    {
        const std::string folder = m_folder + "resources/";
        std::filesystem::create_directories(folder);
        writeFile(folder + "datag.mp3", text);
        sg::SGFileUtils::sharedFileUtils()->setSearchPaths({folder});
    }
};

TEST_F(BrokenScriptTest, AFailingScriptLeavesNoHalfBuiltSave)
{
    for (const char* text : {"CREATE TABLE GameData (_id INTEGER PRIMARY KEY); THIS IS NOT SQL;", ""}) {
        SCOPED_TRACE(text);
        useScript(text);
        CCGGameDb db;
        EXPECT_THROW(db.openGameDatabase(7, 3), CppSQLite3Exception);
        EXPECT_FALSE(std::filesystem::exists(savePath(7) + ".new"));
        if (std::filesystem::exists(savePath(7))) {
            EXPECT_EQ(std::filesystem::file_size(savePath(7)), 0u) << "nothing of the failed build stays";
        }
    }
    // Once the script is sound again the same slot opens.
    sg::SGFileUtils::sharedFileUtils()->setSearchPaths({});
    CCGGameDb db;
    db.openGameDatabase(7, 3);
    EXPECT_EQ(db.getDb()->execScalar("pragma user_version;"), CCGGameDb::kSchemaVersion);
}

TEST_F(CCGGameDbLifecycle, SaveUnderAnotherKeyFailsAndIsLeftAlone)
{
    makeKeyedDb(savePath(8), KVEBaseDb::dataDatabaseKey(), shippedSchemaScript() + "PRAGMA user_version=4;");
    const std::string before = readFile(savePath(8));
    CCGGameDb db;
    EXPECT_THROW(db.openGameDatabase(8, 3), CppSQLite3Exception);
    EXPECT_EQ(readFile(savePath(8)), before);
}

// A writable folder whose path holds quotes still opens and attaches.
class QuotedFolderTest : public CCGGameDbLifecycle {
protected:
    std::string folderSuffix() const override { return " it's \"quoted\""; }
};

TEST_F(QuotedFolderTest, PathWithQuotesIsBoundNotSpliced)
{
    CCGGameDb db;
    db.openGameDatabase(1, 5);
    EXPECT_EQ(mapName(db), "map5");
    EXPECT_EQ(db.getDatabasePath(), savePath(1));
}

// Stores as the running game lists them: one entry per kind in the stores.
TEST_F(CCGGameDbLifecycle, GroupedStoresCountStoredPiecesPerKindInDataOrder)
{
    CCGGameDb db;
    db.openGameDatabase(1, 3);
    auto addWeapon = [&](int itemId, int owner, int option) {
        KVEGameWeaponModel* w = KVEGameWeaponModel::create();
        w->setItemId(itemId);
        w->setItemQty(1);
        w->setGameCharacterId(owner);
        w->setOptionId(option);
        return db.insertGameWeapon(w);
    };
    // Kind 10 has weapon type 3, kind 11 type 1, kind 12 type 2.
    const int first10 = addWeapon(10, 0, 4);
    addWeapon(10, 0, 0);
    addWeapon(11, 0, 0);
    addWeapon(10, 0, 0);
    addWeapon(10, 2, 0);  // equipped: not in the stores
    addWeapon(12, 5, 0);  // only equipped: no entry

    sg::SGArray* weapons = db.readGameWeapons();
    ASSERT_EQ(weapons->count(), 2u);
    auto* w0 = static_cast<KVEGameWeaponModel*>(weapons->objectAtIndex(0));
    auto* w1 = static_cast<KVEGameWeaponModel*>(weapons->objectAtIndex(1));
    EXPECT_EQ(w0->getItemId(), 11);
    EXPECT_EQ(w0->getItemQty(), 1);
    EXPECT_EQ(w1->getItemId(), 10);
    EXPECT_EQ(w1->getItemQty(), 3);

    KVEGameWeaponModel* byKind = db.readGameWeapon(10);
    EXPECT_EQ(byKind->getId(), first10);
    EXPECT_EQ(byKind->getOptionId(), 4);
    EXPECT_EQ(byKind->getGameCharacterId(), 0);
    EXPECT_EQ(db.readGameWeapon(99)->getId(), -1);

    // Gear sorts by type, then level: 32 (1, 2), 31 (1, 5), 30 (2, 1).
    for (int itemId : {30, 31, 32, 31}) {
        KVEGameGearModel* g = KVEGameGearModel::create();
        g->setItemId(itemId);
        db.insertGameGear(g);
    }
    sg::SGArray* gears = db.readGameGears();
    ASSERT_EQ(gears->count(), 3u);
    const int expectedGear[][2] = {{32, 1}, {31, 2}, {30, 1}};
    for (unsigned i = 0; i < 3; ++i) {
        auto* g = static_cast<KVEGameGearModel*>(gears->objectAtIndex(i));
        EXPECT_EQ(g->getItemId(), expectedGear[i][0]);
        EXPECT_EQ(g->getItemQty(), expectedGear[i][1]);
    }

    for (int itemId : {20, 21, 21}) {
        KVEGameArmorModel* a = KVEGameArmorModel::create();
        a->setItemId(itemId);
        db.insertGameArmor(a);
    }
    sg::SGArray* armors = db.readGameArmors();
    ASSERT_EQ(armors->count(), 2u);
    EXPECT_EQ(static_cast<KVEGameArmorModel*>(armors->objectAtIndex(0))->getItemId(), 21);
    EXPECT_EQ(static_cast<KVEGameArmorModel*>(armors->objectAtIndex(0))->getItemQty(), 2);
    EXPECT_EQ(db.readGameArmor(21)->getItemId(), 21);
    EXPECT_EQ(db.readGameGear(31)->getItemId(), 31);
}

}  // namespace
