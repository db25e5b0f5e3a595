#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/orbitops/OrbitCardsFixture.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "services/KVBlockPlayerOpener.h"

namespace {

// ---- Ship encounters ----

TEST(OrbitResolutionRules, ShipEncounterRules)
{
    struct Hostility {
        bool fullDeck;
        int aiType;
        int hostility;
    };
    for (const Hostility& c : {Hostility{true, 1, -3}, Hostility{true, 4, -3}, Hostility{true, 2, -2},
                               Hostility{true, 3, -4}, Hostility{true, 50, -5}, Hostility{false, 1, -2},
                               Hostility{false, 6, -1}, Hostility{false, 3, -3}, Hostility{false, 4, -3}}) {
        EXPECT_EQ(orbitresolve::encounterHostility(c.fullDeck, c.aiType), c.hostility)
            << c.fullDeck << " " << c.aiType;
    }
    // The AI types met: the fuller deck of card 4 brings a Rideze xeno ship
    // (weight 5 of 185) only after turn 500; card 3's never does.
    struct Deck {
        bool fullDeck;
        int turn;
        int total;
        int xeno;
    };
    for (const Deck& d : {Deck{true, 500, 180, 0}, Deck{true, 501, 185, 5}, Deck{false, 900, 160, 0}}) {
        SCOPED_TRACE(testing::Message() << d.fullDeck << " at turn " << d.turn);
        int total = 0;
        int xeno = 0;
        for (const auto& [aiType, weight] : orbitresolve::encounterAiWeights(d.fullDeck, d.turn)) {
            total += weight;
            xeno += aiType == 50 ? weight : 0;
            EXPECT_TRUE((aiType >= 1 && aiType <= 8) || aiType == 50) << aiType;
        }
        EXPECT_EQ(total, d.total);
        EXPECT_EQ(xeno, d.xeno);
    }
    EXPECT_EQ(orbitresolve::conflictEnemyAiType(3), 7);
    EXPECT_EQ(orbitresolve::conflictEnemyAiType(4), 4);
    EXPECT_EQ(orbitresolve::conflictEnemyAiType(2), 3);

    struct Navy {
        int quadrant;
        int zone;
        std::vector<int> planets;
        int navy;
    };
    const std::vector<Navy> navies = {
        {4, 2, {2, 2}, 4},           // the quadrant's own navy
        {1, 1, {1, 0, 12}, 9},       // no other ruler: below faction 1 comes 9
        {5, 5, {}, 4},               // the faction below the zone's
        {5, 5, {5, 5, 0, 7, 10}, 7}, // the one planet of another faction 1 to 9
    };
    for (const Navy& c : navies) {
        EXPECT_EQ(orbitresolve::pinnedSmugglerNavy(c.quadrant, c.zone, c.planets), c.navy)
            << c.quadrant << " " << c.zone;
    }
    // Among several other rulers each planet is as likely as the next; the
    // zone's own planets and the unranked ones do not tilt the draw.
    int seventh = 0;
    constexpr int kDraws = 1000;
    for (int seed = 1; seed <= kDraws; ++seed) {
        setRandomState(static_cast<unsigned>(seed));
        const int navy = orbitresolve::pinnedSmugglerNavy(5, 5, {5, 7, 2});
        ASSERT_TRUE(navy == 7 || navy == 2) << navy;
        seventh += navy == 7 ? 1 : 0;
    }
    EXPECT_GT(seventh, kDraws * 42 / 100);
    EXPECT_LT(seventh, kDraws * 58 / 100);
}

// Every row the ship encounters name is in the shipped data: the ship types
// of the special xeno ships, a roller row for each AI type, the story block
// of the pinned smuggler and the merchant talent.
TEST_F(OrbitResolutionTest, ShipEncounterRowsAreShipped)
{
    for (int type : {75, 76, 77}) {
        EXPECT_EQ(sql("SELECT COUNT(*) FROM data.ShipType WHERE _id = " + std::to_string(type) + ";"), 1) << type;
        EXPECT_GT(sql("SELECT COUNT(*) FROM data.ShipDataCompartment WHERE shipId = " + std::to_string(type) + ";"),
                  0)
            << type;
    }
    for (int ai : {1, 2, 3, 4, 5, 6, 7, 8, 50, 51}) {
        EXPECT_GT(sql("SELECT COUNT(*) FROM data.ShipTypeAiRoller WHERE aiTypeId = " + std::to_string(ai) +
                      " AND minChallengeLevel <= 0;"),
                  0)
            << ai;
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM data.Block2 WHERE _id = 4220;"), 1);
    EXPECT_GT(sql("SELECT COUNT(*) FROM data.Talent WHERE actionType = 114;"), 0);
}

// Every ship card to its one pending ship combat: the AI type, the enemy's
// faction, the hostility, the encounter screen first, the fight counted and
// its fuel charged, the standing it changes.
TEST_F(OrbitCardsTest, ShipCardsLeaveOnePendingShipCombat)
{
    struct Case {
        int card;
        int aiType;
        int faction;  // -1: any of 0 to 9
        int hostility;
        int xenoScore;
        std::string line;
    };
    // World 1 is of faction 3; the captain is hostile to faction 5 only.
    const std::vector<Case> cases = {
        {21, 1, 3, -1, 0, "In near orbit of one of the system's planets"},
        {36, 1, 3, -4, 0, "Bounty Hunter passes into arc sensor range"},
        {22, 4, 3, 0, 0, "who is also guarding this swathe"},
        {118, 4, 12, 0, 0, "a Coalition Military Officer"},
        {119, 4, 12, -4, 0, "hunting spies and pirates"},
        {29, 3, -1, -4, 0, "appeared out of nowhere"},
        {35, 6, -1, -2, 0, "Explorer is passing by"},
        {115, 3, 0, -5, 0, "Voveruzi Pirate"},
        {68, 3, 0, -5, 0, "loading stolen goods"},
        {69, 1, 5, -4, 0, "Bounty Hunter flashes onto our sensors"},
        {52, 3, 5, -4, 0, "Pirate roar to life"},
        {42, 50, 50, -5, 1, "blurry shape of a xeno ship"},
        {200, 51, 51, -5, 1, "blurry shape of a xeno ship"},
        {201, 51, 51, -5, 1, "blurry shape of a xeno ship"},
    };
    // The hostile standing is one of the game's first rows.
    exec("DELETE FROM CharacterRank WHERE _id = 5 OR factionId = 5;");
    exec("INSERT INTO CharacterRank (_id, factionId, rep, rank, permit, edict, wanted) VALUES (5, 5, -40, 0, 0, 0, 0);");
    // The engine burns fuel of its own on entering a fight.
    exec("UPDATE ShipEngine SET combatFuelCost = 4;");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.card);
        exec("DELETE FROM GameCombatPending;");
        exec("UPDATE GameShip SET fuel = 40 WHERE _id = " + std::to_string(ship) + ";");
        const int fights = score(15);
        const int xenos = score(34);
        KVOrbitResolution* draw = nullptr;
        const std::vector<std::string> texts = play(c.card, &draw);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(draw, nullptr);
        const int operationFuel = draw->card()->getRunningCount();
        delete draw;
        EXPECT_TRUE(hasLine(texts, c.line));
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1);
        EXPECT_EQ(sql("SELECT combatType FROM GameCombatPending;"), 1);
        EXPECT_EQ(sql("SELECT combatState FROM GameCombatPending;"), -1);
        EXPECT_EQ(sql("SELECT combatRange FROM GameCombatPending;"), 5);
        EXPECT_EQ(sql("SELECT aiType FROM GameCombatPending;"), c.aiType);
        EXPECT_EQ(sql("SELECT hostilityIndex FROM GameCombatPending;"), c.hostility);
        const std::string enemy = "SELECT %s FROM GameShip WHERE _id = (SELECT combatShipId FROM GameCombatPending);";
        auto enemyColumn = [&](const std::string& name) {
            std::string q = enemy;
            q.replace(q.find("%s"), 2, name);
            return sql(q);
        };
        if (c.faction == -1) {
            EXPECT_GE(enemyColumn("factionId"), 0);
            EXPECT_LE(enemyColumn("factionId"), 9);
        } else {
            EXPECT_EQ(enemyColumn("factionId"), c.faction);
        }
        if (c.card == 200) {
            EXPECT_EQ(enemyColumn("shipTypeId"), 75);
        } else if (c.card == 201) {
            EXPECT_TRUE(enemyColumn("shipTypeId") == 76 || enemyColumn("shipTypeId") == 77);
        }
        EXPECT_EQ(screen->getPendingCombatId(), sql("SELECT _id FROM GameCombatPending;"));
        EXPECT_EQ(score(15) - fights, 1);
        EXPECT_EQ(score(34) - xenos, c.xenoScore);
        // The cost line names all the fuel the tank gave: the operation's
        // and the combat fuel the fight it started burned.
        const int burned = 40 - sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
        EXPECT_EQ(burned, operationFuel + 4) << "the fight burned its own fuel too";
        EXPECT_TRUE(hasLine(texts, "consumed " + std::to_string(burned) +
                                       (burned == 1 ? " unit of Water-Fuel" : " units of Water-Fuel")))
            << burned;
        backToMap();
    }

    // The smuggler's interdiction wins Rep with the world and costs it with
    // the smuggler's faction, whose ship it is.
    setRep(3, 10);
    for (int f = 1; f <= 9; ++f) {
        if (f != 3) {
            setRep(f, 20);
        }
    }
    exec("DELETE FROM GameCombatPending;");
    std::vector<std::string> texts = play(18);
    const int gain = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;") - 10;
    EXPECT_GE(gain, 4);
    EXPECT_LE(gain, 6);
    EXPECT_TRUE(hasLine(texts, "We have gained " + std::to_string(gain) + " Rep with"));
    const int smuggler = sql("SELECT factionId FROM GameShip WHERE _id = (SELECT combatShipId FROM "
                             "GameCombatPending);");
    EXPECT_NE(smuggler, 3);
    if (smuggler != 0) {
        EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(smuggler) + ";"), 19);
    }
    EXPECT_EQ(sql("SELECT hostilityIndex FROM GameCombatPending;"), -3);
    backToMap();

    // A Protector captain adds to the gain and says so.
    setRep(3, 10);
    exec("DELETE FROM GameCombatPending;");
    texts = play(18, nullptr, {170});
    EXPECT_GE(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;") - 10, 7);
    EXPECT_TRUE(hasLine(texts, "Captain Vale's Protector Trait has increased our Reputation gain"));
    backToMap();

    // A xeno hunter captain stalks the bridge instead.
    exec("DELETE FROM GameCombatPending;");
    texts = play(42, nullptr, {198});
    EXPECT_TRUE(hasLine(texts, "The hunted and the hunter."));
}

// A fleet at a Coalition world: the ship is of a faction 0 to 9, the line
// still names the world's Coalition; the enemy of a conflict by its type.
TEST_F(OrbitCardsTest, ShipCardsNameTheWorldAndTheConflictEnemy)
{
    exec("UPDATE map.MapPlanet SET factionId = 12 WHERE _id = 9001;");
    std::vector<std::string> texts = play(22);
    const int faction = sql("SELECT factionId FROM GameShip WHERE _id = (SELECT combatShipId FROM GameCombatPending);");
    EXPECT_LE(faction, 9);
    EXPECT_TRUE(hasLine(texts, "a Coalition Military Officer"));
    backToMap();
    exec("UPDATE map.MapPlanet SET factionId = 3 WHERE _id = 9001;");

    struct Case {
        int conflictType;
        int aiType;
    };
    for (const Case& c : {Case{3, 7}, Case{4, 4}, Case{2, 3}}) {
        SCOPED_TRACE(testing::Message() << "conflict type " << c.conflictType);
        exec("DELETE FROM GameConflict; DELETE FROM GameCombatPending;");
        exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
             "factionScore2, regionId, gameContactId) VALUES (3, 8, 1, 9000, " + std::to_string(c.conflictType) +
             ", 0, 0, 1, 0);");
        setRep(3, 10);
        setRep(8, 10);
        texts = play(46);
        EXPECT_EQ(sql("SELECT aiType FROM GameCombatPending;"), c.aiType);
        EXPECT_EQ(sql("SELECT factionId FROM GameShip WHERE _id = (SELECT combatShipId FROM GameCombatPending);"), 8);
        EXPECT_GE(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), 14);
        EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 8;"), 8);
        EXPECT_TRUE(hasLine(texts, "in support of the"));
        backToMap();
    }
    // Without a conflict the enemy is Independent and the short line is told.
    exec("DELETE FROM GameCombatPending; DELETE FROM GameOrbitalPending;");
    storeHand(900, {46, 0, 0, 0, 0});
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    tick(0.5f);
    KVEGameConflictModel* none = KVEGameConflictModel::create();
    none->setId(-1);
    ops->setFactionConflict(none);
    KVOrbitResolution draw(ops, 1);
    ASSERT_TRUE(draw.run());
    texts = lines(ops);
    EXPECT_EQ(sql("SELECT factionId FROM GameShip WHERE _id = (SELECT combatShipId FROM GameCombatPending);"), 0);
    EXPECT_TRUE(hasLine(texts, "we intercepted an Indie Pirate who was prowling the void"));
}

// The merchant talent finds the richest target on card 38 and is spent.
TEST_F(OrbitCardsTest, TheMerchantTalentPicksTheLoadedTarget)
{
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (500, 3800, 1, "
         "-100);");
    std::vector<std::string> texts = play(38);
    EXPECT_TRUE(hasLine(texts, "Hand 500's Cargo Appraisal Talent has helped us pick the Merchant target"));
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), 300);
    EXPECT_EQ(sql("SELECT aiType FROM GameCombatPending;"), 5);
    EXPECT_EQ(sql("SELECT hostilityIndex FROM GameCombatPending;"), -4);
    backToMap();
    // Still cooling down, it stays quiet on the next merchant.
    exec("DELETE FROM GameCombatPending; UPDATE GameTalent SET talentUsedTurn = 99999;");
    texts = play(38);
    EXPECT_FALSE(hasLine(texts, "Cargo Appraisal"));
}

// Card 3 meets a merchant: while blockading, a ready merchant talent picks
// the loaded target after the encounter line and is spent; on patrol the
// same encounter calls on no talent.
TEST_F(OrbitCardsTest, TheEncounterCallsTheMerchantTalentOnlyWhileBlockading)
{
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (500, 3800, 1, "
         "-100);");
    struct Case {
        const char* operation;
        int type;
        bool talent;
    };
    for (const Case& c : {Case{"Piracy", 3, true}, Case{"Defensive Patrol", 1, false}}) {
        SCOPED_TRACE(c.operation);
        bool merchantMet = false;
        for (unsigned seed = 1; seed <= 80 && !merchantMet; ++seed) {
            exec("DELETE FROM GameCombatPending; DELETE FROM GameOrbitalPending; "
                 "UPDATE GameTalent SET talentUsedTurn = -100;");
            exec("INSERT INTO GameOrbitalPending (planetId, pendingType, turnExpires, slot1Id, slot2Id, slot3Id, "
                 "slot4Id, slot5Id) VALUES (9001, " + std::to_string(c.type) + ", 900, 3, 0, 0, 0, 0);");
            KVWorldOrbitOps* ops = openOperation(c.operation);
            ASSERT_NE(ops, nullptr);
            ASSERT_EQ(ops->getOperationType(), c.type);
            tick(0.5f);
            const int drawTurn = sql("SELECT turn FROM GameData;");
            setRandomState(seed);
            KVOrbitResolution draw(ops, 1);
            ASSERT_TRUE(draw.run());
            if (sql("SELECT aiType FROM GameCombatPending;") == 5) {
                merchantMet = true;
                const std::vector<std::string> texts = lines(ops);
                const auto at = [&texts](const std::string& part) {
                    for (std::size_t i = 0; i < texts.size(); ++i) {
                        if (texts[i].find(part) != std::string::npos) {
                            return static_cast<int>(i);
                        }
                    }
                    return -1;
                };
                const int encounter = at("Merchant suddenly lights up our sensors.");
                const int talent = at("Cargo Appraisal Talent has helped us pick the Merchant target");
                ASSERT_NE(encounter, -1);
                if (c.talent) {
                    EXPECT_GT(talent, encounter);
                    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), drawTurn);
                } else {
                    EXPECT_EQ(talent, -1);
                    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), -100);
                }
            }
            backToMap();
        }
        EXPECT_TRUE(merchantMet) << "no merchant met";
    }
}

// The story a card queues plays against the captain's standing with the
// orbited world's faction, the standing the header shows: on the card's
// screen, and on the map made again from the save after the program ended
// before the story played (the save keeps the faction with the block due;
// the quadrant's own faction, 6, is another).
TEST_F(OrbitCardsTest, ACardsStoryPlaysWithTheStandingOfTheWorldsFaction)
{
    std::vector<int> factions;
    KVBlockPlayerOpener::setMaker([&factions](KVMapGameActivity*, int, KVECharacterRankModel* standing,
                                              KVEGameContactModel*, KVZoneDelegate*) -> sg::SGNode* {
        factions.push_back(standing != nullptr ? standing->getFactionId() : -1);
        return nullptr;
    });
    for (const bool madeAgain : {false, true}) {
        SCOPED_TRACE(madeAgain ? "on the map made again" : "on the card's screen");
        factions.clear();
        exec("DELETE FROM GameState; DELETE FROM GameOrbitalPending; DELETE FROM GameBlockDue;");
        storeHand(900, {4220, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        ASSERT_NE(ops, nullptr);
        tick(0.5f);
        sg::SGMenu* menu = ops->getDrawCardMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)), "Draw Card"));
        if (madeAgain) {
            ASSERT_EQ(sql("SELECT COUNT(*) FROM GameBlockDue WHERE blockId = 4220;"), 1) << "the story is due";
            // The program ends before the story plays: what it committed is
            // loaded again.
            ASSERT_NE(KVRegionMap::runningGame(), nullptr);
            KVRegionMap::runningGame()->commitSaveTransaction();
            backToMap();
            exec("ROLLBACK; BEGIN;");
            factions.clear();
            ASSERT_NE(openOwnMap(), nullptr);
        }
        for (int i = 0; i < 60 && factions.empty(); ++i) {
            tick(0.25f);
        }
        ASSERT_EQ(factions.size(), 1u) << "the smuggler's story was queued and played";
        EXPECT_EQ(factions[0], 3) << "world 9001's faction";
        backToMap();
    }
    KVBlockPlayerOpener::setMaker(nullptr);
}

// The hunted smuggler records the situation for the story once and plays
// its block after the result; a second meeting is a mirage.
TEST_F(OrbitCardsTest, ThePinnedSmugglerRecordsItsSituationOnce)
{
    exec("DELETE FROM GameState;");
    std::vector<std::string> texts = play(4220);
    ASSERT_NE(screen, nullptr);
    const int navy = sql("SELECT stateStatus FROM GameState WHERE stateType = 4231;");
    EXPECT_GE(navy, 0);
    EXPECT_LE(navy, 12);
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = " + std::to_string(4220 + navy) + ";"), 1);
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 4234;"), 3);
    EXPECT_EQ(sql("SELECT stateStatus FROM GameState WHERE stateType = 4235;"),
              sql("SELECT MIN(_id) FROM map.MapZone WHERE planetId = 9001;"));
    EXPECT_TRUE(hasLine(texts, "A desperate smuggler has crossed in to our scanners"));
    EXPECT_TRUE(hasLine(texts, "naval forces of the Trade Blockade Rumor"));
    EXPECT_EQ(screen->getPendingBlockId(), 4220);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0);
    backToMap();

    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (4220, 1);");
    const int rows = sql("SELECT COUNT(*) FROM GameState;");
    texts = play(4220);
    EXPECT_TRUE(hasLine(texts, "It was a mirage, it was nothing."));
    EXPECT_FALSE(hasLine(texts, "A desperate smuggler"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState;"), rows);
    EXPECT_EQ(screen->getPendingBlockId(), 0);
}

}  // namespace
