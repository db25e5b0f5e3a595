#pragma once

// A small galaxy for the story arcs' scripted runs: the ship in quadrant 1
// (region 11, faction 3) with a captain aboard, quadrant 2 (region 12) one
// jump away, and one landing zone per faction the arcs look for.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/storyengine/StoryFixtures.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "storyengine/arcs/KVArcScripts.h"
#include "storyengine/arcs/KVStoryArcs.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace arctest {

class ArcGalaxyTest : public storytest::StoryTest {
protected:
    // Zones by faction: 3 -> 100, 7 -> 200, 6 -> 300, 0 -> 400, 2 -> 500
    // (and 510 of type 9), 12 -> 600.
    void SetUp() override
    {
        StoryTest::SetUp();
        quadrant(1, 11, 3);
        quadrant(2, 12, 6);
        route(1, 1, 0);
        route(2, 1, 1);
        planet(10, 11, 3);
        planet(30, 11, 0);
        planet(40, 11, 7);
        planet(20, 12, 6);
        planet(50, 12, 2);
        planet(60, 12, 12);
        zone(100, 10, 1, 3);
        zone(200, 40, 1, 7);
        zone(300, 20, 1, 6);
        zone(400, 30, 1, 0);
        zone(500, 50, 1, 2);
        zone(510, 50, 9, 2);
        zone(600, 60, 1, 12);
        host.quadrant = gamedb::readMapQuadrant(db, 1);
        int key = 1;
        for (int planetId : {10, 30, 40}) {
            host.planets->setObject(gamedb::readMapPlanetById(db, planetId), key++);
        }
        KVMapShipSprite* ship = makeShip(10, 4, 2);
        KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
        captain->setId(1);
        captain->setGameCharacterId(1);
        captain->setLevel(2);
        ship->setCaptain(captain);
        arcsHolder = std::make_unique<KVStoryArcs>(host, screens);
    }

    // The ship lands in a zone (0: in no zone).
    void shipIn(int zoneId)
    {
        host.zoneId = zoneId;
        host.zone = zoneId != 0 ? zoneModel(zoneId) : nullptr;
    }
    void run(int code) { arcs().applyArcPostCode(code, 0); }
    // Runs the code and returns what it logged.
    std::string runLogged(int code)
    {
        testing::internal::CaptureStdout();
        run(code);
        return testing::internal::GetCapturedStdout();
    }

    int contactRows(int storyId)
    {
        return scalar("SELECT COUNT(*) FROM GameContact WHERE storyContactId = " + n(storyId) + ";");
    }
    int contactId(int storyId) { return gamedb::lookupGameContactByStoryId(db, storyId); }
    int contactColumn(int storyId, const std::string& column)
    {
        return scalar("SELECT " + column + " FROM GameContact WHERE storyContactId = " + n(storyId) + ";");
    }
    // (traitId, characterKnows) of the contact, in insert order.
    std::vector<std::vector<int>> traitsOf(int storyId)
    {
        return intRows("SELECT traitId, characterKnows FROM GameContactTrait WHERE gameContactId = " +
                       n(contactId(storyId)) + " ORDER BY _id;");
    }
    int contactBlockRows(int block, int gameContactId)
    {
        return scalar("SELECT COUNT(*) FROM GameBlockContact WHERE blockId = " + n(block) +
                      " AND gameContactId = " + n(gameContactId) + " AND turn = -1;");
    }
    int zoneBlockIn(int block) { return scalar("SELECT mapZoneId FROM GameBlockZone WHERE blockId = " + n(block) + ";"); }
    int zoneBlockTurn(int block) { return scalar("SELECT turn FROM GameBlockZone WHERE blockId = " + n(block) + ";"); }
    int questTurn(int type) { return scalar("SELECT gameTurn FROM QuestState WHERE stateType = " + n(type) + ";"); }
    int questRows(int type) { return scalar("SELECT COUNT(*) FROM QuestState WHERE stateType = " + n(type) + ";"); }
    int mission(int type, int contact = 0)
    {
        exec("INSERT INTO GameMission (contactId, missionType, acceptState) VALUES (" + n(contact) + ", " + n(type) +
             ", 1);");
        return static_cast<int>(db.getDb()->lastRowId());
    }
    int missionRows(int type) { return scalar("SELECT COUNT(*) FROM GameMission WHERE missionType = " + n(type) + ";"); }
    void pending(int lossBlock)
    {
        exec("INSERT INTO GameCombatPending (combatType, lossBlockId) VALUES (1, " + n(lossBlock) + ");");
    }
    int pendingRows(int lossBlock)
    {
        return scalar("SELECT COUNT(*) FROM GameCombatPending WHERE lossBlockId = " + n(lossBlock) + ";");
    }
    int storyCharacterLevel(int storyCharacterId)
    {
        return scalar("SELECT Character.level FROM Character INNER JOIN GameCharacter ON GameCharacter.gameCharacterId "
                      "= Character._id WHERE GameCharacter.storyCharacterId = " + n(storyCharacterId) + ";");
    }
    int storyCharacterHome(int storyCharacterId)
    {
        return scalar("SELECT homeMapZoneId FROM GameCharacter WHERE storyCharacterId = " + n(storyCharacterId) + ";");
    }
    // An officer whose home could not be read: one crew member of home
    // zone -1, paid 30 (no econ rating), at one below the captain's level
    // (at least 4), aboard, with its join in the captain's log.
    void expectJoinedWithoutAHome(int storyCharacterId)
    {
        const std::string where = " FROM GameCharacter WHERE storyCharacterId = " + n(storyCharacterId) + ";";
        ASSERT_EQ(scalar("SELECT COUNT(*)" + where), 1) << storyCharacterId;
        EXPECT_EQ(scalar("SELECT homeMapZoneId" + where), -1);
        EXPECT_EQ(scalar("SELECT payRate" + where), 30);
        EXPECT_EQ(scalar("SELECT crewTypeId" + where), 2);
        EXPECT_EQ(storyCharacterLevel(storyCharacterId), 4);
        EXPECT_NE(host.ship->getCrew()->objectForKey(scalar("SELECT gameCharacterId" + where)), nullptr);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE 'Recruited Officer % in .';"), 1);
    }

    KVStoryArcs& arcs() { return *arcsHolder; }
    KVStorySteps& steps() { return arcs().steps(); }

    // Made once the save is open: the arcs' steps hold it.
    std::unique_ptr<KVStoryArcs> arcsHolder;
};

}  // namespace arctest
