#pragma once

#include "base/SGObject.h"

namespace sg {

// A copy of an action that the caller does not keep: composites hand it
// straight to an owner that retains it. The copy is of the action's own class,
// so the downcast is safe.
template <typename T>
T* sgCopyAutoreleased(T* action)
{
    if (action == nullptr) {
        return nullptr;
    }
    SGObject* copy = action->copy();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->autorelease();
    return static_cast<T*>(copy);
}

}  // namespace sg
