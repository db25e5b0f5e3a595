#include <algorithm>

#include "combat/KVEnemyGeneration.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Stash.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

// The close of the 4100 threads with the long time skip, the caches hidden in
// stashes, the ambush by two ships of one faction, and the contact and the
// standing the story needs afterwards.

namespace {

constexpr int kTimeSkipContactState = 4102;
constexpr int kTimeSkipAmbushFaction = 4231;
constexpr int kTimeSkipYears = 2520;
constexpr int kTimeSkipAmbushWin = 4226;
constexpr int kTimeSkipAmbushOther = 4227;

// The contact whose row id game state 4102 holds; null (logged) when the
// state names no contact.
KVEGameContactModel* timeSkipArcContact(KVStorySteps& steps, const char* step)
{
    const int id = steps.gameStateValue(kTimeSkipContactState, 0);
    KVEGameContactModel* contact = gamedb::readGameContact(steps.db(), id);
    if (contact == nullptr || contact->getId() == -1) {
        sg::SGLog("story: %s skipped, contact %d does not exist", step, id);
        return nullptr;
    }
    return contact;
}

// The arc's contact keeps at least 5 personal rep.
void timeSkipRepFloor(KVStorySteps& steps)
{
    if (!steps.hasGameState(kTimeSkipContactState)) {
        return;
    }
    KVEGameContactModel* contact = timeSkipArcContact(steps, "reputation floor");
    if (contact != nullptr && contact->getContactRep() < 5) {
        contact->setContactRep(5);
        gamedb::updateGameContact(steps.db(), contact);
    }
}

void timeSkipCancel(KVStorySteps& steps, std::initializer_list<int> blocks, int questState)
{
    for (int block : blocks) {
        steps.cancelBlock(block);
    }
    steps.dropQuestState(questState);
}

void timeSkipClose4104(KVStorySteps& steps) { timeSkipCancel(steps, {4105, 4106, 4107, 4111, 4118}, 4100); }
void timeSkipClose4107(KVStorySteps& steps) { timeSkipCancel(steps, {4148, 4149, 4150, 4151, 4142, 4160}, 4102); }
void timeSkipClose4109(KVStorySteps& steps) { timeSkipCancel(steps, {4161, 4171, 4162}, 4103); }

// Years pass at once: the galaxy moves on pass by pass, and a deep grudge of
// the arc contact's faction may soften (in the map's kept standing only).
void timeSkipPassYears(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    KV2GameDataModel* data = arcs.host().getGameData();
    data->setTurn(data->getTurn() + kTimeSkipYears);
    steps.db().updateGameData(data);
    KVECharacterRankModel* rank = nullptr;
    if (steps.hasGameState(kTimeSkipContactState)) {
        if (KVEGameContactModel* contact = timeSkipArcContact(steps, "softening of the standing")) {
            rank = arcs.host().getCharacterRank(contact->getFactionId());
        }
    }
    // Every pass takes at least 151 turns, so the loop ends within 17 passes.
    int remaining = kTimeSkipYears;
    do {
        arcs.host().updateGalaxy();
        remaining -= 150 + rollDie(150);
        if (rank != nullptr && rank->getRep() < -30 && coinFlip()) {
            rank->addRep(5);
        }
    } while (remaining > 0);
    timeSkipClose4109(steps);
}

// In no zone the cache goes to zone 0 all the same.
void timeSkipStashHere(KVStoryArcs& arcs, int count)
{
    const int zoneId = std::max(0, arcs.host().currentZoneId());
    KVEStashCargoModel* stash = KVEStashCargoModel::create();
    stash->setMapZoneId(zoneId);
    stash->setCargoCost(0);
    stash->setCargoCount(count);
    stash->setCargoFactionId(50);
    stash->setCargoTypeId(51);
    stash->setCreatedTurn(arcs.steps().turn());
    gamedb::insertStashCargo(arcs.steps().db(), stash);
}

// The stored faction, else a random one; the die is rolled either way.
int timeSkipFaction(KVStorySteps& steps, int stateType)
{
    const bool stored = steps.hasGameState(stateType);
    const int value = steps.gameStateValue(stateType, 0);
    const int rolled = rollDie(9);
    return stored ? value : rolled;
}

void timeSkipPendingShip(KVStoryArcs& arcs, int factionId, bool withBlocks)
{
    CCGGameDb& db = arcs.steps().db();
    const int shipId = createCombatShip(db, 4, factionId, arcs.host().combatBaseLevel() + 2, false, 0, "", "");
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(1);
    pending->setCombatState(0);
    pending->setCombatShipId(shipId);
    pending->setCombatRange(5);
    pending->setCombatTurn(0);
    pending->setHostilityIndex(-5);
    pending->setCombatFactionId(factionId);
    pending->setAiType(4);
    pending->setResTypeId(0);
    pending->setWinBlockId(withBlocks ? kTimeSkipAmbushWin : 0);
    pending->setDrawBlockId(withBlocks ? kTimeSkipAmbushOther : 0);
    pending->setLossBlockId(withBlocks ? kTimeSkipAmbushOther : 0);
    gamedb::insertGameCombatPending(db, pending);
}

void timeSkipAmbush(KVStoryArcs& arcs, bool withCache)
{
    KVStorySteps& steps = arcs.steps();
    const int faction = timeSkipFaction(steps, kTimeSkipAmbushFaction);
    timeSkipPendingShip(arcs, faction, true);
    timeSkipPendingShip(arcs, faction, false);
    if (!withCache) {
        return;
    }
    KVEMapZoneModel* zone = KVZonePicker(arcs.host()).pickRandomZone(0, 9, 0, -1);
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("story: the ambush's cache skipped, no zone was found");
        return;
    }
    KVEStashCargoModel* stash = KVEStashCargoModel::create();
    stash->setMapZoneId(zone->getId());
    stash->setCargoCost(0);
    const int count = 40 + rollDie(8);
    stash->setCargoCount(count);
    stash->setCargoFactionId(rollDie(9));
    stash->setCargoTypeId(47);
    stash->setCreatedTurn(steps.turn());
    gamedb::insertStashCargo(steps.db(), stash);
}

void timeSkipPlaceContact(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    const int faction = timeSkipFaction(steps, 4234);
    // The stored zone, else the ship's (0 in no zone); the contact is placed
    // there whether or not the map has that zone.
    const int zoneId = steps.gameStateValue(4235, std::max(0, arcs.host().currentZoneId()));
    const int id = arcs.host().createContact(1, faction, zoneId, "Mireth Kaul", 1);
    // The read joins the contact's zone: a contact in a zone the map lacks
    // is not read back and keeps what it was made with.
    KVEGameContactModel* contact = gamedb::readGameContact(steps.db(), id);
    if (contact == nullptr || contact->getId() == -1) {
        sg::SGLog("story: contact %d placed in zone %d, which the map lacks; it is left as made", id, zoneId);
        return;
    }
    contact->setFaceId(2);
    contact->setContactRep(42);
    contact->setInfluenceScore(48);
    contact->setInfluenceScoreMax(72);
    contact->setCharacterKnows(1);
    gamedb::updateGameContact(steps.db(), contact);
}

}  // namespace

bool runArcTimeSkip(KVStoryArcs& arcs, int code, int /*codeArg*/)
{
    KVStorySteps& steps = arcs.steps();
    switch (code) {
    case 4104:
        timeSkipClose4104(steps);
        return true;
    case 4105:
        timeSkipRepFloor(steps);
        timeSkipClose4104(steps);
        return true;
    case 4106:
        timeSkipRepFloor(steps);
        timeSkipClose4107(steps);
        return true;
    case 4107:
        timeSkipClose4107(steps);
        return true;
    case 4109:
        timeSkipClose4109(steps);
        return true;
    case 4110:
        timeSkipPassYears(arcs);
        return true;
    case 4207:
        gamedb::deleteGameMissionByType(steps.db(), 4200);
        return true;
    case 4208:
        timeSkipStashHere(arcs, 86 + rollDie(50));
        return true;
    case 4209:
        timeSkipStashHere(arcs, 40 + rollDie(20));
        return true;
    case 4220:
        timeSkipAmbush(arcs, true);
        return true;
    case 4221:
        timeSkipAmbush(arcs, false);
        return true;
    case 4222:
        timeSkipPlaceContact(arcs);
        return true;
    case 4223:
        steps.addFactionRep(timeSkipFaction(steps, kTimeSkipAmbushFaction), 20);
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcTimeSkip()
{
    KVArcReferences refs = {{"Contact", 1}};
    for (int block : {4105, 4106, 4107, 4111, 4118, 4148, 4149, 4150, 4151, 4142, 4160, 4161, 4171, 4162,
                      kTimeSkipAmbushWin, kTimeSkipAmbushOther}) {
        refs.emplace_back("Block2", block);
    }
    return refs;
}
