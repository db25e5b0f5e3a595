/*
 * Works out the sums, goods and intel of mission steps from plain arguments, keeping no state
 * between calls. The bribe functions share one product of base and fraction, and takeFromRow
 * splits a row and hands back both halves for the caller to store. countIntel and
 * planIntelDelivery judge records by the same filter and the same age test, so what a step reports
 * as usable is also what a delivery may spend.
 */
#include "missions/KVMissionStepRules.h"

namespace missionsteps {

int bribeAt(int base, float fraction)
{
    return static_cast<int>(static_cast<float>(base) * fraction);
}

bool affordsBribeAt(int money, int base, float fraction)
{
    // With a base of 1001 and a fraction of 0.5 the row quotes 500, but money of 500 fails against
    // 500.5 and 501 passes.
    return static_cast<float>(money) > static_cast<float>(base) * fraction;
}

int confrontationBribe(int payment)
{
    // A payment of 0 or 1 halves to 0 and gets the fixed sum; a payment of 3 gives 1 and stays 1.
    const int half = payment / 2;
    return half == 0 ? kConfrontationBribeFloor : half;
}

bool affordsSum(int money, int sum) { return money >= sum; }

RowTake takeFromRow(int count, int cost, int wanted)
{
    RowTake take;
    // Tested before `wanted`, so an empty row is deleted even when nothing is asked for, and the
    // division below never sees a count of zero.
    if (count <= 0) {
        take.deleteRow = true;
        return take;
    }
    if (wanted <= 0) {
        take.countLeft = count;
        take.costLeft = cost;
        return take;
    }
    if (count > wanted) {
        // Taking 3 of 5 units bought for 103 gives a unit price of 20: 60 goes with the units, 40
        // stays.
        const int unitPrice = cost / count;
        take.taken = wanted;
        take.costTaken = unitPrice * wanted;
        take.countLeft = count - wanted;
        take.costLeft = take.countLeft * unitPrice;
        return take;
    }
    take.taken = count;
    take.costTaken = cost;
    take.deleteRow = true;
    return take;
}

namespace {

// Whether the record is about what the step wants; `unrelated` marks conflict
// intel of another conflict, which is reported apart.
bool intelRecordWanted(const IntelRecord& record, IntelKind kind, int wanted, bool& unrelated)
{
    // The -1 wildcard works for factions alone; a conflict must match exactly, and science ignores
    // `wanted`.
    unrelated = false;
    switch (kind) {
        case IntelKind::Faction: return wanted == -1 || record.factionId == wanted;
        case IntelKind::Conflict:
            unrelated = record.conflictId != wanted;
            return !unrelated;
        case IntelKind::Science: return true;
    }
    return false;
}

}  // namespace

IntelTally countIntel(const std::vector<IntelRecord>& records, IntelKind kind, int wanted, int missionCreatedTurn)
{
    IntelTally tally;
    for (const IntelRecord& record : records) {
        bool unrelated = false;
        if (!intelRecordWanted(record, kind, wanted, unrelated)) {
            // Counted whatever its age, while a faction mismatch leaves no trace in the tally.
            if (unrelated) {
                tally.unrelated += record.recordCount;
            }
            continue;
        }
        if (record.turnCreated < missionCreatedTurn) {
            tally.tooOld += record.recordCount;
        } else {
            tally.usable += record.recordCount;
        }
    }
    return tally;
}

std::vector<IntelUse> planIntelDelivery(const std::vector<IntelRecord>& records, IntelKind kind, int wanted,
                                        int missionCreatedTurn, int owed, int& shortfall)
{
    std::vector<IntelUse> uses;
    shortfall = owed;
    for (const IntelRecord& record : records) {
        bool unrelated = false;
        if (shortfall <= 0) {
            break;
        }
        if (record.turnCreated < missionCreatedTurn || !intelRecordWanted(record, kind, wanted, unrelated)) {
            continue;
        }
        // A record of no intel is used up, never counted as intel.
        const int count = record.recordCount > 0 ? record.recordCount : 0;
        // Owing 5 with records of 3 and 4, the first is used up and the second keeps 2. A record
        // that matches the debt exactly takes the other branch and is used up.
        if (count > shortfall) {
            uses.push_back({record.id, count - shortfall});
            shortfall = 0;
        } else {
            uses.push_back({record.id, 0});
            shortfall -= count;
        }
    }
    return uses;
}

const char* intelConflictKindName(int conflictType)
{
    switch (conflictType) {
        case 1: return "Trade Ban";
        case 2: return "Trade War";
        case 3: return "Spy War";
        case 4: return "Solar War";
        case 5: return "Alliance";
        case 6: return "Trade Alliance";
        case 7: return "Duel of Assassins";
        default: return "ERROR";
    }
}

}  // namespace missionsteps
