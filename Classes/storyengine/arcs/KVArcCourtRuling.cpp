// The house feud goes to court: a new go-between near the ship, the ruling
// and the Duel of Assassins it starts between the captain's faction and the
// faction of the rival house, the settlement for the first house's side with
// its heir joining the crew, and the end of the duel.
#include <algorithm>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVFactionConflicts.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// These are story ids, not row ids. The three contacts are turned into row ids by
// lookupGameContactByStoryId, while the heir's id goes straight to the recruiting.
constexpr int kCourtGoBetween = 5100;
constexpr int kFirstHouse = 5001;
constexpr int kRivalHouse = 5004;
constexpr int kHeirCharacter = 5000;

// A story id that is not in the game looks up as 0, and that row id is read all the same. Use
// courtPresent to tell whether a real contact came back.
KVEGameContactModel* courtReadStoryContact(CCGGameDb& db, int storyContactId)
{
    return gamedb::readGameContact(db, gamedb::lookupGameContactByStoryId(db, storyContactId));
}

bool courtPresent(const KVEGameContactModel* contact) { return contact != nullptr && contact->getId() != -1; }

// Gives 0 when there is no ship or no captain, so callers need no null checks of their own.
int courtCaptainFaction(KVTurnStoryHost& host)
{
    KVMapShipSprite* ship = host.getShipSprite();
    return ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getFactionId() : 0;
}

// Without a ship or captain the level is 0, which the minimum in courtSettlesForFirstHouse then
// lifts to 4.
int courtCaptainLevel(KVTurnStoryHost& host)
{
    KVMapShipSprite* ship = host.getShipSprite();
    return ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getLevel() : 0;
}

// The zone of the world the ship is at (the last zone of it that is not of
// type 9), else a zone of the captain's faction picked near the ship.
int courtZoneNearShip(KVStoryArcs& arcs)
{
    KVTurnStoryHost& host = arcs.host();
    CCGGameDb& db = arcs.steps().db();
    const int worldId = host.worldIdAtShip();
    // With no world at the ship the picker chooses the zone, and 0 is returned when it finds none.
    if (worldId == 0) {
        KVEMapZoneModel* picked = KVZonePicker(host).pickRandomZone(courtCaptainFaction(host), -9, 1, -1);
        return picked != nullptr && picked->getId() != -1 ? picked->getId() : 0;
    }
    // The world id is resolved within the ship's region: the game data gives the region, region
    // and world id give the planet, and the planet's row id gives its zones.
    KV2GameDataModel* data = host.getGameData();
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(db, data != nullptr ? data->getRegionId() : -1);
    KVEMapPlanetModel* planet = gamedb::readMapPlanet(db, quadrant->getRegionId(), worldId);
    // Each match overwrites the one before: zones 31 of type 2, 32 of type 9 and 33 of type 4 give
    // 33. A world whose zones are all of type 9 leaves 0, as the picker is not tried here.
    int zoneId = 0;
    sg::SGArray* zones = gamedb::readMapZonesByPlanet(db, planet->getId());
    for (unsigned int i = 0; zones != nullptr && i < zones->count(); ++i) {
        auto* zone = static_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
        if (zone->getZoneType() != 9) {
            zoneId = zone->getId();
        }
    }
    return zoneId;
}

// The lookup comes first, so a repeated code leaves an existing go-between as he is.
void courtGoBetweenAppears(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    if (gamedb::lookupGameContactByStoryId(steps.db(), kCourtGoBetween) != 0) {
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(1);
    contact->setCreatedTurn(steps.turn());
    contact->setDisplayName("Magistrate Oren Halvask");
    contact->setFaceId(5100);
    contact->setContactRep(2);
    contact->setCharacterKnows(1);
    contact->addInfluence(42);
    contact->setFactionId(3);
    contact->setStoryContactId(kCourtGoBetween);
    contact->setMapZoneId(courtZoneNearShip(arcs));
    steps.createStoryContact(contact);
    // The row id is read from the model, so the traits must come after createStoryContact. Trait
    // 44 is added as known, while each of the others makes its own draw.
    steps.addContactTrait(contact->getId(), 44, 1);
    for (int traitId : {12, 20, 24}) {
        steps.addContactTrait(contact->getId(), traitId, KVStorySteps::knownOneInThree());
    }
    arcs.host().linkRandomContacts(contact, -1);
}

// Ends the conflict now and settles its outcome.
void courtEndConflict(KVStoryArcs& arcs, KVEGameConflictModel* conflict)
{
    // Puts the end 100 turns back, so that it is already past when resolveConflict gets the model:
    // on turn 3000 the conflict ends at 2900.
    conflict->setTurnEnding(arcs.steps().turn() - 100);
    KVFactionConflicts(arcs.host()).resolveConflict(conflict);
}

// Strengthens the rival house, ends an older conflict, clears away the feud's earlier missions,
// blocks and quest states, and only then starts the duel and schedules what follows it. codeArg
// affects nothing but the choice of that last block.
void courtRules(KVStoryArcs& arcs, int codeArg)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    const int turn = steps.turn();
    const int captainFaction = courtCaptainFaction(arcs.host());
    KVEGameContactModel* rival = courtReadStoryContact(db, kRivalHouse);
    rival->addInfluence(10);
    gamedb::updateGameContact(db, rival);
    const int rivalFaction = rival->getFactionId();

    // This has to happen before the duel is inserted: afterwards the lookup for the same two
    // factions could find the duel itself, and two conflicts would run side by side.
    KVEGameConflictModel* older = gamedb::readGameConflictBetween(db, captainFaction, rivalFaction);
    if (older != nullptr && older->getId() != -1) {
        courtEndConflict(arcs, older);
    }

    // Two different deletes: types 5112 to 5115 are removed from the pending missions, 5310 to
    // 5313 from the missions themselves.
    for (int type : {5112, 5113, 5114, 5115}) {
        gamedb::deleteGameMissionPendingByType(db, type);
    }
    for (int type : {5310, 5311, 5312, 5313}) {
        gamedb::deleteGameMissionByType(db, type);
    }
    steps.cancelBlock(5318);
    steps.cancelBlock(5337);
    // Runs only with state 5414 set and both 5404 and 5403 absent. Quest state 5400 is then opened
    // without a turn, unlike 5100 below, which gets one.
    if (!steps.hasGameState(5404) && steps.hasGameState(5414) && !steps.hasGameState(5403)) {
        gamedb::deleteGameMissionByType(db, 5120);
        db.insertQuestState(5400);
    }
    for (int state : {5300, 5301, 5302, 5303}) {
        steps.dropQuestState(state);
    }
    if (steps.hasGameState(5001)) {
        // Two years of 520 turns ahead: a ruling on turn 3000 sets the state to turn 4040.
        steps.markQuestState(5100, turn + 1040);
    }
    steps.cancelBlock(5049);
    steps.cancelBlock(5252);

    KVEGameContactModel* first = courtReadStoryContact(db, kFirstHouse);
    first->setMissionGoalType(4);
    first->setMissionGoalId(5011);
    // Mirrors the rival's gain above: the ruling takes 10 influence from one house and gives 10 to
    // the other.
    first->addInfluence(-10);
    gamedb::updateGameContact(db, first);

    KVEGameConflictModel* duel = KVEGameConflictModel::create();
    duel->setFactionId(captainFaction);
    duel->setFactionId2(rivalFaction);
    duel->setTurnStarted(turn - 30);
    duel->setTurnEnding(-1);
    duel->setFactionScore(rollDie(5));
    duel->setFactionScore2(rollHalfToFull(60));
    // The same 7 is what courtDuelEnds asks for and what conflictName gets for the log text, so
    // the three must change together.
    duel->setConflictType(7);
    // The id of the new row is put on the model before the model is handed to the ship's log.
    duel->setId(gamedb::insertGameConflict(db, duel));
    steps.writeShipsLogConflict(duel);
    steps.writeSystemLog(storyText("The high court of Vessarine has ruled against Lord Aubren Castellane, and Lady "
                                   "Imre Valsoth refuses just compensation: the %s and the %s spiral into a bloody "
                                   "%s Conflict.",
                                   factionName(captainFaction), factionName(rivalFaction), conflictName(7)),
                         3, -1);
    // An argument of 0 leads to block 5203 and any other value to 5253. The wait is four years of
    // 520 turns plus a roll, so a ruling on turn 3000 gives turn 5080 plus the roll.
    steps.scheduleZoneBlock(codeArg == 0 ? 5203 : 5253, -1, turn + 2080 + rollDie(200));
}

// Changes to either house's standing are guarded by courtPresent, but the zones and planets are
// read regardless. A house that is gone yields empty models, which the recruiting accepts and the
// planet checks near the end catch.
void courtSettlesForFirstHouse(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    const int turn = steps.turn();
    gamedb::deleteGameMissionByType(db, 5101);
    gamedb::deleteGameMissionByType(db, 5110);
    // One of two states is recorded, depending on an earlier one: 5321 if 5322 is set, else 5324.
    // The choice between 5410 and 5411 below works the same way with 5414.
    steps.insertGameState(steps.hasGameState(5322) ? 5321 : 5324, 1);
    for (int type : {5310, 5311, 5312, 5313, 5315, 5317}) {
        gamedb::deleteGameMissionByType(db, type);
    }
    steps.insertGameState(steps.hasGameState(5414) ? 5410 : 5411, 1);
    for (int type : {5120, 5402, 5403}) {
        gamedb::deleteGameMissionByType(db, type);
    }
    steps.putGameState(5140, 1);

    KVEGameContactModel* first = courtReadStoryContact(db, kFirstHouse);
    if (courtPresent(first)) {
        first->addContactRep(100);
        gamedb::updateGameContact(db, first);
    }
    KVEGameContactModel* rival = courtReadStoryContact(db, kRivalHouse);
    KVEMapZoneModel* rivalZone = gamedb::readMapZone(db, rival->getMapZoneId());
    KVEMapPlanetModel* rivalPlanet = gamedb::readMapPlanetById(db, rivalZone->getPlanetId());
    // The loss of rank sits inside this check because the faction it applies to is read from the
    // rival's own row.
    if (courtPresent(rival)) {
        KVECharacterRankModel* rank = arcs.host().getCharacterRank(rival->getFactionId());
        rank->loseRep(rollHalfToFull(30));
        rival->reduceContactRep(rollHalfToFull(100));
        gamedb::updateCharacterRank(db, rank);
        gamedb::updateGameContact(db, rival);
    }

    KVEMapZoneModel* firstZone = gamedb::readMapZone(db, first->getMapZoneId());
    KVEMapPlanetModel* firstPlanet = gamedb::readMapPlanetById(db, firstZone->getPlanetId());
    // Four fifths of the captain's level, cut to a whole number and at least 4: level 12 gives 9.6
    // and so 9, level 3 gives 4. This is not the one-below rule of arcRecruitLevel.
    const int level = std::max(4, static_cast<int>(0.8 * courtCaptainLevel(arcs.host())));
    // The heir joins even when the first house or its world is gone; the
    // recruiting then takes the empty zone and planet (no home).
    KVStoryCharacters(arcs.host())
        .recruitStoryCharacter(kHeirCharacter, level, first->getFactionId(), false, firstPlanet, firstZone);

    // A planet id of -1 would mean any planet: a house without a world gets
    // no block at all.
    if (rivalPlanet->getId() != -1) {
        steps.schedulePlanetBlock(5201, rivalPlanet->getId(), -1);
    } else {
        sg::SGLog("Story: contact %d has no world; block 5201 not scheduled", kRivalHouse);
    }
    // The same rule for the first house, whose block waits 100 turns: a settlement on turn 3000
    // schedules it for 3100.
    if (firstPlanet->getId() != -1) {
        steps.schedulePlanetBlock(5205, firstPlanet->getId(), turn + 100);
    } else {
        sg::SGLog("Story: contact %d has no world; block 5205 not scheduled", kFirstHouse);
    }
    steps.scheduleRegionBlock(5212, -1, turn + 140);
    steps.scheduleRegionBlock(5226, -1, -1);
    // The ruling may already have scheduled this block. Cancelling it first leaves a single one,
    // with its wait counted from the settlement.
    steps.cancelBlock(5203);
    steps.scheduleZoneBlock(5203, -1, turn + 2080 + rollDie(200));
}

// The first house pays for the feud: its standing with the captain and its
// faction fall while the rival house gains influence.
void courtFirstHousePays(KVStoryArcs& arcs, int repLoss, int factionLoss, int rivalInfluence)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVEGameContactModel* first = courtReadStoryContact(db, kFirstHouse);
    if (courtPresent(first)) {
        first->reduceContactRep(repLoss);
        gamedb::updateGameContact(db, first);
        // factionLoss is passed as a positive amount and negated here, because changeFactionRep
        // takes a signed change.
        steps.changeFactionRep(first->getFactionId(), -factionLoss);
    } else {
        sg::SGLog("Story: contact %d missing; no standing lost with its faction", kFirstHouse);
    }
    // Stands outside the check above, so the rival's gain does not depend on the first house still
    // being in the game.
    KVEGameContactModel* rival = courtReadStoryContact(db, kRivalHouse);
    rival->addInfluence(rivalInfluence);
    gamedb::updateGameContact(db, rival);
}

// The missions are withdrawn before the duel is looked up, so they go even when there is no duel
// to end.
void courtDuelEnds(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    KVEGameContactModel* first = courtReadStoryContact(db, kFirstHouse);
    KVEGameContactModel* rival = courtReadStoryContact(db, kRivalHouse);
    for (int type : {5315, 5317, 5402, 5403}) {
        gamedb::deleteGameMissionByType(db, type);
    }
    KVEGameConflictModel* duel =
        gamedb::readGameConflictBetweenByType(db, first->getFactionId(), rival->getFactionId(), 7);
    if (duel == nullptr || duel->getId() == -1) {
        sg::SGLog("Story: no duel between factions %d and %d to end", first->getFactionId(), rival->getFactionId());
        return;
    }
    courtEndConflict(arcs, duel);
}

}  // namespace

// A known code returns true even if its step stopped early, and only an unknown one returns false.
bool runArcCourtRuling(KVStoryArcs& arcs, int code, int codeArg)
{
    CCGGameDb& db = arcs.steps().db();
    switch (code) {
    case 5100: courtGoBetweenAppears(arcs); break;
    case 5111: courtRules(arcs, codeArg); break;
    // Half a year of 520 turns ahead.
    case 5116: arcs.steps().markQuestState(5200, arcs.steps().turn() + 260); break;
    case 5131:
        gamedb::deleteGameMissionByType(db, 5110);
        break;
    case 5200: courtSettlesForFirstHouse(arcs); break;
    // The amounts are the standing lost with the first house, the standing lost with its faction,
    // and the rival's gain in influence. Code 5202 is harsher than 5203 in all three.
    case 5202: courtFirstHousePays(arcs, 150, 20, 25); break;
    case 5203: courtFirstHousePays(arcs, 120, 10, 15); break;
    case 5204: courtDuelEnds(arcs); break;
    case 5205:
        gamedb::deleteGameMissionByType(db, 5201);
        break;
    default: return false;
    }
    return true;
}

// Blocks 5049, 5252, 5318 and 5337 are listed although this arc only cancels them; the others it
// schedules. Contact 1 is the go-between's kind, not a story id.
KVArcReferences referencesOfArcCourtRuling()
{
    KVArcReferences refs = {{"Contact", 1}};
    for (int block : {5049, 5201, 5203, 5205, 5212, 5226, 5252, 5253, 5318, 5337}) {
        refs.emplace_back("Block2", block);
    }
    for (int trait : {44, 12, 20, 24}) {
        refs.emplace_back("ContactTrait", trait);
    }
    return refs;
}
