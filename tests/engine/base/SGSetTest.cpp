/*
 * Checks that SGSet holds a member once, walks its members by address and gives back exactly the
 * references it took. Most probes live on the stack with a count of 1, so the set's own reference
 * reads as 2 and must be gone again before they leave scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BaseTestSupport.h"
#include "base/SGSet.h"

namespace {

using sg::SGObject;
using sg::SGSet;
using sgtest::PoolTest;
using sgtest::Probe;

std::vector<SGObject*> members(const SGSet& s)
{
    return std::vector<SGObject*>(s.begin(), s.end());
}

using SetTest = PoolTest;

TEST_F(SetTest, NewSetIsEmpty)
{
    SGSet s;
    EXPECT_EQ(s.count(), 0);
    EXPECT_TRUE(s.begin() == s.end());
    EXPECT_EQ(s.anyObject(), nullptr);
}

// Where the probes lie in memory is not known beforehand, so the expected order is sorted at run
// time, with std::less because it orders unrelated pointers reliably. Adding null is ignored.
TEST_F(SetTest, WalksInAddressOrderAndHoldsEachOnce)
{
    Probe a;
    Probe b;
    Probe c;
    std::vector<SGObject*> sorted = {&a, &b, &c};
    std::sort(sorted.begin(), sorted.end(), std::less<SGObject*>());
    SGSet s;
    s.addObject(&b);
    s.addObject(&c);
    s.addObject(&a);
    s.addObject(&b);  // already a member: no second reference
    EXPECT_EQ(s.count(), 3);
    EXPECT_EQ(members(s), sorted);
    EXPECT_EQ(s.anyObject(), sorted.front());
    EXPECT_EQ(b.retainCount(), 2u);
    s.addObject(nullptr);
    EXPECT_EQ(s.count(), 3);
    s.removeAllObjects();
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(b.retainCount(), 1u);
}

TEST_F(SetTest, RemoveReleasesMembersOnly)
{
    Probe a;
    Probe outsider;
    SGSet s;
    s.addObject(&a);
    s.removeObject(&outsider);  // not a member: untouched
    EXPECT_EQ(outsider.retainCount(), 1u);
    EXPECT_TRUE(s.containsObject(&a));
    s.removeObject(&a);
    EXPECT_FALSE(s.containsObject(&a));
    EXPECT_EQ(a.retainCount(), 1u);
    s.removeObject(&a);  // second removal: nothing left to release
    EXPECT_EQ(a.retainCount(), 1u);
}

// The copy is shallow: both sets hold the same objects, so a count reaches 3, one from
// construction and one from each set. The copy is not in the pool, so the caller has to release
// it.
TEST_F(SetTest, MutableCopyRetainsEachMemberOnceMore)
{
    Probe a;
    Probe b;
    auto* s = new SGSet();
    s->addObject(&a);
    s->addObject(&b);
    SGSet* copy = s->mutableCopy();
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    EXPECT_EQ(members(*copy), members(*s));
    EXPECT_EQ(a.retainCount(), 3u);
    copy->removeObject(&a);  // the copy changes alone
    EXPECT_TRUE(s->containsObject(&a));
    copy->release();
    EXPECT_EQ(a.retainCount(), 2u);
    EXPECT_EQ(b.retainCount(), 2u);
    s->release();  // members held elsewhere stay alive, one count lower
    EXPECT_EQ(a.retainCount(), 1u);
    EXPECT_EQ(b.retainCount(), 1u);
}

TEST_F(SetTest, DestroyingTheSetDestroysMembersOnlyItHeld)
{
    int destroyed = 0;
    {
        SGSet s;
        auto* owned = new Probe(0, &destroyed);
        s.addObject(owned);
        // Leaves the set as the sole holder, so the end of the block destroys the probe.
        owned->release();
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
