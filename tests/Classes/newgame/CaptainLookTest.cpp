// The face and uniform lists of a new captain, the arrows' wrapping, the
// preview's weapon and the appearance key.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "newgame/KVCaptainLook.h"

namespace {

// Table-driven checks of how a new captain's look is built from plain values: counts become id
// lists, arrows move an index through a list, and a profession option yields the weapon whose data
// ends up in the appearance key. No fixture or shared state is involved, so the cases can run in
// any order. Expected results are written as literals, which means that a change to an id range or
// to the key's layout must be made here too.
TEST(CaptainLookCounts, EveryCountIsForcedIntoItsIdRange)
{
    struct Case {
        int raw;
        int clamped;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {12, 12}, {99, 99}, {100, 99}, {INT_MAX, 99}, {INT_MIN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        KVCaptainLookCounts counts{c.raw, c.raw, c.raw, c.raw, c.raw, c.raw};
        const KVCaptainLookCounts got = clampCaptainLookCounts(counts);
        for (int value : {got.maleHeads, got.femaleHeads, got.maleOutfits, got.femaleOutfits, got.addedHeads,
                          got.addedOutfits}) {
            EXPECT_EQ(value, c.clamped);
        }
    }
    // Even a huge count given straight to the list stays in its range.
    KVCaptainLookCounts huge{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    const std::vector<int> ids = captainLookIds(true, false, huge, {});
    // The list clamps for itself: 99 female faces, 101 to 199, followed by 99 added ones, 2001 to
    // 2099, make 198. Index 98 is therefore the last id of the gender's own range.
    ASSERT_EQ(ids.size(), 198u);
    EXPECT_EQ(ids.front(), 101);
    EXPECT_EQ(ids[98], 199);
    EXPECT_EQ(ids.back(), 2099);
}

TEST(CaptainLookIds, TheGendersOwnRangeThenTheAddedEntriesWithArtPresent)
{
    KVCaptainLookCounts counts;
    counts.maleHeads = 5;
    counts.femaleHeads = 4;
    counts.maleOutfits = 3;
    counts.femaleOutfits = 2;
    counts.addedHeads = 2;
    counts.addedOutfits = 1;
    EXPECT_EQ(captainLookIds(true, true, counts, {}), (std::vector<int>{1, 2, 3, 4, 5, 2001, 2002}));
    EXPECT_EQ(captainLookIds(true, false, counts, {}), (std::vector<int>{101, 102, 103, 104, 2001, 2002}));
    EXPECT_EQ(captainLookIds(false, false, counts, {}), (std::vector<int>{101, 102, 2001}));

    std::vector<std::string> asked;
    // Refuses ids 3 and 2002 and logs each question. Seven questions for five kept ids show that
    // every candidate is asked about once, including the refused ones.
    auto someArt = [&](bool isFace, int id, bool isMale) {
        asked.push_back(std::string(isFace ? "face " : "uniform ") + std::to_string(id) + (isMale ? " m" : " f"));
        return id != 3 && id != 2002;
    };
    EXPECT_EQ(captainLookIds(true, true, counts, someArt), (std::vector<int>{1, 2, 4, 5, 2001}));
    EXPECT_EQ(asked.front(), "face 1 m");
    EXPECT_EQ(asked.size(), 7u);

    EXPECT_TRUE(captainLookIds(true, true, KVCaptainLookCounts{}, {}).empty());
}

TEST(CaptainLookStep, ArrowsWrapAtBothEnds)
{
    struct Case {
        int index;
        int size;
        bool forward;
        int expected;
    };
    // An index outside the list is not reduced by a modulus: 9 of 7 goes to 0 forward and 6
    // backward. An empty list gives 0, so the caller must still check the size before using the
    // result.
    const Case cases[] = {
        {0, 7, true, 1},  {5, 7, true, 6},  {6, 7, true, 0},   {9, 7, true, 0},  {-3, 7, true, 0},
        {0, 7, false, 6}, {6, 7, false, 5}, {-1, 7, false, 6}, {9, 7, false, 6}, {0, 1, true, 0},
        {0, 1, false, 0}, {0, 0, true, 0},  {3, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " of " + std::to_string(c.size) + (c.forward ? " next" : " previous"));
        EXPECT_EQ(captainLookStep(c.index, c.size, c.forward), c.expected);
    }
}

TEST(CaptainLookWeapon, TheProfessionPicksTheWeaponAndTheKeyRecordsIt)
{
    struct Case {
        int option7;
        int outfit;
        int face;
        const char* key;
        const char* stand;
    };
    // Options 0 and 3 share the sabre. The key's weapon name and the stand animation are separate
    // values: option 2 records weapon_pistol_infantry but stands with weapon_pistol.
    const Case cases[] = {
        {1, 2, 9, "2-9-2-2-0-0-weapon_lmg-", "Stand weapon_lmg"},
        {2, 12, 4, "12-4-4-3-0-0-weapon_pistol_infantry-", "Stand weapon_pistol"},
        {4, 101, 130, "101-130-2-5-0-0-weapon_snubber-", "Stand weapon_snubber"},
        {3, 7, 3, "7-3-1-1-0-0-weapon_blade_sabre-", "Stand weapon_blade_sabre"},
        {0, 2001, 2002, "2001-2002-1-1-0-0-weapon_blade_sabre-", "Stand weapon_blade_sabre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option7);
        const KVCaptainWeapon& weapon = captainWeaponFor(c.option7);
        EXPECT_EQ(captainAppearanceKey(c.outfit, c.face, 0, weapon), c.key);
        EXPECT_STREQ(weapon.standAnimation, c.stand);
    }
}

}  // namespace
