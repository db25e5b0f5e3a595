#pragma once

#include "base/SGObject.h"

namespace sg {

class SGTouchDelegate;

// A touch delegate registered with the dispatcher at a priority (lower values
// are served first). Keeps the delegate alive while registered.
class SGTouchHandler : public SGObject {
public:
    ~SGTouchHandler() override;

    virtual bool initWithDelegate(SGTouchDelegate* delegate, int priority);

    static SGTouchHandler* handlerWithDelegate(SGTouchDelegate* delegate, int priority);

    SGTouchDelegate* getDelegate() const { return m_delegate; }
    int getPriority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }

protected:
    SGTouchDelegate* m_delegate = nullptr;
    int m_priority = 0;
};

}  // namespace sg
