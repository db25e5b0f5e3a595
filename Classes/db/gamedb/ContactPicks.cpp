// Contacts drawn at random for introductions, links, trade and warrants,
// the contacts of one zone, and counts of contacts. The draws are the
// database's own random order: they neither use nor advance the game's
// generator.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactRows.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameContactModel.h"

// The text ends in a space and has to remain a plain string literal, because the queries below
// append their WHERE clause by literal concatenation. GameContact comes first so that the first
// "_id" of the joined row is the contact's and not its kind's.
#define CCG_CONTACT_WITH_KIND \
    "SELECT * FROM GameContact INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id "

namespace {

// The kind of zone the galaxy calls wilderness.
constexpr int kWildernessZoneType = 9;

}  // namespace

// contactKindId is compared with GameContact.contactId, which points at the kind in data.Contact;
// it is not the _id of a contact in play. Contacts the character already knows are never drawn.
KVEGameContactModel* gamedb::readGameContactRandomByType(CCGGameDb& db, int contactKindId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameContactModel>(
        *db.getDb(), gamedb::fillGameContactWithKind,
        CCG_CONTACT_WITH_KIND
        "WHERE GameContact.contactId = %d AND GameContact.characterKnows = 0 ORDER BY RANDOM() LIMIT 1;",
        contactKindId);
}

KVEGameContactModel* gamedb::readGameContactRandomByFaction(CCGGameDb& db, int factionId, int highestCharacterKnows)
{
    return gamedb::preparedOne<KVEGameContactModel>(db.stmtReadContactRandomByFaction, gamedb::fillGameContactWithKind,
                                                    factionId, highestCharacterKnows);
}

// A zone whose contacts are all known gives no match, even though readGameContactsByZone still
// lists them.
KVEGameContactModel* gamedb::readGameContactRandomByZone(CCGGameDb& db, int zoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameContactModel>(
        *db.getDb(), gamedb::fillGameContactWithKind,
        CCG_CONTACT_WITH_KIND
        "WHERE GameContact.mapZoneId = %d AND GameContact.characterKnows = 0 ORDER BY RANDOM() LIMIT 1;",
        zoneId);
}

KVEGameContactModel* gamedb::readGameContactRandom(CCGGameDb& db)
{
    return gamedb::preparedOne<KVEGameContactModel>(db.stmtReadContactRandom, gamedb::fillGameContactWithKindInfluence);
}

// All four conditions have to hold, and the bounds differ in kind: influence 10 is enough, but
// contactRep has to be -21 or lower, as -20 itself fails. With characterWanted 1 and PowerLevel 1
// such a contact can be drawn; with characterWanted 2 it cannot.
KVEGameContactModel* gamedb::readGameContactEnemyRandom(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameContactModel>(
        *db.getDb(), gamedb::fillGameContactWithKindInfluence,
        CCG_CONTACT_WITH_KIND
        "WHERE GameContact.influenceScore >= 10 AND GameContact.contactRep < -20 AND "
        "GameContact.characterWanted < 2 AND data.Contact.PowerLevel > 0 ORDER BY RANDOM() LIMIT 1;");
}

// The zone's type is stored in the map database, hence the third join. A contact whose mapZoneId
// matches no zone there drops out and can never be drawn. The 0 passed first limits the draw to
// contacts not yet known.
KVEGameContactModel* gamedb::readGameContactRandomFromWildZone(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameContactModel>(
        *db.getDb(), gamedb::fillGameContactWithKind,
        "SELECT * FROM GameContact \t\t\t   INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id "
        "\t\t\t   INNER JOIN map.MapZone ON GameContact.mapZoneId = map.MapZone._id\t\t\t   WHERE "
        "GameContact.characterKnows = %d AND map.MapZone.zoneType = %d\t\t\t   ORDER BY RANDOM() LIMIT 1;",
        0, kWildernessZoneType);
}

int gamedb::countGameContactsKnownInZone(CCGGameDb& db, int zoneId)
{
    return gamedb::preparedCount(db.stmtCountContactsKnownInZone, zoneId);
}

// Only characterKnows exactly 1 counts, so a result of 0 can also mean that the story contact
// exists but has not been met.
int gamedb::countGameContactsByStoryId(CCGGameDb& db, int storyContactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(_id) FROM GameContact WHERE storyContactId = %d AND characterKnows = 1;",
                              storyContactId);
}

sg::SGArray* gamedb::readGameContactsKnownInZone(CCGGameDb& db, int zoneId)
{
    return gamedb::preparedList<KVEGameContactModel>(db.stmtReadContactsKnownInZone, gamedb::fillGameContactWithKind,
                                                     zoneId);
}

// Known and unknown contacts are both counted, unlike in the random draws by kind or by zone,
// which take unknown ones only. A result above 0 therefore does not promise that those draws find
// anyone.
int gamedb::countGameContactsByZoneByType(CCGGameDb& db, int zoneId, int contactKindId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(GameContact._id) FROM GameContact INNER JOIN data.Contact ON "
                              "GameContact.contactId = data.Contact._id WHERE GameContact.mapZoneId = %d and "
                              "GameContact.contactId = %d;",
                              zoneId, contactKindId);
}

// mapZoneId stands without a table name, which works only while one of the two joined tables has
// such a column; adding one to data.Contact would make the query fail as ambiguous. The list is
// not filtered by characterKnows and has no fixed order.
sg::SGArray* gamedb::readGameContactsByZone(CCGGameDb& db, int zoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameContactModel>(*db.getDb(), gamedb::fillGameContactWithKind,
                                                  CCG_CONTACT_WITH_KIND "WHERE mapZoneId = %d;", zoneId);
}
