#pragma once

#include <initializer_list>

#include "actions/ExtraAction.h"
#include "actions/SGFiniteTimeAction.h"

namespace sg {

// Builds a two-action composite (a sequence or a spawn) from a list by
// nesting pairs from the left, ((a, b), c), up to the first null. Null when
// the first action is null; a single action is paired with an empty one.
template <typename Pair>
Pair* sgNestActionPairs(std::initializer_list<SGFiniteTimeAction*> actions)
{
    SGFiniteTimeAction* first = actions.size() > 0 ? *actions.begin() : nullptr;
    if (first == nullptr) {
        return nullptr;
    }
    Pair* result = nullptr;
    for (auto it = actions.begin() + 1; it != actions.end() && *it != nullptr; ++it) {
        result = Pair::createWithTwoActions(result != nullptr ? result : first, *it);
    }
    return result != nullptr ? result : Pair::createWithTwoActions(first, ExtraAction::create());
}

}  // namespace sg
