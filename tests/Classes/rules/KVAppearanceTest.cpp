/*
 * Checks how random outfit and head ids are drawn from configured image counts, and which trait
 * ids have names. The counts and the random state outlive a call, so the tests set the counts
 * before drawing, and the fixture puts default counts back afterwards. Female ids start from 100
 * and male ids from 0.
 */
#include <gtest/gtest.h>

#include <set>

#include "rules/KVRules.h"

namespace {

class KVAppearanceTest : public ::testing::Test {
protected:
    void TearDown() override { setAppearanceCounts(KVAppearanceCounts{}); }
};

TEST_F(KVAppearanceTest, NoImagesGiveTheEmptyIdsWithoutADraw)
{
    setAppearanceCounts(KVAppearanceCounts{});
    setRandomState(55);
    EXPECT_EQ(randomOutfitId(true, -1), 0);
    EXPECT_EQ(randomOutfitId(false, -1), 100);
    EXPECT_EQ(randomHeadId(false, 100), 100);
    EXPECT_EQ(getRandomState(), 55u);
}

TEST_F(KVAppearanceTest, IdsStayWithinTheCountsAndAvoidTheExcludedOne)
{
    KVAppearanceCounts counts;
    counts.maleOutfits = 5;
    counts.femaleOutfits = 3;
    counts.maleHeads = 7;
    counts.femaleHeads = 12;
    setAppearanceCounts(counts);
    std::set<int> femaleHeads;
    std::set<int> maleOutfits;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        setRandomState(seed);
        femaleHeads.insert(randomHeadId(false, 105));
        setRandomState(seed);
        maleOutfits.insert(randomOutfitId(true, -1));
    }
    std::set<int> expected;
    // Twelve female heads on a base of 100 give 101 to 112.
    for (int id = 101; id <= 112; ++id) {
        if (id != 105) {
            expected.insert(id);
        }
    }
    EXPECT_EQ(femaleHeads, expected);
    EXPECT_EQ(maleOutfits, (std::set<int>{1, 2, 3, 4, 5}));

    // Exactly one draw without an exclusion; one more per hit of the excluded id.
    setRandomState(8);
    const int first = randomOutfitId(false, -1);
    const uint32_t afterOne = getRandomState();
    setRandomState(8);
    nextRandomValue();
    EXPECT_EQ(getRandomState(), afterOne);
    setRandomState(8);
    // The same seed draws first again, which is now excluded, so at least one more draw moves the
    // state past afterOne.
    const int other = randomOutfitId(false, first);
    EXPECT_NE(other, first);
    EXPECT_NE(getRandomState(), afterOne);
}

TEST_F(KVAppearanceTest, TheOnlyIdExcludedStillReturns)
{
    KVAppearanceCounts counts;
    counts.maleHeads = 1;
    setAppearanceCounts(counts);
    // With a single head there is nothing else to pick, so the excluded id comes back instead of
    // endless redrawing.
    EXPECT_EQ(randomHeadId(true, 1), 1);
    EXPECT_EQ(randomOutfitId(true, 0), 0);
}

TEST_F(KVAppearanceTest, TraitNames)
{
    // Rows sit on both sides of gaps: 120 and 124 are named, 121 and 123 are not.
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {1, "Gossip"},     {60, "Fleet footed"},   {111, "Hates Indies"},  {120, "Hates Veruva"},
        {121, "ERROR"},    {123, "ERROR"},         {124, "Loves Indies"},  {134, "ERROR"},
        {136, "ERROR"},    {155, "VE ZEVIVO"},     {213, "Lonehawk"},      {214, "ERROR"},
        {215, "Theoretician"}, {219, "Undisputed Boarder"}, {0, "ERROR"}, {220, "ERROR"}, {-4, "ERROR"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(traitName(c.id), c.name) << c.id;
    }
}

}  // namespace
