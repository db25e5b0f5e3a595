// The contacts of the running game as the screens list them: each with the
// zone it lives in, that zone's planet and quadrant and the contact's kind.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactRows.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameContactModel.h"

// The contact joined with its zone, planet, quadrant and kind; a contact
// missing any of them is not read.
#define CCG_CONTACT_PLACE_JOINS                                                                                 \
    "FROM GameContact INNER JOIN map.MapZone ON map.MapZone._id = GameContact.mapZoneId INNER JOIN "           \
    "map.MapPlanet ON map.MapPlanet._id = map.MapZone.planetId INNER JOIN map.MapQuadrant ON "                 \
    "map.MapPlanet.regionId = map.MapQuadrant.regionId INNER JOIN data.Contact ON data.Contact._id = "         \
    "GameContact.contactId "

// Planet and quadrant both have a name column, so each gets an alias; without them a lookup of
// "name" could no longer be told apart from the zone's. This piece closes the select list: it ends
// without a comma, and its last space separates it from the FROM of the joins.
#define CCG_CONTACT_PLACE_TAIL                                                                                  \
    "map.MapPlanet.name as planetName, map.MapPlanet.worldId as worldId, map.MapQuadrant.name as quadName, "   \
    "map.MapQuadrant._id as quadId "

// GameContact.* stands first so that a lookup of _id finds the contact's own. The text ends in a
// comma, so whatever follows must go on with more columns. zoneType is not among them, which is
// why the reads built on it use fillGameContactPlaced.
#define CCG_CONTACT_KIND_HEAD                                                                                   \
    "SELECT GameContact.*, map.MapZone.name, data.Contact.typeName, data.Contact.description, "                \
    "data.Contact.defaultFaceId, data.Contact.offerMission, data.Contact.offerRank, data.Contact.offerPermit, " \
    "data.Contact.offerEdict, data.Contact.offerMarket, data.Contact.offerRecruit, data.Contact.offerService, "

namespace {

// Fits only a query that also selects map.MapZone.zoneType.
void fillKnownContact(const CppSQLite3Query& row, KVEGameContactModel* m)
{
    gamedb::fillGameContactPlaced(row, m);
    m->setZoneType(gamedb::readInt(row, "zoneType"));
}

}  // namespace

// The test is for exactly 1, whereas the reads by planet and faction use a lower bound. A contact
// stored with characterKnows 2 would pass their bound of 1 but not appear here.
sg::SGArray* gamedb::readGameContacts(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameContactModel>(
        *db.getDb(), fillKnownContact,
        "SELECT GameContact.*, map.MapZone.name, map.MapZone.zoneType, data.Contact.typeName, "
        "data.Contact.description, data.Contact.defaultFaceId, data.Contact.offerMission, data.Contact.offerRank, "
        "data.Contact.offerPermit, data.Contact.offerEdict, data.Contact.offerMarket, data.Contact.offerRecruit, "
        "data.Contact.offerService, data.Contact.OfferBuyRumor, data.Contact.offerBuyData, "
        "data.Contact.offerPardon, data.Contact.offerDiscount, data.Contact.powerLevel, data.Contact.minRep, "
        "data.Contact.notWanted, " CCG_CONTACT_PLACE_TAIL CCG_CONTACT_PLACE_JOINS
        "WHERE GameContact.characterKnows = 1;");
}

// The inner select does not depend on the outer row: it yields the ids of all contacts whose zone,
// planet, quadrant and kind exist. As it is used through IN, a contact counts once even if the
// joins give it several rows. A known contact with mapZoneId -1 counts at once; one with mapZoneId
// 7 counts only if zone 7 and the rest of its place are found.
int gamedb::countContactsMet(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(GameContact._id) FROM GameContact INNER JOIN data.Contact ON "
                              "data.Contact._id = GameContact.contactId WHERE GameContact.characterKnows = 1 AND "
                              "(GameContact.mapZoneId = -1 OR GameContact._id IN (SELECT GameContact._id "
                              CCG_CONTACT_PLACE_JOINS "));");
}

// Unlinked here means without a zone; GameContactLink is not consulted. Contacts the captain does
// not know are included, and the kind and place fields stay at the model's defaults.
sg::SGArray* gamedb::readGameContactsUnlinked(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameContactModel>(*db.getDb(), gamedb::fillGameContact,
                                                  "SELECT * from GameContact where mapZoneId = -1;");
}

// The bound is passed before the quadrant, the reverse of this function's own parameters. Both are
// ints, so a swap would compile and quietly select the wrong contacts: for quadrant 12 and bound 1
// the values go in as 1, 12.
sg::SGArray* gamedb::readGameContactsByQuadrant(CCGGameDb& db, int quadrantId, int lowestCharacterKnows)
{
    return gamedb::preparedList<KVEGameContactModel>(db.stmtReadContactsOfQuadrant, gamedb::fillGameContactPlaced,
                                                     lowestCharacterKnows, quadrantId);
}

// As in the quadrant read, the bound fills the first placeholder. Planet 7 with bound 0 becomes
// characterKnows >= 0 AND MapPlanet._id = 7, which lets unknown contacts through.
sg::SGArray* gamedb::readGameContactsByPlanet(CCGGameDb& db, int planetId, int lowestCharacterKnows)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameContactModel>(
        *db.getDb(), gamedb::fillGameContactPlaced,
        CCG_CONTACT_KIND_HEAD "data.Contact.offerBuyRumor, data.Contact.offerBuyData, data.Contact.offerPardon, "
                              "data.Contact.offerDiscount, data.Contact.minRep, data.Contact.notWanted, "
                              "data.Contact.powerLevel, " CCG_CONTACT_PLACE_TAIL CCG_CONTACT_PLACE_JOINS
                              "WHERE GameContact.characterKnows >= %d AND map.MapPlanet._id = %d;",
        lowestCharacterKnows, planetId);
}

// Same select as the planet read, with the bound fixed at 1 and the faction taken from the
// contact's own row, not from its zone or planet.
sg::SGArray* gamedb::readGameContactsByFaction(CCGGameDb& db, int factionId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameContactModel>(
        *db.getDb(), gamedb::fillGameContactPlaced,
        CCG_CONTACT_KIND_HEAD "data.Contact.offerBuyRumor, data.Contact.offerBuyData, data.Contact.offerPardon, "
                              "data.Contact.offerDiscount, data.Contact.minRep, data.Contact.notWanted, "
                              "data.Contact.powerLevel, " CCG_CONTACT_PLACE_TAIL CCG_CONTACT_PLACE_JOINS
                              "WHERE GameContact.characterKnows >= %d AND GameContact.factionId = %d;",
        1, factionId);
}

// The fill looks up the place and kind columns by name, so stmtReadContact has to keep selecting
// them under the same aliases, planetName and quadName among them.
KVEGameContactModel* gamedb::readGameContact(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVEGameContactModel>(db.stmtReadContact, gamedb::fillGameContactPlaced, contactId);
}

// With several contacts on one story id, SQLite is free to choose which comes back, as no order is
// given. The influence is still brought into range: a row stored at 120 reads as 100, and writing
// the model back stores 100.
KVEGameContactModel* gamedb::readGameContactByStoryId(CCGGameDb& db, int storyContactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameContactModel>(*db.getDb(), gamedb::fillGameContact,
                                                 "SELECT * FROM GameContact WHERE storyContactId = %d LIMIT 1;",
                                                 storyContactId);
}
