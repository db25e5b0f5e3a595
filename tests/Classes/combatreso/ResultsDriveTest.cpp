/*
 * Drives the map's combat queue from end to end: SQL writes the fights into the save, the map
 * serves them, and the result screens are worked by row and icon presses until the map is back.
 * One test runs a boarding and then an outright win in a single session, so the second fight
 * starts from what the first left behind; the other follows one wound from the save to the map's
 * figure. The running game is checked through its screens and sql, the lasting outcome through
 * committedInt once the last screen is left. The ticks between presses give the scenes time to
 * change.
 */
#include "Classes/combatreso/CombatResultFixture.h"

#include "combatreso/KVCombatResolutionVictoryCargo.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "combatreso/KVCombatResolutionVictoryEnslave.h"
#include "models/ship/KVEShipCargoModel.h"
#include "state/KVMapShipSprite.h"

namespace {

// One session of a captain's fights as a player plays it on one real save:
// a boarding party's victory served by the map's queue, its follow-up blow
// and departure; then a ship won outright, its hold looted, its tanks
// pumped and a spacer pressed into our last free berth; back on the map, the save as a
// new session opens it.
class ResultsDriveTest : public resotest::CombatResultTest {
protected:
    void SetUp() override
    {
        resotest::CombatResultTest::SetUp();
        // A skip raised in the base set-up ends only that function, so without this return the
        // statements below would still run in a test already marked as skipped.
        if (IsSkipped()) {
            return;
        }
        KVCombatResolutionVictoryCrew::registerCombatScreen();
        exec("UPDATE GameData SET lvlScale = 1.0;");
    }
};

TEST_F(ResultsDriveTest, ABoardingThenAShipWonLootedPumpedAndPressed)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::string us = std::to_string(ship);
    // This leaves 80 units of room, so all 30 units of the freighter's fuel fit and the last
    // reading is 20 + 30 = 50.
    exec("UPDATE GameShip SET fuel = 20, fuelMax = 100 WHERE _id = " + us + ";");
    // With the hold emptied first, the 4 units counted at the end can only be the freighter's.
    exec("DELETE FROM ShipCargo WHERE gameShipId = " + us + ";");
    map->setUpShipFigure(false);
    const int turn = sql("SELECT turn FROM GameData;");

    // The boarding: our two hands won aboard the raider.
    const int raider = addEnemy(4);
    exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, compartmentId, "
         "combatFactionId, combatTurn, combatRange, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, "
         "lossBlockId, drawBlockId) VALUES (2, 2, " + std::to_string(raider) + ", 0, 0, 4, 3, 1, -3, 3, 0, 0, 0, 0, "
         "0);");
    const std::string boarding = std::to_string(sql("SELECT MAX(_id) FROM GameCombatPending;"));
    // Each fighter's slot is its own row id, which keeps the two apart. The ship needs at least
    // two crew of type 3, since the reward count below expects both.
    exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, characterPlayerId) "
         "SELECT " + boarding + ", 2, _id, _id, -1 FROM GameCharacter WHERE gameShipId = " + us +
         " AND crewTypeId = 3 ORDER BY _id LIMIT 2;");
    const int crewWins = score(20);
    serve(map);
    auto* crewWin = shown<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(crewWin, nullptr) << "the router opened the crew victory";
    EXPECT_EQ(crewWin->getCrewRewarded(), 2) << "our two fighters";
    EXPECT_EQ(score(20), crewWins + 1);
    touchRow(crewWin, "Panic Enemy Crew");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId = " + std::to_string(raider) +
                  " AND effectType = 55;"),
              1);
    touchRow(crewWin, "Depart");
    tick(1.5f);
    ASSERT_TRUE(onMap()) << "the boarding's departure leads back to the map";
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending;"), 0);

    // One berth left for a pressed spacer.
    const int berths = map->getShipFigure()->getCappedValueA();
    // Fills the ship to one short of its berths: with 6 berths and 3 aboard it adds Deckhand 3 and
    // Deckhand 4, making 5. A ship already at that number gets nobody. The single free berth is
    // what makes one pressing close the conscript screen.
    for (int aboard = sql("SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " + us + ";");
         aboard < berths - 1; ++aboard) {
        addMember(ship, 3, "Deckhand " + std::to_string(aboard));
    }
    map->setUpShipFigure(false);

    // The ship won outright: a freighter with cargo, fuel and spacers.
    const int freighter = addEnemy(4, 3);
    const std::string f = std::to_string(freighter);
    exec("UPDATE GameShip SET fuel = 30 WHERE _id = " + f + ";");
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" + f +
         ", 3, 0, 4, 400);");
    Fight fight;
    fight.faction = 4;
    fight.aiType = 6;
    addPending(fight, freighter);
    serve(map);
    auto* victory = shown<KVCombatResolutionVictory>();
    ASSERT_NE(victory, nullptr) << "the router opened the ship victory";

    touchRow(victory, "Loot Cargo");
    tick(0.5f);
    auto* hold = shown<KVCombatResolutionVictoryCargo>();
    ASSERT_NE(hold, nullptr);
    ASSERT_TRUE(pressIcon(hold, "btn_text_claimall_normal.png"));
    tick(0.3f);
    ASSERT_TRUE(pressIcon(hold, "btn_main_back_normal.png"));
    tick(0.5f);
    // The pointers must match: the loot screen uncovers the same victory object, so the rows
    // marked on it so far are still there.
    ASSERT_EQ(shown<KVCombatResolutionVictory>(), victory) << "the loot screen returns to the victory";
    EXPECT_TRUE(offers(victory, "Cargo Looted"));

    touchRow(victory, "Take Fuel");
    EXPECT_TRUE(offers(victory, "Fuel Stolen"));

    touchRow(victory, "Conscript Crew");
    tick(0.5f);
    auto* press = shown<KVCombatResolutionVictoryEnslave>();
    ASSERT_NE(press, nullptr);
    auto* recruit = static_cast<KVEGameCharacterModel*>(press->getShownCrew()->objectAtIndex(0));
    // The id is copied out before the press. Once the conscript screen has closed, the test works
    // from this string and no longer touches the recruit's model.
    const std::string pressed = std::to_string(recruit->getGameCharacterId());
    ASSERT_TRUE(pressCellCaption(press->getGridView(), recruit->getDisplayName()));
    tick(0.2f);
    ASSERT_TRUE(pressIcon(director->getRunningScene(), "btn_yes_normal.png"));
    tick(0.5f);
    ASSERT_EQ(shown<KVCombatResolutionVictory>(), victory) << "the last free berth closes the conscript screen";
    EXPECT_TRUE(offers(victory, "Crew Pressed"));

    touchRow(victory, "Leave");
    tick(1.5f);
    ASSERT_TRUE(onMap());

    // What a new session finds in the save.
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending;"), 0);
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameShip WHERE _id = " + f + ";"), 0) << "the freighter is gone";
    EXPECT_EQ(committedInt("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + us +
                           " AND cargoTypeId = 3;"),
              4);
    EXPECT_EQ(committedInt("SELECT fuel FROM GameShip WHERE _id = " + us + ";"), 50);
    EXPECT_EQ(committedInt("SELECT gameShipId FROM GameCharacter WHERE _id = " + pressed + ";"), ship);
    EXPECT_EQ(committedInt("SELECT createdTurn FROM GameCharacter WHERE _id = " + pressed + ";"), turn);
    // The total is still one above the start, so the outright win added nothing under this score
    // type; only the boarding did.
    EXPECT_EQ(committedInt("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 20;"), crewWins + 1);
    EXPECT_GE(committedInt("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 14;"), 1) << "the pressing logged";
}

// The ship fight wounds the crew on models of its own and writes the save;
// leaving its result, the map's figure (and the HUD that reads it) shows the
// captain as the save holds them.
TEST_F(ResultsDriveTest, LeavingAShipFightBringsTheMapFigureToTheSave)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::string us = std::to_string(ship);
    const std::string captainHealth = "SELECT c.health FROM Character c, GameCharacter g WHERE c._id = "
                                      "g.gameCharacterId AND g.crewTypeId = 1 AND g.gameShipId = " + us + ";";
    const int before = sql(captainHealth);
    // A captain already at 7 or below would make the final comparison with the old health
    // meaningless.
    ASSERT_GT(before, 7);
    // The wound goes into the save alone, and the figure is deliberately not set up again here.
    // Whatever the map shows at the end was therefore brought in by leaving the result.
    exec("UPDATE Character SET health = 7 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE "
         "crewTypeId = 1 AND gameShipId = " + us + ");");
    Fight fight;
    fight.faction = 4;
    fight.aiType = 6;
    addPending(fight, addEnemy(4, 3));
    serve(map);
    auto* victory = shown<KVCombatResolutionVictory>();
    ASSERT_NE(victory, nullptr) << "the router opened the ship victory";
    touchRow(victory, "Leave");
    tick(1.5f);
    ASSERT_TRUE(onMap());
    ASSERT_NE(map->getShipFigure()->getCaptain(), nullptr);
    // The comparison is with the save as it stands now, not with 7, so a change the victory itself
    // makes to the captain's health does not matter. The next check rules out agreement on the
    // old, unwounded value.
    EXPECT_EQ(map->getShipFigure()->getCaptain()->getHealth(), sql(captainHealth)) << "the figure agrees with the save";
    EXPECT_LT(map->getShipFigure()->getCaptain()->getHealth(), before) << "the fight's wound shows";
}

}  // namespace
