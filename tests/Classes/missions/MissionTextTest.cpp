// Mission texts filled from the data: conversions take the values in order,
// "%%" prints one "%", any other "%" stands as it is, and an "a" before a
// value takes the value's article.
#include <gtest/gtest.h>

#include "missions/KVMissionText.h"

namespace {

TEST(MissionTextTest, FillsConversionsAndPercentSigns)
{
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* expected;
    } cases[] = {
        {"From %s to %s", {"Vessa", "Korr"}, "From Vessa to Korr"},
        {"%d units of %s", {"12", "ore"}, "12 units of ore"},
        {"pay up by 22%%.", {}, "pay up by 22%."},
        {"%s took 15%% of %s", {"Ilsa", "the hold"}, "Ilsa took 15% of the hold"},
        {"%%s is no conversion", {"unused"}, "%s is no conversion"},
        {"100% sealed", {}, "100% sealed"},
        {"a lone %", {}, "a lone %"},
        {"%s and %s", {"one"}, "one and "},
        {"", {"x"}, ""},
        // A value after "a" or "an" takes the article its first sound asks for.
        {"pick up a %s from %s", {"Ordo relic", "Vessa"}, "pick up an Ordo relic from Vessa"},
        {"A %s sponsored by %s", {"Explorer", "Korr"}, "An Explorer sponsored by Korr"},
        {"into a %s zone", {"Lawless"}, "into a Lawless zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(fillMissionText(c.format, c.values), c.expected);
    }
}

}  // namespace
