// The ship's stores as the running game shows them: one entry per kind.
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/crew/KVEGameArmorModel.h"
#include "models/crew/KVEGameGearModel.h"
#include "models/crew/KVEGameWeaponModel.h"

using gamedb::readInt;

namespace {

template <class Model>
void fillGroupedPiece(const CppSQLite3Query& row, Model* m)
{
    m->setId(readInt(row, "_id"));
    m->setItemId(readInt(row, "itemId"));
    m->setItemQty(readInt(row, "itemQty"));
}

template <class Model>
void fillWholePiece(const CppSQLite3Query& row, Model* m)
{
    fillGroupedPiece(row, m);
    m->setOptionId(readInt(row, "optionId"));
    m->setGameCharacterId(readInt(row, "gameCharacterId"));
}

template <class Model>
sg::SGArray* readGrouped(CppSQLite3Statement& statement)
{
    KVEStatementScope scope(statement);
    return gamedb::readList<Model>(statement.execQuery(), fillGroupedPiece<Model>);
}

template <class Model>
Model* readFirstOfKind(CppSQLite3DB& db, const char* format, int itemId)
{
    CppSQLite3Buffer sql;
    sql.format(format, itemId);
    return gamedb::readOne<Model>([&] { return db.execQuery(sql); }, fillWholePiece<Model>);
}

}  // namespace

sg::SGArray* CCGGameDb::readGameWeapons()
{
    requireOpen();
    return readGrouped<KVEGameWeaponModel>(stmtReadUnwornWeaponsGrouped);
}

KVEGameWeaponModel* CCGGameDb::readGameWeapon(int itemId)
{
    return readFirstOfKind<KVEGameWeaponModel>(*m_db, "SELECT * FROM GameWeapon WHERE itemId = %d LIMIT 1", itemId);
}

sg::SGArray* CCGGameDb::readGameArmors()
{
    requireOpen();
    return readGrouped<KVEGameArmorModel>(stmtReadUnwornArmorGrouped);
}

KVEGameArmorModel* CCGGameDb::readGameArmor(int itemId)
{
    return readFirstOfKind<KVEGameArmorModel>(*m_db, "SELECT * FROM GameArmor WHERE itemId = %d LIMIT 1", itemId);
}

sg::SGArray* CCGGameDb::readGameGears()
{
    requireOpen();
    return readGrouped<KVEGameGearModel>(stmtReadUnwornGearGrouped);
}

KVEGameGearModel* CCGGameDb::readGameGear(int itemId)
{
    return readFirstOfKind<KVEGameGearModel>(*m_db, "SELECT * FROM GameGear WHERE itemId = %d LIMIT 1", itemId);
}
