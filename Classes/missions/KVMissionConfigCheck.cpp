/*
 * Judges MissionConfig rows group by group and reports those a mission could not be built from.
 * shippedRowCheck returns a callable that reads the known ids and the rows out of a database, and
 * refusedRows then judges them without touching the database. The judging walks the rows once in
 * the order given, keeping a progress record per group, and walks them again for what is known
 * only at the end. Row order matters, since a step is accepted only after a segment of its group.
 */
#include "missions/KVMissionConfigCheck.h"

#include <map>
#include <utility>

#include "db/sqlite/CppSQLite3.h"

namespace missionconfig {

namespace {

bool isMissionKind(int kind) { return kind >= 1 && kind <= 13; }
bool isOtherGroupKind(int kind) { return kind >= 20 && kind <= 34; }

std::string group(int id) { return " of group " + std::to_string(id); }

}  // namespace

std::vector<Refusal> refusedRows(const std::vector<Row>& rows, const KnownIds& known)
{
    struct Progress {
        bool header = false;
        bool segment = false;
        bool step = false;
        long long firstBodyRow = -1;
    };
    std::map<int, Progress> groups;
    std::vector<Refusal> refused;
    const auto refuse = [&refused](const Row& row, std::string why) { refused.push_back({row.id, std::move(why)}); };
    for (const Row& row : rows) {
        // Skipped before groups is touched, so these rows leave no progress record and can never
        // count as a body without a header.
        if (isOtherGroupKind(row.kind)) {
            continue;
        }
        if (!isMissionKind(row.kind)) {
            refuse(row, "option1 " + std::to_string(row.kind) + group(row.groupId) + " is no kind of row");
            continue;
        }
        Progress& p = groups[row.groupId];
        switch (row.kind) {
        case 1:
        case 2:
            p.header = true;
            break;
        case 4:
            p.segment = true;
            break;
        case 5:
            if (!p.segment) {
                refuse(row, "a step row" + group(row.groupId) + " before any segment row (kind 4)");
            }
            // Set even when the row was just refused, so later rows of kind 6 or 13 are not
            // refused again for the same missing segment.
            p.step = true;
            break;
        case 6:
        case 13:
            if (!p.step) {
                refuse(row, "kind " + std::to_string(row.kind) + group(row.groupId) +
                                " changes the current step before any step row (kind 5)");
            }
            break;
        case 7:
            // option3 is read as a zone story id only when option2 is 3; with other values the row
            // passes unchecked.
            if (row.option2 == 3 && known.storyZoneIds.count(row.option3) == 0) {
                refuse(row, "zone story id " + std::to_string(row.option3) + group(row.groupId) +
                                " is placed on no map");
            }
            break;
        case 12: {
            // One good within the permit limit is enough. With permits {2, 5}, an option2 of 3
            // passes and 1 is refused; with no permits at all, every row of kind 12 is refused.
            bool anyGood = false;
            for (int permit : known.tradeGoodPermits) {
                anyGood = anyGood || permit <= row.option2;
            }
            if (!anyGood) {
                refuse(row, "no trade good" + group(row.groupId) + " needs a permit of " +
                                std::to_string(row.option2) + " or less");
            }
            break;
        }
        default:
            break;
        }
        if (row.kind >= 4 && p.firstBodyRow == -1) {
            p.firstBodyRow = row.id;
        }
    }
    // The header may stand anywhere in its group, even after the body, so its absence is known
    // only now. The refusal goes to the first row of kind 4 or higher, which gives one report per
    // group. A group with only kinds 1 to 3 is never refused here.
    for (const Row& row : rows) {
        auto found = groups.find(row.groupId);
        if (found != groups.end() && row.id == found->second.firstBodyRow && !found->second.header) {
            refuse(row, "group " + std::to_string(row.groupId) + " builds a mission but has no header row (kind 1 or 2)");
        }
    }
    return refused;
}

ShippedRowCheck shippedRowCheck(std::set<int> storyZoneIds)
{
    // The callable owns its set of ids, so it can outlive this call, and it copies the set on each
    // run so that it can be run again.
    return [storyZoneIds = std::move(storyZoneIds)](CppSQLite3DB& db) {
        std::vector<ShippedRowProblem> problems;
        const auto hasTable = [&db](const char* name) {
            CppSQLite3Statement q = db.compileStatement("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?;");
            q.bind(1, name);
            return !q.execQuery().eof();
        };
        if (!hasTable("MissionConfig")) {
            return problems;
        }
        KnownIds known;
        known.storyZoneIds = storyZoneIds;
        if (hasTable("ResourcesByResource")) {
            // Goods 1 and 2 are never asked for.
            for (CppSQLite3Query q = db.execQuery("SELECT permit FROM ResourcesByResource WHERE _id > 2;"); !q.eof();
                 q.nextRow()) {
                known.tradeGoodPermits.insert(q.getIntField(0));
            }
        }
        std::vector<Row> rows;
        // The columns follow the field order of Row, with option1 landing in kind. Sorting by _id
        // gives refusedRows the table order it relies on.
        for (CppSQLite3Query q = db.execQuery(
                 "SELECT _id, groupId, option1, option2, option3 FROM MissionConfig ORDER BY _id;");
             !q.eof(); q.nextRow()) {
            rows.push_back({q.getInt64Field(0), q.getIntField(1), q.getIntField(2), q.getIntField(3), q.getIntField(4)});
        }
        for (const Refusal& refusal : refusedRows(rows, known)) {
            problems.push_back({"MissionConfig", refusal.id, refusal.why});
        }
        return problems;
    };
}

}  // namespace missionconfig
