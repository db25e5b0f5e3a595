// The traits of contacts, the static trait catalogue and the catalogue of
// contact kinds.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/world/KVEContactModel.h"
#include "models/world/KVEContactTraitModel.h"
#include "models/world/KVEGameContactTraitModel.h"

using gamedb::readInt;
using gamedb::readText;

namespace {

// The GameContactTrait row first, so _id is the row's and not the trait's.
void fillGameContactTrait(const CppSQLite3Query& row, KVEGameContactTraitModel* m)
{
    // The column list passes neither row nor m, so the fill macros pick both up by name from this
    // function. Renaming either parameter breaks the expansion.
    KVE_GAME_CONTACT_TRAIT_COLUMNS(GAMEDB_FILL_INT, GAMEDB_FILL_TEXT)
    m->setName(readText(row, "name"));
    m->setTraitDesc(readText(row, "traitDesc"));
    m->setTraitIcon(readText(row, "traitIcon"));
    m->setTraitGroupId(readInt(row, "traitGroupId"));
    m->setTraitScore(readInt(row, "traitScore"));
}

// Fills three fields and leaves the rest at the model's defaults, although the query behind it
// selects every column. A caller that needs the trait's text or score must not take them from
// these models.
void fillTraitOfGroup(const CppSQLite3Query& row, KVEContactTraitModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setName(readText(row, "name"));
    m->setTraitGroupId(readInt(row, "traitGroupId"));
}

// Reads traitDesc and traitScore on top of what fillTraitOfGroup takes, so a drawn trait can be
// shown and scored without a second read.
void fillDrawnTrait(const CppSQLite3Query& row, KVEContactTraitModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setName(readText(row, "name"));
    m->setTraitDesc(readText(row, "traitDesc"));
    m->setTraitGroupId(readInt(row, "traitGroupId"));
    m->setTraitScore(readInt(row, "traitScore"));
}

// Reads the kind columns that fillContactKindColumns puts on a contact, powerLevel apart, and adds
// those that matter only for the kind itself, such as startingContact and unlockId. A new kind
// column that contacts also show has to be added in both places.
void fillContactKind(const CppSQLite3Query& row, KVEContactModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setTypeName(readText(row, "typeName"));
    m->setDescription(readText(row, "description"));
    m->setDefaultFaceId(readInt(row, "defaultFaceId"));
    m->setOfferMission(readInt(row, "offerMission"));
    m->setOfferRank(readInt(row, "offerRank"));
    m->setOfferPermit(readInt(row, "offerPermit"));
    m->setOfferEdict(readInt(row, "offerEdict"));
    m->setOfferMarket(readInt(row, "offerMarket"));
    m->setOfferRecruit(readInt(row, "offerRecruit"));
    m->setOfferService(readInt(row, "offerService"));
    m->setOfferBuyRumor(readInt(row, "offerBuyRumor"));
    m->setOfferBuyData(readInt(row, "offerBuyData"));
    m->setOfferPardon(readInt(row, "offerPardon"));
    m->setOfferDiscount(readInt(row, "offerDiscount"));
    m->setMinRep(readInt(row, "minRep"));
    m->setNotWanted(readInt(row, "notWanted"));
    m->setStartingContact(readInt(row, "startingContact"));
    m->setZoneTypeHint(readInt(row, "zoneTypeHint"));
    m->setBaseInfluence(readInt(row, "baseInfluence"));
    m->setUnlockId(readInt(row, "unlockId"));
}

}  // namespace

sg::SGArray* gamedb::readGameContactTraits(CCGGameDb& db, int contactId)
{
    return gamedb::preparedList<KVEGameContactTraitModel>(db.stmtReadContactTraits, fillGameContactTrait, contactId, 0);
}

// The row is found by the model's _id, which must be that of the GameContactTrait row, as
// readGameContactTraits sets it; passing the catalogue's trait id would change some other row.
// Changes to traitId or gameContactId in the model are not written.
int gamedb::updateGameContactTrait(CCGGameDb& db, KVEGameContactTraitModel* trait)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runChange(*db.getDb(), "UPDATE GameContactTrait set characterKnows=%d WHERE _id =%d;",
                             trait->getCharacterKnows(), trait->getId());
}

// The three values are bound by position, so their order must match the statement's parameters.
// The model's own _id takes no part and is not updated afterwards; a caller that goes on to update
// the trait must set it from the result.
int gamedb::insertGameContactTrait(CCGGameDb& db, KVEGameContactTraitModel* trait)
{
    return gamedb::preparedInsert(*db.getDb(), db.stmtInsertContactTrait, trait->getGameContactId(),
                                  trait->getTraitId(), trait->getCharacterKnows());
}

// The table is named bare: the save has no ContactTrait table, so the
// static catalogue answers.
sg::SGArray* gamedb::readContactTraits(CCGGameDb& db, int traitGroupId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEContactTraitModel>(*db.getDb(), fillTraitOfGroup,
                                                   "SELECT * FROM ContactTrait WHERE traitGroupId = %d;", traitGroupId);
}

// Every trait of the group gets a random sort key and the first row after sorting is kept, so each
// is equally likely. Draws are independent: two calls for one group can return the same trait, and
// a caller wanting distinct traits has to compare them itself.
KVEContactTraitModel* gamedb::readContactTraitRandom(CCGGameDb& db, int traitGroupId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEContactTraitModel>(
        *db.getDb(), fillDrawnTrait,
        "SELECT * FROM data.ContactTrait WHERE traitGroupId = %d ORDER BY RANDOM() LIMIT 1;", traitGroupId);
}

// No order is asked of the database, so callers should find a kind by its _id and not by its
// position in the array.
sg::SGArray* gamedb::readContacts(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEContactModel>(*db.getDb(), fillContactKind, "SELECT * FROM data.Contact;");
}
