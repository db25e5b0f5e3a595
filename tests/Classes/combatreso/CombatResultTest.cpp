/*
 * Plays finished fights through to their victory or defeat screens and checks the rows listed, the
 * effects on the save and what remains after leaving. The usual path is rows written by SQL, the
 * map's queue, the router, then the screen, which applies its outcome as it opens and clears the
 * fight away when it is left. Tests with a table of cases run them on one map and one save, so
 * they reset standings and cargo, compare differences instead of totals, and get rid of a case's
 * pending row before the next.
 */
#include "Classes/combatreso/CombatResultFixture.h"
#include "db/gamedb/CombatPending.h"
#include "labels/SGLabelBMFont.h"

#include "sprites/SGSpriteFrameCache.h"
#include "story/KVBlockPlayer.h"
#include "extensions/SGTableView.h"
#include "support/SGPlayerMouse.h"

namespace {

using CombatResultTest = resotest::CombatResultTest;


// The victory's narrative stands in the orders panel between the side
// panel's two frames at its top corners, 100 points in and 8 below its top,
// as wide as the panel less 380; the frames are the orders panel's too.
TEST_F(CombatResultTest, TheVictoryNarrativeStandsBetweenTheSidePanelFrames)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    Fight fight;
    addPending(fight, enemy);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictory>();
    ASSERT_NE(screen, nullptr);
    sg::SGNode* orders = screen->getOrdersPage();
    // The table's size serves as the measure of the panel, so the expected places follow the panel
    // and are not tied to one window size.
    const sg::SGPoint size = screen->getTableSize();
    auto* header = dynamic_cast<sg::SGLabelBMFont*>(orders->getChildByTag(6640));
    ASSERT_NE(header, nullptr) << "the narrative is in the orders panel";
    EXPECT_NE(std::string(header->getString()).find("We are victorious"), std::string::npos);
    // The anchor (0, 1) is the label's top-left corner, so the position is where the text begins:
    // 100 points in and 8 below the top edge.
    EXPECT_POINT_EQ(header->getPosition(), sg::SGPoint(100, size.y - 8));
    EXPECT_POINT_EQ(header->getAnchorPoint(), sg::SGPoint(0, 1));
    // The text runs from 100 to the panel's width less 280. The right frame begins at the width
    // less 260, being 250 wide and ending 10 short of the edge, which leaves 20 points between
    // them.
    EXPECT_FLOAT_EQ(header->getWidth(), size.x - 380);
    EXPECT_EQ(header->getZOrder(), 2);
    // Text and frames are children of the same panel, so their bounding boxes can be compared
    // without converting coordinates.
    const sg::SGRect text = header->boundingBox();
    for (int tag : {6651, 6652}) {
        sg::SGNode* frame = orders->getChildByTag(tag);
        ASSERT_NE(frame, nullptr) << "frame " << tag << " in the orders panel";
        EXPECT_EQ(frame->getZOrder(), 2);
        EXPECT_FALSE(frame->boundingBox().intersectsRect(text)) << "frame " << tag << " clear of the narrative";
    }
    // The right frame holds the enemy's faction and kind under its banner
    // and ship, as the left one holds our standing under the quadrant's.
    const sg::SGRect right = orders->getChildByTag(6652)->boundingBox();
    const sg::SGRect left = orders->getChildByTag(6651)->boundingBox();
    EXPECT_NEAR(right.size.height, left.size.height, 1.0f) << "the two frames stand equally high";
    // The right frame is 250 points wide, made 1.1 times taller alone.
    sg::SGNode* rightFrame = orders->getChildByTag(6652);
    EXPECT_FLOAT_EQ(rightFrame->getScaleX(), 1.0f);
    // Only the height is stretched. A scale on both axes would make the frame 275 points wide and
    // push it past its place or into the narrative.
    EXPECT_FLOAT_EQ(rightFrame->getScaleY(), 1.1f);
    EXPECT_NEAR(right.size.width, 250.0f, 0.5f);
    EXPECT_NEAR(right.getMaxX(), size.x - 10, 0.5f) << "its top-right corner stays where it stands";
    for (int tag : {6645, 6646}) {
        sg::SGNode* label = orders->getChildByTag(tag);
        ASSERT_NE(label, nullptr) << "label " << tag;
        const sg::SGRect box = label->boundingBox();
        const sg::SGRect& frame = tag == 6645 ? left : right;
        // The boxes are upright rectangles, so with the lowest and the highest corner inside the
        // frame the whole label is inside.
        EXPECT_TRUE(frame.containsPoint(sg::SGPoint(box.getMinX(), box.getMinY())) &&
                    frame.containsPoint(sg::SGPoint(box.getMaxX(), box.getMaxY())))
            << "label " << tag << " stands inside its frame";
    }
}

TEST_F(CombatResultTest, AWonFightOpensTheVictoryAndLeaveClosesItForGood)
{
    // Empty tanks leave room for the enemy's fuel, so that Take Fuel can be expected among the
    // enabled orders. The row is written before the map opens; tests that change the ship later
    // call setUpShipFigure() afterwards.
    exec("UPDATE GameShip SET fuel = 0 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // A set random state makes the run repeatable; the reputation checks below still accept the
    // whole range of each roll.
    setRandomState(5);
    const int enemy = addEnemy(4);
    // Twelve units of cargo are aboard the beaten ship, and the loot allowance checked below is
    // the same 12.
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + std::to_string(enemy) +
         ", 3, 12, 400);");
    // The log is set on the map itself, from which the screen's fourth tab takes its lines.
    map->combatLog = {"We fired first.", "The raider's engines failed."};
    Fight fight;  // a foreign pirate, disabled
    const int id = addPending(fight, enemy);
    // Both standings are read before the fight is served, because the victory changes them while
    // it opens.
    const int quadrantRepBefore = rep(3);
    const int enemyRepBefore = rep(4);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictory>();
    ASSERT_NE(screen, nullptr) << "the router opened the victory";
    EXPECT_EQ(screen->getTabItems()->count(), 4u);
    EXPECT_EQ(screen->lootAllowance(), 12);
    EXPECT_GT(screen->getCrewXpGained(), 0);
    // A foreign pirate costs 1 to 3 with his faction and earns 1 to 4 with the
    // ruler of the quadrant.
    EXPECT_GE(enemyRepBefore - rep(4), 1);
    // From the starting 20, the standing with faction 4 ends between 17 and 19 and that with
    // faction 3 between 21 and 24.
    EXPECT_LE(enemyRepBefore - rep(4), 3);
    EXPECT_GE(rep(3) - quadrantRepBefore, 1);
    EXPECT_LE(rep(3) - quadrantRepBefore, 4);
    EXPECT_TRUE(offers(screen, "Reputation Lost"));
    EXPECT_TRUE(offers(screen, "Reputation Gained"));
    // Score type 18 counts victories, and it goes up when the screen opens, not when it is left.
    EXPECT_EQ(score(18), 1);
    // Only rows that can be pressed are taken here, so an order listed but disabled would fail the
    // checks below.
    const std::vector<std::string> enabled = titles(screen, true);
    ASSERT_FALSE(enabled.empty());
    EXPECT_EQ(enabled.front(), "Leave");
    for (const char* order : {"Loot Cargo", "Take Fuel", "Ransom", "Destroy"}) {
        EXPECT_NE(std::find(enabled.begin(), enabled.end(), order), enabled.end()) << order << " can be given";
    }

    touchTab(screen, 4);
    // The log tab puts its heading first and then the map's lines, unchanged and in order.
    EXPECT_EQ(screen->getReportLines(),
              (std::vector<std::string>{"Ship Combat Log", "We fired first.", "The raider's engines failed."}));
    touchTab(screen, 3);
    const std::vector<std::string> crew = screen->getReportLines();
    ASSERT_GE(crew.size(), 5u);
    EXPECT_EQ(crew[0], "Log Entries");
    EXPECT_NE(std::find(crew.begin(), crew.end(), "Crew Experience"), crew.end());
    touchTab(screen, 2);
    EXPECT_EQ(screen->getReportLines().front(), "Our Ship");
    touchTab(screen, 1);
    EXPECT_TRUE(screen->getOrdersPage()->isVisible());

    touchRow(screen, "Leave");
    tick(1.0f);
    EXPECT_TRUE(onMap()) << "back on the map";
    // From here on the second connection is asked, which proves that leaving the screen committed
    // its work. The fight's row and the beaten ship are both gone.
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 0);
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(enemy) + ";"), 0);
    EXPECT_EQ(committedInt("SELECT scoreValue FROM GameScore WHERE scoreType = 18;"), 1);
    // The standing changed when the screen opened, and the committed value must agree with the one
    // the game's own connection reads.
    EXPECT_EQ(committedInt("SELECT rep FROM CharacterRank WHERE factionId = 4;"), rep(4));
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameState WHERE stateType = 2400;"), 0) << "the mark went with the row";
    // Leaving without loot, ransom or any other order brings no money, so the amount from SetUp
    // stands.
    EXPECT_EQ(committedInt("SELECT money FROM GameData;"), 5000);
}

TEST_F(CombatResultTest, TheVictoryOffersWhatTheBeatenShipAllows)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int aiType;
        int faction;
        int resType;
        bool cargo;
        bool tanksFull;
        std::vector<std::string> orders;  // in order, lines excluded
    };
    // The fields are enemy kind, faction, result type, cargo aboard and own tanks full. In the
    // second case the hold is empty and the own tanks too, so Loot Cargo is missing and Take Fuel
    // is there; faction 10 takes out Conscript Crew and leaves Ransom. The last three show that
    // result types 1, 4 and 5 decide the orders even with cargo aboard and room for fuel.
    const Case cases[] = {
        {"a disabled smuggler with cargo, full tanks", 2, 3, 2, true, true,
         {"Leave", "Loot Cargo", "Conscript Crew", "Ransom", "Destroy"}},
        {"a disabled Templar never gives crew", 3, 10, 2, false, false, {"Leave", "Take Fuel", "Ransom", "Destroy"}},
        {"a disabled Radev ship pays no ransom", 3, 11, 2, false, true, {"Leave", "Conscript Crew", "Destroy"}},
        {"an independent pays no ransom", 5, 0, 2, false, true, {"Leave", "Conscript Crew", "Destroy"}},
        {"a xeno ship gives neither crew, ransom nor fuel", 50, 50, 2, false, false, {"Leave", "Destroy"}},
        {"a destroyed ship leaves a wreck", 3, 4, 1, true, false, {"Leave", "Salvage"}},
        {"a ransomed ship", 3, 4, 4, true, false, {"Leave"}},
        {"a released ship", 3, 4, 5, true, false, {"Leave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 9999 stands for tanks with no room left, which removes Take Fuel; 0 leaves room for it.
        exec(std::string("UPDATE GameShip SET fuel = ") + (c.tanksFull ? "9999" : "0") +
             " WHERE _id = " + std::to_string(ship) + ";");
        const int enemy = addEnemy(c.faction);
        if (c.cargo) {
            exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" +
                 std::to_string(enemy) + ", 3, 5, 100);");
        }
        Fight fight;
        fight.aiType = c.aiType;
        fight.faction = c.faction;
        fight.resType = c.resType;
        addPending(fight, enemy);
        // The own ship's fuel was changed in the save after the map opened, so the ship has to be
        // set up again before the screen asks what fits.
        map->setUpShipFigure(false);
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> orders;
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            // Orders are told from report lines by their two values: the second is 1 and the first
            // lies between 1 and 7. A row whose first value is 1 counts only when it is Leave, so
            // other lines that carry the same number are dropped.
            if (row->getValue2() == 1 && row->getValue1() >= 1 && row->getValue1() <= 7 &&
                (row->getValue1() != 1 || row->getTitle() == "Leave")) {
                orders.push_back(row->getTitle());
            }
        }
        // The whole list is compared, so an order too many or in another place fails as well as a
        // missing one.
        EXPECT_EQ(orders, c.orders);
        // The screen is not left by its own row here, so the pending fight and the state rows are
        // removed by hand. This must come before the pop: a row still pending would be served
        // again as soon as the map is back.
        exec("DELETE FROM GameCombatPending; DELETE FROM GameState;");
        director->popToRootScene();
        tick(0.5f);
    }
}

// The victory's reputation lines against the quadrant's ruler, a foreigner
// and the exempt factions.
TEST_F(CombatResultTest, VictoryReputationLinesFollowTheEnemysKindAndFaction)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int aiType;
        int faction;
        std::vector<std::string> lines;  // titles after the orders
        int enemyLossLow, enemyLossHigh;
    };
    // After the name come enemy kind, faction, expected lines and the bounds of the loss. The
    // foreign smuggler, for example, costs 1 to 3 with faction 4 and pleases the ruler, which
    // gives two lines; the foreign officer costs 4 to 6 and gives no gain.
    const Case cases[] = {
        {"a pirate of the ruler", 3, 3, {"Reputation Lost"}, 4, 6},
        {"a foreign smuggler", 2, 4, {"Reputation Lost", "Reputation Gained"}, 1, 3},
        {"a foreign officer", 4, 4, {"Reputation Lost"}, 4, 6},
        {"an independent", 4, 0, {}, 0, 0},
        {"a xeno", 50, 50, {}, 0, 0},
        {"an unknown kind", 9, 4, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases have moved these standings, so both start again from 20, in the save and
        // on the map.
        standing(map, 3, 20);
        standing(map, 4, 20);
        const int enemy = addEnemy(c.faction);
        Fight fight;
        fight.aiType = c.aiType;
        fight.faction = c.faction;
        fight.resType = 5;  // released: no orders beside Leave
        addPending(fight, enemy);
        // Only factions 3 and 4 have a loss to measure here. For the others the value stays 0 and
        // is not used, as their upper bound is 0.
        const int before = c.faction == 3 || c.faction == 4 ? rep(c.faction) : 0;
        const int xeno = score(39);
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> lines;
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            // Searching backwards from position 0 can match only at the start of the title, so
            // this picks the titles that begin with the word.
            if (row->getTitle().rfind("Reputation", 0) == 0) {
                lines.push_back(row->getTitle());
            }
        }
        EXPECT_EQ(lines, c.lines);
        if (c.enemyLossHigh > 0) {
            EXPECT_GE(before - rep(c.faction), c.enemyLossLow);
            EXPECT_LE(before - rep(c.faction), c.enemyLossHigh);
        }
        // Score type 39 goes up by one for a beaten ship of faction 50 and stays as it was for the
        // others.
        EXPECT_EQ(score(39) - xeno, c.faction == 50 ? 1 : 0);
        exec("DELETE FROM GameCombatPending; DELETE FROM GameState;");
        director->popToRootScene();
        tick(0.5f);
    }
}

// Every defeat's result type on its own fixture; the screen is reopened
// after a commit before it is left, and nothing is written twice.
TEST_F(CombatResultTest, EachDefeatTakesEffectOnceEvenWhenReopened)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The probe is a query whose value is read three times: before the defeat, after it and after
    // the reopening. The first two should differ, the last two must agree.
    struct Case {
        const char* name;
        int resType;
        std::string setup;
        std::string firstLine;
        std::string probe;  // a value the defeat changes
    };
    const std::string s = std::to_string(ship);
    // Each setup gives the outcome something to work on: cargo to loot, a captain with 10 health
    // left, a hull at 0. The probe then reads just that value, or the turn, standing or defeat
    // score where nothing has to be prepared.
    const Case cases[] = {
        {"loot", 1, "INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + s + ", 3, 7, 90);",
         "Looted", "SELECT COUNT(*) FROM ShipCargo WHERE gameShipId = " + s + ";"},
        {"search", 2, "", "Protected by Edict",
         "SELECT COUNT(*) FROM GameScore WHERE scoreType = 17;"},
        {"prison", 3, "", "Prison", "SELECT turn FROM GameData;"},
        {"execution", 4, "", "Executed", "SELECT scoreValue FROM GameScore WHERE scoreType = 17;"},
        {"captain killed", 5, "UPDATE Character SET health = 10 WHERE _id = " + std::to_string(captainId) + ";",
         "Captain Killed", "SELECT health FROM Character WHERE _id = " + std::to_string(captainId) + ";"},
        {"disgraced", 6, "", "Disgraced", "SELECT rep FROM CharacterRank WHERE factionId = 4;"},
        {"ship destroyed", 7, "UPDATE GameShip SET hull = 0 WHERE _id = " + s + ";", "Ship Destroyed",
         "SELECT hull FROM GameShip WHERE _id = " + s + ";"},
        {"reported", 8, "", "Reported", "SELECT rep FROM CharacterRank WHERE factionId = 4;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The search needs an edict of 2 to give its first line, Protected by Edict, and prison
        // starts from a standing of 0. The other cases use 20 without an edict.
        standing(map, 4, c.resType == 3 ? 0 : 20, c.resType == 2 ? 2 : 0);
        if (!c.setup.empty()) {
            exec(c.setup);
        }
        // Called after the setup, so that the map's picture of the ship has the new cargo or hull.
        map->setUpShipFigure(false);
        const int enemy = addEnemy(4);
        Fight fight;
        fight.state = 1;
        // With state 1 the result type picks the kind of defeat, from 1 for looting to 8 for being
        // reported.
        fight.resType = c.resType;
        fight.aiType = 4;
        const int id = addPending(fight, enemy);
        const int probeBefore = sql(c.probe);
        const int defeatsBefore = score(17);
        serve(map);
        auto* screen = shown<KVCombatResolutionDefeat>();
        ASSERT_NE(screen, nullptr);
        ASSERT_GE(screen->getRows()->count(), 2u);
        EXPECT_EQ(titles(screen)[0], "Depart");
        EXPECT_EQ(titles(screen)[1], c.firstLine);
        const int probeAfter = sql(c.probe);
        // The search and the execution probe rows of the defeat score itself. That score is
        // measured for every case just below, so they are left out of this comparison.
        if (c.resType != 2 && c.resType != 4) {
            EXPECT_NE(probeAfter, probeBefore) << "the defeat took effect";
        }
        // One defeat is counted per fight; the difference is used because the score grows from
        // case to case.
        EXPECT_EQ(score(17), defeatsBefore + 1);

        // Something commits while the screen is up, and the game is reopened
        // on the same row: the router shows the defeat again.
        map->commitSaveTransaction();
        // The screen is popped without Depart, so its row is still pending and the map serves it
        // again during the following seconds.
        director->popScene();
        tick(1.5f);
        auto* again = shown<KVCombatResolutionDefeat>();
        ASSERT_NE(again, nullptr) << "the row is served again";
        // The second screen must know from the save that the outcome has been applied. Otherwise
        // prison would add its turns again and the defeat would be counted twice.
        EXPECT_TRUE(again->wasAlreadySettled());
        EXPECT_EQ(sql(c.probe), probeAfter) << "nothing applied twice";
        EXPECT_EQ(score(17), defeatsBefore + 1);

        // Only the proper exit removes the row. The probe is then read from the committed save and
        // must still hold the value from the first opening.
        touchRow(again, "Depart");
        tick(1.0f);
        EXPECT_TRUE(onMap());
        EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 0);
        EXPECT_EQ(committedInt(c.probe), probeAfter);
    }
}

TEST_F(CombatResultTest, APermadeathDeathEndsTheGameWithoutClosingTheFight)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The mode is set in the save and on the game data the map has already loaded; the row alone
    // would not change the loaded object.
    exec("UPDATE GameConfig SET defeatMode = 2;");
    map->getGameData()->setDefeatMode(2);
    const int enemy = addEnemy(4);
    Fight fight;
    // State 4 also leads to the defeat screen, and its summary speaks of a surrender. Together
    // with result type 7 and the defeat mode set above it ends the game.
    fight.state = 4;
    fight.resType = 7;
    const int id = addPending(fight, enemy);
    serve(map);
    auto* screen = shown<KVCombatResolutionDefeat>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isGameOver());
    EXPECT_NE(screen->getSummaryText().find("surrender"), std::string::npos);
    EXPECT_NE(screen->getSummaryText().find("\nGAME OVER!"), std::string::npos);
    // The screen is left by the back key here, not by a row of the list.
    pressBack();
    tick(1.0f);
    EXPECT_TRUE(onMap());
    // The pending row is gone from the committed save while the enemy's ship is still there; after
    // the ordinary victory above, the ship was removed as well.
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 0);
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(enemy) + ";"), 1)
        << "the fight's other rows stay";
}

// The common exit as a table: what goes and what stays (another pending
// fight keeps its row; no ship effect outlives a fight).
TEST_F(CombatResultTest, TheFinishDeletesThisFightsRowsAndEveryEffect)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        bool withStep;
        bool stepGone;
        int zoneOpened;  // -1: none
    };
    // The zone is the one expected to open after the screen is left. With the step deleted in the
    // meantime nothing opens, just as if the fight had none.
    const Case cases[] = {
        {"no mission step", false, false, -1},
        {"a mission step", true, false, 77},
        {"a mission step since deleted", true, true, -1},
    };
    const std::string s = std::to_string(ship);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        missionRuns.clear();
        const int other = addEnemy(6);
        // This fight is added first on purpose: the queue serves the newest row, so the fight
        // under test opens before it and this one is still waiting when that is left.
        addPending(Fight{}, other);  // a second fight still pending
        const int enemy = addEnemy(4);
        // Three ships carry an effect: the own ship, the enemy and the ship of the other fight.
        // The last shows that effects are cleared beyond the two that fought.
        exec("INSERT INTO GameShipEffect (gameShipId, effectType, activeTurns) VALUES (" + s + ", 1, 3), (" +
             std::to_string(enemy) + ", 1, 3), (" + std::to_string(other) + ", 1, 3);");
        // Other craft in the save would spoil the sums checked after the fight.
        exec("DELETE FROM GameSmallCraft;");
        const std::string craftType = std::to_string(sql("SELECT MIN(_id) FROM data.SmallCraft;"));
        // The three craft are one launched with maintenance 10, one launched at 100 and one that
        // stayed aboard with 10.
        exec("INSERT INTO GameSmallCraft (gameShipId, smallCraftTypeId, craftLaunched, craftMaintenance, "
             "gameCharacterId, actionPoints) VALUES (" + s + ", " + craftType + ", 1, 10, 0, 4), (" + s + ", " +
             craftType + ", 1, 100, 0, 4), (" + s + ", " + craftType + ", 0, 10, 0, 0);");
        Fight fight;
        int stepId = 0;
        if (c.withStep) {
            // The step starts with action 7 and zone 77. Opening the victory is expected to turn
            // the action into 13, and leaving it to open that zone.
            exec("INSERT INTO GameMissionStep (missionActionId, mapZoneId) VALUES (7, 77);");
            stepId = sql("SELECT MAX(_id) FROM GameMissionStep;");
            fight.missionStep = stepId;
        }
        fight.resType = 5;
        const int id = addPending(fight, enemy);
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        if (c.withStep) {
            EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(stepId) + ";"), 13);
            EXPECT_TRUE(offers(screen, "Mission Victory!"));
        }
        // The step vanishes while the screen is up, so the exit has to find out for itself that
        // there is no longer anything to open.
        if (c.stepGone) {
            exec("DELETE FROM GameMissionStep WHERE _id = " + std::to_string(stepId) + ";");
        }
        leaveScreen(screen);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId IN (" + s + ", " + std::to_string(enemy) +
                      ");"),
                  0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShipEffect;"), 0) << "every ship effect ends with the fight";
        // The launched craft at 10 rises to 11, the one at 100 stays at its limit and the one not
        // launched keeps 10: 121 in all.
        EXPECT_EQ(sql("SELECT SUM(craftMaintenance) FROM GameSmallCraft;"), 11 + 100 + 10);
        // The two launched craft came in with 4 action points each. A sum of 0 means that no craft
        // is still out and no points are left over.
        EXPECT_EQ(sql("SELECT SUM(craftLaunched) + SUM(actionPoints) FROM GameSmallCraft;"), 0);
        if (c.zoneOpened >= 0) {
            // Exactly one run is opened, with the zone and id of this fight's step, although
            // another fight is still pending.
            ASSERT_EQ(missionRuns.size(), 1u);
            EXPECT_EQ(missionRuns[0], std::make_pair(c.zoneOpened, stepId));
        } else {
            EXPECT_TRUE(missionRuns.empty());
        }
        // The mission step's screen is left, and the router serves the other
        // fight; it is closed as well, and the map comes back.
        for (int step = 0; step < 4 && !onMap(); ++step) {
            // After a mission step the running scene is the recorded run's empty layer, so no
            // victory is found and the scene is popped; then the other fight appears and is left
            // by its row. The bound of four rounds makes a screen that does not close fail the
            // check below instead of looping for ever.
            if (auto* next = shown<KVCombatResolutionVictory>()) {
                leaveScreen(next);
            } else {
                director->popScene();
                tick(1.5f);
            }
        }
        EXPECT_TRUE(onMap());
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0);
        exec("DELETE FROM GameShipEffect;");
    }
}

// A fight won for a mission step far from any landed zone: the line that
// tells of the mission's victory carries its icon, though the zone's sheet
// was never loaded.
TEST_F(CombatResultTest, TheMissionVictoryLineHasItsIconOutsideAZone)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    exec("INSERT INTO GameMissionStep (missionActionId, mapZoneId) VALUES (7, 77);");
    Fight fight;
    // The step just inserted has the highest id, and the fight is tied to it so that the victory
    // adds its mission line.
    fight.missionStep = sql("SELECT MAX(_id) FROM GameMissionStep;");
    addPending(fight, addEnemy(4));
    serve(map);
    auto* screen = shown<KVCombatResolutionVictory>();
    ASSERT_NE(screen, nullptr);
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // This is the condition the test rests on: with the zone's sheet already loaded, a present
    // icon would prove nothing.
    EXPECT_EQ(frames->getLoadedFileNames().count("sheets/zonebatch.plist"), 0u);
    bool found = false;
    sg::SGArray* rows = screen->getRows();
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
        if (row->getTitle() == "Mission Victory!") {
            found = true;
            EXPECT_TRUE(frames->hasSpriteFrame(row->getIcon().c_str())) << row->getIcon();
        }
    }
    // Without this the test would also pass if the line were missing and no icon had been looked
    // at.
    EXPECT_TRUE(found);
    leaveScreen(screen);
}

// Every character effect ends with a crew fight: its fighters', those of the
// fallen and fled who hold no row any more, and any other left in the save.
TEST_F(CombatResultTest, ACrewFightsFinishTakesEveryCharacterEffect)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    // Both fights are written as ship fights and turned into crew fights by combatType 2. They
    // share one enemy ship, which must outlast the first fight's end.
    const int crewFight = addPending(Fight{}, enemy);
    exec("UPDATE GameCombatPending SET combatType = 2 WHERE _id = " + std::to_string(crewFight) + ";");
    const int otherFight = addPending(Fight{}, enemy);
    exec("UPDATE GameCombatPending SET combatType = 2 WHERE _id = " + std::to_string(otherFight) + ";");
    const int fighter = captainId;
    const int bystander = addMember(ship, 3, "Bystander");
    // The captain fights in the first fight and the bystander in the second, so the exit has one
    // combatant row to delete and one to leave alone.
    exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, gameCharacterId, characterPlayerId) VALUES (" +
         std::to_string(crewFight) + ", " + std::to_string(fighter) + ", -1), (" + std::to_string(otherFight) + ", " +
         std::to_string(bystander) + ", -1);");
    // This member has an effect but no combatant row. An exit that went only through the fight's
    // combatants would miss him.
    const int fallen = addMember(ship, 3, "Fallen");
    exec("INSERT INTO CharacterEffect (gameCharacterId, effectType, activeTurns) VALUES (" + std::to_string(fighter) +
         ", 1, 2), (" + std::to_string(bystander) + ", 1, 2), (" + std::to_string(fallen) + ", 1502, 20);");

    // A result screen of the crew fight, as the crew screens hold it.
    KVCombatDelegate delegate;
    delegate.setCombatPendingId(crewFight);
    delegate.setCombatPending(gamedb::readGameCombatPendingById(*databases().save, crewFight));
    auto* screen = KVCombatResolutionVictory::create(&delegate, map, 5);
    ASSERT_NE(screen, nullptr);
    sg::SGScene* over = sg::SGScene::create();
    over->addChild(screen);
    // The screen gets a scene of its own above the map, so that leaving it has a scene to pop and
    // the map to return to.
    director->pushScene(over);
    tick(0.5f);
    leaveScreen(screen);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatCharacter WHERE gameCombatPendingId = " + std::to_string(crewFight) +
                  ";"),
              0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CharacterEffect WHERE gameCharacterId = " + std::to_string(fighter) + ";"), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CharacterEffect;"), 0) << "the fallen and every other effect go too";
    // Effects go for everyone, but combatant rows go only with their own fight: the bystander's is
    // the one that remains.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatCharacter;"), 1) << "the other fight keeps its combatants";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(enemy) + ";"), 1)
        << "a crew fight leaves the ships alone";
}

}  // namespace

namespace {

// The win or loss block plays once, over a bare screen, and the panels come
// back when its scene is left.
TEST_F(CombatResultTest, TheOutcomeBlockPlaysOnceOverABareScreen)
{
    std::vector<int> played;
    std::vector<bool> bare;
    KVLayerCommandList* host = nullptr;
    // The maker notes the block, the screen it plays over and whether orders and tabs are hidden
    // at that very moment. It returns an empty layer, so the block stays up until the test pops
    // it.
    KVBlockPlayerOpener::setMaker([&](KVMapGameActivity* activity, int blockId, KVECharacterRankModel*,
                                      KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
        played.push_back(blockId);
        host = dynamic_cast<KVLayerCommandList*>(activity);
        bare.push_back(host != nullptr && !host->getOrdersPage()->isVisible() && !host->getTabMenu()->isVisible());
        return sg::SGLayer::create();
    });
    // The hull is at 0 from the start, so that the loss block's repair can be seen at the end as a
    // value above 0.
    exec("UPDATE GameShip SET hull = 0 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);

    // Block 133 makes the beaten ship count as destroyed and is counted.
    Fight won;
    won.winBlock = 133;
    addPending(won, addEnemy(4));
    serve(map);
    // The running scene now belongs to the block, so shown() would not find the victory beneath
    // it; the pointer noted by the maker is used.
    auto* victory = dynamic_cast<KVCombatResolutionVictory*>(host);
    ASSERT_NE(victory, nullptr) << "the block played over the victory";
    EXPECT_EQ(played, std::vector<int>{133});
    EXPECT_EQ(bare, std::vector<bool>{true}) << "bare while the block plays";
    EXPECT_EQ(score(121), 1);
    // The fight was entered with result type 2. The block turned the one in memory into 1, which
    // is why Salvage is offered and not the orders for a disabled ship.
    EXPECT_EQ(victory->pending()->getResTypeId(), 1);
    EXPECT_TRUE(offers(victory, "Salvage")) << "the wreck's orders";
    director->popScene();
    tick(1.0f);
    EXPECT_TRUE(victory->getOrdersPage()->isVisible());
    EXPECT_TRUE(victory->getTabMenu()->isVisible());
    // Coming back to the screen must not start the block again, so the count is looked at after
    // the pop.
    EXPECT_EQ(played.size(), 1u) << "played once";
    leaveScreen(victory);
    ASSERT_TRUE(onMap());

    // A loss block 555/3 turns the defeat into prison and patches the hull.
    Fight lost;
    lost.state = 1;
    // Result type 7 alone would give Ship Destroyed as the first line; with the loss block the
    // screen shows Prison instead.
    lost.resType = 7;
    lost.lossBlock = 2400;
    const int id = addPending(lost, addEnemy(4));
    const int turn = sql("SELECT turn FROM GameData;");
    serve(map);
    auto* defeat = dynamic_cast<KVCombatResolutionDefeat*>(host);
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(played, (std::vector<int>{133, 2400}));
    EXPECT_EQ(bare, (std::vector<bool>{true, true}));
    EXPECT_EQ(titles(defeat)[1], "Prison");
    // The prison term is applied to the save, not just named in the list: the turn moves on by at
    // least 520.
    EXPECT_GE(sql("SELECT turn FROM GameData;") - turn, 520);
    EXPECT_GT(sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 0);
    // Here the changed outcome lives only on the screen; the saved row still says 7, as it was
    // entered.
    EXPECT_EQ(sql("SELECT resTypeId FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 7)
        << "the row keeps its own result type";
    director->popScene();
    tick(1.0f);
    EXPECT_TRUE(defeat->getOrdersPage()->isVisible());
    EXPECT_EQ(played.size(), 2u);
    // The maker refers to locals of this test, so it is taken out before they end.
    KVBlockPlayerOpener::setMaker({});
}

// Some of a win block's tests write: code 109 counts score 121 each time the
// block is tested. The block of one victory is tested once, whatever asks:
// the victory's own steps, the block player that plays it, and the victory
// made again from the save before the block has played.
TEST_F(CombatResultTest, AWinBlocksWritingTestRunsOncePerVictory)
{
    constexpr int kCountingBlock = 99133;
    exec("DELETE FROM data.Block2 WHERE _id = " + std::to_string(kCountingBlock) + ";");
    // The copy takes over whatever columns the table has, so only the ones that matter here need
    // to be named. Block 133 itself stays as it is.
    exec("CREATE TEMP TABLE counting AS SELECT * FROM data.Block2 WHERE _id = 133;");
    // The counting code becomes the block's first test, and its event and earlier dialog are
    // blanked, so that the score shows how often the block was tested.
    exec("UPDATE counting SET _id = " + std::to_string(kCountingBlock) +
         ", preCode1 = 109, preCodeArg1 = 0, eventType = '', eventId = 0, preDialogId = 0;");
    exec("INSERT INTO data.Block2 SELECT * FROM counting; DROP TABLE counting;");
    exec("UPDATE GameShip SET hull = 0 WHERE _id = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);

    // The story's own player plays the block over the victory.
    KVBlockPlayer::registerOpener();
    Fight won;
    won.winBlock = kCountingBlock;
    addPending(won, addEnemy(4));
    serve(map);
    auto* victory = shown<KVCombatResolutionVictory>();
    ASSERT_NE(victory, nullptr);
    tick(1.0f);
    // A second test, by the screen or by the player, would make this 2.
    EXPECT_EQ(score(121), 1) << "tested once by the victory, played as tested";
    EXPECT_TRUE(victory->getOrdersPage()->isVisible()) << "the block has played";
    leaveScreen(victory);
    ASSERT_TRUE(onMap());

    // A victory made again from the save before its block has played (a
    // player that leaves no mark) tests it no more.
    int played = 0;
    KVCombatResolutionVictory* host = nullptr;
    // From here a plain layer takes the player's place. It records nothing in the save, so the
    // block counts as not yet played when the victory is made again.
    KVBlockPlayerOpener::setMaker([&](KVMapGameActivity* activity, int, KVECharacterRankModel*,
                                      KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
        ++played;
        host = dynamic_cast<KVCombatResolutionVictory*>(activity);
        return sg::SGLayer::create();
    });
    addPending(won, addEnemy(4));
    serve(map);
    ASSERT_NE(host, nullptr) << "the block played over the victory";
    EXPECT_EQ(played, 1);
    EXPECT_EQ(score(121), 2) << "the second victory's one test";
    // The first pop leaves the block's layer, the second the victory. As Leave was not pressed,
    // the pending row stays and the map serves it once more.
    director->popScene();
    tick(1.0f);
    director->popScene();
    tick(1.5f);
    // The maker ran again because the block is still due, while the score stays at 2: playing may
    // repeat, testing may not.
    ASSERT_EQ(played, 2) << "the fight is served again, its block still due";
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->wasAlreadySettled());
    EXPECT_EQ(score(121), 2) << "and not tested again";
    director->popScene();
    tick(1.0f);
    leaveScreen(host);
    KVBlockPlayerOpener::setMaker({});
}

}  // namespace

namespace {

TEST_F(CombatResultTest, TheDefeatsReportTabsListTheShipAndCrewAsTheyStand)
{
    const std::string s = std::to_string(ship);
    // Three compartments are needed: one at 60 damage, one at 59 and at least one undamaged that
    // must appear in neither list.
    ASSERT_GE(sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";"), 3);
    exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE gameShipId = " + s + ";");
    const int first = sql("SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 60 WHERE _id = " + std::to_string(first) + ";");
    // The second compartment is taken as the next id, so the ids of the ship's compartments have
    // to follow one another here.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 59 WHERE _id = " + std::to_string(first + 1) + ";");
    // Thresholds are absolute: 50 health is not wounded, 49 spirit is low.
    const int hand = sql("SELECT MIN(_id) FROM Character WHERE _id <> " + std::to_string(captainId) +
                         " AND _id IN (SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " + s + ");");
    // This hand sits right on the edge of both rules: 50 health gives no mention of a wound, 49
    // spirit makes him demoralized only.
    exec("UPDATE Character SET health = 50, spirit = 49 WHERE _id = " + std::to_string(hand) + ";");
    // The captain is below 50 in both, so a single line must name both conditions instead of one
    // line for each.
    exec("UPDATE Character SET health = 49, spirit = 49 WHERE _id = " + std::to_string(captainId) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // An empty log is needed to see the line that replaces it.
    map->combatLog.clear();
    Fight fight;
    fight.state = 1;
    fight.resType = 99;  // no outcome of its own
    addPending(fight, addEnemy(4));
    serve(map);
    auto* screen = shown<KVCombatResolutionDefeat>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(titles(screen), std::vector<std::string>{"Depart"}) << "an unknown result type adds no line";

    touchTab(screen, 4);
    EXPECT_EQ(screen->getReportLines(),
              (std::vector<std::string>{"Ship Combat Log", "No log entries to report, Captain!"}));

    touchTab(screen, 2);
    std::vector<std::string> lines = screen->getReportLines();
    // The lambda holds a reference to the lines, so after another tab's report is assigned it
    // counts in that one.
    auto count = [&lines](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&part](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // The border lies at 60: that damage makes a component non-functional, while 59 leaves it
    // functional but damaged.
    EXPECT_EQ(count("is non-functional with 60% damage."), 1);
    EXPECT_EQ(count("is functional but 59% damaged."), 1);
    // Both wordings are looked for, so an undamaged compartment would be noticed whichever list it
    // slipped into.
    EXPECT_EQ(count(" with 0% damage") + count(" but 0% damaged"), 0) << "an undamaged part is in neither list";
    EXPECT_EQ(lines.front(), "Components Destroyed");

    touchTab(screen, 3);
    lines = screen->getReportLines();
    EXPECT_EQ(lines.front(), "Log Entries");
    EXPECT_EQ(count("Captain Vale is wounded and demoralized with 49 HP and 49 MP."), 1);
    EXPECT_EQ(count("is demoralized, and has 49 MP."), 1);
    EXPECT_EQ(count("is wounded, and has"), 0);
    // The word for an empty section may not follow when the section has members in it.
    EXPECT_EQ(lines.back().find("None"), std::string::npos) << "no None after listed members";

    touchTab(screen, 1);
    EXPECT_TRUE(screen->getOrdersPage()->isVisible());
    EXPECT_TRUE(screen->getHoverLayer()->isVisible());
}

}  // namespace

namespace {

// A search seizes what the enemy's faction does not permit; the Coalition
// (faction 12, whatever the row of our standing with it) honours the
// permits of its member factions 1 to 9. Prison gives back standing that
// stays written.
TEST_F(CombatResultTest, SearchesFollowThePermitsAndPrisonWritesTheStandingItGivesBack)
{
    setRep(1, 0);
    setRep(12, 0);
    // The test needs a rank row whose id is not its faction number. If both were 12, a lookup by
    // id would find the right row by chance.
    ASSERT_NE(sql("SELECT _id FROM CharacterRank WHERE factionId = 12;"), 12);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::string s = std::to_string(ship);
    struct Case {
        const char* name;
        int faction;
        int memberPermit;
        std::vector<std::string> lines;
        int cargoLeft;  // of resource 51, which needs permit 1
    };
    // Resource 51 needs permit 1. With faction 1 granting it, the Coalition's search leaves all 4
    // units; without it they are seized. In the third case faction 1's permit does not help
    // against faction 4, so the cargo goes there too.
    const Case cases[] = {
        {"the Coalition with a member's permit", 12, 1, {"Crew Morale and Experience"}, 4},
        {"the Coalition without one", 12, 0, {"Illegal Cargo Seized"}, 0},
        {"a faction without our permit", 4, 1, {"Illegal Cargo Seized", "Protected by Trade Permit"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ShipCargo WHERE gameShipId = " + s + ";");
        // Next to the 4 units that need a permit the hold gets 3 of cargo 1, which no search in
        // this table may touch.
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + s + ", 51, 4, 100), (" +
             s + ", 1, 3, 50);");
        exec("UPDATE CharacterRank SET permit = " + std::to_string(c.memberPermit) + " WHERE factionId = 1;");
        // The member's permit is set in the save and on the map's rank, so both say the same when
        // the screen looks for it.
        map->getCharacterRank(1)->setPermit(c.memberPermit);
        // This also sets the searching faction's own permit to 0, so any protection has to come
        // from faction 1.
        standing(map, c.faction, 20);
        map->setUpShipFigure(false);
        Fight fight;
        fight.state = 1;
        fight.resType = 2;
        addPending(fight, addEnemy(c.faction));
        serve(map);
        auto* screen = shown<KVCombatResolutionDefeat>();
        ASSERT_NE(screen, nullptr);
        std::vector<std::string> lines = titles(screen);
        // The first row is Depart; the rest are the lines of the outcome.
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + s + " AND cargoTypeId = 51;"),
                  c.cargoLeft);
        EXPECT_EQ(sql("SELECT SUM(cargoCount) FROM ShipCargo WHERE gameShipId = " + s + " AND cargoTypeId = 1;"), 3);
        touchRow(screen, "Depart");
        tick(1.0f);
        ASSERT_TRUE(onMap());
    }

    // The lowest starting point makes room for the standing that prison gives back.
    standing(map, 4, -100);
    const int turn = sql("SELECT turn FROM GameData;");
    Fight fight;
    fight.state = 1;
    fight.resType = 3;
    addPending(fight, addEnemy(4));
    serve(map);
    auto* screen = shown<KVCombatResolutionDefeat>();
    ASSERT_NE(screen, nullptr);
    const int served = sql("SELECT turn FROM GameData;") - turn;
    // The term is a roll, so its whole range is accepted: from 521 to 820 turns.
    EXPECT_GE(served, 521);
    EXPECT_LE(served, 820);
    // Five back for every fifty turns while below -30.
    EXPECT_GT(rep(4), -100);
    // By that rule 521 turns hold ten full fifties and lift -100 to -50, and fourteen steps reach
    // -30, where it stops. Whatever the roll, the gain is a multiple of 5.
    EXPECT_EQ((rep(4) + 100) % 5, 0);
    touchRow(screen, "Depart");
    tick(1.0f);
    // The standing given back must also be in the committed save once the screen is left, not just
    // on the map's rank.
    EXPECT_EQ(committedInt("SELECT rep FROM CharacterRank WHERE factionId = 4;"), rep(4));
}

}  // namespace

namespace {

// A Trade Alliance lends its ally's permit, at most 3, against looting.
TEST_F(CombatResultTest, ATradeAlliesPermitGuardsTheHoldFromLooting)
{
    setRep(5, 0);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::string s = std::to_string(ship);
    // The conflict row of type 6 joins faction 5, whose permit is tested, with faction 4, to which
    // the looters belong.
    exec("INSERT INTO GameConflict (factionId, factionId2, conflictType) VALUES (5, 4, 6);");
    struct Case {
        const char* name;
        int allyPermit;
        std::string firstLine;
        int cargoLeft;
    };
    // With 5 counted as 3 the ally's permit still covers the cargo and all 6 units stay; with 1 it
    // does not, and the hold is emptied.
    const Case cases[] = {
        {"an ally's permit of 5 counts as 3", 5, "Protected by Trade Alliance", 6},
        {"an ally's permit of 1 is not enough", 1, "Looted", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ShipCargo WHERE gameShipId = " + s + ";");
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + s + ", 1, 6, 60);");
        // Our own permit with faction 4 is set to 0 here, so nothing but the alliance can protect
        // the hold.
        standing(map, 4, 20);
        exec("UPDATE CharacterRank SET permit = " + std::to_string(c.allyPermit) + " WHERE factionId = 5;");
        map->getCharacterRank(5)->setPermit(c.allyPermit);
        // The hold was filled after the map opened, so the ship is set up again before it is
        // looted.
        map->setUpShipFigure(false);
        Fight fight;
        fight.state = 1;
        fight.resType = 1;
        addPending(fight, addEnemy(4));
        serve(map);
        auto* screen = shown<KVCombatResolutionDefeat>();
        ASSERT_NE(screen, nullptr);
        ASSERT_GE(titles(screen).size(), 2u);
        EXPECT_EQ(titles(screen)[1], c.firstLine);
        // An emptied hold has no rows to add up, and IFNULL makes that the expected 0.
        EXPECT_EQ(sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + s + ";"), c.cargoLeft);
        touchRow(screen, "Depart");
        tick(1.0f);
        ASSERT_TRUE(onMap());
    }
}

}  // namespace

namespace {

// More orders than the panel shows, on the mouse as the window reports it: a
// drag past the top, let go where the pointer then rests (a hover begins
// while the list still coasts), springs back so that "Leave" heads the list;
// a notch of the wheel takes the list down and the next one back up to it.
TEST_F(CombatResultTest, TheOrdersScrollBackToLeaveByWheelAndByDrag)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    setRandomState(5);
    const int enemy = addEnemy(4);
    // Cargo aboard adds Loot Cargo to the list, which helps it to outgrow the panel.
    exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + std::to_string(enemy) +
         ", 3, 12, 400);");
    Fight fight;
    addPending(fight, enemy);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictory>();
    ASSERT_NE(screen, nullptr);
    sg::extension::SGTableView* table = screen->getTableView();
    // A list that fits would have nothing to scroll, and the checks below would say little.
    ASSERT_GT(table->getContentSize().height, table->getViewSize().height) << "the orders overflow the panel";
    // The smallest offset is the resting place with the first row on top. A value below it means
    // the list was pulled past its top, a larger one that later rows are in view.
    const float top = table->minContainerOffset().y;
    ASSERT_FLOAT_EQ(table->getContentOffset().y, top) << "the list opens with Leave on top";
    const sg::SGRect view = table->getViewRect();
    const sg::SGPoint inside(view.getMidX(), view.getMidY());

    sgtest::PlayerMouse mouse;
    // The mouse keeps its own time in milliseconds, so it is moved on by one frame's length with
    // each frame drawn.
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            mouse.pass(kFrameSeconds * 1000.0);
            frame();
        }
    };
    mouse.moveTo(inside);
    frames(2);
    // Heights grow upwards, so ending 24 points lower pulls the list down, past its first row.
    // Frames run during the drag, so that the list follows the pointer as it moves.
    mouse.dragTo(sg::SGPoint(inside.x, inside.y - 24.0f), 12, [&] { frames(1); });
    EXPECT_LT(table->getContentOffset().y, top) << "the drag took the list past its top";
    // Ninety frames give the spring time to finish; the list must then rest exactly on its top and
    // not merely near it.
    frames(90);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top) << "the list springs back with Leave on top";

    mouse.restAt(inside);
    frames(2);
    // False turns the wheel down and true turns it up. One notch each way has to cancel out, so
    // the list ends exactly where it opened.
    mouse.wheel(false);
    frames(2);
    EXPECT_GT(table->getContentOffset().y, top) << "the wheel down shows later orders";
    mouse.wheel(true);
    frames(2);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, top) << "the wheel up brings Leave back on top";
}

}  // namespace
