// The late house-feud chapters: two newcomers of the captain's own faction,
// sworn enemies of the rival house, whose standing follows what the captain
// did before; the duel turning against the rival house; the chapter's states
// cleared; and two staged crew fights.
#include <initializer_list>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Runs the later feud chapters: runArcFeudNewcomers switches on the story code and either edits
// missions and states itself or calls a helper. Both newcomers pass through newcomerArrives, after
// their caller has checked that they don't exist yet and has worked out their standing from game
// states set earlier. The steps work together through the database, finding contacts by story id
// and past choices by state number, so clearing a state changes what later codes do.
constexpr int kNewcomerFirstHouse = 5001;
constexpr int kNewcomerRivalHouse = 5004;
constexpr int kNewcomerEnvoy = 5003;
constexpr int kNewcomerHeir = 5002;

// A missing contact gives the empty row with id -1, not null, which is why callers use the result
// without a null check.
KVEGameContactModel* newcomerReadStoryContact(CCGGameDb& db, int storyContactId)
{
    return gamedb::readGameContact(db, gamedb::lookupGameContactByStoryId(db, storyContactId));
}

// Gives 0 when there is no ship or no captain aboard, and a newcomer created then gets faction 0.
int newcomerCaptainFaction(KVTurnStoryHost& host)
{
    KVMapShipSprite* ship = host.getShipSprite();
    return ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getFactionId() : 0;
}

// Starting standing of a newcomer: personal reputation and influence.
struct NewcomerStanding {
    // The functions below write 120 and 50 out again in some branches, so a change to these
    // defaults has to be made there too.
    int rep = 120;
    int influence = 50;
};

// With states 5348 and 5325 set and rolls of 12 and 40, the envoy starts with influence 62 and
// reputation 160. With none of the states set, a roll of 8 leaves influence 42 and reputation 120,
// since lacking 5325 has a cost of its own.
NewcomerStanding envoyStanding(KVStorySteps& steps)
{
    NewcomerStanding s;
    if (steps.hasGameState(5348)) {
        s.influence = 50 + rollHalfToFull(18);
    }
    if (steps.hasGameState(5349)) {
        s.influence -= rollHalfToFull(18);
    }
    if (steps.hasGameState(5325)) {
        s.rep = 120 + rollHalfToFull(68);
    } else {
        s.influence -= rollHalfToFull(10);
    }
    return s;
}

NewcomerStanding heirStanding(KVStorySteps& steps)
{
    NewcomerStanding s;
    if (steps.hasGameState(5450)) {
        s.influence = 50 - rollHalfToFull(18);
    }
    if (steps.hasGameState(5451)) {
        s.influence += rollHalfToFull(30);
        // Assigned, not added, so it must stay ahead of the subtractions below, which it would
        // otherwise wipe out. With states 5451 and 5452 set and rolls of 20, 80 and 20, influence
        // is 70 and reputation is 120 + 80 - 20 = 180.
        s.rep = 120 + rollHalfToFull(100);
    }
    if (steps.hasGameState(5452)) {
        s.rep -= rollHalfToFull(30);
    }
    if (steps.hasGameState(5443)) {
        s.influence -= rollHalfToFull(10);
        s.rep -= rollHalfToFull(20);
    }
    return s;
}

void newcomerEnemyLink(CCGGameDb& db, int fromId, int toId, int turn)
{
    KVEGameContactLinkModel* link = KVEGameContactLinkModel::create();
    link->setGameContactId1(fromId);
    link->setGameContactId2(toId);
    link->setLinkTypeId(1);
    link->setCharacterKnows(1);
    link->setCreatedTurn(turn);
    // A random part of 4 gives a score of -74; the link is hostile whatever the roll.
    link->setLinkScore(-70 - randomBelow(10));
    // Clears an earlier link of the pair first, so the enemy link replaces it instead of standing
    // beside it.
    gamedb::deleteGameContactLinkPair(db, fromId, toId);
    gamedb::insertGameContactLink(db, link);
}

// Creates the newcomer once: sworn enemy of the rival house, with its contact
// block due at once. Its row id, 0 when it already existed.
int newcomerArrives(KVStoryArcs& arcs, int storyContactId, int contactKind, const char* name, int zoneId,
                    const NewcomerStanding& standing, int blockId, std::initializer_list<int> traits)
{
    // No check for an existing row is made here: both callers look up the story id first, and the
    // id returned is that of the row just created.
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    const int turn = steps.turn();
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(contactKind);
    contact->setCreatedTurn(turn);
    contact->setDisplayName(name);
    contact->setFaceId(storyContactId);
    contact->setFactionId(newcomerCaptainFaction(arcs.host()));
    contact->setStoryContactId(storyContactId);
    contact->setMapZoneId(zoneId);
    contact->setContactRep(standing.rep);
    contact->setCharacterKnows(1);
    contact->addInfluence(standing.influence);
    // The block, traits and links below all use contact->getId(), so they have to come after this
    // call.
    steps.createStoryContact(contact);
    steps.scheduleContactBlock(blockId, contact->getId(), -1);

    // Without the rival house its empty row (_id -1, faction 0) is used as
    // it stands: a trait 0 and links to contact -1, rows that the trait and
    // link readers, joined to their tables, never show.
    KVEGameContactModel* rival = newcomerReadStoryContact(db, kNewcomerRivalHouse);
    // The rival's faction id serves directly as the trait number, so this trait depends on the
    // rival's row, unlike the fixed ones in the list.
    steps.addContactTrait(contact->getId(), rival->getFactionId(), 1);
    for (int traitId : traits) {
        steps.addContactTrait(contact->getId(), traitId, 1);
    }
    // Comes before the enemy links, so that if a random link falls on the rival, the enemy link
    // takes its place.
    arcs.host().linkRandomContacts(contact, rival->getFactionId());
    // One row for each direction, each with its own roll, so the two scores may differ, such as
    // -72 and -78.
    newcomerEnemyLink(db, contact->getId(), rival->getId(), turn);
    newcomerEnemyLink(db, rival->getId(), contact->getId(), turn);
    return contact->getId();
}

void newcomerEnvoy(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVEGameContactModel* first = newcomerReadStoryContact(db, kNewcomerFirstHouse);
    // A repeated code stops here, leaving the envoy as he is and making no second mission.
    if (gamedb::lookupGameContactByStoryId(db, kNewcomerEnvoy) != 0) {
        return;
    }
    newcomerArrives(arcs, kNewcomerEnvoy, 52, "Envoy Sabeth Marrow", first->getMapZoneId(), envoyStanding(steps),
                    5373, {30, 24, 48});
    // The mission needs the envoy's row id, so it is generated only after the arrival has written
    // the row.
    arcs.host().generateScriptedMission(5316, gamedb::lookupGameContactByStoryId(db, kNewcomerEnvoy));
}

void newcomerHeir(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    // Dropped before the check below, so the state goes even when the heir already exists.
    steps.dropGameState(5006);
    // The heir's zone is the value held by state 5453, whereas the envoy settles in the first
    // house's zone.
    const int zoneId = steps.gameStateValue(5453, 0);
    if (gamedb::lookupGameContactByStoryId(db, kNewcomerHeir) != 0) {
        return;
    }
    newcomerArrives(arcs, kNewcomerHeir, 53, "Lady Wren Castellane", zoneId, heirStanding(steps), 5407,
                    {36, 45, 46});
}

void newcomerDuelTurns(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVEGameContactModel* first = newcomerReadStoryContact(db, kNewcomerFirstHouse);
    KVEGameContactModel* rival = newcomerReadStoryContact(db, kNewcomerRivalHouse);
    KVEGameConflictModel* duel =
        gamedb::readGameConflictBetweenByType(db, first->getFactionId(), rival->getFactionId(), 7);
    // The points go to the first house's side of the duel: a die of 7 adds 67.
    duel->addScore(first->getFactionId(), 60 + rollDie(10));
    gamedb::updateGameConflict(db, duel);
    rival->addInfluence(-20);
    gamedb::updateGameContact(db, rival);
    // The empty row has faction 0, so there is no house whose rank could fall. The test comes this
    // late because the duel's score is meant to be written either way, and updating the empty row
    // changes nothing.
    if (rival->getId() == -1) {
        sg::SGLog("Story: contact %d missing; no standing lost with its faction", kNewcomerRivalHouse);
        return;
    }
    KVECharacterRankModel* rank = arcs.host().getCharacterRank(rival->getFactionId());
    rank->loseRep(200);
    gamedb::updateCharacterRank(db, rank);
}

// A crew fight whose pending combat belongs to the revealed mission step
// that the fight decides (the last one marked by its win block).
void newcomerFightForStep(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    // Stays 0 when no revealed step has win block 5449 or the list is null; the fight is then
    // staged without a step, as code 5413 does.
    int stepId = 0;
    sg::SGArray* stepsShown = gamedb::readGameMissionStepsByStatus(steps.db(), 0);
    for (unsigned int i = 0; stepsShown != nullptr && i < stepsShown->count(); ++i) {
        auto* step = static_cast<KVEGameMissionStepModel*>(stepsShown->objectAtIndex(i));
        if (step->getWinBlockId() == 5449) {
            stepId = step->getId();
        }
    }
    steps.stageCrewFight(16, stepId);
    steps.countScore(19);
}

}  // namespace

// Returns false only for codes it doesn't know. A known code returns true even when its helper
// found nothing to do.
bool runArcFeudNewcomers(KVStoryArcs& arcs, int code, int codeArg)
{
    (void)codeArg;
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    switch (code) {
    case 5310:
        // State 5355 makes this a one-time offer. Code 5332 doesn't drop it, so the mission isn't
        // offered again after the chapter is cleared.
        if (!steps.hasGameState(5355)) {
            steps.insertGameState(5355, 1);
            arcs.host().generateScriptedMission(5310, gamedb::lookupGameContactByStoryId(db, kNewcomerFirstHouse));
        }
        break;
    case 5330:
        gamedb::deleteGameMissionByType(db, 5312);
        break;
    case 5332:
        // Includes mission 5310 from the code above and the envoy's mission 5316.
        for (int type : {5310, 5311, 5312, 5313, 5314, 5315, 5316}) {
            gamedb::deleteGameMissionByType(db, type);
        }
        steps.dropQuestState(5300);
        steps.dropQuestState(5301);
        steps.dropGameState(5005);
        break;
    case 5333: steps.insertGameState(coinFlip() ? 5342 : 5343, 1); break;
    case 5334: newcomerEnvoy(arcs); break;
    case 5335: newcomerDuelTurns(arcs); break;
    case 5401:
        for (int type : {5120, 5402, 5403}) {
            gamedb::deleteGameMissionByType(db, type);
        }
        // Mission types, quest states and game states are numbered separately: 5403 occurs here as
        // all three, and each has to be cleared by its own call.
        for (int state : {5400, 5401, 5402, 5403}) {
            steps.dropQuestState(state);
        }
        steps.dropGameState(5006);
        // Dropped before being inserted, so an earlier 5403 is replaced by a new one with value 1.
        steps.dropGameState(5403);
        steps.insertGameState(5403, 1);
        break;
    case 5410: newcomerHeir(arcs); break;
    case 5411:
    case 5412:
        gamedb::deleteGameMissionByType(db, 5403);
        break;
    case 5413:
        steps.stageCrewFight(15, 0);
        steps.countScore(19);
        break;
    case 5414: newcomerFightForStep(arcs); break;
    default: return false;
    }
    return true;
}

KVArcReferences referencesOfArcFeudNewcomers()
{
    // Rows 15 and 16 are the two staged fights, and 5449 is the win block by which a fight finds
    // its step. The trait taken from the rival's faction isn't listed, as its number is known only
    // in a running game.
    KVArcReferences refs = {{"Contact", 52}, {"Contact", 53}, {"BlockCrewCombat", 15}, {"BlockCrewCombat", 16},
                            {"Block2", 5373}, {"Block2", 5407}, {"Block2", 5449}};
    for (int trait : {30, 24, 48, 36, 45, 46}) {
        refs.emplace_back("ContactTrait", trait);
    }
    return refs;
}
