#pragma once

#include "base/SGObject.h"

namespace sg {

// Keeps an object alive for a scope and gives up that hold however the scope
// ends, a failure raised by a callback inside it included.
class SGHeld {
public:
    explicit SGHeld(SGObject* object) : m_object(object)
    {
        if (m_object != nullptr) {
            m_object->retain();
        }
    }
    // Takes over a reference the caller already owns (a `new` object).
    static SGHeld adopt(SGObject* object) { return SGHeld(object, true); }
    SGHeld(SGHeld&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    SGHeld(const SGHeld&) = delete;
    SGHeld& operator=(const SGHeld&) = delete;
    SGHeld& operator=(SGHeld&&) = delete;
    ~SGHeld()
    {
        if (m_object != nullptr) {
            m_object->release();
        }
    }

private:
    SGHeld(SGObject* object, bool) : m_object(object) {}
    SGObject* m_object;
};

}  // namespace sg
