#pragma once

#include <string>

namespace kvemodels {

// A planet renamed after maps were shipped keeps its old name in the files;
// every planet row shows the current one.
inline std::string displayedPlanetName(const std::string& stored)
{
    return stored == "Shylock" ? std::string("Syrko") : stored;
}

}  // namespace kvemodels
