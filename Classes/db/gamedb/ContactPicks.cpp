// Contacts drawn at random for introductions, links, trade and warrants,
// the contacts of one zone, and counts of contacts. The draws are the
// database's own random order: they neither use nor advance the game's
// generator.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactRows.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameContactModel.h"

#define CCG_CONTACT_WITH_KIND \
    "SELECT * FROM GameContact INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id "

namespace {

// The kind of zone the galaxy calls wilderness.
constexpr int kWildernessZoneType = 9;

}  // namespace

KVEGameContactModel* CCGGameDb::readGameContactRandomByType(int contactKindId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameContactModel>(
        *m_db, gamedb::fillGameContactWithKind,
        CCG_CONTACT_WITH_KIND
        "WHERE GameContact.contactId = %d AND GameContact.characterKnows = 0 ORDER BY RANDOM() LIMIT 1;",
        contactKindId);
}

KVEGameContactModel* CCGGameDb::readGameContactRandomByFaction(int factionId, int highestCharacterKnows)
{
    return gamedb::preparedOne<KVEGameContactModel>(stmtReadContactRandomByFaction,
                                                    gamedb::fillGameContactWithKind, factionId,
                                                    highestCharacterKnows);
}

KVEGameContactModel* CCGGameDb::readGameContactRandomByZone(int zoneId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameContactModel>(
        *m_db, gamedb::fillGameContactWithKind,
        CCG_CONTACT_WITH_KIND
        "WHERE GameContact.mapZoneId = %d AND GameContact.characterKnows = 0 ORDER BY RANDOM() LIMIT 1;",
        zoneId);
}

KVEGameContactModel* CCGGameDb::readGameContactRandom()
{
    return gamedb::preparedOne<KVEGameContactModel>(stmtReadContactRandom,
                                                    gamedb::fillGameContactWithKindInfluence);
}

KVEGameContactModel* CCGGameDb::readGameContactEnemyRandom()
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameContactModel>(
        *m_db, gamedb::fillGameContactWithKindInfluence,
        CCG_CONTACT_WITH_KIND
        "WHERE GameContact.influenceScore >= 10 AND GameContact.contactRep < -20 AND "
        "GameContact.characterWanted < 2 AND data.Contact.PowerLevel > 0 ORDER BY RANDOM() LIMIT 1;");
}

KVEGameContactModel* CCGGameDb::readGameContactRandomFromWildZone()
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameContactModel>(
        *m_db, gamedb::fillGameContactWithKind,
        "SELECT * FROM GameContact \t\t\t   INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id "
        "\t\t\t   INNER JOIN map.MapZone ON GameContact.mapZoneId = map.MapZone._id\t\t\t   WHERE "
        "GameContact.characterKnows = %d AND map.MapZone.zoneType = %d\t\t\t   ORDER BY RANDOM() LIMIT 1;",
        0, kWildernessZoneType);
}

int CCGGameDb::countGameContactsKnownInZone(int zoneId)
{
    return gamedb::preparedCount(stmtCountContactsKnownInZone, zoneId);
}

int CCGGameDb::countGameContactsByStoryId(int storyContactId)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db,
                              "SELECT COUNT(_id) FROM GameContact WHERE storyContactId = %d AND characterKnows = 1;",
                              storyContactId);
}

sg::SGArray* CCGGameDb::readGameContactsKnownInZone(int zoneId)
{
    return gamedb::preparedList<KVEGameContactModel>(stmtReadContactsKnownInZone, gamedb::fillGameContactWithKind,
                                                     zoneId);
}

int CCGGameDb::countGameContactsByZoneByType(int zoneId, int contactKindId)
{
    CCG_COUNT_CALL();
    return gamedb::queryCount(*m_db,
                              "SELECT COUNT(GameContact._id) FROM GameContact INNER JOIN data.Contact ON "
                              "GameContact.contactId = data.Contact._id WHERE GameContact.mapZoneId = %d and "
                              "GameContact.contactId = %d;",
                              zoneId, contactKindId);
}

sg::SGArray* CCGGameDb::readGameContactsByZone(int zoneId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameContactModel>(*m_db, gamedb::fillGameContactWithKind,
                                                  CCG_CONTACT_WITH_KIND "WHERE mapZoneId = %d;", zoneId);
}
