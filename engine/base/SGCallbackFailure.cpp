/*
 * Keeps the list of failure handlers, one per owner, and asks them in turn whether they take a
 * failure caught around a callback. A separate counter, raised and lowered by the scope objects,
 * tells whether such a callback is running.
 */
#include "base/SGCallbackFailure.h"

#include <utility>
#include <vector>

namespace sg {

namespace {

struct OwnedHandler {
    const void* owner;
    SGCallbackFailureHandler handler;
};

std::vector<OwnedHandler>& handlers()
{
    static std::vector<OwnedHandler> list;
    return list;
}

// A count rather than a flag, since one guarded callback may run inside another.
int callbacksRunning = 0;

}  // namespace

SGGuardedCallbackScope::SGGuardedCallbackScope() { ++callbacksRunning; }

SGGuardedCallbackScope::~SGGuardedCallbackScope() { --callbacksRunning; }

bool SGInGuardedCallback() { return callbacksRunning > 0; }

void SGAddCallbackFailureHandler(const void* owner, SGCallbackFailureHandler handler)
{
    // Removing first keeps one entry per owner and moves a replaced handler to the latest place;
    // an empty handler just removes.
    SGRemoveCallbackFailureHandler(owner);
    if (handler) {
        handlers().push_back({owner, std::move(handler)});
    }
}

void SGRemoveCallbackFailureHandler(const void* owner)
{
    std::vector<OwnedHandler>& list = handlers();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->owner == owner) {
            list.erase(it);
            return;
        }
    }
}

bool SGTakeCallbackFailure(const std::exception& failure)
{
    // A copy: a handler may add or remove handlers while it runs.
    const std::vector<OwnedHandler> asked = handlers();
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        try {
            if (it->handler(failure)) {
                return true;
            }
        } catch (...) {
        }
    }
    return false;
}

}  // namespace sg
