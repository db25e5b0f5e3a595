/*
 * Carries out the guests' steps by post code: runArcGuests picks the step, and the longer ones are
 * helpers that work through KVStorySteps and the turn host. What one code leaves for the next lies
 * in the game database, as contacts, game states, missions and scheduled blocks. Code 4040 brings
 * in the broker and the noble, and the codes that deal with either of them first look the contact
 * up by story id and change nothing about it while it is absent. A true result means that the code
 * belongs to this arc, even if the step found nothing to do.
 */
#include <algorithm>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVStoryCharacters.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

// The guests of the 4030 series: story character 4034 joining the crew, the
// broker 4042 with his thread of mission 4041 and planet block 4051, the
// noble 4056 in one of two guises, an ordinary contact, and their rewards.

namespace {

// Story ids, used to find the two contacts again. They are not the row ids that addContactTrait
// and scheduleContactBlock take.
constexpr int kGuestsBroker = 4042;
constexpr int kGuestsNoble = 4056;
// The mission is deleted by this type in two places: when the broker leaves and on code 4050,
// which keeps the broker in play.
constexpr int kGuestsBrokerMission = 4041;
constexpr int kGuestsBrokerBlock = 4051;
constexpr int kGuestsBrokerIntro = 4061;
// Names a game state here; the equal number in the switch of runArcGuests is a post code and a
// separate thing.
constexpr int kGuestsRewardState = 4050;
constexpr int kGuestsGear = 32;
constexpr int kGuestsWeapon = 201;

// The ship's zone; null (after a log line naming the step) while the ship
// is in no zone that exists.
KVEMapZoneModel* guestsCurrentZone(KVStoryArcs& arcs, const char* step)
{
    const int zoneId = arcs.host().currentZoneId();
    if (zoneId <= 0) {
        sg::SGLog("story: %s skipped, the ship is in no zone", step);
        return nullptr;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(arcs.steps().db(), zoneId);
    // A missing row may come back as an empty model with id -1. Both forms become null here, so
    // callers need only one test.
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("story: %s skipped, zone %d does not exist", step, zoneId);
        return nullptr;
    }
    return zone;
}

// In no zone nobody joins. A zone the map lacks (or cannot place on a
// planet) reads as an empty model, and the character joins all the same,
// with no home on the map.
void guestsJoinCrew(KVStoryArcs& arcs)
{
    const int zoneId = arcs.host().currentZoneId();
    if (zoneId <= 0) {
        sg::SGLog("story: story character 4034 joining skipped, the ship is in no zone");
        return;
    }
    CCGGameDb& db = arcs.steps().db();
    KVEMapZoneModel* zone = gamedb::readMapZone(db, zoneId);
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(db, zone->getPlanetId());
    // This only logs and does not return: the empty models go on to recruitStoryCharacter below.
    if (zone->getId() == -1 || planet->getId() == -1) {
        sg::SGLog("story: the home of story character 4034 (zone %d) is not on the map; joins without one", zoneId);
    }
    KVMapShipSprite* ship = arcs.host().getShipSprite();
    // No ship or no captain counts as level 0 and so ends at the minimum of 4. The product is
    // taken before the division: level 14 gives 56 / 5 = 11, while level 6 gives 24 / 5 = 4.
    const int captainLevel = ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getLevel() : 0;
    // Four fifths of the captain's level, truncated, and never below 4.
    const int level = std::max(4, captainLevel * 4 / 5);
    KVStoryCharacters(arcs.host()).recruitStoryCharacter(4034, level, zone->getFactionId(), false, planet, zone);
}

// Placed in the ship's zone without reading it: in no zone it is placed in
// zone 0 all the same.
void guestsOrdinaryContact(KVStoryArcs& arcs)
{
    const int zoneId = std::max(0, arcs.host().currentZoneId());
    KVStorySteps& steps = arcs.steps();
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(34);
    contact->setDisplayName("Tobin Marl");
    contact->setFaceId(39);
    contact->setCharacterKnows(1);
    contact->setContactRep(8);
    contact->setInfluenceScore(30);
    contact->setInfluenceScoreMax(35);
    contact->setFactionId(11);
    contact->setMapZoneId(zoneId);
    // The row is inserted before the traits because they are attached by its id. The model is
    // given the same id before it goes to linkRandomContacts.
    const int id = gamedb::insertGameContact(steps.db(), contact);
    contact->setId(id);
    steps.addContactTrait(id, 50, 1);
    steps.addContactTrait(id, 32, KVStorySteps::knownOneInThree());
    steps.addContactTrait(id, 16, 0);
    arcs.host().linkRandomContacts(contact, -1);
}

// Each guest is guarded separately by a lookup of the story id, so a second run does not double
// them, and a broker already in play does not keep the noble away.
void guestsArrive(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    if (gamedb::lookupGameContactByStoryId(db, kGuestsBroker) == 0) {
        if (KVEMapZoneModel* zone = guestsCurrentZone(arcs, "contact 4042 arriving")) {
            KVEGameContactModel* broker = KVEGameContactModel::create();
            broker->setContactId(2);
            broker->setDisplayName("Cassius Drell");
            broker->setCharacterKnows(1);
            broker->setContactRep(8);
            broker->setInfluenceScore(30);
            broker->setInfluenceScoreMax(35);
            broker->setFactionId(zone->getFactionId());
            broker->setStoryContactId(kGuestsBroker);
            broker->setFaceId(randomContactFaceId(true, 2));
            broker->setMapZoneId(zone->getId());
            const int id = steps.createStoryContact(broker);
            steps.addContactTrait(id, 11, 0);
            steps.addContactTrait(id, 36, 0);
            steps.addContactTrait(id, 22, 1);
            steps.addContactTrait(id, 33, 0);
            // The intro block is tied to the row id of the new contact, so it can only be
            // scheduled after createStoryContact.
            steps.scheduleContactBlock(kGuestsBrokerIntro, id, -1);
            arcs.host().linkRandomContacts(broker, -1);
        }
    }
    if (gamedb::lookupGameContactByStoryId(db, kGuestsNoble) != 0) {
        return;
    }
    // The zone is settled before the coin is flipped. Otherwise a ship in no zone would leave a
    // guise recorded in the game states without a noble to go with it.
    KVEMapZoneModel* zone = guestsCurrentZone(arcs, "contact 4056 arriving");
    if (zone == nullptr) {
        return;
    }
    // Two guises of the same guest; the state records which one came.
    const bool first = coinFlip();
    // The one flip decides state, name and face together: true gives state 4046, Lord Aurel Vantis
    // and a face drawn with true; false gives 4047, Lady Imra Vantis and a face drawn with false.
    steps.insertGameState(first ? 4046 : 4047, 1);
    KVEGameContactModel* noble = KVEGameContactModel::create();
    noble->setContactId(5);
    noble->setDisplayName(first ? "Lord Aurel Vantis" : "Lady Imra Vantis");
    noble->setCharacterKnows(0);
    noble->setContactRep(0);
    noble->setInfluenceScore(60);
    noble->setInfluenceScoreMax(65);
    noble->setFactionId(zone->getFactionId());
    noble->setStoryContactId(kGuestsNoble);
    noble->setFaceId(randomContactFaceId(first, 5));
    noble->setMapZoneId(zone->getId());
    const int id = steps.createStoryContact(noble);
    for (int trait : {37, 36, 42, 45, 33}) {
        steps.addContactTrait(id, trait, 0);
    }
    arcs.host().linkRandomContacts(noble, -1);
}

// Replaces the broker with a rumour in his region and ends his mission. His quadrant is read from
// the contact, so this has to happen before removeContact.
void guestsBrokerLeaves(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    if (gamedb::lookupGameContactByStoryId(db, kGuestsBroker) != 0) {
        KVEGameContactModel* broker = steps.storyContactOrLog(kGuestsBroker, "contact 4042 leaving");
        if (broker != nullptr) {
            KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(db, broker->getQuadId());
            const int turn = steps.turn();
            KVERumorQuadrantModel* rumor = KVERumorQuadrantModel::create();
            rumor->setRegionId(quadrant->getRegionId());
            rumor->setRumorType(1);
            rumor->setTurnStarted(turn);
            const int first = rollDie(500);
            // With the turn at 1000 and rolls of 300 and 120, the rumour ends at 1000 + 300 + 250
            // + 120 = 1670. The first roll has its own statement because the operands of one sum
            // have no fixed order of evaluation.
            rumor->setTurnEnding(turn + first + 250 + rollDie(200));
            gamedb::insertRumorQuadrant(db, rumor);
            gamedb::deleteGameMissionByType(db, kGuestsBrokerMission);
            arcs.host().removeContact(broker);
        }
    }
    // Stands outside the condition, so the planet block is cancelled even if the broker is already
    // gone.
    steps.cancelBlock(kGuestsBrokerBlock);
}

// Schedules the block on the planet of the broker's own zone, wherever the ship is now. The block
// stays tied to that planet until guestsBrokerLeaves cancels it by the same id.
void guestsBrokerBlock(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    if (gamedb::lookupGameContactByStoryId(steps.db(), kGuestsBroker) == 0) {
        return;
    }
    KVEGameContactModel* broker = steps.storyContactOrLog(kGuestsBroker, "planet block 4051");
    if (broker == nullptr) {
        return;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(steps.db(), broker->getMapZoneId());
    if (zone->getId() == -1) {
        sg::SGLog("story: planet block 4051 skipped, zone %d does not exist", broker->getMapZoneId());
        return;
    }
    steps.schedulePlanetBlock(kGuestsBrokerBlock, zone->getPlanetId(), -1);
}

void guestsReward(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    // Without the state the base is 224000, and the player gets 274000 in all; a state value of
    // 10000 would pay 60000.
    const int amount = steps.gameStateValue(kGuestsRewardState, 224000);
    KV2GameDataModel* data = arcs.host().getGameData();
    data->addMoney(amount + 50000);
    // addMoney changes the model; this call hands the new sum to the database.
    steps.db().updateGameData(data);
    KVEGameGearModel* gear = KVEGameGearModel::create();
    gear->setItemId(kGuestsGear);
    gear->setItemQty(1);
    steps.db().insertGameGear(gear);
}

// Raises the standing with the noble and with the noble's faction by the same 60. The noble
// arrives with the known flag at 0, and this step sets it to 1.
void guestsNobleFriendship(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    if (gamedb::lookupGameContactByStoryId(steps.db(), kGuestsNoble) == 0) {
        return;
    }
    KVEGameContactModel* noble = steps.storyContactOrLog(kGuestsNoble, "friendship of contact 4056");
    if (noble == nullptr) {
        return;
    }
    noble->addContactRep(60);
    noble->setCharacterKnows(1);
    gamedb::updateGameContact(steps.db(), noble);
    steps.addFactionRep(noble->getFactionId(), 60);
}

}  // namespace

bool runArcGuests(KVStoryArcs& arcs, int code, int /*codeArg*/)
{
    KVStorySteps& steps = arcs.steps();
    switch (code) {
    case 4033:
        guestsJoinCrew(arcs);
        return true;
    case 4035: {
        const int zoneId = arcs.host().currentZoneId();
        if (zoneId > 0) {
            KVEMapZoneModel* zone = gamedb::readMapZone(steps.db(), zoneId);
            // An empty zone model has no faction to trust, so the 8 points then go to faction 0.
            steps.addFactionRep(zone->getId() != -1 ? zone->getFactionId() : 0, 8);
        }
        return true;
    }
    case 4037:
        guestsOrdinaryContact(arcs);
        return true;
    case 4040:
        guestsArrive(arcs);
        return true;
    case 4047:
        guestsBrokerLeaves(arcs);
        return true;
    case 4048:
        // The lookup keeps changeContactRep from being called for a broker who is not in play.
        if (gamedb::lookupGameContactByStoryId(steps.db(), kGuestsBroker) != 0) {
            steps.changeContactRep(kGuestsBroker, -5);
        }
        return true;
    case 4049:
        guestsBrokerBlock(arcs);
        return true;
    case 4050:
        gamedb::deleteGameMissionByType(steps.db(), kGuestsBrokerMission);
        return true;
    case 4051:
        guestsReward(arcs);
        return true;
    case 4055:
        guestsNobleFriendship(arcs);
        return true;
    // The braces give the weapon pointer its own scope; without them the jump to default would
    // cross its initialisation, which C++ rejects.
    case 4057: {
        KVEGameWeaponModel* weapon = KVEGameWeaponModel::create();
        weapon->setItemId(kGuestsWeapon);
        weapon->setItemQty(1);
        steps.db().insertGameWeapon(weapon);
        return true;
    }
    default:
        return false;
    }
}

// Must be kept in step with the code above by hand: the contact entries are the values given to
// setContactId, and the trait list joins those of the three contacts, with shared ones such as 33
// and 36 named once.
KVArcReferences referencesOfArcGuests()
{
    KVArcReferences refs = {{"Contact", 2},       {"Contact", 5},       {"Contact", 34},      {"Block2", kGuestsBrokerIntro},
                            {"Block2", kGuestsBrokerBlock}, {"Gear", kGuestsGear}, {"Weapon", kGuestsWeapon}};
    for (int trait : {11, 16, 22, 32, 33, 36, 37, 42, 45, 50}) {
        refs.emplace_back("ContactTrait", trait);
    }
    return refs;
}
