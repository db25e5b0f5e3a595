#pragma once

// The arcs' own running game: the story fixture's save with a galaxy in
// which a zone pick finds a zone of every faction one jump away, a zone for
// the ship to stand in, and the arcs wired to the recording host and screens.

#include <string>

#include "Classes/storyengine/StoryFixtures.h"
#include "db/gamedb/Quadrants.h"
#include "storyengine/arcs/KVStoryArcs.h"

namespace arcgalaxy {

class StoryArcTest : public storytest::StoryTest {
protected:
    // The ship's quadrant (1, region 11) with the ship's zone; quadrant 2
    // (region 12), one jump away, with one planet and one zone per faction.
    static constexpr int kShipZone = 300;
    static int factionZone(int factionId) { return 500 + factionId; }

    void SetUp() override
    {
        StoryTest::SetUp();
        quadrant(1, 11, 3);
        quadrant(2, 12, 2);
        route(2, 1, 1);
        planet(300, 11, 3);
        zone(kShipZone, 300, 1, 3);
        for (int faction = 1; faction <= 9; ++faction) {
            planet(400 + faction, 12, faction);
            zone(factionZone(faction), 400 + faction, 1, faction);
        }
        host.quadrant = gamedb::readMapQuadrant(db, 1);
    }

    void dockAtShipZone()
    {
        host.zoneId = kShipZone;
        host.zone = zoneModel(kShipZone);
    }
    void undock()
    {
        host.zoneId = 0;
        host.zone = nullptr;
    }
    // Every zone that a pick could find leaves the map.
    void emptyGalaxy() { exec("DELETE FROM map.MapZone WHERE _id <> " + n(kShipZone) + ";"); }

    void run(int code, int codeArg = 0) { EXPECT_TRUE(arcs.applyArcPostCode(code, codeArg)) << code; }

    // A column of story contact S's row; -99 when it has none.
    int storyContact(int storyId, const std::string& column)
    {
        return scalar("SELECT COALESCE((SELECT " + column + " FROM GameContact WHERE storyContactId = " + n(storyId) +
                      "), -99);");
    }
    int storyContactRows(int storyId)
    {
        return scalar("SELECT COUNT(*) FROM GameContact WHERE storyContactId = " + n(storyId) + ";");
    }
    // The traits of a contact as "id:known" in insertion order.
    std::string traitsOf(int gameContactId)
    {
        std::string out;
        for (int i = 0;; ++i) {
            const int id = scalar("SELECT COALESCE((SELECT traitId FROM GameContactTrait WHERE gameContactId = " +
                                  n(gameContactId) + " ORDER BY _id LIMIT 1 OFFSET " + n(i) + "), -1);");
            if (id == -1) {
                return out;
            }
            const int known = scalar("SELECT characterKnows FROM GameContactTrait WHERE gameContactId = " +
                                     n(gameContactId) + " ORDER BY _id LIMIT 1 OFFSET " + n(i) + ";");
            out += (out.empty() ? "" : " ") + n(id) + ":" + n(known);
        }
    }
    int questTurn(int type)
    {
        return scalar("SELECT COALESCE((SELECT gameTurn FROM QuestState WHERE stateType = " + n(type) + "), -99);");
    }
    int questRows(int type) { return scalar("SELECT COUNT(*) FROM QuestState WHERE stateType = " + n(type) + ";"); }
    int zoneBlock(int block, const std::string& column)
    {
        return scalar("SELECT COALESCE((SELECT " + column + " FROM GameBlockZone WHERE blockId = " + n(block) +
                      "), -99);");
    }
    int contactBlockRows(int block, int gameContactId)
    {
        return scalar("SELECT COUNT(*) FROM GameBlockContact WHERE blockId = " + n(block) +
                      " AND gameContactId = " + n(gameContactId) + " AND turn = -1;");
    }
    void mission(int type) { exec("INSERT INTO GameMission (missionType, contactId) VALUES (" + n(type) + ", 1);"); }
    int missions(int type) { return scalar("SELECT COUNT(*) FROM GameMission WHERE missionType = " + n(type) + ";"); }

    KVStoryArcs arcs{host, screens};
};

}  // namespace arcgalaxy
