// Short threads of the 6000 series: two target zones whose matches are
// counted, the fixer of the story zone who changes sides and leaves, the
// standing of faction 9, a crew member who joins through a contact and the
// timed blocks that follow, withdrawn mission steps, the solar war between
// factions 7 and 3, and the stranger placed in the story zone.
#include <algorithm>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// The zone and the fixer share the number 6000 in separate id spaces: this one goes to
// lookupMapZoneByStoryId, kSolarFixer to lookupGameContactByStoryId.
constexpr int kSolarStoryZone = 6000;
constexpr int kSolarFixer = 6000;
constexpr int kSolarPatron = 6100;
constexpr int kSolarGuide = 6200;
constexpr int kSolarStranger = 10015;
// Code 6200 schedules these blocks and code 6201 cancels them. The order matters, because
// solarGuideBringsRecruit pairs each entry with the delay at the same index.
constexpr int kSolarTimedBlocks[] = {6218, 6219, 6220, 6221, 6222};

KVEGameContactModel* solarReadStoryContact(CCGGameDb& db, int storyContactId)
{
    // The lookup gives 0 for a contact that is not in the game, and that goes into the read as it
    // is. Callers recognise the resulting empty model by its id of -1.
    return gamedb::readGameContact(db, gamedb::lookupGameContactByStoryId(db, storyContactId));
}

// The two target zones: 6002 the first, 6003 the second (a later target
// replaces the second).
void solarRecordTarget(KVStorySteps& steps, int zoneId)
{
    // Targets 12, 15 and 18 in turn leave 6002 at 12 and 6003 at 18. The first target is not
    // replaced here.
    steps.putGameState(steps.hasGameState(6002) ? 6003 : 6002, zoneId);
}

// A match at one of the targets, kept once per target in the state of the
// kind of match; the counters only grow, and from the third match on the
// story zone's block is due.
void solarMatchTarget(KVStorySteps& steps, int zoneId, bool countedTwice)
{
    // Post code 6001 passes true and post code 6002 passes false. The first target's match thus
    // lands in state 6004 or 6005, the second's in 6006 or 6007. Post code 6002 has nothing to do
    // with game state 6002, which holds the first target's zone.
    const int firstState = countedTwice ? 6004 : 6005;
    const int secondState = countedTwice ? 6006 : 6007;
    if (steps.hasGameState(6002) && steps.gameStateValue(6002) == zoneId) {
        // Both kinds are dropped before the insert, so a target holds one of the pair at most, and
        // a later match of the other kind takes the place of the earlier one.
        steps.dropGameState(6005);
        steps.dropGameState(6004);
        steps.insertGameState(firstState, zoneId);
    } else if (steps.hasGameState(6003) && steps.gameStateValue(6003) == zoneId) {
        steps.dropGameState(6007);
        steps.dropGameState(6006);
        steps.insertGameState(secondState, zoneId);
    } else {
        // A zone that is neither target leaves the match states and both counters untouched.
        return;
    }
    if (countedTwice) {
        steps.raiseGameState(13, 1);
    }
    // Both kinds of match count here, while state 13 grows only for the kind passed as true. Two
    // matches by code 6001 and one by code 6002 raise 6018 by 3 and state 13 by 2.
    steps.raiseGameState(6018, 1);
    if (steps.gameStateValue(6018) >= 3) {
        // Without the story zone the lookup gives -1, which a zone block reads
        // as any zone: the block would fall due wherever the ship lands.
        const int storyZone = gamedb::lookupMapZoneByStoryId(steps.db(), kSolarStoryZone);
        if (storyZone <= 0) {
            sg::SGLog("Story: no zone of story id %d; block 6057 not scheduled", kSolarStoryZone);
            return;
        }
        steps.scheduleZoneBlock(6057, storyZone, steps.turn());
    }
}

int solarStoryZoneId(CCGGameDb& db)
{
    return gamedb::readMapZone(db, gamedb::lookupMapZoneByStoryId(db, kSolarStoryZone))->getId();
}

// Does nothing while a contact with the fixer's story id exists, so a repeated code 6011 neither
// doubles the fixer nor resets a changed one.
void solarFixerArrives(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    if (gamedb::lookupGameContactByStoryId(db, kSolarFixer) != 0) {
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(40);
    contact->setCreatedTurn(steps.turn());
    contact->setCharacterKnows(1);
    contact->addInfluence(62);
    contact->setDisplayName("Tamsyrel");
    contact->setStoryContactId(kSolarFixer);
    contact->setContactRep(30);
    contact->setFaceId(6000);
    contact->setFactionId(0);
    contact->setMapZoneId(solarStoryZoneId(db));
    // The traits, the block and the links below are keyed by the contact's id, so the contact has
    // to be created before them.
    steps.createStoryContact(contact);
    for (int traitId : {42, 20, 28, 43}) {
        steps.addContactTrait(contact->getId(), traitId, 1);
    }
    steps.scheduleContactBlock(6000, contact->getId(), -1);
    arcs.host().linkRandomContacts(contact, -1);
}

// Copies the due turn of the story zone's anniversary block into a quest
// state (without a turn when the block is not scheduled).
void solarCopyBlockTurn(KVStorySteps& steps, int questState)
{
    KVEGameBlockZoneModel* block = gamedb::readGameBlockZoneByBlockId(steps.db(), 6064);
    // The old state goes first, so a repeated copy does not keep an outdated turn. The state
    // exists afterwards in both branches; only the turn depends on the block.
    steps.dropQuestState(questState);
    if (block != nullptr && block->getId() != -1) {
        steps.markQuestState(questState, block->getTurn());
    } else {
        steps.db().insertQuestState(questState);
    }
}

void solarFixerTurns(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    KVEGameContactModel* fixer = solarReadStoryContact(db, kSolarFixer);
    if (fixer->getId() != -1) {
        fixer->setContactId(77);
        fixer->setFactionId(0);
        gamedb::updateGameContact(db, fixer);
    }
    // Stands outside the test, so the save is committed even when there is no fixer to change.
    arcs.host().commitSaveTransaction();
}

void solarFixerLeaves(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    KVEGameContactModel* fixer = solarReadStoryContact(db, kSolarFixer);
    if (fixer->getId() == -1) {
        return;
    }
    // The reputation is kept in state 10051 before the contact is removed, since it is read from
    // the contact itself. A fixer still at the starting 30 leaves 30 behind.
    arcs.steps().insertGameState(10051, fixer->getContactRep());
    arcs.host().removeContact(fixer);
}

// Influence and reputation move independently: code 6108 lowers the one by 5 and raises the other
// by 10. The standing of faction 9 rises by the same 10 for both codes.
void solarPatronFavour(KVStoryArcs& arcs, int influence, int rep)
{
    CCGGameDb& db = arcs.steps().db();
    KVEGameContactModel* patron = solarReadStoryContact(db, kSolarPatron);
    patron->addInfluence(influence);
    patron->addContactRep(rep);
    gamedb::updateGameContact(db, patron);
    arcs.steps().changeFactionRep(9, 10);
}

void solarGuideBringsRecruit(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    const int turn = steps.turn();
    steps.markQuestState(6206, turn + 1040);
    KVEGameContactModel* guide = solarReadStoryContact(db, kSolarGuide);
    KVEMapZoneModel* zone = gamedb::readMapZone(db, guide->getMapZoneId());
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(db, zone->getPlanetId());
    KVMapShipSprite* ship = arcs.host().getShipSprite();
    // A missing ship or captain counts as level 0, which the floor below turns into a recruit of
    // level 4.
    const int captainLevel = ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getLevel() : 0;
    // Half the captain's level, rounded down, but at least 4: a captain of level 15 gives 7, one
    // of level 6 would give 3 and so gets 4. The floor stops mattering at captain level 10.
    const int level = std::max(4, static_cast<int>(0.5 * captainLevel));
    // Without the guide or its zone the recruit still joins; the recruiting
    // takes the empty zone and planet (no home).
    KVStoryCharacters(arcs.host()).recruitStoryCharacter(6201, level, 2, false, planet, zone);
    // One delay per entry of kSolarTimedBlocks; both arrays and the loop bound change together.
    // From turn 500 the blocks fall due at 650, 920, 1120, 1540 and 2080, the fourth on the turn
    // marked in quest state 6206.
    const int delays[] = {150, 420, 620, 1040, 1580};
    for (int i = 0; i < 5; ++i) {
        steps.scheduleZoneBlock(kSolarTimedBlocks[i], -1, turn + delays[i]);
    }
}

void solarWithdrawMarkedSteps(CCGGameDb& db)
{
    sg::SGArray* shown = gamedb::readGameMissionStepsByStatus(db, 0);
    for (unsigned int i = 0; shown != nullptr && i < shown->count(); ++i) {
        auto* step = static_cast<KVEGameMissionStepModel*>(shown->objectAtIndex(i));
        // Either block marks a step for withdrawal. The step's segment is deleted with it, using
        // the segment id held by the step already read; other steps stay.
        if (step->getPreBlockId() == 6631 || step->getPreBlockId() == 6624) {
            gamedb::deleteGameMissionSegment(db, step->getMissionSegmentId());
            gamedb::deleteGameMissionStep(db, step->getId());
        }
    }
}

void solarWarBreaksOut(KVStorySteps& steps)
{
    const int turn = steps.turn();
    KVEGameConflictModel* war = KVEGameConflictModel::create();
    war->setFactionId(7);
    war->setFactionId2(3);
    war->setTurnStarted(turn);
    // At least 1024 turns plus a roll: a war begun on turn 1000 with a roll of 200 ends on turn
    // 2224.
    war->setTurnEnding(turn + 1024 + rollDie(500));
    // Faction 7 starts from a base of 40 plus a roll, faction 3 from a roll alone.
    war->setFactionScore(40 + rollHalfToFull(30));
    war->setFactionScore2(rollDie(10));
    war->setConflictType(4);
    // The insert supplies the id, which the model needs before the log entry is written from it.
    war->setId(gamedb::insertGameConflict(steps.db(), war));
    steps.writeShipsLogConflict(war);
}

// The stranger of the story zone comes in two guises, chosen by state 10011.
struct SolarStranger {
    const char* name;
    int factionId;
    int faceId;
    int traits[4];
    // The faction handed to linkRandomContacts, not the stranger's own: the two guises mirror each
    // other, 1 linked to 4 and 4 linked to 1.
    int linkedFaction;
};

constexpr SolarStranger kStrangerKnown = {"Corvin Vael", 1, 10011, {35, 42, 31, 4}, 4};
constexpr SolarStranger kStrangerUnknown = {"Ysolde Brant", 4, 10010, {12, 42, 58, 1}, 1};

void solarStrangerArrives(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    if (gamedb::lookupGameContactByStoryId(db, kSolarStranger) != 0) {
        return;
    }
    // Only the presence of state 10011 counts, not its value, and it is read once on arrival: a
    // later change of the state does not alter a stranger already placed. The 10011 in
    // kStrangerKnown is a face id.
    const SolarStranger& guise = steps.hasGameState(10011) ? kStrangerKnown : kStrangerUnknown;
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(76);
    contact->setCreatedTurn(steps.turn());
    contact->setCharacterKnows(1);
    contact->addInfluence(72);
    contact->setStoryContactId(kSolarStranger);
    contact->setContactRep(0);
    contact->setMapZoneId(solarStoryZoneId(db));
    contact->setDisplayName(guise.name);
    contact->setFactionId(guise.factionId);
    contact->setFaceId(guise.faceId);
    steps.createStoryContact(contact);
    for (int traitId : guise.traits) {
        steps.addContactTrait(contact->getId(), traitId, 0);
    }
    arcs.host().linkRandomContacts(contact, guise.linkedFaction);
    steps.scheduleContactBlock(10009, contact->getId(), -1);
}

}  // namespace

// The meaning of codeArg depends on the code: a zone for 6000 to 6002, a quest state for 6023, a
// selector for 6607; the other cases ignore it. True means the code belongs to this arc, even when
// its step found nothing to do.
bool runArcSolarWar(KVStoryArcs& arcs, int code, int codeArg)
{
    KVStorySteps& steps = arcs.steps();
    switch (code) {
    case 6000: solarRecordTarget(steps, codeArg); break;
    case 6001: solarMatchTarget(steps, codeArg, true); break;
    case 6002: solarMatchTarget(steps, codeArg, false); break;
    case 6011: solarFixerArrives(arcs); break;
    case 6012:
        // The same threshold of three as in solarMatchTarget; the two must stay equal for state
        // 6025 to agree with the scheduling of block 6057.
        if (steps.hasGameState(6018) && steps.gameStateValue(6018) >= 3) {
            steps.putGameState(6025, 1);
        }
        break;
    case 6023: solarCopyBlockTurn(steps, codeArg); break;
    case 6024: solarFixerTurns(arcs); break;
    case 6028: solarFixerLeaves(arcs); break;
    case 6107: solarPatronFavour(arcs, 10, 20); break;
    case 6108: solarPatronFavour(arcs, -5, 10); break;
    case 6200: solarGuideBringsRecruit(arcs); break;
    case 6201:
        // Takes back the timed part of code 6200, the quest state and the blocks. The recruit is
        // not touched.
        steps.dropQuestState(6206);
        for (int block : kSolarTimedBlocks) {
            steps.cancelBlock(block);
        }
        break;
    case 6605: solarWithdrawMarkedSteps(steps.db()); break;
    case 6606: solarWarBreaksOut(steps); break;
    case 6607:
        // The quest state goes whatever the argument; only argument 3 also costs reputation.
        steps.dropQuestState(6600);
        if (codeArg == 3) {
            KVECharacterRankModel* rank = arcs.host().getCharacterRank(3);
            // Changes the model only; the update that follows stores the loss.
            rank->loseRep(25);
            gamedb::updateCharacterRank(steps.db(), rank);
        }
        break;
    case 10015: solarStrangerArrives(arcs); break;
    default: return false;
    }
    return true;
}

KVArcReferences referencesOfArcSolarWar()
{
    KVArcReferences refs = {{"Contact", 40}, {"Contact", 77}, {"Contact", 76}};
    // Written out by hand, so a block added to kSolarTimedBlocks or used elsewhere in this arc
    // must be added here too. Blocks 6624 and 6631 are only compared with mission steps, and 6064
    // is only read.
    for (int block : {6000, 6057, 6064, 6218, 6219, 6220, 6221, 6222, 6624, 6631, 10009}) {
        refs.emplace_back("Block2", block);
    }
    // The fixer's traits and those of both stranger guises, with shared trait 42 listed once.
    for (int trait : {42, 20, 28, 43, 35, 31, 4, 12, 58, 1}) {
        refs.emplace_back("ContactTrait", trait);
    }
    return refs;
}
