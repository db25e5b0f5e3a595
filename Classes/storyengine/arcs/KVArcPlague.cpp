// The crimson pox: two passengers met where the ship lies, the outbreak that
// follows a delivery, plague rumours that wipe out the economies of the zones
// they strike, a crew member's hidden sickness and a zone without its doctor.
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// A passenger of the thread, made once in the zone where the ship lies.
struct PlaguePassenger {
    // Key of the lookup that keeps a passenger from being made twice.
    int storyContactId;
    // Passed to setContactId and listed among the references as a "Contact"; it is not the id of
    // the contact's row.
    int contactType;
    int contactRep;
    int influence;
    int faceId;
    const char* name;
    // All three places must be filled: a shorter list would be padded with 0, and the loop in
    // plagueMeetPassenger would add trait 0.
    int traits[3];
    int missionGoalType;
    int missionGoalId;
};

constexpr PlaguePassenger kPlagueFirstPassenger = {8010, 12, 32, 18, 71, "Liss Amarant", {34, 49, 50}, 0, 0};
constexpr PlaguePassenger kPlagueSecondPassenger = {8007, 19, 5, 36, 8007, "Orrin Hask", {35, 33, 50}, 4, 8014};

// The character trait of the hidden sickness.
constexpr int kPlagueSicknessTrait = 180;
// Rumour types of the plague: a struck zone, the outbreak at the delivery,
// the ship's world.
constexpr int kPlagueSpreadRumor = 15;
// Used for the zone where the first passenger lives; unlike the spread rumour, it is known to the
// player from the start.
constexpr int kPlagueOutbreakRumor = 16;
// Written as a planet rumour, while the other two types are zone rumours.
constexpr int kPlagueWorldRumor = 7;
// Tied to the contact of the second passenger, whereas the word block below is tied to that
// passenger's zone.
constexpr int kPlagueBlockSecondPassenger = 8025;
constexpr int kPlagueBlockWord = 8054;
constexpr int kPlagueBlockAftermath = 8021;
// Zones of this type take no plague.
constexpr int kPlagueSparedZoneType = 9;
// Bounds the search, so a galaxy full of rumours cannot keep the loop running. Fewer than two
// zones may then be struck.
constexpr int kPlagueSpreadAttempts = 10;
constexpr int kPlagueSpreadZones = 2;

// The faction next to a faction, wrapping from 9 back to 1.
int plagueNeighbourFaction(int factionId) { return factionId + 1 > 9 ? 1 : factionId + 1; }

// Known with a chance of two in three.
int plagueKnownTwoInThree() { return randomBelow(3) >= 1 ? 1 : 0; }

// Gives the last turn of a plague rumour, for zones and planets alike. From turn 1000, rolls of
// 300 and 120 give 1000 + 500 + 300 + 120 = 1920.
int plagueRumorEnd(int turn)
{
    // One statement per roll: their order is part of the rule.
    const int first = rollDie(500);
    const int second = rollDie(200);
    return turn + 500 + first + second;
}

// The ship's zone, or null (with a log line naming the step) when the ship
// lies in none.
KVEMapZoneModel* plagueShipZone(KVStoryArcs& arcs, int code)
{
    // The id is tested first, so getCurrentZone is not called while the ship is in no zone. An
    // empty model with id -1 is then treated like null.
    KVEMapZoneModel* zone = arcs.host().currentZoneId() > 0 ? arcs.host().getCurrentZone() : nullptr;
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("story: post code %d does nothing, the ship is in no zone", code);
        return nullptr;
    }
    return zone;
}

// A struck zone loses its whole economy.
void plagueStrikeZone(KVStoryArcs& arcs, int mapZoneId)
{
    gamedb::deleteGameZoneEconByMapZone(arcs.steps().db(), mapZoneId);
}

// Does not look for a rumour already in the zone; the callers see to that. plagueSpread passes
// over zones that have one, and plagueOutbreakAtDelivery deletes the old one first.
void plagueInsertZoneRumor(KVStoryArcs& arcs, int mapZoneId, int rumorType, int knows)
{
    // Read once, so that the start and the end are counted from the same turn.
    const int turn = arcs.steps().turn();
    KVERumorZoneModel* rumor = KVERumorZoneModel::create();
    rumor->setMapZoneId(mapZoneId);
    rumor->setRumorType(rumorType);
    rumor->setTurnStarted(turn);
    rumor->setTurnEnding(plagueRumorEnd(turn));
    rumor->setCharacterKnows(knows);
    gamedb::insertRumorZone(arcs.steps().db(), rumor);
}

// The passenger's contact, inserted with its traits and tied into the
// contact network; null when it exists already or the ship is in no zone.
KVEGameContactModel* plagueMeetPassenger(KVStoryArcs& arcs, int code, const PlaguePassenger& passenger,
                                         bool scheduleFirst)
{
    CCGGameDb& db = arcs.steps().db();
    // Tested before the zone, so repeating the code for a passenger already met ends quietly,
    // without the log line about the ship's zone.
    if (gamedb::lookupGameContactByStoryId(db, passenger.storyContactId) != 0) {
        return nullptr;
    }
    KVEMapZoneModel* zone = plagueShipZone(arcs, code);
    if (zone == nullptr) {
        return nullptr;
    }
    const int faction = zone->getFactionId();
    // For a zone of faction 4 this is 5, and for faction 9 it is 1. The number is used twice
    // below: as an extra trait and as the argument for linking contacts.
    const int neighbour = plagueNeighbourFaction(faction);
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(passenger.contactType);
    contact->setCreatedTurn(arcs.steps().turn());
    contact->setContactRep(passenger.contactRep);
    contact->setCharacterKnows(1);
    contact->addInfluence(passenger.influence);
    contact->setDisplayName(passenger.name);
    contact->setStoryContactId(passenger.storyContactId);
    contact->setFaceId(passenger.faceId);
    contact->setFactionId(faction);
    contact->setMapZoneId(zone->getId());
    contact->setMissionGoalType(passenger.missionGoalType);
    contact->setMissionGoalId(passenger.missionGoalId);
    const int contactId = arcs.steps().createStoryContact(contact);
    // An id of 0 means that no contact was made. Stopping here keeps the block and the traits from
    // being attached to row 0.
    if (contactId == 0) {
        return nullptr;
    }
    // Only the second passenger is met with this flag set, so the first one gets no contact block.
    if (scheduleFirst) {
        arcs.steps().scheduleContactBlock(kPlagueBlockSecondPassenger, contactId, -1);
    }
    // Each trait has its own roll, so a passenger may arrive with some traits known and others
    // hidden.
    for (int trait : passenger.traits) {
        arcs.steps().addContactTrait(contactId, trait, plagueKnownTwoInThree());
    }
    // The neighbour faction's number serves as the trait id: a passenger met in a zone of faction
    // 4 also gets trait 5.
    arcs.steps().addContactTrait(contactId, neighbour, plagueKnownTwoInThree());
    arcs.host().linkRandomContacts(contact, neighbour);
    return contact;
}

// Up to ten random zones are tried; two free of rumours (and not spared)
// take the plague.
void plagueSpread(KVStoryArcs& arcs)
{
    CCGGameDb& db = arcs.steps().db();
    int struck = 0;
    for (int attempt = 0; attempt < kPlagueSpreadAttempts && struck < kPlagueSpreadZones; ++attempt) {
        KVEMapZoneModel* zone = gamedb::readMapZoneRandom(db);
        // Ends the whole spread and not just this attempt; zones struck earlier in the loop stay
        // struck.
        if (zone == nullptr || zone->getId() == -1) {
            sg::SGLog("story: the plague finds no zone to spread to");
            return;
        }
        // The draw may return the same zone twice. A zone struck a moment ago already has its
        // rumour, so the count is no longer 0 and it cannot be struck again. A rejected zone still
        // uses up an attempt.
        if (gamedb::countRumorZonesInZone(db, zone->getId()) == 0 && zone->getZoneType() != kPlagueSparedZoneType) {
            // The player is not told: the known flag is 0, and no log entry is written for these
            // zones.
            plagueInsertZoneRumor(arcs, zone->getId(), kPlagueSpreadRumor, 0);
            plagueStrikeZone(arcs, zone->getId());
            ++struck;
        }
    }
}

// A random crew member with five traits or more takes the hidden sickness,
// its model reloaded with the trait's effects.
void plagueSickenCrewMember(KVStoryArcs& arcs)
{
    KVMapShipSprite* ship = arcs.host().getShipSprite();
    sg::SGDictionary* crew = ship != nullptr ? ship->getCrew() : nullptr;
    // No ship, no crew and an empty draw all end in the same null, which the next test handles.
    auto* member = crew != nullptr ? static_cast<KVEGameCharacterModel*>(crew->randomObject()) : nullptr;
    if (member == nullptr) {
        sg::SGLog("story: no crew member to fall ill");
        return;
    }
    CCGGameDb& db = arcs.steps().db();
    const int memberId = member->getGameCharacterId();
    sg::SGArray* held = gamedb::readGameCharacterTraits(db, memberId);
    // A member with four traits or fewer stays well, and no other member is drawn in their place.
    if (held == nullptr || held->count() < 5) {
        return;
    }
    KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
    trait->setTraitId(kPlagueSicknessTrait);
    trait->setCharacterKnows(0);
    trait->setGameCharacterId(memberId);
    gamedb::insertGameCharacterTrait(db, trait);
    // The traits are read again after the insert, so that the model in memory holds the new one as
    // well as the database.
    member->setTraits(gamedb::readGameCharacterTraits(db, memberId));
    CCGDataDb* data = arcs.host().getDataDb();
    loadCrewEquipment(member, data);
    sumCrewEffects(member, data);
    // The trait effects are read after the insert too, and are added one by one once the equipment
    // is loaded and the crew effects are summed. A null list counts as no effects.
    sg::SGArray* effects = gamedb::readCharacterTraitEffects(db, memberId);
    const unsigned int effectCount = effects != nullptr ? effects->count() : 0;
    for (unsigned int i = 0; i < effectCount; ++i) {
        member->addCharacterEffect(static_cast<KVEEffectModel*>(effects->objectAtIndex(i)));
    }
}

// Strikes the zone stored in the first passenger's contact, not the zone of the ship. Without that
// contact, which code 8010 creates, nothing happens.
void plagueOutbreakAtDelivery(KVStoryArcs& arcs)
{
    KVEGameContactModel* passenger = arcs.steps().storyContactOrLog(kPlagueFirstPassenger.storyContactId,
                                                                    "the outbreak at the passenger's zone");
    if (passenger == nullptr) {
        return;
    }
    CCGGameDb& db = arcs.steps().db();
    KVEMapZoneModel* zone = gamedb::readMapZone(db, passenger->getMapZoneId());
    if (zone == nullptr || zone->getId() == -1) {
        sg::SGLog("story: the outbreak is skipped, the passenger's zone %d does not exist", passenger->getMapZoneId());
        return;
    }
    // The old rumour is removed first, so the outbreak takes its place in the zone and does not
    // stand beside it.
    KVERumorZoneModel* old = gamedb::readRumorZoneByZone(db, zone->getId());
    if (old != nullptr && old->getId() != -1) {
        gamedb::deleteRumorZone(db, old->getId());
    }
    plagueInsertZoneRumor(arcs, zone->getId(), kPlagueOutbreakRumor, 1);
    plagueStrikeZone(arcs, zone->getId());
    // The text repeats the name from kPlagueFirstPassenger as a literal, so a new name has to be
    // entered in both places.
    arcs.steps().writeSystemLog(
        storyText("An outbreak of the crimson pox has exploded on %s. The ship recently set down the passenger "
                  "Liss Amarant there. Could she have been contagious?",
                  zone->getName().c_str()),
        8, -1);
}

// The rumour covers the ship's whole planet, but only the zone where the ship lies loses its
// economy. An older rumour of the planet is replaced.
void plagueReachesShipWorld(KVStoryArcs& arcs, int code)
{
    if (KVEMapZoneModel* zone = plagueShipZone(arcs, code)) {
        CCGGameDb& db = arcs.steps().db();
        KVERumorPlanetModel* old = gamedb::readRumorPlanetByPlanet(db, zone->getPlanetId());
        if (old != nullptr && old->getId() != -1) {
            gamedb::deleteRumorPlanet(db, old->getId());
        }
        const int turn = arcs.steps().turn();
        KVERumorPlanetModel* rumor = KVERumorPlanetModel::create();
        rumor->setMapPlanetId(zone->getPlanetId());
        rumor->setRumorType(kPlagueWorldRumor);
        rumor->setTurnStarted(turn);
        rumor->setTurnEnding(plagueRumorEnd(turn));
        rumor->setCharacterKnows(1);
        gamedb::insertRumorPlanet(db, rumor);
        plagueStrikeZone(arcs, zone->getId());
    }
    // Outside the condition: the aftermath is scheduled through code 8024 even when the ship is in
    // no zone and nothing was struck.
    arcs.applyArcPostCode(8024, 0);
}

void plagueDoctorLeaves(KVStoryArcs& arcs, int code)
{
    KVEMapZoneModel* zone = plagueShipZone(arcs, code);
    if (zone == nullptr) {
        return;
    }
    CCGGameDb& db = arcs.steps().db();
    KVEGameZoneStateModel* state = gamedb::readGameZoneState(db, zone->getId());
    // A zone without a stored state is left alone; no row is created just to record the missing
    // doctor.
    if (state == nullptr || state->getId() == -1) {
        return;
    }
    state->setZoneDoctor(0);
    gamedb::updateGameZoneState(db, state);
}

void plagueLocalContact(KVStoryArcs& arcs, int code)
{
    KVEMapZoneModel* zone = plagueShipZone(arcs, code);
    if (zone == nullptr) {
        return;
    }
    CCGGameDb& db = arcs.steps().db();
    const int contactId = arcs.host().createContact(19, zone->getFactionId(), zone->getId(), "", -1);
    // createContact returns only an id, so the contact is read back to set its known flag, then
    // written again.
    KVEGameContactModel* contact = gamedb::readGameContact(db, contactId);
    if (contact == nullptr || contact->getId() == -1) {
        return;
    }
    contact->setCharacterKnows(1);
    gamedb::updateGameContact(db, contact);
}

}  // namespace

// Returns true for each code of the arc, including runs where a helper stopped early; false means
// only that the code is not handled here.
bool runArcPlague(KVStoryArcs& arcs, int code, int /*codeArg*/)
{
    KVStorySteps& steps = arcs.steps();
    switch (code) {
    case 8001:
        // Draws of 0, 1 and 2 give the states 8005, 8006 and 8007, so one of three is set on each
        // run.
        steps.insertGameState(8005 + randomBelow(3), 1);
        return true;
    case 8003:
        // Only looks at the ship's zone; nothing changes.
        plagueShipZone(arcs, code);
        return true;
    case 8004:
        plagueDoctorLeaves(arcs, code);
        return true;
    // The two steps are independent: the plague spreads even if no crew member falls ill.
    case 8005:
        plagueSickenCrewMember(arcs);
        plagueSpread(arcs);
        return true;
    case 8007:
        // Null means that the passenger was already there or could not be made. Neither block is
        // scheduled then, so a repeated code does not start a second aftermath.
        if (KVEGameContactModel* passenger = plagueMeetPassenger(arcs, code, kPlagueSecondPassenger, true)) {
            arcs.applyArcPostCode(8024, 0);
            steps.scheduleZoneBlock(kPlagueBlockWord, passenger->getMapZoneId(), -1);
        }
        return true;
    case 8010:
        plagueMeetPassenger(arcs, code, kPlagueFirstPassenger, false);
        return true;
    case 8011:
        plagueOutbreakAtDelivery(arcs);
        return true;
    case 8012:
        plagueReachesShipWorld(arcs, code);
        return true;
    case 8013: {
        // The exposed one is the ship's officer roll (any member when no
        // officer qualifies); without a ship figure the drift picks its own.
        KVMapShipSprite* ship = arcs.host().getShipSprite();
        arcs.host().driftCrewTrait(ship != nullptr ? ship->rollRandomCrewMember() : nullptr, 100, false);
        return true;
    }
    case 8022:
        plagueLocalContact(arcs, code);
        return true;
    case 8024:
        // Adds a roll of 1040 to a fixed 4160: from turn 1000, a roll of 500 makes the block due
        // at 5660. Codes 8007 and 8012 both come here through applyArcPostCode.
        steps.scheduleZoneBlock(kPlagueBlockAftermath, -1, steps.turn() + 4160 + rollDie(1040));
        return true;
    // Spreads the plague again by the same rules as code 8005, but without touching the crew.
    case 8025:
        plagueSpread(arcs);
        return true;
    default:
        return false;
    }
}

KVArcReferences referencesOfArcPlague()
{
    KVArcReferences references = {
        {"Block2", kPlagueBlockSecondPassenger},
        {"Block2", kPlagueBlockWord},
        {"Block2", kPlagueBlockAftermath},
        {"Contact", kPlagueFirstPassenger.contactType},
        {"Contact", kPlagueSecondPassenger.contactType},
        {"Trait", kPlagueSicknessTrait},
    };
    // Takes the traits straight from the passenger tables, so a change there needs none here.
    // Trait 50 belongs to both passengers and is listed twice.
    for (const PlaguePassenger* passenger : {&kPlagueFirstPassenger, &kPlagueSecondPassenger}) {
        for (int trait : passenger->traits) {
            references.emplace_back("ContactTrait", trait);
        }
    }
    return references;
}
