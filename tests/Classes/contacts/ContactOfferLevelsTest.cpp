/*
 * Checks the rules that decide which level of a contact's offer is open, what it costs and how it
 * is worded. The level tests fill a Fixture, turn it into a contact with contactOf and into a
 * captain and a zone with levelsOf, then question the KVContactOfferLevels built from them. The
 * inputs are plain numbers, with no save or screen involved, so an expected value can be followed
 * from its table row. Pardon prices and percentage cuts are free functions, called without that
 * object.
 */
#include <gtest/gtest.h>

#include <string>

#include "contacts/KVContactOfferLevels.h"
#include "models/world/KVEGameContactModel.h"

namespace {

// The case tables fill this by position, so the order of the fields is part of each row's meaning.
// {21, 4, 9, 25, 4, 30, 1, 1, 3000} gives influence 25, personal reputation 4, effective
// reputation 30, military 1, economy 1 and 3000 credits; the grades held are left out and keep
// their default 0.
struct Fixture {
    int offerRank = 21;
    int offerPermit = 4;
    int offerEdict = 9;
    int influence = 100;
    int personalRep = 100;
    int effectiveRep = 500;
    int military = 10;
    int econ = 10;
    int money = 1000000;
    int rank = 0;
    int permit = 0;
    int edict = 0;
};

KVEGameContactModel* contactOf(const Fixture& f)
{
    KVEGameContactModel* c = KVEGameContactModel::create();
    c->setOfferRank(f.offerRank);
    c->setOfferPermit(f.offerPermit);
    c->setOfferEdict(f.offerEdict);
    c->setInfluenceScore(f.influence);
    c->setContactRep(f.personalRep);
    c->setFactionId(3);
    return c;
}

// Faction 3 is also the one contactOf gives the contact, so the two numbers have to change
// together.
KVContactOfferLevels levelsOf(const KVEGameContactModel* c, const Fixture& f)
{
    KVContactOfferLevels::Captain captain;
    captain.rank = f.rank;
    captain.permit = f.permit;
    captain.edict = f.edict;
    captain.standingFaction = 3;
    captain.effectiveRep = f.effectiveRep;
    captain.money = f.money;
    KVContactOfferLevels::Zone zone;
    zone.militaryRating = f.military;
    zone.econRating = f.econ;
    return KVContactOfferLevels(c, captain, zone);
}

}  // namespace

// Each level's state is the first failing test, in the order contact max,
// zone, influence, effective reputation, personal reputation, credits; a
// value equal to the requirement passes.
TEST(ContactOfferLevels, AvailabilityTakesTheFirstFailingTest)
{
    // Rank 3: 3000 credits, burns 4, needs 30 Effective Reputation and 25
    // Influence.
    struct Case {
        const char* name;
        int kind;
        int level;
        Fixture f;
        // 0 is open; otherwise the number names the failed test: 1 effective reputation, 2
        // influence, 3 credits, 5 past the ladder's end, 6 zone, 7 contact max, 8 personal
        // reputation. The numbers do not follow the order of testing. Rank 5 with a contact max of
        // 4 in a zone capped at 3 gives 7, not 6, and rank 22 gives 5 although it is also above
        // the contact max of 21.
        int state;
    } cases[] = {
        {"every requirement met exactly", 3, 3, {21, 4, 9, 25, 4, 30, 1, 1, 3000}, 0},
        {"effective reputation one short", 3, 3, {21, 4, 9, 25, 4, 29, 1, 1, 3000}, 1},
        {"influence one short", 3, 3, {21, 4, 9, 24, 4, 30, 1, 1, 3000}, 2},
        {"personal reputation below the burn", 3, 3, {21, 4, 9, 25, 3, 30, 1, 1, 3000}, 8},
        {"one credit short", 3, 3, {21, 4, 9, 25, 4, 30, 1, 1, 2999}, 3},
        {"contact max before the zone", 3, 5, {4, 4, 9, 100, 100, 500, 1, 1, 100000}, 7},
        {"zone of military 1 caps ranks at 3", 3, 4, {21, 4, 9, 100, 100, 500, 1, 1, 100000}, 6},
        {"zone of military 1 caps edicts at 2", 2, 3, {21, 4, 9, 100, 100, 500, 1, 1, 1000000}, 6},
        {"zone of military 1 caps weaponry at 2", 21, 3, {21, 4, 9, 100, 100, 500, 1, 1, 1000000}, 6},
        {"permit 2 under economy 1 is open", 4, 2, {21, 4, 9, 100, 100, 500, 1, 1, 100000}, 0},
        {"permit 3 under economy 1", 4, 3, {21, 4, 9, 100, 100, 500, 1, 1, 100000}, 6},
        {"permit 3 under economy 2, military 1", 4, 3, {21, 4, 9, 100, 100, 500, 1, 2, 100000}, 0},
        {"permit 3 under economy 1, military 2", 4, 3, {21, 4, 9, 100, 100, 500, 2, 1, 100000}, 6},
        {"rank 4 under military 2, economy 1", 3, 4, {21, 4, 9, 100, 100, 500, 2, 1, 100000}, 0},
        {"rank 4 under military 1, economy 2", 3, 4, {21, 4, 9, 100, 100, 500, 1, 2, 100000}, 6},
        {"above the ladder", 3, 22, {21, 4, 9, 100, 100, 500, 10, 10, 1000000}, 5},
        {"a free level tests neither money nor burn", 6, 1, {21, 4, 9, 5, -5, 15, 1, 1, 0}, 0},
        {"several failures report the earliest", 3, 6, {21, 4, 9, 0, 0, 0, 1, 1, 0}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameContactModel* contact = contactOf(c.f);
        EXPECT_EQ(levelsOf(contact, c.f).offerAvailability(c.kind, c.level), c.state);
    }
}

// The contact's factors scale the four numbers, level 0 costs nothing, and
// an influence requirement never passes 100.
TEST(ContactOfferLevels, FactorsScaleTheNumbers)
{
    // The three factors differ, so a figure scaled by the wrong one stands out. 6000 credits are
    // 1.5 times 4000, a reputation of 20 is half of 40, and 85 times 3 would be 255 without the
    // cap.
    Fixture f;
    KVEGameContactModel* c = contactOf(f);
    c->setPriceFactor(1.5f);
    c->setDiscountFactor(0.5f);
    c->setPercentFactor(3.0f);
    KVContactOfferLevels rules = levelsOf(c, f);
    EXPECT_EQ(rules.creditCost(3, 4), 6000);
    EXPECT_EQ(rules.repRequired(3, 4), 20);
    EXPECT_EQ(rules.personalRepCost(2, 1), 3);
    EXPECT_EQ(rules.influenceRequired(3, 17), 100) << "85 x 3 capped";
    // Level 0 has to stay at 0 with the factors set, so scaling may not add a minimum charge.
    for (int kind : {2, 3, 4, 7, 25}) {
        EXPECT_EQ(rules.creditCost(kind, 0), 0);
        EXPECT_EQ(rules.repRequired(kind, 0), 0);
        EXPECT_EQ(rules.personalRepCost(kind, 0), 0);
        EXPECT_EQ(rules.influenceRequired(kind, 0), 0);
    }
}

// The current level: the grade held for the ladders; for the scales the
// level before the first closed one, or the top when all are open.
TEST(ContactOfferLevels, CurrentLevelOfLaddersAndScales)
{
    struct Case {
        const char* name;
        int kind;
        Fixture f;
        // The ladder rows return the grade held although influence, reputation and credits are 0.
        // For the black market influence decides: 12 reaches level 2, while 4 misses level 1,
        // which opens at 5, and gives 0.
        int level;
    } cases[] = {
        {"rank held", 3, {21, 4, 9, 0, 0, 0, 1, 1, 0, 7, 0, 0}, 7},
        {"permit held", 4, {21, 4, 9, 0, 0, 0, 1, 1, 0, 0, 2, 0}, 2},
        {"edict held", 2, {21, 4, 9, 0, 0, 0, 1, 1, 0, 0, 0, 5}, 5},
        {"black market up to influence 12", 6, {21, 4, 9, 12, 0, 500, 1, 1, 0}, 2},
        {"black market all open", 6, {21, 4, 9, 100, 0, 500, 1, 1, 0}, 5},
        {"black market level 1 closed", 6, {21, 4, 9, 4, 0, 500, 1, 1, 0}, 0},
        {"a kind of one level", 15, {21, 4, 9, 0, 0, 0, 1, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameContactModel* contact = contactOf(c.f);
        EXPECT_EQ(levelsOf(contact, c.f).currentOfferLevel(c.kind), c.level);
    }
}

// What the strip writes under each level.
TEST(ContactOfferLevels, StateAndLevelTexts)
{
    Fixture f;
    f.rank = 2;
    KVEGameContactModel* c = contactOf(f);
    c->setOfferDiscount(32);
    KVContactOfferLevels rules = levelsOf(c, f);
    struct Case {
        int kind;
        int level;
        // The state is handed in, not worked out, so the fixture's million credits do not prevent
        // the credits text. State 0 is worded by the grade held: with rank 2, level 2 is current
        // and level 3 is ready. The figures in brackets are what rank 3 asks for.
        int state;
        const char* text;
    } states[] = {
        {3, 2, 0, "Current Rank"},       {3, 3, 0, "Ready to Promote"},   {7, 8, 0, "Available Now"},
        {3, 3, 1, "Lack E. Rep (30)"},   {3, 3, 2, "Lack Influence (25)"}, {3, 3, 3, "Lack Credits ($3,000)"},
        {3, 3, 8, "Lack P. Rep (4)"},    {3, 3, 5, "Max Level"},           {3, 3, 6, "Beyond Zone Max"},
        {3, 3, 7, "Beyond Contact Max"}, {3, 3, 4, "Not Available"},       {25, 9, 0, "Ready to Meet"},
    };
    for (const Case& s : states) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(rules.offerStateText(s.kind, s.level, s.state), s.text);
    }
    EXPECT_EQ(rules.offerLevelText(19, 3), "Save 15%");
    EXPECT_EQ(rules.offerLevelText(6, 5), "Ironclad Access");
    // The black market ends at level 5, so a level past it gives an empty text.
    EXPECT_EQ(rules.offerLevelText(6, 6), "");
    EXPECT_EQ(rules.offerLevelText(21, 1), "Level 4 Weaponry");
    EXPECT_EQ(rules.offerLevelText(4, 2), "Free Trader");
    EXPECT_EQ(rules.offerLevelText(2, 9), "Crimson Seal");
}

// The ladder sentences on the grade held.
TEST(ContactOfferLevels, StandingSentences)
{
    Fixture f;
    f.permit = 2;
    KVEGameContactModel* c = contactOf(f);
    KVContactOfferLevels held = levelsOf(c, f);
    EXPECT_NE(held.currentStandingText(4).find("We currently hold a Free Trader Permit (Rank 2) with "),
              std::string::npos);
    EXPECT_EQ(held.currentStandingText(7), "");
    Fixture none;
    KVContactOfferLevels empty = levelsOf(c, none);
    // rfind from position 0 matches only at the very start of the sentence; the default fixture
    // holds rank 0.
    EXPECT_EQ(empty.currentStandingText(3).rfind("I currently hold no Rank in the ", 0), 0u);
}

// Pardons are priced by the depth of the debt and the zone's government.
TEST(ContactOfferLevels, PardonPriceFollowsTheDebt)
{
    struct Case {
        const char* name;
        int rep;
        int government;
        float pardonFactor;
        float priceFactor;
        int talent;
        // Debts of 3, 30 and 52 make 1, 6 and 11 steps, which fits five points a step with a
        // started one counted whole. 6500 less a talent of 30 percent is 4550; a factor of 0.5
        // gives 3250, and 2.0 on top of it brings back 6500.
        int price;
    } cases[] = {
        {"one step", -3, 5, 1.0f, 1.0f, 0, 6500},
        {"six steps", -30, 0, 1.0f, 1.0f, 0, 36000},
        {"eleven steps", -52, 0, 1.0f, 1.0f, 0, 91000},
        {"no debt", 0, 5, 1.0f, 1.0f, 0, 0},
        {"a talent of 30 percent", -3, 5, 1.0f, 1.0f, 30, 4550},
        {"the pardon factor", -3, 5, 0.5f, 1.0f, 0, 3250},
        {"the credit factor after it", -3, 5, 0.5f, 2.0f, 0, 6500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameContactModel* contact = KVEGameContactModel::create();
        contact->setTraitFactor7(c.pardonFactor);
        contact->setPriceFactor(c.priceFactor);
        EXPECT_EQ(contactPardonPrice(contact, c.rep, c.government, c.talent), c.price);
    }
}

// One figure for a burn after a talent's cut, shown and taken alike; price
// discounts cut toward zero.
TEST(ContactOfferLevels, DiscountsAndCuts)
{
    // 4 less 30 percent is 2.8 and comes out as 3, where cutting toward zero, as for prices, would
    // give 2.
    EXPECT_EQ(reduceBurnByPercent(4, 30), 3);
    EXPECT_EQ(reduceBurnByPercent(4, 0), 4);
    EXPECT_EQ(reduceBurnByPercent(10, 100), 0);
    EXPECT_EQ(reduceByPercent(8000, 30), 5600);
    EXPECT_EQ(reduceByPercent(5000, 25), 3750);
    EXPECT_EQ(reduceByPercent(5000, 100), 0);
    EXPECT_EQ(reduceByPercent(5000, 0), 5000);
    EXPECT_EQ(formatContactText("%s has %d", "100%d", 3), "100%d has 3") << "a name is text, never a format";
}
