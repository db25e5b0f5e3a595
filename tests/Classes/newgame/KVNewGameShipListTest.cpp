// The starting ship list: the budget verdict at and above the budget, the
// protection ratings, the lock state following the profile's unlock rows, and
// choosing a ship for the captain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVEUnlock2Model.h"
#include "models/ship/KVEShipTypeModel.h"
#include "newgame/KVNewGameDelegate.h"
#include "newgame/KVNewGameShipList.h"
#include "support/SGOwnRows.h"
#include "support/SGPressRow.h"
#include "support/SGScreenHarness.h"

namespace {

// Drives the starting ship list through a wizard that holds the captain and a parent layer that
// records what it is told. The budget and protection tests call static functions and need no
// screen. The fixture tests share one path: SetUp gives the wizard a new captain, openList puts a
// parent in the scene and a list in the parent, and the test then reads rows or presses them. A
// choice is checked at both ends, in the wizard's captain and in the parent's recorded calls.
class ShipListWizard : public KVNewGameDelegate {
public:
    void reloadTemplates(int) override {}
};

class ShipListParent : public KVLayer {
public:
    // The layer goes to the autorelease pool, so a caller has to add it to a node before the pool
    // drains; openList hands it to the scene at once.
    static ShipListParent* create()
    {
        auto* layer = new ShipListParent();
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Calls are kept in order, so comparing the whole vector checks the arguments and also that no
    // extra call came.
    void screenHook(int a, int b) override { hooks.emplace_back(a, b); }
    std::vector<std::pair<int, int>> hooks;
};

TEST(ShipBudgetVerdict, CostAtTheBudgetFitsAndAboveItDoesNot)
{
    struct Case {
        int cost;
        int budget;
        bool fits;
        const char* icon;
    };
    const std::vector<Case> cases = {
        {200000, 200000, true, "icon_prop_checkmark.png"},
        {199999, 200000, true, "icon_prop_checkmark.png"},
        {200001, 200000, false, "icon_prop_fail.png"},
        {0, 0, true, "icon_prop_checkmark.png"},
    };
    for (const Case& c : cases) {
        const KVShipBudgetVerdict verdict = KVNewGameShipList::budgetVerdict("Mule", c.cost, c.budget);
        EXPECT_EQ(verdict.fits, c.fits) << c.cost << " of " << c.budget;
        EXPECT_EQ(verdict.icon, c.icon) << c.cost;
        if (c.fits) {
            EXPECT_EQ(verdict.font, "fonts/kv2_body_small_blue.fnt");
            // With a start position of 0, rfind can match only at the front, so a result of 0
            // means the text begins with these words.
            EXPECT_EQ(verdict.text.rfind("The Mule will cost ", 0), 0u) << verdict.text;
            EXPECT_NE(verdict.text.find("We receive 20% of any remaining budget"), std::string::npos);
        } else {
            EXPECT_EQ(verdict.font, "fonts/font_body_red.fnt");
            EXPECT_NE(verdict.text.find("cost of the Mule. To select this ship, we must increase our Ship Priority."),
                      std::string::npos)
                << verdict.text;
        }
    }
}

TEST(ShipProtection, RatingsAreCappedAtSixtyPercent)
{
    // The expected values agree with x / (1 + |x|), where x is rating times factor, cut toward
    // zero: 10 * 0.06 = 0.6, and 0.6 / 1.6 = 0.375 gives 37.
    EXPECT_EQ(KVNewGameShipList::protectionPercent(10, 0.06f), 37);
    // Here x is 6 and 6 / 7 would give 85, so this is the case that reaches the cap.
    EXPECT_EQ(KVNewGameShipList::protectionPercent(100, 0.06f), 60);
    EXPECT_EQ(KVNewGameShipList::protectionPercent(0, 0.06f), 0);
    EXPECT_EQ(KVNewGameShipList::protectionPercent(10, 0.03f), 23);
    EXPECT_EQ(KVNewGameShipList::protectionPercent(-10, 0.06f), -37);
}

class KVNewGameShipListTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip raised in the base SetUp does not end this function, so it has to return before
        // using the databases.
        if (IsSkipped()) {
            return;
        }
        databases();
        wizard.setNewCharacter(KVEGameNewCharacterModel::create());
    }

    KVNewGameShipList* openList()
    {
        parent = ShipListParent::create();
        scene->addChild(parent);
        KVNewGameShipList* list = KVNewGameShipList::create(&wizard);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot stand in a function that returns a pointer.
        EXPECT_NE(list, nullptr);
        list->setParentScreen(parent);
        list->showShipDetail();
        parent->addChild(list, 100);
        frame();
        return list;
    }

    // The result serves both as an index into the ships and as a table row; -1 means the ship is
    // not listed.
    int indexOfShip(KVNewGameShipList* list, int shipId)
    {
        for (int i = 0; i < list->getShipCount(); ++i) {
            if (static_cast<KVEShipTypeModel*>(list->getShips()->objectAtIndex(static_cast<unsigned>(i)))->getId() ==
                shipId) {
                return i;
            }
        }
        return -1;
    }

    ShipListWizard wizard;
    // Not owned, and replaced by each openList, so it refers to the latest parent only.
    ShipListParent* parent = nullptr;
};

TEST_F(KVNewGameShipListTest, StartingShipsInCostThenMassOrderWithoutASelection)
{
    KVNewGameShipList* list = openList();
    // With fewer than two ships the loop below would compare nothing and pass.
    ASSERT_GE(list->getShipCount(), 2);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(findByTag(KVNewGameShipList::kSelectMenuTag), nullptr);
    for (int i = 1; i < list->getShipCount(); ++i) {
        auto* a = static_cast<KVEShipTypeModel*>(list->getShips()->objectAtIndex(static_cast<unsigned>(i - 1)));
        auto* b = static_cast<KVEShipTypeModel*>(list->getShips()->objectAtIndex(static_cast<unsigned>(i)));
        EXPECT_EQ(b->getStartingShip(), 1);
        // Mass decides only between equal costs, and ships equal in both may stand in either
        // order.
        EXPECT_TRUE(a->getShipCost() < b->getShipCost() ||
                    (a->getShipCost() == b->getShipCost() && a->getBaseMass() <= b->getBaseMass()))
            << i;
    }
}

TEST_F(KVNewGameShipListTest, LockedShipsFollowTheUnlockRows)
{
    // Pilgrim (5) needs unlock 4; Kestrel (1) needs none.
    {
        KVNewGameShipList* list = openList();
        const int pilgrim = indexOfShip(list, 5);
        const int kestrel = indexOfShip(list, 1);
        ASSERT_NE(pilgrim, -1);
        ASSERT_NE(kestrel, -1);
        EXPECT_TRUE(list->isShipLocked(pilgrim));
        EXPECT_FALSE(list->isShipLocked(kestrel));
        sg::SGNode* crown = list->getTableView()->cellAtIndex(static_cast<unsigned>(pilgrim))->getChildByTag(
            KVNewGameShipList::kCrownTag);
        ASSERT_NE(crown, nullptr);
        EXPECT_TRUE(crown->isVisible());
        // The first list leaves the scene before the second opens, so the two never stand there
        // together.
        parent->removeFromParentAndCleanup(true);
    }
    KVEUnlock2Model* unlock = KVEUnlock2Model::create();
    unlock->setLockId(4);
    sgtest::ownRows([&] { databases().profile->insertUnlock(unlock); });
    KVNewGameShipList* list = openList();
    const int pilgrim = indexOfShip(list, 5);
    EXPECT_FALSE(list->isShipLocked(pilgrim));
    EXPECT_TRUE(list->isShipUnlocked(pilgrim));
    EXPECT_FALSE(list->getTableView()->cellAtIndex(static_cast<unsigned>(pilgrim))
                     ->getChildByTag(KVNewGameShipList::kCrownTag)
                     ->isVisible());
}

TEST_F(KVNewGameShipListTest, ALockedShipCanBeChosenAndTheParentIsTold)
{
    KVNewGameShipList* list = openList();
    const int pilgrim = indexOfShip(list, 5);
    // Drops earlier sounds, so the check below sees only those from pressing the row.
    clearPlayedEffects();
    ASSERT_TRUE(sgtest::pressRow(list->getTableView(), pilgrim, pressWay()));
    frame();
    EXPECT_EQ(list->getSelectedIndex(), pilgrim);
    EXPECT_EQ(playedEffects(), (std::vector<int>{20}));
    ASSERT_NE(findByTag(KVNewGameShipList::kSelectMenuTag), nullptr);
    ASSERT_TRUE(sgtest::pressMatching(list, "Select", sgtest::itemWithIcon("btn_newgame_save_normal.png")));
    ASSERT_NE(wizard.getNewCharacter()->getShip(), nullptr);
    EXPECT_EQ(wizard.getNewCharacter()->getShip()->getId(), 5);
    EXPECT_EQ(parent->hooks, (std::vector<std::pair<int, int>>{{1, 0}}));
    // The captain's own ship is selected when the list opens again.
    KVNewGameShipList* again = KVNewGameShipList::create(&wizard);
    // This list has no parent and showShipDetail was not called on it, so the selection comes from
    // create reading the wizard's captain.
    EXPECT_EQ(again->getSelectedIndex(), pilgrim);
}

}  // namespace
