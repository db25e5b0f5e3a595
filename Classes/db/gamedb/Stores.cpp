// The ship's locker as the running game shows it: one entry per kind, and
// the pieces the crew carries.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/Stores.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"

using gamedb::readInt;

namespace {

// Fills an entry that stands for a whole kind. Such an entry has no single option or owner, so
// those two fields are not set and keep the values the model was made with.
template <class Model>
void fillGroupedPiece(const CppSQLite3Query& row, Model* m)
{
    m->setId(readInt(row, "_id"));
    m->setItemId(readInt(row, "itemId"));
    m->setItemQty(readInt(row, "itemQty"));
}

// Fills a record from one real row of a piece table, adding to the grouped fields the option and
// the character that belong to that row alone.
template <class Model>
void fillWholePiece(const CppSQLite3Query& row, Model* m)
{
    fillGroupedPiece(row, m);
    m->setOptionId(readInt(row, "optionId"));
    m->setGameCharacterId(readInt(row, "gameCharacterId"));
}

// The crew whose pieces count: that of the player's ship alone, never the
// crews generated for a fight.
#define KVE_PLAYER_CREW_CHARACTERS                                                                                \
    " FROM Character INNER JOIN GameCharacter ON GameCharacter.gameCharacterId = Character._id INNER JOIN "        \
    "GameShip ON GameShip._id = GameCharacter.gameShipId WHERE GameShip.active = 1"

}  // namespace

sg::SGArray* CCGGameDb::readGameWeapons()
{
    CCG_COUNT_CALL();
    // The list runs on a statement member and this method does not use m_db itself, so the check
    // for an open database has to come first.
    requireOpen();
    return gamedb::preparedList<KVEGameWeaponModel>(stmtReadUnwornWeaponsGrouped, fillGroupedPiece<KVEGameWeaponModel>);
}

// Picks one row of the kind, not a total: itemQty, optionId and gameCharacterId are those of that
// row. Nothing filters on the owner or sets an order, so with several rows the database decides
// which is returned, and it may be one that a character has.
KVEGameWeaponModel* CCGGameDb::readGameWeapon(int itemId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameWeaponModel>(*m_db, fillWholePiece<KVEGameWeaponModel>,
                                                "SELECT * FROM GameWeapon WHERE itemId = %d LIMIT 1", itemId);
}

sg::SGArray* CCGGameDb::readGameArmors()
{
    CCG_COUNT_CALL();
    requireOpen();
    return gamedb::preparedList<KVEGameArmorModel>(stmtReadUnwornArmorGrouped, fillGroupedPiece<KVEGameArmorModel>);
}

// As with readGameWeapon, this is one row of the kind, chosen by the database when there are
// several.
KVEGameArmorModel* CCGGameDb::readGameArmor(int itemId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameArmorModel>(*m_db, fillWholePiece<KVEGameArmorModel>,
                                               "SELECT * FROM GameArmor WHERE itemId = %d LIMIT 1", itemId);
}

sg::SGArray* CCGGameDb::readGameGears()
{
    CCG_COUNT_CALL();
    requireOpen();
    return gamedb::preparedList<KVEGameGearModel>(stmtReadUnwornGearGrouped, fillGroupedPiece<KVEGameGearModel>);
}

KVEGameGearModel* CCGGameDb::readGameGear(int itemId)
{
    CCG_COUNT_CALL();
    return gamedb::queryOne<KVEGameGearModel>(*m_db, fillWholePiece<KVEGameGearModel>,
                                              "SELECT * FROM GameGear WHERE itemId = %d LIMIT 1", itemId);
}

// Characters, not pieces: one holding the item in both hands counts once.
int gamedb::countGameCharacterByWeapon(CCGGameDb& db, int itemId)
{
    CCG_COUNT_CALL_ON(db);
    // The macro already ends inside a WHERE, so conditions are added with AND. The brackets are
    // needed because AND binds tighter than OR: without them a match on weapon2Id would count crew
    // of any ship, not just the active one. itemId is passed twice, once for each placeholder.
    return gamedb::queryCount(
        *db.getDb(),
        "SELECT COUNT(Character._id)" KVE_PLAYER_CREW_CHARACTERS " AND (Character.weapon1Id = %d OR "
        "Character.weapon2Id = %d);",
        itemId, itemId);
}

// A character has a single armorId, so one comparison is enough and each wearer counts once.
int gamedb::countGameCharacterByArmor(CCGGameDb& db, int itemId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(Character._id)" KVE_PLAYER_CREW_CHARACTERS " AND Character.armorId = %d;",
                              itemId);
}

int gamedb::countGameCharacterByGear(CCGGameDb& db, int itemId)
{
    CCG_COUNT_CALL_ON(db);
    // The first two gear slots only: the third holds no piece this count
    // reads.
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(Character._id)" KVE_PLAYER_CREW_CHARACTERS " AND (Character.move1Id = %d OR "
                              "Character.move2Id = %d);",
                              itemId, itemId);
}

// Works on the ship it is given, active or not, unlike the three counts above. Which item is in
// the slot does not matter, only that move1Id is not 0; a member with something in the second slot
// alone is not counted.
int gamedb::countGameCharacterCrewByGear(CCGGameDb& db, int gameShipId, int crewTypeId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(),
                              "SELECT COUNT(GameCharacter.gameCharacterId) FROM GameCharacter INNER JOIN Character ON "
                              "GameCharacter.gameCharacterId = Character._id WHERE GameCharacter.gameShipId=%d AND "
                              "GameCharacter.crewTypeId = %d AND Character.move1Id != 0;",
                              gameShipId, crewTypeId);
}

#undef KVE_PLAYER_CREW_CHARACTERS
