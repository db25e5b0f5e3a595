/*
 * Keeps one process-wide manager in a function-local slot, built on first request; after a purge
 * the next request builds a new one with no engine.
 */
#include "director/SGScriptEngineManager.h"

namespace sg {

namespace {
std::unique_ptr<SGScriptEngineManager>& managerSlot()
{
    static std::unique_ptr<SGScriptEngineManager> manager;
    return manager;
}
}  // namespace

SGScriptEngineManager* SGScriptEngineManager::sharedManager()
{
    auto& slot = managerSlot();
    if (!slot) {
        slot.reset(new SGScriptEngineManager());
    }
    return slot.get();
}

bool SGScriptEngineManager::hasSharedManager()
{
    // Looks at the slot directly, since sharedManager() would create the very manager being asked
    // about.
    return managerSlot() != nullptr;
}

void SGScriptEngineManager::purgeSharedManager()
{
    managerSlot().reset();
}

void SGScriptEngineManager::setScriptEngine(SGScriptEngineProtocol* pScriptEngine)
{
    m_pScriptEngine.reset(pScriptEngine);
}

void SGScriptEngineManager::removeScriptEngine()
{
    m_pScriptEngine.reset();
}

}  // namespace sg
