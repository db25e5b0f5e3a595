// Commands of the region map: screens queued as map actions, the escape
// menu's checkpoint, the combat router and the start of a ship combat.
#include <algorithm>

#include <sqlite3.h>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "turn/KVTurnProcessor.h"

namespace {

MapAction mapCommandAction(int type, int first, int second, int third, int fourth, int fifth, int sixth)
{
    MapAction action = MapAction::ofType(type);
    action.firstId = first;
    action.secondId = second;
    action.thirdId = third;
    action.fourthId = fourth;
    action.fifthId = fifth;
    action.sixthId = sixth;
    return action;
}

// The fuel spent goes to the save with the figure, so that the HUD, which
// shows the figure, shows what the save holds.
void spendShipFuel(CCGGameDb* db, KVMapShipSprite* figure, int cost)
{
    if (figure == nullptr || figure->getGameShip() == nullptr) {
        return;
    }
    KVEGameShipModel* ship = figure->getGameShip();
    ship->setFuel(std::max(0, ship->getFuel() - cost));
    if (db != nullptr) {
        gamedb::updateGameShipCombat(*db, ship);
    }
}

}  // namespace

void KVTurnProcessor::queueShipStatus()
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    if (figure != nullptr) {
        m_host.turnPushMapAction(mapCommandAction(maptype::kShipStatus, figure->getFigureId(), -1, -1, -1, -1, -1));
    }
}

void KVTurnProcessor::queueGalacticMap()
{
    m_host.turnPushMapAction(mapCommandAction(maptype::kGalacticMap, 0, 0, -1, -1, 0, 0));
}

void KVTurnProcessor::queueWorldList()
{
    m_host.turnPushMapAction(mapCommandAction(maptype::kAtlas, m_host.turnCurrentQuadrantId(), 0, -1, -1, 0, 0));
}

void KVTurnProcessor::queueRankList()
{
    m_host.turnPushMapAction(mapCommandAction(maptype::kFactions, m_host.turnCurrentQuadrantId(), 0, -1, -1, 0, 0));
}

void KVTurnProcessor::queueCrewList()
{
    m_host.turnPushMapAction(mapCommandAction(maptype::kCrewManifest, 0, 0, -1, -1, 0, 0));
}

void KVTurnProcessor::startPendingCombat(int /*unused*/)
{
    if (gamedb::countGameCombatPending(*m_host.turnGameDb()) > 0) {
        m_host.turnSetTouchEnabled(false);
        m_host.turnOpenScreen("combat router");
    }
}

int KVTurnProcessor::startShipCombat(int combatShipId, int hostilityIndex, int aiType, int combatState,
                                     bool queueStart)
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    spendShipFuel(m_host.turnGameDb(), figure,
                  figure != nullptr && figure->getEngine() != nullptr ? figure->getEngine()->getCombatFuelCost() : 0);
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(1);
    pending->setCombatState(combatState);
    pending->setCombatShipId(combatShipId);
    pending->setCombatRange(5);
    pending->setCombatTurn(0);
    pending->setHostilityIndex(hostilityIndex);
    pending->setAiType(aiType);
    pending->setResTypeId(0);
    const int pendingId = gamedb::insertGameCombatPending(*m_host.turnGameDb(), pending);
    countScore(15);
    if (aiType == 50 || aiType == 51) {
        countScore(34);
    }
    if (!runTurnCheckpoint()) {
        // The fight's own steps go on from here (a banner, the router, the
        // landing's costs): they are stopped as by any failed write.
        throw CppSQLite3Exception(SQLITE_ABORT, "the save lost its play before the ship combat could start", 0,
                                  m_host.turnGameDb()->getDatabasePath());
    }
    if (queueStart) {
        m_host.turnPushMapAction(MapAction::ofType(maptype::kPendingCombat));
    }
    return pendingId;
}

void KVTurnProcessor::shiftLandingInterruptTurn(int amount)
{
    m_landingInterruptTurn = std::max(2, m_landingInterruptTurn + amount);
}
