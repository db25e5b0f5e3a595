// A story block is tested once for one showing, whichever screen shows it.
// Requirement code 109 counts score 121 each time a block that carries it is
// tested: each case reaches its screen as a player does, with such a block
// due there. The save refuses the block's own step, so that the game is
// made again from the save; the block then plays from what the save kept,
// and score 121 has counted one test in all.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "Classes/playthrough/RunningGameFixture.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "base/SGInteger.h"
#include "combatreso/KVCombatResoBase.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "map/KVRegionMapScene.h"
#include "menus/SGMenuItem.h"
#include "state/KVMapAction.h"
#include "support/SGReleaseRefusal.h"
#include "zone/KVZone.h"

namespace {

class BlockTestedOnceTest : public playthrough::RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        addCountingBlock();
    }

    // A fight over, or one still to come, naming the block in the columns
    // the case gives, served by the map's queue through the combat router.
    void serveFight(int combatType, int state, const std::string& columns)
    {
        const int id = pend(combatType, state);
        exec("UPDATE GameCombatPending SET " + columns + " WHERE _id = " + std::to_string(id) + ";");
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    }
    // A boarding our first four meet, already chosen: the router opens the
    // crew fight itself.
    void serveBoarding(const std::string& columns)
    {
        const int id = pend(2, 0);
        const std::string fight = std::to_string(id);
        exec("UPDATE GameCombatPending SET " + columns + " WHERE _id = " + fight + ";");
        for (const auto& [shipId, side] : {std::pair{ship, -1}, std::pair{lastEnemy, 1}}) {
            exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, "
                 "characterPlayerId, initScore) SELECT " + fight + ", 2, gameCharacterId, ROW_NUMBER() OVER "
                 "(ORDER BY crewTypeId, _id) - 1, " + std::to_string(side) + ", -1 FROM GameCharacter WHERE "
                 "gameShipId = " + std::to_string(shipId) + " ORDER BY crewTypeId, _id LIMIT 4;");
        }
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
    }
    // Down on the town, where the ship is landed, as the HUD's landing-zone
    // button takes it, from the map in play.
    KVZone* landInTown()
    {
        mapInPlay()->returnToLandingZone();
        KVZone* hub = shown<KVZone>();
        tick(0.3f);
        return hub;
    }
    // The hub's card known by the matcher, pressed where it is drawn.
    void pressFor(const std::string& what, const std::function<bool(sg::SGNode*)>& card)
    {
        ASSERT_TRUE(pressMatching(director->getRunningScene(), what, card));
    }
    // The town's contact visited from the hub, and its story row touched.
    void visitTheContactsStory()
    {
        ASSERT_NE(landInTown(), nullptr);
        pressFor("the contact's button", zonetest::contactCard(contact));
        auto* details = shown<KVZoneContactDetails>();
        ASSERT_NE(details, nullptr);
        tick(1.0f);
        ASSERT_TRUE(pressCellCaption(details->getServiceGrid(), kCountingName)) << "the contact offers the story";
    }
    // An accepted mission whose step waits in the town, the block its
    // pre-block; the step's id.
    int addTownStep()
    {
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (501, 3, 180, 1400, " + std::to_string(town) +
             ", 120, 1, 0, 'A Word in Town', 'Hear the Governor out.', 0, 0, 0, 0, 0);");
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, "
             "forFactionId, againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, "
             "characterKnows, stepTitle, stepDesc, winBlockId, lossBlockId, preBlockId) VALUES ((SELECT MAX(_id) "
             "FROM GameMission), 0, 501, 0, 3, 4, 1, 900, " + std::to_string(town) + ", 0, -1, -1, 2, "
             "'Hear him out', '', 0, 0, " + std::to_string(kCountingBlock) + ");");
        return sql("SELECT MAX(_id) FROM GameMissionStep;");
    }
    // The step's button pressed in the hub: its screen comes up, and its
    // pre-block over it at once.
    void openTownStep(int step)
    {
        ASSERT_NE(landInTown(), nullptr);
        pressFor("the hub's step button", zonetest::stepCard(step));
    }
    // A fight over, served from the map in play with the block in the column
    // given, its story paged through; whether the block played, and the
    // result screen then shows its panels.
    bool fightsBlockPlays(int combatType, int state, const std::string& columns)
    {
        exec("DELETE FROM GameCombatPending; DELETE FROM GameCombatCharacter; DELETE FROM GameBlockDue; "
             "DELETE FROM GameScore WHERE scoreType = 121; DELETE FROM GameState WHERE stateType = " +
             std::to_string(kCountingMark) + ";");
        if (openGame() == nullptr) {
            ADD_FAILURE() << "the game opens";
            return false;
        }
        serveFight(combatType, state, columns);
        pageThroughBlocks(10.0f);
        auto* screen = shown<KVCombatResoBase>();
        EXPECT_NE(screen, nullptr) << "the result screen";
        if (screen != nullptr) {
            EXPECT_TRUE(screen->getOrdersPage()->isVisible()) << "its panels shown";
        }
        EXPECT_EQ(countedBlockTests(), 1) << "the block's codes asked once";
        const bool played = countingBlockPlayed();
        KVRegionMap::commitRunningGame();
        leaveEverything();
        return played;
    }
    // A copy of the counting block that asks for at least rep with the
    // faction; made before the game is opened, whose data reads see no later
    // change. Its id.
    int countingBlockAsking(int rep)
    {
        const std::string id = std::to_string(kCountingBlock + 1000 - rep);
        exec("DELETE FROM data.Block2 WHERE _id = " + id + ";");
        exec("CREATE TEMP TABLE asking AS SELECT * FROM data.Block2 WHERE _id = " + std::to_string(kCountingBlock) +
             ";");
        exec("UPDATE asking SET _id = " + id + ", preFactionRep = " + std::to_string(rep) + ";");
        exec("INSERT INTO data.Block2 SELECT * FROM asking; DROP TABLE asking;");
        return std::stoi(id);
    }
};

TEST_F(BlockTestedOnceTest, EveryScreenTestsItsBlockOnceForOneShowing)
{
    const std::string block = std::to_string(kCountingBlock);
    int step = 0;
    struct Case {
        const char* name;
        // From the map in play, what the player does until the block's turn.
        std::function<void()> reach;
        // On the game made again, what the player does to meet the block
        // again; nothing when the game made again brings it by itself.
        std::function<void()> again;
    };
    const Case cases[] = {
        {"the map's due block",
         [&] {
             exec("INSERT INTO GameBlockDue (blockId, contactId, missionId, factionId) VALUES (" + block +
                  ", 0, 0, -1);");
             map->pushMapAction(MapAction::ofType(maptype::kDueBlock));
         },
         {}},
        {"the ship defeat's loss block", [&] { serveFight(1, 1, "lossBlockId = " + block + ", resTypeId = 6"); }, {}},
        {"the draw's block",
         [&] { serveFight(1, 3, "drawBlockId = " + block + ", resAltTypeId = 9, hostilityIndex = 0, aiType = 6"); },
         {}},
        {"the crew victory's win block", [&] { serveFight(2, 2, "winBlockId = " + block + ", combatFactionId = 3"); },
         {}},
        {"the crew defeat's loss block", [&] { serveFight(2, 1, "lossBlockId = " + block + ", combatFactionId = 3"); },
         {}},
        {"the ship encounter's pre-block", [&] { serveFight(1, -1, "preBlockId = " + block); }, {}},
        {"the crew fight's pre-block", [&] { serveBoarding("preBlockId = " + block); }, {}},
        {"the landing's event",
         [&] {
             exec("INSERT INTO GameBlockZone (mapZoneId, blockId, turn) VALUES (" + std::to_string(town) + ", " +
                  block + ", 100);");
             ASSERT_NE(landInTown(), nullptr);
         },
         [&] { ASSERT_NE(landInTown(), nullptr); }},
        {"the orbit's event",
         [&] {
             exec("INSERT INTO GameBlockPlanet (mapPlanetId, blockId, turn) VALUES (9001, " + block + ", 100);");
             arriveAtWorld();
         },
         [&] { arriveAtWorld(); }},
        {"the contact's story",
         [&] {
             exec("INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (" + std::to_string(contact) +
                  ", " + block + ", 100);");
             visitTheContactsStory();
         },
         [&] {
             ASSERT_NE(landInTown(), nullptr);
             pressFor("the contact's button", zonetest::contactCard(contact));
             ASSERT_NE(shown<KVZoneContactDetails>(), nullptr);
             tick(1.0f);
         }},
        {"the mission step's pre-block",
         [&] {
             step = addTownStep();
             openTownStep(step);
         },
         [&] { openTownStep(step); }},
    };
    // One showing, its block's step refused, then the game made again; a
    // case that fails goes no further, and the next one starts afresh.
    const auto play = [&](const Case& c) {
        ASSERT_NE(openGame(), nullptr);
        KVRegionMapScene* first = map;
        sgtest::ReleaseRefusal refusal;
        refusal.name = "story_block";
        CppSQLite3DB* save = databases().save->getDb();
        refusal.watch(save->handle());
        c.reach();
        for (int i = 0; i < 100 && refusal.refused == 0; ++i) {
            tick(0.1f);
        }
        sgtest::ReleaseRefusal::unwatch(save->handle());
        ASSERT_GT(refusal.refused, 0) << "the block's turn came and its step was refused";
        EXPECT_EQ(countedBlockTests(), 1) << "one showing tests its block once";
        EXPECT_FALSE(countingBlockPlayed());

        for (int i = 0; i < 40 && (mapInPlay() == first || undoneBox().empty()); ++i) {
            tick(0.1f);
        }
        ASSERT_NE(mapInPlay(), first) << "the game was made again";
        ASSERT_TRUE(closeUndoneBox());
        // What the game made again brings by itself, then what the player
        // goes to meet again.
        pageThroughBlocks(20.0f);
        if (c.again) {
            c.again();
            pageThroughBlocks(20.0f);
        }
        EXPECT_TRUE(countingBlockPlayed()) << "the block plays from what the save kept";
        EXPECT_EQ(countedBlockTests(), 1) << "the game made again tests it no more";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveEverything();
        exec("DELETE FROM GameCombatPending; DELETE FROM GameCombatCharacter; DELETE FROM GameBlockDue; "
             "DELETE FROM GameBlockZone; DELETE FROM GameBlockPlanet; DELETE FROM GameBlockContact; "
             "DELETE FROM GameScore WHERE scoreType = 121; DELETE FROM GameState WHERE stateType IN (48, " +
             std::to_string(kCountingMark) + "); "
             "DELETE FROM GameMissionStep WHERE preBlockId = " + block + ";");
        // The ship is landed in the town, which the map opens on.
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(town) + ");");
        play(c);
        KVRegionMap::commitRunningGame();
        leaveEverything();
    }
}

// A crew fight's result screen tests its block with an empty standing, and
// the block player then judges the block's bounds again with the standing
// the captain carries with the enemy's faction: a block that asks for at
// least -10 with it plays at -5 and is refused at -30, although the empty
// standing (0) passed it. Its codes are asked once either way.
TEST_F(BlockTestedOnceTest, ACrewFightsBlockIsJudgedOnTheStandingCarried)
{
    const std::string block = std::to_string(countingBlockAsking(-10));
    struct Case {
        const char* name;
        int state;
        const char* column;
        int carried;
        bool plays;
    };
    const Case cases[] = {
        {"the crew victory's win block, -5 carried", 2, "winBlockId", -5, true},
        {"the crew victory's win block, -30 carried", 2, "winBlockId", -30, false},
        {"the crew defeat's loss block, -5 carried", 1, "lossBlockId", -5, true},
        {"the crew defeat's loss block, -30 carried", 1, "lossBlockId", -30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRep(3, c.carried);
        EXPECT_EQ(fightsBlockPlays(2, c.state, std::string(c.column) + " = " + block + ", combatFactionId = 3"),
                  c.plays);
    }
}

// The ship victory tests its win block before it takes the reputation the
// fight costs with the enemy's faction, and again after: a bounty hunter of
// faction 3 beaten outside its faction's quadrant costs 4 to 6. A block that
// asks for at least -3 with faction 3 holds at the first test (0 carried)
// and is refused at the second, once the loss has crossed its bound; one
// that asks for at least -20 still plays.
TEST_F(BlockTestedOnceTest, TheShipVictoryJudgesItsBlockAgainAfterTheReputationItCosts)
{
    struct Case {
        int block;
        bool plays;
    };
    const Case cases[] = {{countingBlockAsking(-3), false}, {countingBlockAsking(-20), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        setRep(3, 0);
        EXPECT_EQ(fightsBlockPlays(1, 2, "winBlockId = " + std::to_string(c.block) + ", aiType = 1"), c.plays);
        const int rep = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;");
        EXPECT_LE(rep, -4) << "the fight cost reputation with the enemy's faction";
        EXPECT_GE(rep, -6);
    }
}

}  // namespace
