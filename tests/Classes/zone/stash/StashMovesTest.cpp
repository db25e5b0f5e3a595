/*
 * Runs the stash moves, deposit and claim, against a real save and compares what the database
 * holds afterwards. Each cargo row exists twice: as a table row that the sums read back, and as a
 * model with the same id that is handed to the move. The ship figure is the third party, carrying
 * the ship, its room and a running tally of units aboard. One test walks a table of single moves
 * and refusals; the other chains two deposits and claims them back.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Stash.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "state/KVMapShipSprite.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"
#include "zone/stash/KVStashMoves.h"

namespace {

constexpr int kStashZone = 77;

// The moves between the hold and a zone's stash on a real save: units and
// costs conserved, the hold's room and the row's units checked inside the
// move, the ship figure's tally kept with the hold.
class StashMovesTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // TearDown still runs after a skip, with db and figure left null, hence its null check.
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        db = databases().save.get();
        // The sums below have no WHERE clause, so leftover rows of any ship or zone would be
        // counted.
        exec("DELETE FROM ShipCargo; DELETE FROM StashCargo;");
        ship = gamedb::createShipDatabase(*db, 1, 31, 29, "Kestrel");
        figure = KVMapShipSprite::create();
        // Paired with the release in TearDown; the figure has to outlive every move in the test.
        figure->retain();
        KVEGameShipModel* model = KVEGameShipModel::create();
        model->setId(ship);
        figure->setGameShip(model);
        KVEShipComponentModel* summary = KVEShipComponentModel::create();
        // Room for ten units: the refused claim has 8 aboard and asks for 3, and 11 does not fit.
        summary->setHoldsCargo(10);
        figure->setShipSummary(summary);
    }
    void TearDown() override
    {
        if (figure != nullptr) {
            figure->release();
        }
        sgtest::ScreenTest::TearDown();
    }
    void exec(const std::string& text) { sgtest::ownSql(*db->getDb(), text.c_str()); }
    // The -1 stands in for a NULL result. The sums use IFNULL instead, so an empty table reads as
    // 0.
    int sql(const std::string& text) { return db->getDb()->execScalar(text.c_str(), -1); }

    // Inserts a hold row and returns its model. The cost is for the whole row, not for one unit.
    KVEShipCargoModel* holdRow(int count, int cost)
    {
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(ship) + ", 11, 0, " + std::to_string(count) + ", " + std::to_string(cost) + ");");
        // A row inserted by SQL bypasses the moves, so the tally is raised by hand to keep
        // matching the hold.
        figure->setCargoTotal(figure->getCargoTotal() + count);
        KVEShipCargoModel* row = KVEShipCargoModel::create();
        row->setId(sql("SELECT MAX(_id) FROM ShipCargo;"));
        row->setGameShipId(ship);
        row->setCargoTypeId(11);
        row->setCargoCount(count);
        row->setCargoCost(cost);
        return row;
    }
    // The stash counterpart of holdRow. The figure's tally stays untouched, since these units are
    // not aboard.
    KVEShipCargoModel* stashRow(int count, int cost)
    {
        exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoFactionId, cargoCount, cargoCost, createdTurn) "
             "VALUES (" + std::to_string(kStashZone) + ", 11, 0, " + std::to_string(count) + ", " +
             std::to_string(cost) + ", 300);");
        KVEShipCargoModel* row = KVEShipCargoModel::create();
        row->setId(sql("SELECT MAX(_id) FROM StashCargo;"));
        // Stashed cargo belongs to no ship.
        row->setGameShipId(-1);
        row->setCargoTypeId(11);
        row->setCargoCount(count);
        row->setCargoCost(cost);
        return row;
    }
    int holdUnits() { return sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo;"); }
    int holdCost() { return sql("SELECT IFNULL(SUM(cargoCost), 0) FROM ShipCargo;"); }
    int stashUnits() { return sql("SELECT IFNULL(SUM(cargoCount), 0) FROM StashCargo;"); }
    int stashCost() { return sql("SELECT IFNULL(SUM(cargoCost), 0) FROM StashCargo;"); }

    CCGGameDb* db = nullptr;
    KVMapShipSprite* figure = nullptr;
    int ship = 0;
};

TEST_F(StashMovesTest, MovesConserveUnitsAndCostsAndCheckRoomAndUnits)
{
    using stashmoves::Result;
    // Costs split by integer division. Depositing 1 of 3 units that cost 10 moves 10 / 3 = 3 and
    // leaves 7 in the hold, so nothing is lost. Claiming 1 of the same 3 moves 3 and rewrites the
    // remaining 2 units to 2 * 3 = 6, so 1 is lost. A refused move leaves both tables as they
    // were.
    struct Case {
        const char* name;
        bool claim;
        int count;
        int cost;
        // Units asked for, which may be zero or more than the row holds.
        int units;
        int aboardBefore;  // other units already in the hold (claims)
        Result result;
        // Counts table rows only, so aboardBefore is not part of it.
        int holdUnitsAfter;
        int holdCostAfter;
        int stashUnitsAfter;
        int stashCostAfter;
    } cases[] = {
        {"deposit whole", false, 3, 10, 3, 0, Result::Moved, 0, 0, 3, 10},
        {"deposit part", false, 3, 10, 1, 0, Result::Moved, 2, 7, 1, 3},
        {"deposit more than held", false, 3, 10, 4, 0, Result::TooMany, 3, 10, 0, 0},
        {"deposit nothing", false, 3, 10, 0, 0, Result::NothingChosen, 3, 10, 0, 0},
        {"claim whole at the whole-unit cost", true, 3, 10, 3, 0, Result::Moved, 3, 9, 0, 0},
        {"claim part, the remainder at the whole-unit cost", true, 3, 10, 1, 0, Result::Moved, 1, 3, 2, 6},
        {"claim whole of an even cost", true, 4, 12, 4, 0, Result::Moved, 4, 12, 0, 0},
        {"claim more than held", true, 3, 10, 5, 0, Result::TooMany, 0, 0, 3, 10},
        {"claim over the hold's room", true, 3, 10, 3, 8, Result::NoRoom, 0, 0, 3, 10},
        {"claim with no units", true, 0, 10, 1, 0, Result::Damaged, 0, 0, 0, 10},
        {"claim with a negative cost", true, 3, -4, 1, 0, Result::Damaged, 0, 0, 3, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM ShipCargo; DELETE FROM StashCargo;");
        // Sets the tally without adding a ShipCargo row, so the room refusal must come from the
        // tally. It has to precede holdRow, which adds to it.
        figure->setCargoTotal(c.aboardBefore);
        Result result;
        if (c.claim) {
            KVEShipCargoModel* row = stashRow(c.count, c.cost);
            sgtest::inCallersStep(*db->getDb(), [&] { result = stashmoves::claim(db, figure, row, c.units); });
        } else {
            KVEShipCargoModel* row = holdRow(c.count, c.cost);
            sgtest::inCallersStep(*db->getDb(),
                                  [&] { result = stashmoves::deposit(db, figure, row, c.units, kStashZone, 400); });
        }
        EXPECT_EQ(static_cast<int>(result), static_cast<int>(c.result));
        EXPECT_EQ(holdUnits(), c.holdUnitsAfter);
        EXPECT_EQ(holdCost(), c.holdCostAfter);
        EXPECT_EQ(stashUnits(), c.stashUnitsAfter);
        EXPECT_EQ(stashCost(), c.stashCostAfter);
        // The figure's tally follows the hold.
        EXPECT_EQ(figure->getCargoTotal(), c.aboardBefore + holdUnits());
        // For a claim the division comes first: 10 / 3 * 3 gives 9, while 12 / 4 * 4 keeps all 12.
        if (result == Result::Moved) {
            // A claim loses what the whole-unit cost leaves over.
            EXPECT_EQ(holdCost() + stashCost(), c.claim ? c.cost / c.count * c.count : c.cost);
            EXPECT_EQ(holdUnits() + stashUnits(), c.count) << "units conserved";
        } else {
            // Every kind of refusal in the table must have a text to show.
            EXPECT_FALSE(stashmoves::refusalText(result).empty());
        }
    }
}

// Two deposits of one cargo make two stash rows with their own turns;
// claiming both fills the one hold row of that cargo.
TEST_F(StashMovesTest, DepositsStaySeparateAndClaimsMerge)
{
    // Six units at 2 each divide evenly, so no cost is lost on the way out or back.
    KVEShipCargoModel* row = holdRow(6, 12);
    ASSERT_EQ(static_cast<int>(sgtest::inCallersStep(
                  *db->getDb(), [&] { return stashmoves::deposit(db, figure, row, 2, kStashZone, 400); })),
              static_cast<int>(stashmoves::Result::Moved));
    // Brings the model in line with what the first deposit left in the hold: 6 - 2 = 4 units
    // costing 12 - 4 = 8.
    row->setCargoCount(4);
    row->setCargoCost(8);
    ASSERT_EQ(static_cast<int>(sgtest::inCallersStep(
                  *db->getDb(), [&] { return stashmoves::deposit(db, figure, row, 4, kStashZone, 410); })),
              static_cast<int>(stashmoves::Result::Moved));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), 2);
    EXPECT_EQ(sql("SELECT COUNT(DISTINCT createdTurn) FROM StashCargo;"), 2);
    // With the hold empty here, the single row found at the end can only come from the claims.
    EXPECT_EQ(holdUnits(), 0);
    sg::SGArray* hidden = gamedb::readStashCargos(*db, kStashZone);
    ASSERT_NE(hidden, nullptr);
    for (unsigned i = 0; i < hidden->count(); ++i) {
        auto* s = static_cast<KVEStashCargoModel*>(hidden->objectAtIndex(i));
        // The stash is read as KVEStashCargoModel but claim takes a KVEShipCargoModel, so id,
        // type, count and cost are carried over.
        KVEShipCargoModel* copy = KVEShipCargoModel::create();
        copy->setId(s->getId());
        copy->setCargoTypeId(s->getCargoTypeId());
        copy->setCargoCount(s->getCargoCount());
        copy->setCargoCost(s->getCargoCost());
        EXPECT_EQ(static_cast<int>(sgtest::inCallersStep(
                      *db->getDb(), [&] { return stashmoves::claim(db, figure, copy, s->getCargoCount()); })),
                  static_cast<int>(stashmoves::Result::Moved));
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo;"), 1);
    EXPECT_EQ(holdUnits(), 6);
    EXPECT_EQ(holdCost(), 12);
    // The tally went from 6 down to 0 with the deposits and back up by 2 and 4 with the claims.
    EXPECT_EQ(figure->getCargoTotal(), 6);
}

}  // namespace
