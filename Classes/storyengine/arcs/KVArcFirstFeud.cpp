#include <algorithm>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

// The first house feud: the envoy 6000 offers the inheritance mission 5000,
// the heir 5001 takes it over, the arc is paced over years by scheduled
// blocks and quest states, and the bombing of a research station is news
// across the galaxy.

namespace {

constexpr int kFeudHeir = 5001;
constexpr int kFeudRival = 5004;
constexpr int kFeudEnvoy = 6000;
constexpr int kFeudMission = 5000;
constexpr int kFeudSecondMission = 5001;
constexpr int kFeudYear = 520;

// The heir's zone, or 0 (logged) when the heir or the zone is missing.
int feudHeirZone(KVStorySteps& steps, const char* step)
{
    KVEGameContactModel* heir = steps.storyContactOrLog(kFeudHeir, step);
    if (heir == nullptr) {
        return 0;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(steps.db(), heir->getMapZoneId());
    if (zone->getId() == -1) {
        sg::SGLog("story: %s skipped, zone %d does not exist", step, heir->getMapZoneId());
        return 0;
    }
    return zone->getId();
}

// Plots the course to the zone when it exists; the travel step runs on
// whatever course is plotted.
void feudSetOut(KVStoryArcs& arcs, int mapZoneId)
{
    if (mapZoneId > 0) {
        arcs.host().buildPathToZone(mapZoneId);
    } else {
        sg::SGLog("story: no course plotted, the destination zone does not exist");
    }
    arcs.host().startNavigation(false);
}

// The heir's row with a new mission goal (and rep change), written back.
void feudHeirGoal(KVStorySteps& steps, int goalId, int repLoss)
{
    KVEGameContactModel* heir = steps.storyContactOrLog(kFeudHeir, "mission goal of contact 5001");
    if (heir == nullptr) {
        return;
    }
    if (repLoss > 0) {
        heir->reduceContactRep(repLoss);
    }
    heir->setMissionGoalType(4);
    heir->setMissionGoalId(goalId);
    gamedb::updateGameContact(steps.db(), heir);
}

void feudWithdrawMission(KVStorySteps& steps)
{
    gamedb::deleteGameMissionByType(steps.db(), kFeudMission);
    steps.cancelBlock(5003);
    steps.cancelBlock(5017);
}

// The story contact's row, or the empty model (_id -1, every column 0) when
// it does not exist: the arc goes on with it, its writes changing no row.
KVEGameContactModel* feudStoryContact(CCGGameDb& db, int storyContactId)
{
    return gamedb::readGameContact(db, gamedb::lookupGameContactByStoryId(db, storyContactId));
}

void feudEnvoyOffer(KVStoryArcs& arcs)
{
    // Without the envoy the mission is made for contact row 0, which the
    // mission factory takes as a mission of no contact.
    const int envoyId = gamedb::lookupGameContactByStoryId(arcs.steps().db(), kFeudEnvoy);
    // Only generated: the captain has yet to take it.
    if (arcs.host().generateScriptedMission(kFeudMission, envoyId) <= 0) {
        sg::SGLog("story: mission 5000 for contact %d was not made", envoyId);
    }
}

void feudHeirTakesOver(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    // Row 0 when the heir is missing: the mission is still made, as one of
    // no contact.
    steps.offerScriptedMission(kFeudMission, gamedb::lookupGameContactByStoryId(db, kFeudHeir));
    const int envoyId = gamedb::lookupGameContactByStoryId(db, kFeudEnvoy);
    KVEGameContactModel* envoy = envoyId != 0 ? gamedb::readGameContact(db, envoyId) : nullptr;
    if (envoy != nullptr && envoy->getId() != -1) {
        arcs.host().removeContact(envoy);
    }
    feudSetOut(arcs, feudHeirZone(steps, "course to contact 5001"));
    arcs.host().refreshMapMarks();
}

void feudPaceBlocks(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    const int turn = steps.turn();
    steps.scheduleRegionBlock(5017, -1, -1);
    steps.scheduleZoneBlock(5016, -1, turn + 400);
    // In the heir's zone as its row holds it (0 without the heir: a block of a
    // zone no ship enters is kept but never falls due). An heir of no place
    // (zone -1) also gets zone 0, since a zone block reads -1 as any zone.
    steps.scheduleZoneBlock(5063, std::max(0, feudStoryContact(steps.db(), kFeudHeir)->getMapZoneId()), -1);
}

void feudStandingWithHeir(KVStoryArcs& arcs, int amount)
{
    KVStorySteps& steps = arcs.steps();
    const int id = gamedb::lookupGameContactByStoryId(steps.db(), kFeudHeir);
    KVEGameContactModel* heir = id != 0 ? gamedb::readGameContact(steps.db(), id) : nullptr;
    if (heir == nullptr || heir->getId() == -1) {
        return;
    }
    steps.addFactionRep(heir->getFactionId(), amount);
    heir->addContactRep(amount);
    gamedb::updateGameContact(steps.db(), heir);
}

void feudBombing(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    const int turn = steps.turn();
    steps.markQuestState(5000, turn + 390);
    const int zoneId = steps.gameStateValue(5040, 0);
    KVEMapZoneModel* zone = gamedb::readMapZone(steps.db(), zoneId);
    feudSetOut(arcs, zone->getId() != -1 ? zone->getId() : 0);
    steps.scheduleZoneBlock(5252, -1, turn + 2640);
    // The news goes out even without the rival house, naming the faction of
    // its empty row.
    KVEGameContactModel* rival = feudStoryContact(steps.db(), kFeudRival);
    KVMapShipSprite* ship = arcs.host().getShipSprite();
    const int captainFaction = ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getFactionId() : 0;
    steps.writeSystemLog(storyText("The malicious bombing of the %s orbital research station Lanthorn Deep has sent "
                                   "shockwaves across the galaxy. Blame is being cast at House Ardane, or at its "
                                   "rivals, the Corvell %s.",
                                   factionName(rival->getFactionId()), factionFamilyWord(captainFaction)),
                         8, -1);
}

void feudMakeKnown(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    KVMapShipSprite* ship = arcs.host().getShipSprite();
    const int captainFaction = ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getFactionId() : 0;
    const int id = gamedb::lookupGameContactByStoryId(steps.db(), captainFaction);
    KVEGameContactModel* contact = id != 0 ? gamedb::readGameContact(steps.db(), id) : nullptr;
    if (contact == nullptr || contact->getId() == -1) {
        sg::SGLog("story: no story contact %d of the captain's faction to make known", captainFaction);
        return;
    }
    contact->setCharacterKnows(1);
    gamedb::updateGameContact(steps.db(), contact);
}

}  // namespace

bool runArcFirstFeud(KVStoryArcs& arcs, int code, int codeArg)
{
    KVStorySteps& steps = arcs.steps();
    switch (code) {
    case 5001:
        feudEnvoyOffer(arcs);
        return true;
    case 5002:
        feudHeirTakesOver(arcs);
        return true;
    case 5003:
        feudWithdrawMission(steps);
        return true;
    case 5005:
        feudPaceBlocks(arcs);
        return true;
    case 5006:
        feudStandingWithHeir(arcs, codeArg);
        return true;
    case 5007:
    case 5009:
        gamedb::deleteGameMissionByType(steps.db(), kFeudSecondMission);
        feudHeirGoal(steps, 5010, code == 5007 ? 10 : 20);
        return true;
    case 5008:
        steps.scheduleRegionBlock(5070, -1, steps.turn() + kFeudYear);
        steps.markQuestState(5003, steps.turn() + kFeudYear);
        return true;
    case 5010:
        feudHeirGoal(steps, 5010, 0);
        steps.markQuestState(5004, steps.turn() + 3210);
        return true;
    case 5013:
    case 5014:
        feudHeirGoal(steps, code, 0);
        return true;
    case 5015:
        if (steps.hasGameState(5007)) {
            steps.insertGameState(5015, 1);
        }
        if (steps.hasGameState(5008)) {
            steps.insertGameState(5016, 1);
        }
        return true;
    case 5016:
        feudBombing(arcs);
        return true;
    case 5017:
        steps.cancelBlock(5000);
        steps.dropQuestState(5100);
        return true;
    case 5019:
        steps.markQuestState(5001, steps.turn() + kFeudYear);
        feudWithdrawMission(steps);
        return true;
    case 5020:
        feudMakeKnown(arcs);
        return true;
    case 5021:
        gamedb::deleteGameMissionByType(steps.db(), 5101);
        gamedb::deleteGameMissionByType(steps.db(), 5110);
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcFirstFeud()
{
    KVArcReferences refs;
    for (int block : {5000, 5003, 5016, 5017, 5063, 5070, 5252}) {
        refs.emplace_back("Block2", block);
    }
    return refs;
}
