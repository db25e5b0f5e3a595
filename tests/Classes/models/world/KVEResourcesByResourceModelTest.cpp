/*
 * Pins the sentence that names the zones supplying a resource, and the economy weight a fresh
 * resource starts with.
 */
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/world/KVEResourcesByResourceModel.h"

namespace {

class KVEResourcesByResourceModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEResourcesByResourceModelTest, SupplierText)
{
    struct Case {
        int id, pop, mine, orbital, smugg, legal;
        const char* text;
    };
    // Values above 0 put their labels in a comma-separated list: pop 2 and mine 1 give "Pop,
    // Mining". A value of -1 counts as absent, and an empty list leaves two spaces before "Zones".
    // Id 51 has a fixed sentence that ignores the economy values and the law.
    const Case cases[] = {
        {3, 2, 1, 0, 0, 4, "Supplied by Pop, Mining Zones with Trade Law 4 or less."},
        {3, 0, 0, 1, 1, 2, "Supplied by Orbital, High Tech, Tradeway Zones with Trade Law 2 or less."},
        {3, 0, -1, 0, 0, 7, "Supplied by  Zones with Trade Law 7 or less."},
        {51, 5, 5, 5, 5, 1, "Supplied by a Contact who sells Rare Goods."},
    };
    for (const Case& c : cases) {
        KVEResourcesByResourceModel* resource = KVEResourcesByResourceModel::create();
        resource->setId(c.id);
        resource->setPopEcon(c.pop);
        resource->setMineEcon(c.mine);
        resource->setOrbitalEcon(c.orbital);
        resource->setSmuggEcon(c.smugg);
        resource->setLegal(c.legal);
        EXPECT_EQ(resource->getSupplierText(), c.text);
    }
    EXPECT_DOUBLE_EQ(KVEResourcesByResourceModel::create()->getEconWeight(), 0.0);
}

}  // namespace
