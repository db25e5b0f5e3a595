/*
 * Checks the orbit bonus rules through plain calls, with no screen, database or ship behind them.
 * Where a rule needs chance, the test passes in the random number or a die function, so the
 * expected figures are exact and no seed is set. Most tests walk a table of cases and name the
 * running case with SCOPED_TRACE, so a failure tells which row broke. The component test also
 * builds a result card, lets the bonus change it in place, and compares the card and the returned
 * outcome with the row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "models/crew/KVEExplorerResultModel.h"
#include "orbitops/KVOrbitBonuses.h"

namespace {

// The rows fill this by position, so the order of the fields matters: {0, 30, 5} is no credits, 30
// crew damage and 5 crew hit. Trailing amounts left out stay 0. Moving a field would silently
// change the meaning of the rows below.
struct Amounts {
    int credits = 0;
    int crewDamage = 0;
    int crewHit = 0;
    int shipDamage = 0;
    int intel = 0;
    int turns = 0;
};

// Ties the amounts to the card's numbered values. The checks after applyComponent read the same
// slots back, so a change here must be made there too.
KVEExplorerResultModel* cardWith(int id, const Amounts& a)
{
    KVEExplorerResultModel* card = KVEExplorerResultModel::createCard(id, 1, "card", "", "", "", 0, "", "");
    card->setAmount(a.credits);
    card->setValue2(a.crewDamage);
    card->setValue3(a.crewHit);
    card->setValue6(a.shipDamage);
    card->setValue8(a.intel);
    card->setRunningAmount(a.turns);
    return card;
}

}  // namespace

TEST(OrbitBonuses, TheHelpingComponentByCard)
{
    struct Case {
        int card;
        int turns;
        int type;
    };
    // The card decides before the turns do: card 12 gives 20 even with 9 turns. Cards 17 and 65
    // get no component even at 30 turns. Card 3 has no type of its own and turns to 23 once the
    // turns reach 5, with 4 still giving 0; the unlisted card 500 does the same at 8.
    const Case cases[] = {
        {10, 0, 20}, {12, 9, 20}, {62, 0, 23}, {64, 0, 23}, {13, 0, 21}, {15, 0, 21}, {24, 0, 22}, {94, 0, 22},
        {58, 0, 24}, {116, 0, 24}, {17, 30, 0}, {65, 30, 0}, {3, 4, 0},  {3, 5, 23},  {500, 8, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(orbitbonus::componentTypeFor(c.card, c.turns), c.type);
    }
}

// What each component does by card and grade, its line and its wear.
TEST(OrbitBonuses, ComponentBonusesByCardAndGrade)
{
    struct Case {
        const char* name;
        int card;
        int type;
        int grade;
        int strain;
        // What the die function returns. 0 marks a row whose die is not checked.
        int dieRoll;
        Amounts before;
        Amounts after;
        // Often the strain itself, but not for every type: the turn saver wears by its die roll, 5
        // or 3, and not by the strain of 9.
        int wear;
        // Null leaves the text unchecked for that row; the amounts and the wear are still
        // compared.
        const char* line;
    };
    // Salvage of grade 3 adds 35%, so 20000 becomes 27000. A grade outside the table changes no
    // amount but still wears the component, as with salvage grade 7 and ship shield grade 5. The
    // turn saver takes the roll off the turns but leaves at least 1: 8 less 3 is 5, while 5 less 5
    // stays at 1, though its line still tells of 5 saved.
    const Case cases[] = {
        {"salvage bay 3", 59, 24, 3, 6, 0, {20000}, {27000}, 6,
         "Our Bay component helped us collect 35% additional Credits in Salvage. The component suffered 6% Damage "
         "and will need to be repaired at a Starport."},
        {"salvage bay 5", 60, 24, 5, 6, 0, {50000}, {77000}, 6, nullptr},
        {"salvage bay of no grade", 58, 24, 7, 6, 0, {10000}, {10000}, 6, nullptr},
        {"crew protection 3, five hit", 11, 20, 3, 8, 0, {0, 30, 5}, {0, 19, 4}, 8,
         "Our Bay component protected crew from harm, outright saving 1 crew and reducing remaining crew damage by "
         "33%. The component suffered 8% Damage and will need to be repaired at a Starport."},
        {"crew protection 3, one hit", 10, 20, 3, 8, 0, {0, 30, 1}, {0, 19, 0}, 8, nullptr},
        {"crew protection 3, two hit", 10, 20, 3, 8, 0, {0, 30, 2}, {0, 19, 1}, 8, nullptr},
        {"crew protection 1", 12, 20, 1, 4, 0, {0, 25, 5}, {0, 20, 5}, 4,
         "Our Bay component protected crew from harm, reducing crew damage by 20%. The component suffered 4% Damage "
         "and will need to be repaired at a Starport."},
        {"crew protection 4 on crew danger", 12, 20, 4, 4, 0, {0, 25, 5}, {0, 25, 5}, 4,
         "Our Bay component protected crew from harm, reducing crew damage by 1%. The component suffered 4% Damage "
         "and will need to be repaired at a Starport."},
        {"spacewalk gear 4", 64, 23, 4, 5, 0, {0, 40, 10}, {0, 30, 7}, 5, nullptr},
        {"crew protection 1 in place of spacewalk gear", 63, 20, 1, 5, 0, {0, 40, 10}, {0, 32, 10}, 5,
         "Our Bay component protected crew from harm, reducing crew damage by 20%. The component suffered 5% Damage "
         "and will need to be repaired at a Starport."},
        {"crew protection 3 in place of spacewalk gear", 62, 20, 3, 5, 0, {0, 40, 10}, {0, 26, 8}, 5, nullptr},
        {"crew protection 4 in place of spacewalk gear, by the crew table", 64, 20, 4, 5, 0, {0, 40, 10},
         {0, 40, 10}, 5, nullptr},
        {"ship shield 3", 14, 21, 3, 7, 0, {0, 0, 0, 30}, {0, 0, 0, 18}, 25,
         "Our Bay component shielded our ship from damage, reducing total damage by 40%. The component suffered 25% "
         "Damage and will need to be repaired at a Starport."},
        {"ship shield of no grade", 13, 21, 5, 7, 0, {0, 0, 0, 30}, {0, 0, 0, 30}, 7, nullptr},
        {"signal array 5", 26, 22, 5, 7, 0, {0, 0, 0, 0, 10}, {0, 0, 0, 0, 14}, 6,
         "Our Bay component helped us collect 42% additional Intel Records. The component suffered 6% Damage and "
         "will need to be repaired at a Starport."},
        {"signal array 1", 24, 22, 1, 7, 0, {0, 0, 0, 0, 10}, {0, 0, 0, 0, 11}, 3, nullptr},
        {"turn saver", 3, 23, 2, 9, 5, {0, 0, 0, 0, 0, 5}, {0, 0, 0, 0, 0, 1}, 5,
         "Our Bay component helped us save 5 Turns. The component suffered 5% Damage and will need to be repaired at "
         "a Starport."},
        {"turn saver, partial", 3, 23, 2, 9, 3, {0, 0, 0, 0, 0, 8}, {0, 0, 0, 0, 0, 5}, 3, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new card for each row, because applyComponent changes the amounts on the card it is
        // given.
        KVEExplorerResultModel* card = cardWith(c.card, c.before);
        // Holds the size the die was asked for. It starts at -1, so a turn saver that never rolls
        // fails the check below.
        int asked = -1;
        const orbitbonus::Outcome out = orbitbonus::applyComponent(c.type, {c.grade, "Bay"}, c.strain, card, [&](int n) {
            asked = n;
            return c.dieRoll;
        });
        EXPECT_EQ(card->getAmount(), c.after.credits);
        EXPECT_EQ(card->getValue2(), c.after.crewDamage);
        EXPECT_EQ(card->getValue3(), c.after.crewHit);
        EXPECT_EQ(card->getValue6(), c.after.shipDamage);
        EXPECT_EQ(card->getValue8(), c.after.intel);
        EXPECT_EQ(card->getRunningAmount(), c.after.turns);
        EXPECT_EQ(out.componentWear, c.wear);
        if (c.line != nullptr) {
            EXPECT_EQ(out.line, c.line);
        }
        if (c.dieRoll != 0) {
            EXPECT_EQ(asked, c.before.turns) << "the saver rolls the card's turns";
        }
    }
    // A component's name is shown as it is, percent signs and all.
    KVEExplorerResultModel* card = cardWith(58, {1000});
    const orbitbonus::Outcome out =
        orbitbonus::applyComponent(24, {1, "100% Bay %s %d"}, 2, card, [](int) { return 1; });
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the line. The %s and %d in the name would come out altered if it were ever used
    // as a format string.
    EXPECT_EQ(out.line.rfind("Our 100% Bay %s %d component helped us collect 15%", 0), 0u) << out.line;
}

TEST(OrbitBonuses, WearNeverPassesAHundred)
{
    EXPECT_EQ(orbitbonus::wornDamage(59, 30), 89);
    // 59 and 60 make 119, which is held at 100.
    EXPECT_EQ(orbitbonus::wornDamage(59, 60), 100);
    EXPECT_EQ(orbitbonus::wornDamage(100, 5), 100);
}

TEST(OrbitBonuses, JunkerRepairsTwoDamagedComponents)
{
    struct Case {
        const char* name;
        std::vector<int> damages;
        int skill;
        std::vector<orbitbonus::Repair> repairs;
    };
    // Skill 6 takes 6 off the first component, leaving 4. Damage 1 is passed over, and damage 4 is
    // mended by 4, not 6, so it ends at 0. The 20 is not reached because two are done. With no
    // skill the component is still listed, with 0 repaired.
    const Case cases[] = {
        {"skips damage 1, stops at two", {10, 1, 4, 20}, 6, {{0, 6, 4}, {2, 4, 0}}},
        {"nothing above 1", {0, 1, 1}, 6, {}},
        {"no compartments", {}, 6, {}},
        {"no skill", {30}, 0, {{0, 0, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto repairs = orbitbonus::junkerRepairs(c.damages, c.skill);
        // Stops the test on a size mismatch, since the loop below indexes both lists together.
        ASSERT_EQ(repairs.size(), c.repairs.size());
        for (std::size_t i = 0; i < repairs.size(); ++i) {
            EXPECT_EQ(repairs[i].index, c.repairs[i].index);
            EXPECT_EQ(repairs[i].repaired, c.repairs[i].repaired);
            EXPECT_EQ(repairs[i].damageAfter, c.repairs[i].damageAfter);
        }
    }
}

TEST(OrbitBonuses, ProtectorAddsToEveryGainButNotToALoss)
{
    // The second argument is the raw random number: 10 gives 3, while 11 and 32767 give 4.
    EXPECT_EQ(orbitbonus::protectorBonus(5, 10), 3);
    EXPECT_EQ(orbitbonus::protectorBonus(5, 11), 4);
    EXPECT_EQ(orbitbonus::protectorBonus(1, 32767), 4);
    // Nothing gained still gains the bonus; a loss stays a loss.
    EXPECT_EQ(orbitbonus::protectorBonus(0, 11), 4);
    EXPECT_EQ(orbitbonus::protectorBonus(0, 10), 3);
    EXPECT_EQ(orbitbonus::protectorBonus(-1, 11), 0);
}

TEST(OrbitBonuses, LootPickersStayInTheirRanges)
{
    std::set<int> refined;
    std::set<int> rare;
    // Runs through every value from 0 to 32767, so comparing whole sets proves both that no id
    // falls outside the range and that each id in it can come up.
    for (int r = 0; r <= 32767; ++r) {
        refined.insert(orbitbonus::cardResourceId(r));
        rare.insert(orbitbonus::rareResourceId(r));
    }
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(refined, (std::set<int>{23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
    EXPECT_EQ(rare, (std::set<int>{51, 52, 53, 54, 55, 56, 57, 58, 59}));
    EXPECT_EQ(orbitbonus::planetResourceWeights(1),
              (std::vector<std::pair<int, int>>{{11, 20}, {4, 20}, {5, 10}, {14, 10}}));
    EXPECT_EQ(orbitbonus::planetResourceWeights(12).front(), (std::pair<int, int>{18, 40}));
    // 13 and 0 lie just past the two ends, 12 and 1, checked above, and give an empty list.
    EXPECT_TRUE(orbitbonus::planetResourceWeights(13).empty());
    EXPECT_TRUE(orbitbonus::planetResourceWeights(0).empty());
}
