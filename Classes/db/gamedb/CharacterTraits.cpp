// The traits characters carry: their rows joined with the static definitions,
// counts, and the writes.
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/GameDbOperations.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"

namespace {

// The texts a trait row without them shows, so that a gap in the data is
// seen rather than shown as a blank.
constexpr const char* kMissingTraitText = "ERROR";

// SELECT * lists the trait row first, so _id and gameCharacterId are its own.
void fillCharacterTraitRow(const CppSQLite3Query& row, KVEGameCharacterTraitModel* m)
{
    // The macro expands to the statements for the integer columns, so no semicolon follows it.
    KVE_GAME_CHARACTER_TRAIT_COLUMNS(GAMEDB_FILL_INT)
    m->setTraitName(gamedb::readTextOr(row, "traitName", kMissingTraitText));
    m->setTraitDesc(gamedb::readTextOr(row, "traitDesc", kMissingTraitText));
    m->setCharacterEffectId(gamedb::readInt(row, "characterEffectId"));
    m->setTraitScore(gamedb::readInt(row, "traitScore"));
    m->setActionType(gamedb::readInt(row, "actionType"));
    m->setTraitGroupId(gamedb::readInt(row, "traitGroupId"));
    m->setTraitGroupId2(gamedb::readInt(row, "traitGroupId2"));
}

// A string literal, so the WHERE text written after it is joined on at compile time; the trailing
// space keeps the two apart. Both joins are inner: a trait row drops out when its definition or
// its character is missing. GameCharacterTrait must stay the first table, because _id and
// gameCharacterId occur in more than one of them and the fill relies on the first. For the same
// reason a WHERE clause has to name the table of such columns.
#define KVE_SHIP_CREW_TRAITS_JOIN                                                                                 \
    "SELECT * FROM GameCharacterTrait INNER JOIN data.Trait ON GameCharacterTrait.traitId = data.Trait._id INNER " \
    "JOIN GameCharacter ON GameCharacter.gameCharacterId = GameCharacterTrait.gameCharacterId "

}  // namespace

// One row per character and trait: if two of the crew know trait 91, the list holds it twice. A
// listed trait with characterKnows 0 is left out.
sg::SGArray* gamedb::readShipCrewTraitsInList(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameCharacterTraitModel>(
        *db.getDb(), fillCharacterTraitRow,
        KVE_SHIP_CREW_TRAITS_JOIN
        "WHERE GameCharacter.gameShipId = %d AND GameCharacterTrait.characterKnows = 1 AND "
        "GameCharacterTrait.traitId IN (91, 92, 94, 95, 96, 145, 146, 33, 28, 180, 195, 202);",
        gameShipId);
}

// Same filter with another set of ids. Seven are shared with the list above (33, 92, 95, 146, 180,
// 195, 202), while 29, 85, 103, 181, 196 and 201 are not, so a change to one list does not carry
// over to the other.
sg::SGArray* gamedb::readKnownShipTraitsSetA(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameCharacterTraitModel>(
        *db.getDb(), fillCharacterTraitRow,
        KVE_SHIP_CREW_TRAITS_JOIN
        "WHERE GameCharacter.gameShipId = %d AND GameCharacterTrait.characterKnows = 1 AND "
        "GameCharacterTrait.traitId IN (180, 181, 195, 196, 146, 85, 92, 95, 103, 33, 29, 201, 202);",
        gameShipId);
}

// Only 95 and 195 stand in all three id lists.
sg::SGArray* gamedb::readKnownShipTraitsSetB(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameCharacterTraitModel>(
        *db.getDb(), fillCharacterTraitRow,
        KVE_SHIP_CREW_TRAITS_JOIN "WHERE GameCharacter.gameShipId = %d AND GameCharacterTrait.characterKnows = 1 AND "
                                  "GameCharacterTrait.traitId IN (36, 42, 85, 94, 95, 96, 145, 195, 196);",
        gameShipId);
}

// The number is the _id of the trait row, not a traitId. The lookup passes through GameCharacter,
// so a row whose character is gone is not found.
KVEGameCharacterTraitModel* gamedb::readGameCharacterTrait(CCGGameDb& db, int traitRowId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameCharacterTraitModel>(
        *db.getDb(), fillCharacterTraitRow, KVE_SHIP_CREW_TRAITS_JOIN "WHERE GameCharacterTrait._id = %d LIMIT 1;",
        traitRowId);
}

// Leaves out the GameCharacter join, so it needs no row there, and returns traits whether or not
// the character knows them.
sg::SGArray* gamedb::readGameCharacterTraits(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameCharacterTraitModel>(
        *db.getDb(), fillCharacterTraitRow,
        "SELECT * FROM GameCharacterTrait INNER JOIN data.Trait ON GameCharacterTrait.traitId = data.Trait._id WHERE "
        "GameCharacterTrait.gameCharacterId = %d;",
        gameCharacterId);
}

// Fills the trait lists of a whole crew with one query instead of one per member. The dictionary
// must be keyed by gameCharacterId. Traits are appended to what a member already holds, so a
// second call on the same crew lists each of them twice.
void gamedb::populateGameCharacterTraits(CCGGameDb& db, sg::SGDictionary* crew, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    const gamedb::SqlText sql(KVE_SHIP_CREW_TRAITS_JOIN "WHERE GameCharacter.gameShipId = %d;", gameShipId);
    CppSQLite3Query rows = db.getDb()->execQuery(sql);
    for (; !rows.eof(); rows.nextRow()) {
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        fillCharacterTraitRow(rows, trait);
        // The cast yields null for a null pointer as well as for an object of another type, so the
        // one test below covers both. A trait whose member is not in the dictionary, or has no
        // trait list yet, is skipped.
        auto* member = dynamic_cast<KVEGameCharacterModel*>(crew->objectForKey(trait->getGameCharacterId()));
        if (member != nullptr && member->getTraits() != nullptr) {
            member->getTraits()->addObject(trait);
        }
    }
}

// Binds by position, action type before ship. The prepared statement's rows must carry the columns
// that fillCharacterTraitRow reads.
sg::SGArray* gamedb::readShipCrewTraitsByAction(CCGGameDb& db, int actionType, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVEGameCharacterTraitModel>(db.stmtReadShipCrewTraitsByAction, fillCharacterTraitRow,
                                                            actionType, gameShipId);
}

// Does not filter on characterKnows, so traits the character is unaware of are returned too.
sg::SGArray* gamedb::readSingleGameCharacterTraitsByAction(CCGGameDb& db, int actionType, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameCharacterTraitModel>(
        *db.getDb(), fillCharacterTraitRow,
        KVE_SHIP_CREW_TRAITS_JOIN "WHERE data.Trait.actionType = %d AND GameCharacter.gameCharacterId = %d;",
        actionType, gameCharacterId);
}

// Draws one trait the character does not know yet: the matching rows are put in random order and
// the first is taken, so with three unknown traits each has about one chance in three. Once all
// are known, no row matches.
KVEGameCharacterTraitModel* gamedb::readGameCharacterTraitRandom(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameCharacterTraitModel>(
        *db.getDb(),
        [](const CppSQLite3Query& row, KVEGameCharacterTraitModel* m) {
            // Sets just these six fields; effect, score, action type and groups stay as the new
            // model has them, unlike after fillCharacterTraitRow.
            m->setId(gamedb::readInt(row, "_id"));
            m->setGameCharacterId(gamedb::readInt(row, "gameCharacterId"));
            m->setTraitId(gamedb::readInt(row, "traitId"));
            m->setCharacterKnows(gamedb::readInt(row, "characterKnows"));
            m->setTraitName(gamedb::readTextOr(row, "traitName", kMissingTraitText));
            m->setTraitDesc(gamedb::readTextOr(row, "traitDesc", kMissingTraitText));
        },
        "SELECT * FROM GameCharacterTrait INNER JOIN data.Trait ON GameCharacterTrait.traitId = data.Trait._id WHERE "
        "gameCharacterId = %d AND characterKnows = 0 ORDER BY RANDOM() LIMIT 1;",
        gameCharacterId);
}

// Counts the trait rows alone, without the join to the definitions. A row of an unknown traitId is
// counted here but missing from readGameCharacterTraits, so the two can differ.
int gamedb::countGameCharacterTraits(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM GameCharacterTrait WHERE gameCharacterId = %d;",
                              gameCharacterId);
}

// Above 0 when the character has the trait, known or not.
int gamedb::countGameCharacterTraits(CCGGameDb& db, int gameCharacterId, int traitId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(_id) FROM GameCharacterTrait WHERE gameCharacterId = %d AND traitId = %d;",
                              gameCharacterId, traitId);
}

// Does not check whether the character already has the trait; the count by traitId above answers
// that beforehand.
int gamedb::insertGameCharacterTrait(CCGGameDb& db, KVEGameCharacterTraitModel* trait)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedInsert(*db.getDb(), db.stmtInsertCharacterTrait, trait->getGameCharacterId(),
                                  trait->getTraitId(), trait->getCharacterKnows(), trait->getOptionId());
}

// Expects the _id of the trait row; a traitId passed here would hit an unrelated row.
void gamedb::deleteGameCharacterTrait(CCGGameDb& db, int traitRowId)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "DELETE from GameCharacterTrait where _id = %d;", traitRowId);
}

// Finds the row by the model's _id and writes both columns each time, so optionId must hold its
// current value even when only characterKnows changes. The character and the traitId of a row
// cannot be changed this way.
void gamedb::updateGameCharacterTrait(CCGGameDb& db, KVEGameCharacterTraitModel* trait)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameCharacterTrait set characterKnows=%d, optionId=%d WHERE _id = %d;",
                      trait->getCharacterKnows(), trait->getOptionId(), trait->getId());
}
