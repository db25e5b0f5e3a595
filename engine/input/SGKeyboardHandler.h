#pragma once

#include "base/SGObject.h"

namespace sg {

class SGKeyboardDelegate;

// A keyboard delegate registered with the keyboard dispatcher; keeps it alive.
class SGKeyboardHandler : public SGObject {
public:
    ~SGKeyboardHandler() override;

    virtual bool initWithDelegate(SGKeyboardDelegate* delegate);

    static SGKeyboardHandler* handlerWithDelegate(SGKeyboardDelegate* delegate);

    SGKeyboardDelegate* getDelegate() const { return m_delegate; }

private:
    SGKeyboardDelegate* m_delegate = nullptr;
};

}  // namespace sg
