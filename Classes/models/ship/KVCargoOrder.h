#pragma once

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
