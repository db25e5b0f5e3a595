-- A galaxy map: its quadrants and the hyperwarp gates between them, the
-- planets and landing zones, the factions, the jump counts between quadrants
-- and the rare trade good of each quadrant. A map template holds only the
-- candidate quadrants and gates (active -1) and the factions; the galaxy
-- generator activates what it keeps and adds the rest.

CREATE TABLE MapQuadrant (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT,
    regionId INTEGER,
    active INTEGER,
    factionId INTEGER
);

CREATE TABLE MapGate (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT,
    quadrant1_id INTEGER,
    quadrant2_id INTEGER,
    length INTEGER,
    danger INTEGER,
    active INTEGER,
    quadrant1_dir INTEGER,
    quadrant2_dir INTEGER
);

CREATE TABLE MapPlanet (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    regionId INTEGER,
    worldId INTEGER,
    name TEXT,
    type INTEGER,
    size INTEGER,
    atmosphere INTEGER,
    danger INTEGER,
    factionId INTEGER,
    planetStoryId INTEGER DEFAULT 0
);

CREATE TABLE MapZone (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT,
    planetId INTEGER,
    zoneType INTEGER,
    econRating INTEGER,
    starportRating INTEGER,
    militaryRating INTEGER,
    govRating INTEGER,
    spiceRating INTEGER,
    lawType INTEGER,
    techType INTEGER,
    populationRating INTEGER,
    explorerRating INTEGER,
    gatherRating INTEGER,
    cacheRating INTEGER,
    richnessRating INTEGER,
    dangerRating INTEGER,
    factionId INTEGER,
    zoneStoryId INTEGER
);

CREATE TABLE MapFaction (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    factionName TEXT,
    factionType INTEGER
);

CREATE TABLE MapRouteDistance (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    quadrant1_id INTEGER,
    quadrant2_id INTEGER,
    faction1_id INTEGER,
    faction2_id INTEGER,
    jumpCount INTEGER,
    jumpCost INTEGER
);

CREATE TABLE MapResourceQuadrant (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    quadrantId INTEGER,
    resourceId INTEGER
);

CREATE INDEX idx_mapgate_quadrant1 ON MapGate (quadrant1_id);
CREATE INDEX idx_mapgate_quadrant2 ON MapGate (quadrant2_id);
CREATE INDEX idx_mapplanet_region ON MapPlanet (regionId);
CREATE INDEX idx_mapzone_planet ON MapZone (planetId);
CREATE INDEX idx_maproutedistance_pair ON MapRouteDistance (quadrant2_id, quadrant1_id);
