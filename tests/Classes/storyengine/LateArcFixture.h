#pragma once

// A running game for the arcs of the 4000 and 5000 series: the ship landed
// in zone 110 (faction 3) of planet 101 in quadrant 1, with a zone of no
// faction (112) and a hidden-cache zone of type 9 (111) beside it, a hold
// of 40 and a captain of level 10 of faction 3.

#include <memory>
#include <string>

#include "Classes/storyengine/StoryFixtures.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Zones.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/world/KVEGameContactModel.h"
#include "storyengine/arcs/KVStoryArcs.h"

namespace storytest {

class LateArcTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        quadrant(1, 11, 3);
        route(1, 1, 0);
        planet(101, 11, 3);
        zone(110, 101, 1, 3);
        zone(111, 101, 9, 0);
        zone(112, 101, 1, 0);
        makeShip(10, 4, 2, 40);
        captain = KVEGameCharacterModel::create();
        captain->setGameCharacterId(1);
        captain->setLevel(10);
        captain->setFactionId(3);
        host.ship->setCaptain(captain);
        host.quadrant = gamedb::readMapQuadrant(db, 1);
        host.planets->setObject(gamedb::readMapPlanetById(db, 101), 1);
        landAt(110);
        host.locationFaction = 3;
        // The story steps take the save from the host when they are made.
        arcs = std::make_unique<KVStoryArcs>(host, screens);
    }

    void landAt(int zoneId)
    {
        host.zoneId = zoneId;
        host.zone = zoneId > 0 ? gamedb::readMapZone(db, zoneId) : nullptr;
    }
    // True when an arc carried the code.
    bool run(int code, int codeArg = 0) { return arcs->applyArcPostCode(code, codeArg); }
    // The row id of the story contact; 0 when none.
    int storyContact(int storyId) { return gamedb::lookupGameContactByStoryId(db, storyId); }
    int column(const std::string& column, int contactRowId)
    {
        return scalar("SELECT " + column + " FROM GameContact WHERE _id = " + n(contactRowId) + ";");
    }
    int count(const std::string& table, const std::string& where = "1")
    {
        return scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where + ";");
    }
    int mission(int missionType)
    {
        exec("INSERT INTO GameMission (missionType, acceptState) VALUES (" + n(missionType) + ", 1);");
        const int id = static_cast<int>(db.getDb()->lastRowId());
        // A generated mission's steps are hidden until it is accepted.
        exec("INSERT INTO GameMissionStep (missionId, characterKnows) VALUES (" + n(id) + ", -1);");
        return id;
    }
    int rep(int factionId) { return host.getCharacterRank(factionId)->getRep(); }

    KVEGameCharacterModel* captain = nullptr;
    std::unique_ptr<KVStoryArcs> arcs;
};

}  // namespace storytest
