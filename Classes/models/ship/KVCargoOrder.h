#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sg {
class SGArray;
}  // namespace sg
class KVEResourcesByResourceModel;
class KVEShipCargoModel;

// The orders of the cargo tables (the hidden stash, the loot of a won
// fight): true when `a` goes before `b`. Each is a strict weak ordering that
// std::sort can take: rows equal in the sorted key fall back to a fixed
// order (a shorter name first, then the lower row id), so no two distinct
// rows compare equal.
bool compareCargoByNameAsc(const KVEShipCargoModel* a, const KVEShipCargoModel* b);
bool compareCargoByNameDesc(const KVEShipCargoModel* a, const KVEShipCargoModel* b);
// By the unit value the table filled in (the resource's base price).
bool compareCargoByValueAsc(const KVEShipCargoModel* a, const KVEShipCargoModel* b);
bool compareCargoByValueDesc(const KVEShipCargoModel* a, const KVEShipCargoModel* b);

// The cargo tables' legality filter: 3 keeps the goods legal everywhere
// (legality 5 or less), 2 those the captain holds a permit for, any other
// kind keeps every row.
bool cargoRowPassesFilter(const KVEShipCargoModel* row, int filterKind);
// Sorts the rows by the tables' sort kind: 1 and 2 by name up and down, 3
// and 4 by unit value up and down; any other kind keeps the order read.
void sortCargoRows(std::vector<KVEShipCargoModel*>& rows, int sortKind);

// The rows a cargo table lists under its legality filter, in the order
// read: a row of no resource (a mission's goods) always, with no unit value
// (-1); a resource row the filter passes, with its base price as its unit
// value and its demand zones from resourceOf (null where it has none).
std::vector<KVEShipCargoModel*> listedCargoRows(
    sg::SGArray* rows, int filterKind, const std::function<const KVEResourcesByResourceModel*(int)>& resourceOf);

// The rows in their order as an array a table can hold.
sg::SGArray* cargoRowArray(const std::vector<KVEShipCargoModel*>& rows);

// The two zone types (1..10) whose economies consume the resource most,
// strongest first, into the row's demand fields; 0 where none consumes it.
// Orbital stations and high-tech industry read the one orbital weight, so
// that weight gives 6 and then 10. A row without its resource gets 0, 0.
void fillCargoDemandZones(KVEShipCargoModel* row, const KVEResourcesByResourceModel* resource);
// "In demand on Farming, Lux Pop Zones." from the resource's negative
// weights, with the rare goods' note from id 51 on; a resource no kind of
// zone consumes is "In demand on no particular Zones.". The one demand line
// of the cargo screens and the exchange (an id of 0 leaves the note out).
std::string cargoDemandText(const KVEResourcesByResourceModel* resource, int resourceId);
