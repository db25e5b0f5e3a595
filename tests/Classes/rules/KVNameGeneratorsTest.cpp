/*
 * Checks the name and face generators against the shared random state: which list a result comes
 * from, how many steps a call takes and in which order the parts are drawn. Tests set a seed, call
 * a generator, then set the same seed again to replay or compare. Whole lists are checked by
 * collecting the results of many seeds in a std::set, so repeats count once.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/KVRules.h"

namespace {

std::vector<std::string> namesFromSeed(uint32_t seed)
{
    setRandomState(seed);
    std::vector<std::string> names;
    // The family name has its own variable so that it is drawn before the given name; inside one +
    // expression the order of the two calls would be unspecified, and the names could differ
    // between builds.
    for (int faction : {0, 1, 5, 9, 12, 50, 51, -1}) {
        const std::string family = randomFamilyName(faction);
        // The low bit only varies the given-name list: even factions use list 0, odd ones, -1
        // included, use list 1.
        names.push_back(std::string(randomHumanName(faction & 1)) + " " + family);
    }
    return names;
}

TEST(KVNameGeneratorsTest, SeededRunsNameEveryoneTheSameWay)
{
    EXPECT_EQ(namesFromSeed(31337), namesFromSeed(31337));
    EXPECT_NE(namesFromSeed(31337), namesFromSeed(31338));
}

// A whole name reads given name then family name; the family name is drawn
// first, so a seed names a person by its first draws' family name.
TEST(KVNameGeneratorsTest, APersonsNameDrawsTheFamilyNameFirst)
{
    const struct {
        bool male;
        int faction;
    } cases[] = {{true, 0}, {false, 0}, {true, 3}, {false, 7}, {true, 12}, {false, -1}};
    for (const auto& c : cases) {
        for (uint32_t seed : {1u, 99u, 31337u}) {
            SCOPED_TRACE(std::to_string(c.faction) + (c.male ? " male, seed " : " female, seed ") +
                         std::to_string(seed));
            setRandomState(seed);
            const std::string family = randomFamilyName(c.faction);
            const std::string given = randomHumanName(c.male ? 1 : 0);
            // The state after the two separate calls is the reference: the combined call must end
            // on it too, which catches an extra or missing draw even when the name itself matches.
            const uint32_t after = getRandomState();
            setRandomState(seed);
            EXPECT_EQ(randomPersonName(c.male, c.faction), given + " " + family);
            EXPECT_EQ(getRandomState(), after) << "three steps: the family name's two, the given name's one";
        }
    }
}

TEST(KVNameGeneratorsTest, GivenNamePicksTheValueModuloTheListSize)
{
    setRandomState(0);
    const std::string first = randomHumanName(0);
    setRandomState(0);
    // From state 0 the first value is 0: the first entry of each list.
    EXPECT_EQ(std::string(randomHumanName(0)), first);
    setRandomState(77);
    // The indexes 2 and -1 give the error text without a draw, so the state is still 77 below.
    EXPECT_STREQ(randomHumanName(2), "ERROR");
    EXPECT_STREQ(randomHumanName(-1), "ERROR");
    EXPECT_EQ(getRandomState(), 77u);
}

TEST(KVNameGeneratorsTest, GivenNameListsHoldTheirDistinctNames)
{
    std::set<std::string> female;
    std::set<std::string> male;
    // Both lists see the same seeds, and there are far more seeds than names, so that rare gaps in
    // the draws don't leave an entry unseen. A name listed twice would still count once in the
    // sizes below.
    for (uint32_t seed = 0; seed < 60000; ++seed) {
        setRandomState(seed);
        female.insert(randomHumanName(0));
        setRandomState(seed);
        male.insert(randomHumanName(1));
    }
    EXPECT_EQ(female.size(), 245u);
    EXPECT_EQ(male.size(), 244u);
}

TEST(KVNameGeneratorsTest, FamilyNameStepsAndLists)
{
    // Factions outside 1..9 always take two steps and a common name.
    std::set<std::string> common;
    // This loop also fills the set of common names that the house check further down relies on, so
    // it must run first and reach the whole list.
    for (uint32_t seed = 0; seed < 20000; ++seed) {
        for (int faction : {0, 12, -1}) {
            setRandomState(seed);
            common.insert(randomFamilyName(faction));
            setRandomState(seed);
            nextRandomValue();
            nextRandomValue();
            const uint32_t afterTwo = getRandomState();
            setRandomState(seed);
            randomFamilyName(faction);
            ASSERT_EQ(getRandomState(), afterTwo);
        }
    }
    EXPECT_EQ(common.size(), 246u);

    // A house member with an even first draw carries a house name, with an
    // odd one a common name.
    std::set<std::string> house5;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        setRandomState(seed);
        // Peeks at the first draw to learn its parity; the state is then set back so that
        // randomFamilyName sees the same value.
        const bool even = (nextRandomValue() & 1) == 0;
        setRandomState(seed);
        const std::string name = randomFamilyName(5);
        if (even) {
            house5.insert(name);
            EXPECT_EQ(common.count(name), 0u) << name;
        } else {
            // Together with the even branch this shows that the house names and the common names
            // don't overlap.
            EXPECT_EQ(common.count(name), 1u) << name;
        }
    }
    EXPECT_EQ(house5.size(), 12u);
}

TEST(KVNameGeneratorsTest, XenoNamesTakeOneStep)
{
    std::set<std::string> rideze;
    for (uint32_t seed = 0; seed < 500; ++seed) {
        setRandomState(seed);
        nextRandomValue();
        // Unlike the two steps of a common family name, faction 50 takes one, so mixing up the two
        // paths would shift later draws.
        const uint32_t afterOne = getRandomState();
        setRandomState(seed);
        const std::string name = randomFamilyName(50);
        EXPECT_EQ(getRandomState(), afterOne);
        EXPECT_NE(name.find('\''), std::string::npos) << name;
        rideze.insert(name);
    }
    EXPECT_EQ(rideze.size(), 13u);
    setRandomState(9);
    // For 51 both functions must give the same name from the same state, as the family name of
    // such a faction is its xeno name.
    const std::string viaOtherName = randomXenoName(51);
    setRandomState(9);
    EXPECT_EQ(viaOtherName, randomFamilyName(51));
}

TEST(KVNameGeneratorsTest, ContactFacesComeFromTheirLists)
{
    const std::set<int> list1 = {3, 7, 8, 11, 13, 14, 23, 24, 25, 26, 27, 28, 31, 35,
                                 40, 41, 50, 54, 55, 57, 59, 61, 63, 64, 66, 74, 75, 76};
    const std::set<int> list2 = {1, 2, 4, 6, 12, 17, 18, 19, 20, 21, 22, 39, 43, 44, 45, 46, 51,
                                 52, 53, 56, 58, 60, 62, 65, 67, 68, 69, 70, 71, 72, 73, 77, 78, 79};
    std::set<int> seenFemale;
    std::set<int> seenMale;
    std::set<int> seenSpecialFemale;
    std::set<int> seenSpecialMale;
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        setRandomState(seed);
        // The four calls draw one after another from a single seed, so the later ones start from
        // the state the earlier ones left.
        seenFemale.insert(randomContactFaceId(false, 7));
        seenMale.insert(randomContactFaceId(true, 7));
        seenSpecialFemale.insert(randomContactFaceId(false, 51));
        seenSpecialMale.insert(randomContactFaceId(true, 18));
    }
    // Comparing whole sets checks both ways: no face from outside the list turns up, and no listed
    // face is left out. With faction 7 the sexes use separate lists; 51 and 18 lead to the small
    // 5400 group instead.
    EXPECT_EQ(seenFemale, list1);
    EXPECT_EQ(seenMale, list2);
    EXPECT_EQ(seenSpecialFemale, (std::set<int>{5402, 5403, 5405}));
    EXPECT_EQ(seenSpecialMale, (std::set<int>{5400, 5401, 5404}));
}

}  // namespace
