#pragma once

#include "base/SGObject.h"
#include "base/SGRetained.h"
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
using KVRetained = sg::SGRetained<T>;
