// The heir's case: the judge, the witnesses, the death warrant and the hunt,
// on the court galaxy.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/missions/CourtStoryFixture.h"
#include "rules/KVFactionTexts.h"
#include "support/SGOwnRows.h"

namespace {

using courtstorytest::CourtStoryTest;

class ScriptedHeirTest : public CourtStoryTest {
protected:
    // Each making of 5310 adds another judge under the same story id, so the newest row is taken
    // to get the judge of the latest mission.
    int judgeId() { return scalar("SELECT _id FROM GameContact WHERE storyContactId = 5302 ORDER BY _id DESC LIMIT 1;"); }
};

TEST_F(ScriptedHeirTest, EveryTemplateMakesItsMission)
{
    // The counts after each title agree with the step lists checked further down: 3 for 5310, 2
    // for 5313, and 4 for the hunts 5315 and 5317.
    const Shape shapes[] = {
        {5310, 5310, "Delayed Settlement", 3, 3, 0, 0, 0},    {5311, 5311, "More Than Meets the Eye", 1, 1, 2, 0, 0},
        {5312, 5312, "Witness Protection", 2, 2, 1, 0, 0},    {5313, 5313, "Under Guard", 2, 2, 1, 0, 0},
        {5314, 5314, "Death Court Petition", 2, 2, 0, 1, 0},  {5315, 5315, "Blood for Blood", 4, 4, 0, 0, 0},
        {5316, 5316, "Vanishing Act", 1, 1, 1, 0, 0},         {5317, 5317, "Relentless Hunt", 4, 4, 0, 0, 0},
    };
    for (const Shape& shape : shapes) {
        expectShape(shape);
    }
}

TEST_F(ScriptedHeirTest, TheSettlementCreatesTheJudgeAndRemembersTheCourt)
{
    const int id = make(5310);
    ASSERT_GT(id, 0);
    // The first zone is the judge's home and the second the court of the case; the checks below
    // depend on that order.
    const std::vector<int> zones = stepColumn(id, "mapZoneId");
    const int judge = judgeId();
    ASSERT_GT(judge, 0);
    // The expected values follow the order of the selected columns: contact kind 24, faction 2,
    // the first step's zone, face 5302, reputation 5, known to the player, created on turn 1.
    EXPECT_EQ(intRows("SELECT contactId, factionId, mapZoneId, faceId, contactRep, characterKnows, createdTurn FROM "
                      "GameContact WHERE _id = " + n(judge)),
              (std::vector<std::vector<int>>{{24, 2, zones[0], 5302, 5, 1, 1}}));
    EXPECT_GT(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(judge)), 0);
    EXPECT_EQ(zoneFaction(zones[0]), 2);
    std::vector<std::vector<int>> traits =
        intRows("SELECT traitId FROM GameContactTrait WHERE gameContactId = " + n(judge) + " ORDER BY _id");
    // Sorting by _id makes this a check of insertion order too. Trait 3 comes last and is the one
    // missing when the rival princess does not exist, as the next test shows.
    EXPECT_EQ(traits, (std::vector<std::vector<int>>{{15}, {20}, {33}, {3}}));
    // Exactly one block may be tied to the judge, 5312, stored with turn -1.
    EXPECT_EQ(intRows("SELECT blockId, turn FROM GameBlockContact WHERE gameContactId = " + n(judge)),
              (std::vector<std::vector<int>>{{5312, -1}}));
    // The query catches each link that touches the judge from either end, so a link to anyone but
    // the rival princess fails. Each must be of type 1, known, and score between -59 and -30.
    for (const auto& link : intRows("SELECT gameContactId1, gameContactId2, linkTypeId, linkScore, characterKnows FROM "
                                    "GameContactLink WHERE gameContactId1 = " + n(judge) + " OR gameContactId2 = " +
                                    n(judge) + " ORDER BY _id")) {
        EXPECT_TRUE((link[0] == judge && link[1] == rivalId) || (link[0] == rivalId && link[1] == judge));
        EXPECT_EQ(link[2], 1);
        EXPECT_GE(link[3], -59);
        EXPECT_LE(link[3], -30);
        EXPECT_EQ(link[4], 1);
    }
    // The loop above has nothing to check when there are no links, so the number is tested on its
    // own: two rows, one from the judge to the rival and one back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameContactLink WHERE gameContactId1 IN (" + n(judge) + ", " + n(rivalId) +
                    ") AND gameContactId2 IN (" + n(judge) + ", " + n(rivalId) + ")"),
              2);
    // The host must have been given exactly one link, the new judge with faction 2.
    EXPECT_EQ(host.links, (std::vector<std::pair<int, int>>{{judge, 2}}));
    // The court of the case is the second step's zone, in the rival's faction.
    EXPECT_EQ(scalar("SELECT stateStatus FROM GameState WHERE stateType = 5305 ORDER BY _id DESC LIMIT 1"), zones[1]);
    EXPECT_EQ(zoneFaction(zones[1]), 3);
    EXPECT_EQ(stepColumn(id, "winBlockId"), (std::vector<int>{5313, 5314, 5315}));

    // Made again, the mission adds a second judge and a second court row.
    ASSERT_GT(make(5310, 9), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameContact WHERE storyContactId = 5302"), 2);
    // Two makings leave three rows because the fixture starts with a court row of its own, the one
    // the witnesses' test uses as its remembered court.
    EXPECT_EQ(stateRows(5305), 3);
}

TEST_F(ScriptedHeirTest, WithoutTheRivalPrincessTheJudgeHasNoEnemyLinks)
{
    // The princess has to go before the mission is made, since the judge's traits and links are
    // written during the making.
    exec("DELETE FROM GameContact WHERE storyContactId = 5004;");
    const int id = make(5310);
    ASSERT_GT(id, 0);
    const int judge = judgeId();
    EXPECT_EQ(intRows("SELECT traitId FROM GameContactTrait WHERE gameContactId = " + n(judge) + " ORDER BY _id"),
              (std::vector<std::vector<int>>{{15}, {20}, {33}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM GameContactLink WHERE gameContactId1 = " + n(judge) +
                    " OR gameContactId2 = " + n(judge)),
              0);
    // With no rival to name a faction, the court falls to a zone of faction 0, while every step
    // still serves faction 2.
    EXPECT_EQ(zoneFaction(stepColumn(id, "mapZoneId")[1]), 0);
    for (int faction : stepColumn(id, "forFactionId")) {
        EXPECT_EQ(faction, 2);
    }
}

// The witnesses go to the court the newest court row names; without one, or
// when its zone is gone, to a settlement of the rival's faction.
TEST_F(ScriptedHeirTest, WitnessesGoToTheRememberedCourt)
{
    struct Case {
        const char* name;
        const char* sql;
        int templateId;
        int step;
        int zone;  // 0: a picked settlement of faction 3
    };
    // The empty statement leaves the fixture's court row in force. The 6103 and 99999 rows are
    // added beside it, so they count only because the newest row wins; 99999 names no zone and
    // must lead to a picked settlement.
    const Case cases[] = {
        {"remembered", "", 5312, 1, kRivalZone},
        {"newest of several", "INSERT INTO GameState (stateType, stateStatus) VALUES (5305, 6103);", 5313, 1, 6103},
        {"no court row", "DELETE FROM GameState WHERE stateType = 5305;", 5314, 0, 0},
        {"court zone gone", "INSERT INTO GameState (stateType, stateStatus) VALUES (5305, 99999);", 5312, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the court rows and makes a mission. The savepoint lets the next case
        // start again from the fixture's state.
        exec("SAVEPOINT court;");
        exec(c.sql);
        const int id = make(c.templateId);
        ASSERT_GT(id, 0);
        // The court is not at the same place in each mission: it is the second step for the
        // witnesses and the first for the petition.
        const int zoneId = stepColumn(id, "mapZoneId")[static_cast<std::size_t>(c.step)];
        if (c.zone != 0) {
            EXPECT_EQ(zoneId, c.zone);
        } else {
            EXPECT_EQ(zoneFaction(zoneId), 3);
            EXPECT_NE(zoneType(zoneId), 9);
        }
        // Rolling back to a savepoint undoes the changes but leaves it open, so it must also be
        // released, or the next round would nest another of the same name inside it.
        exec("ROLLBACK TO court; RELEASE court;");
    }
}

// The petition's second step is the quartermaster's pick-up again: she
// waits on the start's planet to be escorted to the opposing faction's court.
TEST_F(ScriptedHeirTest, ThePetitionsSecondStepIsTheQuartermastersPickUp)
{
    const int id = make(5314);
    ASSERT_GT(id, 0);
    // The zone is picked, so the planet's name is looked up to build the expected sentence. Index
    // 1 here and OFFSET 1 in the title query mean the same second step.
    const int zone = stepColumn(id, "mapZoneId")[1];
    const std::string planet = text("SELECT p.name FROM map.MapZone z JOIN map.MapPlanet p ON p._id = z.planetId "
                                    "WHERE z._id = " + n(zone) + ";");
    ASSERT_FALSE(planet.empty());
    EXPECT_EQ(text("SELECT stepTitle FROM GameMissionStep WHERE missionId = " + n(id) + " ORDER BY _id LIMIT 1 OFFSET 1;"),
              "The quartermaster of the Steadfast Lark, the first ship Lord Dorian Ashcombe interdicted, waits to be "
              "picked up on " + planet + " and escorted to the " + factionName(3) + " court.");
}

TEST_F(ScriptedHeirTest, TheQuartermasterPaysAFixedFeeAndSchedulesHerPickup)
{
    const int id = make(5312);
    ASSERT_GT(id, 0);
    // The fee is compared for equality, so nothing for distance may be added to it.
    EXPECT_EQ(stepColumn(id, "payment")[0], 12400);
    const int pickup = stepColumn(id, "mapZoneId")[0];
    EXPECT_EQ(zoneFaction(pickup), 2);
    // The block that brings her pickup must be tied to the zone this making picked, and there may
    // be only one such row.
    EXPECT_EQ(intRows("SELECT mapZoneId, turn FROM GameBlockZone WHERE blockId = 5318"),
              (std::vector<std::vector<int>>{{pickup, -1}}));
    EXPECT_EQ(missionText(id, "missionDesc").find("already dead"), std::string::npos);
    // State 5342 is added after the first mission has been checked, so the only change between the
    // two makings is the row that turns the description to "already dead".
    sgtest::ownRows([&] { db.insertGameState(5342, 1); });
    EXPECT_NE(missionText(make(5312), "missionDesc").find("already dead"), std::string::npos);
}

TEST_F(ScriptedHeirTest, TheOfficersDeliveryDependsOnTheSecondWitness)
{
    // The order matters: state 5308 is not removed again, so the round with the witness alive has
    // to come first.
    for (bool dead : {false, true}) {
        SCOPED_TRACE(dead);
        if (dead) {
            sgtest::ownRows([&] { db.insertGameState(5308, 1); });
        }
        const int id = make(5313);
        ASSERT_GT(id, 0);
        // The query lists the newest segment first, and its title is the one that changes with the
        // witness's fate.
        EXPECT_EQ(text("SELECT segmentTitle FROM GameMissionSegment WHERE missionId = " + n(id) + " ORDER BY _id DESC"),
                  dead ? "Into the Waiting Jaws" : "Safe Delivery");
        // The witness's death changes the words but not the course: in both rounds the first step
        // wins block 5319 and the second opens with 5320.
        EXPECT_EQ(stepColumn(id, "preBlockId"), (std::vector<int>{0, 5320}));
        EXPECT_EQ(stepColumn(id, "winBlockId"), (std::vector<int>{5319, 0}));
        // The murder plot names the court by the rival princess's faction.
        EXPECT_EQ(missionText(id, "missionDesc").find("the Razizad court") != std::string::npos, dead);
    }
}

TEST_F(ScriptedHeirTest, TheHuntsServeTheWarrant)
{
    struct Case {
        int templateId;
        std::vector<int> pre;
        std::vector<int> win;
    };
    // Each list has one entry per step, with 0 for no block. Both hunts end in block 5372 and have
    // a block before the third step, but only 5315 wins one on its first step.
    const Case cases[] = {
        {5315, {0, 0, 5330, 0}, {5326, 0, 0, 5372}},
        {5317, {0, 0, 5370, 0}, {0, 0, 0, 5372}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateId);
        const int id = make(c.templateId);
        ASSERT_GT(id, 0);
        EXPECT_EQ(stepColumn(id, "preBlockId"), c.pre);
        EXPECT_EQ(stepColumn(id, "winBlockId"), c.win);
        EXPECT_EQ(stepColumn(id, "altCount")[2], 4);
        const std::vector<int> zones = stepColumn(id, "mapZoneId");
        EXPECT_EQ(zoneFaction(zones[0]), 3);
        // Both hunts start in a zone of faction 3 and must finish in the same fixed zone, 1010.
        EXPECT_EQ(zones[3], 1010);
    }
    // In the relentless hunt the strike is pooled, so its fee is exactly the bonus.
    EXPECT_EQ(stepColumn(make(5317), "payment")[2], 100000);
}

TEST_F(ScriptedHeirTest, TheAgentsTravelAsPassengers)
{
    struct Case {
        int templateId;
        int against;
    };
    // The two missions differ in whom they oppose: 5311 works against faction 3 and 5316 against
    // nobody, and the agents' rows must say the same.
    for (const Case& c : {Case{5311, 3}, Case{5316, 0}}) {
        SCOPED_TRACE(c.templateId);
        const int id = make(c.templateId);
        ASSERT_GT(id, 0);
        // Two rows are expected, one per agent, alike in each column: type 2, legal 2, faction 1
        // and the mission's opponent. A missing or an extra passenger fails the comparison.
        EXPECT_EQ(intRows("SELECT itemType, legal, factionId, againstFactionId FROM GameMissionItem WHERE missionId = " +
                          n(id) + " ORDER BY _id"),
                  (std::vector<std::vector<int>>{{2, 2, 1, c.against}, {2, 2, 1, c.against}}));
        // Sorted by _id, the first passenger stored must be Ilse Varga, who also comes first in
        // the segment's title.
        EXPECT_EQ(text("SELECT itemName FROM GameMissionItem WHERE missionId = " + n(id) + " ORDER BY _id"),
                  "Agent Ilse Varga");
        EXPECT_EQ(text("SELECT segmentTitle FROM GameMissionSegment WHERE missionId = " + n(id)),
                  "Ilse Varga and Bram Kettering");
    }
}

}  // namespace
