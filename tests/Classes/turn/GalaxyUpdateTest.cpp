/*
 * Checks what a turn's rumour update does to zones, by running the turn processing on database
 * rows and reading back what it left. The fixture swaps the map for one small planet, and its
 * helpers plant rumours, build zone models and read the system log. One test asks the weight table
 * directly; the others plant rows, call updateZoneRumors and compare rumours, zone economies,
 * contacts and log lines. The expected values take the current turn to be 200, so a planted rumour
 * that ends before it is over, while one ending on turn 5000 still runs.
 */
#include <gtest/gtest.h>

#include "Classes/turn/TurnFixture.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVFactionTexts.h"
#include "turn/KVGalaxyRules.h"

namespace {

// Nine zones on one planet of region 1; zone 1 is a wilderness, the others
// towns of faction 3 with a starport and a spice hall.
class GalaxyUpdateTest : public turntest::TurnTest {
protected:
    void SetUp() override
    {
        TurnTest::SetUp();
        // The map is emptied after the base set-up, so that the nine zones inserted below are the
        // whole map; the limit of four rumours tested later is stated for that size.
        exec("DELETE FROM map.MapZone; DELETE FROM map.MapPlanet; DELETE FROM map.MapQuadrant;");
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId, active) VALUES (1, 'Q1', 1, 1);");
        exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name) VALUES (10, 1, 2, 'Ardo');");
        for (int id = 1; id <= 9; ++id) {
            exec("INSERT INTO map.MapZone (_id, name, planetId, zoneType, starportRating, spiceRating, factionId) "
                 "VALUES (" +
                 std::to_string(id) + ", 'Zone " + std::to_string(id) + "', 10, " + (id == 1 ? "9" : "1") +
                 ", 5, 5, 3);");
        }
    }
    // Planted rumours start on turn 1 and are unknown to the character, which tells them apart
    // from rows the update makes or changes. The turnEnding passed in decides whether the update
    // finds the rumour over.
    void rumor(int zone, int type, int turnEnding)
    {
        exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
             std::to_string(zone) + ", " + std::to_string(type) + ", 1, " + std::to_string(turnEnding) + ", 0);");
    }
    std::vector<std::string> news()
    {
        std::vector<std::string> lines;
        // Rows come back in the order of their ids, so the expected lists fix the order of the
        // messages as well as their text.
        CppSQLite3Query q = db.getDb()->execQuery("SELECT logEntry FROM SystemLog ORDER BY _id;");
        for (; !q.eof(); q.nextRow()) {
            lines.push_back(q.getStringField(0, ""));
        }
        return lines;
    }
    static KVEMapZoneModel* zoneOf(int zoneType, int faction, int starport, int spice)
    {
        // The model is filled by hand, with no MapZone row written for it; the weights are asked
        // of the model itself.
        KVEMapZoneModel* zone = KVEMapZoneModel::create();
        zone->setZoneType(zoneType);
        zone->setFactionId(faction);
        zone->setStarportRating(starport);
        zone->setSpiceRating(spice);
        return zone;
    }
};

TEST_F(GalaxyUpdateTest, ZoneRumourWeightsByKindPhaseAndTurn)
{
    struct Case {
        const char* name;
        KVEMapZoneModel* zone;
        int phase;
        bool phase4;
        int turn;
        bool medicine;
        std::vector<std::pair<int, int>> weights;  // -1: absent
    };
    // Turns 899 and 2999 each lie one below a limit: at 899 type 7 is absent even in phase 4, and
    // at 2999 it still has the small weight 5. The two pox cases differ in medicine alone, which
    // gives type 17 a weight of 80 or leaves it out.
    const Case cases[] = {
        {"wilderness in phase 4", zoneOf(9, 3, 5, 5), 4, true, 1000, false,
         {{10, -1}, {11, 20}, {12, 20}, {13, 20}, {14, -1}, {22, 80}}},
        {"wilderness before phase 4", zoneOf(9, 3, 5, 5), 2, false, 1000, false, {{11, 40}, {22, -1}}},
        {"no civil unrest before turn 900, even in phase 4", zoneOf(1, 3, 5, 5), 4, true, 899, false,
         {{7, -1}, {1, 80}, {18, -1}}},
        {"little civil unrest until turn 3000", zoneOf(1, 3, 5, 5), 0, false, 2999, false, {{7, 5}}},
        {"the pox phase with medicine", zoneOf(1, 3, 5, 5), 3, false, 5000, true,
         {{15, 60}, {16, 60}, {17, 80}, {7, -1}, {1, 40}}},
        {"the pox phase without medicine", zoneOf(1, 3, 5, 5), 3, false, 5000, false, {{17, -1}}},
        {"poor starport, poor spice hall, faction 10", zoneOf(1, 10, 2, 2), 11, false, 5000, false,
         {{9, -1}, {18, -1}, {21, -1}, {8, -1}, {20, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEWeightedRoller* roller = buildZoneRumorRoller(c.zone, c.phase, c.phase4, c.turn, c.medicine);
        for (const auto& [type, weight] : c.weights) {
            EXPECT_EQ(roller->getWeight(type), weight) << "type " << type;
        }
    }
}

TEST_F(GalaxyUpdateTest, NineZonesHoldAtMostFourZoneRumours)
{
    // Four rumours that run until turn 5000 fill the limit and cannot end during the test.
    for (int zone = 2; zone <= 5; ++zone) {
        rumor(zone, 2, 5000);
    }
    // One update might add nothing by chance, so twenty seeds are tried before the count is
    // trusted to stay at four.
    for (int seed = 1; seed <= 20; ++seed) {
        setRandomState(static_cast<uint32_t>(seed));
        turns->updateZoneRumors();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone;"), 4);

    exec("DELETE FROM RumorZone WHERE mapZoneId = 5;");
    // A free place need not be filled by the first update, so seeds are tried until the fourth
    // rumour appears, forty at most.
    for (int seed = 1; seed <= 40 && scalar("SELECT COUNT(*) FROM RumorZone;") < 4; ++seed) {
        setRandomState(static_cast<uint32_t>(seed));
        turns->updateZoneRumors();
    }
    ASSERT_EQ(scalar("SELECT COUNT(*) FROM RumorZone;"), 4);
    // The three rows left start on turn 1, so turnStarted = 200 picks out the new one. Its range
    // means a length of 552 to 1000 turns: 200 + 552 = 752 and 200 + 1000 = 1200.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone WHERE turnStarted = 200 AND turnEnding BETWEEN 752 AND 1200 "
                     "AND characterKnows = 0;"),
              1);
}

TEST_F(GalaxyUpdateTest, FirstInfectionsInThePoxPhaseBreakOutAndCostInfluence)
{
    // State 23 holds the story phase; in phase 3 the ended rumour of type 15 becomes type 16 in
    // the same row's zone instead of just going.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (23, 3);");
    rumor(4, 15, 100);
    exec("INSERT INTO GameZoneEcon (mapZoneId, created_turn) VALUES (4, 150);");
    exec("INSERT INTO GameContact (contactId, factionId, mapZoneId, influenceScore, displayName) "
         "VALUES (1, 3, 4, 60, 'Hask');");
    setRandomState(11);
    turns->updateZoneRumors();
    const std::string faction = factionShortName(3);
    EXPECT_EQ(news(), (std::vector<std::string>{
                          "The First Infections on Zone 4 has exploded into a full-blown Crimson Pox Outbreak.",
                          faction + " Contacts on Zone 4 have lost Influence from a First Infections."}));
    EXPECT_EQ(intRows("SELECT rumorType, characterKnows FROM RumorZone WHERE mapZoneId = 4;"),
              (std::vector<std::vector<int>>{{16, 1}}));
    // The ending is drawn, so only its range is fixed, from 702 to 1400.
    const int ending = scalar("SELECT turnEnding FROM RumorZone WHERE mapZoneId = 4;");
    EXPECT_GE(ending, 200 + 502);
    EXPECT_LE(ending, 200 + 502 + 199 + 499);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameZoneEcon;"), 0);
    // The contact began at 60, so the loss lies between 10 and 20.
    const int influence = scalar("SELECT influenceScore FROM GameContact;");
    EXPECT_GE(influence, 40);
    EXPECT_LE(influence, 50);
}

TEST_F(GalaxyUpdateTest, AnEndedShortageOnlyWritesItsEnd)
{
    // This rumour ended on turn 150 and type 1 has no follow-up here: its row goes, and the
    // contact keeps its 60 influence, unlike after the first infections.
    rumor(6, 1, 150);
    exec("INSERT INTO GameZoneEcon (mapZoneId, created_turn) VALUES (6, 150), (7, 150);");
    exec("INSERT INTO GameContact (contactId, factionId, mapZoneId, influenceScore, displayName) "
         "VALUES (1, 3, 6, 60, 'Hask');");
    turns->updateZoneRumors();
    EXPECT_EQ(news(), (std::vector<std::string>{"The Shortage on Zone 6 Rumor has ended."}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone;"), 0);
    EXPECT_EQ(intRows("SELECT mapZoneId FROM GameZoneEcon;"), (std::vector<std::vector<int>>{{7}}))
        << "the zone's economy is made afresh; the other zone keeps its own";
    EXPECT_EQ(scalar("SELECT influenceScore FROM GameContact;"), 60);
}

}  // namespace
