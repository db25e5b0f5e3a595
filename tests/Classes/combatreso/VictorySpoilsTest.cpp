/*
 * Plays the orders and talents of the ship victory screen against a real save and checks what they
 * pay, cost and leave behind. The tests share one rhythm: write the conditions with SQL, bring the
 * map up to date, queue a fight, let the map serve it, take baselines, touch a row, then compare.
 * Baselines come after the screen opens because the fight's own result already moves standing and
 * experience. Most tests loop over a table of cases on one save, so each round resets what it
 * depends on and leaves its screen before the next. Three tests make the save refuse a step or
 * reopen the victory, and check that nothing is lost or paid twice.
 */
#include "Classes/combatreso/CombatResultFixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "db/gamedb/KVESavepoint.h"
#include "labels/SGLabelBMFont.h"

#include "rules/KVMoneyTexts.h"
#include "rules/KVResources.h"
#include "state/KVMapShipSprite.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"

namespace {

// What the victory's orders do with the beaten ship, touched as a player
// would on a real save: ransom, destroy and salvage, with the traits and
// components that change what they pay.
class VictorySpoilsTest : public resotest::CombatResultTest {
protected:
    void giveTrait(int memberId, int traitId)
    {
        // This writes only to the save. The tests that use it open the map or set up its ship
        // figure afterwards, so that the trait is there when the fight is served.
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
             std::to_string(memberId) + ", " + std::to_string(traitId) + ", 1);");
    }

    std::vector<int> hands()
    {
        std::vector<int> out;
        // Takes the lowest spacer id and the two that follow it, so the save must hold three
        // spacers with consecutive ids. The first is the one the screen's texts call Hand 0.
        const int first = sql("SELECT MIN(gameCharacterId) FROM GameCharacter WHERE crewTypeId = 3 AND gameShipId = " +
                              std::to_string(ship) + ";");
        for (int i = 0; i < 3; ++i) {
            out.push_back(first + i);
        }
        return out;
    }

    // What the wreck's intact parts are worth at the share, as the game
    // works it out.
    int wreckValue(int enemy, double share)
    {
        // Works out the expected payment separately from the screen, so it must follow the same
        // arithmetic step by step. It has to run before the order is touched, while the wreck's
        // parts are still as the fight left them.
        const int count = sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(enemy) + ";");
        const int first = sql("SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(enemy) + ";");
        int sum = 0;
        for (int i = 0; i < count; ++i) {
            // Picks the i-th compartment of this ship in id order. Stepping by offset rather than
            // by adding to the first id keeps gaps in the ids from mattering.
            const std::string where = " WHERE c._id = (SELECT _id FROM ShipDeckCompartment WHERE gameShipId = " +
                                      std::to_string(enemy) + " AND _id >= " + std::to_string(first) +
                                      " ORDER BY _id LIMIT 1 OFFSET " + std::to_string(i) + ")";
            const int cost = sql("SELECT s.installCost FROM ShipDeckCompartment c JOIN data.ShipComponent s ON s._id = "
                                 "c.shipComponentId" + where + ";");
            const int damage = sql("SELECT c.componentDamage FROM ShipDeckCompartment c" + where + ";");
            // A part at 100 damage or more adds nothing. The skip also keeps a figure above 100
            // from turning into a negative value.
            if (damage >= 100) {
                continue;
            }
            const auto intact = static_cast<float>((100.0 - damage) / 100.0);
            // Each part is cut down to whole credits before it is added. Two parts costing 1000 at
            // 30 damage and a share of 0.085 come to 59.5 each, so they count 59 + 59 = 118;
            // rounding the total once would give 119 and miss the payment by one.
            sum += static_cast<int>(static_cast<float>(cost) * intact * static_cast<float>(share));
        }
        return sum;
    }

    static std::string textOf(KVLayerCommandList* screen, const std::string& title)
    {
        // Looks for the first row with exactly this title and returns its body. A missing row and
        // a null list both give an empty text, so a search in the result then finds nothing. Where
        // several rows share a title, the topmost one counts.
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getTitle() == title) {
                return row->getBody();
            }
        }
        return "";
    }

    // Reads the save, not the map's game data in memory, so a payment shows here only once it has
    // been written.
    int money() { return sql("SELECT money FROM GameData;"); }

    // The victory over the enemy ship, its fight served by the map's queue.
    KVCombatResolutionVictory* openVictory(KVRegionMapScene* map, int enemy, int faction, int aiType)
    {
        // Queues the fight with the fixture's default result type and returns the screen now on
        // top, or null when that is not a ship victory; callers assert on it before use. Tests
        // that need the pending row's id or another result type build the Fight themselves.
        Fight fight;
        fight.faction = faction;
        fight.aiType = aiType;
        addPending(fight, enemy);
        serve(map);
        return shown<KVCombatResolutionVictory>();
    }
};

// The whole road: a beaten officer's ship destroyed, its wreck salvaged with
// a salvage bay and a Junker captain, the screen left and the save read.
TEST_F(VictorySpoilsTest, DestroyThenSalvageWithAJunkerCaptain)
{
    const std::string s = std::to_string(ship);
    setRep(5, 20);
    // All our parts are cleared before three are damaged at 30, 10 and 50, so the Junker repair
    // has a known choice. The three ids are taken as the lowest and the two after it.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE gameShipId = " + s + ";");
    const int first = sql("SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 30 WHERE _id = " + std::to_string(first) + ";");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 10 WHERE _id = " + std::to_string(first + 1) + ";");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 50 WHERE _id = " + std::to_string(first + 2) + ";");
    // The bay goes in undamaged, so the damage read from it after the salvage is all wear from
    // that one use.
    exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage) VALUES (" + s +
         ", 0, 2400, 0);");
    const int bay = sql("SELECT MAX(_id) FROM ShipDeckCompartment;");
    giveTrait(captainId, 186);
    exec("UPDATE GameCharacter SET skRepair = 20 WHERE gameCharacterId = " + std::to_string(captainId) + ";");
    // The beaten faction 4 stands in the first column of one row and in the second column of the
    // other. The order must find its ally 6 and its foe 5 from either side.
    exec("INSERT INTO GameConflict (factionId, factionId2, conflictType) VALUES (4, 6, 5), (5, 4, 4);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    Fight fight;
    fight.aiType = 4;
    fight.faction = 4;
    const int id = addPending(fight, enemy);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictory>();
    ASSERT_NE(screen, nullptr);
    // The baselines are taken once the screen is open, so standing already lost through the fight
    // itself is not counted against Destroy.
    const int enemyRep = rep(4);
    const int allyRep = rep(6);
    const int enemyOfEnemyRep = rep(5);

    touchRow(screen, "Destroy");
    EXPECT_TRUE(offers(screen, "Ship Destroyed"));
    EXPECT_GE(enemyRep - rep(4), 13);
    EXPECT_LE(enemyRep - rep(4), 24);
    EXPECT_GE(allyRep - rep(6), 6) << "the ally hears of it";
    EXPECT_LE(allyRep - rep(6), 10);
    EXPECT_GE(rep(5) - enemyOfEnemyRep, 5) << "the enemy's foe in a Solar War is pleased";
    EXPECT_LE(rep(5) - enemyOfEnemyRep, 8);
    // Result type 1 marks a ship that is now a wreck. That is why Ransom and Destroy go and
    // Salvage becomes available.
    EXPECT_EQ(screen->pending()->getResTypeId(), 1);
    EXPECT_FALSE(offers(screen, "Destroy"));
    EXPECT_FALSE(offers(screen, "Ransom"));
    // The second argument narrows the list to rows that can be touched. It is not enough for
    // Salvage to be shown; it has to be open to the player.
    const std::vector<std::string> enabled = titles(screen, true);
    ASSERT_NE(std::find(enabled.begin(), enabled.end(), "Salvage"), enabled.end()) << "the wreck can be salvaged";

    const int moneyBefore = money();
    // A second baseline is needed because Destroy has just lowered this standing; measured from
    // the first one, the salvage's loss would include both.
    const int repBeforeSalvage = rep(4);
    const int value = wreckValue(enemy, 0.085);
    touchRow(screen, "Salvage");
    EXPECT_FALSE(offers(screen, "Salvage")) << "salvaged once";
    EXPECT_GE(repBeforeSalvage - rep(4), 7);
    EXPECT_LE(repBeforeSalvage - rep(4), 12);
    // The bonus is 35 per cent of the salvage, cut to whole credits and then added: a value of 101
    // gives 35.35, so 35, and 136 is paid in all.
    const int bonus = static_cast<int>(static_cast<float>(value) * 0.35f);
    EXPECT_EQ(money() - moneyBefore, value + bonus);
    // The wear is drawn at random, so only its range is fixed here. The number read is then looked
    // for in the screen's text, which ties the told figure to the saved one.
    const int wear = sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(bay) + ";");
    EXPECT_GE(wear, 13);
    EXPECT_LE(wear, 24);
    EXPECT_EQ(textOf(screen, "Salvage Bay Activated").find("The activated component took " + std::to_string(wear)),
              textOf(screen, "Salvage Bay Activated").find("The activated"));
    const std::string junker = textOf(screen, "Junker Trait Repairs");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the sentence. The same idiom is used throughout these tests.
    EXPECT_EQ(junker.rfind("Captain Vale's Junker Trait repaired 30% of damage with the scrap (", 0), 0u) << junker;
    EXPECT_NE(junker.find(" by 20%, "), std::string::npos);
    EXPECT_NE(junker.find(" by 10%)."), std::string::npos);
    // The repairs add up to the 30 in the text: 20 off the first part leaves 10, and 10 off the
    // second leaves 0. The third and worst part keeps its 50 because two parts have already been
    // mended.
    EXPECT_EQ(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(first) + ";"), 10);
    EXPECT_EQ(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(first + 1) + ";"), 0);
    EXPECT_EQ(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(first + 2) + ";"), 50)
        << "two components at most";

    touchRow(screen, "Leave");
    tick(1.0f);
    ASSERT_TRUE(onMap());
    // After Leave the same facts are read again as committed rows: the fight is closed, and the
    // money, repair and standing have all been kept.
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 0);
    EXPECT_EQ(committedInt("SELECT money FROM GameData;"), moneyBefore + value + bonus);
    EXPECT_EQ(committedInt("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(first) + ";"),
              10);
    EXPECT_EQ(committedInt("SELECT rep FROM CharacterRank WHERE factionId = 4;"), rep(4));
}

// The salvage of an ordinary wreck, one row per bonus.
// A finish the save refuses has the game made again from the save, which
// tells why in a box over the map: the fight's row is kept, and once the save
// takes writes the box's Continue lets the map serve the fight again, whose
// Leave closes it.
TEST_F(VictorySpoilsTest, ARefusedFinishHasTheFightServedAgainFromTheSave)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    Fight fight;
    fight.aiType = 4;
    fight.faction = 4;
    const int id = addPending(fight, enemy);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictory>();
    ASSERT_NE(screen, nullptr);
    // The trigger makes SQLite abort the delete that closes the fight and report the given
    // message. Everything up to that delete still works, so the failure falls exactly on the
    // finish.
    exec("CREATE TEMP TRIGGER refuse_finish BEFORE DELETE ON GameCombatPending BEGIN SELECT RAISE(ABORT, "
         "'disk full'); END;");
    leaveScreen(screen);
    KVRegionMapScene* again = mapInPlay();
    // Only the addresses are compared. The old map and its screen went with the play that was
    // undone, so from here the test works through newly fetched pointers.
    ASSERT_NE(again, map) << "the game was made again";
    // The box joins the game's own sentence to the message raised in the trigger, which shows that
    // the reason reached the player unchanged.
    EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "disk full");
    EXPECT_EQ(shown<KVCombatResolutionVictory>(), nullptr) << "the report went with its play";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 1);

    // The trigger has to go before the box is closed. Otherwise the fight would be served again
    // and its Leave refused a second time.
    exec("DROP TRIGGER refuse_finish;");
    ASSERT_TRUE(closeUndoneBox());
    tick(4.0f);
    screen = shown<KVCombatResolutionVictory>();
    ASSERT_NE(screen, nullptr) << "the map serves the fight again";
    leaveScreen(screen);
    tick(1.0f);
    EXPECT_TRUE(onMap());
    // The same row that survived the refused finish is deleted by the second one, so the fight is
    // not left in the queue to be served a third time.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 0);
}

// An order of the victory the save refuses (the ship destroyed, a prize
// claimed before a court) has the game made again from the save: the
// victory's screen goes, the box says why, and the fight's row, the beaten
// ship, the money, the standing and the talent are as the save holds them;
// once the box is closed the map serves the fight again, whose victory
// offers the beaten ship to ransom or destroy again, not its wreck to
// salvage.
TEST_F(VictorySpoilsTest, ARefusedOrderHasTheGameMadeAgainWithTheBeatenShipStillToTake)
{
    setRep(5, 20);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int regionId = sql("SELECT regionId FROM map.MapQuadrant WHERE _id = " + std::to_string(quadrantId) + ";");
    // Faction 5's existing zones in the region pass to faction 3, so the zone added next is the
    // only place there that can serve as its court.
    exec("UPDATE map.MapZone SET factionId = 3 WHERE factionId = 5 AND planetId IN (SELECT _id FROM map.MapPlanet "
         "WHERE regionId = " + std::to_string(regionId) + ");");
    addZone(1, 1, 5, 2, 3);
    exec("UPDATE CharacterRank SET rank = 5 WHERE factionId = 5;");
    // A last use at turn -1000 lies far enough back for the talent to be ready. The other tests
    // use the same value, and finding it unchanged later means the talent was not spent.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(captainId) + ", 359, 1, -1000);");
    exec("INSERT INTO GameConflict (factionId, factionId2, conflictType, factionScore, factionScore2) VALUES "
         "(5, 4, 4, 0, 0);");
    // The purse is made large so that the court's fee does not stop the claim; the step that fails
    // should be the one refused below.
    exec("UPDATE GameData SET money = 900000;");
    struct Case {
        const char* name;
        const char* order;
        const char* step;
    };
    // Each order is paired with the name of the step it runs in. The names must match the ones the
    // game uses, or nothing is refused and the count below stays at 0.
    const Case cases[] = {
        {"the ship destroyed", "Destroy", "victory_order"},
        {"a prize claimed", "Letter of Marque", "victory_talent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRep(4, 20);
        const int enemy = addEnemy(4);
        Fight fight;
        fight.faction = 4;
        fight.aiType = 4;
        const int id = addPending(fight, enemy);
        // The map is fetched again for each case, because the refusal in the case before replaced
        // the whole game and left the earlier pointer stale.
        map = mapInPlay();
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(offers(screen, c.order));
        const std::string row = "SELECT resTypeId FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";";
        // These values are read after the order is known to be offered and just before it is
        // touched. They are what the save must still hold once the refused step has been undone.
        const int resType = sql(row);
        const int money = sql("SELECT money FROM GameData;");
        const int standingRep = rep(4);
        const int courtRep = rep(5);
        sgtest::ReleaseRefusal refusal;
        refusal.name = c.step;
        // The refusal is set on the save's own connection just before the touch and lifted
        // straight after it, so the rebuild checks and the second serving run without it.
        refusal.watch(databases().save->getDb()->handle());
        touchRow(screen, c.order);
        sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
        // Exactly one refusal shows that the order reached its own step and was stopped there, not
        // that it failed earlier or tried the step twice.
        ASSERT_EQ(refusal.refused, 1) << "the order's step was refused";
        KVRegionMapScene* again = mapInPlay();
        ASSERT_NE(again, map) << "the game was made again";
        EXPECT_EQ(shown<KVCombatResolutionVictory>(), nullptr) << "the victory went with its play";
        // The reason after the game's sentence is SQLite's own message for an action denied by an
        // authorizer, unlike the trigger's invented text in the finish test.
        EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
        EXPECT_EQ(sql(row), resType) << "the fight's row reads the beaten ship, not its wreck";
        // A shipPlayerId of -1 marks a ship as ours. For the prize claim this shows the ownership
        // change was undone; for Destroy it shows the row has not changed hands.
        EXPECT_NE(sql("SELECT shipPlayerId FROM GameShip WHERE _id = " + std::to_string(enemy) + ";"), -1);
        EXPECT_EQ(sql("SELECT money FROM GameData;"), money);
        // The rebuilt game's memory must match the save as well. If it kept the undone payment,
        // the next write could put the wrong sum back.
        EXPECT_EQ(again->getGameData()->getMoney(), money);
        EXPECT_EQ(rep(4), standingRep);
        EXPECT_EQ(again->getCharacterRank(4)->getRep(), standingRep) << "the standing the map holds is the save's";
        EXPECT_EQ(rep(5), courtRep);
        EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 359;"), -1000);

        ASSERT_TRUE(closeUndoneBox());
        tick(4.0f);
        screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr) << "the map serves the fight again";
        // Only rows that can be touched count here. Both the refused order and Destroy must be
        // open again, while Salvage, which needs a wreck, must not be.
        const std::vector<std::string> enabled = titles(screen, true);
        EXPECT_NE(std::find(enabled.begin(), enabled.end(), c.order), enabled.end()) << "the order is offered again";
        EXPECT_NE(std::find(enabled.begin(), enabled.end(), "Destroy"), enabled.end());
        EXPECT_EQ(std::find(enabled.begin(), enabled.end(), "Salvage"), enabled.end()) << "no wreck to salvage";
        // Leaving closes the fight properly, so the next case starts with no older fight waiting
        // in the queue.
        leaveScreen(screen);
        ASSERT_TRUE(onMap());
    }
}

// A victory made again from the save, after a load or after a later refused
// step sent the game back to a checkpoint taken while it stood, reads what
// it did from the fight's row: the order carried out is not offered again
// (a second ransom would pay twice), the experience, the standing and the
// lines told are the save's, and a line says they were recorded before.
TEST_F(VictorySpoilsTest, AVictoryMadeAgainFromTheSaveOffersNoOrderTwice)
{
    const std::string s = std::to_string(ship);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        const char* order;
        int resType;  // 2 the beaten ship, 1 its wreck
        const char* told;
        bool rebuilt;  // made again after a refused step, else after a load
    };
    // Three orders are each tried by both roads back to the screen. Take Fuel is there as an order
    // that pays no money, and Salvage starts from a wreck, so the row's starting result type
    // differs as well.
    const Case cases[] = {
        {"a ransom, loaded again", "Ransom", 2, "Ship Ransomed", false},
        {"a ransom, rebuilt after a refusal", "Ransom", 2, "Ship Ransomed", true},
        {"fuel taken, loaded again", "Take Fuel", 2, "Fuel Stolen", false},
        {"fuel taken, rebuilt after a refusal", "Take Fuel", 2, "Fuel Stolen", true},
        {"a wreck salvaged, loaded again", "Salvage", 1, "Ship Salvaged", false},
        {"a wreck salvaged, rebuilt after a refusal", "Salvage", 1, "Ship Salvaged", true},
    };
    const std::string ourFuel = "SELECT fuel FROM GameShip WHERE _id = " + s + ";";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map = mapInPlay();
        ASSERT_NE(map, nullptr);
        // Empty tanks with room for 100 make sure that Take Fuel has something to do and that the
        // amount taken can be seen.
        exec("UPDATE GameShip SET fuel = 0, fuelMax = 100 WHERE _id = " + s + ";");
        standing(map, 4, 20);
        map->setUpShipFigure(false);
        const int enemy = addEnemy(4);
        Fight fight;
        fight.faction = 4;
        fight.aiType = 4;
        fight.resType = c.resType;
        const int id = addPending(fight, enemy);
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        // Experience and lost standing must both exist before anything is reopened. With nothing
        // gained or lost, a victory that applied them a second time would look the same as one
        // that did not.
        ASSERT_GT(screen->getCrewXpGained(), 0);
        ASSERT_TRUE(offers(screen, "Reputation Lost")) << "the fight cost standing with the officer's faction";
        touchRow(screen, c.order);
        ASSERT_TRUE(offers(screen, c.told));
        // This snapshot is taken after the order and holds everything the reopened screen must
        // repeat: the row titles, the told texts, the header and the sums in the save.
        const std::vector<std::string> shownFirst = titles(screen);
        const std::string toldText = textOf(screen, c.told);
        const std::string experienceText = textOf(screen, "Crew Experience");
        const int experience = screen->getCrewXpGained();
        const std::string header = screen->getHeaderText();
        const int moneyAfter = money();
        const int standingAfter = rep(4);
        const int fuelAfter = sql(ourFuel);

        // A checkpoint while the victory stands (a talent trained from the
        // ship's status), then the screen is made again.
        map->commitSaveTransaction();
        // The two branches bring the screen back in different ways, but both rely on the commit
        // just above. Without it, a rebuild would return to a state in which the order had not
        // been carried out.
        if (c.rebuilt) {
            exec("CREATE TEMP TRIGGER refuse_finish BEFORE DELETE ON GameCombatPending BEGIN SELECT RAISE(ABORT, "
                 "'disk full'); END;");
            leaveScreen(screen);
            ASSERT_NE(mapInPlay(), map) << "the game was made again";
            EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "disk full");
            exec("DROP TRIGGER refuse_finish;");
            ASSERT_TRUE(closeUndoneBox());
            tick(4.0f);
        } else {
            // Dropping the scene passes by the screen's Leave, so the fight's row is never closed.
            // The map finds it still pending and serves it again, as it would after a load.
            director->popScene();
            tick(1.5f);
        }
        auto* again = shown<KVCombatResolutionVictory>();
        ASSERT_NE(again, nullptr) << "the fight is served again";
        EXPECT_TRUE(again->wasAlreadySettled());

        std::vector<std::string> expected = shownFirst;
        const auto experienceRow = std::find(expected.begin(), expected.end(), "Crew Experience");
        ASSERT_NE(experienceRow, expected.end());
        // The one permitted difference is the extra line directly under Crew Experience. Inserting
        // invalidates the iterator, so experienceRow must not be used after this. The full
        // comparison that follows also catches lost, doubled or reordered rows.
        expected.insert(experienceRow + 1, "Already Recorded");
        EXPECT_EQ(titles(again), expected) << "the same orders, and the lines told before under the recorded line";
        EXPECT_FALSE(offers(again, c.order)) << "carried out once";
        EXPECT_EQ(textOf(again, "Already Recorded"),
                  "The consequences of this victory were recorded when it was first reported.");
        EXPECT_EQ(textOf(again, c.told), toldText);
        EXPECT_EQ(again->getCrewXpGained(), experience);
        EXPECT_EQ(textOf(again, "Crew Experience"), experienceText);
        EXPECT_EQ(again->getHeaderText(), header);
        // Equal sums show that opening the screen again neither pays the order a second time nor
        // takes the standing or fuel again.
        EXPECT_EQ(money(), moneyAfter);
        EXPECT_EQ(rep(4), standingAfter);
        EXPECT_EQ(sql(ourFuel), fuelAfter);

        touchTab(again, 3);
        const std::vector<std::string> report = again->getReportLines();
        // The report tab builds its own sentence from the experience figure, so it is checked
        // apart from the row on the first tab.
        EXPECT_NE(std::find(report.begin(), report.end(),
                            "Across the entire crew, " + std::to_string(experience) +
                                " experience points have been earned."),
                  report.end());
        touchTab(again, 1);

        leaveScreen(again);
        ASSERT_TRUE(onMap());
        EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending WHERE _id = " + std::to_string(id) + ";"), 0);
        // The told lines are stored in a table of their own, keyed by the fight's id, and must be
        // deleted with it so that none are left for a fight that no longer exists.
        EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatResultLine WHERE gameCombatPendingId = " +
                               std::to_string(id) + ";"),
                  0)
            << "the lines go with the fight";
        EXPECT_EQ(committedInt("SELECT money FROM GameData;"), moneyAfter);
        EXPECT_EQ(committedInt("SELECT rep FROM CharacterRank WHERE factionId = 4;"), standingAfter);
    }
}

TEST_F(VictorySpoilsTest, SalvagePaysTheWreckWithItsBonuses)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::vector<int> crew = hands();
    struct Case {
        const char* name;
        int faction;
        int vultures;  // crew members with the trait
        int percent;
        const char* textStart;
        bool loses;
    };
    // The Vulture bonus grows by 10 per cent a head in these cases. The last case takes a ship of
    // faction 0 to show that the usual loss of standing does not apply.
    const Case cases[] = {
        {"no bonus", 4, 0, 0, "We earned ", true},
        {"one Vulture names the holder", 4, 1, 10, "", true},
        {"two Vultures give their number", 4, 2, 20, "", true},
        {"an indie wreck loses nothing", 0, 0, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Traits are wiped in each round, so neither the save's own traits nor those of the case
        // before can add to the percentage.
        exec("DELETE FROM GameCharacterTrait;");
        for (int i = 0; i < c.vultures; ++i) {
            giveTrait(crew[static_cast<unsigned>(i)], 70);
        }
        standing(map, 4, 20);
        map->setUpShipFigure(false);
        const int enemy = addEnemy(c.faction);
        Fight fight;
        fight.faction = c.faction;
        fight.resType = 1;  // destroyed: the wreck
        fight.aiType = 6;
        addPending(fight, enemy);
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        const int repBefore = rep(4);
        const int moneyBefore = money();
        // The parts are summed first, then the bonus is applied and the result cut once: a wreck
        // worth 105 with one Vulture gives 115.5, so 115 credits.
        const int value = static_cast<int>((1.0f + c.percent / 100.0f) * static_cast<float>(wreckValue(enemy, 0.085)));
        touchRow(screen, "Salvage");
        EXPECT_EQ(money() - moneyBefore, value);
        const std::string text = textOf(screen, "Ship Salvaged");
        EXPECT_NE(text.find(std::string("We earned ") + formatMoney(value) + " in salvage"), std::string::npos) << text;
        // The wording changes with the number of holders: a single one is named, several are only
        // counted. The percentage told must follow the same count.
        if (c.vultures == 1) {
            EXPECT_NE(text.find("Hand 0's Vulture Trait added 10% in value."), std::string::npos) << text;
        } else if (c.vultures > 1) {
            EXPECT_NE(text.find("The 2 crew with the Vulture Trait added 20% in value."), std::string::npos) << text;
        }
        if (c.loses) {
            EXPECT_GE(repBefore - rep(4), 7);
            EXPECT_LE(repBefore - rep(4), 12);
        } else {
            // Faction 4's standing is compared even though the wreck was not theirs, so a loss
            // charged to the wrong faction would show here.
            EXPECT_NE(text.find("We have lost no Reputation."), std::string::npos) << text;
            EXPECT_EQ(rep(4), repBefore);
        }
        leaveScreen(screen);
        ASSERT_TRUE(onMap());
    }
}

// The ransom, one row per bonus: Principled crew (at most +30%), the
// Peacemakers' and Merciless crew's morale.
TEST_F(VictorySpoilsTest, RansomPaysForTheShipWithItsBonuses)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::vector<int> crew = hands();
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> traits;  // crew index, trait
        int percent;
        std::string note;
    };
    // An index of -1 stands for the captain. With the three hands that makes four Principled
    // members, whose 40 per cent is held at the limit of 30. The last case pays nothing extra and
    // looks only at the crew's morale.
    const Case cases[] = {
        {"no bonus", {}, 0, ""},
        {"one Principled", {{0, 154}}, 10, "Hand 0's Principled Trait added +10% to the ransom. "},
        {"four Principled make 30", {{0, 154}, {1, 154}, {2, 154}, {-1, 154}}, 30,
         "Our 4 crew with the Principled Trait added +30% to the ransom. "},
        {"a Peacemaker and a Merciless", {{0, 45}, {1, 78}}, 0,
         "1 crew with the Peacemaker Trait has gained 8 Morale. 1 crew with the Merciless Trait has lost 3 Morale."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacterTrait;");
        for (const auto& [index, trait] : c.traits) {
            giveTrait(index < 0 ? captainId : crew[static_cast<unsigned>(index)], trait);
        }
        standing(map, 4, 20);
        map->setUpShipFigure(false);
        const int enemy = addEnemy(4);
        Fight fight;
        fight.faction = 4;
        fight.aiType = 6;
        addPending(fight, enemy);
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        const int repBefore = rep(4);
        const int moneyBefore = money();
        // The ransom uses a share of 0.04, under half of what a salvage pays. With the full 30 per
        // cent, a ship worth 105 brings 136.5, cut to 136.
        const int paid = static_cast<int>((1.0f + c.percent / 100.0f) * static_cast<float>(wreckValue(enemy, 0.04)));
        touchRow(screen, "Ransom");
        EXPECT_EQ(money() - moneyBefore, paid);
        EXPECT_EQ(screen->getRansomPaid(), paid);
        // Result type 4 records the ransom on the fight's row. It is what keeps Ransom and Destroy
        // from being offered for a ship that has been sold back.
        EXPECT_EQ(screen->pending()->getResTypeId(), 4);
        EXPECT_GE(repBefore - rep(4), 1);
        EXPECT_LE(repBefore - rep(4), 6);
        const std::string text = textOf(screen, "Ship Ransomed");
        EXPECT_NE(text.find(std::string("willing to pay ") + formatMoney(paid) + " in ransom"), std::string::npos);
        if (!c.note.empty()) {
            // Compares only the end of the text, where the trait's note stands, so the sentences
            // before it may change without touching this check.
            EXPECT_EQ(text.substr(text.size() - c.note.size()), c.note);
        }
        EXPECT_FALSE(offers(screen, "Ransom"));
        EXPECT_FALSE(offers(screen, "Destroy"));
        leaveScreen(screen);
        ASSERT_TRUE(onMap());
        EXPECT_EQ(committedInt("SELECT money FROM GameData;"), moneyBefore + paid);
    }
}

// A xeno wreck earns standing with the quadrant's ruler instead, more in an
// infested quadrant; a Dread Legacy captain is feared by every faction that
// holds a world of the region, each once.
TEST_F(VictorySpoilsTest, AXenoWreckEarnsStandingAndTheDreadLegacy)
{
    giveTrait(captainId, 197);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int regionId = sql("SELECT regionId FROM map.MapQuadrant WHERE _id = " + std::to_string(quadrantId) + ";");
    // All the region's planets are cleared of their rulers, then up to two are given to faction 6.
    // That faction therefore holds more than one world where the region allows it.
    exec("UPDATE map.MapPlanet SET factionId = 0 WHERE regionId = " + std::to_string(regionId) + ";");
    exec("UPDATE map.MapPlanet SET factionId = 6 WHERE _id IN (SELECT _id FROM map.MapPlanet WHERE regionId = " +
         std::to_string(regionId) + " LIMIT 2);");
    // Counts what the update really reached, since a region may have fewer than two planets. The
    // Dread Legacy checks run only when there is at least one.
    const int planets = sql("SELECT COUNT(*) FROM map.MapPlanet WHERE factionId = 6 AND regionId = " +
                            std::to_string(regionId) + ";");
    const int enemy = addEnemy(50);
    Fight fight;
    fight.faction = 50;
    fight.aiType = 50;
    fight.resType = 1;
    addPending(fight, enemy);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictory>();
    ASSERT_NE(screen, nullptr);
    const int localBefore = rep(3);
    const int sixBefore = rep(6);
    const int moneyBefore = money();
    // A xeno wreck is valued at a share of 0.1 instead of 0.085, and no trait here adds to it, so
    // the payment must equal the plain sum.
    const int value = wreckValue(enemy, 0.1);
    touchRow(screen, "Salvage");
    EXPECT_GE(rep(3) - localBefore, 13);
    EXPECT_LE(rep(3) - localBefore, 24);
    EXPECT_EQ(money() - moneyBefore, value);
    // The text must quote the gain that was actually saved, not merely a number from the allowed
    // range.
    EXPECT_NE(textOf(screen, "Ship Salvaged").find("gained " + std::to_string(rep(3) - localBefore) + " Reputation"),
              std::string::npos);
    if (planets > 0) {
        const int gain = rep(6) - sixBefore;
        // The upper limit is what proves the single gain: two worlds counted separately would
        // bring at least 4 + 4 = 8, well above 6.
        EXPECT_GE(gain, 4) << "once, however many worlds";
        EXPECT_LE(gain, 6);
        EXPECT_NE(textOf(screen, "Dread Legacy").find("We have gained " + std::to_string(gain) + " Rep with "),
                  std::string::npos);
    }
    leaveScreen(screen);
    ASSERT_TRUE(onMap());
}


// The victory talents as the captain touches their rows: each effect, and a
// talent that did not activate stays ready.
TEST_F(VictorySpoilsTest, EachVictoryTalentTakesItsEffect)
{
    const std::string s = std::to_string(ship);
    const std::string captain = std::to_string(captainId);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The last three fields default to a beaten ship of faction 4, so only the cases that need a
    // smuggler, a wreck or a xeno ship name them. They are given in the order AI type, result
    // type, faction.
    struct Case {
        const char* name;
        int talentType;
        const char* talentName;
        std::string setup;
        const char* line;
        bool used;
        std::string probe;  // a value the effect changes (empty: none)
        int aiType = 4;
        int resType = 2;
        int faction = 4;
    };
    // The cases run on one save and inherit what the earlier ones left, so the order matters in
    // places: the case without damaged craft mends the craft row that the case before it inserted.
    // Several talents appear twice, once with work to do and once without, to show that an idle
    // touch does not use them up.
    const Case cases[] = {
        {"hull repair, written at once", 2401, "Field Repairs",
         "UPDATE GameShip SET hull = 10 WHERE _id = " + s + "; UPDATE GameCharacter SET skRepair = 15 WHERE gameCharacterId = " +
             captain + ";",
         "Hull Repaired", true, "SELECT hull FROM GameShip WHERE _id = " + s + ";"},
        {"crew morale", 2402, "Rally the Crew", "UPDATE Character SET spirit = 1;", "Rally the Crew", true,
         "SELECT SUM(spirit) FROM Character;"},
        {"no low morale", 2402, "Rally the Crew", "UPDATE Character SET spirit = 1000;", "No Low Morale", false, ""},
        {"healing", 2403, "Triage", "UPDATE Character SET health = 1;", "Healed Wounds", true,
         "SELECT SUM(health) FROM Character;"},
        {"component repair", 2405, "Damage Control",
         "UPDATE ShipDeckCompartment SET componentDamage = 40 WHERE gameShipId = " + s + ";", "Components Repaired",
         true, "SELECT SUM(componentDamage) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";"},
        {"no damaged components", 2405, "Damage Control",
         "UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE gameShipId = " + s + ";",
         "No Component Repairs Needed", false, ""},
        {"honourable approach", 2406, "Honourable Approach",
         "UPDATE GameCharacter SET skNegotiate = 50 WHERE gameCharacterId = " + captain + ";", "Reputation Bonus", true,
         "SELECT rep FROM CharacterRank WHERE factionId = 4;"},
        {"interrogation", 2407, "Interrogation", "", "Intel Records Gathered", true,
         "SELECT COUNT(*) FROM GameRecord;"},
        {"a smuggler's hold searched", 2408, "Smuggler Sweep", "", "Hidden Cargo Discovered", true,
         "SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId <> " + s + ";", 2},
        {"scrap recovery on the wreck, then the salvage", 2409, "Scrap Recovery",
         "UPDATE GameShip SET hull = 10 WHERE _id = " + s + ";", "Ship Salvaged", true,
         "SELECT money FROM GameData;", 4, 1},
        {"weapon repair", 2404, "Patch the Guns",
         "UPDATE ShipDeckCompartment SET componentDamage = 40 WHERE gameShipId = " + s + ";",
         "Weapon Components Repaired", true,
         "SELECT SUM(componentDamage) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";"},
        {"no damaged weapons", 2404, "Patch the Guns",
         "UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE gameShipId = " + s + ";",
         "No Weapon Repairs Needed", false, ""},
        {"small craft repair", 2414, "Craft Mechanic",
         "DELETE FROM GameSmallCraft; INSERT INTO GameSmallCraft (gameShipId, smallCraftTypeId, craftLaunched, "
         "craftDamage, actionPoints, craftMaintenance) VALUES (" + s + ", 1, 0, 6, 0, 100);",
         "Small Craft Repaired", true, "SELECT SUM(craftDamage) FROM GameSmallCraft;"},
        {"no damaged craft", 2414, "Craft Mechanic", "UPDATE GameSmallCraft SET craftDamage = 0;",
         "No Small Craft Repairs Needed", false, ""},
        {"xeno artifacts from a Rideze wreck, then the salvage", 2410, "Xeno Relics",
         "DELETE FROM ShipCargo WHERE gameShipId = " + s + ";", "Xeno Artifacts Recovered", true,
         "SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE cargoTypeId = 51 AND cargoFactionId = 50 AND "
         "gameShipId = " + s + ";",
         50, 1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only one talent exists in each round. That is why the turn of last use can be read below
        // without naming the talent.
        exec("DELETE FROM GameTalent;");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" + captain +
             ", " + std::to_string(c.talentType) + ", 1, -1000);");
        if (!c.setup.empty()) {
            // The set-up runs before the ship figure is built and the fight is served, so the
            // screen works with the damage, wounds or skills it writes.
            exec(c.setup);
        }
        standing(map, c.faction, 20);
        map->setUpShipFigure(false);
        Fight fight;
        fight.faction = c.faction;
        fight.aiType = c.aiType;
        fight.resType = c.resType;
        addPending(fight, addEnemy(c.faction));
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        // The probe is read once the screen stands, so changes made by the fight's own result are
        // not mistaken for the talent's effect.
        const int before = c.probe.empty() ? 0 : sql(c.probe);
        touchRow(screen, c.talentName);
        EXPECT_TRUE(offers(screen, c.line)) << c.line;
        const int usedTurn = sql("SELECT talentUsedTurn FROM GameTalent;");
        // The stored turn moves away from -1000 only when the talent really did something. The
        // enabled list must agree: spent talents leave it, idle ones stay.
        EXPECT_EQ(usedTurn != -1000, c.used);
        const std::vector<std::string> enabled = titles(screen, true);
        EXPECT_EQ(std::find(enabled.begin(), enabled.end(), c.talentName) != enabled.end(), !c.used)
            << "a used talent leaves the list, one that did not activate stays";
        if (!c.probe.empty()) {
            // This asks only that the value moved, because the talents push in different
            // directions: hull and morale rise while component damage falls.
            EXPECT_NE(sql(c.probe), before) << "the effect is in the save";
        }
        if (c.talentType == 2401) {
            const int skill = map->getShipFigure()->getCaptain()->getSkillByKey("SKILLS_REPAIR");
            // The hull gains ten times the larger of twice the skill and 20. Starting at 10, a
            // skill of 15 gives 10 + 10 * 30 = 310, while a skill of 10 or less gives 210; the
            // ship's maximum hull caps both.
            EXPECT_EQ(sql(c.probe),
                      std::min(10 + 10 * std::max(2 * skill, 20), map->getShipFigure()->getShip()->getHullMax()));
        }
        if (c.talentType == 2406) {
            // The approach ends the encounter with a result type of its own, so the ship is
            // neither a wreck nor ransomed.
            EXPECT_EQ(screen->pending()->getResTypeId(), 5) << "the ships part";
        }
        if (c.talentType == 2410) {
            EXPECT_TRUE(offers(screen, "Ship Salvaged")) << "the wreck is salvaged after the find";
        }
        leaveScreen(screen);
        ASSERT_TRUE(onMap());
        if (c.talentType == 2401) {
            EXPECT_EQ(committedInt(c.probe), sql(c.probe));
        }
    }
}

// Destroy by the beaten ship's kind: an independent costs the crew's morale
// and no standing; a xeno ship earns the crew's vengeance, its loss counted
// on the screen while no faction's standing moves.
TEST_F(VictorySpoilsTest, DestroyAnIndependentAndAXenoShip)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int faction;
        int aiType;
        const char* text;
        bool moraleLost;
        bool lossCounted;
    };
    // The two cases are opposites: the independent costs morale and nothing else, while the xeno
    // ship leaves morale alone and adds to the loss counted on the screen.
    const Case cases[] = {
        {"an independent", 0, 3, "We open fire on the helpless ship, destroying her and killing her crew. ", true,
         false},
        {"a xeno ship", 50, 50, "Our guns blaze with righteous fury, annihilating the xeno ship.", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // High spirits for everyone leave room for a loss, so a drop can be seen and no one is
        // already at the bottom.
        exec("UPDATE Character SET spirit = 80;");
        map->setUpShipFigure(false);
        const int enemy = addEnemy(c.faction);
        auto* screen = openVictory(map, enemy, c.faction, c.aiType);
        ASSERT_NE(screen, nullptr);
        const int quadrantRep = rep(3);
        const int lostBefore = screen->getRepLostTotal();
        // IFNULL turns the empty sum into 0 when the save has no standing row for the faction, so
        // the before and after readings can still be compared.
        const std::string standingOfKind =
            "SELECT IFNULL(SUM(rep), 0) FROM CharacterRank WHERE factionId = " + std::to_string(c.faction) + ";";
        const int standingBefore = sql(standingOfKind);
        const int spiritBefore = sql("SELECT SUM(c.spirit) FROM Character c JOIN GameCharacter g ON "
                                     "g.gameCharacterId = c._id WHERE g.gameShipId = " + std::to_string(ship) + ";");
        touchRow(screen, "Destroy");
        const std::string text = textOf(screen, "Ship Destroyed");
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
        EXPECT_EQ(screen->pending()->getResTypeId(), 1);
        // The running total goes down as standing is lost, so the earlier value comes first: going
        // from -5 to -20 counts as 15.
        const int counted = lostBefore - screen->getRepLostTotal();
        if (c.lossCounted) {
            EXPECT_GE(counted, 13);
            EXPECT_LE(counted, 24);
        } else {
            EXPECT_EQ(counted, 0);
        }
        EXPECT_EQ(sql(standingOfKind), standingBefore) << "the ship's kind has no standing to lose";
        EXPECT_EQ(rep(3), quadrantRep);
        // The crew's spirit is summed over the whole ship, since the text below tells the loss as
        // one total and not per head.
        const int spiritAfter = sql("SELECT SUM(c.spirit) FROM Character c JOIN GameCharacter g ON "
                                    "g.gameCharacterId = c._id WHERE g.gameShipId = " + std::to_string(ship) + ";");
        EXPECT_EQ(spiritAfter < spiritBefore, c.moraleLost);
        if (c.moraleLost) {
            EXPECT_NE(text.find(std::to_string(spiritBefore - spiritAfter) + " Morale lost"), std::string::npos)
                << text;
        }
        EXPECT_TRUE(offers(screen, "Salvage")) << "the wreck is left";
        leaveScreen(screen);
        ASSERT_TRUE(onMap());
        // The wreck stays in the save while the screen stands, so that it can be salvaged; leaving
        // removes the ship.
        EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameShip WHERE _id = " + std::to_string(enemy) + ";"), 0);
    }
}

// Destroying a Duvori ship advances the brood score; a score that enters a
// new tenth may push the brood's next rising back (on a coin), one that
// stays within its tenth never does.
TEST_F(VictorySpoilsTest, DestroyingADuvoriShipMayPushTheBroodBack)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        int before;
        bool crosses;
    };
    // The scores stand at the two ends of a tenth: from 20 a small advance stays in the twenties,
    // while from 29 a single point reaches 30.
    for (const Case& c : {Case{20, false}, Case{29, true}}) {
        SCOPED_TRACE(c.before);
        int pushed = 0;
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            // State and log are cleared in each round, so the score, the schedule and the count of
            // log entries belong to this seed alone.
            exec("DELETE FROM GameState; DELETE FROM CaptainsLog;");
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (23, 4), (9050, 1), (9012, " +
                 std::to_string(c.before) + ");");
            scheduleBroodRising();
            auto* screen = openVictory(map, addEnemy(51), 51, 51);
            ASSERT_NE(screen, nullptr);
            // The generator is set after the fight has been served, because drawing during the
            // serving would shift the numbers that Destroy sees.
            setRandomState(seed);
            touchRow(screen, "Destroy");
            EXPECT_TRUE(offers(screen, "Gutting the Duvori Brood"));
            const int after = sql("SELECT stateStatus FROM GameState WHERE stateType = 9012;");
            // Whole-number division gives the tenth: 29 / 10 is 2 and 30 / 10 is 3. This is
            // asserted for each seed, so the tally is only kept for rounds that crossed, or
            // stayed, as the case says.
            ASSERT_EQ(after / 10 != c.before / 10, c.crosses) << after;
            EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 10;"), 1);
            countBroodPush(pushed);
            leaveScreen(screen);
            ASSERT_TRUE(onMap());
        }
        // The eight rounds are judged together, since a single coin may fall either way. With
        // fixed seeds the tally is the same on each run.
        expectPushedOnACoin(pushed, 8, c.crosses);
    }
}

// A smuggler searched while the quadrant's rumour is of an artifact find
// hides Rideze artifacts in place of ordinary goods.
TEST_F(VictorySpoilsTest, TheSmugglerSearchFindsArtifactsAtAnArtifactFind)
{
    const std::string captain = std::to_string(captainId);
    const int regionId = sql("SELECT regionId FROM map.MapQuadrant WHERE _id = " + std::to_string(quadrantId) + ";");
    // The rumour runs from turn 0 to 999999, so it is in force whatever turn the save is at.
    exec("DELETE FROM RumorQuadrant; INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, "
         "characterKnows, characterIgnored, gameContactId) VALUES (" + std::to_string(regionId) +
         ", 5, 0, 999999, 1, 0, 0);");
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" + captain +
         ", 2408, 1, -1000);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    const std::string e = std::to_string(enemy);
    // The enemy's hold is emptied first, so everything in it after the search was put there by the
    // talent.
    exec("DELETE FROM ShipCargo WHERE gameShipId = " + e + ";");
    auto* screen = openVictory(map, enemy, 4, 2);
    ASSERT_NE(screen, nullptr);
    touchRow(screen, "Smuggler Sweep");
    const int count = sql("SELECT SUM(cargoCount) FROM ShipCargo WHERE gameShipId = " + e + ";");
    EXPECT_GE(count, 5) << "half to all of at least ten";
    // Counts anything that is not the artifact type with its faction. It must be 0, so the find
    // replaces the ordinary goods and is not added to them.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE gameShipId = " + e +
                  " AND NOT (cargoTypeId = 51 AND cargoFactionId = 50);"),
              0);
    EXPECT_EQ(textOf(screen, "Hidden Cargo Discovered"),
              "Discovered " + std::to_string(count) + " units of " + resourceName(51) + ".");
    leaveScreen(screen);
    ASSERT_TRUE(onMap());
}

// The shipped bombing talent of a bomber's pilot: the ship is bombed to
// oblivion, Destroy follows at once, and the gains carry the pilot's bonus.
TEST_F(VictorySpoilsTest, TheBombingRunDestroysTheShip)
{
    const std::string s = std::to_string(ship);
    const std::string captain = std::to_string(captainId);
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" + captain +
         ", 7915, 1, -1000);");
    // The craft is whole, not launched, and has the captain as its pilot. That ties the talent to
    // a bomber and makes the captain's piloting the skill that counts.
    exec("DELETE FROM GameSmallCraft; INSERT INTO GameSmallCraft (gameShipId, smallCraftTypeId, craftLaunched, "
         "craftDamage, actionPoints, gameCharacterId, craftMaintenance) VALUES (" + s + ", 2900, 0, 0, 0, " + captain +
         ", 100);");
    exec("UPDATE GameCharacter SET skPilot = 12 WHERE gameCharacterId = " + captain + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    auto* screen = openVictory(map, enemy, 4, 4);
    ASSERT_NE(screen, nullptr);
    // The bonus is the pilot's skill plus ten, so a skill of 12 gives 22 per cent. It is read
    // through the figure, so any change the model makes to the stored skill is included.
    const int amount = map->getShipFigure()->getCaptain()->getSkillByKey("SKILLS_PILOT") + 10;
    touchRow(screen, "Bombing Run");
    EXPECT_EQ(textOf(screen, "Bombing Run"),
              "Wheeling over the disabled capital ship, Captain Vale's Bombing Run Talent bombs the ship into oblivion "
              "and adds a " + std::to_string(amount) + "% bonus to credits and Rep gains from both Destroy and Salvage.");
    // Only the talent's row was touched, yet the destruction is told and the result type is that
    // of a wreck, so the talent carried out Destroy by itself.
    EXPECT_TRUE(offers(screen, "Ship Destroyed"));
    EXPECT_EQ(screen->pending()->getResTypeId(), 1);
    EXPECT_TRUE(screen->isShipBombed());
    // The percentage stays on the screen after the ship is gone, since the text promises it for
    // the salvage that may follow.
    EXPECT_EQ(screen->getSupportBonusPercent(), amount);
    EXPECT_NE(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 7915;"), -1000);
    EXPECT_FALSE(offers(screen, "Destroy"));
    leaveScreen(screen);
    ASSERT_TRUE(onMap());
}

// The shipped ransom talents, one row each: the escort and the principled
// talk raise the ransom by the holder's skill, the cutthroat talk by ten
// points more.
TEST_F(VictorySpoilsTest, TheRansomTalents)
{
    const std::string captain = std::to_string(captainId);
    // Three different skill values keep the talents apart: a bonus worked out from the wrong skill
    // would give another sum.
    exec("UPDATE GameCharacter SET skPilot = 8, skNegotiate = 14, skIntimidate = 20 WHERE gameCharacterId = " +
         captain + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        int talentType;
        const char* name;
        const char* skill;
        const char* opening;
        bool cutthroat;
    };
    const Case cases[] = {
        {478, "Protective Escort", "SKILLS_PILOT", "A close and protective escort ensures the ship's safe return, ",
         false},
        {330, "Principled Negotiation", "SKILLS_NEGOTIATE", "With righteous and principled negotiation, ", false},
        {7914, "Cutthroat Negotiation", "SKILLS_INTIMIDATE", "With cutthroat negotiation, ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameTalent; INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, "
             "talentUsedTurn) VALUES (" + captain + ", " + std::to_string(c.talentType) + ", 1, -1000);");
        standing(map, 4, 20);
        map->setUpShipFigure(false);
        const int enemy = addEnemy(4);
        auto* screen = openVictory(map, enemy, 4, 6);
        ASSERT_NE(screen, nullptr);
        // The bonus is ten above the skill, as with the bombing run. At the values set above it
        // would be 18 for piloting, 24 for negotiation and 30 for intimidation.
        const int bonus = map->getShipFigure()->getCaptain()->getSkillByKey(c.skill) + 10;
        int ransom = static_cast<int>((1.0f + bonus / 100.0f) * static_cast<float>(wreckValue(enemy, 0.04)));
        if (c.cutthroat) {
            // The extra tenth is applied to the ransom already cut to whole credits, and the
            // result is cut again. With a bonus of 30, a ship worth 105 gives 136, then 149.6, so
            // 149.
            ransom = static_cast<int>(static_cast<float>(ransom) * 1.1f);
        }
        const int moneyBefore = money();
        touchRow(screen, "Ransom");
        // The talents have no order row of their own here: touching Ransom uses the one that is
        // ready and adds a line under its name.
        const std::string text = textOf(screen, c.name);
        EXPECT_EQ(text.rfind(c.opening + std::string("Captain Vale's ") + c.name +
                                 " Talent has increased our ransom profit by " +
                                 std::to_string(c.cutthroat ? bonus + 10 : bonus) + "%.",
                             0),
                  0u)
            << text;
        EXPECT_EQ(money() - moneyBefore, ransom);
        EXPECT_NE(sql("SELECT talentUsedTurn FROM GameTalent;"), -1000);
        leaveScreen(screen);
        ASSERT_TRUE(onMap());
    }
}

// The prize claim before a faction court: paid, refused for money, refused
// without a court, and without the war row.
TEST_F(VictorySpoilsTest, APrizeClaimTakesTheShipAtACourt)
{
    setRep(5, 20);
    setRep(7, 20);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int regionId = sql("SELECT regionId FROM map.MapQuadrant WHERE _id = " + std::to_string(quadrantId) + ";");
    const std::string inRegion = "planetId IN (SELECT _id FROM map.MapPlanet WHERE regionId = " +
                                 std::to_string(regionId) + ")";
    // Both courts' zones are taken out of the region first. Faction 5 then gets one back that
    // counts, and faction 7 stays without any, which is the second case's refusal.
    exec("UPDATE map.MapZone SET factionId = 3 WHERE factionId IN (5, 7) AND " + inRegion + ";");
    addZone(3, 9, 5);  // a zone of type 9 is no court
    const int court = addZone(1, 1, 5, 2, 3);
    for (int faction : {5, 7}) {
        exec("UPDATE CharacterRank SET rank = 5 WHERE factionId = " + std::to_string(faction) + ";");
        // The map is already open and holds its own copy of the rank, so the new rank is written
        // to the save and to the model alike.
        map->getCharacterRank(faction)->setRank(5);
    }
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(captainId) + ", 359, 1, -1000);");
    struct Case {
        const char* name;
        int courtFaction;
        int moneyShort;  // credits missing for the fee
        bool dropWar;
        std::vector<std::string> lines;
    };
    // The refusals come first because they must leave the talent and the court untouched. In the
    // third case the war row is deleted after the screen has opened, so the claim goes through
    // without a conflict to score in.
    const Case cases[] = {
        {"refused for money", 5, 1, false, {}},
        {"refused without a court", 7, 0, false, {"Faction Court Not Found"}},
        {"without its war row", 5, 0, true,
         {"Prize Ship Claimed", "Court Reputation Loss", "Court Fees Paid"}},
        {"paid with the last credit", 5, 0, false,
         {"Prize Ship Claimed", "Conflict Victory", "Court Reputation Loss", "Court Fees Paid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameConflict;");
        exec("INSERT INTO GameConflict (factionId, factionId2, conflictType, factionScore, factionScore2) VALUES (" +
             std::to_string(c.courtFaction) + ", 4, 4, 0, 0);");
        const int warId = sql("SELECT MAX(_id) FROM GameConflict;");
        // A successful claim moves the last use forward, so the talent is made ready again for
        // each case.
        exec("UPDATE GameTalent SET talentUsedTurn = -1000;");
        standing(map, 4, 20);
        map->setUpShipFigure(false);
        const int enemy = addEnemy(4);
        const int shipCost = sql("SELECT shipCost FROM data.ShipType WHERE _id = (SELECT shipTypeId FROM GameShip "
                                 "WHERE _id = " + std::to_string(enemy) + ");");
        // The fee is 40 per cent of the hull type's price in whole credits: a price of 1005 gives
        // 4020 / 10 = 402. One case holds a credit less than that, the others exactly that much.
        const int fee = shipCost * 4 / 10;
        exec("UPDATE GameData SET money = " + std::to_string(fee - c.moneyShort) + ";");
        // The purse is set in memory as well as in the save, since the map's game data was loaded
        // before this case changed the sum.
        map->getGameData()->setMoney(fee - c.moneyShort);
        // What the fight left on the enemy and its craft.
        const std::string e = std::to_string(enemy);
        exec("INSERT INTO GameShipEffect (gameShipId, effectType, activeTurns) VALUES (" + e + ", 1, 5);");
        exec("INSERT INTO GameSmallCraft (gameShipId, smallCraftTypeId) VALUES (" + e +
             ", (SELECT MIN(_id) FROM data.SmallCraft));");
        // last_insert_rowid() gives the craft inserted just before, so no other insert may come
        // between these two statements.
        exec("INSERT INTO GameSmallCraftEffect (gameSmallCraftId, effectType, activeTurns) VALUES (last_insert_rowid(), "
             "1, 5);");
        Fight fight;
        fight.faction = 4;
        fight.aiType = 4;
        addPending(fight, enemy);
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(offers(screen, "Letter of Marque"));
        // The row is removed only after the talent has been seen on offer. The screen was built
        // with the war in place, and the claim then finds it gone.
        if (c.dropWar) {
            exec("DELETE FROM GameConflict WHERE _id = " + std::to_string(warId) + ";");
        }
        const int turn = sql("SELECT turn FROM GameData;");
        const int courtRep = rep(5);
        const std::size_t linesBefore = titles(screen).size();
        touchRow(screen, "Letter of Marque");
        std::vector<std::string> added = titles(screen);
        std::vector<std::string> got;
        for (const std::string& t : added) {
            // Keeps only the lines that belong to the claim, in the order shown. The five titles
            // are all named, so a line the case does not expect also ends up in the list and makes
            // the comparison fail.
            if (std::find(c.lines.begin(), c.lines.end(), t) != c.lines.end() || t == "Faction Court Not Found" ||
                t == "Prize Ship Claimed" || t == "Conflict Victory" || t == "Court Reputation Loss" ||
                t == "Court Fees Paid") {
                got.push_back(t);
            }
        }
        EXPECT_EQ(got, c.lines);
        // The expected lines decide this: a refusal has none or one, a successful claim three or
        // four.
        const bool claimed = c.lines.size() > 1;
        // A claim takes 16 turns and the talent counts as used at the end of them, so from turn
        // 100 the stored value is 116. A refusal leaves the -1000.
        EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), claimed ? turn + 16 : -1000);
        if (!claimed) {
            EXPECT_EQ(sql("SELECT money FROM GameData;"), fee - c.moneyShort) << "nothing paid";
            EXPECT_TRUE(offers(screen, "Letter of Marque")) << "the claim can be tried again";
            // The refused claim must not have begun to change the fight: the row still points at
            // the enemy, the result is not the 6 of a claimed prize, and the ship has not become
            // ours.
            EXPECT_EQ(screen->pending()->getCombatShipId(), enemy) << "the fight's row still names the enemy";
            EXPECT_NE(screen->pending()->getResTypeId(), 6);
            EXPECT_NE(screen->getEnemyShip()->getShip()->getShipPlayerId(), -1) << "the enemy is not ours";
            EXPECT_GE(added.size(), linesBefore);
            leaveScreen(screen);
            ASSERT_TRUE(onMap());
            continue;
        }
        // The purse held exactly the fee, so nothing remains. This also shows that having just
        // enough is accepted.
        EXPECT_EQ(sql("SELECT money FROM GameData;"), 0);
        EXPECT_EQ(sql("SELECT turn FROM GameData;"), turn + 16);
        EXPECT_EQ(screen->pending()->getResTypeId(), 6);
        EXPECT_EQ(sql("SELECT shipPlayerId FROM GameShip WHERE _id = " + std::to_string(enemy) + ";"), -1);
        // The prize is left at the court's zone and its crew is gone, so it waits there as an
        // empty ship of ours.
        EXPECT_EQ(sql("SELECT mapZoneId FROM GameShip WHERE _id = " + std::to_string(enemy) + ";"), court);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + std::to_string(enemy) + ";"), 0);
        // Standing and war score are earned through the conflict. Without its row the claim still
        // succeeds, but the court's standing must not move.
        if (!c.dropWar) {
            EXPECT_GE(rep(5) - courtRep, 16);
            EXPECT_LE(rep(5) - courtRep, 30);
            EXPECT_GE(sql("SELECT factionScore FROM GameConflict WHERE _id = " + std::to_string(warId) + ";"), 11);
        } else {
            EXPECT_EQ(rep(5), courtRep);
        }
        touchRow(screen, "Leave");
        tick(1.0f);
        ASSERT_TRUE(onMap());
        // Leaving removes a destroyed ship from the save, so this row shows that the closing of
        // the fight spares a prize.
        EXPECT_EQ(committedInt("SELECT shipPlayerId FROM GameShip WHERE _id = " + std::to_string(enemy) + ";"), -1)
            << "the prize stays in our fleet";
        EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId = " + e + ";"), 0)
            << "the prize keeps none of the fight's effects";
        EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameSmallCraftEffect WHERE gameSmallCraftId IN (SELECT _id FROM "
                               "GameSmallCraft WHERE gameShipId = " + e + ");"),
                  0);
        EXPECT_EQ(committedInt("SELECT money FROM GameData;"), 0);
    }
}

// Take Fuel pumps what our tanks hold, no more; pirates and independents
// report no theft, anyone else costs standing.
TEST_F(VictorySpoilsTest, TakeFuelIsCappedByOurTank)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int ourFuel, ourMax, theirFuel;
        int faction, aiType;
        int stolen;
        bool costsStanding;
    };
    // The amount taken is the smaller of our free room and their fuel: 90 of 100 leaves room for
    // 10 of their 30, and 95 of 100 for 5. In the last case the stored 100000 cannot be real, so
    // their own tank is the limit and our room of 90 decides.
    const Case cases[] = {
        {"room for all of theirs", 10, 100, 30, 4, 6, 30, true},
        {"room for part of theirs", 90, 100, 30, 4, 6, 10, true},
        {"a pirate", 10, 100, 30, 4, 3, 30, false},
        {"an independent pirate", 95, 100, 30, 0, 3, 5, false},
        // A ship as the maker leaves it, its tanks not yet reckoned.
        {"tanks never reckoned", 10, 100, 100000, 4, 6, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE GameShip SET fuel = " + std::to_string(c.ourFuel) + ", fuelMax = " + std::to_string(c.ourMax) +
             " WHERE _id = " + std::to_string(ship) + ";");
        standing(map, 4, 20);
        map->setUpShipFigure(false);
        const int enemy = addEnemy(c.faction);
        // The fuel is written after the enemy is made, and before the fight is queued and served,
        // so the screen opens with this amount.
        exec("UPDATE GameShip SET fuel = " + std::to_string(c.theirFuel) + " WHERE _id = " + std::to_string(enemy) +
             ";");
        Fight fight;
        fight.faction = c.faction;
        fight.aiType = c.aiType;
        addPending(fight, enemy);
        serve(map);
        auto* screen = shown<KVCombatResolutionVictory>();
        ASSERT_NE(screen, nullptr);
        const int xp = screen->getCrewXpGained();
        const int repBefore = rep(4);
        // The offer names what their tanks can hold.
        const int tank = screen->getEnemyShip()->getShip()->getFuelMax();
        // The enemy's tanks must be able to hold what the case expects us to take; otherwise the
        // table's figure could not be reached and the later checks would mislead.
        ASSERT_GE(tank, c.stolen) << "the type's tanks";
        const int theirs = std::min(c.theirFuel, tank);
        const std::string offer = textOf(screen, "Take Fuel");
        EXPECT_NE(offer.find(" has " + std::to_string(theirs) + " units of water-fuel"), std::string::npos) << offer;
        touchRow(screen, "Take Fuel");
        EXPECT_EQ(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), c.ourFuel + c.stolen);
        // What we took must be missing from their tanks, counted from the capped amount and not
        // from the stored figure.
        EXPECT_EQ(screen->getEnemyShip()->getShip()->getFuel(), theirs - c.stolen);
        EXPECT_TRUE(screen->isReputationLost()) << "set by every theft";
        EXPECT_GT(screen->getCrewXpGained(), xp);
        const std::string text = textOf(screen, "Fuel Stolen");
        EXPECT_EQ(text.rfind("We stole " + std::to_string(c.stolen) + " units of Fuel.", 0), 0u) << text;
        const int lost = repBefore - rep(4);
        if (c.costsStanding) {
            // The range allows for a random loss of 1 to 6, and the text must then name the exact
            // loss that was saved.
            EXPECT_GE(lost, 1);
            EXPECT_LE(lost, 6);
            EXPECT_NE(text.find("We lost " + std::to_string(lost) + " Reputation."), std::string::npos);
        } else {
            EXPECT_EQ(lost, 0);
        }
        leaveScreen(screen);
        ASSERT_TRUE(onMap());
        EXPECT_EQ(committedInt("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"),
                  c.ourFuel + c.stolen);
    }
}

// Every fuel theft draws its reputation loss, also from the pirates and
// independents who are owed none: the same seed leaves the rules' generator
// in one state whoever was robbed, and an officer's loss is its last draw.
TEST_F(VictorySpoilsTest, EveryFuelTheftDrawsItsLoss)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* name;
        int faction, aiType;
        bool costsStanding;
    };
    const Case cases[] = {
        {"an officer", 4, 6, true},
        {"a pirate", 4, 3, false},
        {"independents", 0, 6, false},
    };
    const uint32_t seed = 77;
    // Filled by the first case and compared by the others, so the officer has to stay at the top
    // of the table.
    uint32_t officerState = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("UPDATE GameShip SET fuel = 10, fuelMax = 100 WHERE _id = " + std::to_string(ship) + ";");
        standing(map, 4, 20);
        map->setUpShipFigure(false);
        const int enemy = addEnemy(c.faction);
        exec("UPDATE GameShip SET fuel = 30 WHERE _id = " + std::to_string(enemy) + ";");
        auto* screen = openVictory(map, enemy, c.faction, c.aiType);
        ASSERT_NE(screen, nullptr);
        const int repBefore = rep(4);
        // The seed is set once the screen is open, so all three thefts start from the same state
        // whatever the serving drew before.
        setRandomState(seed);
        sgtest::PressWay way;
        // The press moves the game on by single frames of a sixtieth of a second through this
        // callback, so it runs the same way in each case.
        way.frame = [this] { tick(1.0f / 60.0f); };
        ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Take Fuel", way));
        tick(1.0f);
        ASSERT_TRUE(offers(screen, "Fuel Stolen"));
        const uint32_t after = getRandomState();
        if (c.costsStanding) {
            officerState = after;
            // The generator's last draw is bits 16 to 30 of its state, which can be read back
            // without drawing again. The loss is one more than the remainder by 6: a draw of 17
            // leaves 5 and costs 6, and a draw of 18 leaves 0 and costs 1.
            const int lastDraw = static_cast<int>((after >> 16) & 0x7FFF);
            EXPECT_EQ(repBefore - rep(4), 1 + lastDraw % 6) << "the loss is the theft's last draw";
        } else {
            EXPECT_EQ(repBefore - rep(4), 0);
            // The state depends on how many numbers were drawn, so equality means the same count
            // as for the officer. Skipping the draw when no loss is owed would shift all later
            // random results and fail here.
            EXPECT_EQ(after, officerState) << "the loss is drawn all the same";
        }
        ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Leave", way));
        tick(1.5f);
        ASSERT_TRUE(onMap());
    }
}

}  // namespace
