#pragma once

#include <utility>

namespace sg {

// Two-phase construction: allocate, run init, autorelease. A failed init
// destroys the object and yields null. A failure the init throws (a write
// the save refused while a screen was being made) goes on, and the half-made
// object is freed first: a node is stopped before it is let go, since its
// running actions and schedules would otherwise keep it, and everything it
// holds, alive for good. The object comes from the caller's `new` and init
// is the caller's own call, so a class keeps its constructor and init to
// itself.
template <class T, class Init>
T* createInitialised(T* object, Init&& init)
{
    bool made = false;
    try {
        made = std::forward<Init>(init)(object);
    } catch (...) {
        if constexpr (requires { object->cleanup(); }) {
            object->cleanup();
        }
        object->release();
        throw;
    }
    if (!made) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace sg
