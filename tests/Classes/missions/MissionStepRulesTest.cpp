#include <gtest/gtest.h>

#include <vector>

#include "missions/KVMissionStepRules.h"

namespace {

using namespace missionsteps;

TEST(MissionStepRules, BribeSumsAndTheMoneyThatCoversThem)
{
    struct Case {
        int base;
        float fraction;
        int money;
        int price;
        bool affords;
    };
    const Case cases[] = {
        {1999, 0.1f, 500, 199, true},   // truncated toward zero
        {1999, 0.1f, 199, 199, false},  // the price itself is short of 199.9
        {1999, 0.1f, 200, 199, true},
        {2000, 0.25f, 500, 500, false},  // exactly the bribe is not enough
        {2000, 0.25f, 501, 500, true},
        {2000, 0.25f, 499, 500, false},  // short
        {0, 0.5f, 1, 0, true},           // no base: free, any money
        {0, 0.5f, 0, 0, false},
        {4001, 0.05f, 1000, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " x " << c.fraction << " with " << c.money);
        EXPECT_EQ(bribeAt(c.base, c.fraction), c.price);
        EXPECT_EQ(affordsBribeAt(c.money, c.base, c.fraction), c.affords);
        // Whoever affords the bribe can pay the price charged.
        if (c.affords) {
            EXPECT_GE(c.money, bribeAt(c.base, c.fraction));
        }
    }
}

TEST(MissionStepRules, TheConfrontationBribeIsOneSumForRowAndOutcome)
{
    const struct {
        int payment;
        int bribe;
    } cases[] = {{0, 5600}, {1, 5600}, {3, 1}, {11201, 5600}, {20000, 10000}, {-4, -2}};
    for (const auto& c : cases) {
        EXPECT_EQ(confrontationBribe(c.payment), c.bribe) << c.payment;
    }
    EXPECT_TRUE(affordsSum(5600, 5600));
    EXPECT_FALSE(affordsSum(5599, 5600));
}

TEST(MissionStepRules, TakingUnitsKeepsTheWholeUnitPrice)
{
    struct Case {
        int count, cost, wanted;
        int taken, costTaken, countLeft, costLeft;
        bool deleted;
    };
    const Case cases[] = {
        {10, 103, 6, 6, 60, 4, 40, false},  // part: whole-unit price on both sides
        {10, 103, 10, 10, 103, 0, 0, true},  // whole row: whole cost
        {4, 40, 6, 4, 40, 0, 0, true},      // less than wanted: the row goes
        {0, 50, 6, 0, 0, 0, 0, true},       // an empty row never divides
        {-3, 50, 6, 0, 0, 0, 0, true},
        {5, 50, 0, 0, 0, 5, 50, false},     // nothing wanted: untouched
        {3, 2, 1, 1, 0, 2, 0, false},       // price below one credit a unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " units for " << c.cost << ", " << c.wanted << " wanted");
        const RowTake t = takeFromRow(c.count, c.cost, c.wanted);
        EXPECT_EQ(t.taken, c.taken);
        EXPECT_EQ(t.costTaken, c.costTaken);
        EXPECT_EQ(t.deleteRow, c.deleted);
        if (!t.deleteRow) {
            EXPECT_EQ(t.countLeft, c.countLeft);
            EXPECT_EQ(t.costLeft, c.costLeft);
        }
    }
}

TEST(MissionStepRules, IntelCountsAndDeliveries)
{
    // Newest first, as the save reads them; the mission was made on turn 100.
    const std::vector<IntelRecord> records = {
        {1, 3, 7, 4, 120}, {2, 4, 7, 5, 110}, {3, 3, 8, 6, 100}, {4, 3, 7, 9, 99},
    };
    struct Case {
        IntelKind kind;
        int wanted;
        int usable, tooOld, unrelated;
    };
    const Case counts[] = {
        {IntelKind::Faction, -1, 15, 9, 0},  // every faction; turn 100 itself counts
        {IntelKind::Faction, 3, 10, 9, 0},   // other factions neither counted nor reported
        {IntelKind::Conflict, 7, 9, 9, 6},   // another conflict is unrelated, even fresh
        {IntelKind::Science, -1, 15, 9, 0},
    };
    for (const Case& c : counts) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const IntelTally t = countIntel(records, c.kind, c.wanted, 100);
        EXPECT_EQ(t.usable, c.usable);
        EXPECT_EQ(t.tooOld, c.tooOld);
        EXPECT_EQ(t.unrelated, c.unrelated);
    }
    int shortfall = -1;
    // Newest first; a record with more than owed keeps the rest; older ones survive.
    std::vector<IntelUse> uses = planIntelDelivery(records, IntelKind::Faction, -1, 100, 6, shortfall);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].recordId, 1);
    EXPECT_EQ(uses[0].countLeft, 0);
    EXPECT_EQ(uses[1].recordId, 2);
    EXPECT_EQ(uses[1].countLeft, 3);
    EXPECT_EQ(shortfall, 0);
    // Too old records are never used: a shortfall remains.
    uses = planIntelDelivery(records, IntelKind::Faction, 3, 100, 20, shortfall);
    EXPECT_EQ(uses.size(), 2u);
    EXPECT_EQ(shortfall, 10);
    // Nothing owed uses nothing.
    uses = planIntelDelivery(records, IntelKind::Science, -1, 100, 0, shortfall);
    EXPECT_TRUE(uses.empty());
    EXPECT_EQ(shortfall, 0);
    EXPECT_STREQ(intelConflictKindName(4), "Solar War");
    EXPECT_STREQ(intelConflictKindName(9), "ERROR");
}

}  // namespace
