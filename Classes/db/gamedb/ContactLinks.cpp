// Links between contacts: who supports or opposes whom, and how strongly.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactRows.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"

namespace {

// The bounds of the links the contact screens show.
constexpr int kShownLowestScore = -100;
constexpr int kShownHighestScore = 100;

void fillLink(const CppSQLite3Query& row, KVEGameContactLinkModel* m)
{
    KVE_GAME_CONTACT_LINK_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

}  // namespace

sg::SGArray* CCGGameDb::readGameContactsByLinkTo(int contactId)
{
    CCG_COUNT_CALL();
    return gamedb::queryList<KVEGameContactModel>(
        *m_db, gamedb::fillGameContactLinked,
        "SELECT * FROM GameContact \t\t\t   INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id "
        "\t\t\t   INNER JOIN GameContactLink ON GameContactLink.gameContactId1 = GameContact._id\t\t\t   WHERE "
        "GameContactLink.gameContactId2 = %d AND GameContactLink.linkScore >= %d AND GameContactLink.linkScore <= "
        "%d;",
        contactId, kShownLowestScore, kShownHighestScore);
}

sg::SGArray* CCGGameDb::readGameContactsLinkedByScore(int contactId, int lowestScore, int highestScore)
{
    return gamedb::preparedList<KVEGameContactModel>(stmtReadContactsLinkedByScore, gamedb::fillGameContactLinked,
                                                     contactId, lowestScore, highestScore);
}

KVEGameContactLinkModel* CCGGameDb::readGameContactLink(int fromContactId, int toContactId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameContactLinkModel>(
        *m_db, fillLink, "SELECT * FROM GameContactLink WHERE gameContactId1 = %d AND gameContactId2 = %d LIMIT 1;",
        fromContactId, toContactId);
}

int CCGGameDb::insertGameContactLink(KVEGameContactLinkModel* link)
{
    return gamedb::preparedInsert(*m_db, stmtInsertContactLink, link->getGameContactId1(), link->getGameContactId2(),
                                  link->getLinkTypeId(), link->getCharacterKnows(), link->getCreatedTurn(),
                                  link->getLinkScore());
}

int CCGGameDb::updateGameContactLink(KVEGameContactLinkModel* link)
{
    CCG_COUNT_CALL();
    return gamedb::runChange(*m_db, "UPDATE GameContactLink set characterKnows=%d,linkScore=%d WHERE _id = %d;",
                             link->getCharacterKnows(), link->getLinkScore(), link->getId());
}

int CCGGameDb::deleteGameContactLinkPair(int fromContactId, int toContactId)
{
    return gamedb::preparedChange(stmtDeleteContactLinkPair, fromContactId, toContactId);
}
