// The turn checkpoint: the save stays inside one open transaction while the
// game runs, and everything played since the last checkpoint becomes
// permanent here. The profile's turn follows the save's, never leads it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "db/DbFiles.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/TravelPath.h"
#include "db/sqlite/CppSQLite3.h"
#include "director/SGLog.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEGamePathStepModel.h"
#include "turn/KVTurnProcessor.h"

namespace {
// The crew status of a character who died.
constexpr int kDeadStatus = 5;
}  // namespace

bool KVTurnProcessor::checkTransactionLost(const std::string& what)
{
    CppSQLite3DB* save = m_host.turnGameDb()->getDb();
    if (save == nullptr || !save->isAutoCommit()) {
        return false;
    }
    // SQLite ends the transaction itself on some failures (a full disk, an
    // I/O error, a lost lock) and rolls the whole turn back; carrying on as
    // if saved would lose the turn silently at the next checkpoint.
    const std::string reason = "The save lost what was played since then (SQLite ended its open transaction at the " +
                               what + "): nothing of it was kept.";
    sg::SGLog("%s The game returns to its last checkpoint.", reason.c_str());
    m_host.turnReloadFromLastCommit(reason);
    return true;
}

void KVTurnProcessor::commitSaveTransaction()
{
    CCGGameDb* db = m_host.turnGameDb();
    CppSQLite3DB* save = db->getDb();
    // The play held for a game made again keeps its transaction open for it.
    if (KVESaveRollbackWatch::stepsHeld(*save)) {
        return;
    }
    if (!save->isAutoCommit()) {
        // A commit into a folder another stands in place of fails part way
        // (its journal is looked for in the new folder) and SQLite drops the
        // whole play: refused first, with the transaction kept for the undo.
        dbfiles::requireStillOpened(db->getDatabasePath());
        // Another program reading the save keeps the play pending: the game
        // stands still, told who holds it, until the commit goes.
        if (!db->commitSave()) {
            m_host.turnCommitHeld();
        }
        return;
    }
    checkTransactionLost("commit");
    if (save->isAutoCommit()) {
        save->execDML("begin transaction");
        KVESaveRollbackWatch::committed(*save);
    }
}

bool KVTurnProcessor::runTurnCheckpoint()
{
    CCGGameDb* db = m_host.turnGameDb();
    // Held, the game's record in memory is no longer the save's to write.
    if (db->getDb() != nullptr && KVESaveRollbackWatch::stepsHeld(*db->getDb())) {
        return false;
    }
    if (checkTransactionLost("turn checkpoint")) {
        return false;
    }
    KV2GameDataModel* data = m_host.turnGameData();
    CppSQLite3DB& save = *db->getDb();
    std::string captainFigure;
    try {
        // A save overwritten from outside is not committed into.
        dbfiles::requireNotOverwritten(save, db->getDatabasePath());
        // The captain's figure for the profile's copy, made from the save as
        // this commit keeps it: read before the commit, so that what it
        // reads of the static data holds no lock on it into the play after.
        captainFigure = m_host.turnCaptainFigure();
        KVESaveRollbackWatch::checkpointBegins(save);
        // The game's record as memory holds it is written as a step of its
        // own: refused, it is undone, and the game is made again from the
        // save and says why, as after any refused step.
        gamedb::runUnderSavepoint(save, "turn_checkpoint", [db, data] { db->updateGameData(data); });
        commitSaveTransaction();
        if (db->commitPending()) {
            // Nothing of it stands yet: what follows a checkpoint (the
            // profile's copy of the turn) waits for the commit. The game
            // goes on as the play left it, standing still under the box;
            // only a way out of the game asks first (playWaitsToBeSaved).
            KVESaveRollbackWatch::checkpointFailed(save);
            m_turnAwaitsCommit = true;
            m_figureAwaitingCommit = captainFigure;
            return true;
        }
    } catch (const CppSQLite3Exception& failure) {
        KVESaveRollbackWatch::checkpointFailed(save);
        checkTransactionLost("turn checkpoint: " + failure.detail());
        throw;
    } catch (...) {
        KVESaveRollbackWatch::checkpointFailed(save);
        throw;
    }
    m_turnAwaitsCommit = false;
    afterTurnCommitted(*db, *data, captainFigure);
    return true;
}

void KVTurnProcessor::heldCommitWent()
{
    if (!std::exchange(m_turnAwaitsCommit, false)) {
        return;
    }
    afterTurnCommitted(*m_host.turnGameDb(), *m_host.turnGameData(), std::exchange(m_figureAwaitingCommit, {}));
}

void KVTurnProcessor::afterTurnCommitted(CCGGameDb& db, KV2GameDataModel& data, const std::string& captainFigure)
{
    // Only once the turn is committed does the profile show it. Its file
    // made read-only since it was opened still takes the game's writes
    // through the open connection: the player learns it here, not only once
    // the game is left.
    if (KV2CoreDb* core = m_host.turnCoreDb()) {
        recordProfileTurn(*core, db, data.getTurn(), captainFigure);
        if (const std::optional<KVDamagedProfile> readOnly = core->rightsLostWhileOpen()) {
            m_host.turnTellProfileNotice(*readOnly);
        }
    }
    KVMapShipSprite* figure = m_host.turnShipFigure();
    const int level = figure != nullptr && figure->getCaptain() != nullptr ? figure->getCaptain()->getLevel() : 0;
    const int shipType = figure != nullptr && figure->getGameShip() != nullptr ? figure->getGameShip()->getShipTypeId() : 0;
    m_host.turnTrackRunTurn(level, data.getDifficult(), shipType, data.getTurn());
}

void KVTurnProcessor::recordProfileTurn(KV2CoreDb& core, CCGGameDb& save, int turn, const std::string& figure)
{
    // The game is committed by now and stands whatever the profile says:
    // only the captains' list's copy of the career is left behind when the
    // profile refuses it. Its write is undone there as a step of the
    // profile's own, the player is told, and the next checkpoint writes the
    // career again. The copy is the committed save's, and holds everything
    // the list draws of the career, so that whatever the profile refused
    // since the last checkpoint (a name, a level, the captain's look and
    // face) is caught up with it.
    const int gameId = save.getSlotNumber();
    std::vector<int> caughtUp;
    auto writeCareer = [this, &core, &save, &figure, &caughtUp, gameId, turn] {
        core.updateGameTurn(gameId, turn);
        KVECoreDataModel* career = core.readGamesWithCoreDataById(gameId);
        KVEGameCharacterModel* captain = gamedb::readGameCharacter(save, 1);
        KVEGameShipModel* ship = gamedb::readGameShipActive(save);
        if (career == nullptr || career->getId() == -1 || captain == nullptr || captain->getId() == -1) {
            return;
        }
        career->setTurn(turn);
        career->setLevel(captain->getLevel());
        career->setStatus(captain->getStatus() == kDeadStatus ? 1 : 0);
        if (ship != nullptr && ship->getId() != -1) {
            career->setShipId(ship->getShipTypeId());
            career->setShipName(ship->getDisplayName());
        }
        core.updateCoreData(career);
        core.updateGameTitle(gameId, captain->getDisplayName());
        core.updateGameCharacterId(gameId, captain->getFaceId());
        if (!figure.empty()) {
            core.updateGameSetup(gameId, figure);
        }
        // An unlock the profile refused when its award was won.
        for (int lockId : unlocksEarnedInSave(save)) {
            if (core.isUnlocked(lockId) == 0) {
                KVEUnlock2Model* unlock = KVEUnlock2Model::create();
                unlock->setLockId(lockId);
                unlock->setGameId(gameId);
                unlock->setUnlockTypeId(1);
                core.insertUnlock(unlock);
                caughtUp.push_back(lockId);
            }
        }
    };
    try {
        CppSQLite3DB* profile = core.getDb();
        if (profile != nullptr && profile->isOpen()) {
            gamedb::runUnderSavepoint(*profile, "profile_turn", writeCareer);
        } else {
            // A profile held without a connection of its own.
            writeCareer();
        }
        for (int lockId : caughtUp) {
            m_host.turnReportAchievement(lockId);
        }
    } catch (const CppSQLite3Exception& refused) {
        // The career's copy is read from the save: a failure of the save's
        // met there is the save's, and goes to its takers.
        if (CppSQLite3DB* own = save.getDb();
            own != nullptr && !refused.file().empty() && refused.file() == own->path()) {
            throw;
        }
        const std::string reason = profileReasonOf(refused);
        sg::SGLog("The profile did not take the turn of the committed game: %s", refused.what());
        m_host.turnTellNotListed(std::string(kTurnNotListedText) +
                                 (reason.empty() ? "the profile met an error" : reason));
    }
}

std::string KVTurnProcessor::profileReasonOf(const std::exception& refused)
{
    const auto* error = dynamic_cast<const CppSQLite3Exception*>(&refused);
    if (error != nullptr && !error->notAFile().empty()) {
        return dbfiles::notAFileNotice(error->notAFile());
    }
    return KVESaveRollbackWatch::reasonOf(refused);
}

bool KVTurnProcessor::hasPendingCombat()
{
    return gamedb::countGameCombatPending(*m_host.turnGameDb()) > 0;
}

void KVTurnProcessor::arriveInQuadrant(int regionId, int tileX, int tileY)
{
    m_host.turnSetTouchEnabled(false);
    try {
        arriveAndCommit(regionId, tileX, tileY);
    } catch (...) {
        // Input comes back on, or the screen that asked could not be left.
        m_host.turnSetTouchEnabled(true);
        throw;
    }
    try {
        m_host.turnRedrawForRegion(regionId);
    } catch (...) {
        m_host.turnSetTouchEnabled(true);
        throw;
    }
    m_host.turnSetTouchEnabled(true);
    MapAction banner = MapAction::ofType(maptype::kBanner);
    banner.firstId = 1;
    m_host.turnPushMapAction(banner);
}

void KVTurnProcessor::arriveAndCommit(int regionId, int tileX, int tileY)
{
    CCGGameDb* db = m_host.turnGameDb();

    const int leftQuadrantId = m_host.turnCurrentQuadrantId();
    KVEGamePathStepModel* next = gamedb::readGamePathStep(*db);
    if (next->getQuadrantId() == regionId) {
        gamedb::deleteGamePathStep(*db, next->getId());
    } else if (next->getId() != -1) {
        KVEGamePathStepModel* dest = gamedb::readGamePathDest(*db);
        int targetQuadrantId = dest->getQuadrantId();
        if (targetQuadrantId <= 0 && dest->getWorldId() > 0) {
            // A course to a world ends in a row without a quadrant: the world
            // lies in the last quadrant of the course, or in the quadrant just
            // left when the course held the world alone.
            sg::SGArray* steps = gamedb::readGamePathSteps(*db);
            targetQuadrantId = leftQuadrantId;
            for (unsigned int i = 0; steps != nullptr && i < steps->count(); ++i) {
                auto* step = static_cast<KVEGamePathStepModel*>(steps->objectAtIndex(i));
                if (step->getQuadrantId() > 0) {
                    targetQuadrantId = step->getQuadrantId();
                }
            }
        }
        const int worldId = dest->getWorldId();
        gamedb::purgeGamePathSteps(*db);
        buildQuadrantPath(targetQuadrantId, worldId, regionId);
    }

    KV2GameDataModel* data = m_host.turnGameData();
    data->setRegionId(regionId);
    KVMapShipSprite* figure = m_host.turnShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (ship != nullptr) {
        ship->setTileX(tileX);
        ship->setTileY(tileY);
        figure->setTileX(tileX);
        figure->setTileY(tileY);
    }
    updateGalaxy();
    db->updateGameData(data);
    if (ship != nullptr) {
        gamedb::updateShipPosition(*db, ship->getId(), ship->getTileX(), ship->getTileY(), ship->getFacingDir(),
                                   ship->getFuel());
        gamedb::updateShipDestination(*db, ship->getId(), -1, -1);
    }
    gamedb::purgeGameZoneEcon(*db, data->getTurn() - 200);
    commitSaveTransaction();
}
