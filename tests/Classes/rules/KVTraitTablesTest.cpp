/*
 * Checks how three trait ids are rolled for a character from a zone, a new-captain flag and a job
 * type. The rolls draw from one global random state, so each test sets that state before rolling
 * and gets repeatable ids. One group of tests calls the faction roll directly; the others use
 * rollTraitIds, whose first id comes from the faction roll and whose other two come from a second
 * roller driven by the zone. Where a whole table matters, results are gathered over many states
 * and compared as sets.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRules.h"

namespace {

class KVTraitTablesTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // Builds a zone with just the values the rolls are tested with. Six ints in a row are easy to
    // swap: the order is faction, economy, danger, military, government, type. The result is not
    // deleted by the tests, so it should not be used beyond the current one.
    static KVEMapZoneModel* zone(int faction, int economy, int danger, int military, int government, int type)
    {
        KVEMapZoneModel* z = KVEMapZoneModel::create();
        z->setFactionId(faction);
        z->setEconRating(economy);
        z->setDangerRating(danger);
        z->setMilitaryRating(military);
        z->setGovRating(government);
        z->setZoneType(type);
        return z;
    }

    // Every id that the second and third rolls produce over many states:
    // the second roller's entries (ids of small weight need many states).
    static std::set<int> laterTraits(const KVEMapZoneModel* z, bool newCaptain, int jobType)
    {
        std::set<int> seen;
        for (uint32_t seed = 0; seed < 6000; ++seed) {
            // The factor spreads the start states apart. The largest is 5999 * 7919 = 47506081,
            // well inside 32 bits, so no two seeds share a state.
            setRandomState(seed * 7919u);
            const std::vector<int> ids = rollTraitIds(z, newCaptain, jobType);
            // ids[0] is left out because it comes from the faction roll and would mix faction
            // entries into the set.
            seen.insert(ids[1]);
            seen.insert(ids[2]);
        }
        return seen;
    }
};

TEST_F(KVTraitTablesTest, FactionsWithoutATableDrawFromTheCommonTail)
{
    std::set<int> captain;
    std::set<int> recruit;
    for (uint32_t seed = 0; seed < 500; ++seed) {
        for (int faction : {10, 11, 50, 99}) {
            setRandomState(seed);
            // The state is set again before the recruit's roll, so both rolls face the same draw
            // and differ only by the flag.
            captain.insert(rollFactionTrait(faction, true));
            setRandomState(seed);
            recruit.insert(rollFactionTrait(faction, false));
        }
    }
    EXPECT_EQ(captain, (std::set<int>{15, 23, 43, 49, 72}));
    // Trait 85 is the one entry that a recruit can get here and a new captain cannot.
    EXPECT_EQ(recruit, (std::set<int>{15, 23, 43, 49, 72, 85}));
}

TEST_F(KVTraitTablesTest, FactionTableOrderDecidesThePick)
{
    // From state 0 the draw is 0: the first entry of the table is picked.
    const int firsts[][2] = {{0, 1}, {1, 8}, {2, 19}, {6, 77}, {12, 24}};
    for (const auto& c : firsts) {
        setRandomState(0);
        EXPECT_EQ(rollFactionTrait(c[0], false), c[1]) << c[0];
    }
    // For a new captain the Veruva table loses its first entry.
    setRandomState(0);
    // The same draw of 0 now lands on 100, which moves to the front once 75 is left out.
    EXPECT_EQ(rollFactionTrait(9, true), 100);
    setRandomState(0);
    EXPECT_EQ(rollFactionTrait(9, false), 75);
}

TEST_F(KVTraitTablesTest, ThreeDistinctTraits)
{
    KVEMapZoneModel* z = zone(3, 2, 8, 2, 8, 9);
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        setRandomState(seed);
        const std::vector<int> ids = rollTraitIds(z, seed % 2 == 0, -1);
        // An assertion, because the lines below index the vector.
        ASSERT_EQ(ids.size(), 3u);
        EXPECT_NE(ids[0], ids[1]);
        EXPECT_NE(ids[0], ids[2]);
        EXPECT_NE(ids[1], ids[2]);
    }
}

TEST_F(KVTraitTablesTest, SecondRollerOfARichZone)
{
    KVEMapZoneModel* z = zone(10, 9, 5, 5, 5, 0);
    EXPECT_EQ(laterTraits(z, true, -1), (std::set<int>{37, 50, 27, 73, 66, 5, 104, 110, 71, 87, 206}));
    // The recruit's set is the captain's eleven ids plus 30, 36, 89, 45 and 105. Set equality
    // fails on an extra id as well as on an absent one.
    EXPECT_EQ(laterTraits(z, false, -1),
              (std::set<int>{37, 50, 27, 73, 66, 5, 104, 110, 71, 87, 206, 30, 36, 89, 45, 105}));
}

TEST_F(KVTraitTablesTest, StrictGovernmentAndJobType)
{
    // With government 8, a captain with job 27 never shows 47 or 98, while 101 remains possible.
    // The recruit with job 3 below gets both.
    const std::set<int> captain27 = laterTraits(zone(10, 5, 5, 5, 8, 0), true, 27);
    EXPECT_EQ(captain27.count(47), 0u);
    EXPECT_EQ(captain27.count(98), 0u);
    EXPECT_EQ(captain27.count(101), 1u);
    const std::set<int> recruit = laterTraits(zone(10, 5, 5, 5, 8, 0), false, 3);
    EXPECT_EQ(recruit.count(47), 1u);
    EXPECT_EQ(recruit.count(98), 1u);
}

TEST_F(KVTraitTablesTest, SameStateSameTraits)
{
    KVEMapZoneModel* z = zone(6, 3, 7, 7, 2, 6);
    setRandomState(123);
    const std::vector<int> first = rollTraitIds(z, false, -1);
    const uint32_t after = getRandomState();
    setRandomState(123);
    EXPECT_EQ(rollTraitIds(z, false, -1), first);
    // Three rolls: the faction roll and two of the second roller.
    setRandomState(123);
    nextRandomValue();
    nextRandomValue();
    nextRandomValue();
    // Equal states mean that the whole roll used exactly three draws from this start. An extra
    // draw would shift the later random results of the game.
    EXPECT_EQ(getRandomState(), after);
}

}  // namespace
