/*
 * Tests the arc of a smuggler queen (story contact 2022) and her broker (2029), who both enter
 * through code 2027. Code 2022 offers a mission and sets a quest state, 2030 puts the pending
 * turns off, and 2025 withdraws the missions. Codes 2026, 2039 and 2040 are three endings that
 * share state 2049, which must hold a single row whichever of them runs. Most steps look the queen
 * up by her story id, so they behave differently before and after she has been met.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/ArcGalaxyFixture.h"
#include "rules/KVRandom.h"

namespace {

class ArcSmugglerQueenTest : public arctest::ArcGalaxyTest {};

TEST_F(ArcSmugglerQueenTest, TheQueenAndTheBrokerEnterOnce)
{
    setRandomState(17);
    // The ship lies in no zone here. The broker is placed in zone 200, which belongs to faction 7,
    // and state 2106 keeps that zone.
    run(2027);
    EXPECT_EQ(contactRows(2022), 0) << "the queen is met only in a zone";
    ASSERT_EQ(contactRows(2029), 1) << "the broker does not need the ship's zone";
    EXPECT_EQ(intRows("SELECT contactId, factionId, mapZoneId, characterKnows, influenceScore, faceId FROM "
                      "GameContact WHERE storyContactId = 2029;"),
              (std::vector<std::vector<int>>{{5, 7, 200, 0, 72, 2029}}));
    EXPECT_EQ(state(2106), 200);
    EXPECT_EQ(traitsOf(2029), (std::vector<std::vector<int>>{{20, 0}, {47, 0}, {24, 0}, {4, 0}}));
    EXPECT_EQ(contactBlockRows(2122, contactId(2029)), 1);

    shipIn(100);
    // Two runs, because the first brings in the queen and the second must change nothing: one
    // contact row and one row each of states 2023 and 2106.
    run(2027);
    run(2027);
    ASSERT_EQ(contactRows(2022), 1);
    EXPECT_EQ(contactRows(2029), 1);
    EXPECT_EQ(intRows("SELECT contactId, factionId, mapZoneId, characterKnows, influenceScore, createdTurn FROM "
                      "GameContact WHERE storyContactId = 2022;"),
              (std::vector<std::vector<int>>{{16, 4, 100, 1, 52, 1000}}));
    EXPECT_EQ(stateRows(2023), 1);
    EXPECT_EQ(state(2023), 100);
    EXPECT_EQ(stateRows(2106), 1);
    const auto traits = traitsOf(2022);
    ASSERT_EQ(traits.size(), 4u);
    for (size_t i = 0; i < traits.size(); ++i) {
        EXPECT_EQ(traits[i][0], (std::vector<int>{31, 52, 24, 1})[i]);
        // The queen's known flags may be 0 or 1, so only the ids and their order are fixed.
        EXPECT_TRUE(traits[i][1] == 0 || traits[i][1] == 1);
    }
    EXPECT_EQ(contactBlockRows(2023, contactId(2022)), 1);
}

TEST_F(ArcSmugglerQueenTest, OffersArePutOffAndWithdrawn)
{
    run(2022);
    EXPECT_EQ(host.missionsGenerated, (std::vector<std::pair<int, int>>{{2022, 0}}))
        << "without the queen the mission goes to contact 0";
    EXPECT_EQ(questTurn(2022), 1000 + 1560);

    shipIn(100);
    run(2027);
    // The mission row is written first and its id given to the host as the next one, so the code
    // finds a real row behind the mission it asks for.
    host.nextMissionId = mission(2022, contactId(2022));
    run(2022);
    EXPECT_EQ(host.missionsGenerated.back(), (std::pair<int, int>{2022, contactId(2022)}));
    EXPECT_EQ(scalar("SELECT acceptState FROM GameMission WHERE _id = " + n(host.nextMissionId) + ";"), 1)
        << "left as generated";
    EXPECT_EQ(questRows(2022), 1);

    // The delay is 1040 turns, added to each row's own turn: 1200 becomes 2240, 900 becomes 1940,
    // and the quest state goes from 2560 to 3600. The second row is already past turn 1000, which
    // shows that the count does not start from the current turn.
    steps().scheduleZoneBlock(2031, 100, 1200);
    steps().scheduleZoneBlock(2034, -1, 900);
    run(2030);
    EXPECT_EQ(zoneBlockTurn(2031), 2240);
    EXPECT_EQ(zoneBlockTurn(2034), 1940) << "a row already due moves from its own turn, as the quest state does";
    EXPECT_EQ(questTurn(2022), 2560 + 1040);

    mission(2023);
    mission(2024);
    // Mission 2026 is there to show where the withdrawal stops: 2022 to 2024 go, and this one
    // stays.
    mission(2026);
    run(2025);
    EXPECT_EQ(missionRows(2022) + missionRows(2023) + missionRows(2024), 0);
    EXPECT_EQ(missionRows(2026), 1);
}

TEST_F(ArcSmugglerQueenTest, TheThreeEndingsLeaveOneMark)
{
    // The state starts with another value, 7, so that the checks can show it is replaced by 1 and
    // not joined by a second row.
    db.insertGameState(2049, 7);
    steps().scheduleRegionBlock(2146, -1, 1500);
    steps().scheduleZoneBlock(2147, 100, 1500);
    run(2026);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlock;") + scalar("SELECT COUNT(*) FROM GameBlockZone;"), 0);
    EXPECT_EQ(stateRows(2049), 1);
    EXPECT_EQ(state(2049), 1);

    // The queen turns to the captain's side.
    shipIn(100);
    run(2027);
    run(2040);
    // The queen keeps her row and story id but changes from contact 16 to contact 44.
    EXPECT_EQ(contactColumn(2022, "contactId"), 44);
    EXPECT_EQ(contactColumn(2022, "contactRep"), 100);
    EXPECT_EQ(stateRows(2049), 1);

    // Or she falls: the envoy is pleased, faction 4 is not.
    const int envoy = contact(14, 12, 500, 50, 50, 0, 1, 0, 6000);
    host.getCharacterRank(4)->setRep(150);
    run(2039);
    // The two region blocks fall due 280 and 980 turns after turn 1000.
    EXPECT_EQ(regionBlockTurn(2153), 1280);
    EXPECT_EQ(regionBlockTurn(2154), 1980);
    EXPECT_EQ(scalar("SELECT contactRep FROM GameContact WHERE _id = " + n(envoy) + ";"), 100);
    EXPECT_EQ(host.contactsRemoved.size(), 1u);
    EXPECT_EQ(contactRows(2022), 0);
    // From 150 the standing with faction 4 must fall by at least 100; the exact loss is left open.
    EXPECT_LE(host.getCharacterRank(4)->getRep(), 50);
    EXPECT_EQ(stateRows(2049), 1);

    // With neither contact left only the marks remain.
    run(2039);
    run(2040);
    EXPECT_EQ(host.contactsRemoved.size(), 1u);
    EXPECT_EQ(stateRows(2049), 1);
}

// Without a zone of faction 7 the broker still comes, unplaced (zone -1),
// with his traits, block and links, and only once.
TEST_F(ArcSmugglerQueenTest, WithoutAZoneOfFaction7TheBrokerComesUnplaced)
{
    exec("DELETE FROM map.MapZone WHERE factionId = 7;");
    run(2027);
    run(2027);
    ASSERT_EQ(contactRows(2029), 1);
    EXPECT_EQ(contactColumn(2029, "mapZoneId"), -1);
    EXPECT_EQ(stateRows(2106), 1);
    // State 2106 is written even without a zone and then holds -1, the same value as the broker's
    // own mapZoneId.
    EXPECT_EQ(state(2106), -1);
    EXPECT_EQ(traitsOf(2029).size(), 4u);
    EXPECT_EQ(contactBlockRows(2122, contactId(2029)), 1);
}

}  // namespace
