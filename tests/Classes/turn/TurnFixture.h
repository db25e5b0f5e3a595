/*
 * Lets the turn processor run without a map screen. SetUp opens the databases, begins a
 * transaction and writes the rows; reload then reads them into models and builds a processor on
 * the fixture itself. Calls from the processor come back through the KVTurnHost overrides, which
 * hand out the databases and models or append to the lists that tests compare. A test that
 * rewrites rows behind the models needs reload before the processor works from them.
 */
#pragma once

// A game in progress on a save made from the shipped schema and data, inside
// its open transaction, with a ship, a captain and two crew members loaded
// into the ship figure as the map loads them; the test is the turn
// processing's host and records what the screen would have done.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include <memory>
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "rules/KVRandom.h"
#include "turn/KVTurnProcessor.h"

namespace turntest {

// The profile as the turn processing uses it, kept in memory.
class FakeProfile : public KV2CoreDb {
public:
    // Holds successful calls alone; a mirror call that throws adds nothing.
    std::vector<int> mirroredTurns;
    std::vector<int> unlocked;
    std::vector<int> insertedLocks;
    // One status for all games: the id passed in selects nothing here.
    int coreStatus = 0;
    bool failMirror = false;
    bool refuseUnlocks = false;
    int updateGameTurn(int, int turn) override
    {
        // Throws before recording, as a failed write would, so a test can tell a refused turn from
        // one that was taken.
        if (failMirror) {
            throw CppSQLite3Exception(1, "profile unavailable");
        }
        mirroredTurns.push_back(turn);
        return 1;
    }
    int isUnlocked(int lockId) override
    {
        // Searches the ids a test put in as well as those added by insertUnlock.
        for (int id : unlocked) {
            if (id == lockId) {
                return 1;
            }
        }
        return 0;
    }
    int insertUnlock(KVEUnlock2Model* unlock) override
    {
        // Refusal leaves both lists untouched, so the lock still reads as not unlocked afterwards.
        if (refuseUnlocks) {
            throw CppSQLite3Exception(8, "attempt to write a readonly database");  // SQLITE_READONLY
        }
        // insertedLocks shows what the code under test added, while unlocked also answers later
        // isUnlocked calls. Ids are not checked for duplicates: inserting one twice lists it
        // twice.
        insertedLocks.push_back(unlock->getLockId());
        unlocked.push_back(unlock->getLockId());
        return 1;
    }
    KVECoreDataModel* readGamesWithCoreDataByActive() override
    {
        // The active game always has id 3 and, unlike the lookup by id, is not given coreStatus.
        KVECoreDataModel* game = KVECoreDataModel::create();
        game->setId(3);
        return game;
    }
    KVECoreDataModel* readGamesWithCoreDataById(int gameId) override
    {
        // A fresh model on each call, so a status set on it is lost unless it is passed to
        // updateCoreData.
        KVECoreDataModel* game = KVECoreDataModel::create();
        game->setId(gameId);
        game->setStatus(coreStatus);
        return game;
    }
    int updateCoreData(KVECoreDataModel* game) override
    {
        // The status is all that is kept; a later readGamesWithCoreDataById returns it for any id.
        coreStatus = game->getStatus();
        return 1;
    }
    bool updateGameTitle(int, const std::string& title) override
    {
        titles.push_back(title);
        return true;
    }
    bool updateGameCharacterId(int, int faceId) override
    {
        faces.push_back(faceId);
        return true;
    }
    bool updateGameSetup(int, const std::string& figure) override
    {
        figures.push_back(figure);
        return true;
    }
    std::vector<std::string> titles;
    std::vector<int> faces;
    std::vector<std::string> figures;
};

// Filled by position in braces, so the order of the fields matters: {3, 80, 80, 4, "Oran"} is crew
// type 3, health 80, spirit 80, level 4.
struct MemberRow {
    int crewType = 3;
    int health = 80;
    int spirit = 80;
    int level = 4;
    std::string name = "Member";
};

class TurnTest : public gamedbtest::ShippedSaveTest, public KVTurnHost {
protected:
    void SetUp() override
    {
        ShippedSaveTest::SetUp();
        data.openDatabase(false);
        // The processor expects an open transaction: runTurnCheckpoint takes a save in autocommit
        // for one that lost its turn and asks for a reload.
        exec("BEGIN;");
        SetUpRowsAgain();
    }

    // The game's rows, written again after a test rolled them back.
    void SetUpRowsAgain()
    {
        // Clearing first lets this run more than once in a test without the fixed _id 1 colliding.
        exec("DELETE FROM GameData; DELETE FROM GameConfig;");
        exec("INSERT INTO GameData (_id, turn, regionId, difficult, xpScale, lvlScale, goldScale) "
             "VALUES (1, 200, 1, 3, 1.0, 1.0, 1.0);");
        exec("INSERT INTO GameConfig (_id, baseDeathChance, defeatMode, hostileIndex, combatScale, crewCombatScale) "
             "VALUES (1, 50, 1, 1.0, 1.0, 1.0);");
        // Just the pushed actions and the profile status start afresh; the other recorded lists
        // keep their contents.
        pushed.clear();
        profile.coreStatus = 0;
        // The ship comes before the crew because addMember stores shipId in each crew row.
        shipId = gamedb::createShipDatabase(db, 1, 10, 12, "Kestrel");
        gamedb::updateShipActive(db, shipId);
        captainId = addMember({1, 90, 90, 7, "Captain Vey"});
        // A failed assertion leaves this method alone, so the rest of the crew and the reload are
        // then skipped.
        ASSERT_EQ(captainId, 1) << "the captain is the first character";
        crewA = addMember({3, 80, 80, 4, "Oran"});
        crewB = addMember({2, 80, 80, 5, "Tesk"});
        reload();
    }

    void TearDown() override
    {
        // The processor reaches the databases through this host, so it goes before they close.
        turns.reset();
        data.closeDatabase();
        ShippedSaveTest::TearDown();
    }

    // Writes three linked rows: the character with health, spirit and level, the crew member that
    // points to it and to the ship, and the member's job. The id returned is that of the crew
    // member, not of the character row, and is the one getCrewMember takes.
    int addMember(const MemberRow& row)
    {
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(2);
        character->setHealth(row.health);
        character->setSpirit(row.spirit);
        character->setLevel(row.level);
        const int id = db.insertCharacter(character);
        KVEGameCharacterModel* crew = KVEGameCharacterModel::create();
        crew->setGameCharacterId(id);
        crew->setGameShipId(shipId);
        crew->setCrewTypeId(row.crewType);
        crew->setDisplayName(row.name);
        crew->setJobType(1);
        crew->setAttFortitude(25);
        crew->setAttResilience(25);
        crew->setAttStrength(25);
        crew->setAttQuickness(10);
        crew->setAttWisdom(25);
        crew->setAttCharisma(10);
        const int gameCharacterId = gamedb::insertGameCharacter(db, crew);
        // Repeats job type 1 from the crew row, at level 1 without experience.
        exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" +
             std::to_string(gameCharacterId) + ", 1, 1, 0);");
        return gameCharacterId;
    }

    // The game record and the ship figure as the map reads them now.
    void reload()
    {
        gameData = gamedb::readGameDataModel2(db, 1);
        // Filled by the figure setup; no further use is made of it here.
        int dieSides = 0;
        figure = setUpShipFigureRows(db, data, gameData->getTurn(), 96, 64, dieSides);
        ASSERT_NE(figure, nullptr);
        // Built anew on every reload, so whatever the former processor held in memory does not
        // carry over. It comes after the figure because the host hands that out.
        turns = std::make_unique<KVTurnProcessor>(*this);
        for (int id : {captainId, crewA, crewB}) {
            // A member missing from the loaded figure gives null and is passed over.
            if (KVEGameCharacterModel* m = figure->getCrewMember(id)) {
                m->setCharacterType(data.readCharacterType(m->getCharacterId()));
            }
        }
    }

    KVEGameCharacterModel* member(int id) { return figure->getCrewMember(id); }

    // KVTurnHost
    CCGGameDb* turnGameDb() override { return &db; }
    // Tests that need a real profile file override this, as the checkpoint tests do.
    KV2CoreDb* turnCoreDb() override { return &profile; }
    CCGDataDb* turnDataDb() override { return &data; }
    // Returns the present pointer, so a processor that asks again after a reload gets the new
    // model.
    KV2GameDataModel* turnGameData() override { return gameData; }
    KVMapShipSprite* turnShipFigure() override { return figure; }
    // Set by the test independently of the region, which is read from the game record.
    int turnCurrentQuadrantId() override { return currentQuadrant; }
    int turnCurrentRegionId() override { return gameData->getRegionId(); }
    // Kept but not carried out: what the action would do on the map does not happen in a test.
    void turnPushMapAction(const MapAction& action) override { pushed.push_back(action); }
    void turnPlaySound(int id) override { sounds.push_back(id); }
    void turnShowLogEntry(KVEShipsLogModel* entry, bool) override
    {
        // The three texts of an entry share one index in the three lists.
        shown.push_back(entry->getLogEntry());
        shownDetails.push_back(entry->getDetailText());
        shownHeadlines.push_back(entry->getHeadline());
    }
    void turnTrackRunTurn(int captainLevel, int difficulty, int shipTypeId, int turn) override
    {
        // Both lists grow together, one entry per hit.
        trackedTurns.push_back(turn);
        trackedHits.push_back({captainLevel, difficulty, shipTypeId, turn});
    }
    void turnRedrawForRegion(int regionId) override { redrawn.push_back(regionId); }
    // Notes the reason and reloads nothing: the models keep their values until the test calls
    // reload.
    void turnReloadFromLastCommit(const std::string& reason) override { reloads.push_back(reason); }
    void turnTellNotListed(const std::string& text) override { notListed.push_back(text); }
    void turnOpenScreen(const std::string& name) override { screens.push_back(name); }
    void turnSetTouchEnabled(bool enabled) override { touch.push_back(enabled); }
    void turnCrewHealthChanged() override { ++crewHealthTold; }
    void turnReportAchievement(int index) override { achievements.push_back(index); }

    CCGDataDb data;
    FakeProfile profile;
    KV2GameDataModel* gameData = nullptr;
    KVMapShipSprite* figure = nullptr;
    std::unique_ptr<KVTurnProcessor> turns;
    int shipId = 0;
    int captainId = 0;
    int crewA = 0;
    int crewB = 0;
    // Matches the regionId 1 written to GameData; a test that moves the ship sets it by hand.
    int currentQuadrant = 1;
    std::vector<MapAction> pushed;
    std::vector<int> sounds;
    std::vector<std::string> shown;
    std::vector<std::string> shownDetails;
    std::vector<std::string> shownHeadlines;
    std::vector<int> trackedTurns;
    // Every value of each analytics hit, in the order the hit names them.
    std::vector<std::array<int, 4>> trackedHits;
    std::vector<int> redrawn;
    std::vector<std::string> reloads;
    std::vector<std::string> notListed;
    std::vector<int> achievements;
    std::vector<std::string> screens;
    std::vector<bool> touch;
    // How often the map was told the crew's health changed (its HUD's HP).
    int crewHealthTold = 0;
};

}  // namespace turntest
