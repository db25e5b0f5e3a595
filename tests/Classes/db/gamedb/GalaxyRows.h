/*
 * Gives map and mission tests an empty quadrant table and small helpers that each insert one row
 * through exec. Rows are tied together by the ids a test chooses: a route names two quadrants, a
 * planet and a world entry share a region and world id, and a zone names its planet. The helpers
 * check none of these links.
 */
#pragma once

// Rows of the attached galaxy map and static data, written through the open
// save's connection, for the tests of the map and mission operations.

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"

namespace gamedbtest {

class GalaxyTest : public OpenSaveTest {
protected:
    void SetUp() override
    {
        OpenSaveTest::SetUp();
        // The map file comes with quadrant 1 named after it; tests set their own.
        exec("DELETE FROM map.MapQuadrant;");
    }

    static std::string n(int value) { return std::to_string(value); }

    // The name is put between quotes as it stands, so an apostrophe in it must be doubled by the
    // caller.
    void quadrant(int id, const std::string& name, int regionId, int active, int factionId)
    {
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES (" + n(id) + ", '" + name +
             "', " + n(regionId) + ", " + n(active) + ", " + n(factionId) + ");");
    }

    // Writes one direction only; a test that needs the way back adds it with a second call.
    void route(int fromQuadrant, int toQuadrant, int jumps)
    {
        exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + n(fromQuadrant) +
             ", " + n(toQuadrant) + ", " + n(jumps) + ");");
    }

    // nameSql is a piece of SQL, so a text brings its own quotes and NULL can be passed too.
    void planet(int id, int regionId, int worldId, const std::string& nameSql, int factionId = 1)
    {
        exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, type, size, atmosphere, danger, factionId) "
             "VALUES (" +
             n(id) + ", " + n(regionId) + ", " + n(worldId) + ", " + nameSql + ", 4, 3, 5, 2, " + n(factionId) +
             ");");
    }

    void world(int regionId, int worldId, int tileX, int tileY)
    {
        exec("INSERT INTO data.RegionMapWorld (regionId, worldId, tileX, tileY) VALUES (" + n(regionId) + ", " +
             n(worldId) + ", " + n(tileX) + ", " + n(tileY) + ");");
    }

    // The field order differs from the column order in zone(): population comes before econ and
    // starport here, which matters when values are given by position.
    struct Zone {
        int id;
        int planetId;
        int zoneType = 1;
        int factionId = 1;
        int population = 0;
        int econ = 0;
        int starport = 0;
        int storyId = 0;
    };

    void zone(const Zone& z)
    {
        exec("INSERT INTO map.MapZone (_id, name, planetId, zoneType, econRating, starportRating, populationRating, "
             "factionId, zoneStoryId) VALUES (" +
             n(z.id) + ", 'Zone " + n(z.id) + "', " + n(z.planetId) + ", " + n(z.zoneType) + ", " + n(z.econ) + ", " +
             n(z.starport) + ", " + n(z.population) + ", " + n(z.factionId) + ", " + n(z.storyId) + ");");
    }

    // The _id of every model of the list, in order.
    template <class Model>
    static std::vector<int> ids(sg::SGArray* list)
    {
        // The cast is unchecked, so Model must be the type the list really holds.
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<Model*>(list->objectAtIndex(i))->getId());
        }
        return out;
    }
};

}  // namespace gamedbtest
