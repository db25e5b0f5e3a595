/*
 * Checks how a new captain turns priority ranks into budgets and levels, and how the creation
 * rules judge the outcome. setPriority stores a rank and applies its budget; points spent, ship
 * and contacts are then measured against those budgets by isNewCaptainValid and
 * newCaptainProblemIcon. Both also ask a profile about earned unlocks, which a small stub answers
 * here without a database. The validity cases start from one complete captain and spoil a single
 * thing at a time.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVNewCaptainChecks.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEContactModel.h"

namespace {

// A profile whose earned unlocks are a fixed set; nothing is opened.
class EarnedUnlocks : public KV2CoreDb {
public:
    explicit EarnedUnlocks(std::set<int> earned) : m_earned(std::move(earned)) {}
    // Overrides the lookup so that the answer comes from the set: 1 for an earned lock, 0 for any
    // other.
    int isUnlocked(int lockId) override { return m_earned.count(lockId) > 0 ? 1 : 0; }

private:
    std::set<int> m_earned;
};

class KVEGameNewCharacterModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // The defaults make a ship that passes the ship tests if its cost fits: it is a starting ship
    // and its unlock id of -1 means no lock. The id is set because a ship row with id -1 counts as
    // not found.
    static KVEShipTypeModel* ship(int cost, int startingShip = 1, int unlockId = -1)
    {
        KVEShipTypeModel* type = KVEShipTypeModel::create();
        type->setId(4);
        type->setStartShipCost(cost);
        type->setStartingShip(startingShip);
        type->setUnlockId(unlockId);
        return type;
    }

    // A contact is allowed either as an unlocked starting contact, (-1, 1), or through an earned
    // unlock, (7, 0). With (-1, 0) it is neither and is refused.
    static KVEContactModel* contact(int unlockId, int startingContact)
    {
        KVEContactModel* kind = KVEContactModel::create();
        kind->setUnlockId(unlockId);
        kind->setStartingContact(startingContact);
        return kind;
    }

    // A captain that passes every test: budgets spent exactly, an allowed
    // ship within the budget and the contacts the budget asks for.
    static KVEGameNewCharacterModel* completeCaptain()
    {
        KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
        // The contacts rank must be set here: a fresh captain holds rank 3 but a contact budget of
        // 0, and the two contacts added below would exceed it.
        captain->setPriority(KVEGameNewCharacterModel::kContacts, 4);  // two contacts
        // The attribute budget is 28 over a base of 8, so 20 points in strength and 8 in wisdom
        // spend it exactly. The skill budget is 0, so untouched skills are right as they are.
        captain->setAttStrength(8 + 20);
        captain->setAttWisdom(8 + 8);
        captain->setShip(ship(375000));
        captain->getContacts()->addObject(contact(-1, 1));
        captain->getContacts()->addObject(contact(-1, 1));
        return captain;
    }

    // Lock 7 is the one earned unlock; the tests use locks 8 and 9 for things that must stay
    // closed.
    EarnedUnlocks profile{{7}};
};

TEST_F(KVEGameNewCharacterModelTest, FreshCaptainHoldsTheDefaultRanksAndBudgets)
{
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    ASSERT_NE(captain, nullptr);
    EXPECT_EQ(captain->getAttributePriority(), 4);
    EXPECT_EQ(captain->getSkillPriority(), 5);
    EXPECT_EQ(captain->getContactPriority(), 3);
    EXPECT_EQ(captain->getShipPriority(), 2);
    EXPECT_EQ(captain->getExperiencePriority(), 1);
    EXPECT_EQ(captain->getAttributeBudget(), 28);
    EXPECT_EQ(captain->getAttributeBase(), 8);
    EXPECT_EQ(captain->getSkillBudget(), 0);
    EXPECT_EQ(captain->getShipBudget(), 375000);
    // These levels are those of experience rank 1, the default, so the constructor values and the
    // rank table must be changed together.
    EXPECT_EQ(captain->getCaptainLevel(), 6);
    EXPECT_EQ(captain->getCaptainExperience(), 601);
    EXPECT_EQ(captain->getOfficerLevel(), 3);
    EXPECT_EQ(captain->getCrewLevel(), 2);
    EXPECT_EQ(captain->getContactBudget(), 0);  // the wizard applies the contacts rank
    EXPECT_EQ(captain->getProfessionId(), 3);
    EXPECT_EQ(captain->getAttCharisma(), 8);
    EXPECT_EQ(captain->getSkExplorer(), 0);
    EXPECT_EQ(captain->getChoice1(), 0);
    EXPECT_EQ(captain->getChoice6(), 0);
    EXPECT_EQ(captain->getShip(), nullptr);
    ASSERT_NE(captain->getContacts(), nullptr);
    EXPECT_EQ(captain->getContacts()->count(), 0u);
    // rfind with position 0 can match at the very start alone, so this is a prefix test. The name
    // after the prefix is not fixed; the next check asks just that there is one.
    EXPECT_EQ(captain->getDisplayName().rfind("Captain ", 0), 0u);
    EXPECT_GT(captain->getDisplayName().size(), std::string("Captain ").size());
    EXPECT_EQ(captain->attributePointsSpent(), 0);
    EXPECT_EQ(captain->skillPointsSpent(), 0);
}

TEST_F(KVEGameNewCharacterModelTest, RanksSetBudgets)
{
    struct Case {
        int rank;
        int attributeBudget, attributeBase, skillBudget, shipBudget, contactBudget;
    };
    const Case cases[] = {
        {1, 52, 14, 23, 595000, 8}, {2, 38, 14, 15, 375000, 6}, {3, 30, 12, 8, 260000, 4},
        {4, 28, 8, 4, 200000, 2},   {5, 15, 8, 0, 160000, 1},
    };
    for (const Case& c : cases) {
        KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
        for (int kind = 1; kind <= 5; ++kind) {
            // Every kind gets the same rank, so one captain per row is enough to read all the
            // budgets. Setting one kind must not disturb the budget of another.
            captain->setPriority(kind, c.rank);
        }
        EXPECT_EQ(captain->getAttributeBudget(), c.attributeBudget) << c.rank;
        EXPECT_EQ(captain->getAttributeBase(), c.attributeBase) << c.rank;
        EXPECT_EQ(captain->getSkillBudget(), c.skillBudget) << c.rank;
        EXPECT_EQ(captain->getShipBudget(), c.shipBudget) << c.rank;
        EXPECT_EQ(captain->getContactBudget(), c.contactBudget) << c.rank;
        EXPECT_EQ(captain->getContactPriority(), c.rank);
    }

    // Outside 1..5: attributes fall back to rank 5, skills and ship keep
    // their budgets, contacts get none; the rank is stored all the same.
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    // Rank 2 first gives a contact budget of 6, so the 0 expected further down proves that rank 9
    // clears it and is not just the start value.
    captain->setPriority(KVEGameNewCharacterModel::kContacts, 2);
    for (int kind : {1, 2, 4, 5}) {
        captain->setPriority(kind, 9);
    }
    EXPECT_EQ(captain->getAttributeBudget(), 15);
    EXPECT_EQ(captain->getAttributeBase(), 8);
    EXPECT_EQ(captain->getSkillBudget(), 0);
    EXPECT_EQ(captain->getShipBudget(), 375000);
    EXPECT_EQ(captain->getContactBudget(), 0);
    EXPECT_EQ(captain->getShipPriority(), 9);
    // Rank 1 would raise the attribute budget to 52 and the ship budget to 595000 if an unknown
    // kind were taken for a real one.
    captain->setPriority(6, 1);  // no such kind
    captain->setPriority(0, 1);
    EXPECT_EQ(captain->getAttributeBudget(), 15);
    EXPECT_EQ(captain->getShipBudget(), 375000);
}

TEST_F(KVEGameNewCharacterModelTest, ExperienceRankSetsLevelsAndExperience)
{
    struct Case {
        int rank;
        int values[10];  // captain job level .. officer experience
    };
    // Rank 0 is a valid rank above rank 1 and gives captain level 7 instead of 6. Ranks outside
    // 0..5, here 6 and -1, give the same row of ones as rank 5, but the rank itself is stored
    // unchanged.
    const Case cases[] = {
        {0, {3, 801, 7, 3, 1, 2, 4, 1, 151, 276}}, {1, {3, 601, 6, 2, 1, 2, 3, 1, 51, 151}},
        {2, {3, 276, 4, 2, 1, 2, 2, 1, 51, 51}},   {3, {2, 151, 3, 1, 1, 1, 2, 1, 1, 51}},
        {4, {2, 51, 2, 1, 1, 1, 2, 1, 1, 51}},     {5, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {6, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},       {-1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
        captain->setPriority(KVEGameNewCharacterModel::kExperience, c.rank);
        // The getters must stand in the same order as the values of each row, since the two arrays
        // are compared by index. In the row for rank 1, member 1 is the captain's experience, 601,
        // and member 2 the captain's level, 6.
        const int got[10] = {captain->getCaptainJobLevel(),  captain->getCaptainExperience(),
                             captain->getCaptainLevel(),     captain->getCrewLevel(),
                             captain->getCrewTalentCount(),  captain->getCrewJobLevel(),
                             captain->getOfficerLevel(),     captain->getOfficerJobLevel(),
                             captain->getCrewExperience(),   captain->getOfficerExperience()};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(got[i], c.values[i]) << "rank " << c.rank << " member " << i;
        }
        EXPECT_EQ(captain->getExperiencePriority(), c.rank);
    }
}

TEST_F(KVEGameNewCharacterModelTest, PointsSpent)
{
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    captain->setAttQuickness(10);
    captain->setAttStrength(9);
    // Attributes count from the base of 8, so 10 and 9 cost 2 + 1 = 3 points. Skills count from 0:
    // 2 + 3 + 1 = 6.
    EXPECT_EQ(captain->attributePointsSpent(), 3);
    captain->setSkLightFirearms(2);
    captain->setSkExplorer(3);
    captain->setSkPilot(1);
    EXPECT_EQ(captain->skillPointsSpent(), 6);
}

TEST_F(KVEGameNewCharacterModelTest, ValidityAndProblemIcons)
{
    using M = KVEGameNewCharacterModel;
    KVEGameNewCharacterModel* valid = completeCaptain();
    EXPECT_TRUE(isNewCaptainValid(valid, &profile));
    // Kinds 0 and 6 lie outside the real ones and must give no icon either.
    for (int kind = 0; kind <= 6; ++kind) {
        EXPECT_EQ(newCaptainProblemIcon(valid, kind, &profile), "") << kind;
    }
    EXPECT_EQ(valid->getUnspentShipCredits(), 0);  // the ship costs the whole budget

    struct Case {
        const char* label;
        void (*spoil)(KVEGameNewCharacterModel*);
        int kind;
        const char* icon;
    };
    // Too little spent gives the points icon, too much the budget icon: wisdom 15 spends 27 of 28
    // and wisdom 17 spends 29. A disallowed contact shows the lock although it also makes three
    // contacts for a budget of two, so the lock test comes before the count. The row with contact
    // (7, 0) is allowed through its earned unlock, which lets the budget icon appear. Rank 3 asks
    // for four contacts, so two are too few.
    const Case cases[] = {
        {"an attribute point unspent", [](M* c) { c->setAttWisdom(15); }, M::kAttributes, "icon_ccfail_points.png"},
        {"an attribute point too many", [](M* c) { c->setAttWisdom(17); }, M::kAttributes, "icon_ccfail_budget.png"},
        {"a skill point too many", [](M* c) { c->setSkDoctor(1); }, M::kSkills, "icon_ccfail_budget.png"},
        {"skill points unspent", [](M* c) { c->setPriority(M::kSkills, 4); }, M::kSkills, "icon_ccfail_points.png"},
        {"no ship", [](M* c) { c->setShip(nullptr); }, M::kShip, "icon_ccfail_ship.png"},
        {"a ship row that was not found", [](M* c) { c->getShip()->setId(-1); }, M::kShip, "icon_ccfail_ship.png"},
        {"a ship over budget", [](M* c) { c->getShip()->setStartShipCost(375001); }, M::kShip,
         "icon_ccfail_budget.png"},
        {"a locked ship", [](M* c) { c->getShip()->setUnlockId(8); }, M::kShip, "icon_ccfail_lock.png"},
        {"a contact that is no starting contact", [](M* c) { c->getContacts()->addObject(contact(-1, 0)); },
         M::kContacts, "icon_ccfail_lock.png"},
        {"a locked contact", [](M* c) { c->getContacts()->insertObject(contact(9, 1), 0); }, M::kContacts,
         "icon_ccfail_lock.png"},
        {"a contact too many", [](M* c) { c->getContacts()->addObject(contact(7, 0)); }, M::kContacts,
         "icon_ccfail_budget.png"},
        {"a contact missing", [](M* c) { c->setPriority(M::kContacts, 3); }, M::kContacts,
         "icon_ccfail_points.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Spoiling changes the captain, its ship or its contacts in place, so each case needs a
        // new one.
        KVEGameNewCharacterModel* captain = completeCaptain();
        c.spoil(captain);
        EXPECT_FALSE(isNewCaptainValid(captain, &profile));
        EXPECT_EQ(newCaptainProblemIcon(captain, c.kind, &profile), c.icon);
    }

    // Tests that mark no icon: a ship that is no starting ship, and a ship
    // or contact whose unlock has been earned.
    KVEGameNewCharacterModel* notStarting = completeCaptain();
    notStarting->getShip()->setStartingShip(0);
    // An empty icon does not prove a valid captain: this ship fails the validity test without
    // marking its kind. Use isNewCaptainValid for the decision itself.
    EXPECT_EQ(newCaptainProblemIcon(notStarting, M::kShip, &profile), "");
    EXPECT_FALSE(isNewCaptainValid(notStarting, &profile));
    KVEGameNewCharacterModel* earned = completeCaptain();
    earned->getShip()->setUnlockId(7);
    // The old contacts are removed first to keep the count at two, the exact budget of the
    // complete captain.
    earned->getContacts()->removeAllObjects();
    earned->getContacts()->addObject(contact(7, 0));
    earned->getContacts()->addObject(contact(-1, 1));
    EXPECT_TRUE(isNewCaptainValid(earned, &profile));
    EXPECT_EQ(newCaptainProblemIcon(earned, M::kContacts, &profile), "");
}

TEST_F(KVEGameNewCharacterModelTest, UnspentShipCredits)
{
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    // Without a ship nothing counts as unspent, although the whole budget of 375000 is still
    // there. Later 375000 - 300000 leaves 75000, and a ship costing 400000 gives 0 rather than
    // -25000.
    EXPECT_EQ(captain->getUnspentShipCredits(), 0);
    captain->setShip(ship(300000));
    EXPECT_EQ(captain->getUnspentShipCredits(), 75000);
    captain->getShip()->setStartShipCost(400000);
    EXPECT_EQ(captain->getUnspentShipCredits(), 0);
}

TEST_F(KVEGameNewCharacterModelTest, HeldObjectsAreRetained)
{
    KVEShipTypeModel* type = ship(1);
    const unsigned before = type->retainCount();
    // Made with new and init instead of create, so the test owns the one reference and release()
    // destroys the captain at once, not when the pool is popped.
    auto* captain = new KVEGameNewCharacterModel();
    ASSERT_TRUE(captain->init());
    captain->setShip(type);
    // Setting the ship it already holds must leave the captain with a single reference. A second
    // retain without a matching release would keep the ship alive after the captain is gone.
    captain->setShip(type);
    EXPECT_EQ(type->retainCount(), before + 1);
    captain->release();
    EXPECT_EQ(type->retainCount(), before);
}

}  // namespace
