/*
 * These tests apply single post codes through KVPostCodes and compare the save, the faction ranks
 * and the host's records with exact expected values. Codes with a script of their own show up as
 * database rows or as rep changes on the host's rank models. Codes that belong to a story arc are
 * only handed to the host, which lists them in arcCodes. Several codes applied in one test build
 * on each other, so the order of the calls matters there.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryFixtures.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "storyengine/postcodes/KVPostCodes.h"

namespace {

using storytest::StoryTest;

class PostCodesTest : public StoryTest {
protected:
    int total(const std::string& table) { return scalar("SELECT COUNT(*) FROM " + table + ";"); }
    // Counts cannot be negative, so a sum of 0 means that each of the seven tables is empty. It
    // counts rows only: a changed value in an existing row would not show.
    int changes()
    {
        return total("GameState") + total("QuestState") + total("GameBlockZone") + total("GameBlock") +
               total("SystemLog") + total("CaptainsLog") + total("GameConflict");
    }
    // The base's host and screens exist before this member is built, but host.db is set only
    // later, in SetUp.
    KVPostCodes codes{host, screens};
};

TEST_F(PostCodesTest, CodesWithoutAScriptChangeNothing)
{
    // The argument 5 is passed along so that a code which did have a script would have something
    // to work with; the loop checks after each code, and the trace names the one that failed.
    for (int code : {0, -3, 2, 13, 19, 22, 104, 305, 315, 1999}) {
        SCOPED_TRACE(code);
        codes.applyPostCode(code, 5);
        EXPECT_EQ(changes(), 0);
        EXPECT_TRUE(host.arcCodes.empty());
    }
}

TEST_F(PostCodesTest, TheDispatchReachesEachScript)
{
    codes.applyPostCode(10, 0);
    EXPECT_EQ(state(12), 5) << "an absent counter starts from 0";
    // Code 11 adds 20 to the same counter: 5 + 20 = 25, still in a single row, so the second code
    // updates the row and does not insert another.
    codes.applyPostCode(11, 0);
    EXPECT_EQ(state(12), 25);
    EXPECT_EQ(stateRows(12), 1);

    codes.applyPostCode(50, 0);
    EXPECT_EQ(scalar("SELECT entryTypeId FROM SystemLog WHERE logEntry = '' AND regionId = -1;"), 4);

    // The arcs of the story contacts go to their own scripts, with the argument.
    codes.applyPostCode(101, 4);
    codes.applyPostCode(2083, 9);
    codes.applyPostCode(9036, 0);
    // The host lists arc codes in the order they arrive, so this checks the sequence and the
    // arguments as well as the codes.
    EXPECT_EQ(host.arcCodes, (std::vector<std::pair<int, int>>{{101, 4}, {2083, 9}, {9036, 0}}));

    // 52 and 53 do what 15 and 16 do.
    codes.applyPostCode(16, 3);
    codes.applyPostCode(53, 3);
    EXPECT_EQ(host.getCharacterRank(3)->getRep(), 10);
    codes.applyPostCode(15, 3);
    codes.applyPostCode(52, 3);
    EXPECT_EQ(host.getCharacterRank(3)->getRep(), 0);
}

// Code 14 adds its argument to faction 11's rep as it stands; a negative one
// is no loss and leaves the rank, permit and edict where they are.
TEST_F(PostCodesTest, CodeFourteenAddsItsArgumentWithoutSteppingAGradeDown)
{
    // The host hands out the same model for a faction each time, so this pointer shows what the
    // code does to the rank.
    KVECharacterRankModel* rank = host.getCharacterRank(11);
    rank->setRep(50);
    rank->setRank(14);
    rank->setPermit(5);
    rank->setEdict(6);
    codes.applyPostCode(14, -30);
    // 50 - 30 = 20, and the later +15 makes 35; rank, permit and edict must keep the values set
    // above.
    EXPECT_EQ(rank->getRep(), 20);
    EXPECT_EQ(rank->getRank(), 14);
    EXPECT_EQ(rank->getPermit(), 5);
    EXPECT_EQ(rank->getEdict(), 6);
    codes.applyPostCode(14, 15);
    EXPECT_EQ(rank->getRep(), 35);
}

TEST_F(PostCodesTest, PostponingAZoneBlockKeepsItsZone)
{
    codes.applyPostCode(21, 5100);
    EXPECT_EQ(zoneBlockRows(5100), 0) << "no row: nothing happens";

    // Turn 0 is before the current turn 1000, so a result in the range below can only come from
    // the postponement. Zone 42 must survive it.
    exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (42, 5100, 0);");
    codes.applyPostCode(21, 5100);
    ASSERT_EQ(zoneBlockRows(5100), 1);
    const int turn = scalar("SELECT turn FROM GameBlockZone WHERE blockId = 5100;");
    // The random state is not set here, so the test accepts the whole range from 1721 to 2040,
    // both ends included.
    EXPECT_GE(turn, 1000 + 721);
    EXPECT_LE(turn, 1000 + 1040);
    EXPECT_EQ(scalar("SELECT mapZoneId FROM GameBlockZone WHERE blockId = 5100;"), 42);
    // The new turn is written to QuestState as well, and both places must agree.
    EXPECT_EQ(scalar("SELECT gameTurn FROM QuestState WHERE stateType = 5004;"), turn);
}

TEST_F(PostCodesTest, PostponingARegionBlockFindsItByBlockId)
{
    // Row ids and block ids differ: the row is found by its block id.
    exec("INSERT INTO GameBlock (_id, blockId, regionId, turn) VALUES (3, 900, 17, 2000);");
    // A decoy: its row id is 900 while its block id is 5. A lookup by row id would move this row
    // from turn 10.
    exec("INSERT INTO GameBlock (_id, blockId, regionId, turn) VALUES (900, 5, 8, 10);");
    codes.applyPostCode(23, 900);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlock WHERE blockId = 900;"), 1);
    EXPECT_EQ(scalar("SELECT regionId FROM GameBlock WHERE blockId = 900;"), 17);
    // 1000 + 720 = 1720 and 2000 + 460 = 2460, so the old turn decides here.
    EXPECT_EQ(regionBlockTurn(900), 2460) << "the later of turn + 720 and the old turn + 460";
    EXPECT_EQ(regionBlockTurn(5), 10) << "the block whose row id matched is left alone";
}

TEST_F(PostCodesTest, ATradeAllianceEndsTheWarsAndFoundsThreeAlliances)
{
    // An open war (conflict type 4) between factions 1 and 3, two of the three that the alliance
    // brings together, so the code has to end it first.
    exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
         "factionScore2, regionId, gameContactId, factionScorePlayer, factionScore2Player, blockId) VALUES "
         "(1, 3, 10, 5000, 4, 2, 9, 0, 0, 0, 0, 0);");
    codes.applyPostCode(163, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameConflict WHERE conflictType = 4;"), 0);
    // Rows are compared in the order of their ids, so both the order of founding and which faction
    // stands first in a pair are fixed.
    EXPECT_EQ(intRows("SELECT factionId, factionId2, conflictType FROM GameConflict ORDER BY _id;"),
              (std::vector<std::vector<int>>{{3, 1, 6}, {4, 1, 6}, {3, 4, 6}}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 3;"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 4;"), 1) << "the war's end";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 10;"), 1);
    EXPECT_EQ(host.shipsLogEntries, 4);
}

// Each alliance's news and captain's-log line names the three factions that
// found it, each once.
TEST_F(PostCodesTest, EachAllianceAnnouncementNamesItsThreeFactions)
{
    struct Case {
        int code;
        std::vector<int> factions;
    };
    const Case cases[] = {{163, {3, 4, 1}}, {165, {5, 7, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this the queries below could read the line of the previous case, since they take
        // the first matching row.
        exec("DELETE FROM SystemLog; DELETE FROM CaptainsLog;");
        codes.applyPostCode(c.code, 0);
        CppSQLite3Query news = db.getDb()->execQuery("SELECT logEntry FROM SystemLog WHERE entryTypeId = 3;");
        // An assertion that ends the test, because there would be no field to read from an empty
        // result.
        ASSERT_FALSE(news.eof());
        const std::string line = news.getStringField(0);
        for (const int faction : c.factions) {
            const std::string name = factionName(faction);
            const std::size_t at = line.find(name);
            EXPECT_NE(at, std::string::npos) << name << " in: " << line;
            // The second search starts one character after the first hit. If the name was not
            // found, `at + 1` wraps to 0 and the search again finds nothing, so only the check
            // above fails.
            EXPECT_EQ(line.find(name, at + 1), std::string::npos) << name << " twice in: " << line;
        }
        CppSQLite3Query log = db.getDb()->execQuery("SELECT logEntry FROM CaptainsLog WHERE entryTypeId = 10;");
        ASSERT_FALSE(log.eof());
        // The captain's log must carry the news line character for character, so the name checks
        // above hold for both.
        EXPECT_EQ(std::string(log.getStringField(0)), line);
    }
}

}  // namespace
