// Contact: the kinds of contact, and those a new game may start with.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/world/KVEContactModel.h"

namespace {

// The model's own selection state is the new-game screen's; it stays as created.
void fillContact(const CppSQLite3Query& row, KVEContactModel* contact)
{
    contact->setId(gamedb::readInt(row, "_id"));
    contact->setTypeName(gamedb::readText(row, "typeName"));
    contact->setDescription(gamedb::readText(row, "description"));
    contact->setDefaultFaceId(gamedb::readInt(row, "defaultFaceId"));
    // The offer columns are copied as numbers and a NULL arrives as -1, so a test for non-zero
    // would take a NULL offer as set.
    contact->setOfferMission(gamedb::readInt(row, "offerMission"));
    contact->setOfferRank(gamedb::readInt(row, "offerRank"));
    contact->setOfferPermit(gamedb::readInt(row, "offerPermit"));
    contact->setOfferEdict(gamedb::readInt(row, "offerEdict"));
    contact->setOfferMarket(gamedb::readInt(row, "offerMarket"));
    contact->setOfferRecruit(gamedb::readInt(row, "offerRecruit"));
    contact->setOfferService(gamedb::readInt(row, "offerService"));
    contact->setOfferBuyRumor(gamedb::readInt(row, "offerBuyRumor"));
    contact->setOfferBuyData(gamedb::readInt(row, "offerBuyData"));
    contact->setOfferPardon(gamedb::readInt(row, "offerPardon"));
    contact->setOfferDiscount(gamedb::readInt(row, "offerDiscount"));
    contact->setMinRep(gamedb::readInt(row, "minRep"));
    contact->setNotWanted(gamedb::readInt(row, "notWanted"));
    contact->setStartingContact(gamedb::readInt(row, "startingContact"));
    contact->setZoneTypeHint(gamedb::readInt(row, "zoneTypeHint"));
    contact->setBaseInfluence(gamedb::readInt(row, "baseInfluence"));
    contact->setUnlockId(gamedb::readInt(row, "unlockId"));
    contact->setPowerLevel(gamedb::readInt(row, "powerLevel"));
}

}  // namespace

// SQLite sorts NULL below every number, so a kind with a NULL unlockId comes ahead of one with -1,
// although both read as -1 in the model. Kinds with an unlockId of 0 or more follow in ascending
// order. A startingContact of NULL, 0 or 2 fails the filter and leaves the kind out.
sg::SGArray* CCGDataDb::readStartingContacts()
{
    return gamedb::readList<KVEContactModel>(
        m_db->execQuery("SELECT * FROM Contact WHERE startingContact = 1 ORDER BY unlockId, typeName;"), fillContact);
}

// Reads a kind whatever its startingContact holds, so contacts that a new game cannot start with
// are found here too. An unknown id still gives a model, so callers have to test its _id for -1
// and not the pointer for null.
KVEContactModel* CCGDataDb::readContact(int id)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM Contact WHERE _id = %d LIMIT 1", id);
    return gamedb::readOne<KVEContactModel>([&] { return m_db->execQuery(sql); }, fillContact);
}
