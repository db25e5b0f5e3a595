#pragma once

#include "base/SGObject.h"

namespace sg {

// A script engine's handle for a callback, with a process-unique entry id.
class SGScriptHandlerEntry : public SGObject {
public:
    static SGScriptHandlerEntry* create(int nHandler);
    ~SGScriptHandlerEntry() override;

    int getHandler() const { return m_nHandler; }
    int getEntryId() const { return m_nEntryId; }

protected:
    explicit SGScriptHandlerEntry(int nHandler);

    int m_nHandler;
    int m_nEntryId;
};

// A layer's script touch handler: how it registers with the touch dispatcher.
class SGTouchScriptHandlerEntry : public SGScriptHandlerEntry {
public:
    static SGTouchScriptHandlerEntry* create(int nHandler, bool bIsMultiTouches, int nPriority,
                                             bool bSwallowsTouches);

    bool isMultiTouches() const { return m_bIsMultiTouches; }
    int getPriority() const { return m_nPriority; }
    bool getSwallowsTouches() const { return m_bSwallowsTouches; }

private:
    SGTouchScriptHandlerEntry(int nHandler, bool bIsMultiTouches, int nPriority, bool bSwallowsTouches);

    bool m_bIsMultiTouches;
    int m_nPriority;
    bool m_bSwallowsTouches;
};

}  // namespace sg
