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

}  // namespace nameordertest
