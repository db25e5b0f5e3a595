#pragma once

#include <algorithm>
#include <initializer_list>

// Small tests on codes that the model rules ask again and again.
namespace kve {

inline bool oneOf(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

inline bool inRange(int value, int first, int last) { return value >= first && value <= last; }

}  // namespace kve
