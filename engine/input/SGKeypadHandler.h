#pragma once

#include "base/SGObject.h"

namespace sg {

class SGKeypadDelegate;

// A keypad delegate registered with the keypad dispatcher; keeps it alive.
class SGKeypadHandler : public SGObject {
public:
    ~SGKeypadHandler() override;

    virtual bool initWithDelegate(SGKeypadDelegate* delegate);

    static SGKeypadHandler* handlerWithDelegate(SGKeypadDelegate* delegate);

    SGKeypadDelegate* getDelegate() const { return m_delegate; }

private:
    SGKeypadDelegate* m_delegate = nullptr;
};

}  // namespace sg
