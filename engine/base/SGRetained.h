#pragma once

#include <utility>

#include "base/SGObject.h"

namespace sg {

// A kept pointer that holds a reference for as long as it points: whatever
// else lets go of the object (a parent emptied, an array rebuilt), the holder
// can still reach it. The one way to keep a node that something else owns.
template <typename T>
class SGRetained {
public:
    SGRetained() = default;
    SGRetained(T* object) : m_object(object) { retain(); }  // NOLINT: kept pointers take plain ones
    SGRetained(const SGRetained& other) : m_object(other.m_object) { retain(); }
    SGRetained(SGRetained&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    SGRetained& operator=(SGRetained other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~SGRetained() { reset(); }

    // Lets go of the object held; the release runs after the pointer is
    // cleared, so a destructor it sets off never sees a stale holder.
    void reset()
    {
        if (T* old = std::exchange(m_object, nullptr)) {
            old->release();
        }
    }
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    void retain()
    {
        if (m_object != nullptr) {
            m_object->retain();
        }
    }
    T* m_object = nullptr;
};

}  // namespace sg
