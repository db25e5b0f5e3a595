// Links between contacts: who supports or opposes whom, and how strongly.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactRows.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"

namespace {

// The bounds of the links the contact screens show.
constexpr int kShownLowestScore = -100;
// Both bounds are tested inclusively: a link scored exactly 100 is shown, one scored 101 is left
// out.
constexpr int kShownHighestScore = 100;

void fillLink(const CppSQLite3Query& row, KVEGameContactLinkModel* m)
{
    KVE_GAME_CONTACT_LINK_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
}

}  // namespace

// Links have a direction. The given contact is the target (gameContactId2) and the models returned
// are the sources: a link from 4 to 9 is found by asking for 9, not for 4. A contact with two such
// link rows appears twice. GameContact has to stay first in the FROM clause, as all three joined
// tables bring an _id.
sg::SGArray* gamedb::readGameContactsByLinkTo(CCGGameDb& db, int contactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameContactModel>(
        *db.getDb(), gamedb::fillGameContactLinked,
        "SELECT * FROM GameContact \t\t\t   INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id "
        "\t\t\t   INNER JOIN GameContactLink ON GameContactLink.gameContactId1 = GameContact._id\t\t\t   WHERE "
        "GameContactLink.gameContactId2 = %d AND GameContactLink.linkScore >= %d AND GameContactLink.linkScore <= "
        "%d;",
        contactId, kShownLowestScore, kShownHighestScore);
}

// Looks in the opposite direction to readGameContactsByLinkTo: here the given contact is the
// source. Both use the same fill, so the prepared statement has to deliver the link's columns
// along with the contact's.
sg::SGArray* gamedb::readGameContactsLinkedByScore(CCGGameDb& db, int contactId, int lowestScore, int highestScore)
{
    return gamedb::preparedList<KVEGameContactModel>(db.stmtReadContactsLinkedByScore, gamedb::fillGameContactLinked,
                                                     contactId, lowestScore, highestScore);
}

// Swapping the two ids asks for a different link, the one running back, which can be absent or
// have another score.
KVEGameContactLinkModel* gamedb::readGameContactLink(CCGGameDb& db, int fromContactId, int toContactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameContactLinkModel>(
        *db.getDb(), fillLink,
        "SELECT * FROM GameContactLink WHERE gameContactId1 = %d AND gameContactId2 = %d LIMIT 1;", fromContactId,
        toContactId);
}

// No check is made for a link the pair already has; readGameContactLink can tell beforehand. The
// returned _id is not put into the model, and updateGameContactLink needs it there.
int gamedb::insertGameContactLink(CCGGameDb& db, KVEGameContactLinkModel* link)
{
    return gamedb::preparedInsert(*db.getDb(), db.stmtInsertContactLink, link->getGameContactId1(),
                                  link->getGameContactId2(), link->getLinkTypeId(), link->getCharacterKnows(),
                                  link->getCreatedTurn(), link->getLinkScore());
}

// The two contacts and the link type are not written, so pointing a link at another contact takes
// a delete and a new insert.
int gamedb::updateGameContactLink(CCGGameDb& db, KVEGameContactLinkModel* link)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameContactLink set characterKnows=%d,linkScore=%d WHERE _id = %d;",
                             link->getCharacterKnows(), link->getLinkScore(), link->getId());
}

// The link running back stays in place; removing both takes a second call with the ids swapped.
int gamedb::deleteGameContactLinkPair(CCGGameDb& db, int fromContactId, int toContactId)
{
    return gamedb::preparedChange(db.stmtDeleteContactLinkPair, fromContactId, toContactId);
}
