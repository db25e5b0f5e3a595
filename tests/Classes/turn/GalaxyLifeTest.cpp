/*
 * Runs the turn steps for faction conflicts, contacts and rumours against a game database and
 * checks what they leave behind. A test writes its rows with SQL or fixture helpers, sets the turn
 * where it matters, calls a step on the fixture's host, then reads back tables, game states and
 * the host's own records of queued entries and removed contacts. Rows and turn must be in place
 * before the step, because the step acts on what it finds in the database. Many outcomes are drawn
 * at random, so tests repeat a step up to a limit or check a range instead of one value.
 */
#include <gtest/gtest.h>

#include "Classes/storyengine/StoryFixtures.h"
#include "models/world/KVEGameConflictModel.h"
#include "rules/KVRandom.h"
#include "storyengine/KVFactionConflicts.h"
#include "support/SGOwnRows.h"
#include "turn/KVContactLife.h"
#include "turn/KVGalaxyRumors.h"

namespace {

using storytest::StoryTest;

// Gives the tests a small common world: quadrant 11 holds planet 10, which holds zones 100 and
// 101. Tests that need rivals in zones of their own, or a second planet, add those themselves.
class GalaxyLifeTest : public StoryTest {
protected:
    void SetUp() override
    {
        StoryTest::SetUp();
        quadrant(1, 11, 1);
        planet(10, 11, 1);
        zone(100, 10, 1, 1);
        zone(101, 10, 1, 9);
    }
    // Writes a conflict straight into the table, so a test picks its end and scores without
    // waiting for a draw. An ending of -1 leaves it running; a past turn makes the next step
    // settle it. Every such conflict starts at turn 10, and the default scores of 5 each give a
    // sum of 10.
    void conflict(int f1, int f2, int ending, int type = 2, int s1 = 5, int s2 = 5)
    {
        exec("INSERT INTO GameConflict (factionId, factionId2, turnStarted, turnEnding, conflictType, factionScore, "
             "factionScore2, regionId, gameContactId, factionScorePlayer, factionScore2Player, blockId) VALUES (" +
             n(f1) + ", " + n(f2) + ", 10, " + n(ending) + ", " + n(type) + ", " + n(s1) + ", " + n(s2) +
             ", 0, 0, 0, 0, 0);");
    }
    // Ended conflicts are deleted from the table, so this counts the ones still running.
    int conflicts() { return scalar("SELECT COUNT(*) FROM GameConflict;"); }
};

TEST_F(GalaxyLifeTest, NoSixthConflictStarts)
{
    exec("DELETE FROM map.MapFaction;");
    // Ten factions of alternating type (0 gets type 1, 1 gets type 2, and so on) leave plenty of
    // free pairs, so a lack of opponents can't be what stops a new conflict.
    for (int faction = 0; faction <= 9; ++faction) {
        exec("INSERT INTO map.MapFaction (_id, factionName, factionType) VALUES (" + n(faction) + ", 'F', " +
             n(faction % 2 + 1) + ");");
    }
    KVFactionConflicts factions(host);
    // Fills all five places with distinct pairs: 1-6, 2-7, 3-8, 4-6 and 5-7. None has an end turn,
    // so the count can't drop by itself during the steps.
    for (int i = 0; i < 5; ++i) {
        conflict(1 + i, 6 + (i % 3), -1);
    }
    // One step may draw nothing, so a single call would prove little; twenty give a sixth conflict
    // ample chance to appear.
    for (int i = 0; i < 20; ++i) {
        factions.conflictStep();
    }
    EXPECT_EQ(conflicts(), 5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog;"), 0);

    // Removes the newest conflict, 5-7, which leaves four running and one place free.
    exec("DELETE FROM GameConflict WHERE _id = (SELECT MAX(_id) FROM GameConflict);");
    for (int i = 0; i < 30; ++i) {
        factions.conflictStep();
    }
    EXPECT_EQ(conflicts(), 5) << "a new one fills the fifth place, never a sixth";
}

// Both sides score 7, so only the tie rule decides: faction 4, stored second, wins and faction 3
// loses. No turn is set here, so the test relies on the fixture's starting turn being late enough
// for an end at 900 to count as reached.
TEST_F(GalaxyLifeTest, AnEndedConflictGoesToTheSecondFactionOnATie)
{
    // Both contacts start at influence 20, so a value above or below 20 shows directly who gained
    // and who lost.
    const int winner = contact(2, 4, 100, 20, 20, 1);
    const int loser = contact(2, 3, 100, 20, 20, 1);
    conflict(3, 4, 900, 4, 7, 7);
    KVFactionConflicts(host).conflictStep();
    EXPECT_EQ(conflicts(), 0);
    EXPECT_GT(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(winner) + ";"), 20);
    EXPECT_LT(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(loser) + ";"), 20);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 4;"), 1);
    EXPECT_EQ(host.shipsLogEntries, 1);
}

TEST_F(GalaxyLifeTest, NewDrawsJoinRunningWarsAndThePressureSetsFourAgainstOne)
{
    // Replaces the whole faction table, so that the draws can name only the factions listed.
    auto factions = [this](std::initializer_list<std::pair<int, int>> rows) {
        exec("DELETE FROM map.MapFaction;");
        for (const auto& [id, type] : rows) {
            exec("INSERT INTO map.MapFaction (_id, factionName, factionType) VALUES (" + n(id) + ", 'F', " + n(type) +
                 ");");
        }
    };
    KVFactionConflicts step(host);

    // Only factions 1 and 2, of either kind, already at war: every draw that
    // names a pair names them, adds points to their war and writes nothing.
    factions({{1, 1}, {2, 2}});
    conflict(1, 2, -1, 2, 5, 5);
    // Stops at the first step that changes the sum of 10, so the difference below is the gain of a
    // single step, 1 to 30 points.
    for (int i = 0; i < 40 && scalar("SELECT factionScore + factionScore2 FROM GameConflict;") == 10; ++i) {
        step.conflictStep();
    }
    const int added = scalar("SELECT factionScore + factionScore2 FROM GameConflict;") - 10;
    EXPECT_GE(added, 1);
    EXPECT_LE(added, 30);
    EXPECT_EQ(conflicts(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog;"), 0);

    // Story phase 12 with factions 4 and 1 at peace: the first new conflict
    // that is no alliance sets 4 against 1.
    exec("DELETE FROM GameConflict;");
    factions({{1, 1}, {2, 2}, {3, 1}, {4, 2}, {5, 2}});
    // State 23 holds the story phase, here 12.
    sgtest::ownRows([&] { db.insertGameState(23, 12); });
    // Conflicts of types 5 and 6 may start first and don't count here, so the loop runs past them
    // until one of another type appears.
    for (int i = 0; i < 40 && scalar("SELECT COUNT(*) FROM GameConflict WHERE conflictType NOT IN (5, 6);") == 0;
         ++i) {
        step.conflictStep();
    }
    // Takes the oldest matching row and checks the column order too: 4 must be stored first and 1
    // second.
    EXPECT_EQ(intRows("SELECT factionId, factionId2 FROM GameConflict WHERE conflictType NOT IN (5, 6) ORDER BY _id "
                      "LIMIT 1;"),
              (std::vector<std::vector<int>>{{4, 1}}));

    // An alliance that ends costs its loser nothing; the winner's contacts
    // gain 3 to 12 with no ceiling; in phase 12 factions 1 and 4 move their
    // standings.
    exec("DELETE FROM GameConflict; DELETE FROM SystemLog;");
    // The winner starts at 100 so that any gain takes it above 100, which a ceiling at that value
    // would prevent.
    const int winner = contact(2, 4, 100, 100, 100, 1);
    const int loser = contact(2, 1, 100, 20, 20, 1);
    // Type 5 is an alliance. Faction 4 wins by 9 to 3, and turn 1000 lies past the end at 900, so
    // one step settles it.
    conflict(1, 4, 900, 5, 3, 9);
    setTurn(1000);
    step.conflictStep();
    EXPECT_EQ(conflicts(), 0);
    EXPECT_EQ(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(loser) + ";"), 20);
    const int gained = scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(winner) + ";") - 100;
    EXPECT_GE(gained, 3);
    EXPECT_LE(gained, 12);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 4 AND logEntry LIKE 'The alliance between "
                     "%has disintegrated at last.%';"),
              1);
    EXPECT_GE(state(10004), 2);
    EXPECT_LE(state(10004), 4);
    EXPECT_LE(state(10003), -1);
    EXPECT_GE(state(10003), -2);
}

TEST_F(GalaxyLifeTest, WarrantsAreSwornAndTakenUp)
{
    KVContactLife life(host);
    // Influence 40 and a reputation of -60 qualify this contact, so at first only the turn holds
    // it back. Turn 8040 is the last one too early and 8041 the first that allows a warrant.
    const int enemy = contact(1, 2, 100, 40, 40, 1, 0, -60);
    setTurn(8040);
    life.warrantCheck();
    EXPECT_EQ(scalar("SELECT characterWanted FROM GameContact WHERE _id = " + n(enemy) + ";"), 0) << "too early";

    setTurn(8041);
    // A story block of the contact due by now keeps it from hiring anyone.
    exec("INSERT INTO GameBlockContact (gameContactId, blockId, turn) VALUES (" + n(enemy) + ", 4500, 8041);");
    life.warrantCheck();
    EXPECT_EQ(scalar("SELECT characterWanted FROM GameContact WHERE _id = " + n(enemy) + ";"), 0) << "a block is due";
    exec("DELETE FROM GameBlockContact;");

    life.warrantCheck();
    // A value of 2 marks the contact as having hired a hunter. State 4102 keeps its id, and 4101
    // the earliest turn for the next warrant, at least 8041 + 3600 = 11641.
    EXPECT_EQ(scalar("SELECT characterWanted FROM GameContact WHERE _id = " + n(enemy) + ";"), 2);
    EXPECT_EQ(state(4102), enemy);
    EXPECT_GE(state(4101), 8041 + 3600);
    // The four marks stand for the hunters already hired, and one warrant must set exactly one of
    // them.
    EXPECT_EQ(stateRows(4103) + stateRows(4104) + stateRows(4105) + stateRows(4106), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameBlockZone WHERE mapZoneId = -1 AND turn = -1;"), 1);
    EXPECT_EQ(scalar("SELECT gameContactId FROM SystemLog WHERE entryTypeId = 6;"), enemy);

    // Before the next warrant may come nothing happens; with every hunter hired neither.
    const int second = contact(1, 2, 100, 40, 40, 1, 0, -60);
    life.warrantCheck();
    EXPECT_EQ(scalar("SELECT characterWanted FROM GameContact WHERE _id = " + n(second) + ";"), 0);
    // Lifts the waiting time, so that the check after this depends on the marks alone.
    exec("DELETE FROM GameState WHERE stateType = 4101;");
    // One mark is already set by the first warrant; only the missing three are added, which avoids
    // a second row for the same state.
    for (int mark : {4103, 4104, 4105, 4106}) {
        if (stateRows(mark) == 0) {
            sgtest::ownRows([&] { db.insertGameState(mark, 1); });
        }
    }
    life.warrantCheck();
    EXPECT_EQ(scalar("SELECT characterWanted FROM GameContact WHERE _id = " + n(second) + ";"), 0);
}

TEST_F(GalaxyLifeTest, TheFamedHunterNeverTakesAWarrantOfFactionSix)
{
    KVContactLife life(host);
    const int enemy = contact(1, 6, 100, 40, 40, 1, 0, -60);
    // Leaves 4103 as the only free mark. Turn 9000 and the contact's values would otherwise allow
    // a warrant, so the refusal comes from faction 6 meeting this last hunter.
    for (int mark : {4104, 4105, 4106}) {
        sgtest::ownRows([&] { db.insertGameState(mark, 1); });
    }
    setTurn(9000);
    life.warrantCheck();
    EXPECT_EQ(scalar("SELECT characterWanted FROM GameContact WHERE _id = " + n(enemy) + ";"), 0);
    EXPECT_EQ(stateRows(4103), 0);
}

TEST_F(GalaxyLifeTest, AContactDiesOfLostInfluence)
{
    // Influence is 0 while the highest ever reached is 40, and the captain knows the contact,
    // which is why a captain's log line is expected as well.
    const int lost = contact(2, 3, 100, 0, 40, 1, 1);
    KVContactLife(host).contactStep();
    EXPECT_EQ(host.contactsRemoved, std::vector<int>{lost});
    ASSERT_EQ(host.queued.size(), 1u);
    EXPECT_EQ(host.queued[0].type, 21);
    EXPECT_EQ(host.queued[0].priority, 0);
    EXPECT_EQ(host.queued[0].firstId, 3);
    // The region is found through the contact's home: zone 100 lies on planet 10 in quadrant 11.
    EXPECT_EQ(scalar("SELECT regionId FROM SystemLog WHERE entryTypeId = 2;"), 11);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 11;"), 1) << "the captain knew it";

    // A story contact with no influence is left alone, untouched.
    exec("DELETE FROM SystemLog;");
    const int story = contact(2, 3, 100, 0, 40, 1, 1, 0, 6000);
    KVContactLife(host).contactStep();
    // The host's list keeps earlier removals, so a size of one still means the first contact and
    // nobody new.
    EXPECT_EQ(host.contactsRemoved.size(), 1u);
    EXPECT_EQ(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(story) + ";"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog;"), 0);
}

TEST_F(GalaxyLifeTest, AContactDiesOfOldAge)
{
    // Faction 9, created at turn 100 with a highest influence of 50: lives to 100 + 15599 + 6000.
    const int old = contact(2, 9, 101, 40, 50, 100, 0);
    // The sum is 21699, the last turn the contact survives; at 21700 it dies. Its influence of 40
    // rules out death by lost influence.
    setTurn(100 + 15599 + 6000);
    KVContactLife(host).contactStep();
    EXPECT_TRUE(host.contactsRemoved.empty());
    setTurn(100 + 15599 + 6001);
    KVContactLife(host).contactStep();
    EXPECT_EQ(host.contactsRemoved, std::vector<int>{old});
    EXPECT_EQ(host.queued.back().firstId, 9);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 2;"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM CaptainsLog;"), 0) << "an unknown contact leaves no captain's line";
}

TEST_F(GalaxyLifeTest, TraitsSetTheWarrantBounds)
{
    KVContactLife::Modifiers modifiers;
    KVContactLife::applyTrait(modifiers, 26);
    EXPECT_EQ(modifiers.warrantInfluence, 5);
    EXPECT_EQ(modifiers.warrantRep, -15);
    EXPECT_TRUE(modifiers.riots);

    exec("INSERT OR REPLACE INTO data.ContactTrait (_id, name, traitDesc, traitIcon, traitGroupId, traitScore) "
         "VALUES (26, 'Brutal', 'Rules by fear.', '', 1, 0);");
    // Influence 6 and reputation -16 lie just one past the trait's bounds of 5 and -15, so the
    // contact becomes wanted only if the trait's values are really applied.
    const int hater = contact(2, 1, 100, 6, 6, 900, 0, -16);
    exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" + n(hater) + ", 26, 0);");
    KVContactLife(host).contactStep();
    EXPECT_EQ(scalar("SELECT characterWanted FROM GameContact WHERE _id = " + n(hater) + ";"), 1);
    EXPECT_GT(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(hater) + ";"), 6) << "still gains";
}

TEST_F(GalaxyLifeTest, PlanetRumoursStartAndEnd)
{
    // With two planets, the limit of half of them allows exactly one rumour.
    planet(20, 11, 2);
    // Before turn 900 no Quarantined planet starts either.
    setTurn(800);
    KVGalaxyRumors rumors(host);
    rumors.planetRumorStep();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorPlanet;"), 1);
    const int type = scalar("SELECT rumorType FROM RumorPlanet;");
    EXPECT_GE(type, 8) << "with no orbital sites yet only a site starts";
    EXPECT_LE(type, 10) << "no zone of type 10: disasters and construction become sites 8 to 10";
    rumors.planetRumorStep();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorPlanet;"), 1) << "half the planets hold one";

    // Turn 10 is long past at turn 800, so the next step ends the rumour. The count of 0 also
    // shows that this step doesn't refill the place at once.
    exec("UPDATE RumorPlanet SET turnEnding = 10;");
    rumors.planetRumorStep();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorPlanet;"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 1;"), 1) << "no contact there to gain";
}

TEST_F(GalaxyLifeTest, SchemesStrikeTheZonesOfStrongRivals)
{
    for (int trait : {29, 31}) {
        exec("INSERT OR REPLACE INTO data.ContactTrait (_id, name, traitDesc, traitIcon, traitGroupId, traitScore) "
             "VALUES (" + n(trait) + ", 'Schemer', 'Plots.', '', 1, 0);");
    }
    zone(102, 10, 1, 3);
    zone(103, 10, 1, 4);
    setTurn(2000);
    // The schemer lives in zone 100; two strong rivals in zones 102 and 103.
    const int schemer = contact(2, 1, 100, 50, 50, 1900, 0, 0);
    const int first = contact(2, 3, 102, 50, 50, 1900, 0, 0);
    const int second = contact(2, 4, 103, 50, 50, 1900, 0, 0);
    for (int trait : {31, 29}) {
        exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" + n(schemer) + ", " +
             n(trait) + ", 0);");
    }
    // A link from the schemer with a score of -90 makes the other contact its rival.
    auto rival = [&](int other) {
        exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
             "linkScore) VALUES (" + n(schemer) + ", " + n(other) + ", 1, 0, 1, -90);");
    };
    rival(first);
    rival(second);
    // Only the schemer may be drawn: the others sit in zones of their own and
    // are drawn as well, so the step runs until the schemer's turn came.
    for (int round = 0; round < 60 && scalar("SELECT COUNT(*) FROM RumorZone;") == 0; ++round) {
        // Steps change influence, so it is reset before each round; otherwise the rivals might no
        // longer count as strong when the schemer is drawn.
        exec("UPDATE GameContact SET influenceScore = 50;");
        KVContactLife(host).contactStep();
    }
    // The loop ends as soon as a rumour exists, so both rows must come from the same step.
    EXPECT_EQ(intRows("SELECT rumorType, gameContactId FROM RumorZone ORDER BY rumorType;"),
              (std::vector<std::vector<int>>{{1, schemer}, {4, schemer}}))
        << "economic war on the first rival's zone, trade war on the second's";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 7;"), 2);
}

TEST_F(GalaxyLifeTest, ARumourInTheZoneBlocksEverySchemeForThatRival)
{
    exec("INSERT OR REPLACE INTO data.ContactTrait (_id, name, traitDesc, traitIcon, traitGroupId, traitScore) "
         "VALUES (31, 'Schemer', 'Plots.', '', 1, 0), (29, 'Trader', 'Deals.', '', 1, 0);");
    zone(102, 10, 1, 3);
    setTurn(2000);
    const int schemer = contact(2, 1, 100, 50, 50, 1900, 0, 0);
    const int rival = contact(2, 3, 102, 50, 50, 1900, 0, 0);
    for (int trait : {31, 29}) {
        exec("INSERT INTO GameContactTrait (gameContactId, traitId, characterKnows) VALUES (" + n(schemer) + ", " +
             n(trait) + ", 0);");
    }
    exec("INSERT INTO GameContactLink (gameContactId1, gameContactId2, linkTypeId, characterKnows, createdTurn, "
         "linkScore) VALUES (" + n(schemer) + ", " + n(rival) + ", 1, 0, 1, -90);");
    // The existing rumour has type 5, unlike the types 1 and 4 that schemes create, so a rumour of
    // another kind must block them too. Its end at 9000 keeps it alive at turn 2000.
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows, characterIgnored, "
         "gameContactId) VALUES (102, 5, 1, 9000, 0, 0, 0);");
    // Runs all 40 rounds with no early exit, since the proof is that nothing appears even once the
    // schemer has been drawn.
    for (int round = 0; round < 40; ++round) {
        exec("UPDATE GameContact SET influenceScore = 50;");
        KVContactLife(host).contactStep();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorZone;"), 1) << "the zone's rumour stays the only one";
}

TEST_F(GalaxyLifeTest, QuadrantRumoursEndUnlessTheyHaveNoEnd)
{
    // Lives in zone 100, and so in region 11, which makes its influence the measure of what an
    // ending rumour does to local contacts.
    const int local = contact(2, 1, 100, 40, 40, 900);
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
         "characterIgnored, gameContactId) VALUES (11, 8, 1, -1, 1, 0, 0);");
    KVGalaxyRumors rumors(host);
    rumors.quadrantRumorStep();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorQuadrant WHERE turnEnding = -1;"), 1) << "no end turn: never ends";

    // A returning fleet (type 7) ends with its line and changes nobody's influence.
    exec("DELETE FROM RumorQuadrant;");
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
         "characterIgnored, gameContactId) VALUES (11, 7, 1, 20, 1, 0, 0);");
    rumors.quadrantRumorStep();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RumorQuadrant;"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SystemLog WHERE entryTypeId = 1 AND regionId = 11;"), 1);
    EXPECT_EQ(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(local) + ";"), 40);

    // A pirate fleet's end costs the region's contacts influence.
    exec("INSERT INTO RumorQuadrant (regionId, rumorType, turnStarted, turnEnding, characterKnows, "
         "characterIgnored, gameContactId) VALUES (11, 1, 1, 20, 1, 0, 0);");
    rumors.quadrantRumorStep();
    EXPECT_LT(scalar("SELECT influenceScore FROM GameContact WHERE _id = " + n(local) + ";"), 40);
}

}  // namespace
