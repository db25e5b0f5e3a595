// The galaxy seed text: every check in its order, with its message.
#include <gtest/gtest.h>

#include <string>

#include "newgame/KVGalaxySeed.h"
#include "rules/KVRules.h"

namespace {

// Each text is checked once and its verdict is then turned into a message twice, for generating
// and for validating. The two differ only for missing parts, where generating gives no message at
// all.
TEST(GalaxySeedTest, EverySeedTextReadsToItsVerdictAndMessage)
{
    struct Case {
        std::string text;
        KVSeedCheck check;
        const char* generateMessage;  // what a generating check shows
        const char* validateMessage;  // what a validating check shows
        KVGalaxySeed seed;            // read values when valid
    };
    // Several rows pin the order of the checks by breaking more than one rule: a text that is too
    // long reports its size despite a wrong prefix, and a bad count is reported before a bad
    // density. The valid rows show that empty pieces between dashes are skipped, pieces after the
    // fifth ignored, leading zeros dropped and a number without digits read as 0. So "4--12" ends
    // in 12, not -12.
    const Case cases[] = {
        {"kv-v01-40-14-0", KVSeedCheck::Valid, nullptr, nullptr, {1, 40, 14, 0}},
        {"kv-v02-70-2-5", KVSeedCheck::Valid, nullptr, nullptr, {2, 70, 2, 5}},
        {"kv-v01-12-2-7", KVSeedCheck::Valid, nullptr, nullptr, {1, 12, 2, 7}},
        {"kv-v01-41-4-1", KVSeedCheck::BadQuadCount, "Invalid Quad Count.", "Invalid Quad Count.", {}},
        {"kv-v02-71-2-5", KVSeedCheck::BadQuadCount, "Invalid Quad Count.", "Invalid Quad Count.", {}},
        {"kv-v01-11-4-5", KVSeedCheck::BadQuadCount, "Invalid Quad Count.", "Invalid Quad Count.", {}},
        {"kv-v01-12-1-7", KVSeedCheck::BadDensity, "Invalid Density.", "Invalid Density.", {}},
        {"kv-v01-12-15-7", KVSeedCheck::BadDensity, "Invalid Density.", "Invalid Density.", {}},
        {"kv-v01-11-15-5", KVSeedCheck::BadQuadCount, "Invalid Quad Count.", "Invalid Quad Count.", {}},
        {"kv-v03-20-4-5", KVSeedCheck::BadVersion, "Invalid Seed Version.", "Invalid Seed Version.", {}},
        {"kv-v1-20-4-5", KVSeedCheck::BadVersion, "Invalid Seed Version.", "Invalid Seed Version.", {}},
        {"ab-v01-20-4-5", KVSeedCheck::BadFormat, "Invalid Seed Format.", "Invalid Seed Format.", {}},
        {"KV-v01-20-4-5", KVSeedCheck::BadFormat, "Invalid Seed Format.", "Invalid Seed Format.", {}},
        {"kv-v01-20-4-1234567890123", KVSeedCheck::TooLong, "Invalid Seed Size.", "Invalid Seed Size.", {}},
        {"xx-v09-99-99-999999999999", KVSeedCheck::TooLong, "Invalid Seed Size.", "Invalid Seed Size.", {}},
        {"kv--v01-20-4-5", KVSeedCheck::Valid, nullptr, nullptr, {1, 20, 4, 5}},
        {"-kv-v01-20-4-5-", KVSeedCheck::Valid, nullptr, nullptr, {1, 20, 4, 5}},
        {"kv-v01-20-4-5-9", KVSeedCheck::Valid, nullptr, nullptr, {1, 20, 4, 5}},
        {"kv-v01-020-04-000123", KVSeedCheck::Valid, nullptr, nullptr, {1, 20, 4, 123}},
        {"kv-v01-20-4-abc", KVSeedCheck::Valid, nullptr, nullptr, {1, 20, 4, 0}},
        {"kv-v01-20-4-77\r\n", KVSeedCheck::Valid, nullptr, nullptr, {1, 20, 4, 77}},
        {"kv-v01-20-4--12", KVSeedCheck::Valid, nullptr, nullptr, {1, 20, 4, 12}},
        {"kv-v01-20-4", KVSeedCheck::MissingParts, nullptr, "Invalid seed string.", {}},
        {"kv-v01", KVSeedCheck::MissingParts, nullptr, "Invalid seed string.", {}},
        {"", KVSeedCheck::MissingParts, nullptr, "Invalid seed string.", {}},
        {"---", KVSeedCheck::MissingParts, nullptr, "Invalid seed string.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed \"" + c.text + "\"");
        KVGalaxySeed seed;
        const KVSeedCheck check = checkGalaxySeed(c.text, seed);
        EXPECT_EQ(check, c.check);
        const char* generating = seedCheckMessage(check, false);
        const char* validating = seedCheckMessage(check, true);
        // EXPECT_STREQ takes null pointers: two nulls are equal, and null differs from any text,
        // even an empty one.
        EXPECT_STREQ(generating, c.generateMessage);
        EXPECT_STREQ(validating, c.validateMessage);
        // The values read are compared for valid texts only; after a refusal nothing is asked of
        // them.
        if (c.check == KVSeedCheck::Valid) {
            EXPECT_EQ(seed.version, c.seed.version);
            EXPECT_EQ(seed.quadrantCount, c.seed.quadrantCount);
            EXPECT_EQ(seed.density, c.seed.density);
            EXPECT_EQ(seed.number, c.seed.number);
        }
    }
}

TEST(GalaxySeedTest, AStoredSeedIsNormalisedAndFitsTheLimit)
{
    KVGalaxySeed seed;
    ASSERT_EQ(checkGalaxySeed("kv-v01-020-04-000123", seed), KVSeedCheck::Valid);
    EXPECT_EQ(formatGalaxySeed(seed.version, seed.quadrantCount, seed.density, seed.number), "kv-v01-20-4-123");
    // The widest value of each part gives the longest text: 3 characters for the prefix, 4 for the
    // version, 3 each for count and density with their dashes, and 9 digits, 22 in all.
    const std::string longest = formatGalaxySeed(2, 70, 14, 199999999);
    EXPECT_LE(longest.size(), 22U);
    EXPECT_EQ(checkGalaxySeed(longest, seed), KVSeedCheck::Valid);
}

TEST(GalaxySeedTest, ADrawnNumberHasNineDigitsFromTheLastToTheFirst)
{
    for (uint32_t state : {0U, 1U, 12345U, 0xffffffffU}) {
        setRandomState(state);
        int digits[9];
        // The order of the draws matters, since each one advances the random state: the last digit
        // comes first. The leading digit is drawn last and from 0 and 1 only, which keeps the
        // number at 199999999 or below.
        for (int i = 8; i >= 1; --i) {
            digits[i] = randomBelow(10);
        }
        digits[0] = randomBelow(2);
        int expected = 0;
        for (int d : digits) {
            // Joins the digits from the left, so 0,0,0,0,0,0,1,2,3 becomes 123.
            expected = expected * 10 + d;
        }
        // Going back to the same state makes the function draw the same sequence as the loop
        // above.
        setRandomState(state);
        const int drawn = drawGalaxySeedNumber();
        EXPECT_EQ(drawn, expected);
        EXPECT_GE(drawn, 0);
        EXPECT_LE(drawn, 199999999);
    }
}

}  // namespace
