// The condemned trooper's arc: a shock trooper held in a secret prison of
// faction 6, an envoy of faction 6 and a medic of faction 2 who help or
// hinder the rescue, the scripted rescue missions, a war of faction 9 on
// faction 6, and the trooper joining the crew once freed.
#include <algorithm>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Ranks.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcContactPlan.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// The trooper's name, shared by the contact, the crew member and the
// mission item that carries the freed trooper.
constexpr const char* kTrooperName = "Brannic Hale";

// The plans are filled by position, so the values must follow the field order of KVArcContactPlan.
// Two swapped integers would still compile. Code 316 places this contact and code 317 recruits
// from it.
const KVArcContactPlan kTrooperContact = {
    300, kTrooperName, 46, 300, 2, 100, 1, false, 20, 20, false,
    {19, 6, 27, 46}, {0}, {0}, 362, 0, kArcNoLink, 0};

// Placed by code 320. Codes 304, 307, 314 and 316 find this contact again by story id 301.
const KVArcContactPlan kTrooperMedic = {
    301, "Ysolde Fenn", 15, 301, 2, 0, 0, true, 26, 0, true,
    {0}, {30, 48, 25, 6}, {0}, 301, 300, 6, 0};

// Placed by code 303 and brought into disgrace by code 306, which looks for story id 302.
const KVArcContactPlan kTrooperEnvoy = {
    302, "Envoy Mardek Strail", 14, 302, 6, 10, 1, false, 35, 50, false,
    {27}, {42, 4}, {0}, 302, 326, 2, 0};

// The same number as the story id of the trooper's contact, which code 317 reads before the
// recruiting.
constexpr int kTrooperCharacter = 300;
// The built-in contact of the mission factory who offers the breakout.
constexpr int kTrooperBreakoutOfferer = -6100;

// When the zone picker finds nothing, the contact plan is given zone -1.
int trooperZoneId(KVEMapZoneModel* zone) { return zone != nullptr ? zone->getId() : -1; }

// Faction 6 breaks with the captain: its rep forced to the floor or lower,
// rank and edict gone.
void trooperBreakWithFaction6(KVStoryArcs& arcs, int floor)
{
    KVECharacterRankModel* rank = arcs.host().getCharacterRank(6);
    // The floor is passed as a positive number. With 120, a rep of 50 would only fall to -70 and
    // is forced to -120, while a rep of -30 falls to -150.
    rank->setRep(std::min(rank->getRep() - floor, -floor));
    rank->setRank(0);
    rank->setEdict(0);
    gamedb::updateCharacterRank(arcs.steps().db(), rank);
}

}  // namespace

bool runArcTrooper(KVStoryArcs& arcs, int code, int codeArg)
{
    (void)codeArg;
    // Codes outside 303 to 320 are turned away here, and the gaps inside that range by the small
    // switch below. To give one of the gaps a meaning, it must be taken out of that switch as well
    // as given a case.
    if (code < 303 || code > 320) {
        return false;
    }
    switch (code) {
    case 305: case 308: case 309: case 311: case 315:
        return false;
    default:
        break;
    }
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    KVTurnStoryHost& host = arcs.host();
    switch (code) {
    case 303:
        if (!arcContactExists(arcs, kTrooperEnvoy.storyContactId)) {
            placeArcContact(arcs, kTrooperEnvoy, trooperZoneId(KVZonePicker(host).pickRandomZone(6, -9, 2, -1)), code);
        }
        break;
    case 304: {
        // Without the medic the row reads empty: the block is tied to zone 0.
        KVEGameContactModel* medic = gamedb::readGameContact(db, gamedb::lookupGameContactByStoryId(db, 301));
        // The turn given is already past, so the block does not have to wait for a later turn.
        steps.scheduleZoneBlock(327, medic->getMapZoneId(), steps.turn() - 1);
        break;
    }
    case 306:
        if (KVEGameContactModel* envoy = steps.storyContactOrLog(302, "the envoy's disgrace")) {
            // The rep is set outright, whatever it was before, while the influence is lowered by
            // 30 from its present value.
            envoy->setContactRep(-1);
            envoy->addInfluence(-30);
            gamedb::updateGameContact(db, envoy);
        }
        break;
    case 307:
        // The missions of type 1300 are removed before the two that take their place are offered.
        gamedb::deleteGameMissionByType(db, 1300);
        steps.offerScriptedMission(1304, kTrooperBreakoutOfferer);
        steps.offerScriptedMission(1307, gamedb::lookupGameContactByStoryId(db, 301));
        break;
    case 310: {
        sg::SGArray* pendings = gamedb::readGameCombatPendings(db);
        for (unsigned int i = 0; pendings != nullptr && i < pendings->count(); ++i) {
            auto* pending = static_cast<KVEGameCombatPendingModel*>(pendings->objectAtIndex(i));
            // Only fights whose loss would lead to block 356 are dropped. Other waiting fights
            // stay.
            if (pending->getLossBlockId() == 356) {
                gamedb::deleteGameCombatPending(db, pending->getId());
            }
        }
        trooperBreakWithFaction6(arcs, 120);
        break;
    }
    case 312: {
        steps.changeFactionRep(9, 10);
        const int ally = gamedb::lookupGameContactByStoryId(db, 6100);
        // This contact is optional: if it was not made, the step goes on without a log line, and
        // the blocks below are scheduled regardless.
        KVEGameContactModel* contact = ally != 0 ? gamedb::readGameContact(db, ally) : nullptr;
        if (contact != nullptr && contact->getId() != -1) {
            contact->setCharacterKnows(1);
            contact->addContactRep(20);
            gamedb::updateGameContact(db, contact);
        }
        steps.scheduleZoneBlock(370, -1, steps.turn() + 380);
        // Although scheduled second, this block has the earlier turn: 120 turns ahead against 380
        // for block 370.
        steps.scheduleRegionBlock(371, -1, steps.turn() + 120);
        break;
    }
    case 313: {
        const int turn = steps.turn();
        KVEGameConflictModel* war = KVEGameConflictModel::create();
        war->setFactions(9, 6);
        war->setTurnStarted(turn);
        // The war lasts 1025 to 1524 turns, counted from the same turn value that marks its start.
        war->setTurnEnding(turn + 1024 + rollDie(500));
        // The first score gets 20 on top of its roll, while the second is at most 10, so the sides
        // start uneven.
        war->setFactionScore(rollHalfToFull(30) + 20);
        war->setFactionScore2(rollDie(10));
        war->setConflictType(3);
        gamedb::insertGameConflict(db, war);
        steps.writeShipsLogConflict(war);
        break;
    }
    case 314:
        gamedb::deleteGameMissionByType(db, 1301);
        steps.offerScriptedMission(1306, gamedb::lookupGameContactByStoryId(db, 301));
        // The same break as in code 310, with a floor of 100 instead of 120.
        trooperBreakWithFaction6(arcs, 100);
        break;
    case 316: {
        KVECharacterRankModel* rank = host.getCharacterRank(2);
        // Adds 20 but leaves no result under 20: a rep of 15 becomes 35, and one of -50 is lifted
        // to 20.
        rank->setRep(std::max(rank->getRep() + 20, 20));
        gamedb::updateCharacterRank(db, rank);
        if (KVEGameContactModel* medic = steps.storyContactOrLog(301, "the medic's thanks")) {
            medic->addContactRep(30);
            gamedb::updateGameContact(db, medic);
        }
        // Game state 331, when present, keeps quest state 302 from being inserted.
        if (!steps.hasGameState(331)) {
            // An open quest state: no turn of its own.
            db.insertQuestState(302);
        }
        if (!arcContactExists(arcs, kTrooperContact.storyContactId)) {
            // The trooper appears where the ship is. When the zone id is 0, a random zone is
            // picked instead.
            const int zoneId = host.currentZoneId() != 0
                                   ? host.currentZoneId()
                                   : trooperZoneId(KVZonePicker(host).pickRandomZone(0, -9, 2, -1));
            placeArcContact(arcs, kTrooperContact, zoneId, code);
        }
        break;
    }
    case 317: {
        KVEGameContactModel* trooper = gamedb::readGameContact(db, gamedb::lookupGameContactByStoryId(db, 300));
        KVEMapZoneModel* zone = nullptr;
        KVEMapPlanetModel* planet = nullptr;
        // Zone and planet start as null and are filled in by this call, so it has to come before
        // the recruiting that uses them.
        readArcContactHome(arcs, trooper, zone, planet, code);
        KVStoryCharacters(host).recruitStoryCharacter(kTrooperCharacter, arcRecruitLevel(arcs), 2, true, planet, zone);
        break;
    }
    case 318: {
        KVECharacterRankModel* rank = host.getCharacterRank(2);
        rank->loseRep(100);
        // The edict is cleared but the rank stays, unlike in the break with faction 6, which
        // resets both.
        rank->setEdict(0);
        gamedb::updateCharacterRank(db, rank);
        break;
    }
    case 319: {
        sg::SGArray* known = gamedb::readGameMissionStepsByStatus(db, 0);
        for (unsigned int i = 0; known != nullptr && i < known->count(); ++i) {
            auto* step = static_cast<KVEGameMissionStepModel*>(known->objectAtIndex(i));
            // The rescue is recognised by the step's win block, 368. Each matching step adds an
            // item to its own mission.
            if (step->getWinBlockId() != 368) {
                continue;
            }
            KVEGameMissionItemModel* item = KVEGameMissionItemModel::create();
            item->setMissionId(step->getMissionId());
            item->setItemType(2);
            item->setFactionId(2);
            item->setAgainstFactionId(6);
            // Gives a value from 4 to 7.
            item->setLegal(4 + randomBelow(4));
            item->setItemName(kTrooperName);
            item->setItemDesc("A shock trooper freed from a death sentence in a secret torture prison, bound for a "
                              "safe haven beyond the reach of his jailers.");
            gamedb::insertGameMissionItem(db, item);
        }
        break;
    }
    case 320:
        // With the ship in no zone the medic is not placed, yet the code still counts as handled.
        if (host.currentZoneId() > 0 && !arcContactExists(arcs, kTrooperMedic.storyContactId)) {
            placeArcContact(arcs, kTrooperMedic, host.currentZoneId(), code);
        }
        break;
    default:
        break;
    }
    return true;
}

KVArcReferences referencesOfArcTrooper()
{
    KVArcReferences refs = {
        {"Contact", 14}, {"Contact", 15}, {"Contact", 46},
    };
    for (int block : {300, 301, 302, 326, 327, 356, 362, 368, 370, 371}) {
        refs.emplace_back("Block2", block);
    }
    // Kept by hand from the three plans above, so a trait changed there must be changed here.
    // Trait 6 and trait 27 each occur in two plans and are listed once.
    for (int trait : {19, 6, 27, 46, 30, 48, 25, 42, 4}) {
        refs.emplace_back("ContactTrait", trait);
    }
    return refs;
}
