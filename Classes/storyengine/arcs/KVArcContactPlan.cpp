/*
 * Turns a plan from an arc's table into a story contact in the game, and answers a few questions
 * that arcs share about contacts, zones and recruits. Placing a contact runs from the checks
 * through filling and writing the model to its traits, blocks and links, which need the row id
 * that writing gives. The home and level helpers serve story characters who join the crew. No
 * state is kept here: reads and writes go through the steps, database and host reached from
 * KVStoryArcs.
 */
#include "storyengine/arcs/KVArcContactPlan.h"

#include <algorithm>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/arcs/KVStoryArcs.h"
#include "storyengine/postcodes/KVStorySteps.h"

bool arcContactExists(KVStoryArcs& arcs, int storyContactId)
{
    return gamedb::lookupGameContactByStoryId(arcs.steps().db(), storyContactId) != 0;
}

// Covers both forms of absence, a null pointer and an empty model with id -1.
bool arcZoneExists(const KVEMapZoneModel* zone) { return zone != nullptr && zone->getId() != -1; }

KVEGameContactModel* placeArcContact(KVStoryArcs& arcs, const KVArcContactPlan& plan, int mapZoneId, int code,
                                     bool zoneMayBeMissing)
{
    KVStorySteps& steps = arcs.steps();
    CCGGameDb& db = steps.db();
    // Tested before anything is written, so repeating a step leaves an existing contact without
    // extra traits, blocks or game states.
    if (gamedb::lookupGameContactByStoryId(db, plan.storyContactId) != 0) {
        return nullptr;
    }
    // A contact placed nowhere would never be met and its blocks never due.
    if (!zoneMayBeMissing && !arcZoneExists(gamedb::readMapZone(db, mapZoneId))) {
        sg::SGLog("story %d: story contact %d not created, zone %d does not exist", code, plan.storyContactId,
                  mapZoneId);
        return nullptr;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(plan.contactType);
    contact->setDisplayName(plan.displayName);
    contact->setFaceId(plan.faceId);
    contact->setFactionId(plan.factionId);
    contact->setContactRep(plan.contactRep);
    contact->setCharacterKnows(plan.characterKnows);
    contact->setStoryContactId(plan.storyContactId);
    contact->setMapZoneId(mapZoneId);
    // The plan's influenceMax counts only in the else branch; with influenceAdded set it is
    // ignored.
    if (plan.influenceAdded) {
        contact->addInfluence(plan.influence);
    } else {
        contact->setInfluenceScore(plan.influence);
        contact->setInfluenceScoreMax(plan.influenceMax);
    }
    if (plan.stampCreatedTurn) {
        contact->setCreatedTurn(steps.turn());
    }
    if (plan.zoneStateType != 0) {
        steps.insertGameState(plan.zoneStateType, mapZoneId);
    }
    const int id = steps.createStoryContact(contact);
    // Traits and blocks hang on the row id, so without one the rest is skipped and the caller gets
    // null, as for a duplicate.
    if (id == 0) {
        return nullptr;
    }
    // A 0 is both filler and end mark: {12, 20, 0, 0} adds two traits, while {12, 0, 20, 0} adds
    // just trait 12. A full list of four needs no 0.
    for (int trait : plan.knownTraits) {
        if (trait == 0) break;
        steps.addContactTrait(id, trait, 1);
    }
    for (int trait : plan.traitsKnownOneInThree) {
        if (trait == 0) break;
        steps.addContactTrait(id, trait, KVStorySteps::knownOneInThree());
    }
    for (int trait : plan.hiddenTraits) {
        if (trait == 0) break;
        steps.addContactTrait(id, trait, 0);
    }
    if (plan.contactBlock != 0) {
        steps.scheduleContactBlock(plan.contactBlock, id, -1);
    }
    if (plan.zoneBlock != 0) {
        steps.scheduleZoneBlock(plan.zoneBlock, mapZoneId, -1);
    }
    // The mark for no links is -1000 because -1 is itself a value that arcs hand to
    // linkRandomContacts.
    if (plan.linkFaction != kArcNoLink) {
        arcs.host().linkRandomContacts(contact, plan.linkFaction);
    }
    return contact;
}

void readArcContactHome(KVStoryArcs& arcs, KVEGameContactModel* contact, KVEMapZoneModel*& zone,
                        KVEMapPlanetModel*& planet, int code)
{
    CCGGameDb& db = arcs.steps().db();
    // A missing contact reads as an empty row (zone 0), a missing zone or
    // planet as an empty model: the story character still joins, with no
    // home on the map (zone -1).
    zone = gamedb::readMapZone(db, contact != nullptr ? contact->getMapZoneId() : 0);
    planet = gamedb::readMapPlanetById(db, zone->getPlanetId());
    if (!arcZoneExists(zone) || planet->getId() == -1) {
        sg::SGLog("story %d: the story character's home is not on the map; joins without one", code);
    }
}

// A captain of level 9 gives 8. Level 5 or lower gives 4, and so does a missing ship or captain,
// which counts as level 0.
int arcRecruitLevel(KVStoryArcs& arcs)
{
    KVMapShipSprite* ship = arcs.host().getShipSprite();
    const int captainLevel = ship != nullptr && ship->getCaptain() != nullptr ? ship->getCaptain()->getLevel() : 0;
    return std::max(captainLevel - 1, 4);
}
