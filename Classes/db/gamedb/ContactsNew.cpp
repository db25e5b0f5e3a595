// A contact coming into being: its GameContact row.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactsNew.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEGameContactModel.h"

// Every value is bound, the display name as text; a new contact is never
// starred, and contactUsedTurnAlt keeps the table's default.
int gamedb::insertGameContact(CCGGameDb& db, KVEGameContactModel* contact)
{
    return gamedb::preparedInsert(
        *db.getDb(), db.stmtInsertGameContact, contact->getContactId(), contact->getCreatedTurn(),
        contact->getFactionId(), contact->getFaceId(), contact->getDisplayName(), contact->getInfluenceScore(),
        contact->getInfluenceScoreMax(), contact->getMapZoneId(), contact->getContactRep(),
        contact->getCharacterKnows(), contact->getCharacterWanted(), contact->getContactUsedTurn(),
        contact->getMissionGoalId(), contact->getMissionGoalType(), contact->getStoryContactId());
}
