// The smuggler queen's arc: the queen of faction 4 and a bounty broker of
// faction 7 enter the game, the queen's missions are offered and withdrawn,
// her blocks are put off, and the arc ends with her fall or her turn to the
// captain's side (game state 2049).
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/QuestState.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcContactPlan.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

const KVArcContactPlan kSmugglerQueen = {
    2022, "Vasha Quillon", 16, 2022, 4, 0, 1, true, 52, 0, true,
    {0}, {31, 52, 24, 1}, {0}, 2023, 0, 1, 2023};

const KVArcContactPlan kSmugglerBroker = {
    2029, "Oren Tallis", 5, 2029, 7, 0, 0, true, 72, 0, true,
    {0}, {0}, {20, 47, 24, 4}, 2122, 0, 4, 2106};

// Three years of turns.
constexpr int kSmugglerQuestDelay = 1560;
constexpr int kSmugglerPostpone = 1040;

KVEGameContactModel* smugglerContact(CCGGameDb& db, int storyContactId)
{
    const int id = gamedb::lookupGameContactByStoryId(db, storyContactId);
    KVEGameContactModel* contact = id != 0 ? gamedb::readGameContact(db, id) : nullptr;
    return contact != nullptr && contact->getId() != -1 ? contact : nullptr;
}

}  // namespace

bool runArcSmugglerQueen(KVStoryArcs& arcs, int code, int codeArg)
{
    (void)codeArg;
    switch (code) {
    case 2022: case 2025: case 2026: case 2027: case 2030: case 2039: case 2040:
        break;
    default:
        return false;
    }
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVTurnStoryHost& host = arcs.host();
    switch (code) {
    case 2022:
        // Left as generated: the queen's offer waits for the captain.
        host.generateScriptedMission(2022, gamedb::lookupGameContactByStoryId(db, 2022));
        steps.markQuestState(2022, steps.turn() + kSmugglerQuestDelay);
        break;
    case 2025:
        for (int missionType : {2022, 2023, 2024}) {
            gamedb::deleteGameMissionByType(db, missionType);
        }
        break;
    case 2026:
        steps.cancelBlock(2146);
        steps.cancelBlock(2147);
        steps.putGameState(2049, 1);
        break;
    case 2027: {
        KVEMapZoneModel* here = host.getCurrentZone();
        if (!arcContactExists(arcs, kSmugglerQueen.storyContactId) && here != nullptr) {
            placeArcContact(arcs, kSmugglerQueen, here->getId(), code);
        }
        if (!arcContactExists(arcs, kSmugglerBroker.storyContactId)) {
            // Without a zone of faction 7 the broker comes unplaced (zone -1);
            // the contact list places unplaced contacts once their faction
            // holds a zone.
            KVEMapZoneModel* zone = gamedb::readMapZoneByNotTypeRandomInFaction(db, 9, 7);
            placeArcContact(arcs, kSmugglerBroker, zone->getId(), code, true);
        }
        break;
    }
    case 2030:
        gamedb::delayGameBlockZone(db, 2031, kSmugglerPostpone);
        gamedb::delayGameBlockZone(db, 2034, kSmugglerPostpone);
        gamedb::delayQuestStates(db, 2022, kSmugglerPostpone);
        break;
    case 2039:
        steps.scheduleRegionBlock(2153, -1, steps.turn() + 280);
        steps.scheduleRegionBlock(2154, -1, steps.turn() + 980);
        if (KVEGameContactModel* envoy = smugglerContact(db, 6000)) {
            envoy->addContactRep(100);
            gamedb::updateGameContact(db, envoy);
        }
        if (KVEGameContactModel* queen = smugglerContact(db, 2022)) {
            host.removeContact(queen);
        }
        steps.changeFactionRep(4, -100);
        steps.putGameState(2049, 1);
        break;
    case 2040:
        if (KVEGameContactModel* queen = smugglerContact(db, 2022)) {
            queen->setContactId(44);
            queen->addContactRep(100);
            gamedb::updateGameContact(db, queen);
        }
        steps.putGameState(2049, 1);
        break;
    default:
        break;
    }
    return true;
}

KVArcReferences referencesOfArcSmugglerQueen()
{
    KVArcReferences refs = {{"Contact", 5}, {"Contact", 16}, {"Contact", 44}};
    for (int block : {2023, 2031, 2034, 2122, 2146, 2147, 2153, 2154}) {
        refs.emplace_back("Block2", block);
    }
    for (int trait : {31, 52, 24, 1, 20, 47, 4}) {
        refs.emplace_back("ContactTrait", trait);
    }
    return refs;
}
