/*
 * Moves cargo by pairing two database writes with a change to the ship figure's in-memory tally.
 * Both moves run their checks before the first write, so a refusal leaves the database and the
 * tally as they were. The damaged-row test comes first because the cost per unit is a division by
 * the row's count. No savepoint is opened here, so a caller that wants the writes undone together
 * must open one around the call.
 */
#include "zone/stash/KVStashMoves.h"

#include <algorithm>

#include "db/gamedb/Cargo.h"
#include "db/gamedb/Stash.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "state/KVMapShipSprite.h"

namespace stashmoves {

// A null row counts as damaged, so a caller may pass the result of a failed cast. A cost of 0 is
// accepted, but a count of 0 is not, since unitCost divides by it.
bool isDamaged(const KVEShipCargoModel* row)
{
    return row == nullptr || row->getCargoCount() <= 0 || row->getCargoCost() < 0;
}

int freeRoom(const KVMapShipSprite* figure)
{
    if (figure == nullptr || figure->getShipSummary() == nullptr) {
        return 0;
    }
    // A capacity of 40 with 45 units aboard gives 0, not -5.
    return std::max(0, figure->getShipSummary()->getHoldsCargo() - figure->getCargoTotal());
}

namespace {

// The row's cost per whole unit; what the division leaves over stays with
// a deposited row and is lost from a claimed one.
int unitCost(const KVEShipCargoModel* row) { return row->getCargoCost() / row->getCargoCount(); }

// The cost of `units` of a hold row: the whole cost for the whole row, else
// the units at the whole-unit cost.
int depositCost(const KVEShipCargoModel* row, int units)
{
    // Of 10 units that cost 105, taking 4 carries 10 * 4 = 40, while taking all 10 carries the
    // full 105.
    return units == row->getCargoCount() ? row->getCargoCost() : unitCost(row) * units;
}

}  // namespace

Result deposit(CCGGameDb* db, KVMapShipSprite* figure, KVEShipCargoModel* holdRow, int units, int mapZoneId,
               int turn)
{
    if (isDamaged(holdRow)) {
        return Result::Damaged;
    }
    if (units <= 0) {
        return Result::NothingChosen;
    }
    if (units > holdRow->getCargoCount()) {
        return Result::TooMany;
    }
    const int cost = depositCost(holdRow, units);
    KVEStashCargoModel* hidden = KVEStashCargoModel::create();
    hidden->setMapZoneId(mapZoneId);
    hidden->setCargoTypeId(holdRow->getCargoTypeId());
    hidden->setCargoFactionId(holdRow->getCargoFactionId());
    hidden->setCargoCount(units);
    hidden->setCargoCost(cost);
    hidden->setCreatedTurn(turn);
    gamedb::insertStashCargo(*db, hidden);
    KVEShipCargoModel* taken = KVEShipCargoModel::create();
    taken->setGameShipId(holdRow->getGameShipId());
    taken->setCargoTypeId(holdRow->getCargoTypeId());
    taken->setCargoFactionId(holdRow->getCargoFactionId());
    taken->setCargoCount(units);
    taken->setCargoCost(cost);
    gamedb::sellShipCargo(*db, taken);
    // The rows are written even without a figure; there is then just no tally to lower.
    if (figure != nullptr) {
        figure->addToTally(-units);
    }
    return Result::Moved;
}

Result claim(CCGGameDb* db, KVMapShipSprite* figure, KVEShipCargoModel* stashRow, int units)
{
    if (isDamaged(stashRow)) {
        return Result::Damaged;
    }
    if (units <= 0) {
        return Result::NothingChosen;
    }
    if (units > stashRow->getCargoCount()) {
        return Result::TooMany;
    }
    // A null figure has a free room of 0, so any quantity that got this far is refused here. The
    // lines below rely on that when they use the figure unchecked.
    if (units > freeRoom(figure)) {
        return Result::NoRoom;
    }
    const int cost = unitCost(stashRow) * units;
    KVEShipCargoModel* loaded = KVEShipCargoModel::create();
    loaded->setGameShipId(figure->getGameShip() != nullptr ? figure->getGameShip()->getId() : figure->getShipId());
    loaded->setCargoTypeId(stashRow->getCargoTypeId());
    loaded->setCargoFactionId(stashRow->getCargoFactionId());
    loaded->setCargoCount(units);
    loaded->setCargoCost(cost);
    figure->addToTally(units);
    gamedb::addShipCargo(*db, loaded);
    // A row claimed whole is deleted, since a row left with a count of 0 would read as damaged. A
    // row claimed in part keeps its id.
    if (units == stashRow->getCargoCount()) {
        gamedb::deleteStashCargo(*db, stashRow->getId());
    } else {
        KVEStashCargoModel* left = KVEStashCargoModel::create();
        left->setId(stashRow->getId());
        left->setCargoTypeId(stashRow->getCargoTypeId());
        left->setCargoFactionId(stashRow->getCargoFactionId());
        left->setCargoCount(stashRow->getCargoCount() - units);
        left->setCargoCost((stashRow->getCargoCount() - units) * unitCost(stashRow));
        gamedb::updateStashCargo(*db, left);
    }
    return Result::Moved;
}

std::string refusalText(Result result)
{
    switch (result) {
    case Result::NothingChosen: return "No orders were given to move cargo.";
    case Result::TooMany: return "We do not hold that many units of this cargo.";
    case Result::NoRoom: return "No more cargo can fit in the hold, captain.";
    case Result::Damaged: return "This cargo's records are damaged: it cannot be moved.";
    case Result::Moved: break;
    }
    return std::string();
}

}  // namespace stashmoves
