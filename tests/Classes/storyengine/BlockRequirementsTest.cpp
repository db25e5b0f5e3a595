/*
 * Checks when a story block may run: single requirement codes, the items it asks for and the room
 * it wants. The fixture builds one quadrant with a port and a wilderness, and each test sets the
 * zone, states or cargo that a code reads before asking for a verdict. Some codes also write as
 * they pass, so asking is not free of effects and the order of calls matters in those tests.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryFixtures.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ships.h"
#include "models/story/KVEBlock2Model.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "storyengine/KVBlockRequirements.h"

namespace {

using storytest::StoryTest;

// The members are public because the table's lambdas reach them through a reference to this class;
// a test body is a derived class, and protected access through a base reference does not compile.
class BlockRequirementsTest : public StoryTest {
public:
    void SetUp() override
    {
        StoryTest::SetUp();
        // The 45 here is the number that the case "9025 swarm here" stores in state 9011; the
        // value 7 stands for a swarm elsewhere.
        quadrant(1, 45, 2);
        planet(10, 45, 2);
        // A port of faction 2 with ratings of 5 everywhere; a wilderness of faction 4.
        zone(100, 10, 1, 2);
        zone(101, 10, 9, 4);
        host.quadrant = gamedb::readMapQuadrant(db, 1);
        makeShip(4, 2, 3, 50);
    }
    // Opens the save to the lambdas, which get only the fixture.
    CCGGameDb& saveDb() { return db; }
    // Sets the id and the model together, so that a code sees the same place whichever of the two
    // it reads.
    void land(int zoneId)
    {
        host.zoneId = zoneId;
        host.zone = zoneModel(zoneId);
    }
    KVBlockRequirements requirements{host};
};

struct CodeCase {
    const char* name;
    int code;
    int arg;
    // Runs after the reset and before the code is tested; a case that needs no setup passes an
    // empty lambda, since an empty std::function would throw when called.
    std::function<void(BlockRequirementsTest&)> arrange;
    bool passes;
};

TEST_F(BlockRequirementsTest, RequirementCodesAsATable)
{
    // The zone id is captured by value because the inner lambda runs long after this helper has
    // returned.
    auto landAt = [](int zoneId) { return [zoneId](BlockRequirementsTest& t) { t.land(zoneId); }; };
    auto withState = [](int type, int value) {
        return [type, value](BlockRequirementsTest& t) { t.saveDb().insertGameState(type, value); };
    };
    auto nothing = [](BlockRequirementsTest&) {};
    // Several rows come in pairs that fix an edge or an opposite. State 9012 at 99 passes 9024 and
    // fails 9043, and leaving it unset turns both around. 10016 passes at 12 and fails at 11. 2049
    // fails even though its state holds 0, so there the row counts and not its value.
    const std::vector<CodeCase> cases = {
        {"zero passes", 0, 0, nothing, true},
        {"negative passes", -5, 0, nothing, true},
        {"unlisted 15 passes", 15, 0, nothing, true},
        {"unlisted 5000 passes", 5000, 0, nothing, true},
        {"guests below room", 10, 0, nothing, true},
        {"guests at room", 11, 0, nothing, false},
        {"12 with no zone", 12, 0, nothing, true},
        {"12 in a port of a faction", 12, 0, landAt(100), true},
        {"12 in the wilderness", 12, 0, landAt(101), false},
        {"13 matches the faction", 13, 2, landAt(100), true},
        {"13 another faction", 13, 3, landAt(100), false},
        {"13 no zone", 13, 2, nothing, false},
        {"14 starport too small", 14, 2, landAt(100), false},
        {"2043 without 10005", 2043, 0, nothing, true},
        {"2043 with 10005", 2043, 0, withState(10005, 1), false},
        {"2049 set fails", 2049, 0, withState(2049, 0), false},
        {"3200 faction 2 with ratings 4+", 3200, 0, landAt(100), true},
        {"4001 major faction", 4001, 0, landAt(100), true},
        {"4011 money too low", 4011, 0, landAt(100), false},
        {"5018 not all three set", 5018, 0, withState(5004, 1), true},
        {"6010 without 25", 6010, 0, nothing, true},
        {"8016 at 100", 8016, 0, withState(8020, 100), true},
        {"8017 unset", 8017, 0, nothing, false},
        {"9024 unset fails", 9024, 0, nothing, false},
        {"9024 at 99", 9024, 0, withState(9012, 99), true},
        {"9043 unset passes", 9043, 0, nothing, true},
        {"9043 at 99 fails", 9043, 0, withState(9012, 99), false},
        {"9025 swarm elsewhere", 9025, 0, withState(9011, 7), true},
        {"9025 swarm here", 9025, 0, withState(9011, 45), false},
        {"10016 phase 12", 10016, 0, withState(23, 12), true},
        {"10016 phase 11", 10016, 0, withState(23, 11), false},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so states and zone are cleared first; otherwise the 10005
        // row of one case would still be there for the next.
        exec("DELETE FROM GameState;");
        host.zoneId = 0;
        host.zone = nullptr;
        c.arrange(*this);
        EXPECT_EQ(requirements.testRequirementCode(c.code, c.arg), c.passes);
    }
}

TEST_F(BlockRequirementsTest, CodesThatWriteAsTheyPass)
{
    // 109 counts score 121 on every test.
    EXPECT_TRUE(requirements.testRequirementCode(109, 0));
    EXPECT_TRUE(requirements.testRequirementCode(109, 0));
    // Two tests give two score entries, so a caller that asks twice also counts twice. The
    // assertion guards the back() below.
    ASSERT_EQ(host.scores.size(), 2u);
    EXPECT_EQ(host.scores.back(), std::make_pair(121, 2));

    // 8008: no zone passes and writes nothing; a faction's port records the faction.
    EXPECT_TRUE(requirements.testRequirementCode(8008, 0));
    EXPECT_EQ(stateRows(8011), 0);
    // The three places are tried in this order because the written states stay: the port, which
    // writes, has to come last for the zero counts before it to mean anything.
    land(101);
    EXPECT_FALSE(requirements.testRequirementCode(8008, 0));
    EXPECT_EQ(stateRows(8011), 0);
    land(100);
    EXPECT_TRUE(requirements.testRequirementCode(8008, 0));
    EXPECT_EQ(state(8011), 2);
    EXPECT_EQ(state(8009), 1) << "guests below the guest room";

    // 10014 fails without writing while the two standings are equal.
    db.insertGameState(10003, 4);
    db.insertGameState(10004, 4);
    EXPECT_FALSE(requirements.testRequirementCode(10014, 0));
    EXPECT_EQ(stateRows(10011) + stateRows(10012), 0);
    // With 10003 at 4 and 10004 at 9 the code passes and sets 10012; 10011 stays out.
    exec("UPDATE GameState SET stateStatus = 9 WHERE stateType = 10004;");
    EXPECT_TRUE(requirements.testRequirementCode(10014, 0));
    EXPECT_EQ(stateRows(10011), 0);
    EXPECT_EQ(state(10012), 1);

    // 6003 sets one of the three that are not set, by the list's own draw:
    // the game's generator does not move.
    setRandomState(91);
    // Which of the three is set is left open, so the test adds up their rows and expects exactly
    // one.
    EXPECT_TRUE(requirements.testRequirementCode(6003, 0));
    EXPECT_EQ(getRandomState(), 91u) << "testing the block draws nothing from the game's generator";
    EXPECT_EQ(stateRows(6036) + stateRows(6041) + stateRows(6043), 1);
    // Cleared so that the zero sum after the next call speaks for that call alone.
    exec("DELETE FROM GameState WHERE stateType IN (6036, 6041, 6043);");

    // 6003 with all three set changes nothing.
    for (int type : {6009, 6014, 6016}) {
        db.insertGameState(type, 1);
    }
    EXPECT_TRUE(requirements.testRequirementCode(6003, 0));
    EXPECT_EQ(stateRows(6036) + stateRows(6041) + stateRows(6043), 0);

    // 6004 with its state at 2 sets 6054 and raises the standing with faction 12 by 20.
    db.insertGameState(6004, 2);
    EXPECT_TRUE(requirements.testRequirementCode(6004, 0));
    EXPECT_EQ(state(6054), 1);
    EXPECT_EQ(host.getCharacterRank(12)->getRep(), 20);
}

// Code 4010 asks for more than 25 free holds. The figure is the one the map
// sets up from the save: it names its ship by the GameShip row.
TEST_F(BlockRequirementsTest, TheFreeHoldCountsTheCargoAboardTheMapsShip)
{
    const int shipId = gamedb::createShipDatabase(db, 1, 5, 5, "Kestrel");
    // The ship has to be in the save and active before the figure is set up from it.
    gamedb::updateShipActive(db, shipId);
    int sides = 46;
    KVMapShipSprite* figure = setUpShipFigureRows(db, data, gameData->getTurn(), 40, 30, sides);
    // Asserted because the figure is used through its pointer from here on.
    ASSERT_NE(figure, nullptr);
    host.ship = figure;
    figure->getShipSummary()->setHoldsCargo(40);
    exec("UPDATE map.MapZone SET lawType = 7 WHERE _id = 100;");
    land(100);
    // The hold is 40, so 14 aboard leaves 26 free and passes, while 15 leaves exactly 25 and
    // fails.
    const std::vector<std::pair<int, bool>> cases = {{0, true}, {14, true}, {15, false}, {40, false}};
    // The hold is the row's whatever the figure's own id says: -1 is what a
    // figure holds until something names its ship.
    for (const int ownId : {shipId, -1}) {
        figure->setShipId(ownId);
        for (const auto& [aboard, passes] : cases) {
            SCOPED_TRACE("own id " + n(ownId) + ", " + n(aboard) + " aboard");
            // Each amount replaces the last; without this the loads would add up and 14 would
            // already fail.
            exec("DELETE FROM ShipCargo;");
            exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
                 n(shipId) + ", 1, 2, " + n(aboard) + ", 10);");
            EXPECT_EQ(requirements.testRequirementCode(4010, 0), passes);
        }
    }
}

TEST_F(BlockRequirementsTest, ItemsAndRoomAboard)
{
    KVEBlock2Model* block = KVEBlock2Model::create();
    EXPECT_TRUE(requirements.testBlockRequirements(block)) << "nothing asked";

    block->setPreItem1(77);
    block->setPreItem1Type(1);
    block->setPreItem1Num(2);
    EXPECT_FALSE(requirements.testBlockRequirements(block));
    // Two rows of one piece each meet the demand for two, so the pieces are added up over rows.
    exec("INSERT INTO GameWeapon (itemId, itemQty, gameCharacterId, optionId) VALUES (77, 1, 0, 0), (77, 1, 0, 0);");
    EXPECT_TRUE(requirements.testBlockRequirements(block));
    // Fifty pieces are asked for and none of that kind exist, so the pass shows that the kind is
    // ignored and not that the items were found.
    block->setPreItem1Type(4);
    block->setPreItem1Num(50);
    EXPECT_TRUE(requirements.testBlockRequirements(block)) << "an unknown kind is no test";

    // Takes the item demand out, leaving the room as the only thing that can fail.
    block->setPreItem1(0);
    // Only the negative values fail; zero and everything above it in the table pass.
    const std::vector<std::pair<int, bool>> rooms = {{-2, false}, {-1, false}, {0, true}, {1, true},
                                                     {2, true},   {3, true},   {7, true}};
    for (const auto& [room, passes] : rooms) {
        SCOPED_TRACE(room);
        block->setPreHasOfficerSpace(room);
        EXPECT_EQ(requirements.testBlockRequirements(block), passes);
    }
    // Code 11 fails on this ship, as the table above shows, and a room of 0 passes by itself, so
    // the refusal can only come from the code.
    block->setPreCode1(11);
    block->setPreHasOfficerSpace(0);
    EXPECT_FALSE(requirements.testBlockRequirements(block)) << "the code fails first";
}

}  // namespace
