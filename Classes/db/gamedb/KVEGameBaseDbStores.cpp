// The ship's stores: weapons, items, armour and gear, one row per piece.
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEGameBaseDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameItemModel.h"
#include "models/crew/KVEGameWeaponModel.h"

using gamedb::readInt;

namespace {

// The four store models share their columns.
template <class Model>
void fillPiece(const CppSQLite3Query& row, Model* m)
{
    m->setId(readInt(row, "_id"));
    m->setItemId(readInt(row, "itemId"));
    m->setItemQty(readInt(row, "itemQty"));
}

// For gear, whose reads by id or by item can return a piece that a character holds. The signature
// matches fillPiece, so either can be passed to readList and readOne.
template <class Model>
void fillPieceWithOwner(const CppSQLite3Query& row, Model* m)
{
    fillPiece(row, m);
    m->setGameCharacterId(readInt(row, "gameCharacterId"));
}

}  // namespace

// Weapons

sg::SGArray* KVEGameBaseDb::readGameWeapons()
{
    // Every method here makes this call first, because the lines after it use m_db without a check
    // of their own. A new method should keep that order.
    requireOpen();
    // An owner of 0 marks a piece lying in the store, so weapons held by a character are left out,
    // as are rows with an _id of zero or less. There is no ORDER BY: callers cannot count on the
    // order of the list.
    return gamedb::readList<KVEGameWeaponModel>(
        m_db->execQuery("SELECT * FROM GameWeapon WHERE gameCharacterId = 0 AND _id > 0;"),
        fillPiece<KVEGameWeaponModel>);
}

KVEGameWeaponModel* KVEGameBaseDb::readGameWeapon(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameWeapon WHERE _id = %d;", id);
    // The lambda holds sql by reference, so the statement must be formatted before this call and
    // the buffer must outlive it. Unlike the list, the lookup by id also finds a weapon that a
    // character holds.
    return gamedb::readOne<KVEGameWeaponModel>([&] { return m_db->execQuery(sql); }, fillPiece<KVEGameWeaponModel>);
}

int KVEGameBaseDb::insertGameWeapon(KVEGameWeaponModel* model)
{
    requireOpen();
    CppSQLite3Buffer sql;
    // The model's own id is not written; the row gets its _id from the database, and the caller
    // learns it from the return value alone, since the model is left unchanged.
    runDML(sql.format("INSERT INTO GameWeapon (itemId,itemQty, gameCharacterId, optionId  ) VALUES (%d,%d, %d, %d);",
                      model->getItemId(), model->getItemQty(), model->getGameCharacterId(), model->getOptionId()));
    // This must directly follow the INSERT: another insert on the same connection would replace
    // the id it reports.
    return lastInsertId();
}

// Removes up to count rows of the item from the store, lowest _id first, and leaves held ones
// alone. With store rows 3, 5 and 9 and a count of 2, rows 3 and 5 go. The count is of rows,
// whatever their itemQty. Too few rows is no error; 0 removes none, while a negative count is no
// limit to SQLite and removes them all.
int KVEGameBaseDb::deleteGameWeapons(int itemId, int count)
{
    requireOpen();
    CppSQLite3Buffer sql;
    // The limit sits in a subquery because SQLite accepts LIMIT directly on a DELETE only when
    // built with that option.
    return runDML(sql.format("DELETE FROM GameWeapon WHERE _id IN (SELECT _id FROM GameWeapon WHERE gameCharacterId "
                             "= 0 AND itemId = %d ORDER BY _id ASC LIMIT %d);",
                             itemId, count));
}

// Moves the weapon by rewriting its owner: 0 puts it back in the store, where the list and the
// bulk delete see it again. The row keeps its _id, so ids held elsewhere stay good.
int KVEGameBaseDb::updateGameWeaponOwner(int id, int gameCharacterId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("UPDATE GameWeapon SET gameCharacterId = %d WHERE _id = %d;", gameCharacterId, id));
}

// Held weapons count too, so the result can exceed what deleteGameWeapons can remove: with three
// rows, one of them held, this gives 3 but a delete of 3 takes only 2.
int KVEGameBaseDb::countGameWeapon(int itemId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return m_db->execScalar(sql.format("SELECT count(_id) FROM GameWeapon WHERE itemId = %d;", itemId), 0);
}

// Items

sg::SGArray* KVEGameBaseDb::readGameItems()
{
    requireOpen();
    return gamedb::readList<KVEGameItemModel>(
        m_db->execQuery("SELECT i.* FROM GameItem i WHERE i.gameCharacterId = 0 AND i._id > 0;"),
        fillPiece<KVEGameItemModel>);
}

KVEGameItemModel* KVEGameBaseDb::readGameItem(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameItem WHERE _id = %d;", id);
    return gamedb::readOne<KVEGameItemModel>([&] { return m_db->execQuery(sql); }, fillPiece<KVEGameItemModel>);
}

// Counts every row, held or not and whatever its _id, so it can be larger than the list from
// readGameItems.
int KVEGameBaseDb::countGameItems()
{
    requireOpen();
    return m_db->execScalar("SELECT count(_id) FROM GameItem;", 0);
}

int KVEGameBaseDb::countGameItem(int itemId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return m_db->execScalar(sql.format("SELECT count(_id) FROM GameItem WHERE itemId = %d;", itemId), 0);
}

int KVEGameBaseDb::insertGameItem(KVEGameItemModel* model)
{
    requireOpen();
    CppSQLite3Buffer sql;
    // The column order differs from the other three inserts: optionId comes before gameCharacterId
    // here, and the arguments follow it. Both are integers, so a swap would go unnoticed by the
    // compiler.
    runDML(sql.format("INSERT INTO GameItem (itemId,itemQty,optionId,gameCharacterId  ) VALUES (%d,%d,%d,%d);",
                      model->getItemId(), model->getItemQty(), model->getOptionId(), model->getGameCharacterId()));
    return lastInsertId();
}

// Adds one unowned piece without needing a model: quantity 1, owner 0 and option 0 are fixed in
// the statement.
int KVEGameBaseDb::insertGameItemSingle(int itemId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("INSERT INTO GameItem (itemId, itemQty, gameCharacterId, optionId) VALUES(%d, 1, 0, 0);", itemId));
    return lastInsertId();
}

// The owner plays no part in the choice, unlike in the other bulk deletes: the lowest ids of the
// item go first, held or not. It therefore draws on the same rows that countGameItem counts.
int KVEGameBaseDb::deleteGameItems(int itemId, int count)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format(
        "DELETE FROM GameItem WHERE _id IN (SELECT _id FROM GameItem WHERE itemId = %d ORDER BY _id ASC LIMIT %d);",
        itemId, count));
}

// Armour

sg::SGArray* KVEGameBaseDb::readGameArmors()
{
    requireOpen();
    return gamedb::readList<KVEGameArmorModel>(
        m_db->execQuery("SELECT * FROM GameArmor WHERE gameCharacterId = 0 AND _id > 0;"),
        fillPiece<KVEGameArmorModel>);
}

KVEGameArmorModel* KVEGameBaseDb::readGameArmor(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameArmor WHERE _id = %d;", id);
    return gamedb::readOne<KVEGameArmorModel>([&] { return m_db->execQuery(sql); }, fillPiece<KVEGameArmorModel>);
}

int KVEGameBaseDb::insertGameArmor(KVEGameArmorModel* model)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("INSERT INTO GameArmor (itemId,itemQty, gameCharacterId, optionId  ) VALUES (%d,%d,%d,%d);",
                      model->getItemId(), model->getItemQty(), model->getGameCharacterId(), model->getOptionId()));
    return lastInsertId();
}

// Follows the weapon rule: only armour with owner 0 is eligible, so a worn piece has to be
// returned to the store before this can remove it.
int KVEGameBaseDb::deleteGameArmors(int itemId, int count)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("DELETE FROM GameArmor WHERE _id IN (SELECT _id FROM GameArmor WHERE\tgameCharacterId "
                             "= 0 AND itemId = %d ORDER BY _id ASC LIMIT %d);",
                             itemId, count));
}

int KVEGameBaseDb::updateGameArmorOwner(int id, int gameCharacterId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("UPDATE GameArmor SET gameCharacterId = %d WHERE _id = %d;", gameCharacterId, id));
}

int KVEGameBaseDb::countGameArmor(int itemId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return m_db->execScalar(sql.format("SELECT count(_id) FROM GameArmor WHERE itemId = %d;", itemId), 0);
}

// Gear

sg::SGArray* KVEGameBaseDb::readGameGears()
{
    requireOpen();
    return gamedb::readList<KVEGameGearModel>(
        m_db->execQuery("SELECT * FROM GameGear WHERE gameCharacterId = 0 AND _id > 0;"),
        fillPieceWithOwner<KVEGameGearModel>);
}

KVEGameGearModel* KVEGameBaseDb::readGameGear(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameGear WHERE _id = %d;", id);
    return gamedb::readOne<KVEGameGearModel>([&] { return m_db->execQuery(sql); },
                                             fillPieceWithOwner<KVEGameGearModel>);
}

// Looks for the item whoever holds it. Several rows may match and the query sets no order, so
// which of them is returned is not fixed; use readGameGear when a particular piece matters.
KVEGameGearModel* KVEGameBaseDb::readGameGearByItem(int itemId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameGear WHERE itemId = %d;", itemId);
    return gamedb::readOne<KVEGameGearModel>([&] { return m_db->execQuery(sql); },
                                             fillPieceWithOwner<KVEGameGearModel>);
}

int KVEGameBaseDb::insertGameGear(KVEGameGearModel* model)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("INSERT INTO GameGear (itemId,itemQty,gameCharacterId,optionId  ) VALUES (%d,%d,%d,%d);",
                      model->getItemId(), model->getItemQty(), model->getGameCharacterId(), model->getOptionId()));
    return lastInsertId();
}

int KVEGameBaseDb::deleteGameGears(int itemId, int count)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("DELETE FROM GameGear WHERE _id IN (SELECT _id FROM GameGear WHERE gameCharacterId = 0 "
                             "AND itemId = %d ORDER BY _id ASC LIMIT %d);",
                             itemId, count));
}

// Removes exactly the row named, even when a character holds it, whereas deleteGameGears touches
// only gear in the store.
int KVEGameBaseDb::deleteGameGear(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("DELETE FROM GameGear WHERE _id = %d;", id));
}

int KVEGameBaseDb::updateGameGearOwner(int id, int gameCharacterId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return runDML(sql.format("UPDATE GameGear SET gameCharacterId = %d WHERE _id = %d;", gameCharacterId, id));
}

// Counts rows in the store and in characters' hands together, and does not add up itemQty. An item
// with no rows gives 0.
int KVEGameBaseDb::countGameGear(int itemId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return m_db->execScalar(sql.format("SELECT count(_id) FROM GameGear WHERE itemId = %d;", itemId), 0);
}
