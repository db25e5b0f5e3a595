// A new game's story state, its story contacts and starting contacts with
// their links, the captain's faction ranks and the two opening conflicts.
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Conflicts.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/Zones.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/world/KVEContactModel.h"
#include "models/world/KVEContactTraitModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "newgame/KVNewGameStart.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVRuleTables.h"

namespace {

// Zones of this type never host a generated contact: the loops below skip them, and the random
// zone lookups receive it as the type to leave out.
constexpr int kWorldWilderness = 9;
// The contact type of a faction's leader. It can also be rolled for an ordinary zone, so
// createStartingContact needs its leader flag to tell the two apart.
constexpr int kWorldLeaderType = 33;

// Known as "odd": 1 when the draw is odd; "a third": 1 when the draw mod 3 is 2.
int worldKnowsOdd() { return nextRandomValue() % 2 == 1 ? 1 : 0; }
int worldKnowsThird() { return nextRandomValue() % 3 == 2 ? 1 : 0; }

// The table is indexed by faction id minus 1. The male flag replaces the random draw, so that the
// face fits the fixed name.
struct WorldLeader {
    const char* name;
    bool male;
};
// The leaders of factions 1 to 9.
const WorldLeader kWorldLeaders[9] = {
    {"Matriarch Ysolde Varrenhal", false}, {"Lord Protector Caddoc Brennmar", true},
    {"High Regent Anwyn Sollastre", false}, {"Archon Tevan Kordeluse", true},
    {"Prelate Imira Quessaly", false},      {"Grand Duchess Ottilie Marrow", false},
    {"Overseer Bastian Hollowreach", true}, {"Syndic Dravo Ulmenkast", true},
    {"Warlord Gorrim Vaskelt", true},
};

// One row for each story contact written by the loop at the end of writeStory. The row decides
// everything about the contact except the face and which of the remaining traits are known.
struct WorldStoryContact {
    // The contact type; it also steers the choice of face.
    int contactId;
    // Used twice: as the contact's story id and as the id of the story block tied to the contact.
    int storyContactId;
    bool male;
    int factionId;
    // A story id, not a map zone id. It is turned into the real zone id in the save when the
    // contact is written.
    int zoneStoryId;
    int influence;
    const char* name;
    int traits[4];
    int knownTrait;  // the trait written as known; -1 when every one is drawn a third of the time
};
// Story contacts 4 to 12.
const WorldStoryContact kWorldStoryContacts[9] = {
    {5, 6100, true, 9, 6102, 66, "Hadric Stolm", {19, 22, 6, 27}, 27},
    {5, 6200, true, 2, 6202, 62, "Corvin Adelmere", {23, 34, 4, 27}, 27},
    {43, 6300, false, 8, 6301, 60, "Sabeline Ortrau", {20, 45, 2, 33}, -1},
    {5, 6400, false, 6, 6401, 60, "Lisette Vandry", {30, 41, 2, 48}, -1},
    {44, 6500, true, 3, 6501, 50, "Torvald Enck", {25, 31, 4, 15}, -1},
    {5, 6600, true, 7, 6601, 50, "Osric Pellwyn", {35, 33, 3, 23}, -1},
    {45, 6700, false, 5, 6701, 50, "Maelis Corrowin", {47, 28, 7, 41}, -1},
    {5, 6800, false, 4, 6801, 60, "Renata Kohlsmark", {23, 27, 1, 16}, -1},
    {5, 6900, true, 1, 6901, 60, "Aurelio Danfrey", {47, 29, 4, 32}, -1},
};

std::string worldRandomName(bool male, int factionId)
{
    return randomPersonName(male, factionId);
}

}  // namespace

// Returns the live list, so adding to the result changes what writeLinks draws from later. The
// result is null before prepareContactLists has run, and for a faction without a list, such as 0;
// callers have to check.
sg::SGArray* KVNewGameStart::factionList(int factionId)
{
    return m_factionLists != nullptr ? dynamic_cast<sg::SGArray*>(m_factionLists->objectForKey(factionId)) : nullptr;
}

// Null for a type below 1, for an unknown id, and before the types are loaded.
// createStartingContact takes null to mean that no contact is made.
KVEContactModel* KVNewGameStart::contactType(int type)
{
    // By id: the static rows need not run 1, 2, 3 ... without gaps.
    if (m_contactTypes == nullptr || type < 1) {
        return nullptr;
    }
    for (unsigned int i = 0; i < m_contactTypes->count(); ++i) {
        auto* row = dynamic_cast<KVEContactModel*>(m_contactTypes->objectAtIndex(i));
        if (row != nullptr && row->getId() == type) {
            return row;
        }
    }
    return nullptr;
}

// Scales both the reputation and the influence of the captain's chosen contacts. Priority 1 gives
// a reputation of 25, priority 2 gives 15, and 5 gives 7, as 7.5 is cut off. Any other priority
// leaves the values at 1.0.
double KVNewGameStart::pickedContactFactor(int contactPriority)
{
    switch (contactPriority) {
    case 1: return 2.5;
    case 2: return 1.5;
    case 5: return 0.75;
    default: return 1.0;
    }
}

// Fills the members that the contact writing depends on, so it must run before writeStory and
// writeStartingContacts: insertContact appends to m_created without a null check. Each faction
// except 0 starts with an empty list, which fills up as contacts are placed.
void KVNewGameStart::prepareContactLists()
{
    m_factionLists = sg::SGDictionary::create();
    sg::SGArray* factions = gamedb::readMapFactionsAll(*m_save);
    for (unsigned int i = 0; factions != nullptr && i < factions->count(); ++i) {
        auto* faction = static_cast<KVEMapFactionModel*>(factions->objectAtIndex(i));
        if (faction->getId() != 0) {
            m_factionLists->setObject(sg::SGArray::create(), faction->getId());
        }
    }
    // The database counts trait groups from 1 and the array from 0, so group 1 lands at index 0,
    // where writeContactTraits applies its faction rules.
    for (int group = 1; group <= 4; ++group) {
        m_traitGroups[group - 1] = gamedb::readContactTraits(*m_save, group);
    }
    m_freeZones = gamedb::readMapZonesForStartingContacts(*m_save);
    m_created = sg::SGArray::create();
    m_contactTypes = gamedb::readContacts(*m_save);
}

// Stores the new row's id in the contact, which has to happen before traits, blocks or links can
// refer to it. Only contacts in m_created take part in writeLinks, so a false flag keeps one out
// of the network. The faction lists are filled separately by the callers.
int KVNewGameStart::insertContact(KVEGameContactModel* contact, bool appendToCreated)
{
    contact->setId(gamedb::insertGameContact(*m_save, contact));
    if (appendToCreated) {
        m_created->addObject(contact);
    }
    return contact->getId();
}

void KVNewGameStart::insertContactTrait(int contactId, int traitId, int knows)
{
    KVEGameContactTraitModel* trait = KVEGameContactTraitModel::create();
    trait->setGameContactId(contactId);
    trait->setTraitId(traitId);
    trait->setCharacterKnows(knows);
    gamedb::insertGameContactTrait(*m_save, trait);
}

// Only fills a contact in memory. Until insertContact has run it has no usable id, and the caller
// can still change fields such as the zone or the mission goal and have them saved.
KVEGameContactModel* KVNewGameStart::newStoryContact(int contactId, int storyContactId, int faceId, int factionId,
                                                     int mapZoneId, int influence, int contactRep, int knows,
                                                     const char* name)
{
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(contactId);
    contact->setCreatedTurn(1);
    contact->setContactRep(contactRep);
    contact->setCharacterKnows(knows);
    contact->addInfluence(influence);
    contact->setDisplayName(name);
    contact->setStoryContactId(storyContactId);
    contact->setFaceId(faceId);
    contact->setFactionId(factionId);
    contact->setMapZoneId(mapZoneId);
    return contact;
}

// Follows the zone to its planet and the planet to its world in the starting region, then sets the
// ship's destination to that world's tile. If any step finds nothing, the destination is left as
// it was. The ship must have been made first, or m_shipId stops it at the start.
void KVNewGameStart::setWaypointToZone(KVEMapZoneModel* zone)
{
    if (zone == nullptr || zone->getId() <= 0 || m_shipId <= 0) {
        return;
    }
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*m_save, zone->getPlanetId());
    if (planet == nullptr || planet->getId() <= 0) {
        return;
    }
    KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*m_save, m_position.regionId, planet->getWorldId());
    if (world != nullptr && world->getId() > 0) {
        gamedb::updateShipDestination(*m_save, m_shipId, world->getTileX(), world->getTileY());
    }
}

// Writes the opening story: blocks and states first, then the patron, the rival, the stranger and
// the nine table contacts. The positions in m_position must be worked out beforehand, since the
// leading and outlying zones are used without a null check. The patron and the rival are kept in
// members for writeLinks.
void KVNewGameStart::writeStory()
{
    const int captainFaction = m_choices.factionId;
    m_save->insertGameBlock(15, -1, 1560);
    // Without the data database the fixed block above is still written, and only the blocks listed
    // for the starting event are missing.
    if (m_data != nullptr) {
        sg::SGArray* opening = m_data->readBlock2sByEventType("StartingEvent");
        for (unsigned int i = 0; opening != nullptr && i < opening->count(); ++i) {
            m_save->insertGameBlock(static_cast<KVEBlock2Model*>(opening->objectAtIndex(i))->getId(), -1, -1);
        }
    }
    // Must come before the two reads below, which copy the rival's faction and region for the rest
    // of the method.
    findRivalRegion();
    const int rivalFaction = m_position.rivalFaction;
    const int rivalRegion = m_position.rivalRegion;
    // One of the two states is set, never both: an even draw gives 5007, an odd one 5008.
    m_save->insertGameState(nextRandomValue() % 2 == 0 ? 5007 : 5008, 1);

    // The captain's first patron, in the leading zone.
    KVEGameContactModel* first = newStoryContact(5, 5001, 5001, captainFaction, m_position.leadingZone->getId(), 62,
                                                 0, 0, "Casimir Rado");
    // The goal is set before the insert so that it is part of the saved row.
    first->setMissionGoalType(4);
    first->setMissionGoalId(5012);
    insertContact(first, true);
    m_storyContact1 = first;
    insertContactTrait(first->getId(), 42, 1);
    insertContactTrait(first->getId(), 27, worldKnowsOdd());
    // Drawn before the check, so a game without a rival faction uses up the same number of random
    // values as one with it.
    const int rivalTraitKnows = worldKnowsOdd();
    // Without a rival faction there is no faction to name as a trait.
    if (rivalFaction != -1) {
        // The faction id serves as the trait id here. The same convention is used for the
        // captain's faction on the rival below, and in writeContactTraits.
        insertContactTrait(first->getId(), rivalFaction, rivalTraitKnows);
    }
    insertContactTrait(first->getId(), 35, 1);
    KVEGameBlockContactModel* firstBlock = KVEGameBlockContactModel::create();
    firstBlock->setGameContactId(first->getId());
    firstBlock->setBlockId(5000);
    firstBlock->setTurn(-1);
    gamedb::insertGameBlockContact(*m_save, firstBlock);

    // The rival.
    KVEGameContactModel* second = newStoryContact(5, 5004, 5004, rivalFaction, -1, 72, -5, 0, "Varenne Ashgrove");
    // The rival faction is encoded in the state's id, not in its value: faction 4 sets state 5024.
    m_save->insertGameState(5020 + rivalFaction, 1);
    // The contact was built with zone -1; the real zone is filled in here, before the insert. If
    // no zone fits, -1 is what gets saved.
    KVEMapZoneModel* rivalZone = gamedb::readMapZoneBestByNotTypeRandomInRegionExcludeStoryZones(
        *m_save, kWorldWilderness, rivalRegion, rivalFaction);
    second->setMapZoneId(rivalZone != nullptr ? rivalZone->getId() : -1);
    insertContact(second, true);
    m_storyContact2 = second;

    // A second zone of the rival: random picks in the rival region, then in
    // the rival faction anywhere; failing both, the rival's own zone.
    int secondRivalZone = -1;
    // The draws are random and may keep returning the rival's own zone, so the number of tries is
    // capped. The loop stops at the first zone with a valid id that differs from it.
    for (int attempt = 0; attempt < kRivalZoneTries && secondRivalZone == -1; ++attempt) {
        KVEMapZoneModel* zone =
            gamedb::readMapZoneByNotTypeRandomInRegion(*m_save, kWorldWilderness, rivalRegion, rivalFaction);
        if (zone != nullptr && zone->getId() != -1 && zone->getId() != second->getMapZoneId()) {
            secondRivalZone = zone->getId();
        }
    }
    // Skipped when the region already gave a zone, because its condition also tests
    // secondRivalZone.
    for (int attempt = 0; attempt < kRivalFactionZoneTries && secondRivalZone == -1; ++attempt) {
        KVEMapZoneModel* zone = gamedb::readMapZoneByNotTypeRandomInFaction(*m_save, kWorldWilderness, rivalFaction);
        if (zone != nullptr && zone->getId() != -1 && zone->getId() != second->getMapZoneId()) {
            secondRivalZone = zone->getId();
        }
    }
    if (secondRivalZone == -1) {
        secondRivalZone = second->getMapZoneId();
    }
    // Here the state's value carries the information: it is the id of the zone just chosen.
    m_save->insertGameState(5030, secondRivalZone);
    insertContactTrait(second->getId(), 48, 1);
    insertContactTrait(second->getId(), 42, worldKnowsThird());
    insertContactTrait(second->getId(), 30, worldKnowsThird());
    insertContactTrait(second->getId(), captainFaction, 1);

    // Skipping the intro sets two states and another block in place of 5001, and leaves the ship
    // without this waypoint.
    if (m_introSkipped) {
        m_save->insertGameState(19, 1);
        m_save->insertGameState(3001, 1);
        m_save->insertGameBlock(5257, -1, -1);
    } else {
        m_save->insertGameBlock(5001, -1, -1);
        // The intro's council ends on the passenger's waiting zone: the
        // ship's waypoint is already set to that zone's world.
        setWaypointToZone(m_position.outlyingZone);
    }
    KVEGameBlockZoneModel* outlyingBlock = KVEGameBlockZoneModel::create();
    outlyingBlock->setMapZoneId(m_position.outlyingZone->getId());
    outlyingBlock->setBlockId(5003);
    outlyingBlock->setTurn(-1);
    gamedb::insertGameBlockZone(*m_save, outlyingBlock);
    KVEGameBlockZoneModel* lateBlock = KVEGameBlockZoneModel::create();
    // This block has no zone yet and carries turn 7280, where the one above has its zone and a
    // turn of -1.
    lateBlock->setMapZoneId(-1);
    lateBlock->setBlockId(6064);
    lateBlock->setTurn(7280);
    gamedb::insertGameBlockZone(*m_save, lateBlock);

    // The stranger of the outlying zone: written, never linked.
    KVEGameContactModel* third =
        newStoryContact(40, 6000, 6000, 0, m_position.outlyingZone->getId(), 62, 0, 1, "Tamsyrel");
    insertContact(third, false);
    insertContactTrait(third->getId(), 42, worldKnowsOdd());
    insertContactTrait(third->getId(), 20, worldKnowsOdd());
    insertContactTrait(third->getId(), 28, worldKnowsOdd());
    insertContactTrait(third->getId(), 43, 1);
    KVEGameBlockContactModel* thirdBlock = KVEGameBlockContactModel::create();
    thirdBlock->setGameContactId(third->getId());
    thirdBlock->setBlockId(5002);
    thirdBlock->setTurn(-1);
    gamedb::insertGameBlockContact(*m_save, thirdBlock);

    // These contacts go into m_created but not into a faction list. writeLinks can therefore reach
    // them through its draws over all created contacts, not through its draws by faction.
    for (const WorldStoryContact& entry : kWorldStoryContacts) {
        // The name and sex are fixed by the table, but the face is drawn, so it can differ from
        // one new game to the next.
        const int face = randomContactFaceId(entry.male, entry.contactId);
        KVEGameContactModel* contact = newStoryContact(entry.contactId, entry.storyContactId, face, entry.factionId,
                                                       gamedb::lookupMapZoneByStoryId(*m_save, entry.zoneStoryId),
                                                       entry.influence, 0, 0, entry.name);
        insertContact(contact, true);
        for (int traitId : entry.traits) {
            // The known trait takes no random draw. Hadric Stolm's 27 is written as known and his
            // other three traits are drawn; a row with -1 makes four draws.
            insertContactTrait(contact->getId(), traitId, traitId == entry.knownTrait ? 1 : worldKnowsThird());
        }
        KVEGameBlockContactModel* block = KVEGameBlockContactModel::create();
        block->setGameContactId(contact->getId());
        block->setBlockId(entry.storyContactId);
        block->setTurn(-1);
        gamedb::insertGameBlockContact(*m_save, block);
    }
}

// Draws one trait from each of the four groups, so a contact ends up with four at most. The
// contact must already be inserted, as its id goes into the rows. The picked flag marks the
// captain's chosen contacts, for which factions 10 and 11 have rules of their own.
void KVNewGameStart::writeContactTraits(KVEGameContactModel* contact, bool picked)
{
    const int faction = contact->getFactionId();
    for (int group = 0; group < 4; ++group) {
        sg::SGArray* traits = m_traitGroups[group];
        auto* trait = traits != nullptr ? dynamic_cast<KVEContactTraitModel*>(traits->randomObject()) : nullptr;
        if (trait == nullptr) {
            continue;
        }
        int traitId = trait->getId();
        if (group == 0) {
            // Traits 1 to 9 in the first group stand for factions, and a contact does not get its
            // own. A contact of faction 3 that draws trait 3 is left with the other three groups.
            if (faction >= 1 && faction <= 9 && traitId == faction) {
                continue;
            }
            if (picked && faction == 11 && traitId == 11) {
                continue;
            }
            // The drawn trait only shows that the group is not empty; a picked contact of faction
            // 10 gets 43 whatever was drawn.
            if (picked && faction == 10) {
                traitId = 43;
            }
        }
        // Only a trait that is written takes the knowledge draw: a left-out
        // trait or an empty group leaves the game's generator untouched.
        insertContactTrait(contact->getId(), traitId, worldKnowsThird());
    }
}

// Makes one contact of the given type in the given zone, inserts it, adds it to its faction's list
// and writes its traits. The zone must not be null. With the leader flag and type 33 a contact of
// factions 1 to 9 takes its fixed name from the table.
void KVNewGameStart::createStartingContact(int type, KVEMapZoneModel* zone, bool leader)
{
    KVEContactModel* typeRow = contactType(type);
    // A roll that gave no known type makes no contact.
    if (typeRow == nullptr) {
        return;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(type);
    contact->setCreatedTurn(1);
    // Drawn for leaders as well, although the table overrides it for them, so the sequence of
    // random values does not depend on who is made.
    bool male = nextRandomValue() % 2 == 0;
    const int zoneFaction = zone->getFactionId();
    if (leader && type == kWorldLeaderType && zoneFaction >= 1 && zoneFaction <= 9) {
        contact->setStoryContactId(zoneFaction);
        contact->setDisplayName(kWorldLeaders[zoneFaction - 1].name);
        male = kWorldLeaders[zoneFaction - 1].male;
    } else {
        // A leader of a faction outside 1 to 9 still gets the faction id as story id, but has a
        // random name.
        if (leader && type == kWorldLeaderType) {
            contact->setStoryContactId(zoneFaction);
        }
        contact->setDisplayName(worldRandomName(male, zoneFaction));
    }
    contact->setContactRep(0);
    contact->setCharacterKnows(0);
    const int base = typeRow->getBaseInfluence();
    // A positive base gives a result from base + 1 up to twice the base: 20 leads to 21 to 40. The
    // test also keeps a base of 0 away from the remainder, which would divide by zero.
    contact->addInfluence(base > 0 ? base + nextRandomValue() % base + 1 : base);
    contact->setMapZoneId(zone->getId());
    if (zoneFaction != 0) {
        contact->setFactionId(zoneFaction);
    } else {
        // In a zone without a faction, types 33 and 5 become type 8. The influence was already
        // worked out from the type that was asked for and is not changed.
        if (type == kWorldLeaderType || type == 5) {
            contact->setContactId(8);
        }
        KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*m_save, zone->getPlanetId());
        const int planetFaction = planet != nullptr && planet->getId() > 0 ? planet->getFactionId() : 0;
        // The zone's planet decides the faction when the zone has none, and the captain's own
        // faction is the last resort.
        contact->setFactionId(planetFaction != 0 ? planetFaction : m_choices.factionId);
    }
    // Comes after the change of type above, so the face matches the type that is saved.
    contact->setFaceId(randomContactFaceId(male, contact->getContactId()));
    insertContact(contact, true);
    // Uses the final faction, which may come from the planet or the captain and not from the zone.
    if (sg::SGArray* list = factionList(contact->getFactionId())) {
        list->addObject(contact);
    }
    writeContactTraits(contact, false);
}

// Places the contacts chosen for the captain. They are known from the start, and their reputation
// and influence are scaled by the contact priority. Up to three go to zones of the starting
// region, the rest to zones found by a widening search. All of them are named after the captain's
// faction, even when their zone belongs to another.
void KVNewGameStart::writePickedContacts()
{
    sg::SGArray* picks = m_choices.captain->getContacts();
    const double factor = pickedContactFactor(m_choices.captain->getContactPriority());
    int localLeft = 3;
    sg::SGArray* localZones = gamedb::readMapZoneByNotTypeRandomInRegionStartingContact(
        *m_save, kWorldWilderness, m_position.regionId, m_choices.factionId);
    unsigned int localIndex = 0;
    for (unsigned int i = 0; picks != nullptr && i < picks->count(); ++i) {
        // A null entry ends the list, while an entry of another class is merely passed over.
        sg::SGObject* entry = picks->objectAtIndex(i);
        if (entry == nullptr) {
            break;
        }
        auto* type = dynamic_cast<KVEContactModel*>(entry);
        if (type == nullptr) {
            continue;
        }
        const bool male = nextRandomValue() % 2 == 0;
        KVEGameContactModel* contact = KVEGameContactModel::create();
        contact->setContactId(type->getId());
        contact->setCreatedTurn(1);
        contact->setDisplayName(worldRandomName(male, m_choices.factionId));
        contact->setContactRep(static_cast<int>(factor * 10.0));
        contact->setCharacterKnows(1);
        // A draw from 1 to 15 is added to the base before scaling, and the fraction is cut off.
        // Base 20 and a draw of 7 at factor 1.5 give 40.5, saved as 40.
        contact->addInfluence(
            static_cast<int>(static_cast<double>(nextRandomValue() % 15 + 1 + type->getBaseInfluence()) * factor));

        KVEMapZoneModel* zone = nullptr;
        // The first picks live in the starting region while it has zones.
        if (localLeft > 0 && localZones != nullptr && localZones->count() > 0) {
            --localLeft;
            zone = static_cast<KVEMapZoneModel*>(localZones->objectAtIndex(localIndex));
            // Wraps around, so fewer than three local zones are used again: with two zones the
            // first three picks go to the first, the second and the first.
            localIndex = (localIndex + 1) % localZones->count();
        } else {
            int jumps = 3;
            zone = gamedb::readMapZoneRandomStartingContactExcludeFaction(*m_save, m_position.quadrantId, jumps,
                                                                          m_position.rivalFaction);
            // The limit is tested before it is raised, so the tries run with 3, 4, 5, 6 and
            // finally 7 jumps, each without the rival's zones.
            while ((zone == nullptr || zone->getId() == -1) && jumps <= 6) {
                ++jumps;
                zone = gamedb::readMapZoneRandomStartingContactExcludeFaction(*m_save, m_position.quadrantId, jumps,
                                                                              m_position.rivalFaction);
            }
            if (zone == nullptr || zone->getId() == -1) {
                // Reached only after 7 jumps found nothing, so this asks with 8 and no longer
                // leaves out the rival faction.
                zone = gamedb::readMapZoneRandomStartingContact(*m_save, m_position.quadrantId, jumps + 1);
            }
        }
        if (zone != nullptr) {
            contact->setMapZoneId(zone->getId());
            contact->setFactionId(zone->getFactionId() != 0 ? zone->getFactionId() : m_choices.factionId);
        }
        contact->setFaceId(randomContactFaceId(male, type->getId()));
        // A pick that found no valid zone is dropped whole: no row, no traits and no place in the
        // lists that writeLinks uses.
        if (contact->getMapZoneId() > 0) {
            insertContact(contact, true);
            if (sg::SGArray* list = factionList(contact->getFactionId())) {
                list->addObject(contact);
            }
            writeContactTraits(contact, true);
        }
    }
}

// Works in a fixed order: the captain's picks, one leader for each faction, contacts in resource
// zones, contacts in the free zones, and the links last, since they draw from everyone created
// before. prepareContactLists must have run.
void KVNewGameStart::writeStartingContacts()
{
    writePickedContacts();

    sg::SGArray* factions = gamedb::readMapFactionsAll(*m_save);
    for (unsigned int i = 0; factions != nullptr && i < factions->count(); ++i) {
        auto* faction = static_cast<KVEMapFactionModel*>(factions->objectAtIndex(i));
        if (faction->getFactionType() == 0) {
            continue;
        }
        // The faction id doubles as the story id of the zone where its leader lives, so each
        // faction handled here needs such a zone in the save.
        KVEMapZoneModel* zone = gamedb::readMapZone(*m_save, gamedb::lookupMapZoneByStoryId(*m_save, faction->getId()));
        createStartingContact(kWorldLeaderType, zone, true);
    }

    // One roller with four equally weighted types serves all resource zones. startingContactType
    // receives it with the zone's faction before each roll, so a roll must not be moved ahead of
    // that call.
    KVEWeightedRoller* resourceRoll = KVEWeightedRoller::create();
    for (int type : {1, 2, 4, 38}) {
        resourceRoll->setWeight(type, 10);
    }
    sg::SGArray* resourceZones = gamedb::readMapZonesWithResourcesForStartingContacts(*m_save);
    for (unsigned int i = 0; resourceZones != nullptr && i < resourceZones->count(); ++i) {
        auto* zone = static_cast<KVEMapZoneModel*>(resourceZones->objectAtIndex(i));
        // Wilderness is tested first and uses no random value. Of the other zones, those with an
        // odd draw are left empty, which is about half.
        if (zone->getZoneType() == kWorldWilderness || nextRandomValue() % 2 == 1) {
            continue;
        }
        startingContactType(resourceRoll, zone->getFactionId(), 1);
        createStartingContact(resourceRoll->roll(), zone, false);
    }

    // Pairs of contact type and weight; a weight of 5 makes a type half as likely as one with 10.
    // These are the starting weights, handed to startingContactType before the roll.
    static const int kGeneralRoll[][2] = {
        {1, 10},  {2, 5},   {3, 5},   {4, 10},  {5, 10},  {6, 10},  {7, 10},  {8, 10},  {10, 10}, {11, 10},
        {12, 10}, {13, 10}, {14, 10}, {15, 10}, {16, 10}, {17, 10}, {18, 10}, {19, 10}, {20, 10}, {21, 10},
        {23, 10}, {24, 10}, {25, 10}, {27, 10}, {28, 10}, {29, 10}, {30, 10}, {32, 10}, {34, 10}, {35, 10},
        {36, 10}, {37, 10}, {38, 5},  {46, 10}, {45, 10}, {47, 10}, {48, 10}, {49, 10}, {51, 10}, {54, 10},
        {58, 10}, {65, 10}, {66, 10}, {67, 10}, {68, 5},  {69, 10}, {70, 10}, {80, 10}, {81, 10}, {82, 10},
        {83, 10}, {85, 10}, {86, 10},
    };
    // Differs from the general table in more than weights: types 1, 4 and 38 are absent and 33 is
    // present. A 33 rolled here is made without the leader flag, so it gets a random name and no
    // story id.
    static const int kLawfulRoll[][2] = {
        {2, 5},   {3, 5},   {5, 10},  {6, 10},  {7, 10},  {8, 10},  {10, 10}, {11, 10}, {12, 10}, {13, 10},
        {14, 10}, {15, 10}, {16, 10}, {19, 10}, {20, 10}, {21, 10}, {23, 10}, {24, 5},  {25, 5},  {30, 10},
        {32, 10}, {33, 10}, {35, 10}, {36, 10}, {45, 10}, {47, 10}, {48, 10}, {51, 5},  {54, 10}, {65, 10},
        {66, 10}, {67, 10}, {68, 5},  {69, 10}, {70, 10}, {80, 10}, {81, 10}, {82, 10},
    };
    KVEWeightedRoller* general = KVEWeightedRoller::create();
    for (const auto& entry : kGeneralRoll) {
        general->setWeight(entry[0], entry[1]);
    }
    KVEWeightedRoller* lawful = KVEWeightedRoller::create();
    for (const auto& entry : kLawfulRoll) {
        lawful->setWeight(entry[0], entry[1]);
    }
    for (unsigned int i = 0; m_freeZones != nullptr && i < m_freeZones->count(); ++i) {
        auto* zone = static_cast<KVEMapZoneModel*>(m_freeZones->objectAtIndex(i));
        if (zone->getZoneType() == kWorldWilderness || nextRandomValue() % 2 == 1) {
            continue;
        }
        int type = 0;
        // Law types up to 3 use the lawful table and 4 to 7 the general one. From 8 upward half
        // the zones take an outlaw type, and the other half fall through to the general table.
        if (zone->getLawType() <= 3) {
            startingContactType(lawful, zone->getFactionId(), 0);
            type = lawful->roll();
        } else if (zone->getLawType() >= 8 && nextRandomValue() % 2 == 0) {
            static const int kOutlawTypes[8] = {28, 8, 46, 58, 49, 1, 1, 1};
            // A zone with an economy rating of 12 or more always gives type 38 and makes no draw.
            // Otherwise type 1 fills three of the eight places, so it comes up three times as
            // often as each of the others.
            type = zone->getEconRating() >= 12 ? 38 : kOutlawTypes[nextRandomValue() % 8];
        } else {
            startingContactType(general, zone->getFactionId(), 0);
            type = general->roll();
        }
        createStartingContact(type, zone, false);
    }

    // Has to stay at the end: a contact inserted after this call would have no links.
    writeLinks();
}

// Writes one directed link, from the first contact to the second. Missing contacts and links to
// oneself are ignored, so callers can pass random draws unchecked. The score argument is worked
// out before the call, so its random value is used up even when nothing is written.
void KVNewGameStart::link(KVEGameContactModel* from, KVEGameContactModel* to, int score, int knows)
{
    if (from == nullptr || to == nullptr || from == to) {
        return;
    }
    // The old link for the pair goes first, so when the random passes hit the same pair twice, the
    // later score replaces the earlier one.
    gamedb::deleteGameContactLinkPair(*m_save, from->getId(), to->getId());
    KVEGameContactLinkModel* row = KVEGameContactLinkModel::create();
    row->setGameContactId1(from->getId());
    row->setGameContactId2(to->getId());
    row->setLinkTypeId(1);
    row->setCreatedTurn(1);
    row->setCharacterKnows(knows);
    row->setLinkScore(score);
    gamedb::insertGameContactLink(*m_save, row);
}

// Builds the network in three stages: three or four links from each contact, then as many random
// pairs as there are contacts, then the fixed pair of patron and rival. A draw may hit the contact
// itself, so some end up with fewer links.
void KVNewGameStart::writeLinks()
{
    auto randomCreated = [this] { return static_cast<KVEGameContactModel*>(m_created->randomObject()); };
    // A contact whose faction has no list (or an empty one) draws from the
    // created contacts instead.
    auto randomOfFaction = [&](KVEGameContactModel* contact) {
        sg::SGArray* list = factionList(contact->getFactionId());
        if (list == nullptr || list->count() == 0) {
            return randomCreated();
        }
        return static_cast<KVEGameContactModel*>(list->randomObject());
    };
    const unsigned int count = m_created->count();
    for (unsigned int i = 0; i < count; ++i) {
        auto* contact = static_cast<KVEGameContactModel*>(m_created->objectAtIndex(i));
        KVEGameContactModel* other = randomOfFaction(contact);
        // A friendly link within the faction, with a score from 20 to 119. The next one runs from
        // 0 to 99 and leaves the faction half the time.
        link(contact, other, 20 + nextRandomValue() % 100, 0);
        other = nextRandomValue() % 2 == 0 ? randomOfFaction(contact) : randomCreated();
        link(contact, other, nextRandomValue() % 100, 0);
        other = randomCreated();
        // The hostile links run from -20 to -119 and go to anyone created, the contact's own
        // faction included.
        link(contact, other, -20 - nextRandomValue() % 100, 0);
        if (nextRandomValue() % 2 == 0) {
            other = randomCreated();
            link(contact, other, -20 - nextRandomValue() % 100, 0);
        }
    }
    // With a single contact both draws would return the same one, so this pass needs at least two.
    if (count >= 2) {
        for (unsigned int i = 0; i < count; ++i) {
            KVEGameContactModel* a = randomCreated();
            KVEGameContactModel* b = randomCreated();
            if (a != b) {
                // Runs from 100 down to -99. The score is drawn only for two different contacts,
                // so a pair that misses uses no value here.
                link(b, a, 100 - nextRandomValue() % 200, 0);
            }
        }
    }
    // Written last, so that no random link can replace the enmity between the two. Each direction
    // has its own score from -70 to -79, and these are the only links here that the player knows
    // from the start.
    link(m_storyContact1, m_storyContact2, -70 - nextRandomValue() % 10, 1);
    link(m_storyContact2, m_storyContact1, -70 - nextRandomValue() % 10, 1);
}

// Returns a faction to stand against the captain's, or -1 when there is none. The captain's
// faction is passed to both lookups and is not compared again here. An excludedSecond of -1
// excludes nothing, since accepted ids are above zero.
int KVNewGameStart::drawConflictFaction(int excludedSecond)
{
    const int captainFaction = m_choices.factionId;
    // A random draw can keep returning the excluded faction, so the tries are limited and the
    // ordered search below takes over. On a map with just one fitting faction that is excluded,
    // both come up empty.
    for (int draw = 0; draw < kConflictDraws; ++draw) {
        KVEMapFactionModel* faction = gamedb::readMapFactionRandom(*m_save, captainFaction);
        if (faction != nullptr && faction->getId() > 0 && faction->getId() != excludedSecond) {
            return faction->getId();
        }
    }
    // The draws kept missing: the first fitting faction in order, or none.
    sg::SGArray* factions = gamedb::readMapFactions(*m_save, captainFaction);
    for (unsigned int i = 0; factions != nullptr && i < factions->count(); ++i) {
        const int id = static_cast<KVEMapFactionModel*>(factions->objectAtIndex(i))->getId();
        if (id >= 1 && id <= 9 && id != excludedSecond) {
            return id;
        }
    }
    return -1;
}

// Writes the captain's standing with each faction, the first two scores, the states that depend on
// the captain's faction, and up to two conflicts.
void KVNewGameStart::writeFactionsAndConflicts()
{
    const int captainFaction = m_choices.factionId;
    sg::SGArray* factions = gamedb::readMapFactions(*m_save, 0);
    for (unsigned int i = 0; factions != nullptr && i < factions->count(); ++i) {
        const int id = static_cast<KVEMapFactionModel*>(factions->objectAtIndex(i))->getId();
        if (id == 0) {
            continue;
        }
        KVECharacterRankModel* rank = KVECharacterRankModel::create();
        rank->setFactionId(id);
        // The captain starts with 10 reputation in the home faction and 0 in all others.
        rank->setRep(id == captainFaction ? 10 : 0);
        gamedb::insertCharacterRank(*m_save, rank);
    }

    sg::SGArray* picks = m_choices.captain->getContacts();
    KVEGameScoreModel* contactsScore = gamedb::readGameScore(*m_save, 10);
    contactsScore->setScoreType(10);
    // Adds the size of the chosen list to what the score already holds. The entries are counted as
    // they stand, so one that writePickedContacts did not place counts too.
    contactsScore->setScoreValue(contactsScore->getScoreValue() + static_cast<int>(picks != nullptr ? picks->count() : 0));
    gamedb::saveGameScore(*m_save, contactsScore);
    KVEGameScoreModel* shipsScore = gamedb::readGameScore(*m_save, 6);
    shipsScore->setScoreType(6);
    // The single ship the game starts with is added to the score of type 6.
    shipsScore->setScoreValue(shipsScore->getScoreValue() + 1);
    gamedb::saveGameScore(*m_save, shipsScore);

    m_save->insertGameState(15, 1);
    // The captain's faction id is itself used as a state id, so it shares one number range with
    // the fixed states around it.
    m_save->insertGameState(captainFaction, 1);
    // Sorts the factions into two groups: 4 to 11 set state 10, the others state 11. Faction 6
    // gives 10, faction 3 gives 11.
    m_save->insertGameState(captainFaction >= 4 && captainFaction <= 11 ? 10 : 11, 1);

    int firstRival = -1;
    for (int conflictType : {1, 5}) {
        // The first conflict passes -1 and so excludes nobody; the second passes the first rival,
        // which keeps the two opponents different. With only one other faction on the map, only
        // the conflict of type 1 is opened.
        const int rival = drawConflictFaction(firstRival);
        // A map without another faction opens no conflict here.
        if (rival == -1) {
            continue;
        }
        if (firstRival == -1) {
            firstRival = rival;
        }
        KVEGameConflictModel* conflict = KVEGameConflictModel::create();
        conflict->setFactionId(captainFaction);
        conflict->setFactionId2(rival);
        // Both conflicts start on the same turn, end on turn 750, and open with a score of 2 for
        // the captain's faction against 25 for the rival.
        conflict->setTurnStarted(kStartTurn);
        conflict->setTurnEnding(750);
        conflict->setFactionScore(2);
        conflict->setFactionScore2(25);
        conflict->setConflictType(conflictType);
        gamedb::insertGameConflict(*m_save, conflict);
    }
}
