#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "rules/KVCaptainLooks.h"

namespace captainlookstest {

// The captain's setup text: six numbers and the weapons' names (empty for
// a captain without a weapon) give the looks; fewer numbers, or no
// separator after them, keep every default; an empty text hides the figure.
TEST(KVCaptainLooksTest, SetupTextsGiveTheLooksOrTheDefaults)
{
    struct Case {
        const char* name;
        std::string text;
        std::array<int, 6> numbers;
        std::string weapon1;
        std::string weapon2;
        bool shown;
    };
    const std::array<int, 6> defaults{103, 102, 1, 1, 0, 0};
    const std::vector<Case> cases = {
        {"empty: defaults, hidden", "", defaults, "weapon_blade_sabre", "", false},
        {"seven fields", "105-3-2-4-0-0-weapon_sniper", {105, 3, 2, 4, 0, 0}, "weapon_sniper", "", true},
        {"eight fields", "104-101-1-3-0-0-pistol-hat", {104, 101, 1, 3, 0, 0}, "pistol", "hat", true},
        {"six fields: defaults, shown", "1-2-3-4-5-6", defaults, "weapon_blade_sabre", "", true},
        {"no weapon: both names empty", "104-101-0-0-0-2--", {104, 101, 0, 0, 0, 2}, "", "", true},
        {"a second weapon only", "104-101-0-0-7-0--blade", {104, 101, 0, 0, 7, 0}, "", "blade", true},
        {"a first weapon only", "104-101-5-3-0-0-pistol-", {104, 101, 5, 3, 0, 0}, "pistol", "", true},
        {"runs of separators are skipped", "--7--", defaults, "weapon_blade_sabre", "", true},
        {"a field without a number reads 0", "x-2-3-4-5-6-blade", {0, 2, 3, 4, 5, 6}, "blade", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KVCaptainLooks looks = parseCaptainLooks(c.text);
        EXPECT_EQ(looks.numbers, c.numbers);
        EXPECT_EQ(looks.weapon1, c.weapon1);
        EXPECT_EQ(looks.weapon2, c.weapon2);
        EXPECT_EQ(looks.shown, c.shown);
    }
}

}  // namespace captainlookstest
