/*
 * Follows the reference that SGRetained holds on an object through copying, moving, assigning and
 * resetting. Probes count their destructions, which shows when the last holder let go. A small
 * class of its own looks back at its holder while being destroyed.
 */
#include "base/SGRetained.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/base/BaseTestSupport.h"

namespace sgtest {
namespace {

using RetainedTest = PoolTest;

TEST_F(RetainedTest, KeepsTheObjectAliveAfterItsOwnerLetsGo)
{
    int destroyed = 0;
    auto* probe = new Probe(1, &destroyed);
    {
        sg::SGRetained<Probe> kept(probe);
        probe->release();  // the owner lets go
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(kept->tag, 1);
        sg::SGRetained<Probe> copy = kept;
        EXPECT_EQ(probe->retainCount(), 2u);
        sg::SGRetained<Probe> moved = std::move(copy);
        EXPECT_FALSE(copy);
        // Moving hands the reference over, so kept and moved make 2.
        EXPECT_EQ(probe->retainCount(), 2u);
    }
    EXPECT_EQ(destroyed, 1) << "the last holder releases it exactly once";
}

TEST_F(RetainedTest, AssigningReleasesTheOldAndHoldsTheNew)
{
    int destroyed = 0;
    // The pool also holds this probe, so after the assignment below it lives until the drain.
    sg::SGRetained<Probe> kept(Probe::create(1, &destroyed));
    Probe* second = Probe::create(2, &destroyed);
    kept = second;
    drain();
    EXPECT_EQ(destroyed, 1) << "the first went with the pool, the second is held";
    EXPECT_EQ(kept.get(), second);
    kept = second;  // the same object again changes nothing
    EXPECT_EQ(second->retainCount(), 1u);
    kept.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(kept.get(), nullptr);
}

// An object whose destructor looks at the holder that released it.
class Watcher : public sg::SGObject {
public:
    explicit Watcher(sg::SGRetained<Watcher>* holder) : holder(holder) {}
    ~Watcher() override { seenInHolder = holder->get(); }
    sg::SGRetained<Watcher>* holder;
    static inline Watcher* seenInHolder = nullptr;
};

TEST_F(RetainedTest, AReleasedObjectsDestructorSeesAnEmptyHolder)
{
    sg::SGRetained<Watcher> holder;
    auto* watcher = new Watcher(&holder);
    holder = watcher;
    watcher->release();
    // Set to a non-null value first, so that null afterwards proves the destructor ran and found
    // the holder already empty.
    Watcher::seenInHolder = watcher;
    holder.reset();
    EXPECT_EQ(Watcher::seenInHolder, nullptr);
}

}  // namespace
}  // namespace sgtest
