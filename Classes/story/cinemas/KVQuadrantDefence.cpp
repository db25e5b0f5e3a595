/*
 * Writes the set-up of a quadrant's defence into the save: its gathering zone, the blocks tied to
 * that zone and its planet, the commanders, and the states that choose the story's branch. The run
 * reads the region and the earlier choices first, then writes, and keeps what it found for the
 * caller's script. Commanders are placed in the zone found by the same run, so createCommander
 * depends on the lookups made before it. The database must outlive the object, which holds it by
 * reference.
 */
#include "story/cinemas/KVQuadrantDefence.h"

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "turn/KVTurnProcessor.h"

// Values are matched to the struct by position: story contact 9026, contact type 79, faction 2,
// reputation 4, influence 22, four traits, link faction 1, quest 9002 and block 9058. Reordering
// the struct's fields means reordering all three tables.
const KVQuadrantDefence::Commander KVQuadrantDefence::kFirst = {
    9026, "Fleet Commander Tarquin Halvane", 79, 2, 4, 22, {55, 35, 23, 1}, 1, 9002, 9058};
const KVQuadrantDefence::Commander KVQuadrantDefence::kSecond = {
    9025, "Fleet Commander Aurel Vantessa", 79, 2, 98, 32, {55, 19, 15, 1}, 1, 9001, 9058};
const KVQuadrantDefence::Commander KVQuadrantDefence::kCoalition = {
    9027, "Commodore Ilse Marrek", 55, 12, 2, 66, {60, 20, 42, 3}, 3, 9003, 9059};

// An absent state is read as a model with id -1, not as null, so the result is used without a
// check.
bool KVQuadrantDefence::has(int stateType) { return m_db.readGameState(stateType)->getId() != -1; }

void KVQuadrantDefence::set(int stateType, int status)
{
    m_db.deleteGameState(stateType);
    m_db.insertGameState(stateType, status);
}

void KVQuadrantDefence::run()
{
    // The region comes from a state in the save, so that state has to be written before the run.
    const int regionId = m_db.readGameState(kRegionState)->getStateStatus();
    m_quadrant = gamedb::readMapQuadrantByRegion(m_db, regionId);
    m_oldFriend = has(6210) || has(6213);
    m_coalition = has(99);
    // The zone is searched for by the faction that holds the quadrant, so the quadrant has to be
    // read first, and the planet follows from the zone.
    m_zone =
        gamedb::readMapZoneBestByNotTypeRandomInRegion(m_db, kExcludedZoneType, regionId, m_quadrant->getFactionId());
    m_planet = gamedb::readMapPlanetById(m_db, m_zone->getPlanetId());
    // Without a zone of the ruler the zone reads -1 and its world 0 (so -1
    // too): the defence's blocks then fall due in every zone and on every
    // world, and the commanders wait in zone -1, so the story goes on.
    if (m_zone->getId() == -1) {
        sg::SGLog("The overrun quadrant of region %d has no zone of its ruler: its defence gathers anywhere", regionId);
    }
    const int zoneId = m_zone->getId();
    set(kZoneState, zoneId);
    for (int block : {9035, 9036}) {
        KVEGameBlockZoneModel* row = KVEGameBlockZoneModel::create();
        row->setMapZoneId(zoneId);
        row->setBlockId(block);
        row->setTurn(-1);
        gamedb::insertGameBlockZone(m_db, row);
    }
    for (int block : {9057, 9065}) {
        KVEGameBlockPlanetModel* row = KVEGameBlockPlanetModel::create();
        row->setMapPlanetId(m_planet->getId());
        row->setBlockId(block);
        row->setTurn(-1);
        gamedb::insertGameBlockPlanet(m_db, row);
    }
    const bool s97 = has(97);
    const bool s98 = has(98);
    // At most one of the three is set, and state 97 outranks 98: with both present only 9029 is
    // written. With neither, 9023 is written unless the coalition state exists, in which case none
    // is.
    if (s97) {
        set(9029, 1);
    } else if (s98) {
        set(9030, 1);
    } else if (!m_coalition) {
        set(9023, 1);
    }
    if (!m_oldFriend) {
        set(9049, 1);
        createCommander(kFirst);
    } else {
        set(9048, 1);
        createCommander(kSecond);
    }
    // The coalition's commander comes in addition to the one chosen above. The state set after
    // this records the pairing: 9026 for old friend and coalition, 9024 for old friend alone, 9027
    // for coalition alone, 9025 for neither.
    if (m_coalition) {
        createCommander(kCoalition);
    }
    set(m_oldFriend ? (m_coalition ? 9026 : 9024) : (m_coalition ? 9027 : 9025), 1);
    m_wrote = true;
}

void KVQuadrantDefence::createCommander(const Commander& commander)
{
    // A result of 0 means no such contact yet. Returning here also skips the traits, links, block
    // and quest, so a repeated run does not add them twice.
    if (gamedb::lookupGameContactByStoryId(m_db, commander.storyContactId) != 0) {
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setStoryContactId(commander.storyContactId);
    contact->setContactId(commander.contactType);
    contact->setFactionId(commander.factionId);
    contact->setFaceId(commander.storyContactId);
    contact->setDisplayName(commander.displayName);
    contact->setCreatedTurn(m_turn);
    contact->setContactRep(commander.contactRep);
    contact->setCharacterKnows(1);
    contact->setMapZoneId(m_zone->getId());
    contact->addInfluence(commander.influence);
    const int id = gamedb::insertGameContact(m_db, contact);
    // The new row's id goes back into the model because linkRandomContacts below receives this
    // model; the trait and block rows need the id too, so the contact is inserted before them.
    contact->setId(id);
    for (int traitId : commander.traits) {
        KVEGameContactTraitModel* trait = KVEGameContactTraitModel::create();
        trait->setGameContactId(id);
        trait->setTraitId(traitId);
        // A draw of 0 hides the trait from the player's character, while 1 or 2 reveals it, so
        // about two traits in three start out known.
        trait->setCharacterKnows(randomBelow(3) != 0 ? 1 : 0);
        gamedb::insertGameContactTrait(m_db, trait);
    }
    // Turn processing may be null; the commander is then still created with block and quest, only
    // without links to other contacts.
    if (m_turns != nullptr) {
        m_turns->linkRandomContacts(contact, commander.linkFaction);
    } else {
        sg::SGLog("Story contact %d: no turn processing to link it into the contact network", commander.storyContactId);
    }
    KVEGameBlockContactModel* block = KVEGameBlockContactModel::create();
    block->setGameContactId(id);
    block->setBlockId(commander.contactBlock);
    block->setTurn(-1);
    gamedb::insertGameBlockContact(m_db, block);
    m_db.insertQuestState(commander.quest);
}
