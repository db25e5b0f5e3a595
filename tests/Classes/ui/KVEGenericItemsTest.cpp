/*
 * Checks the starting values of the two plain item classes, the reset that a second init performs,
 * and that a list item keeps what it was created with.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "rules/KVEGenericListItem.h"
#include "models/KVEGenericTableItem.h"

namespace {

class KVEGenericItemsTest : public ::testing::Test {
protected:
    // These tests run without a director, so each one opens its own autorelease pool; the pop in
    // TearDown releases the items created in between.
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEGenericItemsTest, TableItemStartsWithStyleOneAndEmptyFields)
{
    KVEGenericTableItem* item = KVEGenericTableItem::create();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getStyle(), 1);
    EXPECT_EQ(item->getValue1() + item->getValue2() + item->getValue3() + item->getTalentMark() + item->getCount(), 0);
    EXPECT_EQ(item->getValue4() + item->getValue7() + item->getValue10(), 0);
    EXPECT_EQ(item->getTitle(), "");
    EXPECT_EQ(item->getIcon(), "");
    EXPECT_EQ(item->getText5(), "");

    item->setStyle(2);
    item->setValue2(1);
    item->setTitle("Depart");
    item->setText3("third");
    // Calling init on a used item must clear it: style 2 goes back to 1, and the number and texts
    // set above are emptied.
    ASSERT_TRUE(item->init());
    EXPECT_EQ(item->getStyle(), 1);
    EXPECT_EQ(item->getValue2(), 0);
    EXPECT_EQ(item->getTitle(), "");
    EXPECT_EQ(item->getText3(), "");
}

TEST_F(KVEGenericItemsTest, ListItemKeepsItsIdTextAndIcon)
{
    KVEGenericListItem* item = KVEGenericListItem::create(3, "Trade Law is increased by +1", "icon_prop_tradelaw.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemId(), 3);
    EXPECT_EQ(item->getText(), "Trade Law is increased by +1");
    EXPECT_EQ(item->getIcon(), "icon_prop_tradelaw.png");
    // The single reference is the one the pool will release, so the test must not release the item
    // itself.
    EXPECT_EQ(item->retainCount(), 1u);
}

}  // namespace
