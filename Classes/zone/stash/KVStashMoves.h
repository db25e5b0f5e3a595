#pragma once

#include <string>

class CCGGameDb;
class KVEShipCargoModel;
class KVMapShipSprite;

// Cargo moves between the ship's hold and a zone's hidden stash, written to
// the save at once. Costs are conserved: a whole row carries its whole cost;
// part of a row carries its units at the whole-unit cost (cost / count) and
// the remainder of the division stays with the row it came from. Every move
// checks the units of the row and the hold's room itself.
namespace stashmoves {

enum class Result {
    Moved,
    NothingChosen,  // a quantity of 0 or less
    TooMany,        // more units than the row holds
    NoRoom,         // more units than the hold can take
    Damaged,        // a row with no units or a negative cost
};

// A row that cannot be moved: no units, or a cost below 0.
bool isDamaged(const KVEShipCargoModel* row);

// The hold's free room: its capacity less the units aboard (never below 0).
int freeRoom(const KVMapShipSprite* figure);

// Hides `units` of the hold row in the zone's stash (a new stash row).
Result deposit(CCGGameDb* db, KVMapShipSprite* figure, KVEShipCargoModel* holdRow, int units, int mapZoneId,
               int turn);
// Loads `units` of the stash row (a hold-row copy carrying the stash row's
// _id) into the hold.
Result claim(CCGGameDb* db, KVMapShipSprite* figure, KVEShipCargoModel* stashRow, int units);

// The notice of a refused move.
std::string refusalText(Result result);

}  // namespace stashmoves
