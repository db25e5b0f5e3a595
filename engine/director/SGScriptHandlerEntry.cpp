/*
 * Ties a script handler to the lifetime of an autoreleased object: a caller retains the entry to
 * keep it, and its destructor has the installed engine remove the handler.
 */
#include "director/SGScriptHandlerEntry.h"

#include "director/SGScriptEngineManager.h"

namespace sg {

namespace {
int s_nextEntryId = 0;
}

// The first entry gets id 1, the next 2; touch entries draw from the same counter through this
// constructor.
SGScriptHandlerEntry::SGScriptHandlerEntry(int nHandler) : m_nHandler(nHandler), m_nEntryId(++s_nextEntryId) {}

SGScriptHandlerEntry* SGScriptHandlerEntry::create(int nHandler)
{
    auto* entry = new SGScriptHandlerEntry(nHandler);
    entry->autorelease();
    return entry;
}

SGScriptHandlerEntry::~SGScriptHandlerEntry()
{
    // Handler 0 has nothing to remove. hasSharedManager() is tested first because sharedManager()
    // would create a manager just to find it without an engine.
    if (m_nHandler != 0 && SGScriptEngineManager::hasSharedManager()) {
        if (SGScriptEngineProtocol* engine = SGScriptEngineManager::sharedManager()->getScriptEngine()) {
            engine->removeScriptHandler(m_nHandler);
        }
    }
    m_nHandler = 0;
}

SGTouchScriptHandlerEntry::SGTouchScriptHandlerEntry(int nHandler, bool bIsMultiTouches, int nPriority,
                                                     bool bSwallowsTouches)
    : SGScriptHandlerEntry(nHandler),
      m_bIsMultiTouches(bIsMultiTouches),
      m_nPriority(nPriority),
      m_bSwallowsTouches(bSwallowsTouches)
{
}

SGTouchScriptHandlerEntry* SGTouchScriptHandlerEntry::create(int nHandler, bool bIsMultiTouches, int nPriority,
                                                             bool bSwallowsTouches)
{
    auto* entry = new SGTouchScriptHandlerEntry(nHandler, bIsMultiTouches, nPriority, bSwallowsTouches);
    entry->autorelease();
    return entry;
}

}  // namespace sg
