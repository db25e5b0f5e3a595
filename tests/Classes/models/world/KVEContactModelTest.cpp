/*
 * Checks the selection state of a contact kind in one pass: start values, values changed by
 * setters, then start values again after init() on the same row, all inside a pool pushed and
 * popped around the test.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/world/KVEContactModel.h"

namespace {

class KVEContactModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

// A kind starts unselected and unlocked; the new-game list changes both.
TEST_F(KVEContactModelTest, SelectionStateStartsUnselectedUnlockedUnordered)
{
    KVEContactModel* contact = KVEContactModel::create();
    ASSERT_NE(contact, nullptr);
    EXPECT_FALSE(contact->getIsSelected());
    // The one flag here that starts true, so zeroing the row is not enough to reset it.
    EXPECT_TRUE(contact->getIsUnlocked());
    EXPECT_EQ(contact->getSelectionOrder(), 0);
    EXPECT_EQ(contact->getId(), 0);
    EXPECT_EQ(contact->getUnlockId(), 0);
    EXPECT_EQ(contact->getTypeName(), "");

    contact->setIsSelected(true);
    contact->setIsUnlocked(false);
    contact->setSelectionOrder(3);
    contact->setBaseInfluence(12);
    EXPECT_TRUE(contact->getIsSelected());
    EXPECT_FALSE(contact->getIsUnlocked());
    EXPECT_EQ(contact->getSelectionOrder(), 3);

    // Selected, unlocked, order 3 and influence 12 all differ from their start values by now, so a
    // field init() forgets fails below.
    ASSERT_TRUE(contact->init());
    EXPECT_FALSE(contact->getIsSelected());
    EXPECT_TRUE(contact->getIsUnlocked());
    EXPECT_EQ(contact->getSelectionOrder(), 0);
    EXPECT_EQ(contact->getBaseInfluence(), 0);
}

}  // namespace
