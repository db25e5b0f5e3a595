/*
 * Checks the ship type's image paths, its initial state and its hold on the summary component. The
 * paths are put together from the skin name when asked for, while the summary is a shared object
 * whose reference count must rise and fall with the setter and with the type's destruction.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"

namespace {

class KVEShipTypeModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEShipTypeModelTest, ImagePathsComeFromTheSkinName)
{
    const struct {
        const char* skin;
        const char* side;
        const char* top;
    } cases[] = {
        {"kestrel", "ships/kestrel.png", "ships/kestrel_top.png"},
        {"", "ships/.png", "ships/_top.png"},
        {"100%_hull", "ships/100%_hull.png", "ships/100%_hull_top.png"},  // taken as it stands
    };
    for (const auto& c : cases) {
        KVEShipTypeModel* type = KVEShipTypeModel::create();
        type->setSkinName(c.skin);
        EXPECT_EQ(type->getImagePath(), c.side);
        EXPECT_EQ(type->getTopImagePath(), c.top);
    }
}

TEST_F(KVEShipTypeModelTest, StartsUnavailableWithoutASummary)
{
    KVEShipTypeModel* type = KVEShipTypeModel::create();
    EXPECT_EQ(type->getId(), 0);
    EXPECT_EQ(type->getShipTypeName(), "");
    EXPECT_FALSE(type->getAvailable());
    EXPECT_EQ(type->getSummary(), nullptr);
}

TEST_F(KVEShipTypeModelTest, HoldsItsSummaryUntilReplacedOrDestroyed)
{
    KVEShipComponentModel* first = KVEShipComponentModel::create();
    KVEShipComponentModel* second = KVEShipComponentModel::create();
    const unsigned int firstCount = first->retainCount();
    {
        // Created with new so that the test owns the only reference and the release below destroys
        // the type at once, inside the test.
        KVEShipTypeModel* type = new KVEShipTypeModel();
        type->init();
        type->setSummary(first);
        EXPECT_EQ(first->retainCount(), firstCount + 1);
        type->setSummary(first);  // the same summary again changes nothing
        EXPECT_EQ(first->retainCount(), firstCount + 1);
        type->setSummary(second);
        EXPECT_EQ(first->retainCount(), firstCount);
        EXPECT_EQ(type->getSummary(), second);
        type->release();
    }
    // Destroying the type must give up its summary. The second component is expected back at the
    // first one's starting count, since both were created the same way.
    EXPECT_EQ(second->retainCount(), firstCount);
}

}  // namespace
