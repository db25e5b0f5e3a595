#pragma once

#include <string>

#include "rules/KVTextFormat.h"

// Values the orbit screen's parts share.
namespace orbitrules {

constexpr int kWilderness = 9;
constexpr int kOrbitalStation = 10;

}  // namespace orbitrules
