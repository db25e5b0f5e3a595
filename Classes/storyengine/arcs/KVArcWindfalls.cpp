/*
 * Carries out the post codes 4000 to 4008, 4010 and 4011, each through one switch in
 * runArcWindfalls that either acts on the host at once or hands over to a helper. The helpers take
 * the ship and the map from the host, and write their results to the save through the shared story
 * steps or the gamedb functions. A helper that finds no ship or no zone logs it and writes
 * nothing, yet the code still counts as carried. The cargo codes measure the free hold first where
 * the amount depends on it, then store the cargo.
 */
#include <algorithm>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/KVZonePicker.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

// Small windfalls and setbacks of the 4000 series: story contact 4000, a
// damaged compartment, free money and cargo, a coin-flip flag, the standing
// traded between the local faction and faction 11, a hidden cache.

namespace {

constexpr int kWindfallsContact = 4000;
constexpr int kWindfallsRivalFaction = 11;

// Units the hold has room for: its capacity less what it carries.
int windfallsFreeHold(KVTurnStoryHost& host)
{
    // Without a loaded ship or its summary there is no capacity to read, so the room counts as 0.
    KVMapShipSprite* ship = host.getShipSprite();
    if (ship == nullptr || ship->getShipSummary() == nullptr) {
        return 0;
    }
    return ship->getShipSummary()->getHoldsCargo() - gamedb::sumShipCargoCount(*host.getGameDb(), ship->getShipId());
}

// Writes the cargo row and raises the loaded ship's tally by the same count, so the two move
// together. The count is taken as given; a limit has to be worked out by the caller.
void windfallsAddCargo(KVTurnStoryHost& host, int cargoTypeId, int cargoFactionId, int count, int cost)
{
    KVMapShipSprite* ship = host.getShipSprite();
    if (ship == nullptr) {
        sg::SGLog("story: cargo %d for the ship skipped, no ship is loaded", cargoTypeId);
        return;
    }
    KVEShipCargoModel* cargo = KVEShipCargoModel::create();
    cargo->setGameShipId(ship->getShipId());
    cargo->setCargoTypeId(cargoTypeId);
    cargo->setCargoFactionId(cargoFactionId);
    cargo->setCargoCount(count);
    cargo->setCargoCost(cost);
    gamedb::addShipCargo(*host.getGameDb(), cargo);
    ship->addToTally(count);
}

// Places story contact 4000 at most once: the lookup by story id gives 0 when there is none yet,
// so running the code again leaves the first contact as it is.
void windfallsContact(KVStoryArcs& arcs)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    if (gamedb::lookupGameContactByStoryId(db, kWindfallsContact) != 0) {
        return;
    }
    KVEMapZoneModel* zone = KVZonePicker(arcs.host()).pickRandomZone(0, -9, 2, -1);
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("story: contact %d not placed, no zone was found", kWindfallsContact);
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(42);
    contact->setDisplayName("Orsolya Venn");
    contact->setFaceId(4000);
    contact->setCharacterKnows(1);
    contact->setContactRep(20);
    contact->setInfluenceScore(30);
    contact->setInfluenceScoreMax(50);
    contact->setFactionId(kWindfallsRivalFaction);
    contact->setStoryContactId(kWindfallsContact);
    contact->setMapZoneId(zone->getId());
    // The traits are stored against the id that createStoryContact returns, so the contact has to
    // be created before them.
    const int id = steps.createStoryContact(contact);
    steps.addContactTrait(id, 44, 1);
    steps.addContactTrait(id, 32, KVStorySteps::knownOneInThree());
    arcs.host().linkRandomContacts(contact, -1);
}

// A gain or loss with the local faction (only while in a zone), then a
// plain change with faction 11.
void windfallsStanding(KVStoryArcs& arcs, int local, int rival)
{
    KVTurnStoryHost& host = arcs.host();
    KVStorySteps& steps = arcs.steps();
    const int zoneId = host.currentZoneId();
    // Outside a zone the local part is passed over without a log line, and only the change with
    // faction 11 below takes place.
    if (zoneId > 0) {
        KVEMapZoneModel* zone = gamedb::readMapZone(steps.db(), zoneId);
        if (zone->getId() != -1 && zone->getFactionId() > 0) {
            steps.changeFactionRep(zone->getFactionId(), local);
        } else {
            sg::SGLog("story: local standing change skipped, zone %d has no faction", zoneId);
        }
    }
    steps.addFactionRep(kWindfallsRivalFaction, rival);
}

// Puts a cache of cargo type 31 at cost 0 in a picked zone, stamped with the current turn. The
// ship is not involved, so neither its hold nor its tally changes.
void windfallsStash(KVStoryArcs& arcs)
{
    KVEMapZoneModel* zone = KVZonePicker(arcs.host()).pickRandomZone(0, 9, 2, -1);
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("story: hidden cache skipped, no zone was found");
        return;
    }
    KVEStashCargoModel* stash = KVEStashCargoModel::create();
    stash->setMapZoneId(zone->getId());
    stash->setCargoCost(0);
    stash->setCargoCount(150 + rollHalfToFull(50));
    stash->setCargoTypeId(31);
    stash->setCargoFactionId(0);
    stash->setCreatedTurn(arcs.steps().turn());
    gamedb::insertStashCargo(arcs.steps().db(), stash);
}

}  // namespace

// True means the code belongs to this arc and ends the search in applyArcPostCode, even if a
// helper gave up. False, as for 4009, lets the next arc try.
bool runArcWindfalls(KVStoryArcs& arcs, int code, int /*codeArg*/)
{
    KVTurnStoryHost& host = arcs.host();
    KVStorySteps& steps = arcs.steps();
    switch (code) {
    case 4000:
        windfallsContact(arcs);
        return true;
    case 4001:
        host.damageRandomCompartment(40);
        return true;
    case 4002: {
        KV2GameDataModel* data = host.getGameData();
        data->addMoney(4688);
        // addMoney changes the game data model; this call hands the changed model to the database.
        steps.db().updateGameData(data);
        const int free = windfallsFreeHold(host);
        windfallsAddCargo(host, 26, host.getCurrentLocationId(), rollHalfToFull(free), 0);
        return true;
    }
    case 4003:
        // Only one side of the coin leaves a mark. Game state 4008 is not post code 4008 below;
        // the two share just the number.
        if (coinFlip()) {
            steps.insertGameState(4008, 1);
        }
        return true;
    case 4004: {
        const int free = windfallsFreeHold(host);
        // The cap applies after the roll: a roll of 37 stores 10, a roll of 6 stores 6.
        windfallsAddCargo(host, 51, 50, std::min(rollHalfToFull(free), 10), 0);
        return true;
    }
    case 4005:
        // The first number goes to the faction of the current zone, the second to faction 11. In a
        // zone of faction 3 this code passes 15 for faction 3 and -15 for faction 11.
        windfallsStanding(arcs, 15, -15);
        return true;
    case 4006:
        windfallsStanding(arcs, 5, -10);
        return true;
    case 4007:
        windfallsStanding(arcs, -15, 15);
        return true;
    case 4008:
        windfallsStanding(arcs, -15, 5);
        return true;
    case 4010:
        windfallsAddCargo(host, 41, 0, 25, 4000);
        return true;
    case 4011:
        windfallsStash(arcs);
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcWindfalls()
{
    // These are the ids windfallsContact writes into the contact and its traits; a change there
    // has to be made here too.
    return {{"Contact", 42}, {"ContactTrait", 44}, {"ContactTrait", 32}};
}
