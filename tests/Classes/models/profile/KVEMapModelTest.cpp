/*
 * Checks which map seeds count as version 2 and that a fresh map holds no data. Each seed is set
 * on a new map, made inside the pool of the fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SGAutoreleasePool.h"
#include "models/profile/KVEMapModel.h"

namespace {

class KVEMapModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVEMapModelTest, SeedVersion2)
{
    struct Case {
        const char* seed;
        bool version2;
    };
    // The seed is split at its dashes: the first non-empty part must be kv and the second v02,
    // whatever follows. So "-kv-v02" passes, while "v02" alone and "xx-v02-1-1-1" fail. A seed
    // longer than 24 characters fails even with the right parts.
    const Case cases[] = {
        {"kv-v02-42-2-53091310", true},
        {"kv-v02-9-1-1", true},
        {"kv-v02-42-2-530913101234", true},   // 24 characters
        {"kv-v02-42-2-5309131012345", false}, // 25 characters
        {"kv-v01-32-4-190827144", false},
        {"kv-v03-1-1-1", false},
        {"kv--v02-1", true},                // empty parts are skipped
        {"-kv-v02", true},
        {"xx-v02-1-1-1", false},
        {"kv", false},
        {"kv-", false},
        {"", false},
        {"v02", false},
    };
    for (const Case& c : cases) {
        KVEMapModel* map = KVEMapModel::create();
        map->setMapSeed(c.seed);
        EXPECT_EQ(map->isSeedVersion2(), c.version2) << '"' << c.seed << '"';
    }
}

TEST_F(KVEMapModelTest, StartsEmpty)
{
    KVEMapModel* map = KVEMapModel::create();
    EXPECT_EQ(map->getId(), 0);
    EXPECT_EQ(map->getName(), "");
    EXPECT_EQ(map->getDesc(), "");
    EXPECT_EQ(map->getMapSeed(), "");
}

}  // namespace
