#pragma once

#include "db/gamedb/GameDbRows.h"
#include "db/mapdb/MapDbRows.h"
#include "models/world/KVEMapZoneModel.h"

namespace gamedb {

// A zone read with the quadrant of its planet's region, selected as quadId
// and quadName beside the zone's own columns.
inline void fillZoneWithQuadrant(const CppSQLite3Query& row, KVEMapZoneModel* m)
{
    mapdb::fillZone(row, m);
    m->setQuadId(readInt(row, "quadId"));
    m->setQuadName(readText(row, "quadName"));
}

}  // namespace gamedb
