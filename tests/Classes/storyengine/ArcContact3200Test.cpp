/*
 * Runs the arc codes of story contact 3200, the judge, from the welcome to the two endings. Her
 * standing on arrival depends on who is in the ship's crew, so the crew has to be aboard before
 * code 3200 runs. The endings 3211 and 3212 each bring an agent of faction 4, and both agents must
 * find a zone without a contact of their kind. Arrivals happen once, but the other effects of an
 * ending are applied on every run.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryArcGalaxy.h"
#include "models/crew/KVEGameCharacterModel.h"

namespace {

class ArcContact3200Test : public arcgalaxy::StoryArcTest {
protected:
    // Puts the member into the crew of the ship that host.ship holds at the time of the call,
    // keyed by gameCharacterId. A storyCharacterId of 0 marks somebody with no part in the story.
    void crewMember(int gameCharacterId, int storyCharacterId)
    {
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setId(gameCharacterId);
        member->setStoryCharacterId(storyCharacterId);
        host.ship->getCrew()->setObject(member, gameCharacterId);
    }
    void pending(int combatType)
    {
        exec("INSERT INTO GameCombatPending (combatType, combatShipId, missionStepId, combatTurn) VALUES (" +
             n(combatType) + ", 0, 0, 0);");
    }
};

TEST_F(ArcContact3200Test, TheJudgesWelcomeDependsOnTheStoryCrewAboard)
{
    struct Case {
        int storyCharacterAboard;
        int rep;
    };
    // Only story character 202 makes a difference, worth 30: 32 instead of 2. Character 201 is
    // there to show that another story character does not count.
    const Case cases[] = {{202, 32}, {201, 2}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storyCharacterAboard);
        // The judge arrives once, so the row of the previous case has to go before she can come
        // again.
        exec("DELETE FROM GameContact;");
        makeShip(10, 4, 2);
        crewMember(1, 0);
        if (c.storyCharacterAboard != 0) {
            crewMember(2, c.storyCharacterAboard);
        }
        dockAtShipZone();
        run(3200);
        EXPECT_EQ(storyContact(3200, "contactRep"), c.rep);
    }

    // This is the row left by the last case, the one without a story character aboard.
    const int id = storyContact(3200, "_id");
    EXPECT_EQ(storyContact(3200, "contactId"), 75);
    EXPECT_EQ(storyContact(3200, "characterKnows"), 1);
    EXPECT_EQ(storyContact(3200, "influenceScore"), 52);
    EXPECT_EQ(storyContact(3200, "influenceScoreMax"), 72);
    EXPECT_EQ(storyContact(3200, "factionId"), 3);
    EXPECT_EQ(storyContact(3200, "faceId"), 3200);
    EXPECT_EQ(storyContact(3200, "mapZoneId"), kShipZone);
    EXPECT_EQ(traitsOf(id), "6:0 12:0 61:0 20:0");
    EXPECT_EQ(contactBlockRows(3201, id), 1);
    // 2600 turns after turn 1000.
    EXPECT_EQ(questTurn(3200), 3600);

    run(3200);
    EXPECT_EQ(storyContactRows(3200), 1);
    undock();
    exec("DELETE FROM GameContact;");
    run(3200);
    EXPECT_EQ(storyContactRows(3200), 0) << "in no zone nothing happens";
}

TEST_F(ArcContact3200Test, WithdrawalsAndTheJudgesLeaving)
{
    for (int type : {3201, 3202, 3203}) {
        mission(type);
    }
    // Code 3208 takes mission 3201 alone and 3206 takes 3202; mission 3203 outlives both.
    run(3208);
    EXPECT_EQ(missions(3201), 0);
    EXPECT_EQ(missions(3202), 1);
    run(3206);
    EXPECT_EQ(missions(3202), 0);
    EXPECT_EQ(missions(3203), 1);

    // Put back because 3208 has already removed it, so that 3207 has something to withdraw.
    mission(3201);
    run(3207);
    EXPECT_EQ(missions(3201), 0);
    EXPECT_TRUE(host.contactsRemoved.empty()) << "without the judge only the mission goes";

    makeShip(10, 4, 2);
    dockAtShipZone();
    run(3200);
    const int id = storyContact(3200, "_id");
    run(3207);
    // The host is told the row id and the row itself is gone, so the id has to be read before the
    // run.
    EXPECT_EQ(host.contactsRemoved, std::vector<int>{id});
    EXPECT_EQ(storyContactRows(3200), 0);
}

TEST_F(ArcContact3200Test, BothEndingsBringTheirOwnAgentOfFactionFour)
{
    // A zone holding a contact of the agents' kind is passed over: each agent needs a zone of his own.
    zone(514, 404, 1, 4);
    for (int type : {1, 2, 3}) {
        pending(type);
    }
    mission(3203);
    // The block is pending both in a zone and in the region table, and the ending has to cancel it
    // in both.
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (7, 3247, 2000);");
    exec("INSERT INTO GameBlock (blockId, regionId, turn) VALUES (3247, -1, 2000);");
    run(3211);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "every kind of pending combat goes";
    EXPECT_EQ(missions(3203), 0);
    EXPECT_EQ(zoneBlockRows(3247), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlock WHERE blockId = 3247;"), 0);

    struct Agent {
        int storyId;
        int faceId;
    };
    for (const Agent& agent : {Agent{3210, 3210}, Agent{3212, 57}}) {
        // The second ending runs inside the loop, so the first agent is checked before 3212 has
        // changed anything.
        if (agent.storyId == 3212) {
            run(3212);
            EXPECT_EQ(host.getCharacterRank(4)->getRep(), -150);
        }
        SCOPED_TRACE(agent.storyId);
        ASSERT_EQ(storyContactRows(agent.storyId), 1);
        EXPECT_EQ(storyContact(agent.storyId, "contactId"), 5);
        // Gives -560: the stored turn may be negative.
        EXPECT_EQ(storyContact(agent.storyId, "createdTurn"), 1000 - 1560);
        EXPECT_EQ(storyContact(agent.storyId, "contactRep"), -142);
        EXPECT_EQ(storyContact(agent.storyId, "characterKnows"), 1);
        EXPECT_EQ(storyContact(agent.storyId, "influenceScore"), 66);
        EXPECT_EQ(storyContact(agent.storyId, "factionId"), 4);
        EXPECT_EQ(storyContact(agent.storyId, "faceId"), agent.faceId);
        const int zoneId = storyContact(agent.storyId, "mapZoneId");
        // Either zone of faction 4 will do for an agent; which one he takes is not fixed by the
        // test.
        EXPECT_TRUE(zoneId == factionZone(4) || zoneId == 514) << zoneId;
        const std::string traits = traitsOf(storyContact(agent.storyId, "_id"));
        // Apart from the leading trait 53 the ids are not pinned down. The text must merely be as
        // long as the sample, 18 characters.
        EXPECT_EQ(traits.size(), std::string("53:0 45:0 24:0 2:0").size()) << traits;
        EXPECT_EQ(traits.substr(0, 3), "53:");
    }

    // Run again, the first steps are done anew but no second agent comes.
    pending(2);
    run(3211);
    run(3212);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatPending;"), 0);
    EXPECT_EQ(storyContactRows(3210) + storyContactRows(3212), 2);
    // The agents are of the same kind, so the zone of the first is closed to the second.
    EXPECT_NE(storyContact(3210, "mapZoneId"), storyContact(3212, "mapZoneId"));
    // Unlike the agent, the loss of standing is not limited to once: two runs of 3212 cost 150
    // each.
    EXPECT_EQ(host.getCharacterRank(4)->getRep(), -300);
}

TEST_F(ArcContact3200Test, WithoutAZoneOfFactionFourNoAgentComes)
{
    emptyGalaxy();
    pending(1);
    run(3211);
    run(3212);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameCombatPending;"), 0);
    // The loss of standing and the clearing of combats do not depend on an agent finding a zone.
    EXPECT_EQ(host.getCharacterRank(4)->getRep(), -150);
    EXPECT_EQ(storyContactRows(3210) + storyContactRows(3212), 0);
}

}  // namespace
