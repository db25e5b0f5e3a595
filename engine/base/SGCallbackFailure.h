#pragma once

#include <exception>
#include <functional>

namespace sg {

// A failure raised by the program inside one of the engine's callbacks (a
// touch or key handler, a scheduled update or timer, an action's step) must
// not unwind through the engine's frames, which are part-way through their
// lists. The program names the failures it recovers from by adding a
// handler; the engine asks the handlers, the latest added first, where it
// made the call. One that takes the failure ends that callback alone and the
// engine goes on with the next; a failure no handler takes goes on out of the
// engine as before.
using SGCallbackFailureHandler = std::function<bool(const std::exception& failure)>;

// Adds the handler of owner, replacing the one owner had.
void SGAddCallbackFailureHandler(const void* owner, SGCallbackFailureHandler handler);
// Removes owner's handler, if any.
void SGRemoveCallbackFailureHandler(const void* owner);

// Whether a handler took the failure. A handler that throws takes nothing.
bool SGTakeCallbackFailure(const std::exception& failure);

// Whether one of the engine's guarded callbacks is running: the program's
// own code, called by the engine, as opposed to a caller driving the engine
// from outside (a test setting up its rows).
bool SGInGuardedCallback();

// Counts a guarded callback while it runs.
class SGGuardedCallbackScope {
public:
    SGGuardedCallbackScope();
    ~SGGuardedCallbackScope();
    SGGuardedCallbackScope(const SGGuardedCallbackScope&) = delete;
    SGGuardedCallbackScope& operator=(const SGGuardedCallbackScope&) = delete;
};

// Runs call, where a failure a handler takes ends; returns whether call ran
// to its end.
template <class Call>
bool SGGuardedCallback(Call&& call)
{
    try {
        const SGGuardedCallbackScope running;
        call();
        return true;
    } catch (const std::exception& failure) {
        if (!SGTakeCallbackFailure(failure)) {
            throw;
        }
        return false;
    }
}

}  // namespace sg
