#pragma once

#include <string>

#include "rules/KVTextFormat.h"

// Values the orbit screen's parts share.
namespace orbitrules {

constexpr int kWilderness = 9;
constexpr int kOrbitalStation = 10;

// A message with one number.
__attribute__((format(printf, 1, 2))) inline std::string formatInt(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

}  // namespace orbitrules
