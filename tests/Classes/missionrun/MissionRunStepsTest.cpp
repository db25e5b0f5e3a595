/*
 * Drives the mission-run screen through a save the fixture fills, and checks the rows it offers,
 * the lines it shows and what it writes back. A typical test sets the zone, standing and money,
 * makes a mission with cargoMission, opens the screen for firstStep, then calls resolveOption or
 * touches a row. The verdict is read partly from the screen object and partly by SQL, so a value
 * held in memory and the one in the save can be told apart. State has to be in place before the
 * screen opens, and the random state is set just before an outcome is resolved, so that earlier
 * draws cannot shift the roll. The fixture's firstStep, mission and map name the latest ones made,
 * so a test that makes several has to keep their ids itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/missionrun/MissionRunFixture.h"
#include "base/SGDictionary.h"
#include "map/KVRegionMapHud.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVRandom.h"
#include "support/SGPressDrawn.h"
#include "services/KVOrbitScreens.h"
#include "state/KVMapShipSprite.h"

namespace {

using missionruntest::kFaction;
using missionruntest::kRival;
using missionruntest::Row;

using missionruntest::MissionStepsTest;

// Per family of steps, the rows the situation on the spot offers, in order,
// with the ones refused for want of money shown as rows that cannot be
// chosen.
TEST_F(MissionStepsTest, TheRowsEachSituationOffers)
{
    // gov, spice and econ are the zone's ratings in the order setZone takes them, and payment is
    // the mission's pay, from which the quoted bribes are reckoned. Each expected Row pairs a
    // title with the action the row resolves.
    struct Case {
        const char* what;
        int action;
        int rep;
        int gov, spice, econ;
        int money;
        int payment;
        std::vector<Row> rows;
    };
    const Row later{"Try Again Later", 30};
    // Many cases sit on either side of a limit. Standing 30 counts as friendly and 25 does not;
    // standing 0 still waits in the Starport while -1 brings the Political Snub. With a pay of
    // 1000, a bribe of a tenth is 100: 100 in hand offers no bribe row, 101 does. A bribe of a
    // quarter is 250, so 250 in hand is too little and 251 is enough.
    const std::vector<Case> cases = {
        {"friendly pick-up with both venues", 100, 30, 5, 5, 5, 500, 1000,
         {{"Over the Spice Plate", 51}, {"With Deserved Pomp", 52}, later}},
        {"rep 25 is not friendly", 100, 25, 5, 5, 5, 500, 1000,
         {{"Schedule Stately Meeting", 57}, {"In a Smoky Spice Den", 53}, later}},
        {"friendly without venues falls back", 100, 30, 3, 2, 5, 500, 1000,
         {{"Try our Patience in the Starport", 55}, later}},
        {"friendly delivery without venues", 104, 30, 3, 2, 5, 500, 1000, {{"Dull Days in the Starport", 55}, later}},
        {"tense pick-up at rep 0", 102, 0, 3, 2, 5, 500, 1000, {{"Waiting to Rot in the Starport", 55}, later}},
        {"tense pick-up at rep -1", 102, -1, 5, 2, 5, 500, 1000,
         {{"Political Snub", 58}, {"Try our Patience in the Starport", 56}, later}},
        {"tense delivery, rep 25", 106, 25, 5, 5, 5, 500, 1000,
         {{"Strained Delivery", 54}, {"Delay in the Starport", 401}, later}},
        {"hand-off with exactly the bribe", 107, 10, 5, 2, 5, 100, 1000,
         {{"Sneaky Slip", 200}, {"Days in the Starport", 205}, later}},
        {"hand-off with one credit more", 107, 10, 5, 5, 5, 101, 1000,
         {{"Sneaky Slip", 200}, {"Discreet Bribe", 201}, {"Attention Grabbing Brawl", 203}, later}},
        {"contraband pick-up visits the known contact", 101, 10, 5, 5, 5, 500, 1000,
         {{"Misdirection Visit", 204}, {"Slip the Checkpoint", 200}, {"Wait over Spice Beer", 205}, later}},
        {"breakout, friendly", 205, 30, 5, 5, 5, 101, 1000,
         {{"Sympathetic Bribe", 201}, {"Secretive Cargo", 600}, {"Untimely Violence", 207}, later}},
        {"breakout with agents, short of a quarter", 207, 10, 5, 5, 3, 250, 1000,
         {{"Untimely Violence", 207}, {"Delay in Starport", 205}, later}},
        {"hostage, friendly bribe is a quarter", 203, 30, 5, 2, 5, 251, 1000,
         {{"Sympathetic Bribe", 208}, {"Rely on Local Agents", 205}, later}},
        {"smuggle as 201", 1303, 10, 5, 5, 5, 251, 1000,
         {{"Uphill Bribe", 208}, {"Forged Papers", 206}, {"Untimely Violence", 207}, {"Rely on Local Agents", 205},
          later}},
        {"custody, friendly, no palace", 204, 30, 3, 5, 5, 500, 1000, {{"Security March", 61}, later}},
        {"warrant delivery with nothing", 202, 10, 3, 2, 3, 500, 1000,
         {{"Security Checkpoint", 62}, {"Delay in the Starport", 401}, later}},
        {"lawful pick-up, not friendly", 206, 10, 5, 2, 3, 500, 1000,
         {{"Formal Transfer", 58}, {"Security Checkpoint", 62}, {"Wait in the Starport", 401}, later}},
        {"drop-off, friendly, no venue", 124, 30, 3, 2, 3, 500, 1000, {{"Security Checkpoint", 62}, later}},
        {"passenger meeting on a palace world", 120, 10, 5, 5, 3, 500, 1000,
         {{"Diplomatic Meeting", 57}, {"Security Checkpoint", 55}, later}},
        {"protected pick-up, official visit", 122, 10, 5, 2, 3, 500, 1000,
         {{"Official Visit", 60}, {"Delay in the Starport", 401}, later}},
        {"sanctioned delivery, official visit", 126, 10, 5, 2, 3, 500, 1000,
         {{"Official Visit", 58}, {"Delay in the Starport", 401}, later}},
        {"sneak-out without a Spice Hall", 127, 10, 5, 2, 3, 500, 1000,
         {{"Forged Papers", 206}, {"Violent Misdirection", 207}, {"Rely on Local Agents", 205}, later}},
        {"open meeting", 128, 10, 3, 2, 3, 500, 1000,
         {{"Security Checkpoint", 62}, {"Spice Hall Sneak", 63}, later}},
        {"confrontation bribe of 5600 not in hand", 300, 10, 3, 2, 3, 500, 1,
         {{"Preemptive Strike", 500}, {"Retreat or Die", 501}, {"Bribery", 503}, later}},
        {"confrontation bribe in hand", 300, 10, 3, 2, 3, 1000, 2000,
         {{"Preemptive Strike", 500}, {"Retreat or Die", 501}, {"Bribery", 503}, later}},
        {"negotiation, rep 25 at a palace", 301, 25, 5, 2, 3, 500, 1000,
         {{"Tense Negotiation", 304}, {"Commanding Air", 306}, {"Threatening Demands", 305}, later}},
        {"negotiation, friendly, no palace", 301, 30, 3, 2, 3, 500, 1000,
         {{"Broker in the Hall", 304}, {"Threatening Debate", 305}, later}},
        {"escorting a negotiator", 305, 10, 3, 2, 3, 500, 1000,
         {{"Escort Negotiator", 301}, {"Join Negotiation", 300}, later}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zone, standing and money are written before the screen is made, because the rows are
        // read straight after it opens and nothing refreshes them in between.
        setZone(c.gov, c.spice, c.econ);
        setStanding(c.rep);
        setMoney(c.money);
        // The first argument is the step's action and the second the pay; the last two are the
        // mission type and the segment type, as the tests below that vary them show.
        cargoMission(c.action, c.payment, 900, false, 3, 1);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        // Whole lists are compared, so a missing row, an extra one, a changed title or two rows
        // swapped each fail the case. The check is not fatal, and the texts below are still read
        // by index after a mismatch.
        EXPECT_EQ(rowsOf(run), c.rows);
        // The known contact both adds the Misdirection Visit row and makes the place friendly.
        // That row comes first, which is why its detail is read at index 0.
        if (c.action == 101) {
            ASSERT_NE(run->getStepContact(), nullptr);
            EXPECT_EQ(run->getStepContact()->getId(), contact);
            EXPECT_TRUE(run->isFriendlyLocale());
            EXPECT_EQ(static_cast<KVEGenericTableItem*>(run->getRows()->objectAtIndex(0))->getDetail(),
                      "Ilsa Vane's Influence (10) + Captain's Charisma");
        }
        // The money is part of the condition because row 1 is the bribe only when 101 is in hand;
        // with exactly 100 the same index holds the Starport wait. The quoted $100 is a tenth of
        // the pay of 1000.
        if (c.action == 107 && c.money == 101) {
            EXPECT_NE(rowText(run, 1).find("A sum of $100 will be enough."), std::string::npos) << rowText(run, 1);
        }
        if (c.action == 124) {
            // A passenger is handed over at the checkpoint, not marched in.
            EXPECT_EQ(rowText(run, 0), "We will deliver crate of spice to the officer at the nearest local security "
                                       "checkpoint, and from there the local authorities will assume "
                                       "responsibility.");
        }
        // A pay of 1 singles out the first of the two confrontation cases. Its bribe is quoted far
        // above the pay, so here the sum is not a plain share of it. Row 2 is Bribery, after the
        // strike and the retreat.
        if (c.action == 300 && c.payment == 1) {
            EXPECT_NE(rowText(run, 2).find("$5,600"), std::string::npos) << rowText(run, 2);
        }
        run->removeFromParentAndCleanup(true);
    }
    // Without a known contact no visit is offered, and the step contact is
    // the empty one.
    exec("UPDATE GameContact SET contactRep = 0;");
    // Only the zone is set again. The standing of 10 and the money of 500 are those the last case
    // of the table left, so a case added at the end of the table with other values could change
    // the rows expected here.
    setZone(5, 5, 5);
    cargoMission(103, 1000, 900, false, 3, 1);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(rowsOf(run), (std::vector<Row>{{"Daring Subterfuge", 200}, {"Waiting over Spice Beer", 205}, later}));
    // The screen holds a contact object even when there is none to visit, marked by the id -1.
    // Code that asks whether a contact is known has to look at the id and not at the pointer.
    ASSERT_NE(run->getStepContact(), nullptr);
    EXPECT_EQ(run->getStepContact()->getId(), -1);
}

// Goods for a hidden cache or the allies: the row says what can be moved
// from where, counting only this zone's stash.
TEST_F(MissionStepsTest, TheGoodsRowsCountTheStashAndTheHold)
{
    // The same id goes into the step's altId and into the stash and hold rows; that match is what
    // ties the goods owed to the goods at hand.
    constexpr int kSpice = 5;
    // counter of counterMax is what was already delivered, and their difference is what is still
    // owed. A rowAction of -1 marks a row that is shown but cannot be chosen.
    struct Case {
        int action;
        int counter, counterMax;
        int stash, otherStash, hold;
        int rowAction;
        const char* text;
    };
    // In the first case 10 - 4 = 6 units are owed and the 6 in the stash cover them. In the
    // second, 3 in the stash and 2 in the hold make 5, and the 9 in the other zone are left out.
    // Action 31 with the same goods counts the hold alone, so it finds 2. The last two have 10 of
    // 10 delivered: nothing is owed, and the row that completes the step is offered with no goods
    // at all.
    const Case cases[] = {
        {9, 4, 10, 6, 0, 0, 9, "in our wilderness Stash to complete our promised delivery"},
        {9, 0, 10, 3, 9, 2, 9, "We can move 5 units of"},
        {31, 0, 10, 3, 9, 2, 31, "We can move 2 units of"},
        {9, 0, 10, 0, 9, 0, -1, "We need to procure 10 units of"},
        {9, 10, 10, 0, 0, 0, 9, "between our wilderness Stash and our Cargo Hold"},
        {31, 10, 10, 0, 0, 0, 31, "in our Cargo Hold to complete our promised delivery."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Goods left by the last case would be added to this one's sums, so both tables start
        // empty.
        exec("DELETE FROM StashCargo; DELETE FROM ShipCargo;");
        cargoMission(c.action, 1000, 900, false, 3, 1);
        // The step and segment columns are changed after cargoMission, which makes the rows they
        // belong to, and before the screen reads them.
        setStepColumns("altId = " + std::to_string(kSpice));
        setSegment(c.counter, c.counterMax);
        // A count of 0 writes no row at all, so these cases test goods that are absent. A row that
        // exists with no units in it is tested in the next test.
        if (c.stash > 0) {
            addStash(zone, kSpice, c.stash, 10 * c.stash);
        }
        if (c.otherStash > 0) {
            addStash(otherZone, kSpice, c.otherStash, 10);
        }
        if (c.hold > 0) {
            addHold(kSpice, c.hold, 10 * c.hold);
        }
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        const std::vector<Row> rows = rowsOf(run);
        // Fatal on purpose, since rows[0] is read next. The two rows are the goods row and one
        // more, so the goods never split into a row per place.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].second, c.rowAction);
        EXPECT_NE(rowText(run, 0).find(c.text), std::string::npos) << rowText(run, 0);
        run->removeFromParentAndCleanup(true);
    }
}

// A whole delivery empties the zone's stash first and then the hold; a
// partial one records its progress and keeps the step open; a row taken in
// part keeps its units at their whole-unit price.
TEST_F(MissionStepsTest, GoodsDeliveriesKeepTheUnitPrices)
{
    constexpr int kSpice = 5;
    setTurn(300);
    // Whole: 10 owed, 4 in the stash, 10 in the hold bought for 103.
    cargoMission(9, 1000, 900, false, 4000, 1);
    setStepColumns("altId = " + std::to_string(kSpice));
    setSegment(0, 10);
    addStash(zone, kSpice, 4, 41);
    // The stash gives its 4 units first and the hold the other 6 of the 10 owed, leaving 4. The
    // price of a unit is 103 / 10 in whole numbers, which is 10, so the 4 left are worth 40.
    // Taking the share of the total instead would give 41 and fail the check.
    addHold(kSpice, 10, 103);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    run->resolveOption(9);
    EXPECT_TRUE(hasLine(run, "We have successfully moved 10 units of"));
    // A stash row that is used up is deleted and not kept at 0 units.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), 0);
    EXPECT_EQ(sql("SELECT cargoCount FROM ShipCargo;"), 4);
    EXPECT_EQ(sql("SELECT cargoCost FROM ShipCargo;"), 4 * 10) << "four units at the whole-unit price";
    EXPECT_EQ(stepAlive(), 0) << "the step is done";
    run->removeFromParentAndCleanup(true);

    // Partial: 10 owed, 3 here and 9 elsewhere in stashes, 2 in the hold, an
    // empty hold row of the same goods.
    exec("DELETE FROM StashCargo; DELETE FROM ShipCargo;");
    cargoMission(9, 1000, 900, false, 4000, 1);
    setStepColumns("altId = " + std::to_string(kSpice));
    setSegment(0, 10);
    addStash(zone, kSpice, 3, 30);
    addStash(otherZone, kSpice, 9, 90);
    // This row has a cost of 7 and no units, so no unit price can be reckoned from it: 7 / 0 has
    // no value. The delivery has to get past it to reach the 2 units in the next row, and remove
    // it on the way.
    addHold(kSpice, 0, 7);
    addHold(kSpice, 2, 21);
    run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    run->resolveOption(9);
    EXPECT_TRUE(hasLine(run, "In total, we have moved 5 units of"));
    // 3 units from this zone's stash and 2 from the hold make 5 of 10. The counter in the save
    // carries this progress to the next visit, while the 9 units in the other zone stay where they
    // are.
    EXPECT_EQ(sql("SELECT counter FROM GameMissionSegment WHERE missionId = " + std::to_string(mission) + ";"), 5);
    EXPECT_EQ(stepAlive(), 1) << "the step stays open";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo;"), 0) << "the empty row goes too";
    EXPECT_EQ(sql("SELECT SUM(cargoCount) FROM StashCargo WHERE mapZoneId = " + std::to_string(otherZone) + ";"), 9);
    run->removeFromParentAndCleanup(true);

    // Unloading never touches a stash.
    exec("DELETE FROM StashCargo; DELETE FROM ShipCargo;");
    cargoMission(31, 1000, 900, false, 3, 1);
    setStepColumns("altId = " + std::to_string(kSpice));
    setSegment(0, 6);
    // The stash alone could cover all 6 units owed. If unloading drew on it, the step would
    // finish; as it counts the hold only, 4 of 6 are delivered and the stash keeps its 6.
    addStash(zone, kSpice, 6, 60);
    addHold(kSpice, 4, 40);
    run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    run->resolveOption(31);
    EXPECT_TRUE(hasLine(run, "In total, we have unloaded 4 units of"));
    EXPECT_EQ(sql("SELECT cargoCount FROM StashCargo;"), 6);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo;"), 0);
}

// A delivery the save refuses as it marks the segment done has the game
// made again from the save, where the segment and the hold are as before:
// unloading again takes the goods from the hold and only then completes the
// delivery.
TEST_F(MissionStepsTest, ARefusedDeliveryTakesItsGoodsWhenUnloadedAgain)
{
    constexpr int kSpice = 5;
    setTurn(300);
    cargoMission(31, 1000, 900, false, 3, 1);
    setStepColumns("altId = " + std::to_string(kSpice));
    setSegment(0, 4);
    openOwnMap();
    // The hold is cleared before the goods go in, so the 4 units are all there is and the sums
    // below can read only what the delivery did.
    exec("DELETE FROM ShipCargo;");
    addHold(kSpice, 4, 40);
    // SUM over no rows is NULL in SQL, and an emptied hold has no rows. IFNULL turns that into the
    // 0 the last check asks for.
    const std::string hold = "SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo;";
    const std::string counter =
        "SELECT counter FROM GameMissionSegment WHERE missionId = " + std::to_string(mission) + ";";
    // Pushed in its own scene, as the hub opens it.
    ASSERT_TRUE(KVZoneMissionRun::open(zone, firstStep, map, true, 0.0f));
    KVZoneMissionRun* run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr);
    tick(0.5f);
    std::string unload;
    // The title goes on after the word Unload, so the row is found by how it begins. The full
    // title is kept because the press looks for the cell by its caption, both now and in the game
    // made again.
    for (const auto& row : rowsOf(run)) {
        if (row.first.rfind("Unload ", 0) == 0) {
            unload = row.first;
        }
    }
    ASSERT_FALSE(unload.empty());
    // The trigger makes SQLite abort any update of a segment with the message 'disk full', the
    // text madeAgainAfter is given below. It has to come after setSegment, which needs to write
    // that table itself. Being TEMP, it belongs to this connection and is not stored in the save.
    exec("CREATE TEMP TRIGGER refuse_segment BEFORE UPDATE ON GameMissionSegment BEGIN "
         "SELECT RAISE(ABORT, 'disk full'); END;");
    sgtest::PressWay way;
    // The press helper moves the game on through this callback, one sixtieth of a second a frame,
    // so touches and actions run as they would in play.
    way.frame = [this] { tick(1.0f / 60.0f); };
    // The refusal replaces the map scene, so the old one is noted before the press. The run
    // pointer belongs to the old game as well and is looked up again after the remake.
    KVRegionMapScene* before = map;
    const int counterBefore = sql(counter);
    ASSERT_TRUE(sgtest::pressCellCaption(run->getTableView(), unload, way));
    // The press itself succeeds; it is the write that is refused. The hold is read while the
    // trigger is still in place and must show all 4 units: goods may not leave the hold unless the
    // segment is marked with them.
    EXPECT_EQ(sql(hold), 4) << "nothing left the hold";
    EXPECT_EQ(sql(counter), counterBefore);
    // Dropped before the second try, which has to be able to write the segment.
    exec("DROP TRIGGER refuse_segment;");
    KVRegionMapScene* again = madeAgainAfter(before, "disk full");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getShipFigure()->getCargoTotal(), 4) << "the map holds the save's hold";
    ASSERT_TRUE(KVZoneMissionRun::open(zone, firstStep, map, true, 0.0f));
    run = waitFor<KVZoneMissionRun>();
    ASSERT_NE(run, nullptr);
    tick(0.5f);
    // The count held in memory matters here. Had it stayed at 4 of 4, the screen would see nothing
    // owed, and action 31 then offers to complete the delivery without any goods, as the rows test
    // shows for 10 of 10. The step would pay while the hold kept its 4 units.
    ASSERT_NE(run->getSegment(), nullptr);
    EXPECT_EQ(run->getSegment()->getCounter(), counterBefore) << "the segment is held as the save holds it";

    ASSERT_TRUE(sgtest::pressCellCaption(run->getTableView(), unload, way));
    tick(0.5f);
    EXPECT_EQ(sql(hold), 0) << "the delivery takes its goods";
    EXPECT_TRUE(hasLine(run, "We have successfully unloaded 4 units of")) << allLines(run);
}

// A counted step (segment kinds 8 and 12) the save refuses as it counts has
// the game made again with the segment's count as the save holds it: done
// again, it counts once, and the segment still wants its last action.
TEST_F(MissionStepsTest, ARefusedCountedStepCountsOnceWhenDoneAgain)
{
    for (const int kind : {8, 12}) {
        SCOPED_TRACE(kind);
        setTurn(300);
        // A standing of 30 in a zone without a palace or a Spice Hall gives action 104 the row
        // Dull Days in the Starport, as in the rows table. The press below depends on that title.
        setZone(3, 2, 5);
        setStanding(30);
        cargoMission(104, 1000, 900, false, 3, kind);
        // Two actions are wanted, so one leaves the segment at 1 of 2 and still open. A count made
        // twice would reach 2 and close it.
        setSegment(0, 2);
        openOwnMap();
        const std::string counter =
            "SELECT counter FROM GameMissionSegment WHERE missionId = " + std::to_string(mission) + ";";
        ASSERT_TRUE(KVZoneMissionRun::open(zone, firstStep, map, true, 0.0f));
        KVZoneMissionRun* run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        tick(0.5f);
        const std::string wait = "Dull Days in the Starport";
        exec("CREATE TEMP TRIGGER refuse_segment BEFORE UPDATE ON GameMissionSegment BEGIN "
             "SELECT RAISE(ABORT, 'disk full'); END;");
        sgtest::PressWay way;
        way.frame = [this] { tick(1.0f / 60.0f); };
        KVRegionMapScene* before = map;
        ASSERT_TRUE(sgtest::pressCellCaption(run->getTableView(), wait, way)) << allLines(run);
        // Read from the save while the trigger still stands: the refused update has left the count
        // at 0.
        EXPECT_EQ(sql(counter), 0);
        exec("DROP TRIGGER refuse_segment;");
        ASSERT_NE(madeAgainAfter(before, "disk full"), nullptr);
        ASSERT_TRUE(KVZoneMissionRun::open(zone, firstStep, map, true, 0.0f));
        run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        tick(0.5f);
        ASSERT_NE(run->getSegment(), nullptr);
        // If the count in memory had kept the 1 from the refused try, the next press would add to
        // it and write 2.
        EXPECT_EQ(run->getSegment()->getCounter(), 0) << "the segment is held as the save holds it";

        ASSERT_TRUE(sgtest::pressCellCaption(run->getTableView(), wait, way));
        tick(0.5f);
        EXPECT_EQ(sql(counter), 1) << "one action counted, not two";
        EXPECT_TRUE(hasLine(run, "We have completed 1 of 2 required actions")) << allLines(run);
        // The next kind opens a map of its own, so the scenes are popped, the root's children
        // removed and the map pointer cleared, which would otherwise name a scene that is gone.
        director->popToRootScene();
        tick(0.5f);
        scene->removeAllChildrenWithCleanup(true);
        map = nullptr;
    }
}

// The bribe: enough money pays the quoted sum; the exact sum or less is not
// enough, and the outcome, asked anyway, pays nothing and leaves the step
// open. A failed bribe fails the step with its log entry.
TEST_F(MissionStepsTest, TheBribeRule)
{
    struct Case {
        const char* what;
        int money;
        int law;
        int attribute;
        bool rolled;
        bool passed;
        int moneyAfter;
    };
    // The bribe is a tenth of the pay of 1000, and the money has to be more than that, not equal
    // to it. With 101, a success pays 100 and then earns the 1000 of the step: 101 - 100 + 1000 =
    // 1001. A failed roll takes nothing, so 101 stay. Attribute 60 against law 0 makes the roll
    // pass, and 0 against 60 makes it fail.
    const Case cases[] = {
        {"enough, and it works", 101, 0, 60, true, true, 101 - 100 + 1000},
        {"enough, but it fails", 101, 60, 0, true, false, 101},
        {"exactly the bribe", 100, 0, 60, false, false, 100},
        {"short", 40, 0, 60, false, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setTurn(300);
        setZone(5, 5, 5, c.law);
        setMoney(c.money);
        cargoMission(107, 1000, 900, false, 3, 1);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        setCaptain(c.attribute);
        watchLog();
        // Set after the screen is open, so that numbers drawn while it was made do not move the
        // roll.
        setRandomState(4242);
        run->resolveOption(201);
        EXPECT_EQ(run->isSaveRolled(), c.rolled);
        EXPECT_EQ(run->isSaveSucceeded(), c.passed) << allLines(run);
        EXPECT_EQ(money(), c.moneyAfter);
        if (c.passed) {
            EXPECT_TRUE(hasLine(run, "We paid $100 credits as a bribe."));
            EXPECT_EQ(stepAlive(), 0);
        } else if (c.rolled) {
            EXPECT_NE(logText().find("Bribe fails to impress during mission"), std::string::npos) << logText();
            EXPECT_EQ(missionAlive(), 0) << "the failed step fails the mission";
        } else {
            EXPECT_TRUE(hasLine(run, "We lack the $100 credits the bribe needs"));
            EXPECT_EQ(stepAlive(), 1);
            EXPECT_EQ(logText().find("Bribe"), std::string::npos) << logText();
        }
        run->removeFromParentAndCleanup(true);
    }
}

// Outcomes at a fixed seed, read through the rows they write: lines,
// money, the step, the mission, the log and the fights queued.
TEST_F(MissionStepsTest, OutcomesWriteTheirRows)
{
    // An itemType of 0 adds no item, an empty line means that no roll may have been made, and an
    // empty log leaves the log unchecked. As hostile has a default and stands last, only the case
    // that needs it names it.
    struct Case {
        const char* what;
        int action;
        int segmentType;
        int itemType;
        int gov, spice, law;
        int attribute;
        int money;
        const char* line;
        bool stepDone;
        bool missionLost;
        int fights;
        int moneyAfter;  // -1: not checked
        const char* log;
        bool hostile = false;  // a long war: the opposition's dice overwhelm
    };
    // The money follows the outcome: 500 + 1000 for a step that pays, 500 unchanged for a lost
    // mission, and -1 where a fight is still to come. The agents on a world with little spice cost
    // 50 first, giving 1450. The prisoner's bribe is half the pay, 500 of 1000, so 600 becomes
    // 1100.
    const Case cases[] = {
        {"starport wait", 55, 1, 0, 5, 5, 0, 10, 500, "our local contacts kept their end of the bargain", true, false,
         0, 1500, ""},
        {"its negative twin", 56, 1, 0, 5, 5, 0, 10, 500, "our local contacts kept their end of the bargain", true,
         false, 0, 1500, ""},
        {"sneak caught", 200, 2, 1, 60, 5, 0, 0, 500, "Caught red-handed at the checkpoint", true, true, 0, 500,
         "Spotted at checkpoint during mission|Mission Test: Stealth Skill and Quickness"},
        {"sneak through", 200, 2, 1, 0, 5, 0, 60, 500, "Some idle chatter and a calm attitude", true, false, 0, 1500,
         ""},
        {"violence at the checkpoint", 207, 4, 3, 5, 5, 0, 10, 500, "weapons are drawn without delay", false, false, 1,
         -1, ""},
        {"agents on a spice-dry world", 205, 2, 1, 5, 2, 0, 10, 500, "Uncomfortable hours are spent stewing", true,
         false, 0, 500 - 50 + 1000, ""},
        {"half a bribe for a prisoner", 209, 5, 3, 5, 5, 0, 60, 600, "she lets the prisoner through", true, false, 0,
         600 - 500 + 1000, ""},
        {"a visit without a contact", 204, 2, 1, 5, 5, 0, 10, 500, "", true, false, 0, 1500, ""},
        {"ambush at the checkpoint", 62, 4, 3, 5, 5, 0, 0, 500, "As soon as we have the prisoner in custody", false,
         false, 1, -1, "", true},
        {"palace meeting", 2, 1, 0, 0, 5, 0, 60, 500, "The diplomatic meeting at the Palace was arranged", true, false,
         0, 1500, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fights are counted over the whole table, so one queued by the last case must not be
        // left in it.
        exec("DELETE FROM GameCombatPending;");
        setTurn(300);
        setZone(c.gov, c.spice, 5, c.law, 0, 0);
        setMoney(c.money);
        cargoMission(40, 1000, 900, false, 3, c.segmentType);
        if (c.itemType != 0) {
            addItem(c.itemType, "Dr. Oska");
        }
        ASSERT_NE(openOwnMap(), nullptr);
        // The turn and the hostile index are set on the open map's game data, so the map has to
        // exist first. The quiet cases set them too and do not rely on what the map loaded.
        map->getGameData()->setTurn(c.hostile ? 200000 : 300);
        map->getGameData()->setHostileIndex(c.hostile ? 50.0 : 1.0);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        setCaptain(c.attribute);
        watchLog();
        setRandomState(777);
        // Failed missions pile up over the cases, so a loss is seen as growth of this number and
        // not as its value.
        const int failedBefore = failedMissions();
        run->resolveOption(c.action);
        if (*c.line != 0) {
            EXPECT_TRUE(hasLine(run, c.line));
        } else {
            EXPECT_FALSE(run->isSaveRolled());
        }
        EXPECT_EQ(stepAlive() == 0, c.stepDone) << allLines(run);
        EXPECT_EQ(failedMissions() > failedBefore, c.missionLost);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), c.fights);
        if (c.fights > 0) {
            // Action 8 is the crew fight, the one the hub test starts with To Battle!. The step's
            // own action is overwritten with it, so coming back leads to the fight and not to a
            // second try at the first option.
            EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) +
                          ";"),
                      8)
                << "the step resumes with its fight";
        }
        if (c.moneyAfter >= 0) {
            EXPECT_EQ(money(), c.moneyAfter);
        }
        if (*c.log != 0) {
            EXPECT_NE(logText().find(c.log), std::string::npos) << logText();
        }
        run->removeFromParentAndCleanup(true);
    }
}

// A stash left for the captain is added to this zone's stash; a lawful
// hand-off never leaves the opposing standing above -2; a negotiation joined
// with success pays its bonus and, for a summit that spreads news, replaces
// the zone's rumour and its market.
TEST_F(MissionStepsTest, RecoveriesPermitsAndSummitsWriteTheirRows)
{
    constexpr int kSpice = 5;
    setTurn(300);
    setZone(0, 5, 5);
    cargoMission(32, 1000, 900, false, 4000, 1);
    setStepColumns("altId = " + std::to_string(kSpice));
    setSegment(0, 3);
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(rowsOf(run).front(), (Row{"Stash Recovery", 32}));
    setCaptain(60);
    setRandomState(99);
    run->resolveOption(32);
    EXPECT_TRUE(hasLine(run, "Everything is exactly as promised -- there are 3 units of"));
    EXPECT_EQ(sql("SELECT cargoCount FROM StashCargo WHERE mapZoneId = " + std::to_string(zone) +
                  " AND cargoTypeId = " + std::to_string(kSpice) + ";"),
              3);
    // Goods left for the captain belong to the faction and cost nothing, so the stash row must not
    // carry a price.
    EXPECT_EQ(sql("SELECT cargoFactionId FROM StashCargo;"), kFaction);
    EXPECT_EQ(sql("SELECT cargoCost FROM StashCargo;"), 0);
    run->removeFromParentAndCleanup(true);

    for (const int seed : {1, 2, 3}) {
        cargoMission(40, 1000, 900, false, 3, 1);
        addItem(3, "Magistrate Vol");
        run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        setRandomState(seed);
        run->resolveOption(59);
        EXPECT_TRUE(hasLine(run, "Our choices safeguarded Magistrate Vol, but cost us an extra"));
        // The outcome is random, so three seeds are tried and only the bound is checked: a loss of
        // 2 or more.
        EXPECT_LE(run->getRepChangeAgainst(), -2) << seed;
        EXPECT_GE(run->getStepTurns(), 5 + 7) << "the permit's extra turns come on top";
        run->removeFromParentAndCleanup(true);
    }

    // The rumour runs until turn 2000 and it is turn 300, so it would not lapse by itself. If it
    // is gone afterwards, the summit replaced it.
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows, characterIgnored, "
         "altId, altCount, gameContactId) VALUES (" + std::to_string(zone) + ", 1, 1, 2000, 1, 0, 0, 0, 0);");
    exec("INSERT INTO GameZoneEcon (mapZoneId) VALUES (" + std::to_string(zone) + ");");
    cargoMission(305, 1000, 900, false, 3, 1);
    // altId holds the rumour the summit spreads. Type 3 must take the place of the type 1 above,
    // still as one row, and the zone's market row must be deleted.
    setStepColumns("altId = 3");
    addItem(2, "Envoy Sarn");
    run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    setCaptain(60);
    setRandomState(5);
    run->resolveOption(300);
    // Fatal, as the bonus and the news below come only with a success. With a base of 1000 the
    // bonus lies from 150 to 549.
    ASSERT_TRUE(run->isSaveSucceeded()) << allLines(run);
    EXPECT_TRUE(hasLine(run, "credit bonus from Envoy Sarn for our involvement."));
    EXPECT_GE(run->getMoneyChange(), 150) << "0.15 of the base and up to 399 more";
    EXPECT_LT(run->getMoneyChange(), 150 + 400);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM RumorZone WHERE mapZoneId = " + std::to_string(zone) + ";"), 1);
    EXPECT_EQ(sql("SELECT rumorType FROM RumorZone WHERE mapZoneId = " + std::to_string(zone) + ";"), 3);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameZoneEcon WHERE mapZoneId = " + std::to_string(zone) + ";"), 0);
}

// A flash charge burns a quarter jump of fuel (no more than is left),
// damages the drive and queues the ship fight at close range, with the step
// set to fight again should the captain come back before it.
TEST_F(MissionStepsTest, AFlashChargeBurnsFuelAndQueuesTheFight)
{
    // -1: a full tank (the figure clamps fuel to its tank whenever it is
    // counted again from the save).
    for (const int tank : {0, 1, -1}) {
        SCOPED_TRACE(tank);
        exec("DELETE FROM GameCombatPending;");
        setTurn(300);
        cargoMission(300, 1000, 900, false, 3, 1);
        setStepColumns("altCount = 1");
        ASSERT_NE(openOwnMap(), nullptr);
        KVMapShipSprite* figure = map->getShipFigure();
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->getShip(), nullptr);
        const int fuel = tank < 0 ? figure->getShip()->getFuelMax() : tank;
        figure->getShip()->setFuel(fuel);
        // The cast cuts off the fraction: a jump cost of 10 would give 2.5 and so burn 2. With 1
        // left in the tank, min(1, 2) burns that 1 and the tank ends at 0, never below.
        const int quarter = static_cast<int>(0.25 * figure->getShipSummary()->getJumpCost());
        KVEShipDeckCompartmentModel* drive = figure->getHyperwarpDrive();
        const int damageBefore = drive != nullptr ? drive->getComponentDamage() : 0;
        ASSERT_TRUE(KVZoneMissionRun::open(zone, firstStep, map, true, 0.0f));
        KVZoneMissionRun* run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        setRandomState(17);
        run->resolveOption(33);
        // The outcome closes the screen by itself instead of showing a result. The loop gives it
        // up to 20 steps of 0.1 seconds, and stops as soon as the map is the only scene left.
        for (int i = 0; i < 20 && director->getSceneStackCount() > 1; ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(figure->getShip()->getFuel(), fuel - std::min(fuel, quarter));
        if (drive != nullptr) {
            // The drive takes 6 to 15 damage and stops at 100. From 0 that gives 6 to 15; from 90
            // it gives 96 to 100. A ship without such a drive skips the check.
            EXPECT_GE(drive->getComponentDamage(), std::min(100, damageBefore + 6));
            EXPECT_LE(drive->getComponentDamage(), std::min(100, damageBefore + 15));
        }
        // Action 7 is the ship fight, where the steps that start a crew fight are set to 8.
        EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"), 7);
        const int range = sql("SELECT combatRange FROM GameCombatPending WHERE missionStepId = " +
                              std::to_string(firstStep) + ";");
        EXPECT_TRUE(range == 3 || range == 4) << range;
    }
}

// The friendly Spice Hall's celebration restores the morale of every
// member below the maximum and says how many; a crew already at its best is
// told so and left alone.
TEST_F(MissionStepsTest, TheCelebrationCountsTheCrewItRestores)
{
    setTurn(300);
    ASSERT_NE(openOwnMap(), nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    std::vector<KVEGameCharacterModel*> crew;
    sg::SGDictionary* members = figure->getCrew();
    for (sg::SGDictElement* e = members != nullptr ? members->firstElement() : nullptr; e != nullptr; e = e->next()) {
        // Entries of another type are passed over. The list holds bare pointers to members the
        // ship's dictionary holds, so it is good only while this map and its crew stand.
        if (auto* member = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
            crew.push_back(member);
        }
    }
    // Two hands of our own aboard, beside whoever the ship carries.
    if (figure->getCrew() == nullptr) {
        figure->setCrew(sg::SGDictionary::create());
    }
    for (int id : {98001, 98002}) {
        KVEGameCharacterModel* hand = KVEGameCharacterModel::create();
        KVECharacterTypeModel* type = KVECharacterTypeModel::create();
        type->setMPFactor(5.0);
        type->setMPFactor2(5.0);
        hand->setCharacterType(type);
        hand->setAttWisdom(10);
        hand->setAttResilience(10);
        hand->setGameCharacterId(id);
        figure->getCrew()->setObject(hand, id);
        crew.push_back(hand);
    }
    // The lines below name exact numbers, so one more member aboard would make them wrong.
    ASSERT_EQ(crew.size(), 2u) << "a ship of no crew of its own";
    // A maximum of 0 would leave no room below it, and the loop would set a Morale of -1.
    ASSERT_GT(crew[0]->getMaxSpirit(), 0);
    struct Case {
        int below;
        const char* line;
    };
    for (const Case& c : {Case{0, "our crew is already at maximum Morale."},
                          Case{1, "and 1 crew has recovered full Morale"},
                          Case{2, "and 2 crew have recovered full Morale"}}) {
        SCOPED_TRACE(c.below);
        for (size_t i = 0; i < crew.size(); ++i) {
            const int max = crew[i]->getMaxSpirit();
            // The first members, as many as below says, are set one point short and the rest to
            // their full value. One point is enough to be counted, and 0, 1 and 2 cover the line
            // for a full crew, the singular and the plural.
            crew[i]->setSpirit(static_cast<int>(i) < c.below ? max - 1 : max);
        }
        cargoMission(40, 1000, 900, false, 3, 1);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        run->resolveOption(66);
        EXPECT_TRUE(hasLine(run, c.line)) << allLines(run);
        run->removeFromParentAndCleanup(true);
    }
}

// The friendly Spice Hall's gain goes to at most its cap (2 to 6) of the
// members below 80 Morale where the zone is not of faction 3: over many
// seeds the count keeps within the cap and reaches both of its ends.
TEST_F(MissionStepsTest, TheSpiceHallMeetingRaisesAtMostItsCapOfCrew)
{
    setTurn(300);
    // The zone is given to the rival before the map opens, so the map loads it with the faction
    // this gain depends on.
    exec("UPDATE map.MapZone SET factionId = " + std::to_string(kRival) + " WHERE _id = " +
         std::to_string(zone) + ";");
    ASSERT_NE(openOwnMap(), nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    if (figure->getCrew() == nullptr) {
        figure->setCrew(sg::SGDictionary::create());
    }
    ASSERT_EQ(figure->getCrew()->count(), 0u) << "a ship of no crew of its own";
    std::vector<KVEGameCharacterModel*> crew;
    // Eight hands are more than the largest cap of 6, so the cap and not the size of the crew
    // limits the count.
    for (int id = 98001; id <= 98008; ++id) {
        KVEGameCharacterModel* hand = KVEGameCharacterModel::create();
        KVECharacterTypeModel* type = KVECharacterTypeModel::create();
        type->setMPFactor(100.0);
        type->setMPFactor2(10.0);
        hand->setCharacterType(type);
        hand->setAttWisdom(10);
        hand->setAttResilience(10);
        hand->setGameCharacterId(id);
        figure->getCrew()->setObject(hand, id);
        crew.push_back(hand);
    }
    ASSERT_GT(crew[0]->getMaxSpirit(), 40) << "room above 30 for the largest gain";
    // Both start outside the range of 2 to 6, so the first seed replaces them.
    int fewest = 99;
    int most = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        for (KVEGameCharacterModel* hand : crew) {
            // Each seed starts again from 30, below the 80 that lets a member gain; otherwise
            // gains would add up and members would drop out of the count.
            hand->setSpirit(30);
        }
        cargoMission(40, 1000, 900, false, 3, 1);
        KVZoneMissionRun* run = screenFor(firstStep);
        ASSERT_NE(run, nullptr);
        // The product wraps at 32 bits, which unsigned numbers allow. As the factor is odd, no two
        // seeds give the same state, and seeds that follow each other end up far apart.
        setRandomState(seed * 2654435761u);
        run->resolveOption(51);
        int raised = 0;
        for (KVEGameCharacterModel* hand : crew) {
            raised += hand->getSpirit() > 30 ? 1 : 0;
        }
        // The number in the line has to agree with the members whose Morale really rose.
        EXPECT_TRUE(hasLine(run, "Our hosts were liberal with the Spice and " + std::to_string(raised) +
                                     " crew have gained"))
            << allLines(run);
        fewest = std::min(fewest, raised);
        most = std::max(most, raised);
        run->removeFromParentAndCleanup(true);
    }
    // Both ends must be reached, not just kept to. This holds for these 40 states, so a change in
    // the order or number of random draws in the outcome may call for other seeds.
    EXPECT_EQ(fewest, 2);
    EXPECT_EQ(most, 6);
}

// Intel deliveries use the newest usable records first and record what is
// still owed.
TEST_F(MissionStepsTest, IntelDeliveries)
{
    setTurn(300);
    cargoMission(703, 1000, 900, false, 3, 1);
    setSegment(0, 10);
    // It is turn 300 and 10 Intel are owed. The record of turn 250 gives its 4 and goes, and the
    // one of turn 240 gives 6 of its 9 and keeps 3. The one of turn 100 is too old to use. The
    // newest, of faction 60, is passed over here and left for the Scientific Intel of action 704.
    exec("INSERT INTO GameRecord (factionId, planetId, conflictId, recordCount, turnCreated) VALUES "
         "(3, 0, 0, 4, 250), (4, 0, 0, 9, 240), (3, 0, 0, 20, 100), (60, 0, 0, 3, 260);");
    KVZoneMissionRun* run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(rowsOf(run).front(), (Row{"Divulge Intelligence", 703}));
    EXPECT_NE(rowText(run, 0).find("We have stolen the required 10 Intel to complete"), std::string::npos)
        << rowText(run, 0);
    run->resolveOption(703);
    EXPECT_TRUE(hasLine(run, "We have successfully delivered 10 Intel to fulfill our promised transmission."));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord WHERE turnCreated = 250;"), 0);
    EXPECT_EQ(sql("SELECT recordCount FROM GameRecord WHERE turnCreated = 240;"), 3);
    EXPECT_EQ(sql("SELECT recordCount FROM GameRecord WHERE turnCreated = 100;"), 20) << "too old, never used";
    EXPECT_EQ(stepAlive(), 0);
    run->removeFromParentAndCleanup(true);

    cargoMission(704, 1000, 900, false, 3, 1);
    // 1 was delivered before and the record of faction 60 adds 3, so the total is 4 of 10. The
    // line tells the total and not just what this visit brought.
    setSegment(1, 10);
    run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(rowsOf(run).front(), (Row{"Partial Knowledge", 704}));
    run->resolveOption(704);
    EXPECT_TRUE(hasLine(run, "In total, we have delivered 4 Scientific Intel"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord WHERE factionId >= 50;"), 0);
    EXPECT_EQ(sql("SELECT counter FROM GameMissionSegment WHERE missionId = " + std::to_string(mission) + ";"), 4);
    EXPECT_EQ(stepAlive(), 1) << "the step waits for the rest";
    run->removeFromParentAndCleanup(true);

    cargoMission(704, 1000, 900, false, 3, 1);
    setSegment(0, 10);
    run = screenFor(firstStep);
    ASSERT_NE(run, nullptr);
    // The last Scientific record went with the delivery above, so the row is still shown but
    // cannot be chosen. The 3 left from turn 240 do not count towards it.
    EXPECT_EQ(rowsOf(run).front(), (Row{"Lack of Revelations", -1}));
}

// The end of a fight as the combat's own finish does it: the pending row
// goes, the step reads the fight's result, and the step's screen opens again
// through the mission-run opener, where the result resolves the step.
struct RecordingFightFinish {
    // The fixture's exec is handed in as a function, since this type is not part of the fixture
    // and cannot reach the save by itself.
    std::function<void(const std::string&)> writeSave;
    std::vector<std::pair<int, bool>> calls;
    // Both writes come before the open, because the screen reads the step's action on entry and
    // resolves it there. Opened first, it would find the fight's own action and offer the battle
    // again.
    void finish(int zoneId, int stepId, bool won, KVRegionMap* host)
    {
        calls.emplace_back(stepId, won);
        writeSave("DELETE FROM GameCombatPending;");
        // The result takes the place of the step's action: 13 for a win and 15 for a loss.
        writeSave("UPDATE GameMissionStep SET missionActionId = " + std::to_string(won ? 13 : 15) +
                  " WHERE _id = " + std::to_string(stepId) + ";");
        KVZoneMissionRun::open(zoneId, stepId, host, true, 0.0f);
    }
};

// Takes a ship fight from its row to its result, once won and once lost. The first screen must
// queue the fight and close; then the helper above plays the end of the fight, and the second
// screen must show the result without a touch.
TEST_F(MissionStepsTest, AStepReopenedAfterItsFightResolvesWithTheResult)
{
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        setTurn(300);
        cargoMission(7, 1000, 900, false, 3, 1);
        setStepColumns("altCount = 1");
        ASSERT_NE(openOwnMap(), nullptr);
        ASSERT_TRUE(KVZoneMissionRun::open(zone, firstStep, map, true, 0.0f));
        KVZoneMissionRun* run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(rowsOf(run).front(), (Row{"To Battle!", 7}));
        touchRowInside(run, 0);
        for (int i = 0; i < 20 && director->getSceneStackCount() > 1; ++i) {
            tick(0.1f);
        }
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE missionStepId = " + std::to_string(firstStep) +
                      ";"),
                  1)
            << "the fight waits for the router";

        RecordingFightFinish fights{[this](const std::string& text) { exec(text); }, {}};
        fights.finish(zone, firstStep, won, map);
        ASSERT_EQ(fights.calls.size(), 1u);
        KVZoneMissionRun* again = waitFor<KVZoneMissionRun>();
        ASSERT_NE(again, nullptr);
        // Nothing is pressed here. The result comes up on its own within 2 seconds of game time,
        // or the check below fails.
        for (int i = 0; i < 20 && !again->isResultShown(); ++i) {
            tick(0.1f);
        }
        ASSERT_TRUE(again->isResultShown()) << "the result resolves itself on entry";
        if (won) {
            EXPECT_TRUE(hasLine(again, "We have been victorious in a risky ship-on-ship battle!"));
            EXPECT_EQ(stepAlive(), 0);
            // A win raises the standing above the 10 it starts from, and the mission's step is
            // done; a loss ends the whole mission.
            EXPECT_GT(sql("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kFaction) + ";"), 10);
        } else {
            EXPECT_TRUE(hasLine(again, "we have lost a risky ship-on-ship battle!"));
            EXPECT_EQ(missionAlive(), 0);
        }
        director->popToRootScene();
        tick(0.2f);
        // The win has changed the standing, so it is put back before the lost round.
        setStanding(10);
    }
}

// One step of each family, driven from the zone hub as a player: pick the
// step, touch a row by its title, read the lines and the rows the outcome
// wrote, and continue back to the hub.
TEST_F(MissionStepsTest, OneStepOfEachFamilyFromTheHub)
{
    constexpr int kSpice = 5;
    setTurn(300);
    setZone(0, 2, 5);
    struct Family {
        const char* what;
        int action;
        int missionType;
        // row and line are matched in part: row is how the title begins, so Stash finds the row
        // whatever goods it names, and line is a piece of the text shown.
        const char* row;
        const char* line;
        int step = 0;
        int missionId = 0;
    };
    std::vector<Family> families = {
        {"cargo pick-up", 100, 3, "Try our Patience in the Starport", "our local contacts kept their end"},
        {"goods into a cache", 9, 4000, "Stash ", "We have successfully moved 4 units of"},
        {"prisoner past security", 203, 3, "Rely on Local Agents", "Uncomfortable hours are spent stewing"},
        {"passenger meeting", 120, 3, "Security Checkpoint", "our local contacts kept their end"},
        {"intel", 703, 3, "Divulge Intelligence", "We have successfully delivered 2 Intel"},
        {"negotiator escort", 305, 3, "Escort Negotiator", "Our mission has taken"},
        {"contraband hand-off", 107, 3, "Sneaky Slip", "Stealth + Quickness test"},
        {"crew fight", 8, 3, "To Battle!", ""},
    };
    // The missions are all made before the hub opens, so that it lists their steps together. Each
    // cargoMission call moves firstStep and mission on to the new one, so the ids are kept per
    // family.
    for (Family& f : families) {
        cargoMission(f.action, 1000, 900, false, f.missionType, 1);
        f.step = firstStep;
        f.missionId = mission;
        if (f.action == 9) {
            setStepColumns("altId = " + std::to_string(kSpice));
            setSegment(0, 4);
        }
        if (f.action == 703) {
            setSegment(0, 2);
        }
    }
    exec("INSERT INTO GameRecord (factionId, planetId, conflictId, recordCount, turnCreated) VALUES (3, 0, 0, 5, 250);");
    KVZone* hub = landAndOpenHub();
    ASSERT_NE(hub, nullptr);
    // 6 units are loaded for the one family that owes 4, so 2 must be left after it.
    addHold(kSpice, 6, 60);
    for (const Family& f : families) {
        SCOPED_TRACE(f.what);
        tick(1.0f);
        sg::SGMenuItem* button = stepButton(hub, f.step);
        ASSERT_NE(button, nullptr) << "the hub lists the step";
        clickNode(button);
        auto* run = waitFor<KVZoneMissionRun>();
        ASSERT_NE(run, nullptr);
        const std::vector<Row> rows = rowsOf(run);
        int index = -1;
        // The first title that begins as wanted gives the row's place, which the touch needs; -1
        // means the zone did not offer it.
        for (size_t i = 0; i < rows.size() && index < 0; ++i) {
            if (rows[i].first.rfind(f.row, 0) == 0) {
                index = static_cast<int>(i);
            }
        }
        ASSERT_GE(index, 0) << f.row;
        tick(0.5f);
        setRandomState(31337);
        touchRowInside(run, index);
        ASSERT_TRUE(run->isOptionResolved()) << "the touch resolved " << rows[static_cast<size_t>(index)].first;
        // A fight shows no result and has no button back to the hub, so the loop ends here. This
        // family therefore has to stay last in the list, or those after it would not be run.
        if (f.action == 8) {
            // The fight waits for the router; the step resumes with it.
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending WHERE missionStepId = " + std::to_string(f.step) +
                          ";"),
                      1);
            break;
        }
        ASSERT_TRUE(run->isResultShown()) << index << " " << rows[static_cast<size_t>(index)].first;
        EXPECT_TRUE(hasLine(run, f.line)) << f.line << "\n" << allLines(run);
        // Asked by the family's own id, as firstStep now names the step of the last family made.
        const bool done =
            sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(f.step) + ";") == 0;
        // The sneak is a real roll, and the test does not fix which way it goes. It asks only that
        // the step and the roll agree, and that a failure leaves its log entry.
        if (f.action == 107) {
            // The sneak passes and the step is done, or fails with its log entry.
            EXPECT_EQ(done, run->isSaveSucceeded());
            if (!run->isSaveSucceeded()) {
                EXPECT_NE(logText().find("Spotted at checkpoint during mission"), std::string::npos);
            }
        } else {
            EXPECT_TRUE(done);
        }
        if (f.action == 9) {
            EXPECT_EQ(sql("SELECT SUM(cargoCount) FROM ShipCargo WHERE cargoTypeId = " + std::to_string(kSpice) + ";"),
                      2);
        }
        if (f.action == 703) {
            // One record of 5 was written and 2 were owed, so 3 are left in the same row.
            EXPECT_EQ(sql("SELECT recordCount FROM GameRecord;"), 3);
        }
        // The result is given 3 seconds before its buttons are looked up and clicked.
        tick(3.0f);
        sg::SGMenu* buttons = resultButtons(run);
        ASSERT_NE(buttons, nullptr);
        clickNode(static_cast<sg::SGNode*>(buttons->getChildren()->objectAtIndex(0)));
        // The same hub object must come back, not a new one; the next family goes on using this
        // pointer.
        ASSERT_EQ(waitFor<KVZone>(20), hub);
    }
}

}  // namespace
