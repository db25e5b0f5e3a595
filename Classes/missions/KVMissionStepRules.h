#pragma once

#include <string>
#include <vector>

// Rules of the common mission steps that need no screen: the sums a step's
// rows quote and its outcomes charge, the goods a delivery takes from a row,
// and the intel a delivery can use.
namespace missionsteps {

// ---- Bribes ----

// A sum at a fraction of the step's bribe base, as rows quote it and
// outcomes charge it: single precision, truncated toward zero.
int bribeAt(int base, float fraction);
// Whether the captain can offer that bribe: the money strictly above the
// untruncated sum. Rows and outcomes ask the same question.
bool affordsBribeAt(int money, int base, float fraction);
// The sum offered to a confronted ship's captain: half the step's payment,
// or a fixed sum when half of it is nothing.
int confrontationBribe(int payment);
constexpr int kConfrontationBribeFloor = 5600;
// Whether the money covers a whole sum.
bool affordsSum(int money, int sum);

// ---- Goods taken from a stash or hold row ----

struct RowTake {
    int taken = 0;       // units taken from the row
    int costTaken = 0;   // the price they carry away
    int countLeft = 0;   // units the row keeps
    int costLeft = 0;    // price the row keeps: its units at the whole-unit price
    bool deleteRow = false;
};
// Takes up to `wanted` units from a row of `count` units bought for `cost` in
// all. A whole row carries its whole cost; of a row taken in part, the units
// taken and the units kept each carry the whole-unit price (the division's
// remainder is dropped). A row with no units (or a
// damaged count) gives nothing and is deleted.
RowTake takeFromRow(int count, int cost, int wanted);

// ---- Intel records ----

struct IntelRecord {
    int id = -1;
    int factionId = 0;
    int conflictId = 0;
    int recordCount = 0;
    int turnCreated = 0;
};

enum class IntelKind { Faction = 703, Science = 704, Conflict = 705 };

struct IntelTally {
    int usable = 0;
    int tooOld = 0;
    int unrelated = 0;  // conflict intel about another conflict
};
// Counts the records a step of that kind can use: faction intel of the
// wanted faction (-1 any), or of the wanted conflict; records made before
// the mission are too old.
IntelTally countIntel(const std::vector<IntelRecord>& records, IntelKind kind, int wanted, int missionCreatedTurn);

struct IntelUse {
    int recordId = -1;
    int countLeft = 0;  // 0: the record is used up and deleted
};
// The records a delivery of `owed` units uses, newest first as given, and
// what each keeps; `shortfall` is what is still owed afterwards.
std::vector<IntelUse> planIntelDelivery(const std::vector<IntelRecord>& records, IntelKind kind, int wanted,
                                        int missionCreatedTurn, int owed, int& shortfall);

// The name of a conflict's kind as the intel rows write it.
const char* intelConflictKindName(int conflictType);

}  // namespace missionsteps
