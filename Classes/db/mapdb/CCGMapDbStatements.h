#pragma once

// The statements a map database keeps compiled while it is open, in member
// order: X(member, sql). Parameters are bound 1, 2, ... from left to right.
// The three kept for the galaxy generator's own use (a random quadrant, all
// factions, deleting factions above an id) are run by no operation here.
#define CCG_MAP_DB_STATEMENTS(X)                                                                                      \
    X(stmtRandomQuadrant, "SELECT * FROM MapQuadrant ORDER BY RANDOM() LIMIT 1;")                                    \
    X(stmtRandomActiveQuadrant, "SELECT * FROM MapQuadrant WHERE active = 1 ORDER BY RANDOM() LIMIT 1;")             \
    X(stmtQuadrantById, "SELECT * FROM MapQuadrant WHERE _id = ? LIMIT 1;")                                          \
    X(stmtActivateQuadrant, "UPDATE MapQuadrant SET active = 1, regionId = ?, factionId = ?, name = ? WHERE _id = ?;") \
    X(stmtInactiveGatesOfQuadrant,                                                                                   \
      "SELECT * FROM MapGate WHERE active = -1 AND (quadrant1_id = ? OR quadrant2_id = ?);")                         \
    X(stmtZonesByRegionAndType,                                                                                      \
      "SELECT mz.* FROM MapZone mz INNER JOIN MapPlanet on mz.planetid = MapPlanet._id INNER JOIN MapQuadrant on "  \
      "MapPlanet.regionid = MapQuadrant.regionId WHERE MapQuadrant.regionId = ? AND mz.zoneType = ? LIMIT ?;")       \
    X(stmtZonesByFactionAndType,                                                                                     \
      "SELECT mz.* FROM MapZone mz INNER JOIN MapPlanet on mz.planetid = MapPlanet._id INNER JOIN MapQuadrant on "  \
      "MapPlanet.regionid = MapQuadrant.regionId WHERE MapQuadrant.factionId = ? AND mz.zoneType = ? LIMIT ?;")      \
    X(stmtActivateGate, "UPDATE MapGate SET active = 1 WHERE _id = ?;")                                              \
    X(stmtWorldsOfActiveQuadrants,                                                                                   \
      "SELECT mp.*, qd.factionId as factionId, qd.regionId as regionId FROM data.RegionMapWorld mp INNER JOIN "     \
      "MapQuadrant qd ON qd.regionId = mp.regionId WHERE qd.active = 1;")                                            \
    X(stmtInsertPlanet,                                                                                              \
      "INSERT INTO MapPlanet (regionId,worldId,name,type,size,atmosphere,danger,factionId  ) VALUES "               \
      "(?,?,?,?,?,?,?,?);")                                                                                          \
    X(stmtPlanetFaction, "UPDATE MapPlanet set factionId = ? WHERE _id = ?;")                                        \
    X(stmtPlanetTypeName, "UPDATE MapPlanet set type = ?, name = ? WHERE _id = ?;")                                  \
    X(stmtPlanetName, "UPDATE MapPlanet set name = ? WHERE _id = ?;")                                                \
    X(stmtInsertZone,                                                                                                \
      "INSERT INTO MapZone (name,planetId,zoneType,econRating,starportRating,militaryRating,govRating,spiceRating,"  \
      "lawType,techType,populationRating,explorerRating,gatherRating,cacheRating,richnessRating,dangerRating,"       \
      "factionId,zoneStoryId  ) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);")                                     \
    X(stmtZoneStory, "UPDATE MapZone SET zoneStoryId = ?, name = ? WHERE _id = ?;")                                  \
    X(stmtAllFactions, "SELECT * FROM MapFaction;")                                                                  \
    X(stmtFactionsUpTo, "SELECT * FROM MapFaction WHERE _id <= ? AND _id != 0;")                                     \
    X(stmtDeleteFactionsAbove, "DELETE FROM MapFaction WHERE _id > ?;")                                              \
    X(stmtInsertRouteDistance,                                                                                       \
      "INSERT INTO MapRouteDistance (quadrant1_id,quadrant2_id,faction1_id,faction2_id,jumpCount,jumpCost) VALUES "  \
      "(?,?,?,?,?,?);")                                                                                              \
    X(stmtQuadrantsByActive, "SELECT * FROM MapQuadrant WHERE active = ?;")                                          \
    X(stmtQuadrantsGateTo,                                                                                           \
      "SELECT * FROM MapQuadrant INNER JOIN MapGate ON MapGate.quadrant1_id = MapQuadrant._id WHERE "               \
      "MapGate.quadrant2_id = ? AND MapGate.active=1;")                                                              \
    X(stmtQuadrantsGateFrom,                                                                                         \
      "SELECT * FROM MapQuadrant INNER JOIN MapGate ON MapGate.quadrant2_id = MapQuadrant._id WHERE "               \
      "MapGate.quadrant1_id = ? AND MapGate.active=1;")                                                              \
    X(stmtInsertResourceQuadrant, "INSERT INTO MapResourceQuadrant (quadrantId,resourceId  ) VALUES (?,?);")         \
    X(stmtCountActiveQuadrantsOfFaction, "SELECT COUNT(_id) FROM MapQuadrant WHERE factionId = ? AND active = 1;")   \
    X(stmtCountPlanetsOfFaction, "SELECT COUNT(_id) FROM MapPlanet WHERE factionId = ?;")                            \
    X(stmtCountZonesOfFaction, "SELECT COUNT(_id) FROM MapZone WHERE factionId = ?;")                                \
    X(stmtSafeQuadrantOfFaction,                                                                                     \
      "SELECT * FROM MapQuadrant \t\t\t\t\t\t\t\t\t\t   INNER JOIN data.Region ON MapQuadrant.regionId = "            \
      "data.Region._id \t\t\t\t\t\t\t\t\t\t   WHERE data.Region.safeRegion = 1 AND MapQuadrant.active = 1 AND "     \
      "MapQuadrant.factionId = ? LIMIT 1;")
