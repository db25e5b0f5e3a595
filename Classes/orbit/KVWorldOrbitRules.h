#pragma once

#include <cstdio>
#include <string>

// Values the orbit screen's parts share.
namespace orbitrules {

constexpr int kWilderness = 9;
constexpr int kOrbitalStation = 10;

// A message with one number.
inline std::string formatInt(const char* format, int value)
{
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace orbitrules
