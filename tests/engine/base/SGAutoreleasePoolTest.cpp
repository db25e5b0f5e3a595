/*
 * Tests reference counting in SGObject together with the stack of autorelease pools kept by
 * SGPoolManager. An autorelease adds one entry to the current pool, and popping that pool pays
 * each entry back with one release. The probes count their destructions through a pointer, so a
 * test can tell that an object is gone without touching it. The manager is shared by the whole
 * process, so each test has to leave it purged.
 */
#include <gtest/gtest.h>

#include "BaseTestSupport.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGMacros.h"

namespace {

using sg::SGObject;
using sg::SGPoolManager;
using sgtest::PoolTest;
using sgtest::Probe;

TEST_F(PoolTest, NewObjectsCountFromOneAndTakeConsecutiveIds)
{
    auto* a = new SGObject();
    auto* b = new SGObject();
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(a->autoreleaseCount(), 0u);
    EXPECT_EQ(a->getScriptID(), 0);
    // Holds only while no other object is created between the two.
    EXPECT_EQ(b->getObjectID(), a->getObjectID() + 1);
    // Copies are new objects, not clones of the count.
    a->retain();
    // a has a count of 2 here, but the copy starts at 1 and takes the next id.
    SGObject c(*a);
    EXPECT_EQ(c.retainCount(), 1u);
    EXPECT_EQ(c.getObjectID(), b->getObjectID() + 1);
    a->release();
    a->release();
    b->release();
}

TEST_F(PoolTest, PlainObjectHasNoCopyAndEqualityIsIdentity)
{
    SGObject a;
    SGObject b;
    EXPECT_EQ(a.copy(), nullptr);
    EXPECT_TRUE(a.isEqual(&a));
    EXPECT_FALSE(a.isEqual(&b));
}

TEST_F(PoolTest, RetainReleaseDestroysAtZero)
{
    int destroyed = 0;
    auto* p = new Probe(0, &destroyed);
    p->retain();
    EXPECT_EQ(p->retainCount(), 2u);
    p->release();
    EXPECT_EQ(destroyed, 0);
    p->release();
    EXPECT_EQ(destroyed, 1);
}

// One history of retains and autoreleases. The first autorelease, made by create, uses up the
// initial reference and each further one its own retain, so what remains after the pop equals
// extraRetains.
struct PoolCase {
    const char* name;
    int extraRetains;        // retains taken after create
    int extraAutoreleases;   // further autoreleases, each backed by its own retain
    bool aliveAfterPop;
    unsigned int countAfterPop;
};

TEST_F(PoolTest, PopReleasesEachPendingEntry)
{
    const PoolCase cases[] = {
        {"unretained factory object dies", 0, 0, false, 0},
        {"retained once survives with count 1", 1, 0, true, 1},
        {"double autorelease drops two", 2, 1, true, 2},
        {"double autorelease unretained dies", 0, 1, false, 0},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        Probe* p = Probe::create(0, &destroyed);
        for (int i = 0; i < c.extraRetains; ++i) {
            p->retain();
        }
        for (int i = 0; i < c.extraAutoreleases; ++i) {
            // Every autorelease promises a later release, so it needs a reference of its own;
            // without this one the pop would release too often.
            p->retain();
            p->autorelease();
        }
        // For the third row this is 2, with a count of 4, so two references survive the pop.
        EXPECT_EQ(p->autoreleaseCount(), 1u + c.extraAutoreleases);
        EXPECT_EQ(pooled(), 1u + c.extraAutoreleases);
        drain();
        EXPECT_EQ(pooled(), 0u);
        EXPECT_EQ(destroyed, c.aliveAfterPop ? 0 : 1);
        if (c.aliveAfterPop) {
            EXPECT_EQ(p->retainCount(), c.countAfterPop);
            EXPECT_EQ(p->autoreleaseCount(), 0u);
            // The surviving references belong to the test, which gives them up by hand.
            for (unsigned int i = 0; i < c.countAfterPop; ++i) {
                p->release();
            }
            EXPECT_EQ(destroyed, 1);
        }
    }
}

TEST_F(PoolTest, ObjectDestroyedWhilePooledLeavesThePool)
{
    int destroyed = 0;
    int bystander = 0;
    Probe::create(1, &bystander);
    Probe* p = Probe::create(2, &destroyed);
    p->retain();
    p->autorelease();
    EXPECT_EQ(pooled(), 3u);
    // Bypasses the count, which is still 2. The destructor must take out both entries of this
    // object, so the pool falls from 3 to 1; a leftover would make the pop release freed memory.
    delete p;  // destroyed directly before the frame ends
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pooled(), 1u);
    drain();  // must not touch the destroyed object
    EXPECT_EQ(bystander, 1);
}

TEST_F(PoolTest, ObjectDestroyedWhileInALowerPoolLeavesThatPool)
{
    int destroyed = 0;
    Probe* p = Probe::create(0, &destroyed);
    SGPoolManager::sharedPoolManager()->push();
    // The entry sits in the pool below the current one, so looking only at the top pool would miss
    // it.
    delete p;
    EXPECT_EQ(destroyed, 1);
    drain();  // the pushed pool
    drain();  // the lower pool, which must no longer list the object
    EXPECT_EQ(pooled(), 0u);
}

TEST_F(PoolTest, SinglePoolIsClearedAndKept)
{
    auto* manager = SGPoolManager::sharedPoolManager();
    auto* pool = manager->getCurReleasePool();
    Probe::create();
    manager->pop();
    // The fixture's drain() relies on this: the only pool is emptied but stays current, so a test
    // can go on using it.
    EXPECT_EQ(manager->getCurReleasePool(), pool);
    EXPECT_EQ(manager->poolCount(), 1u);
    EXPECT_EQ(pool->count(), 0u);
}

TEST_F(PoolTest, PushThenPopDrainsOnlyThePushedPool)
{
    auto* manager = SGPoolManager::sharedPoolManager();
    auto* outer = manager->getCurReleasePool();
    int outerDestroyed = 0;
    int innerDestroyed = 0;
    Probe::create(0, &outerDestroyed);

    manager->push();
    EXPECT_NE(manager->getCurReleasePool(), outer);
    EXPECT_EQ(manager->poolCount(), 2u);
    Probe::create(0, &innerDestroyed);
    Probe::create(0, &innerDestroyed);
    manager->pop();

    EXPECT_EQ(innerDestroyed, 2);
    EXPECT_EQ(outerDestroyed, 0);
    EXPECT_EQ(manager->getCurReleasePool(), outer);
    EXPECT_EQ(manager->poolCount(), 1u);
    EXPECT_EQ(outer->count(), 1u);
    manager->pop();
    EXPECT_EQ(outerDestroyed, 1);
}

// Does without the fixture, because that would push a pool first. The purge at the start gives a
// manager with no pools, whatever ran before.
TEST(PoolManager, FirstAutoreleasePushesAPoolAndPurgeStartsAfresh)
{
    SGPoolManager::purgePoolManager();
    SGPoolManager::purgePoolManager();  // nothing to purge: harmless
    auto* manager = SGPoolManager::sharedPoolManager();
    EXPECT_EQ(manager->getCurReleasePool(), nullptr);
    manager->pop();  // no pool yet: nothing happens

    int destroyed = 0;
    // With no pool to receive it, the object makes the manager push one.
    Probe::create(0, &destroyed);
    ASSERT_NE(manager->getCurReleasePool(), nullptr);
    manager->push();
    Probe::create(0, &destroyed);
    // Both pools still hold an object, and the purge has to destroy the two of them.
    SGPoolManager::purgePoolManager();
    EXPECT_EQ(destroyed, 2);

    EXPECT_EQ(SGPoolManager::sharedPoolManager()->poolCount(), 0u);
    // Asking for the count created a new manager, so it is purged again for the tests that follow.
    SGPoolManager::purgePoolManager();
}

TEST_F(PoolTest, DestructorThatAutoreleasesDuringDrainIsSafe)
{
    // A dying object hands a new object to the pool being drained.
    struct Spawner : Probe {
        using Probe::Probe;
        // Runs while the pool is releasing its entries, so the pool changes during its own walk.
        // Both objects share one counter.
        ~Spawner() override { Probe::create(0, destroyed); }
    };
    int destroyed = 0;
    (new Spawner(0, &destroyed))->autorelease();
    drain();
    // The spawned object goes in the same drain, not in a later one.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(pooled(), 0u);
}

TEST_F(PoolTest, CreateFuncMacroAutoreleasesOrYieldsNull)
{
    struct Good : Probe {
        bool init() { return true; }
        SG_CREATE_FUNC(Good)
    };
    // When init fails, create() must give null and leave no pool entry, so the single entry
    // counted below is that of Good.
    struct Bad : Probe {
        bool init() { return false; }
        SG_CREATE_FUNC(Bad)
    };
    Good* g = Good::create();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->autoreleaseCount(), 1u);
    EXPECT_EQ(Bad::create(), nullptr);
    EXPECT_EQ(pooled(), 1u);

    SGObject* held = new SGObject();
    // The count goes to 2, back to 1 and then to 0, where the last macro also clears the pointer.
    SG_SAFE_RETAIN(held);
    SG_SAFE_RELEASE(held);
    SG_SAFE_RELEASE_NULL(held);
    EXPECT_EQ(held, nullptr);
    SG_SAFE_RELEASE(held);  // null is ignored
}

}  // namespace
