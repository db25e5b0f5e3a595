/*
 * Pins the rules of a ship encounter with tables of inputs and expected outputs: bribe and tribute
 * prices, attitude, surrender, result codes and a few small helpers. The table tests name the
 * running case with SCOPED_TRACE and compare the returned struct field by field with EXPECT, so
 * one wrong field does not hide the others. The tests set nothing up and share no state with each
 * other, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "combat/KVEncounterRules.h"

namespace {

TEST(EncounterRulesTest, PricesByLevelKindMassAndFaction)
{
    struct Case {
        const char* name;
        int level;
        int aiType;
        int mass;
        int faction;
        int bribe;
        int tribute;
        bool pirateRefusal;
    };
    // The numbers fit 75 a level for the bribe and 40 for the tribute: 750 and 400 at level 10.
    // Level 4 would give only 300 and 160, so the floors of 500 and 300 show there. A mass of
    // 25000 raises the bribe by 1.3 and quarters the tribute. In single precision 750 * 1.3 falls
    // just short of 975 and is cut to 974, so a change to double would break that row.
    const Case cases[] = {
        {"floors at level 4", 4, 4, 10000, 4, 500, 300, false},
        {"level 10", 10, 4, 10000, 4, 750, 400, false},
        {"middle mass, single precision", 10, 4, 25000, 4, 974, 100, false},
        {"middle mass from the floor", 4, 4, 25000, 4, 650, 75, false},
        {"Steel Song", 4, 4, 25000, 6, 812, 75, false},
        {"Razizad pay half again", 4, 4, 10000, 3, 750, 300, false},
        {"indies are cheap both ways", 4, 4, 10000, 0, 400, 240, false},
        {"smuggler's tribute", 4, 2, 10000, 4, 500, 450, false},
        {"merchant's tribute", 4, 5, 10000, 4, 500, 375, false},
        {"zealot", 4, 8, 10000, 4, 750, 150, false},
        {"pirates refuse", 4, 3, 10000, 4, 500, 300, true},
        // A ship this heavy would make the captain pay: no tribute at all.
        {"heavy ship pays nothing", 4, 4, 40000, 4, 650, 0, false},
        {"heaviest ship pays nothing", 20, 5, 90000, 0, 1559, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KVEncounterPrices prices = encounterPrices(c.level, c.aiType, c.mass, c.faction);
        EXPECT_EQ(prices.bribe, c.bribe);
        EXPECT_EQ(prices.tribute, c.tribute);
        EXPECT_EQ(prices.pirateRefusal, c.pirateRefusal);
    }
}

TEST(EncounterRulesTest, AttitudeByDispositionAndKind)
{
    struct Case {
        int disposition;
        int aiType;
        int captainFaction;
        const char* suffix;
        const char* sentence;
        bool surrender, retreat, bribe, tribute;
    };
    // The same kind recurs at neighbouring dispositions to show where an answer changes: kind 5
    // gets no bribe at -3 but does at -2, while kind 2 may be bribed at -3 already. Tribute
    // appears only in the rows above 0. Kinds 3 and 6 at the hostile end expect empty texts and
    // surrender as the one choice.
    const Case cases[] = {
        {-5, 2, 3, "and holding!", "They are preparing to retreat!", false, true, true, false},
        {-5, 3, 3, "", "", true, false, false, false},
        {-4, 6, 3, "", "", true, false, false, false},
        {-5, 1, 3, "and closing fast!", "They are preparing to attack!", false, false, false, false},
        {-3, 5, 3, "and holding!", "They are preparing to retreat!", false, true, false, false},
        {-3, 2, 3, "and holding!", "They are preparing to retreat!", false, true, true, false},
        {-3, 4, 3, "and closing fast!", "They are preparing to attack.", true, false, false, false},
        {-2, 7, 3, "and closing fast!",
         "They are preparing to attack, however, we may be able to pay a bribe to avoid conflict.", true, false, true,
         false},
        {-2, 5, 3, "and holding!", "They are preparing to retreat!", false, true, true, false},
        {-2, 4, 3, "and closing fast!", "They are preparing to attack.", true, false, false, false},
        {-1, 5, 0, "and holding!", "The indies are preparing to depart.", false, true, true, false},
        {0, 4, 3, "and holding!",
         "They are sweeping us with their long ranged scanners and may report our presence to their faction.", true,
         true, true, false},
        {1, 3, 3, "and holding!", "They are preparing to depart.", false, true, false, true},
        {5, 8, 3, "and holding!", "They are willing to exchange void and travel conditions.", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.disposition) + " / " + std::to_string(c.aiType));
        const KVEncounterAttitude a = encounterAttitude(c.disposition, c.aiType, c.captainFaction);
        EXPECT_EQ(a.scannerSuffix, c.suffix);
        EXPECT_EQ(a.sentence, c.sentence);
        EXPECT_EQ(a.surrender, c.surrender);
        EXPECT_EQ(a.retreat, c.retreat);
        EXPECT_EQ(a.bribe, c.bribe);
        EXPECT_EQ(a.tributePossible, c.tribute);
    }
}

TEST(EncounterRulesTest, SurrenderKindsByCaptainAndStanding)
{
    struct Case {
        int aiType, rep, permit, shipFaction, captainFaction;
        const char* title;
        // An empty optional means that no code is given, which no number could say without looking
        // like a real code.
        std::optional<int> code;
    };
    // Pairs of rows sit on either side of a limit: -46 is execution but -45 imprisonment, and -21
    // is disgrace but -20 inspection. Kinds 50 and 51 end in death whatever the standing or
    // permit, as 90 and 3 show. For kind 3 a permit of 2 changes the title, while the code stays
    // 1.
    const Case cases[] = {
        {50, 0, 0, 50, 50, "Surrender to Certain Death", 5},
        {51, 90, 3, 51, 51, "Surrender to Certain Death", 5},
        {4, -46, 0, 3, 3, "Surrender to Execution", 4},
        {4, -45, 0, 3, 3, "Surrender to Imprisonment", 3},
        {1, -21, 0, 3, 3, "Surrender in Disgrace", 6},
        {7, -20, 0, 3, 3, "Submit to Inspection", 2},
        {8, 10, 0, 12, 12, "Submit to Inspection", 2},
        {2, -21, 0, 3, 3, "Surrender in Disgrace", 6},
        {5, 0, 0, 3, 3, "Surrender and be Reported", 8},
        {6, 0, 0, 0, 0, "Surrender and be Reported", 8},
        {3, 0, 2, 3, 3, "Protected by Trade Permit", 1},
        {3, 0, 1, 3, 3, "Surrender to Looting", 1},
        // A kind the table does not name leaves the row's code as it was.
        {9, 0, 0, 3, 3, "Unknown", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.aiType) + " at " + std::to_string(c.rep));
        const KVSurrenderKind kind = surrenderKind(c.aiType, c.rep, c.permit, c.shipFaction, c.captainFaction);
        EXPECT_EQ(kind.title, c.title);
        EXPECT_EQ(kind.resTypeId, c.code);
    }
    EXPECT_NE(surrenderKind(8, 10, 0, 12, 12).description.find("Coalition"), std::string::npos);
    EXPECT_NE(surrenderKind(6, 0, 0, 0, 0).description.find("indies"), std::string::npos);
    EXPECT_TRUE(surrenderKind(9, 0, 0, 3, 3).description.empty());
}

TEST(EncounterRulesTest, CodesOfLeavingAndEscaping)
{
    struct Case {
        int disposition;
        bool acknowledged;
        int resType, resAlt;
    };
    // The first code follows the sign of the disposition, 1 from zero up and 3 below. The second
    // is 12 when acknowledged; otherwise it is 9 down to -1 and 7 from -2.
    for (const Case& c : {Case{0, true, 1, 12}, Case{3, true, 1, 12}, Case{0, false, 1, 9}, Case{-1, false, 3, 9},
                          Case{-2, false, 3, 7}, Case{-5, false, 3, 7}}) {
        SCOPED_TRACE(c.disposition);
        const KVLeaveCodes codes = leaveEncounterCodes(c.disposition, c.acknowledged);
        EXPECT_EQ(codes.resTypeId, c.resType);
        EXPECT_EQ(codes.resAltTypeId, c.resAlt);
    }
    EXPECT_EQ(escapeCodes(1).resAltTypeId, 9);
    EXPECT_EQ(escapeCodes(0).resTypeId, 3);
    EXPECT_EQ(escapeCodes(0).resAltTypeId, 7);
}

TEST(EncounterRulesTest, BanditsTalentsAndScans)
{
    // The bonus is 10 percent a step and stops at 30: 300 becomes 330 at one and 390 at three, and
    // four still gives 30.
    EXPECT_EQ(tributeWithBonus(300, banditBonusPercent(1)), 330);
    EXPECT_EQ(tributeWithBonus(300, banditBonusPercent(3)), 390);
    EXPECT_EQ(banditBonusPercent(4), 30);
    EXPECT_EQ(tributeWithBonus(300, banditBonusPercent(0)), 300);
    EXPECT_EQ(encounterTalentActions(7).first, 118);
    EXPECT_EQ(encounterTalentActions(7).second, 71);
    EXPECT_EQ(encounterTalentActions(6).first, 0);
    EXPECT_EQ(encounterTalentActions(50).first, 0);
    // One unit takes the singular, and goods with a count of zero are still listed.
    EXPECT_EQ(cargoScanText(1, 0, 0),
              "The encountered ship is carrying 1 unit of raw materials, 0 manufactured goods and 0 rare trade goods.");
    EXPECT_EQ(clampDisposition(6), 5);
    EXPECT_EQ(clampDisposition(-6), -5);
}

}  // namespace
