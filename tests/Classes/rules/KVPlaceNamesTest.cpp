/*
 * Checks the generators of quadrant, planet, settlement, station and zone names: which list slot
 * an index lands on, which suffix the random draws select and how many draws are used. The
 * expected names come from the same kind of .inc lists compiled into this test, so mostly the
 * slots and suffixes are fixed here. Tests search for a seed that yields the wanted draws, set it,
 * and then call the generator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "rules/KVRules.h"

namespace {

// The patterns hold a %s where the drawn word goes; fill() puts it in.
const char* const kQuadrantPatternsV1[] = {
#include "rules/names/quadrant_patterns_v1.inc"
};
const char* const kQuadrantPatternsV2[] = {
#include "rules/names/quadrant_patterns_v2.inc"
};
const char* const kPlanetNamesV1[] = {
#include "rules/names/planet_names_v1.inc"
};
const char* const kSettlementNames[] = {
#include "rules/names/settlement_names.inc"
};
const char* const kStationNames[] = {
#include "rules/names/station_names.inc"
};
const char* const kWildernessNames[] = {
#include "rules/names/wilderness_names.inc"
};

class KVPlaceNamesTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // A state from which the next randomBelow draws give these results.
    static uint32_t stateForDraws(const std::vector<std::pair<int, int>>& draws)
    {
        for (uint32_t seed = 0;; ++seed) {
            setRandomState(seed);
            bool match = true;
            for (const auto& [bound, result] : draws) {
                if (randomBelow(bound) != result) {
                    match = false;
                    break;
                }
            }
            if (match) {
                return seed;
            }
        }
    }

    // Number of steps a call took from the state, found by replaying.
    template <class Call>
    static int stepsOf(uint32_t seed, Call call)
    {
        setRandomState(seed);
        call();
        const uint32_t after = getRandomState();
        setRandomState(seed);
        for (int steps = 0; steps < 10; ++steps) {
            if (getRandomState() == after) {
                return steps;
            }
            nextRandomValue();
        }
        return -1;
    }

    // The pattern must contain %s: without it find() returns npos and replace() throws.
    static std::string fill(const char* pattern, const std::string& text)
    {
        std::string out = pattern;
        out.replace(out.find("%s"), 2, text);
        return out;
    }
};

TEST_F(KVPlaceNamesTest, QuadrantIndexesReduceByTheLastSlot)
{
    // Indexes up to 228 are used as they are, and larger ones are taken modulo 228, the last slot
    // and not the list size. So 229 gives 1 and 456 gives 0, while slot 228 is reached only by
    // index 228.
    const struct {
        int index;
        int slot;
    } v1[] = {{0, 0}, {5, 5}, {228, 228}, {229, 1}, {456, 0}, {457, 1}};
    for (const auto& c : v1) {
        setRandomState(0);
        EXPECT_EQ(std::string(makeGeneratedQuadrantName(c.index)), fill(kQuadrantPatternsV1[c.slot], "Rim"))
            << c.index;
        EXPECT_EQ(getRandomState(), 12345u);
    }
    setRandomState(0);
    // A negative index still draws the word, which keeps the number of steps the same as for a
    // valid index.
    EXPECT_STREQ(makeGeneratedQuadrantName(-1), "Unknown Rim");
    EXPECT_EQ(getRandomState(), 12345u);

    // The second version works alike with 268 as its last slot: 269 becomes 1 and 268 stays. Its
    // word comes from a draw below 37.
    setRandomState(stateForDraws({{37, 36}}));
    EXPECT_EQ(std::string(makeGeneratedQuadrantNameV2(269)), fill(kQuadrantPatternsV2[1], "Gyre"));
    setRandomState(stateForDraws({{37, 12}}));
    EXPECT_EQ(std::string(makeGeneratedQuadrantNameV2(268)), fill(kQuadrantPatternsV2[268], "Spiral"));
    setRandomState(stateForDraws({{37, 30}}));
    EXPECT_STREQ(makeGeneratedQuadrantNameV2(-7), "Unknown Fissure");
}

TEST_F(KVPlaceNamesTest, PlanetNamesDrawNothing)
{
    setRandomState(31);
    EXPECT_STREQ(makeGeneratedPlanetName(0), kPlanetNamesV1[0]);
    EXPECT_STREQ(makeGeneratedPlanetName(371), kPlanetNamesV1[371]);
    // The last slot is 371, so 372 % 371 gives 1.
    EXPECT_STREQ(makeGeneratedPlanetName(372), kPlanetNamesV1[1]);
    EXPECT_STREQ(makeGeneratedPlanetName(-1), "Unnamed System");
    EXPECT_STREQ(makeGeneratedPlanetNameV2(-1), "Unnamed System");
    EXPECT_STREQ(makeGeneratedPlanetNameV2(900), makeGeneratedPlanetNameV2(0));
    EXPECT_EQ(getRandomState(), 31u);
}

TEST_F(KVPlaceNamesTest, SettlementDrawsByFaction)
{
    const std::string base = kSettlementNames[20];
    struct Case {
        const char* name;
        int faction;
        std::vector<std::pair<int, int>> draws;
        std::string expected;
    };
    // The first draw, below 28, picks a pattern; in these rows 19 to 24 lead to a suffix that
    // depends on the faction. Factions 1 to 3 then draw below 3 and, on a 2, below 6. Faction 6
    // first tries for Fortress, which a 23 out of 100 hits and a 24 misses, then falls back on the
    // draw below 5. Numbers are the draw plus one: 6 gives G-07 or B-007.
    const std::vector<Case> cases = {
        {"fixed pattern", 4, {{28, 0}}, "New " + base},
        {"bare name", 2, {{28, 26}}, base},
        {"core", 1, {{28, 19}, {3, 0}}, base + " Core"},
        {"annex", 3, {{28, 24}, {3, 1}}, base + " Annex"},
        {"union", 2, {{28, 21}, {3, 2}, {6, 1}}, base + " Union"},
        {"numbered G", 2, {{28, 20}, {3, 2}, {6, 3}, {29, 6}}, base + " G-07"},
        {"numbered B", 2, {{28, 20}, {3, 2}, {6, 4}, {29, 6}}, base + " B-007"},
        {"complex", 2, {{28, 20}, {3, 2}, {6, 5}}, base + " Complex"},
        {"fortress", 6, {{28, 22}, {100, 23}}, base + " Fortress"},
        {"missed fortress", 6, {{28, 22}, {100, 24}, {5, 4}}, base + " Berg"},
        {"other faction", 0, {{28, 19}, {5, 1}}, base + " Cen"},
        {"faction 12", 12, {{28, 23}, {5, 3}}, base + " Fastness"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t seed = stateForDraws(c.draws);
        setRandomState(seed);
        EXPECT_EQ(std::string(makeGeneratedSettlementName(20, c.faction)), c.expected);
        // The list of draws doubles as the expected step count, so a draw missing from a row, or
        // one too many, fails here even if the name fits.
        EXPECT_EQ(stepsOf(seed, [&] { makeGeneratedSettlementName(20, c.faction); }),
                  static_cast<int>(c.draws.size()));
    }
    // Draw 25 gives the bare name, so only the slot matters: 272 % 271 is 1, while 271 is kept.
    setRandomState(stateForDraws({{28, 25}}));
    EXPECT_STREQ(makeGeneratedSettlementName(272, 1), kSettlementNames[1]);
    setRandomState(stateForDraws({{28, 25}}));
    EXPECT_STREQ(makeGeneratedSettlementName(271, 1), kSettlementNames[271]);
}

TEST_F(KVPlaceNamesTest, StationsAndTheirFallback)
{
    setRandomState(stateForDraws({{14, 3}}));
    // Station indexes count from 1, so index 1 reads slot 0 and 271 reads slot 270.
    EXPECT_EQ(std::string(makeGeneratedStationName(1)), std::string(kStationNames[0]) + " Station");
    setRandomState(stateForDraws({{14, 11}}));
    EXPECT_STREQ(makeGeneratedStationName(271), kStationNames[270]);
    setRandomState(stateForDraws({{14, 3}}));
    const std::string fallback = makeGeneratedStationName(0);
    // Zero, negative indexes and higher multiples of 271 (542 and 813) have no slot and share one
    // fallback name. The same draw is set up again each time because it still selects the suffix.
    for (int index : {542, -3, 813}) {
        setRandomState(stateForDraws({{14, 3}}));
        EXPECT_EQ(std::string(makeGeneratedStationName(index)), fallback) << index;
    }
    // The suffix is eight characters long, so this says that the fallback ends with it.
    EXPECT_EQ(fallback.find(" Station"), fallback.size() - 8);
    EXPECT_EQ(stepsOf(5, [] { makeGeneratedStationName(9); }), 1);
}

TEST_F(KVPlaceNamesTest, WildernessByPlanetType)
{
    setRandomState(stateForDraws({{9, 3}}));
    EXPECT_EQ(std::string(makeGeneratedZoneName(4, 10)), std::string(kWildernessNames[4]) + " Skull Plains");
    setRandomState(stateForDraws({{9, 8}}));
    // Index 102 lands on slot 1, so 101 is the last slot of this list.
    EXPECT_EQ(std::string(makeGeneratedZoneName(102, 1)), std::string(kWildernessNames[1]) + " Canyon");
    // Types 0 and 13 have no suffix list of their own: they take Wilds without a draw.
    for (int type : {0, 13}) {
        setRandomState(77);
        EXPECT_EQ(std::string(makeGeneratedZoneName(5, type)), std::string(kWildernessNames[5]) + " Wilds");
        EXPECT_EQ(getRandomState(), 77u);
    }
    setRandomState(77);
    EXPECT_STREQ(makeGeneratedZoneName(-1, 0), "Nameless Wilds");
}

TEST_F(KVPlaceNamesTest, ASeedNamesAGalaxyTheSameWayEveryTime)
{
    auto galaxy = [] {
        setRandomState(90210);
        std::vector<std::string> names;
        int quadrant = randomBelow(228);
        int planet = randomBelow(371);
        int zone = randomBelow(227);
        // The remainders run through factions 0 to 12 and types 0 to 13. The zone index moves
        // three times a round, so the last wilderness index is at least 119 and wraps past slot
        // 101 wherever it started.
        for (int i = 0; i < 40; ++i) {
            names.emplace_back(makeGeneratedQuadrantNameV2(quadrant++));
            names.emplace_back(makeGeneratedPlanetNameV2(planet++));
            names.emplace_back(makeGeneratedSettlementName(zone++, i % 13));
            names.emplace_back(makeGeneratedStationName(zone++));
            names.emplace_back(makeGeneratedZoneName(zone++, i % 14));
        }
        return names;
    };
    const std::vector<std::string> first = galaxy();
    EXPECT_EQ(first, galaxy());
    EXPECT_EQ(first.size(), 200u);
}

}  // namespace
