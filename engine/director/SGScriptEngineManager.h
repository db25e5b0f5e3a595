#pragma once

#include <memory>

#include "director/SGScriptEngineProtocol.h"

namespace sg {

// Holds the installed script engine (none in this program).
class SGScriptEngineManager {
public:
    static SGScriptEngineManager* sharedManager();
    // Whether the manager exists, so callers can avoid creating it.
    static bool hasSharedManager();
    // Deletes the installed engine, then the manager.
    static void purgeSharedManager();

    SGScriptEngineProtocol* getScriptEngine() const { return m_pScriptEngine.get(); }
    // Takes ownership of the engine; replaces (and deletes) any previous one.
    void setScriptEngine(SGScriptEngineProtocol* pScriptEngine);
    void removeScriptEngine();

private:
    SGScriptEngineManager() = default;

    std::unique_ptr<SGScriptEngineProtocol> m_pScriptEngine;
};

}  // namespace sg
