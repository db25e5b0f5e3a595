/*
 * Checks the values that option, unlock and career rows hold before any reader has filled them,
 * and the order of arguments when an option is made with values.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/profile/KVEUnlock2Model.h"

namespace {

class KVEOptionModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEOptionModelTest, FreshOptionIsNotYetStored)
{
    KVEOptionModel* option = KVEOptionModel::create();
    // An option that has no stored row carries id -1, not 0. Creating it with values leaves that
    // id in place, so the id still tells a new option from a stored one.
    EXPECT_EQ(option->getId(), -1);
    EXPECT_EQ(option->getOptionKey(), 0);
    EXPECT_EQ(option->getOptionValue(), 0);
    EXPECT_EQ(option->getOptionGroup(), 0);
}

TEST_F(KVEOptionModelTest, CreateWithValuesTakesGroupKeyValueInThatOrder)
{
    // All three arguments are plain integers, so the compiler cannot catch a swapped pair; three
    // different values make the checks below catch it.
    KVEOptionModel* option = KVEOptionModel::createWithValues(2, 6021, 49);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->getOptionGroup(), 2);
    EXPECT_EQ(option->getOptionKey(), 6021);
    EXPECT_EQ(option->getOptionValue(), 49);
    EXPECT_EQ(option->getId(), -1);
}

// The derived profile rows start their own members too.
TEST_F(KVEOptionModelTest, DerivedProfileRowsStartEmpty)
{
    KVEUnlock2Model* unlock = KVEUnlock2Model::create();
    EXPECT_FALSE(unlock->getEarned());
    unlock->setEarned(true);
    EXPECT_TRUE(unlock->getEarned());
    EXPECT_EQ(unlock->getLockId(), 0);
    EXPECT_EQ(unlock->getDate(), "");

    KVECoreDataModel* career = KVECoreDataModel::create();
    EXPECT_EQ(career->getId(), 0);
    EXPECT_EQ(career->getShipName(), "");
    EXPECT_EQ(career->getMapSeed(), "");
    EXPECT_EQ(career->getRegion_id(), 0);
}

}  // namespace
