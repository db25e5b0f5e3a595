// Contacts created (scripted ones from story data, random ones of a kind
// and faction), woven into the web of relations, and removed with the
// missions they offered.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "models/static/KVEMissionConfigModel.h"
#include "models/world/KVEContactModel.h"
#include "models/world/KVEContactTraitModel.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "turn/KVTurnProcessor.h"

namespace {

// One link from a to b, replacing any link a had to b.
void linkContactTo(CCGGameDb& db, int fromId, int toId, int score, int turn)
{
    // Deleting first lets later links override earlier ones, which the callers rely on when two
    // draws hit the same contact.
    gamedb::deleteGameContactLinkPair(db, fromId, toId);
    KVEGameContactLinkModel* link = KVEGameContactLinkModel::create();
    link->setGameContactId1(fromId);
    link->setGameContactId2(toId);
    link->setLinkTypeId(1);
    link->setCharacterKnows(0);
    link->setCreatedTurn(turn);
    link->setLinkScore(score);
    gamedb::insertGameContactLink(db, link);
}

// The contact must already be inserted, since the trait row refers to it by its id.
void insertContactTrait(CCGGameDb& db, int contactId, int traitId, int knows)
{
    KVEGameContactTraitModel* trait = KVEGameContactTraitModel::create();
    trait->setGameContactId(contactId);
    trait->setTraitId(traitId);
    trait->setCharacterKnows(knows);
    gamedb::insertGameContactTrait(db, trait);
}

}  // namespace

// Builds a contact from four option rows of one configuration group: 20 for identity, 21 for
// reputation and influence, 22 for traits and 23 for relations. Returns the new id, or -1 when
// nothing was made.
int KVTurnProcessor::createScriptedContact(int configGroupId, int mapZoneId)
{
    CCGGameDb* db = m_host.turnGameDb();
    CCGDataDb* data = m_host.turnDataDb();
    KVEMissionConfigModel* identity = data->readMissionConfigByGroupAndOption(configGroupId, 20);
    KVEMissionConfigModel* standing = data->readMissionConfigByGroupAndOption(configGroupId, 21);
    KVEMissionConfigModel* traits = data->readMissionConfigByGroupAndOption(configGroupId, 22);
    KVEMissionConfigModel* relations = data->readMissionConfigByGroupAndOption(configGroupId, 23);
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, mapZoneId);
    // Each story id exists once at a time, so a repeated call adds no twin. The lookup answers 0
    // for an absent contact, while a missing zone shows as id -1.
    if (gamedb::lookupGameContactByStoryId(*db, identity->getOption2()) != 0 || zone->getId() == -1) {
        return -1;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setContactId(identity->getOption3());
    contact->setDisplayName(identity->getName());
    contact->setCharacterKnows(identity->getOption4());
    contact->setStoryContactId(identity->getOption2());
    contact->setFaceId(identity->getOption5());
    contact->setContactRep(standing->getOption2());
    contact->setInfluenceScore(standing->getOption3());
    contact->setInfluenceScoreMax(standing->getOption4());
    // The faction isn't scripted: the contact joins whichever faction holds the zone.
    contact->setFactionId(zone->getFactionId());
    contact->setMapZoneId(mapZoneId);
    const int contactId = gamedb::insertGameContact(*db, contact);
    // The id exists only after the insert, and linkRandomContacts reads it from the model to tell
    // the contact from the others.
    contact->setId(contactId);
    // Up to four traits; an option of 0 or less is an empty place. All start unknown to the
    // captain.
    for (int traitId : {traits->getOption2(), traits->getOption3(), traits->getOption4(), traits->getOption5()}) {
        if (traitId > 0) {
            insertContactTrait(*db, contactId, traitId, 0);
        }
    }
    if (identity->getOption6() > 0) {
        KVEGameBlockContactModel* block = KVEGameBlockContactModel::create();
        block->setGameContactId(contactId);
        block->setBlockId(identity->getOption6());
        block->setTurn(-1);
        gamedb::insertGameBlockContact(*db, block);
    }
    // The random web comes before the scripted relations on purpose of order: should a random link
    // hit a scripted relation, the scripted score replaces it. Swapped, chance could overwrite the
    // story.
    linkRandomContacts(contact, -1);
    // Each pair is a story id and a link score. A relation to a contact not yet in the game is
    // skipped, and nothing here adds it later.
    const int pairs[2][2] = {{relations->getOption2(), relations->getOption3()},
                             {relations->getOption4(), relations->getOption5()}};
    for (const auto& pair : pairs) {
        if (pair[0] <= 0) {
            continue;
        }
        const int relatedId = gamedb::lookupGameContactByStoryId(*db, pair[0]);
        if (relatedId != 0) {
            linkContactTo(*db, contactId, relatedId, pair[1], currentTurn());
        }
    }
    return contactId;
}

int KVTurnProcessor::createContact(int contactTypeId, int factionId, int mapZoneId, std::string name, int nameKind)
{
    CCGGameDb* db = m_host.turnGameDb();
    KVEContactModel* kind = m_host.turnDataDb()->readContact(contactTypeId);
    // Any other kind is settled by a coin flip, once, so that the name and the face drawn below
    // agree.
    if (nameKind != 0 && nameKind != 1) {
        nameKind = coinFlip() ? 1 : 0;
    }
    KVEGameContactModel* contact = KVEGameContactModel::create();
    contact->setMapZoneId(mapZoneId);
    contact->setCharacterKnows(0);
    contact->setContactId(contactTypeId);
    // Types 55 and 56 belong to faction 12 whatever the caller asked for. This must be set before
    // the name is drawn, because the name depends on the faction.
    contact->setFactionId(contactTypeId == 55 || contactTypeId == 56 ? 12 : factionId);
    contact->setCreatedTurn(currentTurn());
    if (name.empty()) {
        name = randomPersonName(nameKind == 1, contact->getFactionId());
    }
    contact->setDisplayName(name);
    contact->setFaceId(randomContactFaceId(nameKind == 1, contactTypeId));
    contact->setContactRep(0);
    // The score is the base plus a die of that size: a base of 20 and a roll of 7 give 27, which
    // also becomes the maximum. An unknown type or a base of 0 rolls no die.
    const int base = kind != nullptr ? kind->getBaseInfluence() : 0;
    contact->addInfluence(base + (base > 0 ? rollDie(base) : 0));
    contact->setInfluenceScoreMax(contact->getInfluenceScore());
    const int contactId = gamedb::insertGameContact(*db, contact);
    contact->setId(contactId);

    int factionTrait = -1;
    // One trait is drawn from each of four groups, and a group that yields none is passed over.
    for (int group = 1; group <= 4; ++group) {
        KVEContactTraitModel* trait = gamedb::readContactTraitRandom(*db, group);
        if (trait == nullptr || trait->getId() == -1) {
            continue;
        }
        const int faction = contact->getFactionId();
        // Group 1 trait ids are compared with faction ids, so a contact of faction 3 that draws
        // trait 3 gets no trait from this group. It isn't drawn again, and factionTrait stays -1.
        if (group == 1 && faction >= 1 && faction <= 9 && trait->getId() == faction) {
            continue;
        }
        if (group == 1) {
            factionTrait = trait->getId();
        }
        // The captain knows a trait from the start in one case out of three.
        insertContactTrait(*db, contactId, trait->getId(), randomBelow(3) == 2 ? 1 : 0);
    }
    // The group 1 trait id is passed on as a faction, the one the contact may be tied to or set
    // against; -1 widens that choice to all contacts.
    linkRandomContacts(contact, factionTrait);
    return contactId;
}

// Gives a contact up to four links: a friend, a mild tie, a rival and, half the time, a second
// rival. The contact must have its id already. Draws may hit the same contact twice, and then the
// later score stands.
void KVTurnProcessor::linkRandomContacts(KVEGameContactModel* contact, int factionId)
{
    if (contact == nullptr) {
        return;
    }
    CCGGameDb* db = m_host.turnGameDb();
    const int self = contact->getId();
    const int turn = currentTurn();
    auto ofFaction = [db](int faction) {
        return faction == -1 ? gamedb::readGameContactRandom(*db)
                             : gamedb::readGameContactRandomByFaction(*db, faction, 1);
    };
    // A save without another contact yields _id -1: there is nobody to link.
    // The link's score is drawn only for a link made, so that a draw that
    // finds the contact itself leaves the generator where it was.
    auto link = [&](KVEGameContactModel* other, int base, int sign) {
        // A base of 20 with sign 1 gives 20 to 119, a base of -20 with sign -1 gives -20 to -119.
        if (other != nullptr && other->getId() != -1 && other->getId() != self) {
            linkContactTo(*db, self, other->getId(), base + sign * randomBelow(100), turn);
        }
    };
    link(gamedb::readGameContactRandomByFaction(*db, contact->getFactionId(), 1), 20, 1);
    // Half the time the mild tie stays within the contact's own faction. Its score of 0 to 99 may
    // fall below 12, where contactStep can let it lapse.
    KVEGameContactModel* neutral = randomBelow(2) == 0
                                       ? gamedb::readGameContactRandomByFaction(*db, contact->getFactionId(), 1)
                                       : ofFaction(factionId);
    link(neutral, 0, 1);
    link(gamedb::readGameContactRandom(*db), -20, -1);
    // The second rival comes from the given faction, so the same faction can supply both a tie and
    // an enemy.
    if (randomBelow(2) == 0) {
        link(ofFaction(factionId), -20, -1);
    }
}

// The missions are found through the contact's id, so they are read and deleted before the contact
// itself goes. A contact without missions is simply deleted.
void KVTurnProcessor::removeContact(int gameContactId)
{
    CCGGameDb* db = m_host.turnGameDb();
    sg::SGArray* missions = gamedb::readGameMissionsByContact(*db, gameContactId);
    for (unsigned int i = 0; missions != nullptr && i < missions->count(); ++i) {
        gamedb::deleteGameMission(*db, static_cast<KVEGameMissionModel*>(missions->objectAtIndex(i))->getId());
    }
    gamedb::deleteGameContact(*db, gameContactId);
}
