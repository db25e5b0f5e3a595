/*
 * Plays won crew fights through a real save and checks what the victory screen gives, offers,
 * writes and saves. A test first shapes the save with SQL, then inserts a pending fight with its
 * fighters, lets the map serve it, and casts the screen that appears. The rewards are settled as
 * the screen opens, so starting experience and scores must be read before that. Orders are then
 * pressed, and rows, report lines and tables compared, before Depart returns to the map. Loops
 * reuse one map and one save, so each round must clear what the last one left and end back on the
 * map. The boarding talent tests build on the same helpers and add talents, enemy parts and
 * predicted random picks.
 */
#include "Classes/combatreso/CombatResultFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "combat/KVCombatResoRules.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "state/KVMapShipSprite.h"
#include "support/SGEnginePick.h"
#include "support/SGInkInside.h"
#include "support/SGLongNames.h"
#include "support/SGNameField.h"
#include "support/SGPressDrawn.h"

namespace {

// A won crew fight served by the map's queue through the combat router of a
// real save: the crew victory screen's rewards, outcome lines and orders,
// touched as a player would, and the save read back.
class CrewVictoryTest : public resotest::CombatResultTest {
protected:
    // Runs for each test before its body. The base fixture has to come first, because the
    // statements below need the save it opens.
    void SetUp() override
    {
        resotest::CombatResultTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for
        // here; otherwise the insert below would run without a save.
        if (IsSkipped()) {
            return;
        }
        // The fight reaches its screen through the combat router, which has to know this class
        // before any row is served; without it openWin would find no crew victory.
        KVCombatResolutionVictoryCrew::registerCombatScreen();
        // The brood tests empty GameState between rounds but spare stateType 23, so this row lasts
        // for the whole test.
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (23, 4);");
    }

    // What a test may vary in the pending row; the defaults make a plain victory of three turns.
    // combatShipId chooses the kind of victory: 0 is a plain one, an enemy ship's id a boarding,
    // and our own ship's id a defence. resAlt selects the stash outcomes, and faction 50 or 51
    // brings in the xeno or brood rules.
    struct Won {
        int combatShipId = 0;
        int compartmentId = 0;
        int faction = 4;
        int turns = 3;
        int resAlt = 0;
        int range = 1;
        int winBlock = 0;
    };

    // The pending row of a won crew fight, with our hands as its fighters.
    int addCrewWin(const Won& w, int fighters = 3)
    {
        // The columns not taken from Won are the same for each fight here. combatType 2 is
        // repeated in the fighters' rows below, so the two inserts must be changed together.
        exec("INSERT INTO GameCombatPending (combatType, combatState, combatShipId, missionStepId, compartmentId, "
             "combatFactionId, combatTurn, combatRange, hostilityIndex, aiType, resTypeId, resAltTypeId, winBlockId, "
             "lossBlockId, drawBlockId) VALUES (2, 2, " +
             std::to_string(w.combatShipId) + ", 0, " + std::to_string(w.compartmentId) + ", " +
             std::to_string(w.faction) + ", " + std::to_string(w.turns) + ", " + std::to_string(w.range) +
             ", -3, 3, 0, " + std::to_string(w.resAlt) + ", " + std::to_string(w.winBlock) + ", 0, 0);");
        // The row just inserted is taken to be the one with the highest id, so nothing else may
        // insert a pending fight between the two statements.
        const int id = sql("SELECT MAX(_id) FROM GameCombatPending;");
        // Takes the first hands in _id order, the same order hands() uses, so hands()[0] is sure
        // to be among the fighters whenever at least one is asked for. With two fighters the third
        // hand stays out of the fight and earns nothing. LIMIT also means that a ship with fewer
        // hands quietly gives a smaller squad.
        exec("INSERT INTO GameCombatCharacter (gameCombatPendingId, combatType, gameCharacterId, slot, "
             "characterPlayerId) SELECT " +
             std::to_string(id) + ", 2, _id, _id, -1 FROM GameCharacter WHERE gameShipId = " + std::to_string(ship) +
             " AND crewTypeId = 3 ORDER BY _id LIMIT " + std::to_string(fighters) + ";");
        return id;
    }

    int experienceOf(int id)
    {
        return sql("SELECT experience FROM Character WHERE _id = " + std::to_string(id) + ";");
    }

    // Lists the GameCharacter ids of our crewTypeId 3 members, lowest first. The list is in step
    // with the fighters addCrewWin picks, which lets tests speak of a fighter by its index.
    std::vector<int> hands()
    {
        std::vector<int> out;
        for (int i = 0;; ++i) {
            // sql() gives back a single number, so the list is read one row at a time with a
            // growing OFFSET.
            const int id = sql("SELECT _id FROM GameCharacter WHERE gameShipId = " + std::to_string(ship) +
                               " AND crewTypeId = 3 ORDER BY _id LIMIT 1 OFFSET " + std::to_string(i) + ";");
            // A query without a row reads as -1, which ends the otherwise endless loop.
            if (id == -1) {
                return out;
            }
            out.push_back(id);
        }
    }

    // Collects the result rows in the order they are listed. Orders have style 0 and drop out; the
    // experience line is left out by its title because it appears with the victory itself, not as
    // the outcome of a blow or a find.
    static std::vector<std::string> outcomeTitles(KVLayerCommandList* screen)
    {
        std::vector<std::string> out;
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getStyle() != 0 && row->getTitle() != "Crew Experience") {
                out.push_back(row->getTitle());
            }
        }
        return out;
    }

    // Gives the body of the first row with this title, be it an order or a result, and an empty
    // string if there is none. When a talent's order and its result share a name, resultText is
    // the one to use.
    static std::string textOf(KVLayerCommandList* screen, const std::string& title)
    {
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getTitle() == title) {
                return row->getBody();
            }
        }
        return "";
    }

    // Inserts the fight, has the map serve it and casts what is showing. The result is null when
    // some other screen came up, so callers assert on it before use. The map must be the running
    // scene, which is why loops call leave() at the end of a round.
    KVCombatResolutionVictoryCrew* openWin(KVRegionMapScene* map, const Won& w)
    {
        addCrewWin(w);
        serve(map);
        return shown<KVCombatResolutionVictoryCrew>();
    }

    // A failed ASSERT here returns from this helper only; the calling test goes on, with the
    // failure recorded.
    void leave(KVCombatResolutionVictoryCrew* screen)
    {
        touchRow(screen, "Depart");
        // Gives the change of scene time to finish; the map is not the running scene until it has.
        tick(1.5f);
        ASSERT_TRUE(onMap());
    }
};

// Each fighter of ours gains the experience of the fight's length; the
// victory is counted, and against the xeno counted again.
TEST_F(CrewVictoryTest, OurFightersGainExperienceByTheFightsLength)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        int turns;
        int faction;
        int each;  // 0: the xeno's 1x to 3x of the base 35
        int xenoCount;
    };
    // A long fight earns less: 1 turn gives 35 each, 9 turns give 9, and 12 turns fall to the
    // floor of 5. A fight of 0 turns gets that floor too, not the highest reward. The last case is
    // the xeno's, where each fighter's gain is drawn and score 37 moves as well.
    const Case cases[] = {{1, 4, 35, 0}, {9, 4, 9, 0}, {0, 4, 5, 0}, {12, 4, 5, 0}, {1, 50, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("turns " + std::to_string(c.turns) + ", faction " + std::to_string(c.faction));
        // Read again each round, with the experience beside it, since the hands carry their gains
        // from one case into the next and only the difference can be compared.
        const std::vector<int> fighters = hands();
        std::vector<int> before;
        for (int id : fighters) {
            before.push_back(experienceOf(id));
        }
        // Both scores have to be taken before openWin, because the victory is counted while the
        // screen opens.
        const int won = score(20);
        const int xeno = score(37);
        Won w;
        w.turns = c.turns;
        w.faction = c.faction;
        auto* screen = openWin(map, w);
        ASSERT_NE(screen, nullptr) << "the router opened the crew victory";
        EXPECT_EQ(screen->getCrewRewarded(), 3);
        int total = 0;
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const int gained = experienceOf(fighters[i]) - before[i];
            if (c.each > 0) {
                EXPECT_EQ(gained, c.each);
            } else {
                // Three separate draws, so the squad's total may lie anywhere from 105 to 315 in
                // steps of 35.
                EXPECT_TRUE(gained == 35 || gained == 70 || gained == 105) << gained;
            }
            total += gained;
        }
        // Compares the screen's own sum with what really reached the Character rows: three hands
        // at 35 must read 105.
        EXPECT_EQ(screen->getExperienceTotal(), total);
        EXPECT_EQ(score(20), won + 1);
        EXPECT_EQ(score(37), xeno + c.xenoCount);
        EXPECT_EQ(titles(screen)[0], "Depart");
        EXPECT_EQ(textOf(screen, "Crew Experience"),
                  "The victorious members of our fighting crew gained " + std::to_string(total) +
                      " Experience in total.");
        EXPECT_EQ(screen->getSummaryText(), "Our crew fought bravely and were victorious in battle.\nOf the enemy, "
                                            "none survived. Our squad has 3 still standing.");
        EXPECT_FALSE(offers(screen, "Sabotage Enemy Ship")) << "only a boarding strikes the enemy ship";
        leave(screen);
    }
}

// The victory text is the kind of victory's sentence and the squad's count,
// nothing more, written 100 points in and 300 narrower than the orders page,
// its top 8 points under the page's height: under the title and the tabs.
TEST_F(CrewVictoryTest, TheVictoryTextTellsTheKindOfVictoryAndTheSquadLeft)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    // The closing sentences are the same for both kinds of victory; the whole text is compared
    // below, so any extra sentence on the screen fails the test.
    const std::string standing = "\nOf the enemy, none survived. Our squad has 3 still standing.";
    const struct {
        const char* name;
        int combatShipId;
        std::string text;
    } cases[] = {
        {"a boarding", enemy,
         "Our combat crew launched a devastating boarding assault and were victorious over the enemy defense. We may "
         "choose up to 2 boarding aftermath effects, such as sabotaging their ship, panicking their crew or using a "
         "Boarding Talent from our combat crew." +
             standing},
        {"a plain victory", 0, "Our crew fought bravely and were victorious in battle." + standing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Won w;
        w.combatShipId = c.combatShipId;
        auto* screen = openWin(map, w);
        ASSERT_NE(screen, nullptr);
        sg::SGNode* orders = screen->getOrdersPage();
        // Looked up by tag among the direct children of the orders page; the cast gives null both
        // when the tag is missing and when the node is no label.
        auto* text = dynamic_cast<sg::SGLabelBMFont*>(orders->getChildByTag(KVCombatResolutionVictoryCrew::kSummaryTag));
        ASSERT_NE(text, nullptr) << "the text is on the orders page";
        EXPECT_EQ(std::string(text->getString()), c.text);
        EXPECT_EQ(text->getZOrder(), 2);
        const sg::SGPoint page = screen->getTableSize();
        // With the anchor at (0, 1) the position is the text's top left corner. On a page of 900
        // by 500 that is (100, 492), and the width of 600 ends the text 200 points short of the
        // right edge.
        EXPECT_POINT_EQ(text->getPosition(), sg::SGPoint(100, page.y - 8));
        EXPECT_POINT_EQ(text->getAnchorPoint(), sg::SGPoint(0, 1));
        EXPECT_FLOAT_EQ(text->getWidth(), page.x - 300);
        // The text and the tabs hang under different parents, so they are compared in world
        // coordinates. There y grows upward: the text is below a tab when its highest point is no
        // higher than the tab's lowest.
        const sg::SGRect drawn = sgtest::nodeWorldBox(text);
        sg::SGMenu* tabs = screen->getTabMenu();
        ASSERT_TRUE(tabs != nullptr && tabs->getChildrenCount() > 0);
        EXPECT_LE(drawn.getMaxY(), sgtest::nodeWorldBox(static_cast<sg::SGNode*>(tabs->getChildren()->objectAtIndex(0))).getMinY())
            << "the text stands under the tabs and the title";
        EXPECT_LE(drawn.getMaxX(), orders->convertToWorldSpace(sg::SGPoint(page.x, 0)).x) << "and ends inside the page";
        leave(screen);
    }
}

// A boarding offers two follow-up blows: sabotage, panic or a talent; the
// third is not offered, and what they did is written and listed.
TEST_F(CrewVictoryTest, ABoardingStrikesTwoFollowUpBlows)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    const std::string e = std::to_string(enemy);
    // The compartment named in the pending row is the one the sabotage strikes, so the test picks
    // it itself and can read the damage back from a known row.
    const int near = sql("SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + e + ";");
    // Starting at 50 lets the lowest result tell the trait's share: 50 + 31 + 10 makes 91, while
    // without the Vandal's ten a draw could end at 81.
    exec("UPDATE ShipDeckCompartment SET componentDamage = 50 WHERE _id = " + std::to_string(near) + ";");
    const std::vector<int> fighters = hands();
    // A Vandal among the fighters adds ten points to the sabotage.
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId) VALUES (" + std::to_string(fighters[0]) + ", 66);");
    // The last use at turn -1000 lies far behind the save's turn 200, so the talent has cooled
    // down and is offered.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(fighters[1]) + ", 3506, 1, -1000);");
    // The trait and the talent were written into the save while the map was already open. The map
    // sets its ship up again after such writes and before the fight is served; the other talent
    // tests here keep the same order.
    map->setUpShipFigure(false);
    Won w;
    w.combatShipId = enemy;
    w.compartmentId = near;
    auto* screen = openWin(map, w);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(offers(screen, "Sabotage Enemy Ship"));
    EXPECT_TRUE(offers(screen, "Panic Enemy Crew"));
    EXPECT_EQ(textOf(screen, "Panic Enemy Crew"),
              "Terrified enemy crew suffers -20 Boarding, -10% Defense for 4 Turns");
    EXPECT_TRUE(offers(screen, "Data Heist"));
    EXPECT_EQ(textOf(screen, "Depart"),
              "Our boarding party has been victorious and must retreat to our ship after striking our follow-up blow.");

    touchRow(screen, "Sabotage Enemy Ship");
    EXPECT_TRUE(screen->isSabotageDone());
    const int damage = sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(near) + ";");
    EXPECT_GE(damage, 91) << "31 to 80 and the Vandal's 10 on 50";
    // The highest draw would make 50 + 80 + 10 = 140; damage stops at 100.
    EXPECT_LE(damage, 100);
    EXPECT_NE(textOf(screen, "Ship Sabotaged!").find("Vandal Trait added +10% Damage."), std::string::npos);
    EXPECT_FALSE(offers(screen, "Sabotage Enemy Ship"));

    // Counted between the two blows, so the one new record can only come from the heist.
    const int records = sql("SELECT COUNT(*) FROM GameRecord;");
    touchRow(screen, "Data Heist");
    EXPECT_EQ(screen->getOrdersUsed(), 2);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord;"), records + 1);
    EXPECT_GE(sql("SELECT MAX(recordCount) FROM GameRecord;"), 6);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 3506;"), 200) << "its cooldown starts";
    EXPECT_FALSE(offers(screen, "Panic Enemy Crew")) << "two blows are all a boarding gets";
    EXPECT_EQ(outcomeTitles(screen), (std::vector<std::string>{"Ship Sabotaged!", "Intel Records Stolen"}));

    // The report is filled on its own tab, and the test then goes back to tab 1 because Depart is
    // a row of the orders list.
    touchTab(screen, 2);
    const std::vector<std::string>& report = screen->getReportLines();
    EXPECT_NE(std::find(report.begin(), report.end(), "Victorious Crew"), report.end());
    touchTab(screen, 1);
    leave(screen);
    // Read after leaving, since the pending row stays until the player departs. The damage must be
    // the figure seen on the screen, so the way out neither loses the blow nor strikes it again.
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatPending;"), 0);
    EXPECT_EQ(committedInt("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(near) + ";"),
              damage);
}

// Each blow struck turns its order into its outcome, and the second takes
// the blow not struck off the list; the list shows again from its top each
// time, and the wheel takes it down to its end and back up to its top as it
// now stands, not to where the longer list's top stood.
TEST_F(CrewVictoryTest, TheOrdersListTakesItsTopAgainAfterABlow)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    const int near = sql("SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(enemy) + ";");
    // A Data Heist talent makes a third blow, which the list drops once two
    // are struck.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(hands()[1]) + ", 3506, 1, -1000);");
    map->setUpShipFigure(false);
    Won w;
    w.combatShipId = enemy;
    w.compartmentId = near;
    auto* screen = openWin(map, w);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(offers(screen, "Data Heist"));
    sg::extension::SGTableView* table = screen->getTableView();
    ASSERT_NE(table, nullptr);
    // The container offset at which the list shows its first row: the view's height less the
    // content's. For a view of 400 and rows of 700 it is -300, and with one row of 100 gone it is
    // -200, so a shorter list has a greater offset.
    const float firstTop = table->minContainerOffset().y;
    // The order matters to the last checks: the first blow leaves Data Heist on the list, and the
    // second uses up the orders and removes it.
    for (const char* blow : {"Sabotage Enemy Ship", "Panic Enemy Crew"}) {
        SCOPED_TRACE(blow);
        touchRow(screen, blow);
        // Read anew after each blow, because the list may have changed its length; comparing with
        // firstTop would accept the old list's top.
        const float top = table->minContainerOffset().y;
        EXPECT_FLOAT_EQ(table->getContainer()->getPosition().y, top) << "shown from its top";
        // More turns than the list needs, so the checks also show that it halts at its ends
        // instead of running past them.
        for (int i = 0; i < 12; ++i) {
            wheelDown();
        }
        // Offset 0 puts the bottom of the content at the bottom of the view, which is the end of
        // the list.
        EXPECT_FLOAT_EQ(table->getContainer()->getPosition().y, 0.0f) << "the wheel reaches the end";
        for (int i = 0; i < 12; ++i) {
            wheelUp();
        }
        EXPECT_FLOAT_EQ(table->getContainer()->getPosition().y, top) << "and the top again";
    }
    EXPECT_FALSE(offers(screen, "Data Heist"));
    EXPECT_GT(table->minContainerOffset().y, firstTop) << "the list is shorter by the blow not struck";
    // Were the list to fit its view, there would be no way to scroll and the wheel checks above
    // would prove nothing.
    EXPECT_LT(table->minContainerOffset().y, 0.0f) << "and still longer than its view";
}

// Panic lays the dread on the enemy ship, and on a coin flip a second
// effect; a defence offers no blow at all.
TEST_F(CrewVictoryTest, PanicDreadsTheEnemyAndADefenceStrikesNothing)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const int enemy = addEnemy(4);
    Won w;
    w.combatShipId = enemy;
    auto* screen = openWin(map, w);
    ASSERT_NE(screen, nullptr);
    touchRow(screen, "Panic Enemy Crew");
    const std::string e = std::to_string(enemy);
    // The four turns are those the order's text promises for the panic.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId = " + e +
                  " AND effectType = 55 AND activeTurns = 4;"),
              1);
    // Either 0 or 1, depending on the coin. No seed is set, so the test accepts both and below
    // only asks that the text mentions the bonus exactly when the row exists.
    const int bonus = sql("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId = " + e +
                          " AND effectType = 18 AND activeTurns = 3;");
    const std::string text = textOf(screen, "Crippling Dread!");
    EXPECT_EQ(text.find(" and a bonus debuff: ") != std::string::npos, bonus == 1) << text;
    EXPECT_TRUE(offers(screen, "Sabotage Enemy Ship")) << "one blow is left";
    leave(screen);

    // A fight on our own ship's id is a defence: the enemy came to us, so there is no enemy ship
    // to strike.
    Won defence;
    defence.combatShipId = ship;
    auto* ours = openWin(map, defence);
    ASSERT_NE(ours, nullptr);
    EXPECT_FALSE(offers(ours, "Sabotage Enemy Ship"));
    EXPECT_FALSE(offers(ours, "Panic Enemy Crew"));
    EXPECT_EQ(textOf(ours, "Depart"), "With our enemy destroyed, we can depart after reviewing the results of the battle.");
    // The first 40 characters are exactly this opening, the trailing space included; what follows
    // is not compared.
    EXPECT_EQ(ours->getSummaryText().substr(0, 40), "Our combat crew fought a pitched battle ");
    // Leaves by the back key this time instead of the Depart row, and must reach the map just the
    // same.
    pressBack();
    tick(1.5f);
    EXPECT_TRUE(onMap());
}

// A beaten pirate crew gives away its stash in a wilderness near by; without
// a wilderness anywhere the screen still opens and hides nothing.
TEST_F(CrewVictoryTest, TheStashLandsInAWildernessWhenThereIsOne)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The ship's own quadrant is within reach of itself.
    const std::string q = std::to_string(quadrantId);
    // Any distance the map already holds for this pair is removed first, so the query finds one
    // row and it says 0 jumps.
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " AND quadrant2_id = " + q + ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " + q + ", 0);");
    struct Case {
        const char* name;
        bool wilderness;
        int resAlt;
        int rows;
        const char* title;
        int stashScore;
    };
    // resAlt decides the find: 1002 hides one stash, 1003 two, 1005 a spore that is titled
    // differently and not counted in score 43, and 1001 nothing. The fourth case repeats 1002
    // without a wilderness, so the missing zone alone accounts for its empty result.
    const Case cases[] = {
        {"one stash", true, 1002, 1, "Cargo Location Stolen!", 1},
        {"two stashes in one zone", true, 1003, 2, "Cargo Location Stolen!", 1},
        {"a Duvori spore", true, 1005, 1, "Duvori Location Traced!", 0},
        {"no wilderness on the map", false, 1002, 0, nullptr, 0},
        {"no stash kind", true, 1001, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM StashCargo;");
        // Turns each wilderness, the previous round's included, into another kind of zone. It has
        // to run before addZone, or the new zone would be changed with the rest; afterwards the
        // added zone is the one place a stash can go.
        exec("UPDATE map.MapZone SET zoneType = 2 WHERE zoneType = 9;");
        int zone = 0;
        if (c.wilderness) {
            zone = addZone(1, 9, 0);
            exec("UPDATE map.MapZone SET zoneStoryId = 0 WHERE _id = " + std::to_string(zone) + ";");
        }
        const int found = score(43);
        Won w;
        w.resAlt = c.resAlt;
        auto* screen = openWin(map, w);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), c.rows);
        if (c.rows > 0) {
            // Two stashes from one victory share a zone, and the line below checks that it is the
            // zone added for this round.
            EXPECT_EQ(sql("SELECT COUNT(DISTINCT mapZoneId) FROM StashCargo;"), 1);
            EXPECT_EQ(sql("SELECT MIN(mapZoneId) FROM StashCargo;"), zone);
            EXPECT_EQ(sql("SELECT MAX(cargoCost) FROM StashCargo;"), 0);
            // Two stashes still make a single outcome row, and score 43 likewise rises by one, not
            // two.
            EXPECT_EQ(outcomeTitles(screen), std::vector<std::string>{c.title});
        } else {
            EXPECT_TRUE(outcomeTitles(screen).empty());
        }
        EXPECT_EQ(score(43), found + c.stashScore);
        leave(screen);
    }
}

// The brood campaign moves by one or two; a closed gate holds it, and past
// the last gate it stops at 100.
TEST_F(CrewVictoryTest, TheBroodCampaignMovesAndStopsAtItsEnd)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // The campaign moves by a drawn 1 or 2, so a case gives the lowest and highest score it may
    // end at; equal bounds mean that the draw makes no difference.
    struct Case {
        const char* name;
        int before;
        std::vector<int> gates;
        int low, high;
        const char* icon;
    };
    // From 24 the step leads to 25 or 26. With no gate open both end at 25; with 9050 open both
    // stand. At 99 with all four gates open the sum is 100 or 101 and stops at 100. State 9082
    // takes the campaign from 40 straight to 99.
    const Case cases[] = {
        {"held at the first gate", 24, {}, 25, 25, "clist_result_warning.png"},
        {"past an open gate", 24, {9050}, 25, 26, "clist_result_missionsuccess.png"},
        {"every gate open at 99", 99, {9050, 9051, 9052, 9053}, 100, 100, "clist_result_missionsuccess.png"},
        {"every gate open at 100", 100, {9050, 9051, 9052, 9053}, 100, 100, "clist_result_missionsuccess.png"},
        {"the lost ship", 40, {9050, 9082}, 99, 99, "clist_result_warning.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the score and the gates of the round before, but spares the row SetUp added. The
        // log is emptied too, so the count of 1 below belongs to this victory.
        exec("DELETE FROM GameState WHERE stateType <> 23; DELETE FROM CaptainsLog;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (9012, " + std::to_string(c.before) + ");");
        for (int gate : c.gates) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (" + std::to_string(gate) + ", 1);");
        }
        Won w;
        w.faction = 51;
        auto* screen = openWin(map, w);
        ASSERT_NE(screen, nullptr);
        const int after = sql("SELECT stateStatus FROM GameState WHERE stateType = 9012;");
        EXPECT_GE(after, c.low);
        EXPECT_LE(after, c.high);
        const std::string line = textOf(screen, "Gutting the Duvori Brood");
        EXPECT_EQ(line.find("-1/100"), std::string::npos) << line;
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 10;"), 1);
        // The log tells every counted victory as paying off, with the
        // reduction drawn and the score that results, even where the line
        // shown says the campaign was held.
        std::string told;
        // The drawn step cannot always be told from the score, since a held campaign ends at 25
        // for both. The loop therefore builds a quoted SQL list with the two entries that are
        // possible; at a score of 25 they say reduced by 1 to 75/100 and reduced by 2 to 75/100.
        for (int reduction : {1, 2}) {
            told += std::string(told.empty() ? "" : ", ") +
                    "'Our efforts to help stem the tide of duvori are paying off. The duvori brood score has been "
                    "reduced by " +
                    std::to_string(reduction) + " to " + std::to_string(100 - after) + "/100.'";
        }
        // The entry must match one of the two sentences to the letter, which also ties the figure
        // told to the score stored.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 10 AND logEntry IN (" + told + ");"), 1)
            << line;
        leave(screen);
    }
}

// A brood score that enters a new tenth may push the brood's next rising
// back (on a coin); one that stays within its tenth never does.
TEST_F(CrewVictoryTest, ANewTenthOfTheBroodScoreMayPushTheRisingBack)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        int before;
        bool crosses;
    };
    // 21 moves to 22 or 23 and stays in its tenth; 29 moves to 30 or 31 and enters the next
    // whichever step is drawn. So the draw never decides which of the two cases is being tested.
    for (const Case& c : {Case{21, false}, Case{29, true}}) {
        SCOPED_TRACE(c.before);
        int pushed = 0;
        // A push depends on a coin, so one victory proves little; eight seeds are played and the
        // pushes counted.
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            exec("DELETE FROM GameState WHERE stateType <> 23;");
            // Gate 9050 is open, otherwise the score would be held at 25 and the start at 29 could
            // not move on to the next tenth.
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (9012, " + std::to_string(c.before) +
                 "), (9050, 1);");
            // Each round needs a rising of its own to push back, because GameState was emptied
            // above.
            scheduleBroodRising();
            // Set after the rising is scheduled and right before the fight, so the victory's draws
            // follow from the seed alone.
            setRandomState(seed);
            Won w;
            w.faction = 51;
            auto* screen = openWin(map, w);
            ASSERT_NE(screen, nullptr);
            const int after = sql("SELECT stateStatus FROM GameState WHERE stateType = 9012;");
            // Whole-number division gives the tenth: 29 / 10 is 2 and 31 / 10 is 3. A start that
            // did not land as planned stops the test before its push is counted.
            ASSERT_EQ(after / 10 != c.before / 10, c.crosses) << after;
            countBroodPush(pushed);
            leave(screen);
        }
        // Judged over the eight runs together: the case that stays in its tenth allows no push at
        // all.
        expectPushedOnACoin(pushed, 8, c.crosses);
    }
}

}  // namespace

namespace {

// Each boarding talent as the player uses it after a boarding: the blow lands
// on the boarded ship, its crew or its craft, or comes back unused, and only
// a blow that landed costs an order and starts the talent's cooldown.
class BoardingTalentTest : public CrewVictoryTest {
protected:
    // GoogleTest calls this even when SetUp skipped the test, hence the guard. The talents a test
    // added are removed before the base fixture is taken down, while the database can still be
    // reached.
    void TearDown() override
    {
        if (!IsSkipped()) {
            exec("DELETE FROM data.Talent WHERE talentType BETWEEN 9801 AND 9809;");
        }
        CrewVictoryTest::TearDown();
    }

    // Adds a level 1 boarding talent whose effect follows from resultType. Types must lie between
    // 9801 and 9809, the range TearDown removes, and the name must hold no apostrophe, as it is
    // put between single quotes as it stands.
    void addBoardingTalent(int type, int resultType, const std::string& name)
    {
        exec("INSERT INTO data.Talent (talentType, talentLevel, actionType, resultType, cooldown, talentName, "
             "pngPath, skillType, jobLevel) VALUES (" +
             std::to_string(type) + ", 1, 77, " + std::to_string(resultType) + ", 5, '" + name +
             "', 'talent_doctor_save', 'SKILLS_REPAIR', 1);");
    }

    // Given at level 1, the level addBoardingTalent writes, and last used at turn -1000, so no
    // cooldown stands in the way at turn 200. A talent that lands has this turn overwritten, and
    // one given back keeps it; the tests tell the two apart by that.
    void giveTalent(int holder, int type)
    {
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(holder) + ", " + std::to_string(type) + ", 1, -1000);");
    }

    // The enemy's components of one kind (3 engine, 4 weapon).
    std::string partsOf(int enemy, int kind)
    {
        // Returns a bare query with neither brackets nor semicolon, to be placed inside IN ( );
        // firstPart and enemyCharacters bring their own brackets.
        return "SELECT ShipDeckCompartment._id FROM ShipDeckCompartment INNER JOIN data.ShipComponent ON "
               "ShipDeckCompartment.shipComponentId = data.ShipComponent._id WHERE gameShipId = " +
               std::to_string(enemy) + " AND componentType = " + std::to_string(kind);
    }

    std::string firstPart(int enemy)
    {
        return "(SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(enemy) + ")";
    }

    // A row the player can still touch (result rows share the talent's name).
    static bool offersTalent(KVLayerCommandList* screen, const std::string& name)
    {
        const std::vector<std::string> open = titles(screen, true);
        return std::find(open.begin(), open.end(), name) != open.end();
    }

    // The text of the last result row of that title.
    static std::string resultText(KVLayerCommandList* screen, const std::string& title)
    {
        // Overwritten at each match, so the last row wins. Using a talent twice lists two rows of
        // the same title, and the later one is wanted.
        std::string text;
        sg::SGArray* rows = screen->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getStyle() != 0 && row->getTitle() == title) {
                text = row->getBody();
            }
        }
        return text;
    }

    // Counts the captain as well: addEnemy(4) makes a crew of three, addEnemy(4, 4) one of five.
    int crewOf(int enemy) { return sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + std::to_string(enemy) + ";"); }

    // Health, spirit and experience are kept in Character, which is reached through
    // gameCharacterId and not through the crew row's own _id.
    std::string enemyCharacters(int enemy)
    {
        return "(SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = " + std::to_string(enemy) + ")";
    }
};

// Runs a table of blows, each on a fresh enemy: prepare shapes the ship, one holder gets the
// talent, the row is touched, and the outcome is compared. A blow that lands uses one order,
// stamps turn 200 and takes the talent off the orders. One that is given back uses none, keeps
// -1000 and is offered again.
TEST_F(BoardingTalentTest, EachTalentLandsItsBlowOrIsGivenBack)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // These six talents are made up to reach their result types; the others in the table are given
    // by their own type and need no row added here.
    addBoardingTalent(9801, 19, "Bloody Work");
    addBoardingTalent(9802, 27, "Breach Charges");
    addBoardingTalent(9803, 41, "Hot Core");
    addBoardingTalent(9804, 31, "Hangar Raid");
    addBoardingTalent(9805, 39, "Grim Harvest");
    addBoardingTalent(9806, 40, "Field Dissection");
    const std::vector<int> fighters = hands();
    const int turn = 200;

    struct Case {
        const char* talent;
        int type;
        std::function<void(int)> prepare;  // given the enemy ship
        const char* title;                 // the last outcome row
        bool givenBack;
        std::function<void(int, const std::string&)> check;  // enemy ship, the row's text
    };
    const Case cases[] = {
        {"Bloody Work", 9801,
         [&](int e) { exec("UPDATE Character SET health = 1 WHERE _id IN " + enemyCharacters(e) + ";"); },
         "Enemy Crew Killed", false,
         [&](int e, const std::string& text) {
             EXPECT_LT(crewOf(e), 3) << "the dead leave the ship";
             // Four blows on a crew of three: the number in the text counts blows, and one member
             // may take several. With health at 1 a single wound kills.
             EXPECT_EQ(text.find("Wounded 4 enemy crew each for "), 0u) << text;
         }},
        {"Dread Presence", 423,
         [&](int e) { exec("UPDATE Character SET spirit = 30 WHERE _id IN " + enemyCharacters(e) + ";"); },
         "Crew Morale Crushed", false,
         [&](int e, const std::string& text) {
             EXPECT_LT(crewOf(e), 3) << "the broken surrender";
             // Five blows over three crew, again more than there are members.
             EXPECT_EQ(text.find("Crushed the Morale of 5 Crew for "), 0u) << text;
         }},
        {"Deadly Slash", 355, [](int) {}, "Cut Down!", false,
         [&](int e, const std::string&) { EXPECT_EQ(crewOf(e), 2) << "one crewman falls"; }},
        {"Shadow Ambush", 363,
         [&](int e) { exec("UPDATE Character SET health = 500 WHERE _id IN " + enemyCharacters(e) + ";"); },
         "Blooded the Captain!", false,
         [&](int e, const std::string&) {
             // At 500 health the captain outlives the ambush, so the strike shows as lost health
             // while the crew still counts three.
             EXPECT_EQ(crewOf(e), 3) << "without officers the captain is struck, not a crewman";
             EXPECT_LT(sql("SELECT health FROM Character WHERE _id IN " + enemyCharacters(e) +
                           " AND _id IN (SELECT gameCharacterId FROM GameCharacter WHERE crewTypeId = 1);"),
                       500);
         }},
        {"Deadly Slash", 355,
         [&](int e) { exec("DELETE FROM GameCharacter WHERE gameShipId = " + std::to_string(e) + ";"); },
         "No Targets in Sight", true, [](int, const std::string&) {}},
        {"Weapons Sabotage", 3505,
         [&](int e) { exec("UPDATE ShipDeckCompartment SET componentDamage = 60 WHERE _id IN (" + partsOf(e, 4) + ");"); },
         "Sabotaged Ship Weapons", false,
         [](int, const std::string& text) {
             // With all weapons at 60 none is left to disable, so the count is 0 and the list in
             // the brackets is empty. Unlike the Breach Charges without a target, this blow is not
             // given back.
             EXPECT_EQ(text, "Decimated the enemy ship's offensive capabilities, sabotaging 0 ship weapons ().")
                 << "nothing below 60% to hit, and the order is still spent";
         }},
        {"Breach Charges", 9802,
         [&](int e) {
             // First puts all components at 70, past the disabled mark of 60, then sets one back
             // to 45. That one is the sole target between 40 and 60, and the order of the two
             // updates is what leaves it so.
             exec("UPDATE ShipDeckCompartment SET componentDamage = 70 WHERE gameShipId = " + std::to_string(e) + ";");
             exec("UPDATE ShipDeckCompartment SET componentDamage = 45 WHERE _id = " + firstPart(e) + ";");
         },
         "1 Component Disabled", false,
         [&](int e, const std::string& text) {
             // 45 + 20 = 65 is past 60 even at the weakest blow, so the title can count one
             // component disabled without a fixed seed.
             EXPECT_GE(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + firstPart(e) + ";"), 65)
                 << "45 and at least 20";
             EXPECT_EQ(text.find("Drilling devastating Breach Charges into an already damaged ship"), 0u) << text;
         }},
        {"Breach Charges", 9802,
         [&](int e) {
             // One point under the 40 the charges need, so no component qualifies.
             exec("UPDATE ShipDeckCompartment SET componentDamage = 39 WHERE gameShipId = " + std::to_string(e) + ";");
         },
         "No 40% Damaged Components", true,
         [](int, const std::string& text) {
             EXPECT_EQ(text, "The Breach Charges are best deployed against already damaged components which have at "
                             "least 40% damage but that aren't already disabled (60%).");
         }},
        {"Hot Core", 9803,
         [&](int e) { exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE gameShipId = " + std::to_string(e) + ";"); },
         "Void Engine Containment Field Breach", false,
         [&](int e, const std::string&) {
             // The minimum over the engines is what proves that none was passed over.
             EXPECT_GE(sql("SELECT MIN(componentDamage) FROM ShipDeckCompartment WHERE _id IN (" + partsOf(e, 3) +
                           ");"),
                       10)
                 << "every engine takes at least 10";
         }},
        {"Hot Core", 9803,
         [&](int e) { exec("UPDATE ShipDeckCompartment SET componentDamage = 25 WHERE gameShipId = " + std::to_string(e) + ";"); },
         "Damaged Void Engine", true,
         [&](int e, const std::string&) {
             // The highest damage is still the 25 set before, so the refused blow left no mark on
             // any component.
             EXPECT_EQ(sql("SELECT MAX(componentDamage) FROM ShipDeckCompartment WHERE gameShipId = " +
                           std::to_string(e) + ";"),
                       25);
         }},
        {"Hangar Raid", 9804, [](int) {}, "No Craft to Target", true,
         [](int, const std::string& text) {
             EXPECT_EQ(text, "The capital ship has no craft to target. Hangar Raid did not activate.");
         }},
        {"Hangar Raid", 9804,
         [&](int e) {
             exec("INSERT INTO GameSmallCraft (gameShipId, smallCraftTypeId, craftLaunched, craftDamage) VALUES (" +
                  std::to_string(e) + ", (SELECT MIN(_id) FROM data.SmallCraft), 1, 0);");
         },
         "No Craft to Target", true,
         [](int, const std::string& text) {
             EXPECT_EQ(text, "The capital ship has launched all of its craft into the void and they cannot be "
                             "attacked from here. Hangar Raid did not activate.");
         }},
        {"Hangar Raid", 9804,
         [&](int e) {
             // The craft starts with damage equal to its hull, so any further hit takes it past
             // the hull and removes it.
             exec("INSERT INTO GameSmallCraft (gameShipId, smallCraftTypeId, craftLaunched, craftDamage) SELECT " +
                  std::to_string(e) + ", _id, 0, maxHull FROM data.SmallCraft WHERE maxHull >= 5 LIMIT 1;");
         },
         "Hangar Raid", false,
         [&](int e, const std::string& text) {
             EXPECT_EQ(sql("SELECT COUNT(*) FROM GameSmallCraft WHERE gameShipId = " + std::to_string(e) + ";"), 0)
                 << "a worn craft struck past its hull is gone";
             EXPECT_NE(text.find(" wreaks devastation on the enemy craft. Destroyed "), std::string::npos) << text;
         }},
        {"Grim Harvest", 9805, [](int) {}, "Macabre Harvest", false,
         [&](int, const std::string& text) {
             // SUM over no rows is NULL, which IFNULL turns into 0, so an empty hold fails the
             // check as a plain number.
             EXPECT_GE(sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " +
                           std::to_string(ship) + " AND cargoTypeId = 61 AND cargoFactionId = 51;"),
                       1)
                 << "away from a wilderness the Duvori artifacts go to our hold";
             EXPECT_NE(text.find("dragged back to our cargo hold."), std::string::npos) << text;
         }},
        {"Field Dissection", 9806, [](int) {}, "Scientific Intel Gained", false,
         [&](int, const std::string&) {
             // GameRecord is emptied before each case, so the one row counted comes from this
             // talent.
             EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord WHERE factionId = 50 AND turnCreated = " +
                           std::to_string(turn) + " AND recordCount BETWEEN 3 AND 10;"),
                       1);
         }},
        {"Chain Reaction", 3503, [](int) {}, "", false,
         [&](int e, const std::string&) {
             // This case has an empty title, which leaves its outcome row unchecked; the effect on
             // the ship is the evidence instead.
             EXPECT_EQ(sql("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId = " + std::to_string(e) +
                           " AND effectType = 18 AND activeTurns = 3;"),
                       1)
                 << "the talent's debuff is laid on the boarded ship";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.talent) + " -> " + c.title);
        // Removes the talent of the previous case, so one holder's row exists and the query for
        // talentUsedTurn below has a single answer.
        exec("DELETE FROM GameTalent WHERE talentType IN (423, 355, 363, 3503, 3505) OR talentType BETWEEN 9801 "
             "AND 9809;");
        exec("DELETE FROM GameRecord;");
        // A new ship each round, so no damage, wounds or missing crew carry over from the case
        // before.
        const int enemy = addEnemy(4);
        // Shapes the ship before the victory is opened, because the orders and their targets must
        // be those of the prepared state.
        c.prepare(enemy);
        giveTalent(fighters[0], c.type);
        map->setUpShipFigure(false);
        Won w;
        w.combatShipId = enemy;
        auto* screen = openWin(map, w);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(offersTalent(screen, c.talent));
        const int harvested = score(32);
        touchRow(screen, c.talent);
        const std::vector<std::string> outcomes = outcomeTitles(screen);
        if (c.title[0] != '\0') {
            ASSERT_FALSE(outcomes.empty());
            EXPECT_EQ(outcomes.back(), c.title);
        }
        // Orders used start at 0 with each screen, so a blow that landed reads 1 and one given
        // back 0.
        EXPECT_EQ(screen->getOrdersUsed(), c.givenBack ? 0 : 1);
        EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = " + std::to_string(c.type) + ";"),
                  c.givenBack ? -1000 : turn);
        EXPECT_EQ(offersTalent(screen, c.talent), c.givenBack) << "a talent given back is offered again";
        // Of all the talents in the table, the harvest alone moves score 32.
        EXPECT_EQ(score(32), harvested + (c.type == 9805 ? 1 : 0));
        c.check(enemy, c.title[0] != '\0' ? resultText(screen, c.title) : "");
        leave(screen);
    }
}

// The enemies a crew-wounding talent strikes are the engine's picks over the
// boarded crew, captain first, then the crew by experience; one may be
// struck twice. The rules' generator draws only the damage and the blows'
// spirit losses.
TEST_F(BoardingTalentTest, TheWoundedEnemiesAreTheEnginesPicks)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    addBoardingTalent(9801, 19, "Bloody Work");
    const int enemy = addEnemy(4, 4);
    // Health of 500 keeps all alive through four blows, so damage can be read from what is left.
    // Experience of 1000 less the id differs for each member, which leaves no ties in the order
    // the picks index.
    exec("UPDATE Character SET health = 500, experience = 1000 - _id WHERE _id IN " + enemyCharacters(enemy) + ";");
    // Rebuilds the order the strike picks from: crewTypeId puts the captain first, then the most
    // experienced. Index i of a pick means order[i], so a change in the game's ordering has to be
    // followed here.
    std::vector<int> order;
    for (int i = 0;; ++i) {
        const int id = sql("SELECT GameCharacter.gameCharacterId FROM GameCharacter INNER JOIN Character ON "
                           "Character._id = GameCharacter.gameCharacterId WHERE gameShipId = " +
                           std::to_string(enemy) + " ORDER BY crewTypeId, experience DESC LIMIT 1 OFFSET " +
                           std::to_string(i) + ";");
        if (id == -1) {
            break;
        }
        order.push_back(id);
    }
    ASSERT_EQ(order.size(), 5u);
    giveTalent(hands()[0], 9801);
    map->setUpShipFigure(false);
    Won w;
    w.combatShipId = enemy;
    auto* screen = openWin(map, w);
    ASSERT_NE(screen, nullptr);

    const uint32_t ruleSeed = 31;
    // The damage, then a spirit divisor for each of the four blows.
    setRandomState(ruleSeed);
    // Five draws in all, one for the damage and four for the spirit losses. The state reached here
    // is what the real blow must reach as well.
    for (int i = 0; i < 5; ++i) {
        nextRandomValue();
    }
    const uint32_t afterDamage = getRandomState();
    // Foretells four indexes from 0 to 4. The call also leaves the engine's generator ready to
    // make these same picks, so nothing may draw from it before the press.
    const std::vector<int> picks = sgtest::enginePickIndexes(123457, 5, 4);
    // The five draws above used up the seed, so it is set again for the real blow.
    setRandomState(ruleSeed);
    // The row is pressed frame by frame here, with each frame a sixtieth of a second.
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Bloody Work", way));
    // An equal state after the blow shows that exactly those five draws were made; one pick taken
    // from this generator would have moved it further.
    EXPECT_EQ(getRandomState(), afterDamage) << "no draw of the rules' generator for the picks";
    const std::string text = resultText(screen, "Enemy Crew Injured");
    int damage = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "Wounded 4 enemy crew each for %d damage", &damage), 1) << text;
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        // A member picked twice takes the damage twice: at 30 a blow, two picks leave 500 - 60 =
        // 440, and a member never picked keeps 500.
        const int struck = static_cast<int>(std::count(picks.begin(), picks.end(), static_cast<int>(i)));
        EXPECT_EQ(sql("SELECT health FROM Character WHERE _id = " + std::to_string(order[i]) + ";"),
                  500 - struck * damage);
    }
    leave(screen);
}

// A member already killed may be drawn again: the draw strikes no one and
// the next draw still picks over the whole crew, so the kills are the
// distinct picks of the engine's draws over the crew as it stood.
TEST_F(BoardingTalentTest, AKilledEnemyMayBeDrawnAgainAndIsSkipped)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    addBoardingTalent(9801, 19, "Bloody Work");
    const int enemy = addEnemy(4, 4);
    // With health at 1 the first blow kills, so a second draw of the same member meets someone
    // already dead.
    exec("UPDATE Character SET health = 1 WHERE _id IN " + enemyCharacters(enemy) + ";");
    giveTalent(hands()[0], 9801);
    map->setUpShipFigure(false);
    Won w;
    w.combatShipId = enemy;
    auto* screen = openWin(map, w);
    ASSERT_NE(screen, nullptr);
    // A seed whose four draws over the five enemies repeat one of them.
    uint32_t seed = 1;
    std::vector<int> picks;
    // Ends soon: of the 625 ways to draw four times from five, only 120 have no repeat.
    for (;; ++seed) {
        picks = sgtest::enginePickIndexes(seed, 5, 4);
        // adjacent_find sees equal neighbours only, so a sorted copy is searched and picks keeps
        // its drawn order.
        std::vector<int> sorted = picks;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            break;
        }
    }
    // Sorted and stripped of repeats, its size is the number of kills: draws 3, 0, 3, 1 become 0,
    // 1, 3, so three die and two of the five remain.
    std::vector<int> distinct = picks;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // The result is dropped on purpose; the call is made again to set the engine's generator right
    // before the press.
    sgtest::enginePickIndexes(seed, 5, 4);
    sgtest::PressWay way;
    way.frame = [this] { tick(1.0f / 60.0f); };
    ASSERT_TRUE(sgtest::pressCellCaption(screen->getTableView(), "Bloody Work", way));
    const std::string text = resultText(screen, "Enemy Crew Killed");
    EXPECT_NE(text.find("killing " + std::to_string(distinct.size()) + "."), std::string::npos) << text;
    EXPECT_EQ(crewOf(enemy), 5 - static_cast<int>(distinct.size()));
    leave(screen);
}

// The rampaging saboteur frees an order once; a second one is given back.
TEST_F(BoardingTalentTest, DemolitionJoyFreesOneMoreOrderOnce)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::vector<int> fighters = hands();
    // Two holders of one talent make two rows of the same name, so the second use can be tried on
    // the same screen.
    giveTalent(fighters[0], 3504);
    giveTalent(fighters[1], 3504);
    map->setUpShipFigure(false);
    Won w;
    w.combatShipId = addEnemy(4);
    auto* screen = openWin(map, w);
    ASSERT_NE(screen, nullptr);
    touchRow(screen, "Demolition Joy");
    EXPECT_TRUE(screen->isRampageBonusUsed());
    // Two orders are the limit, so a count of -1 leaves room for three more blows instead of two.
    EXPECT_EQ(screen->getOrdersUsed(), -1) << "it costs no order and frees one more";
    EXPECT_NE(resultText(screen, "Demolition Joy").find("A third boarding Talent may now be activated!"),
              std::string::npos);
    ASSERT_TRUE(offersTalent(screen, "Demolition Joy")) << "the second holder's row";
    touchRow(screen, "Demolition Joy");
    EXPECT_EQ(screen->getOrdersUsed(), -1);
    EXPECT_EQ(outcomeTitles(screen), (std::vector<std::string>{"Demolition Joy", "Demolition Joy"}));
    // The first holder's turn was stamped, so exactly one of the two rows still has -1000.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameTalent WHERE talentType = 3504 AND talentUsedTurn = -1000;"), 1)
        << "the refused one keeps its old turn";
    touchRow(screen, "Sabotage Enemy Ship");
    touchRow(screen, "Panic Enemy Crew");
    // From -1 the two blows lead to 0 and then 1, still under the limit of two. Without the freed
    // order the count would be 2 and the list closed.
    EXPECT_EQ(screen->getOrdersUsed(), 1);
    EXPECT_TRUE(offersTalent(screen, "Demolition Joy")) << "with the freed order a blow is still open";
    // Two result rows share this title, and the later one holds the refusal.
    EXPECT_EQ(resultText(screen, "Demolition Joy"), "Demolition Joy can only be used once per boarding victory.");
    leave(screen);
}

// The spice hall levels a hand whose experience reaches the next level's
// (the level read is the highest whose experience is at or below the
// hand's): the report calls for the hand who holds exactly that much after
// the fight, and not for one a point short of it.
TEST_F(CrewVictoryTest, AHandAtExactlyTheNextLevelIsCalledToTheSpiceHall)
{
    const std::vector<int> ours = hands();
    ASSERT_GE(ours.size(), 2u);
    const int nextXp = sql("SELECT xp FROM data.CharacterLevel WHERE level = 5 AND levelType = 3;");
    // The second hand starts 32 points under the level, so this also keeps its experience from
    // going below zero.
    ASSERT_GT(nextXp, 31);
    // The fight below gives each victor 31.
    for (size_t k = 0; k < 2; ++k) {
        // The first hand starts 31 short and ends exactly at nextXp; the second starts 32 short
        // and ends at nextXp - 1. That puts one on each side of the boundary.
        exec("UPDATE Character SET experience = " + std::to_string(nextXp - 31 - static_cast<int>(k)) +
             " WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE _id = " + std::to_string(ours[k]) + ");");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    // Empties the combat records the map holds, so the report shown later has no log entries of a
    // fight.
    map->combatRecords1.clear();
    map->combatRecords2.clear();
    Won w;
    w.turns = 3;
    // A squad of two takes exactly the hands prepared above, as both lists go by _id.
    addCrewWin(w, 2);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(pressTab(screen, 2));
    const std::vector<std::string>& lines = screen->getReportLines();
    // Confirms the 31 points the starting values were reckoned with; if the reward changes, the
    // test stops here and not at a misleading call for the spice hall.
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "Gained +31 XP"), 2);
    EXPECT_EQ(sql("SELECT experience FROM Character WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE "
                  "_id = " + std::to_string(ours[0]) + ");"),
              nextXp);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ready to Advance to Level 5 at the Spice Hall"), 1)
        << "the hand at the next level's experience, not the one a point short";
    // Asks the level table itself, so the report's call and the level given at that experience are
    // held to the same boundary.
    EXPECT_EQ(databases().data->readCharacterLevelByXp(nextXp, 3)->getLevel(), 5)
        << "the level the spice hall gives at that experience";
}

// The crew report as the player sees it: a panel for each victor, with the
// fight's experience, and the spice hall's call for one who has passed the
// next level.
TEST_F(CrewVictoryTest, TheCrewReportDrawsAPanelForEachVictor)
{
    const std::vector<int> ours = hands();
    ASSERT_GE(ours.size(), 2u);
    const int nextXp = sql("SELECT xp FROM data.CharacterLevel WHERE level = 5 AND levelType = 3;");
    ASSERT_GT(nextXp, 0);
    // This hand already has the experience of level 5 and ends the fight 31 past it, while the
    // other starts from 0 and must not be called.
    exec("UPDATE Character SET experience = " + std::to_string(nextXp) + " WHERE _id = (SELECT gameCharacterId FROM "
         "GameCharacter WHERE _id = " + std::to_string(ours[0]) + ");");
    exec("UPDATE Character SET experience = 0 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE _id = " +
         std::to_string(ours[1]) + ");");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    map->combatRecords1.clear();
    map->combatRecords2.clear();
    Won w;
    w.turns = 3;
    addCrewWin(w, 2);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(screen, nullptr);

    ASSERT_TRUE(pressTab(screen, 4));
    // With both record lists emptied, the combat log has just its heading and the line for no
    // entries.
    EXPECT_EQ(screen->getReportLines(),
              (std::vector<std::string>{"Crew Combat Log", "No log entries to report, Captain!"}));

    ASSERT_TRUE(pressTab(screen, 2));
    const std::vector<std::string>& lines = screen->getReportLines();
    EXPECT_EQ(lines.front(), "Log Entries");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Victorious Crew"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Gained +31 XP"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ready to Advance to Level 5 at the Spice Hall"), 1)
        << "only the hand past the next level";
    sgtest::DrawnControl drawn;
    EXPECT_TRUE(sgtest::findDrawnIcon(screen, "icon_prop_xp.png", &drawn)) << "the panels are drawn";
    EXPECT_TRUE(sgtest::findDrawnIcon(screen, "table_crew_levelup.png", &drawn));
    // Depart is a row of the orders list, so the first tab has to be open again before it can be
    // pressed.
    ASSERT_TRUE(pressTab(screen, 1));
    ASSERT_TRUE(pressCellCaption(screen->getTableView(), "Depart"));
    tick(1.5f);
    ASSERT_TRUE(onMap());
}

// At the design size of a 1280 x 720 window each victor's card of the crew
// report holds its own words: the spice hall's call, written at the card's
// foot, stays above the border with the next card, and no line reaches into
// a neighbour.
using CrewVictoryAtDesignTest = sgtest::AtDesignSize<CrewVictoryTest>;

// Both victors are put at the experience of level 3 while still at level 2, so both cards carry
// the spice hall's call and each has a full set of lines to fit.
TEST_F(CrewVictoryAtDesignTest, EachVictorsCardHoldsItsWords)
{
    const std::vector<int> ours = hands();
    ASSERT_GE(ours.size(), 2u);
    const int nextXp = sql("SELECT xp FROM data.CharacterLevel WHERE level = 3 AND levelType = 3;");
    ASSERT_GT(nextXp, 0);
    for (size_t k = 0; k < 2; ++k) {
        exec("UPDATE Character SET experience = " + std::to_string(nextXp) + ", level = 2 WHERE _id = (SELECT "
             "gameCharacterId FROM GameCharacter WHERE _id = " + std::to_string(ours[k]) + ");");
    }
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    Won w;
    addCrewWin(w, 2);
    serve(map);
    auto* screen = shown<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(pressTab(screen, 2));
    const std::vector<std::string>& lines = screen->getReportLines();
    // Settled before any measuring: without the call on both cards the line at the card's foot
    // would not be tested.
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "Ready to Advance to Level 3 at the Spice Hall"), 2);
    int cards = 0;
    // A card is recognised by its row frame, and the frame's parent is taken as the card. The
    // visitor answers false throughout, so the search goes on to the end instead of stopping at
    // the first card.
    sgtest::findNode(screen, [&cards](sg::SGNode* node) {
        if (!sgtest::showsNineSlice(node, "table_row_split_60.png") || node->getParent() == nullptr) {
            return false;
        }
        sg::SGNode* card = node->getParent();
        ++cards;
        sgtest::findNode(card, [card](sg::SGNode* inside) {
            // Hidden labels are passed over, since they draw nothing that could cross a border.
            if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(inside); label != nullptr && label->isVisible()) {
                EXPECT_TRUE(sgtest::inksInside(label, card));
            }
            return false;
        });
        return false;
    });
    // The checks on the words run inside the search, so finding no card would pass without testing
    // anything; the count rules that out.
    EXPECT_EQ(cards, 2);
}

// A victory over the xeno, whose experience is drawn per fighter, shown
// again on the same row after a commit (as a load of the save shows it):
// it gives nothing twice and tells the squad, the total and each panel's
// gain that the first showing gave, as the save recorded them.
TEST_F(CrewVictoryTest, AVictoryShownAgainTellsTheSquadAndExperienceTheSaveRecorded)
{
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    const std::vector<int> ours = hands();
    ASSERT_EQ(ours.size(), 3u);
    std::vector<int> before;
    for (int id : ours) {
        before.push_back(experienceOf(id));
    }
    Won w;
    w.faction = 50;
    w.turns = 3;
    // Fixes the draws so that the fighters' gains differ; the assertion on the total below depends
    // on this seed.
    setRandomState(5);
    // The id is kept, which openWin would not give back, to look for the fighters' rows of this
    // fight at the end.
    const int id = addCrewWin(w);
    serve(map);
    auto* first = shown<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->wasAlreadySettled());
    const int total = first->getExperienceTotal();
    const int each = first->getExperienceEach();
    // If all three had gained the same, a second showing could rebuild the total as three times
    // one figure and still pass. Gains of 35, 35 and 70 make 140, which is three times none of
    // them.
    ASSERT_NE(total, 3 * each) << "the draws give the fighters different figures";
    EXPECT_EQ(first->getCrewRewarded(), 3);
    const std::string summary = first->getSummaryText();
    EXPECT_NE(summary.find("Our squad has 3 still standing."), std::string::npos) << summary;
    const std::string experience = textOf(first, "Crew Experience");
    EXPECT_EQ(experience, "The victorious members of our fighting crew gained " + std::to_string(total) +
                              " Experience in total.");
    ASSERT_TRUE(pressTab(first, 2));
    const std::vector<std::string> report = first->getReportLines();
    EXPECT_EQ(std::count(report.begin(), report.end(), "Gained +" + std::to_string(each) + " XP"), 3);
    ASSERT_TRUE(pressTab(first, 1));
    std::vector<int> after;
    for (int member : ours) {
        after.push_back(experienceOf(member));
    }

    // Something commits while the screen is up, and the game is reopened on
    // the same row: the router shows the victory again.
    map->commitSaveTransaction();
    // Takes the screen away without Depart, so the pending fight is still in the save and the map
    // serves it once more.
    director->popScene();
    tick(1.5f);
    auto* again = shown<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(again, nullptr) << "the row is served again";
    // The flag tells the two showings apart: it was false on the first and must be true now that
    // the row's rewards have been given.
    EXPECT_TRUE(again->wasAlreadySettled());
    for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_GT(after[i], before[i]) << "hand " << i << " gained experience";
        // Compared with the figures read after the first showing, so a second reward to any hand
        // would show at once.
        EXPECT_EQ(experienceOf(ours[i]), after[i]) << "hand " << i << " gains nothing twice";
    }
    EXPECT_EQ(again->getCrewRewarded(), 3);
    EXPECT_EQ(again->getExperienceTotal(), total);
    EXPECT_EQ(again->getExperienceEach(), each);
    // The text and figures are held against copies taken from the first screen, which is gone by
    // now.
    EXPECT_EQ(again->getSummaryText(), summary);
    EXPECT_EQ(textOf(again, "Crew Experience"), experience);
    ASSERT_TRUE(pressTab(again, 2));
    EXPECT_EQ(again->getReportLines(), report);
    ASSERT_TRUE(pressTab(again, 1));
    touchRow(again, "Depart");
    tick(1.5f);
    EXPECT_TRUE(onMap());
    // Checked only after Depart, because the fighters' rows are needed for as long as the victory
    // may be shown again.
    EXPECT_EQ(committedInt("SELECT COUNT(*) FROM GameCombatCharacter WHERE gameCombatPendingId = " +
                           std::to_string(id) + ";"),
              0)
        << "the fighters' rows go with the fight";
}

}  // namespace
