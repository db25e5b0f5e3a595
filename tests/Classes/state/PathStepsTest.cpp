// Path-search steps compare by position; the value-comparing array finds them.
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "base/SGString.h"
#include "state/KVEArray.h"
#include "state/KVEShortestPathStep.h"

namespace {

class PathStepsTest : public ::testing::Test {
protected:
    // Steps and arrays made in a test belong to this pool and go when TearDown pops it, so a
    // pointer to one must not be kept beyond the test.
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(PathStepsTest, StepsAreEqualExactlyWhenTheirPositionsAre)
{
    KVEShortestPathStep* a = KVEShortestPathStep::createWithPosition(sg::SGPoint(3, 4));
    struct Case {
        sg::SGPoint other;
        bool equal;
    };
    // The unequal positions differ from (3, 4) by one in a single coordinate, so a comparison that
    // skipped x or y would fail.
    const Case cases[] = {{{3, 4}, true}, {{4, 4}, false}, {{3, 5}, false}, {{2, 4}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.x << "," << c.other.y);
        EXPECT_EQ(a->isEqual(KVEShortestPathStep::createWithPosition(c.other)), c.equal);
    }
    // Text that spells the same coordinates is still unequal: an object of another class has to be
    // rejected before its position is read.
    EXPECT_FALSE(a->isEqual(sg::SGString::create("3,4")));
}

TEST_F(PathStepsTest, ANewStepStartsBlank)
{
    KVEShortestPathStep* step = KVEShortestPathStep::createWithPosition(sg::SGPoint(7, 7));
    // A search can rely on zero scores and a null parent, which marks a step that was reached from
    // nowhere.
    EXPECT_EQ(step->getGScore(), 0);
    EXPECT_EQ(step->getHScore(), 0.0);
    EXPECT_EQ(step->getStepCount(), 0);
    EXPECT_EQ(step->getParent(), nullptr);
    EXPECT_TRUE(step->getPosition().equals(sg::SGPoint(7, 7)));
}

TEST_F(PathStepsTest, LookupsCompareByValueAndFindTheFirstMatch)
{
    KVEArray* list = KVEArray::create();
    EXPECT_EQ(list->indexOfObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(1, 1))), -1);
    EXPECT_FALSE(list->containsObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(1, 1))));

    list->addObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(1, 1)));
    list->addObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(2, 2)));
    list->addObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(2, 2)));
    // The step searched for is a new object, so comparing pointers would give -1. Of the two equal
    // entries at 1 and 2 the lower index wins.
    EXPECT_EQ(list->indexOfObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(2, 2))), 1);
    EXPECT_TRUE(list->containsObject(KVEShortestPathStep::createWithPosition(sg::SGPoint(1, 1))));
    EXPECT_EQ(list->indexOfObject(sg::SGString::create("x")), -1);
}

}  // namespace
