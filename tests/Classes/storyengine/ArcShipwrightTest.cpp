/*
 * Covers codes 200 to 205: a shipwright (story contact 201), an archivist (200) who moves into the
 * shipwright's zone, a gunner who joins as story character 202, and the game states that follow a
 * blade. The archivist's zone is read from the shipwright's row, so running 204 before 200 gives a
 * different result from the reverse order. The blade's states depend on whether it is held by a
 * crew member and on which of states 207, 208 and 232 are set.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/ArcGalaxyFixture.h"

namespace {

class ArcShipwrightTest : public arctest::ArcGalaxyTest {
protected:
    // A crew member who carries the blade in one hand.
    void bladeInHand()
    {
        // The blade is weapon 200 and sits in the second slot, with another weapon in the first.
        // The ship, the character and the crew row that joins them are all written, so the
        // character counts as aboard the active ship.
        exec("INSERT INTO GameShip (_id, active) VALUES (1, 1);");
        exec("INSERT INTO Character (_id, characterId, level, weapon1Id, weapon2Id) VALUES (1, 1, 2, 3, 200);");
        exec("INSERT INTO GameCharacter (_id, gameCharacterId, gameShipId, crewTypeId) VALUES (1, 1, 1, 1);");
    }
};

TEST_F(ArcShipwrightTest, TheShipwrightAndTheArchivistSettleTogether)
{
    shipIn(500);
    run(204);
    ASSERT_EQ(contactRows(201), 1);
    EXPECT_EQ(intRows("SELECT contactId, faceId, factionId, mapZoneId, characterKnows, influenceScore FROM GameContact "
                      "WHERE storyContactId = 201;"),
              (std::vector<std::vector<int>>{{7, 201, 1, 500, 1, 42}}));
    EXPECT_EQ(contactBlockRows(201, contactId(201)), 1);
    EXPECT_EQ(zoneBlockIn(200), 500);
    EXPECT_EQ(traitsOf(201).size(), 4u);

    // The ship leaves zone 500 before the archivist comes. Otherwise the ship's zone and the
    // shipwright's would be the same, and the test could not tell which one was used.
    shipIn(100);
    run(200);
    ASSERT_EQ(contactRows(200), 1);
    EXPECT_EQ(intRows("SELECT contactId, factionId, mapZoneId, influenceScore, influenceScoreMax, createdTurn FROM "
                      "GameContact WHERE storyContactId = 200;"),
              (std::vector<std::vector<int>>{{39, 2, 500, 0, 0, 1000}}))
        << "the archivist lives in the shipwright's zone, not the ship's";
    EXPECT_EQ(traitsOf(200), (std::vector<std::vector<int>>{{3, 1}, {12, 1}}));
    EXPECT_EQ(contactBlockRows(202, contactId(200)), 1);

    run(201);
    EXPECT_EQ(storyCharacterHome(202), 400) << "the gunner comes from the zone of no faction";
    EXPECT_EQ(storyCharacterLevel(202), 4);

    // Three blocks are scheduled and code 203 must withdraw the first two, leaving 265.
    for (int block : {263, 264, 265}) {
        steps().scheduleRegionBlock(block, -1, 5);
    }
    run(203);
    EXPECT_EQ(scalar("SELECT blockId FROM GameBlock;"), 265);
}

// Met before the shipwright, the archivist has no zone but comes all the
// same, and the archivist's block carries the arc on; a later run finds the
// archivist there and changes nothing.
TEST_F(ArcShipwrightTest, WithoutTheShipwrightTheArchivistComesWithNoZone)
{
    run(200);
    ASSERT_EQ(contactRows(200), 1);
    EXPECT_EQ(contactColumn(200, "mapZoneId"), 0);
    EXPECT_EQ(traitsOf(200), (std::vector<std::vector<int>>{{3, 1}, {12, 1}}));
    EXPECT_EQ(contactBlockRows(202, contactId(200)), 1);
    // Now the shipwright does exist, but the archivist is already there, so the zone stays 0 and
    // is not filled in later.
    shipIn(100);
    run(204);
    run(200);
    EXPECT_EQ(contactRows(200), 1);
    EXPECT_EQ(contactColumn(200, "mapZoneId"), 0);
}

TEST_F(ArcShipwrightTest, WithoutAZoneOfNoFactionTheGunnerJoinsWithoutAHome)
{
    exec("DELETE FROM map.MapZone WHERE factionId = 0;");
    EXPECT_NE(runLogged(201).find("joins without a home"), std::string::npos);
    expectJoinedWithoutAHome(202);
}

TEST_F(ArcShipwrightTest, TheBladesMarks)
{
    run(202);
    EXPECT_EQ(stateRows(233), 0);
    // Without these states the run above set nothing. With both present each run adds its own row
    // of state 233, so two runs leave two.
    db.insertGameState(208, 1);
    db.insertGameState(232, 1);
    run(202);
    run(202);
    EXPECT_EQ(stateRows(233), 2) << "inserted beside the older row";

    // No blade anywhere, 232 present: everything is dropped.
    db.insertGameState(241, 1);
    db.insertGameState(242, 1);
    run(205);
    EXPECT_EQ(stateRows(240) + stateRows(241) + stateRows(242), 0);

    // The blade only in a hand counts; 207 without 232 sets 241 and 242.
    bladeInHand();
    db.deleteGameState(232);
    // State 232 has been removed, and now 207 decides: together with the blade in hand it gives
    // all three marks the value 1.
    db.insertGameState(207, 1);
    run(205);
    EXPECT_EQ(state(240), 1);
    EXPECT_EQ(state(241), 1);
    EXPECT_EQ(state(242), 1);
    // The second hand now holds weapon 3, so no one carries the blade. States 240 and 242 go, but
    // 241 stays because 207 is set and 232 is not; earlier, with 232 present, 241 was dropped too.
    exec("UPDATE Character SET weapon2Id = 3;");
    run(205);
    EXPECT_EQ(stateRows(240), 0);
    EXPECT_EQ(state(241), 1);
    EXPECT_EQ(stateRows(242), 0);
}

}  // namespace
