#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/KVNameOrder.h"

namespace nameordertest {

// The rows' name order: byte by byte as signed characters, a name that
// starts another before it, then the lower id; never two rows equal.
TEST(KVNameOrderTest, RowsByNameAreAStrictOrder)
{
    struct Case {
        const char* name;
        std::string a;
        int idA;
        std::string b;
        int idB;
        bool aFirst;
        bool bFirst;
    };
    const std::vector<Case> cases = {
        {"plain letters", "Ada", 2, "Bo", 1, true, false},
        {"upper case before lower case", "Zed", 1, "ada", 2, true, false},
        {"bytes of 128 and above before ASCII", "Z\xc3\xa9", 1, "Za", 2, true, false},
        {"a name that starts another goes first", "Bo", 9, "Bob", 1, true, false},
        {"equal names by id", "Cy", 3, "Cy", 7, true, false},
        {"the same row is not before itself", "Cy", 3, "Cy", 3, false, false},
        {"a name ends at its first zero byte", std::string("Di\0x", 4), 1, "Di", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compareRowsByName(c.a, c.idA, c.b, c.idB), c.aFirst);
        EXPECT_EQ(compareRowsByName(c.b, c.idB, c.a, c.idA), c.bFirst);
    }
}

// Sorting with it gives one order whatever the rows' first order was.
TEST(KVNameOrderTest, SortingRowsByNameIsRepeatable)
{
    struct Row {
        std::string name;
        int id;
    };
    std::vector<Row> rows = {{"Bob", 4}, {"Bo", 5}, {"bo", 1}, {"Bo", 2}, {"Al", 3}};
    const std::vector<int> expected = {3, 2, 5, 4, 1};
    for (int turn = 0; turn < 5; ++turn) {
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        std::vector<Row> sorted = rows;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Row& a, const Row& b) { return compareRowsByName(a.name, a.id, b.name, b.id); });
        std::vector<int> ids;
        for (const Row& r : sorted) {
            ids.push_back(r.id);
        }
        EXPECT_EQ(ids, expected);
    }
}

// Each row order sorts by its keys and settles every tie by the row id, so
// that two rows never compare equal and a sort gives one order whatever
// order the rows came in.
TEST(KVNameOrderTest, RowOrdersAreStrictAndFallBackOnTheId)
{
    using Order = bool (*)(const RowOrderKeys&, const RowOrderKeys&);
    // Rows: title, value, type, jumps, distance, id.
    const std::vector<RowOrderKeys> rows = {
        {"Pirates", 5, 3, 1, 0, 1},      {"Pirate Fleet", 5, 7, 0, 12, 2}, {"Pirate", 2, 3, 0, 3, 3},
        {"Era", 0, -9, 0, -1, 4},        {"Pirate Fleet", 9, 7, 0, 3, 5},  {"pirates", 5, 1, 2, 0, 6},
    };
    struct Case {
        const char* name;
        Order order;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        {"type ascending, ties by id", compareRowsByType, {4, 6, 1, 3, 2, 5}},
        {"value highest first, ties by id", compareRowsByValueDescending, {5, 1, 2, 6, 3, 4}},
        {"value lowest first, ties by id", compareRowsByValueAscending, {4, 3, 1, 2, 6, 5}},
        {"jumps, distance, then the higher type", compareRowsByDistance, {4, 5, 3, 2, 1, 6}},
        {"titles byte by byte, a prefix first, equal titles by id", compareRowsByTitle, {4, 3, 2, 5, 1, 6}},
        {"oldest first, then the higher type", compareRowsByTime, {4, 3, 2, 1, 6, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<RowOrderKeys> sorted = rows;
        for (int turn = 0; turn < 3; ++turn) {
            std::rotate(sorted.begin(), sorted.begin() + 1, sorted.end());
            std::vector<RowOrderKeys> again = sorted;
            std::sort(again.begin(), again.end(), c.order);
            std::vector<int> ids;
            for (const RowOrderKeys& r : again) {
                ids.push_back(r.id);
            }
            EXPECT_EQ(ids, c.ids);
        }
        for (const RowOrderKeys& r : rows) {
            EXPECT_FALSE(c.order(r, r)) << "irreflexive";
        }
    }
}

}  // namespace nameordertest
