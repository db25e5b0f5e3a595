/*
 * Checks that the shared script engine manager comes into being only when asked for, and that a
 * dying handler entry gives its handler id to an installed engine. A fake engine notes what it is
 * told in a log owned by the test. Both tests purge the manager first, since an earlier one may
 * have left it behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/SGAutoreleasePool.h"
#include "director/SGScriptEngineManager.h"
#include "director/SGScriptHandlerEntry.h"

namespace {

struct EngineLog {
    std::vector<int> removedHandlers;
    bool destroyed = false;
};

class FakeScriptEngine : public sg::SGScriptEngineProtocol {
public:
    explicit FakeScriptEngine(EngineLog& log) : _log(log) {}
    ~FakeScriptEngine() override { _log.destroyed = true; }
    void removeScriptObjectByCCObject(sg::SGObject*) override {}
    void removeScriptHandler(int handler) override { _log.removedHandlers.push_back(handler); }

private:
    // Written from the destructor too, so the log must outlive the engine; both tests purge the
    // manager while their log is still in scope.
    EngineLog& _log;
};

TEST(SGScriptEngineManager, ExistsOnlyOnceAskedForAndPurgeDeletesTheEngine)
{
    sg::SGScriptEngineManager::purgeSharedManager();
    EXPECT_FALSE(sg::SGScriptEngineManager::hasSharedManager());
    sg::SGScriptEngineManager* manager = sg::SGScriptEngineManager::sharedManager();
    EXPECT_TRUE(sg::SGScriptEngineManager::hasSharedManager());
    EXPECT_EQ(manager->getScriptEngine(), nullptr);

    EngineLog log;
    manager->setScriptEngine(new FakeScriptEngine(log));
    sg::SGScriptEngineManager::purgeSharedManager();
    EXPECT_TRUE(log.destroyed);
    EXPECT_FALSE(sg::SGScriptEngineManager::hasSharedManager());
}

TEST(SGScriptHandlerEntry, IdsAreUniqueAndHandlersAreRemovedFromAnInstalledEngine)
{
    sg::SGScriptEngineManager::purgeSharedManager();
    sg::SGTouchScriptHandlerEntry* a = sg::SGTouchScriptHandlerEntry::create(11, true, -5, false);
    sg::SGTouchScriptHandlerEntry* b = sg::SGTouchScriptHandlerEntry::create(12, false, 3, true);
    // Keeps b alive past the pool's pop below, which destroys a; a must not be used after that.
    b->retain();
    EXPECT_EQ(b->getEntryId(), a->getEntryId() + 1);
    EXPECT_TRUE(a->isMultiTouches());
    EXPECT_EQ(a->getPriority(), -5);
    EXPECT_TRUE(b->getSwallowsTouches());

    // Without an engine nothing is asked (and no manager is created).
    sg::SGPoolManager::sharedPoolManager()->pop();
    EXPECT_FALSE(sg::SGScriptEngineManager::hasSharedManager());

    EngineLog log;
    sg::SGScriptEngineManager::sharedManager()->setScriptEngine(new FakeScriptEngine(log));
    b->release();
    // Handler 11 is missing because its entry died before an engine was installed.
    EXPECT_EQ(log.removedHandlers, std::vector<int>{12});
    sg::SGScriptEngineManager::purgeSharedManager();
}

}  // namespace
