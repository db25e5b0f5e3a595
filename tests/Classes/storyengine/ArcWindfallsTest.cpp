/*
 * Runs the codes from 4000 upwards that hand out a contact, money, cargo, a hidden stash and
 * changes of standing, then reads the save and the host's records. run() tells whether a code
 * belongs to this arc, and it stays true even when the code finds nowhere to place its gift. Cargo
 * amounts depend on the free hold and a draw, so most are checked as ranges.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/LateArcFixture.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"

namespace {

using storytest::LateArcTest;

class ArcWindfallsTest : public LateArcTest {
protected:
    // Reads one column of the first matching batch on ship 1; a test that cares about duplicates
    // has to count the rows itself.
    int cargo(int type, int faction, const std::string& what = "cargoCount")
    {
        return scalar("SELECT " + what + " FROM ShipCargo WHERE gameShipId = 1 AND cargoTypeId = " + n(type) +
                      " AND cargoFactionId = " + n(faction) + ";");
    }
};

TEST_F(ArcWindfallsTest, ContactFourThousandComesOnceToAZoneOfNoFaction)
{
    ASSERT_TRUE(run(4000));
    const int id = storyContact(4000);
    ASSERT_NE(id, 0);
    // The contact belongs to faction 11 although zone 112, where it stands, has no faction.
    EXPECT_EQ(intRows("SELECT contactId, faceId, characterKnows, contactRep, influenceScore, influenceScoreMax, "
                      "factionId, mapZoneId FROM GameContact WHERE _id = " + n(id) + ";"),
              (std::vector<std::vector<int>>{{42, 4000, 1, 20, 30, 50, 11, 112}}));
    EXPECT_EQ(intRows("SELECT traitId FROM GameContactTrait WHERE gameContactId = " + n(id) + " ORDER BY _id;"),
              (std::vector<std::vector<int>>{{44}, {32}}));
    EXPECT_EQ(scalar("SELECT characterKnows FROM GameContactTrait WHERE traitId = 44;"), 1);

    run(4000);
    EXPECT_EQ(count("GameContact"), 1) << "created once";
}

TEST_F(ArcWindfallsTest, WindfallsFillTheHoldAndTheStash)
{
    run(4001);
    EXPECT_EQ(host.compartmentDamage, std::vector<int>{40});

    // The save holds the game record the money is written to.
    exec("INSERT INTO GameData (_id, money, turn) VALUES (1, 5000, 1000);");
    run(4002);
    // The money is checked twice, in the loaded game data and in its row, since either could
    // change without the other: 9688 in both.
    EXPECT_EQ(gameData->getMoney(), 5000 + 4688);
    EXPECT_EQ(scalar("SELECT money FROM GameData;"), 5000 + 4688) << "the windfall is in the save";
    const int found = cargo(26, 3);
    EXPECT_GE(found, 21) << "the upper half of a free hold of 40";
    EXPECT_LE(found, 40);
    EXPECT_EQ(cargo(26, 3, "cargoCost"), 0);
    EXPECT_EQ(host.ship->getCargoTotal(), found);

    // A second load goes into the same batch.
    run(4010);
    // The two loads together make 50 units, more than the whole hold of 40, so 4010 is not held
    // back by free room.
    run(4010);
    EXPECT_EQ(count("ShipCargo", "cargoTypeId = 41"), 1);
    EXPECT_EQ(cargo(41, 0), 50);
    EXPECT_EQ(cargo(41, 0, "cargoCost"), 8000);

    run(4011);
    EXPECT_EQ(intRows("SELECT mapZoneId, cargoTypeId, cargoFactionId, cargoCost, createdTurn FROM StashCargo;"),
              (std::vector<std::vector<int>>{{111, 31, 0, 0, 1000}}));
    const int hidden = scalar("SELECT cargoCount FROM StashCargo;");
    EXPECT_GE(hidden, 176);
    EXPECT_LE(hidden, 200);
}

TEST_F(ArcWindfallsTest, TheXenoCargoIsCappedAtTenAndAFullHoldStillTakesOne)
{
    run(4004);
    EXPECT_EQ(cargo(51, 50), 10) << "a free hold of 40 gives 21..40, capped at 10";

    exec("UPDATE ShipCargo SET cargoCount = 45 WHERE cargoTypeId = 51;");
    run(4004);
    // The cap limits a single load, not the batch: with 45 units in a hold of 40 there is no room,
    // yet one unit is added.
    EXPECT_EQ(cargo(51, 50), 46) << "an overfull hold still takes one unit";
}

TEST_F(ArcWindfallsTest, ASmallHoldGivesItsUpperHalfUpToTheCap)
{
    // The upper half of 12 is 7 to 12, and the cap of ten cuts that to 7 to 10.
    host.ship->getShipSummary()->setHoldsCargo(12);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // An earlier load would shrink the free hold and with it the range, so each seed starts
        // empty.
        exec("DELETE FROM ShipCargo;");
        setRandomState(seed);
        run(4004);
        const int units = cargo(51, 50);
        EXPECT_GE(units, 7) << seed;
        EXPECT_LE(units, 10) << seed;
    }
}

TEST_F(ArcWindfallsTest, TheFlagIsInsertedOnEveryTrueFlip)
{
    setRandomState(5);
    int trueFlips = 0;
    for (int i = 0; i < 12; ++i) {
        // Peeks at the coming flip: the generator is put back afterwards, so run(4003) draws the
        // same coin.
        const uint32_t before = getRandomState();
        const bool flip = coinFlip();
        setRandomState(before);
        trueFlips += flip ? 1 : 0;
        run(4003);
    }
    EXPECT_EQ(stateRows(4008), trueFlips);
    // Without one true flip the counts would match at zero and prove nothing.
    EXPECT_GT(trueFlips, 0);
    EXPECT_EQ(count("GameState", "stateType = 4008 AND stateStatus <> 1"), 0);
}

TEST_F(ArcWindfallsTest, StandingMovesBetweenTheLocalFactionAndFactionEleven)
{
    run(4005);
    // Standings carry over from run to run: faction 11 goes 0, -15, -25, -10 and ends at -5.
    EXPECT_EQ(rep(3), 15);
    EXPECT_EQ(rep(11), -15);
    run(4006);
    EXPECT_EQ(rep(3), 20);
    EXPECT_EQ(rep(11), -25);
    run(4007);
    EXPECT_EQ(rep(11), -10) << "faction 11 gains through a plain addition";
    EXPECT_LT(rep(3), 20) << "the local faction takes a loss";

    // In no zone only faction 11 moves.
    landAt(0);
    // Only an upper bound is known after 4007, so the value is saved for comparison.
    const int local = rep(3);
    run(4008);
    EXPECT_EQ(rep(3), local);
    EXPECT_EQ(rep(11), -5);
}

TEST_F(ArcWindfallsTest, AZoneOfNoFactionHasNoStandingToChange)
{
    landAt(112);
    run(4005);
    run(4035);
    // Looks the key up without creating it. The -15 below is the share of 4005 alone.
    EXPECT_EQ(host.ranks.count(0), 0u) << "no rank row is touched for faction 0";
    EXPECT_EQ(rep(11), -15);
}

TEST_F(ArcWindfallsTest, WithoutAZoneToPickNothingIsPlaced)
{
    exec("DELETE FROM map.MapZone WHERE _id IN (111, 112);");
    EXPECT_TRUE(run(4000));
    EXPECT_TRUE(run(4011));
    EXPECT_EQ(count("GameContact"), 0) << "no contact in zone -1";
    EXPECT_EQ(count("StashCargo"), 0) << "no cache in zone -1";
}

TEST_F(ArcWindfallsTest, CodesOfOtherArcsAreLeftAlone)
{
    // 4009 sits between codes that are handled, so the arc's range has a gap.
    for (int code : {3999, 4009, 4012}) {
        EXPECT_FALSE(run(code)) << code;
    }
}

}  // namespace
