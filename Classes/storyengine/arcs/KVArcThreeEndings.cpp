// The long thread whose contacts are met where the ship lies and offer their
// missions, a block pushed back with every won fight, a far zone and its
// quadrant marked, an officer from a story zone, the fights dropped while
// the hull is patched, and the great mission settled by one of three endings
// and paid out.
#include <algorithm>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/KVTurnScreens.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// Where a contact's faction, its fourth trait and its network faction come
// from.
enum class EndingsFaction {
    Fixed,       // the faction given
    BelowZone,   // the ship's zone's faction; trait and network the faction below it
};

// A contact of the thread, made once in the zone where the ship lies.
struct EndingsContact {
    // The post code that makes this contact. runArcThreeEndings compares it with the incoming code
    // before its switch runs.
    int code;
    int storyContactId;  // also its faceId
    int contactType;
    int contactRep;
    int influence;
    const char* name;
    EndingsFaction factionRule;
    int fixedFaction;
    int traits[4];  // the fourth is replaced by the faction below for BelowZone
    int networkFaction;  // for Fixed
    // A template is offered only once the contact has a row id, because the mission is generated
    // for that id.
    int missionTemplate;  // 0: none
};

// The first two numbers of an entry are easy to mix up: code 9005 makes story contact 9003, and
// 9007 makes 9006. A new entry needs no case in the switch, and referencesOfArcThreeEndings picks
// up its type and traits by itself.
constexpr EndingsContact kEndingsContacts[] = {
    {9005, 9003, 78, 28, 6, "Sefa Marrow", EndingsFaction::Fixed, 9, {59, 45, 41, 7}, 7, 0},
    {9007, 9006, 46, 12, 46, "Caddo Velm", EndingsFaction::BelowZone, 0, {53, 45, 41, 0}, 0, 9008},
    {9009, 9009, 7, 2, 36, "Ysolde Prane", EndingsFaction::BelowZone, 0, {57, 34, 52, 0}, 0, 9010},
    {9012, 9012, 47, 6, 54, "Tarrik Dunmore", EndingsFaction::BelowZone, 0, {49, 45, 22, 0}, 0, 9013},
};

// The officer-to-be who arrives from the story zone.
constexpr int kEndingsEnvoy = 9037;
// The contact type, which goes to setContactId. It is a different number from the story id 9037,
// which identifies the envoy in lookups and at the recruiting.
constexpr int kEndingsEnvoyType = 84;
constexpr int kEndingsEnvoyFaction = 10;
constexpr int kEndingsEnvoyNetworkFaction = 3;
constexpr int kEndingsEnvoyKnownTraits[] = {43, 65};
// Each of these rolls for itself whether it starts out known, so together with the two fixed
// traits the envoy begins with two to five known traits.
constexpr int kEndingsEnvoyHiddenTraits[] = {28, 42, 3};
constexpr int kEndingsEnvoyHomeStory = 13023;

constexpr int kEndingsFarZoneStory = 13016;
constexpr int kEndingsGatheringZoneStory = 6202;
constexpr int kEndingsMarkedRegion = 45;
constexpr int kEndingsGreatMission = 9031;
// Written onto the step of the chosen ending by endingsChooseEnding, replacing whatever payment
// the step had.
constexpr int kEndingsKeptPayment = 1240800;

// Scheduled by code 9001 and delayed by code 9035. The contact table also holds a 9010, but there
// it is a mission template and has nothing to do with this block.
constexpr int kEndingsBlockPushedBack = 9010;
constexpr int kEndingsBlockRegion = 9034;
constexpr int kEndingsBlockEnvoy = 9094;
constexpr int kEndingsBlockThirdEnding = 9106;
constexpr int kEndingsBlockClosing = 9109;

// The roll is 0, 1 or 2. The last two give 1 (known) and 0 gives 0, hence two in three.
int endingsKnownTwoInThree() { return randomBelow(3) >= 1 ? 1 : 0; }

// The ship's zone, or null (with a log line) when the ship lies in none.
KVEMapZoneModel* endingsShipZone(KVStoryArcs& arcs, int code)
{
    // Zone ids of 0 and below count as no zone, so the host is asked for the zone model only when
    // the id is positive.
    KVEMapZoneModel* zone = arcs.host().currentZoneId() > 0 ? arcs.host().getCurrentZone() : nullptr;
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("story: post code %d does nothing, the ship is in no zone", code);
        return nullptr;
    }
    return zone;
}

// The map zone of the story id; null (with a log line naming the step) when
// the map has none.
KVEMapZoneModel* endingsStoryZone(KVStoryArcs& arcs, int zoneStoryId, const char* step)
{
    CCGGameDb& db = arcs.steps().db();
    // A lookup result of 0 means that no zone carries this story id, so the read is not attempted
    // and the null falls into the log branch below.
    const int zoneId = gamedb::lookupMapZoneByStoryId(db, zoneStoryId);
    KVEMapZoneModel* zone = zoneId != 0 ? gamedb::readMapZone(db, zoneId) : nullptr;
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("story: %s skipped, no zone of story id %d", step, zoneStoryId);
        return nullptr;
    }
    return zone;
}

// The map zone of the story id as read: the empty model (_id -1) when the
// map has none.
KVEMapZoneModel* endingsStoryZoneRead(KVStoryArcs& arcs, int zoneStoryId)
{
    CCGGameDb& db = arcs.steps().db();
    // The lookup's 0 is passed on to the read on purpose. Callers take the id or planet id from
    // the result without a null test, so this has to keep returning a model, unlike
    // endingsStoryZone, whose callers test for null.
    return gamedb::readMapZone(db, gamedb::lookupMapZoneByStoryId(db, zoneStoryId));
}

void endingsMeetContact(KVStoryArcs& arcs, const EndingsContact& plan)
{
    CCGGameDb& db = arcs.steps().db();
    // The story id guards against repeats: when the code runs again, the existing contact is left
    // as it is, and no second set of traits, links or missions is made.
    if (gamedb::lookupGameContactByStoryId(db, plan.storyContactId) != 0) {
        return;
    }
    KVEMapZoneModel* zone = endingsShipZone(arcs, plan.code);
    if (zone == nullptr) {
        return;
    }
    const bool fixed = plan.factionRule == EndingsFaction::Fixed;
    // For a BelowZone contact met in a zone of faction 4, the contact belongs to faction 4, while
    // its fourth trait and its network faction both become 3.
    const int faction = fixed ? plan.fixedFaction : zone->getFactionId();
    // No wrap: faction 0 gives -1, which the network reads as any faction.
    const int below = faction - 1;
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(plan.contactType);
    contact->setCreatedTurn(arcs.steps().turn());
    contact->setContactRep(plan.contactRep);
    contact->setCharacterKnows(1);
    contact->addInfluence(plan.influence);
    contact->setDisplayName(plan.name);
    contact->setStoryContactId(plan.storyContactId);
    contact->setFaceId(plan.storyContactId);
    contact->setFactionId(faction);
    contact->setMapZoneId(zone->getId());
    // The traits and the mission refer to the contact by this row id, so the contact has to be
    // created first. A result of 0 ends the step with nothing attached.
    const int contactId = arcs.steps().createStoryContact(contact);
    if (contactId == 0) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // Only the last slot depends on the rule. The 0 that BelowZone entries hold there is a
        // filler and is not read.
        const int trait = i == 3 && !fixed ? below : plan.traits[i];
        // The faction below faction 1 or 0 (trait 0 or -1) is written as it
        // is: the contact's trait list joins the trait table and shows none.
        arcs.steps().addContactTrait(contactId, trait, endingsKnownTwoInThree());
    }
    arcs.host().linkRandomContacts(contact, fixed ? plan.networkFaction : below);
    // A mission that cannot be made is only logged. The contact, its traits and its links stay,
    // and a later run does not try again because the contact then exists.
    if (plan.missionTemplate != 0 && arcs.host().generateScriptedMission(plan.missionTemplate, contactId) <= 0) {
        sg::SGLog("story: scripted mission %d for contact %d was not made", plan.missionTemplate, contactId);
    }
}

void endingsEnvoyArrives(KVStoryArcs& arcs, int code)
{
    CCGGameDb& db = arcs.steps().db();
    // The ship's zone is only a condition here, since the envoy is placed in the home zone read
    // below. Testing for the contact first keeps a repeated code from logging a missing zone.
    if (gamedb::lookupGameContactByStoryId(db, kEndingsEnvoy) != 0 || endingsShipZone(arcs, code) == nullptr) {
        return;
    }
    // Without its story zone the contact is placed in zone -1, among the
    // contacts of no place.
    KVEMapZoneModel* home = endingsStoryZoneRead(arcs, kEndingsEnvoyHomeStory);
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(kEndingsEnvoyType);
    contact->setCreatedTurn(arcs.steps().turn());
    contact->setContactRep(252);
    contact->setCharacterKnows(1);
    contact->addInfluence(62);
    contact->setDisplayName("Vey Sundrake");
    contact->setStoryContactId(kEndingsEnvoy);
    contact->setFaceId(kEndingsEnvoy);
    contact->setFactionId(kEndingsEnvoyFaction);
    contact->setMapZoneId(home->getId());
    const int contactId = arcs.steps().createStoryContact(contact);
    if (contactId == 0) {
        return;
    }
    for (int trait : kEndingsEnvoyKnownTraits) {
        arcs.steps().addContactTrait(contactId, trait, 1);
    }
    for (int trait : kEndingsEnvoyHiddenTraits) {
        arcs.steps().addContactTrait(contactId, trait, endingsKnownTwoInThree());
    }
    arcs.host().linkRandomContacts(contact, kEndingsEnvoyNetworkFaction);
    // The block is tied to the contact's row id, so it can be scheduled only after the creation
    // has succeeded.
    arcs.steps().scheduleContactBlock(kEndingsBlockEnvoy, contactId, -1);
}

void endingsStoreCache(KVStoryArcs& arcs)
{
    // In zone 0 while the ship is in no zone: the row is kept, though no
    // zone's stash lists it.
    KVEStashCargoModel* cargo = KVEStashCargoModel::create();
    cargo->setCargoTypeId(61);
    cargo->setCargoFactionId(51);
    cargo->setCargoCount(25 + rollHalfToFull(16));
    cargo->setCargoCost(0);
    cargo->setMapZoneId(arcs.host().currentZoneId());
    cargo->setCreatedTurn(arcs.steps().turn());
    gamedb::insertStashCargo(arcs.steps().db(), cargo);
}

void endingsGatherContacts(KVStoryArcs& arcs)
{
    KVEMapZoneModel* zone = endingsStoryZone(arcs, kEndingsGatheringZoneStory, "moving contacts 9026 and 9025");
    if (zone == nullptr) {
        return;
    }
    // The two contacts are handled independently: if one is missing, that is logged and the other
    // still moves.
    for (int storyId : {9026, 9025}) {
        if (KVEGameContactModel* contact = arcs.steps().storyContactOrLog(storyId, "the move to the gathering")) {
            contact->setMapZoneId(zone->getId());
            gamedb::updateGameContact(arcs.steps().db(), contact);
        }
    }
}

int endingsCaptainLevel(KVStoryArcs& arcs)
{
    // Without a ship there is no captain to ask and the level is 0. With a ship but no captain,
    // crew member 1 stands in.
    KVMapShipSprite* ship = arcs.host().getShipSprite();
    KVEGameCharacterModel* captain = ship != nullptr ? ship->getCaptain() : nullptr;
    if (captain == nullptr && ship != nullptr) {
        captain = ship->getCrewMember(1);
    }
    return captain != nullptr ? captain->getLevel() : 0;
}

void endingsEnvoyJoins(KVStoryArcs& arcs)
{
    // Without the story zone the envoy still joins; the recruiting takes the
    // empty zone and planet (no home).
    KVEMapZoneModel* zone = endingsStoryZoneRead(arcs, kEndingsEnvoyHomeStory);
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(arcs.steps().db(), zone->getPlanetId());
    // The envoy joins one level above the captain but not below 32: a captain of level 40 gives
    // 41, one of level 20 gives 32, and a missing captain (0) also gives 32.
    const int level = std::max(32, endingsCaptainLevel(arcs) + 1);
    KVStoryCharacters(arcs.host()).recruitStoryCharacter(kEndingsEnvoy, level, kEndingsEnvoyFaction, true, planet, zone);
}

void endingsMarkFarZone(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    const int turn = arcs.steps().turn();
    // A missing far zone skips only this branch. The quadrant below is marked all the same.
    if (KVEMapZoneModel* zone = endingsStoryZone(arcs, kEndingsFarZoneStory, "the far zone's rumour")) {
        KVERumorZoneModel* rumor = KVERumorZoneModel::create();
        rumor->setMapZoneId(zone->getId());
        rumor->setRumorType(23);
        rumor->setTurnStarted(turn);
        // One statement per roll: their order is part of the rule.
        const int first = rollDie(2000);
        const int second = rollDie(500);
        // The rumour ends 5202 to 7700 turns from now. The rolls are kept in named values because
        // C++ does not fix the order in which calls inside one expression are made.
        rumor->setTurnEnding(turn + 5200 + first + second);
        rumor->setCharacterKnows(0);
        gamedb::insertRumorZone(db, rumor);
        // The zone's economy goes together with the rumour. It sits inside the branch because it
        // needs the zone's id.
        gamedb::deleteGameZoneEconByMapZone(db, zone->getId());
    }
    // The rumour already on the region, if one is read, is removed first, so that the new one
    // replaces it instead of standing beside it.
    KVERumorQuadrantModel* old = gamedb::readRumorQuadrantByRegion(db, kEndingsMarkedRegion);
    if (old != nullptr && old->getId() != -1) {
        gamedb::deleteRumorQuadrant(db, old->getId());
    }
    KVERumorQuadrantModel* rumor = KVERumorQuadrantModel::create();
    rumor->setRegionId(kEndingsMarkedRegion);
    rumor->setRumorType(9);
    rumor->setTurnStarted(turn);
    // No end turn is worked out here, in contrast to the zone rumour above, which gets a rolled
    // one.
    rumor->setTurnEnding(-1);
    rumor->setCharacterKnows(0);
    gamedb::insertRumorQuadrant(db, rumor);
}

void endingsDropPendingFights(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    sg::SGArray* pending = gamedb::readGameCombatPendings(db);
    const unsigned int count = pending != nullptr ? pending->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        // Fights are dropped whatever block they lead to. Rows are deleted by id and the loaded
        // array is not changed, so the count taken before the loop stays valid.
        gamedb::deleteGameCombatPending(db,
                                        static_cast<KVEGameCombatPendingModel*>(pending->objectAtIndex(i))->getId());
    }
}

void endingsPatchShip(KVStoryArcs& arcs)
{
    // This comes before the ship is looked up, so the fights are dropped even when no ship is
    // loaded and the patch itself is skipped.
    endingsDropPendingFights(arcs);
    KVMapShipSprite* figure = arcs.host().getShipSprite();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    if (ship == nullptr) {
        sg::SGLog("story: the hull patch is skipped, no ship is loaded");
        return;
    }
    CCGGameDb& db = arcs.steps().db();
    // The blow takes 600 hull; the patch brings a wreck back to 100.
    ship->setHull(std::max(100, ship->getHull() - 600));
    // A hull of 900 is saved as 300 and one of 650 as 100. A hull already below 100, say 40, is
    // raised to 100.
    gamedb::updateGameShipCombat(db, ship);
    sg::SGArray* compartments = figure->getCompartments();
    const unsigned int count = compartments != nullptr ? compartments->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        auto* compartment = static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        if (compartment->getComponentType() == 3) {
            // The damage is set, not added: an undamaged compartment of this type goes to 50, and
            // one at 80 comes down to 50.
            compartment->setComponentDamage(50);
            gamedb::updateShipDeckCompartment(db, compartment);
        }
    }
    // Refreshed last, once the new hull and compartment values are in place.
    arcs.screens().refreshHud();
}

// Every mission of the type; their reads need a start zone on the map.
std::vector<KVEGameMissionModel*> endingsGreatMissions(CCGGameDb& db)
{
    // The matches are copied into a list of their own, so callers can delete missions, steps and
    // segments while they walk it.
    std::vector<KVEGameMissionModel*> found;
    sg::SGArray* missions = gamedb::readGameMissions(db);
    const unsigned int count = missions != nullptr ? missions->count() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        auto* mission = static_cast<KVEGameMissionModel*>(missions->objectAtIndex(i));
        // 9031 is compared with the mission's type, not its row id, so several missions can match.
        if (mission->getMissionType() == kEndingsGreatMission) {
            found.push_back(mission);
        }
    }
    return found;
}

void endingsPayOut(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    KV2GameDataModel* game = arcs.host().getGameData();
    for (KVEGameMissionModel* mission : endingsGreatMissions(db)) {
        // The steps are found through the mission's id, so they are read and paid before the
        // mission is deleted.
        sg::SGArray* steps = gamedb::readGameMissionStepsByMission(db, mission->getId(), 1);
        const unsigned int count = steps != nullptr ? steps->count() : 0;
        // Without game data no money is added, but the mission is still deleted and the state
        // below is still considered.
        for (unsigned int i = 0; i < count && game != nullptr; ++i) {
            // What is paid is the payment the step row holds at this moment, so changes to
            // payments have to be saved before this code runs.
            game->addMoney(static_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i))->getPayment());
        }
        gamedb::deleteGameMission(db, mission->getId());
    }
    // This does not depend on a mission having been found. Game state 9070, when present, keeps
    // state 9012 from being moved to 101.
    if (!arcs.steps().hasGameState(9070)) {
        arcs.steps().putGameState(9012, 101);
    }
}

void endingsChooseEnding(KVStoryArcs& arcs, int ending)
{
    CCGGameDb& db = arcs.steps().db();
    // Endings 13024 and 13025 strip segments of types 9 and 11 from every great mission. Ending
    // 13026 leaves all segments in place.
    if (ending != 13026) {
        for (KVEGameMissionModel* mission : endingsGreatMissions(db)) {
            sg::SGArray* segments = gamedb::readGameMissionSegments(db, mission->getId());
            const unsigned int count = segments != nullptr ? segments->count() : 0;
            for (unsigned int i = 0; i < count; ++i) {
                auto* segment = static_cast<KVEGameMissionSegmentModel*>(segments->objectAtIndex(i));
                if (segment->getSegmentTypeId() == 9 || segment->getSegmentTypeId() == 11) {
                    // This overload finds the step by mission and segment, while the one further
                    // down takes a step's own id. The step goes first, so that none is left
                    // pointing at a deleted segment.
                    gamedb::deleteGameMissionStep(db, mission->getId(), segment->getId());
                    gamedb::deleteGameMissionSegment(db, segment->getId());
                }
            }
        }
    }
    // The ids of the marked steps equal the post codes of the endings, which is why the code can
    // be compared with them directly.
    for (int marked : {13024, 13025, 13026}) {
        KVEGameMissionStepModel* step = gamedb::readGameMissionStepSingle(db, marked);
        // A step that is not there is passed over, for instance when an earlier choice has already
        // deleted it.
        if (step == nullptr || step->getId() == -1) {
            continue;
        }
        // With ending 13025, steps 13024 and 13026 are deleted, and 13025 stays with a payment of
        // 1240800.
        if (marked != ending) {
            gamedb::deleteGameMissionStep(db, step->getId());
        } else {
            step->setCharacterKnows(2);
            step->setPayment(kEndingsKeptPayment);
            gamedb::updateGameMissionStep(db, step);
        }
    }
    // The first two endings also clear the waiting fights. The third keeps them and gets a
    // follow-up block 520 turns ahead instead.
    if (ending != 13026) {
        endingsDropPendingFights(arcs);
    } else {
        arcs.steps().scheduleZoneBlock(kEndingsBlockThirdEnding, -1, arcs.steps().turn() + 520);
    }
    // In the zone game state 9013 holds (0 when it is absent): a block of a
    // zone no ship enters is kept but never falls due.
    arcs.steps().scheduleZoneBlock(kEndingsBlockClosing, arcs.steps().gameStateValue(9013, 0), -10);
}

}  // namespace

// The result says only whether the code belongs to this arc. It is true even when a step skipped
// its work, for example because the contact already exists.
bool runArcThreeEndings(KVStoryArcs& arcs, int code, int /*codeArg*/)
{
    KVStorySteps& steps = arcs.steps();
    // The table is searched first, so a case in the switch with the same code as an entry would
    // not be reached.
    for (const EndingsContact& contact : kEndingsContacts) {
        if (contact.code == code) {
            endingsMeetContact(arcs, contact);
            return true;
        }
    }
    switch (code) {
    case 9001:
        // The block is due 6161 to 8200 turns from now.
        steps.scheduleZoneBlock(kEndingsBlockPushedBack, -1, steps.turn() + 6160 + rollDie(2040));
        return true;
    case 9002:
        // One of the two states 9005 and 9006 is inserted, chosen at random, with the value 1.
        steps.insertGameState(9005 + randomBelow(2), 1);
        return true;
    case 9011:
        endingsStoreCache(arcs);
        return true;
    case 9024:
        // State 9011 holds the region the block is tied to. Without it nothing is scheduled,
        // though the code still counts as handled.
        if (steps.hasGameState(9011)) {
            steps.scheduleRegionBlock(kEndingsBlockRegion, steps.gameStateValue(9011), steps.turn() + 1860);
        }
        return true;
    case 9030:
        endingsGatherContacts(arcs);
        return true;
    case 9034:
        steps.putGameState(9012, 100);
        return true;
    case 9035:
        // This moves the block that code 9001 scheduled by 451 to 760 turns instead of scheduling
        // another.
        gamedb::delayGameBlockZone(steps.db(), kEndingsBlockPushedBack, 450 + rollDie(310));
        return true;
    case 9036:
        endingsEnvoyJoins(arcs);
        return true;
    case 9038:
        endingsEnvoyArrives(arcs, code);
        return true;
    case 9039:
        endingsMarkFarZone(arcs);
        return true;
    case 9042:
        endingsPatchShip(arcs);
        return true;
    case 9044:
        endingsPayOut(arcs);
        return true;
    // The three endings share one handler, and the code itself tells it which ending was chosen.
    case 13024:
    case 13025:
    case 13026:
        endingsChooseEnding(arcs, code);
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcThreeEndings()
{
    // Constants are listed by hand, so a new block, contact type or region has to be added here
    // too. The 61 is the cargo type that endingsStoreCache uses.
    KVArcReferences references = {
        {"Block2", kEndingsBlockPushedBack}, {"Block2", kEndingsBlockRegion},     {"Block2", kEndingsBlockEnvoy},
        {"Block2", kEndingsBlockThirdEnding}, {"Block2", kEndingsBlockClosing},   {"Contact", kEndingsEnvoyType},
        {"Region", kEndingsMarkedRegion},     {"ResourcesByResource", 61},
    };
    for (const EndingsContact& contact : kEndingsContacts) {
        references.emplace_back("Contact", contact.contactType);
        for (int i = 0; i < 4; ++i) {
            // The fourth slot counts only for a Fixed contact. For BelowZone it holds a filler,
            // and the real trait depends on the zone at run time, so it cannot be listed.
            if (contact.factionRule == EndingsFaction::Fixed || i < 3) {
                references.emplace_back("ContactTrait", contact.traits[i]);
            }
        }
    }
    for (int trait : kEndingsEnvoyKnownTraits) {
        references.emplace_back("ContactTrait", trait);
    }
    for (int trait : kEndingsEnvoyHiddenTraits) {
        references.emplace_back("ContactTrait", trait);
    }
    return references;
}
