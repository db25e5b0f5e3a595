/*
 * Gives the post codes their basic story actions: game and quest states, scheduled blocks, logs,
 * standing, scores and crew fights. The game database is fetched from the host once, at
 * construction, while ranks, the ship's log and the combat data are reached through the host when
 * needed. State, contact and block lookups treat a null row and a row with id -1 alike as not
 * found. New rows are created as models, filled in and then inserted, so a later step can read
 * back what an earlier one wrote.
 */
#include "storyengine/postcodes/KVStorySteps.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/QuestState.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Scores.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlockCrewCombatModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/story/KVEQuestStateModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/story/KVESystemLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "rules/KVRandom.h"
#include "rules/KVRuleTables.h"
#include "rules/KVTextFormat.h"
#include "storyengine/KVTurnStoryHost.h"

// The language does not convert variadic arguments to fit the format, so a std::string must be
// passed as c_str(), as setUpPhase does with the quadrant's name.
std::string storyText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

KVStorySteps::KVStorySteps(KVTurnStoryHost& host) : m_host(host), m_db(host.getGameDb()) {}

int KVStorySteps::turn() const
{
    KV2GameDataModel* data = m_host.getGameData();
    // Without game data the turn counts as 0, so blocks and log lines are then dated from 0.
    return data != nullptr ? data->getTurn() : 0;
}

bool KVStorySteps::hasGameState(int stateType) const
{
    KVEGameStateModel* state = m_db->readGameState(stateType);
    return state != nullptr && state->getId() != -1;
}

// The fallback stands only for a missing state; a stored 0 is returned as 0.
int KVStorySteps::gameStateValue(int stateType, int fallback) const
{
    KVEGameStateModel* state = m_db->readGameState(stateType);
    return state != nullptr && state->getId() != -1 ? state->getStateStatus() : fallback;
}

void KVStorySteps::raiseGameState(int stateType, int amount)
{
    // The old value must be read before the delete, or each raise would start again from 0. A
    // missing state counts as 0, so raising it by -2 stores -2.
    const int old = gameStateValue(stateType, 0);
    m_db->deleteGameState(stateType);
    m_db->insertGameState(stateType, old + amount);
}

// Deleting first makes this work whether or not the state exists, and the old value is lost.
void KVStorySteps::putGameState(int stateType, int value)
{
    m_db->deleteGameState(stateType);
    m_db->insertGameState(stateType, value);
}

// Does not clear an older row of the same type first, which is what sets it apart from
// putGameState.
void KVStorySteps::insertGameState(int stateType, int value) { m_db->insertGameState(stateType, value); }

void KVStorySteps::dropGameState(int stateType) { m_db->deleteGameState(stateType); }

bool KVStorySteps::hasQuestState(int stateType) const
{
    KVEQuestStateModel* state = m_db->readQuestState(stateType);
    return state != nullptr && state->getId() != -1;
}

// The turn may lie in the future: post code 21 stores the date a block was postponed to.
void KVStorySteps::markQuestState(int stateType, int turn)
{
    m_db->deleteQuestState(stateType);
    gamedb::setQuestState(*m_db, stateType, turn);
}

void KVStorySteps::dropQuestState(int stateType) { m_db->deleteQuestState(stateType); }

void KVStorySteps::scheduleZoneBlock(int blockId, int mapZoneId, int turn)
{
    KVEGameBlockZoneModel* row = KVEGameBlockZoneModel::create();
    row->setBlockId(blockId);
    row->setMapZoneId(mapZoneId);
    row->setTurn(turn);
    gamedb::insertGameBlockZone(*m_db, row);
}

// If the block already waits for a zone, its zone and turn stay as they are. Only zone blocks are
// checked, not those tied to a contact, planet or region.
void KVStorySteps::scheduleZoneBlockOnce(int blockId, int mapZoneId, int turn)
{
    KVEGameBlockZoneModel* existing = gamedb::readGameBlockZoneByBlockId(*m_db, blockId);
    if (existing == nullptr || existing->getId() == -1) {
        scheduleZoneBlock(blockId, mapZoneId, turn);
    }
}

void KVStorySteps::scheduleContactBlock(int blockId, int gameContactId, int turn)
{
    KVEGameBlockContactModel* row = KVEGameBlockContactModel::create();
    row->setBlockId(blockId);
    row->setGameContactId(gameContactId);
    row->setTurn(turn);
    gamedb::insertGameBlockContact(*m_db, row);
}

void KVStorySteps::schedulePlanetBlock(int blockId, int mapPlanetId, int turn)
{
    KVEGameBlockPlanetModel* row = KVEGameBlockPlanetModel::create();
    row->setBlockId(blockId);
    row->setMapPlanetId(mapPlanetId);
    row->setTurn(turn);
    gamedb::insertGameBlockPlanet(*m_db, row);
}

void KVStorySteps::scheduleRegionBlock(int blockId, int regionId, int turn)
{
    m_db->insertGameBlock(blockId, regionId, turn);
}

// Works by block id alone, so a caller that wants to plan the block again must read its place and
// turn beforehand, as post codes 21 and 23 do.
void KVStorySteps::cancelBlock(int blockId)
{
    gamedb::deleteGameBlockAll(*m_db, blockId);
}

void KVStorySteps::writeSystemLog(const std::string& text, int entryTypeId, int regionId, int gameContactId)
{
    KVESystemLogModel* line = KVESystemLogModel::create();
    line->setGameTurn(turn());
    line->setLogEntry(text);
    line->setEntryTypeId(entryTypeId);
    line->setRegionId(regionId);
    line->setGameContactId(gameContactId);
    gamedb::insertSystemLog(*m_db, line);
}

void KVStorySteps::writeCaptainsLog(const std::string& text, int entryTypeId, int regionId)
{
    KVECaptainsLogModel* line = KVECaptainsLogModel::create();
    line->setRegionId(regionId);
    line->setEntryTypeId(entryTypeId);
    line->setGameTurn(turn());
    line->setLogEntry(text);
    gamedb::insertCaptainsLog(*m_db, line);
}

void KVStorySteps::writeShipsLogConflict(KVEGameConflictModel* conflict)
{
    // This log goes through the host instead of straight into the database, and the entry is built
    // from the conflict, which should have its row id by then.
    m_host.postShipsLogEntry(KVEShipsLogModel::createConflictEntry(turn(), conflict), false);
}

void KVStorySteps::changeFactionRep(int factionId, int amount)
{
    KVECharacterRankModel* rank = m_host.getCharacterRank(factionId);
    if (rank == nullptr) {
        return;
    }
    if (amount >= 0) {
        rank->addRep(amount);
    } else {
        // loseRep takes the size of the loss as a positive number, so -5 arrives as 5. An amount
        // of 0 goes to addRep, and the rank is saved either way.
        rank->loseRep(-amount);
    }
    gamedb::updateCharacterRank(*m_db, rank);
}

void KVStorySteps::changeContactRep(int storyContactId, int amount)
{
    KVEGameContactModel* byStory = gamedb::readGameContactByStoryId(*m_db, storyContactId);
    if (byStory == nullptr || byStory->getId() == -1) {
        return;
    }
    // The first lookup only turns the story id into a row id; the change is made and saved on this
    // second read.
    KVEGameContactModel* contact = gamedb::readGameContact(*m_db, byStory->getId());
    if (contact == nullptr || contact->getId() == -1) {
        return;
    }
    if (amount >= 0) {
        contact->addContactRep(amount);
    } else {
        contact->reduceContactRep(-amount);
    }
    gamedb::updateGameContact(*m_db, contact);
}

void KVStorySteps::countScore(int scoreType)
{
    KVEGameScoreModel* score = gamedb::readGameScore(*m_db, scoreType);
    score->setScoreValue(score->getScoreValue() + 1);
    // Saved before the host is told, so anything that reacts to the change finds the new value in
    // the database.
    gamedb::saveGameScore(*m_db, score);
    m_host.scoreDidChange(score);
}

int KVStorySteps::stageCrewFight(int crewFightId, int missionStepId)
{
    CCGDataDb* data = m_host.getDataDb();
    KVEBlockCrewCombatModel* row = data->readBlockCrewCombat(crewFightId);
    if (row == nullptr) {
        // A fight id without data gets a blank row, so a pending combat is still created, with the
        // model's default values.
        row = KVEBlockCrewCombatModel::create();
    }
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(2);
    pending->setMissionStepId(missionStepId);
    pending->setCombatFactionId(row->getFactionId());
    pending->setCombatTurn(1);
    pending->setAiType(row->getCrewTypeId());
    pending->setPreBlockId(row->getPreBlockId());
    pending->setWinBlockId(row->getWinBlockId());
    pending->setLossBlockId(row->getLossBlockId());
    // The pending combat is inserted first because its id ties the crew created below to this
    // fight.
    const int pendingId = gamedb::insertGameCombatPending(*m_db, pending);
    // The enemy crew's level starts from the host's base level and is adjusted by the fight row's
    // percent modifier.
    const int level = scaleByPercentModifier(row, m_host.combatBaseLevel());
    m_db->createCombatCrew(data, row->getCrewTypeId(), row->getFactionId(), level, pendingId, 0, false, std::string());
    return pendingId;
}
