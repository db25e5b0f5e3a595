/*
 * Drives story codes between 4033 and 4057 through the fixture's run() and checks the database
 * rows, money and host calls they leave. Code 4040 brings two story contacts, a broker and a
 * noble, and the later codes look them up again, so the order of runs within a test matters. The
 * other tests cover the story character that code 4033 adds, the ordinary contact of code 4037,
 * and what happens when the ship lies in no zone or in one the map lacks.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/LateArcFixture.h"
#include "db/gamedb/Contacts.h"
#include "rules/KVRandom.h"

namespace {

using storytest::LateArcTest;

class ArcGuestsTest : public LateArcTest {
protected:
    // The level is kept in Character, not in GameCharacter, so the query goes through
    // gameCharacterId of the row whose storyCharacterId is 4034.
    int storyCharacterLevel()
    {
        return scalar("SELECT level FROM Character WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE "
                      "storyCharacterId = 4034);");
    }
    // Rows come back in the order they were inserted, so a comparison with this list checks the
    // order of the traits as well as their ids and known flags.
    std::vector<std::vector<int>> traits(int contactRowId)
    {
        return intRows("SELECT traitId, characterKnows FROM GameContactTrait WHERE gameContactId = " +
                       n(contactRowId) + " ORDER BY _id;");
    }
};

TEST_F(ArcGuestsTest, TheBrokersThreadFromArrivalToDeparture)
{
    ASSERT_TRUE(run(4040));
    const int broker = storyContact(4042);
    const int noble = storyContact(4056);
    ASSERT_NE(broker, 0);
    ASSERT_NE(noble, 0);
    EXPECT_EQ(intRows("SELECT contactId, characterKnows, contactRep, influenceScore, influenceScoreMax, factionId, "
                      "mapZoneId FROM GameContact WHERE _id = " + n(broker) + ";"),
              (std::vector<std::vector<int>>{{2, 1, 8, 30, 35, 3, 110}}));
    EXPECT_EQ(traits(broker), (std::vector<std::vector<int>>{{11, 0}, {36, 0}, {22, 1}, {33, 0}}));
    EXPECT_EQ(intRows("SELECT gameContactId, turn FROM GameBlockContact WHERE blockId = 4061;"),
              (std::vector<std::vector<int>>{{broker, -1}}));

    // The noble in one of two guises, the state saying which.
    EXPECT_EQ(intRows("SELECT contactId, characterKnows, contactRep, influenceScore, influenceScoreMax, factionId "
                      "FROM GameContact WHERE _id = " + n(noble) + ";"),
              (std::vector<std::vector<int>>{{5, 0, 0, 60, 65, 3}}));
    EXPECT_EQ(traits(noble), (std::vector<std::vector<int>>{{37, 0}, {36, 0}, {42, 0}, {45, 0}, {33, 0}}));
    // The two counts must add up to exactly one: either state 4046 or state 4047 is set, and not
    // both. Line by line the name check below depends on it, since 4046 stands for the lord and
    // its absence for the lady.
    EXPECT_EQ(stateRows(4046) + stateRows(4047), 1);
    const std::string name = gamedb::readGameContact(db, noble)->getDisplayName();
    EXPECT_EQ(name, stateRows(4046) == 1 ? "Lord Aurel Vantis" : "Lady Imra Vantis");

    run(4040);
    EXPECT_EQ(count("GameContact"), 2) << "each comes once";

    run(4048);
    EXPECT_EQ(column("contactRep", broker), 3);
    run(4049);
    EXPECT_EQ(intRows("SELECT mapPlanetId, turn FROM GameBlockPlanet WHERE blockId = 4051;"),
              (std::vector<std::vector<int>>{{101, -1}}));

    // The mission and the planet block from code 4049 must both exist before code 4047 runs, or
    // the zero counts that follow would prove nothing.
    mission(4041);
    run(4047);
    EXPECT_EQ(host.contactsRemoved, std::vector<int>{broker});
    EXPECT_EQ(count("GameMission", "missionType = 4041"), 0);
    EXPECT_EQ(count("GameBlockPlanet", "blockId = 4051"), 0);
    const auto rumor = intRows("SELECT regionId, rumorType, turnStarted, turnEnding FROM RumorQuadrant;");
    ASSERT_EQ(rumor.size(), 1u);
    EXPECT_EQ(rumor[0][0], 11);
    EXPECT_EQ(rumor[0][1], 1);
    EXPECT_EQ(rumor[0][2], 1000);
    // The rumour's end is random, so only its bounds are checked: it lasts from 252 to 950 turns
    // and ends between turns 1252 and 1950.
    EXPECT_GE(rumor[0][3], 1000 + 252);
    EXPECT_LE(rumor[0][3], 1000 + 950);

    // Without the broker his steps are skipped; the block is still withdrawn.
    exec("INSERT INTO GameBlockPlanet (mapPlanetId, blockId, turn) VALUES (101, 4051, -1);");
    run(4047);
    run(4048);
    run(4049);
    EXPECT_EQ(count("RumorQuadrant"), 1);
    EXPECT_EQ(count("GameBlockPlanet"), 0);
}

TEST_F(ArcGuestsTest, TheNoblesFriendshipAndTheRewards)
{
    run(4040);
    const int noble = storyContact(4056);
    run(4055);
    EXPECT_EQ(column("contactRep", noble), 60);
    EXPECT_EQ(column("characterKnows", noble), 1);
    EXPECT_EQ(rep(3), 60);

    run(4035);
    // The 60 from code 4055 is kept and code 4035 adds 8 to it.
    EXPECT_EQ(rep(3), 68);

    run(4051);
    EXPECT_EQ(gameData->getMoney(), 5000 + 274000);
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (4050, 10000);");
    // With state 4050 present the same code adds 60000, not 274000, so the payment depends on the
    // state and is not fixed by the code.
    run(4051);
    EXPECT_EQ(gameData->getMoney(), 5000 + 274000 + 60000);
    // This counts rows, so two separate items of quantity 1 are expected, held by no character,
    // and not one row of quantity 2.
    EXPECT_EQ(count("GameGear", "itemId = 32 AND itemQty = 1 AND gameCharacterId = 0"), 2);

    run(4057);
    EXPECT_EQ(count("GameWeapon", "itemId = 201 AND itemQty = 1 AND gameCharacterId = 0"), 1);

    mission(4041);
    run(4050);
    EXPECT_EQ(count("GameMission"), 0);
}

TEST_F(ArcGuestsTest, StoryCharacterJoinsAtFourFifthsOfTheCaptainsLevel)
{
    captain->setLevel(11);
    run(4033);
    EXPECT_EQ(storyCharacterLevel(), 8) << "8.8 truncated";
    EXPECT_EQ(scalar("SELECT homeMapZoneId FROM GameCharacter WHERE storyCharacterId = 4034;"), 110);
    EXPECT_EQ(scalar("SELECT factionId FROM GameCharacter WHERE storyCharacterId = 4034;"), 3);
}

TEST_F(ArcGuestsTest, ALowCaptainStillBringsALevelFourCharacter)
{
    // Four fifths of 3 is 2.4, which would truncate to 2; the expected 4 shows the lower bound at
    // work.
    captain->setLevel(3);
    run(4033);
    EXPECT_EQ(storyCharacterLevel(), 4);
}

TEST_F(ArcGuestsTest, AShipZoneTheMapLacksStillBringsTheCharacterWithoutAHome)
{
    // The zone id is set on the host directly and no such row is added to the map. The home then
    // reads -1, while the level is worked out as usual.
    host.zoneId = 999;
    run(4033);
    EXPECT_EQ(storyCharacterLevel(), 8);
    EXPECT_EQ(scalar("SELECT homeMapZoneId FROM GameCharacter WHERE storyCharacterId = 4034;"), -1);
}

TEST_F(ArcGuestsTest, OrdinaryContactsComeOnEveryRun)
{
    run(4037);
    run(4037);
    const auto rows = intRows("SELECT _id, contactId, faceId, contactRep, factionId, mapZoneId, storyContactId "
                              "FROM GameContact ORDER BY _id;");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        // The first column is the row's own _id, which differs between the two contacts, so it is
        // left out of the comparison.
        EXPECT_EQ(std::vector<int>(row.begin() + 1, row.end()), (std::vector<int>{34, 39, 8, 11, 110, 0}));
        const auto kept = traits(row[0]);
        ASSERT_EQ(kept.size(), 3u);
        EXPECT_EQ(kept[0], (std::vector<int>{50, 1}));
        // For the middle trait only the id is fixed; its known flag is not checked.
        EXPECT_EQ(kept[1][0], 32);
        EXPECT_EQ(kept[2], (std::vector<int>{16, 0}));
    }
}

TEST_F(ArcGuestsTest, InNoZoneOnlyTheOrdinaryContactComes)
{
    // All four codes must still report that they were handled, even though three of them leave
    // nothing behind.
    landAt(0);
    for (int code : {4033, 4035, 4037, 4040}) {
        EXPECT_TRUE(run(code)) << code;
    }
    EXPECT_EQ(intRows("SELECT contactId, factionId, mapZoneId, storyContactId FROM GameContact;"),
              (std::vector<std::vector<int>>{{34, 11, 0, 0}}))
        << "the ordinary contact is placed in zone 0; the story contacts stay away";
    EXPECT_EQ(traits(scalar("SELECT _id FROM GameContact;")).size(), 3u);
    EXPECT_EQ(count("GameCharacter"), 0);
    EXPECT_EQ(count("GameState"), 0);
    EXPECT_EQ(rep(3), 0);
}

}  // namespace
