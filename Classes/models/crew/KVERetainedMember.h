#pragma once

#include <utility>

#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

// Stores an engine object in a member that holds a reference, as the
// retained-member setters do: the same object again changes nothing;
// otherwise the new one is retained (when not null) and the old one released
// (when not null). Destructors let go with retainMember(member, nullptr).
template <class T>
void retainMember(T*& slot, T* value)
{
    if (slot == value) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = value;
}

// A reference that retains what it holds for as long as it holds it, so a
// queued step keeps its ships, craft, talent and weapon alive across frames.
template <typename T>
class KVRetained {
public:
    KVRetained() = default;
    KVRetained(T* object) : m_object(object) { retain(); }  // NOLINT: a step's fields take plain pointers
    KVRetained(const KVRetained& other) : m_object(other.m_object) { retain(); }
    KVRetained(KVRetained&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    KVRetained& operator=(KVRetained other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~KVRetained()
    {
        if (m_object != nullptr) {
            m_object->release();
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
