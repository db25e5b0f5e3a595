#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/crew/KVEGameCharacterModel.h"

namespace {

TEST(KVEGameCharacterModelTest, FreshCharacterStartsAtZeroWithoutAPreferredPosition)
{
    sg::SGPoolManager::sharedPoolManager()->push();
    KVEGameCharacterModel* c = KVEGameCharacterModel::create();
    EXPECT_EQ(c->getId(), 0);
    EXPECT_EQ(c->getPayTurn(), 0);
    EXPECT_EQ(c->getIsStarred(), 0);
    EXPECT_EQ(c->getDisplayName(), "");
    EXPECT_EQ(c->getFacingDir(), 0);
    EXPECT_EQ(c->getPreferredPosition(), -1);
    c->setFaceId(100);
    EXPECT_TRUE(c->isMale());
    c->setFaceId(101);
    EXPECT_FALSE(c->isMale());
    sg::SGPoolManager::sharedPoolManager()->pop();
}

}  // namespace
