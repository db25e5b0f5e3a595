// The galaxy's skeleton: quadrants, gates, routes, factions and the rare good of a quadrant.
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/mapdb/MapDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/world/KVEMapRouteDistanceModel.h"

namespace {

// The generator's galaxies use the factions 1 to 9.
constexpr int kLastMapFaction = 9;

// Column 0 of the first row as an int; no row or NULL reads 0.
int readCount(CppSQLite3Statement& statement)
{
    CppSQLite3Query row = statement.execQuery();
    return row.eof() ? 0 : row.getIntField(0, 0);
}

}  // namespace

KVEMapQuadrantModel* CCGMapDb::readMapQuadrant(int quadrantId)
{
    KVEStatementScope scope(stmtQuadrantById);
    stmtQuadrantById.bind(1, quadrantId);
    return gamedb::readOne<KVEMapQuadrantModel>([&] { return stmtQuadrantById.execQuery(); }, mapdb::fillQuadrant);
}

int CCGMapDb::activateMapQuadrant(int quadrantId, int regionId, int factionId, const std::string& name)
{
    KVEStatementScope scope(stmtActivateQuadrant);
    stmtActivateQuadrant.bind(1, regionId);
    stmtActivateQuadrant.bind(2, factionId);
    stmtActivateQuadrant.bind(3, name);
    // The quadrant's id comes last, after the three values written to its row.
    stmtActivateQuadrant.bind(4, quadrantId);
    return stmtActivateQuadrant.execDML();
}

sg::SGArray* CCGMapDb::readMapQuadrantsByActive(int active)
{
    KVEStatementScope scope(stmtQuadrantsByActive);
    stmtQuadrantsByActive.bind(1, active);
    return gamedb::readList<KVEMapQuadrantModel>(stmtQuadrantsByActive.execQuery(), mapdb::fillQuadrant);
}

// Joins the results of two statements, one for each gate direction, into a single list. Nothing
// removes duplicates: a quadrant that both statements return appears twice, so a caller that
// counts neighbours has to allow for it.
sg::SGArray* CCGMapDb::readMapQuadrantsConnectedTo(int quadrantId)
{
    KVEStatementScope toScope(stmtQuadrantsGateTo);
    KVEStatementScope fromScope(stmtQuadrantsGateFrom);
    stmtQuadrantsGateTo.bind(1, quadrantId);
    sg::SGArray* neighbours =
        gamedb::readList<KVEMapQuadrantModel>(stmtQuadrantsGateTo.execQuery(), mapdb::fillQuadrant);
    // Each statement has its own parameter 1, so the id is bound once for each.
    stmtQuadrantsGateFrom.bind(1, quadrantId);
    // The second list is appended to the first, so the order is all results of
    // stmtQuadrantsGateTo, then those of stmtQuadrantsGateFrom.
    neighbours->addObjectsFromArray(
        gamedb::readList<KVEMapQuadrantModel>(stmtQuadrantsGateFrom.execQuery(), mapdb::fillQuadrant));
    return neighbours;
}

// A faction without a matching quadrant gives 0, through readCount.
int CCGMapDb::countMapQuadrantsOfFaction(int factionId)
{
    KVEStatementScope scope(stmtCountActiveQuadrantsOfFaction);
    stmtCountActiveQuadrantsOfFaction.bind(1, factionId);
    return readCount(stmtCountActiveQuadrantsOfFaction);
}

KVEMapQuadrantModel* CCGMapDb::readMapQuadrantSafeByFaction(int factionId)
{
    KVEStatementScope scope(stmtSafeQuadrantOfFaction);
    stmtSafeQuadrantOfFaction.bind(1, factionId);
    return gamedb::readOne<KVEMapQuadrantModel>([&] { return stmtSafeQuadrantOfFaction.execQuery(); },
                                                mapdb::fillQuadrant);
}

sg::SGDictionary* CCGMapDb::readMapQuadrantsActive()
{
    return mapdb::readDictionary<KVEMapQuadrantModel>(
        m_db->execQuery("SELECT * FROM MapQuadrant WHERE active = 1;"), mapdb::fillQuadrant);
}

sg::SGArray* CCGMapDb::readMapGatesInactiveOfQuadrant(int quadrantId)
{
    KVEStatementScope scope(stmtInactiveGatesOfQuadrant);
    stmtInactiveGatesOfQuadrant.bind(1, quadrantId);
    // The same id fills both parameters. Left out, the second would be NULL to SQLite or still
    // hold the value of an earlier call.
    stmtInactiveGatesOfQuadrant.bind(2, quadrantId);
    return gamedb::readList<KVEMapGateModel>(stmtInactiveGatesOfQuadrant.execQuery(), mapdb::fillGate);
}

sg::SGDictionary* CCGMapDb::readMapGatesActive()
{
    return mapdb::readDictionary<KVEMapGateModel>(m_db->execQuery("SELECT * FROM MapGate WHERE active = 1;"),
                                                  mapdb::fillGate);
}

KVEMapGateModel* CCGMapDb::readMapGate(int gateId)
{
    CppSQLite3Buffer sql;
    // The text is formatted and compiled at each call, where most lookups here bind a prepared
    // statement.
    sql.format("SELECT * FROM MapGate WHERE _id = %d LIMIT 1;", gateId);
    return gamedb::readOne<KVEMapGateModel>([&] { return m_db->execQuery(sql); }, mapdb::fillGate);
}

int CCGMapDb::activateMapGate(int gateId)
{
    KVEStatementScope scope(stmtActivateGate);
    stmtActivateGate.bind(1, gateId);
    return stmtActivateGate.execDML();
}

// Takes no bound from the caller, whatever the name suggests: it is fixed to kLastMapFaction, so a
// galaxy with more factions needs that constant raised.
sg::SGArray* CCGMapDb::readMapFactionsUpTo()
{
    KVEStatementScope scope(stmtFactionsUpTo);
    stmtFactionsUpTo.bind(1, kLastMapFaction);
    return gamedb::readList<KVEMapFactionModel>(stmtFactionsUpTo.execQuery(), mapdb::fillFaction);
}

// A row holds one direction, as readJumpCount matches quadrant1_id with the start and quadrant2_id
// with the goal. After storing only 3 to 7, readJumpCount(7, 3) finds nothing; a route to be found
// both ways needs a second row with the ends swapped.
int CCGMapDb::insertMapRouteDistance(const KVEMapRouteDistanceModel* route)
{
    KVEStatementScope scope(stmtInsertRouteDistance);
    stmtInsertRouteDistance.bind(1, route->getQuadrant1_id());
    stmtInsertRouteDistance.bind(2, route->getQuadrant2_id());
    // The factions follow the order of the quadrants, so swapping the ends means swapping these
    // too.
    stmtInsertRouteDistance.bind(3, route->getFaction1_id());
    stmtInsertRouteDistance.bind(4, route->getFaction2_id());
    stmtInsertRouteDistance.bind(5, route->getJumpCount());
    stmtInsertRouteDistance.bind(6, route->getJumpCost());
    stmtInsertRouteDistance.execDML();
    return static_cast<int>(m_db->lastRowId());
}

// Gives 0 for a quadrant to itself, the stored count for a known route and -1 when there is none.
// Callers must test for -1 before comparing, or an unreachable quadrant looks nearer than the
// start itself.
int CCGMapDb::readJumpCount(int fromQuadrantId, int toQuadrantId)
{
    // Answered before the table is asked, so no row from a quadrant to itself is needed.
    if (fromQuadrantId == toQuadrantId) {
        return 0;
    }
    CppSQLite3Buffer sql;
    sql.format("SELECT jumpCount FROM MapRouteDistance WHERE quadrant1_id = %d AND quadrant2_id = %d;",
               fromQuadrantId, toQuadrantId);
    // execScalar returns the -1 both for no row and for a NULL jumpCount, so the two can't be told
    // apart.
    return m_db->execScalar(sql, -1);
}

KVEMapResourceQuadrantModel* CCGMapDb::readMapResourceQuadrant(int quadrantId)
{
    CppSQLite3Buffer sql;
    // LIMIT 1 without an ORDER BY: if a quadrant had several rows, which one is read would be up
    // to SQLite.
    sql.format("SELECT * FROM MapResourceQuadrant WHERE quadrantId = %d LIMIT 1;", quadrantId);
    return gamedb::readOne<KVEMapResourceQuadrantModel>([&] { return m_db->execQuery(sql); },
                                                        mapdb::fillResourceQuadrant);
}

int CCGMapDb::insertMapResourceQuadrant(int quadrantId, int resourceId)
{
    KVEStatementScope scope(stmtInsertResourceQuadrant);
    stmtInsertResourceQuadrant.bind(1, quadrantId);
    stmtInsertResourceQuadrant.bind(2, resourceId);
    stmtInsertResourceQuadrant.execDML();
    // Read right after the insert, as a later insert on this connection would replace it.
    return static_cast<int>(m_db->lastRowId());
}
