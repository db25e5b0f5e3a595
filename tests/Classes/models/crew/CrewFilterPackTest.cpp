/*
 * Checks how a list of crew filter codes becomes one stored int and back again. Packing writes a
 * leading 1 and then two digits per code; unpacking takes the pairs off from the right, so a list
 * comes back reversed. A list that cannot be packed gives -1, and a stored value that cannot be
 * read gives an empty list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "models/crew/KVCrewFilterPack.h"

namespace {

// The code check handed to unpackCrewFilters. It does not know 1, 3, 4 and 8, which is why 101 and
// 10305 give no filter.
bool knownCrewCode(int code) { return code == 2 || code == 5 || code == 6 || code == 7 || code == 9 || code >= 10; }

TEST(CrewFilterPack, CodesPackAsOneStoredDecimal)
{
    // {5, 10} is written as 1, 05, 10, hence 10510. Four codes make nine digits; a fifth would
    // make eleven, more than an int holds.
    struct Case {
        const char* name;
        std::vector<int> codes;
        int packed;
    } cases[] = {
        {"none keeps no row", {}, 0},
        {"one code", {5}, 105},
        {"officers then gold", {5, 10}, 10510},
        {"four codes fill the row", {18, 17, 16, 15}, 118171615},
        {"a fifth is refused", {2, 5, 6, 7, 9}, -1},
        {"a code of three digits is refused", {100}, -1},
        {"a code of 0 is refused", {0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(packCrewFilters(c.codes), c.packed);
    }
}

TEST(CrewFilterPack, StoredValuesUnpackOrGiveNoFilter)
{
    // One bad pair voids the whole value: 10305 does not come back as just 5.
    struct Case {
        const char* name;
        int packed;
        std::vector<int> codes;
    } cases[] = {
        {"officers and gold: the last pair first", 10510, {10, 5}},
        {"four codes", 118171615, {15, 16, 17, 18}},
        {"the bare mark is no filter", 1, {}},
        {"zero", 0, {}},
        {"negative", -10510, {}},
        {"the largest int is malformed", INT_MAX, {}},
        {"an even number of digits", 1051, {}},
        {"without the leading mark", 20510, {}},
        {"a pair of 00", 10005, {}},
        {"an unknown code", 10305, {}},
        {"a repeated code", 10505, {}},
        {"the old All code", 101, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unpackCrewFilters(c.packed, knownCrewCode), c.codes);
    }
}

TEST(CrewFilterPack, EveryPackedSetComesBackLastCodeFirst)
{
    const std::vector<std::vector<int>> sets = {{2}, {14, 2}, {9, 10, 11}, {13, 12, 11, 10}};
    for (const std::vector<int>& codes : sets) {
        const std::vector<int> reversed(codes.rbegin(), codes.rend());
        EXPECT_EQ(unpackCrewFilters(packCrewFilters(codes), knownCrewCode), reversed);
    }
}

}  // namespace
