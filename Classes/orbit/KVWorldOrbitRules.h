#pragma once

#include <string>

#include "rules/KVTextFormat.h"

// Values the orbit screen's parts share.
namespace orbitrules {

constexpr int kWilderness = 9;
constexpr int kOrbitalStation = 10;

// A message with one number.
inline std::string formatInt(const char* format, int value)
{
    return formatText(format, value);
}

}  // namespace orbitrules
