/*
 * Follows codes 100 to 108 from the arrival of a broker (story contact 101) and a magistrate
 * (100), through an officer who joins as story character 102, to the rewards and penalties at the
 * end. The contacts are found again by their story ids, so what a code does depends on which codes
 * ran before it. Further tests remove the zones or contacts a step looks for and check that the
 * arc still goes on.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/ArcGalaxyFixture.h"
#include "rules/KVRandom.h"

namespace {

class ArcMagistrateTest : public arctest::ArcGalaxyTest {};

TEST_F(ArcMagistrateTest, TheArcRunsFromTheBrokerToTheReward)
{
    // A fixed seed makes the run repeatable. Even so, the last two broker traits are checked by id
    // alone, without their known flags.
    setRandomState(5);
    run(100);
    ASSERT_EQ(contactRows(101), 1);
    EXPECT_EQ(intRows("SELECT contactId, factionId, mapZoneId, contactRep, characterKnows, influenceScore, createdTurn "
                      "FROM GameContact WHERE storyContactId = 101;"),
              (std::vector<std::vector<int>>{{5, 3, 100, 0, 1, 66, 1000}}));
    const auto brokerTraits = traitsOf(101);
    ASSERT_EQ(brokerTraits.size(), 4u);
    EXPECT_EQ(brokerTraits[0], (std::vector<int>{7, 1}));
    EXPECT_EQ(brokerTraits[1], (std::vector<int>{28, 1}));
    EXPECT_EQ(brokerTraits[2][0], 36);
    EXPECT_EQ(brokerTraits[3][0], 24);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockContact;") + scalar("SELECT COUNT(*) FROM GameBlockZone;"), 0)
        << "the broker brings no blocks";
    run(100);
    EXPECT_EQ(contactRows(101), 1) << "a story contact is created once";

    // The magistrate comes only where the ship is.
    run(107);
    EXPECT_EQ(contactRows(100), 0);
    shipIn(200);
    run(107);
    ASSERT_EQ(contactRows(100), 1);
    EXPECT_EQ(contactColumn(100, "mapZoneId"), 200);
    EXPECT_EQ(contactColumn(100, "faceId"), 100);
    EXPECT_EQ(contactColumn(100, "influenceScore"), 22);
    EXPECT_EQ(contactBlockRows(110, contactId(100)), 1);
    EXPECT_EQ(zoneBlockIn(100), 200);
    EXPECT_EQ(zoneBlockTurn(100), -1);
    EXPECT_EQ(traitsOf(100).size(), 4u);

    // The officer joins at the magistrate's zone, at level 4 for a captain of 2.
    run(101);
    EXPECT_EQ(storyCharacterLevel(102), 4);
    EXPECT_EQ(storyCharacterHome(102), 200);
    // Turn 999 is one before the current turn 1000, so the block is already due when it is
    // written.
    EXPECT_EQ(regionBlockTurn(136), 999);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlock WHERE blockId = 129;"), 0);

    // Both missions exist before code 106 so that the test can tell them apart: 106 takes away
    // 1101 alone, and 1100 stays until code 103.
    mission(1101);
    mission(1100);
    run(106);
    EXPECT_EQ(missionRows(1101), 0);
    EXPECT_EQ(missionRows(1100), 1);
    EXPECT_EQ(host.scores.back(), (std::pair<int, int>{121, 1}));
    run(103);
    EXPECT_EQ(missionRows(1100), 0);

    // This step touches both contacts: the broker gains reputation and influence, while the
    // magistrate drops to -400, becomes unknown again and loses influence.
    run(102);
    EXPECT_EQ(contactColumn(101, "contactRep"), 60);
    EXPECT_GT(contactColumn(101, "influenceScore"), 66);
    EXPECT_EQ(contactColumn(100, "contactRep"), -400);
    EXPECT_EQ(contactColumn(100, "characterKnows"), 0);
    EXPECT_LT(contactColumn(100, "influenceScore"), 22);
}

TEST_F(ArcMagistrateTest, TheOfficersReportFollowsGameState113AndACaptainsLevel)
{
    // With state 113 present the officer's report is region block 129; in the first test, without
    // it, block 136 was scheduled instead.
    db.insertGameState(113, 1);
    host.ship->getCaptain()->setLevel(9);
    shipIn(100);
    run(107);
    run(101);
    EXPECT_EQ(regionBlockTurn(129), 999);
    // A captain of 9 gives an officer of 8, where four fifths truncated would give 7.
    EXPECT_EQ(storyCharacterLevel(102), 8);
}

TEST_F(ArcMagistrateTest, TheBrokersBetrayalCostsFaction3)
{
    struct Case {
        int rep;
        int expected;
    };
    // Both cases fit one rule: a positive standing first falls to 0, then 60 is taken off. So 200
    // ends at -60, and -10 ends at -70.
    for (const Case c : {Case{200, -60}, Case{-10, -70}}) {
        host.getCharacterRank(3)->setRep(c.rep);
        run(108);
        EXPECT_EQ(host.getCharacterRank(3)->getRep(), c.expected) << c.rep;
    }
    // The loop above ran with no broker in the table and changed the faction's standing all the
    // same. Now that he exists, his own reputation is set as well.
    run(100);
    run(108);
    EXPECT_EQ(contactColumn(101, "contactRep"), -100);
}

// Without a zone of faction 3 the broker still comes, with no zone. Without
// the magistrate the officer joins all the same, with no home on the map,
// and the arc moves on.
TEST_F(ArcMagistrateTest, WithoutAZoneTheBrokerComesAndTheOfficerJoinsWithoutAHome)
{
    exec("DELETE FROM map.MapZone WHERE factionId = 3;");
    run(100);
    ASSERT_EQ(contactRows(101), 1);
    EXPECT_EQ(contactColumn(101, "mapZoneId"), -1);
    EXPECT_EQ(contactColumn(101, "influenceScore"), 66);
    EXPECT_EQ(traitsOf(101).size(), 4u);
    // The broker is cleared away so that code 101 finds no contact at all, and code 102 below has
    // neither of its two contacts to change.
    exec("DELETE FROM GameContact;");

    EXPECT_NE(runLogged(101).find("joins without one"), std::string::npos);
    expectJoinedWithoutAHome(102);
    EXPECT_EQ(regionBlockTurn(136), 999) << "the arc still moves on";

    run(102);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameContact;"), 0);
}

TEST_F(ArcMagistrateTest, CodesOutsideTheArcAreNotItsOwn)
{
    // The function is called directly because its return value is what matters: false for a code
    // that is not part of this arc, true for 105, which is.
    for (int code : {99, 104, 109}) {
        EXPECT_FALSE(runArcMagistrate(arcs(), code, 0)) << code;
    }
    EXPECT_TRUE(runArcMagistrate(arcs(), 105, 0));
}

}  // namespace
