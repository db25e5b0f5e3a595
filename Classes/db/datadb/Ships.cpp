// Hull designs, their default fittings, and the weapons, effects and drives
// that components name, read from the static data.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/ShipRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/ship/KVEShipWeaponModel.h"

namespace {

using gamedb::fillShipEffect;
using gamedb::fillShipEngine;
using gamedb::fillShipType;
using gamedb::fillShipWeapon;

// One row by id through a formatted query; _id -1 when there is none.
template <class Model, class Fill>
Model* readById(CppSQLite3DB& db, const char* sqlFormat, int id, Fill&& fill)
{
    CppSQLite3Buffer sql;
    // The query text is formatted and run inside the lambda, while readOne is at work. sqlFormat
    // must hold exactly one %d, which takes the id.
    return gamedb::readOne<Model>([&] { return db.execQuery(sql.format(sqlFormat, id)); }, fill);
}

}  // namespace

sg::SGArray* CCGDataDb::readStartingShipTypes()
{
    // Cheapest first; hulls of equal cost are ordered by mass.
    return gamedb::readList<KVEShipTypeModel>(
        m_db->execQuery("SELECT * FROM ShipType WHERE startingShip = 1 order by shipCost, baseMass;"), fillShipType);
}

sg::SGArray* CCGDataDb::readBuyableShipTypes()
{
    // The test is >= 1, so this list includes the starting hulls: a hull with startingShip 1 is in
    // both lists, one with 2 only in this one, and one with 0 or NULL in neither.
    return gamedb::readList<KVEShipTypeModel>(
        m_db->execQuery("SELECT * FROM ShipType WHERE startingShip >= 1 order by baseMass;"), fillShipType);
}

// An unknown id gives a model with _id -1, so callers test the id and not the pointer. The weapon,
// effect and engine readers below do the same.
KVEShipTypeModel* CCGDataDb::readShipType(int id)
{
    return readById<KVEShipTypeModel>(*m_db, "SELECT * FROM ShipType WHERE _id = %d LIMIT 1;", id, fillShipType);
}

// Uses a prepared statement kept in the object instead of formatting the SQL for each call.
KVEShipComponentModel* CCGDataDb::readShipTypeSummary(int id)
{
    KVEShipComponentModel* summary = KVEShipComponentModel::create();
    // Reset on every way out, an exception included, so the next hull binds anew.
    KVEStatementScope scope(stmtShipTypeSummary);
    stmtShipTypeSummary.bind(1, id);
    CppSQLite3Query row = stmtShipTypeSummary.execQuery();

    // No eof test is made here: fillShipSummary is given the query even when the id matched no
    // row.
    gamedb::fillShipSummary(row, summary);
    return summary;
}

KVEShipWeaponModel* CCGDataDb::readShipWeapon(int id)
{
    return readById<KVEShipWeaponModel>(*m_db, "SELECT * FROM ShipWeapon WHERE _id = %d LIMIT 1;", id,
                                        fillShipWeapon);
}

KVEShipEffectModel* CCGDataDb::readShipEffect(int id)
{
    return readById<KVEShipEffectModel>(*m_db, "SELECT * FROM ShipEffect WHERE _id = %d LIMIT 1;", id,
                                        fillShipEffect);
}

KVEShipEngineModel* CCGDataDb::readShipEngine(int id)
{
    return readById<KVEShipEngineModel>(*m_db, "SELECT * FROM ShipEngine WHERE _id = %d LIMIT 1;", id,
                                        fillShipEngine);
}
