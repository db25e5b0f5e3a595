// The two-zone arc: a contact an earlier block chose (game state 2083) takes
// on a scripted goal over two zones near the ship; progress is counted
// (game state 2086) until success (game state 2085), which rewards the
// contact and stirs both zones, or the arc is abandoned.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcContactPlan.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Twelve years of turns.
constexpr int kTwoZonesQuestDelay = 6240;
constexpr int kTwoZonesRumorLength = 562;
constexpr int kTwoZonesShortageRumor = 1;

// The contact of game state 2083; null (with a log line) when the state or
// the contact is gone.
KVEGameContactModel* twoZonesContact(KVStorySteps& steps, int code)
{
    if (!steps.hasGameState(2083)) {
        return nullptr;
    }
    const int rowId = steps.gameStateValue(2083, 0);
    KVEGameContactModel* contact = gamedb::readGameContact(steps.db(), rowId);
    if (contact == nullptr || contact->getId() == -1) {
        sg::SGLog("story %d: skipped, the arc's contact %d does not exist", code, rowId);
        return nullptr;
    }
    return contact;
}

// One of the two zones: a zone of a faction drawn from those near the ship,
// kept in the game state. Nothing is kept when no zone passes.
void twoZonesPick(KVStoryArcs& arcs, sg::SGArray* factions, int stateType)
{
    auto* faction = static_cast<KVEMapFactionModel*>(factions->randomObject());
    KVEMapZoneModel* zone = KVZonePicker(arcs.host()).pickRandomZone(faction->getId(), -9, 0, -1);
    if (!arcZoneExists(zone)) {
        sg::SGLog("story 2080: no zone of faction %d for game state %d", faction->getId(), stateType);
        return;
    }
    arcs.steps().insertGameState(stateType, zone->getId());
}

void twoZonesBegin(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVEGameContactModel* contact = twoZonesContact(steps, 2080);
    if (contact == nullptr) {
        return;
    }
    contact->setMissionGoalType(4);
    contact->setMissionGoalId(2081);
    contact->setStoryContactId(2090);
    gamedb::updateGameContact(db, contact);

    KVEMapQuadrantModel* quadrant = arcs.host().getCurrentQuadrant();
    sg::SGArray* factions = quadrant != nullptr && quadrant->getId() != -1
                                ? gamedb::readMapFactionsByDistance(db, quadrant->getId(), 2)
                                : nullptr;
    for (unsigned int i = factions != nullptr ? factions->count() : 0; i > 0; --i) {
        if (static_cast<KVEMapFactionModel*>(factions->objectAtIndex(i - 1))->getId() > 9) {
            factions->removeObjectAtIndex(i - 1);
        }
    }
    if (factions == nullptr || factions->count() == 0) {
        // Only the great factions set such goals; with none near, the arc
        // runs without its two zones (its close steps skip them).
        sg::SGLog("story 2080: no great faction within two jumps, the arc's zones are left unset");
    } else {
        twoZonesPick(arcs, factions, 2092);
        twoZonesPick(arcs, factions, 2093);
    }
    const int due = steps.turn() + kTwoZonesQuestDelay;
    steps.markQuestState(2092, due);
    steps.markQuestState(2093, due);
    steps.markQuestState(2097, due);
}

// Success: the arc's goal is reached and the success quest opens.
void twoZonesMarkSuccess(KVStorySteps& steps)
{
    steps.insertGameState(2085, 1);
    steps.dropQuestState(2096);
    steps.db().insertQuestState(2096);
    steps.dropQuestState(2097);
}

// A zone of the arc: its old rumour gives way to a known shortage, and its
// economy starts afresh. A zone no longer on the map gets nothing: rumours
// end through their zone, so one there would never end and would count
// against the galaxy's rumours for good.
void twoZonesStir(KVStorySteps& steps, int zoneId)
{
    CCGGameDb& db = steps.db();
    if (!arcZoneExists(gamedb::readMapZone(db, zoneId))) {
        sg::SGLog("story 2085: rumour skipped, zone %d does not exist", zoneId);
        return;
    }
    if (gamedb::countRumorZonesInZone(db, zoneId) > 0) {
        KVERumorZoneModel* old = gamedb::readRumorZoneByZone(db, zoneId);
        gamedb::deleteRumorZone(db, old->getId());
    }
    const int turn = steps.turn();
    KVERumorZoneModel* rumor = KVERumorZoneModel::create();
    rumor->setMapZoneId(zoneId);
    rumor->setRumorType(kTwoZonesShortageRumor);
    rumor->setCharacterKnows(1);
    rumor->setTurnStarted(turn);
    rumor->setTurnEnding(turn + kTwoZonesRumorLength);
    gamedb::insertRumorZone(db, rumor);
    gamedb::deleteGameZoneEconByMapZone(db, zoneId);
}

void twoZonesSucceed(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    steps.dropQuestState(2096);
    steps.dropQuestState(2097);
    KVEGameContactModel* contact = twoZonesContact(steps, 2085);
    if (contact == nullptr) {
        return;
    }
    contact->setMissionGoalType(0);
    contact->setMissionGoalId(0);
    contact->addInfluence(20);
    contact->setContactId(38);
    gamedb::updateGameContact(db, contact);
    steps.cancelBlock(2082);
    for (int stateType : {2092, 2093}) {
        if (steps.hasGameState(stateType)) {
            twoZonesStir(steps, steps.gameStateValue(stateType, 0));
        }
    }
}

}  // namespace

bool runArcTwoZones(KVStoryArcs& arcs, int code, int codeArg)
{
    (void)codeArg;
    KVStorySteps& steps = arcs.steps();
    switch (code) {
    case 2080:
        twoZonesBegin(arcs);
        return true;
    case 2083: {
        if (steps.hasGameState(2097)) {
            return true;
        }
        if (!steps.hasGameState(2086)) {
            steps.putGameState(2086, 1);
            return true;
        }
        const int progress = steps.gameStateValue(2086, 0);
        if (progress >= 4 && steps.hasGameState(2087)) {
            twoZonesMarkSuccess(steps);
        }
        steps.putGameState(2086, progress + 1);
        return true;
    }
    case 2084:
        steps.insertGameState(2087, 1);
        if (steps.gameStateValue(2086, 0) >= 5 && steps.hasGameState(2086)) {
            steps.putGameState(2085, 1);
        }
        return true;
    case 2085:
        twoZonesSucceed(arcs);
        return true;
    case 2089:
        if (KVEGameContactModel* contact = twoZonesContact(steps, 2089)) {
            contact->setMissionGoalType(0);
            contact->setMissionGoalId(0);
            gamedb::updateGameContact(steps.db(), contact);
        }
        gamedb::deleteGameMissionByType(steps.db(), 2084);
        for (int quest : {2092, 2093, 2096, 2097}) {
            steps.dropQuestState(quest);
        }
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcTwoZones()
{
    return {{"Block2", 2082}, {"Contact", 38}};
}
