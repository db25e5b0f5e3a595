#pragma once

#include <string_view>

// The order of names in the game's sorted lists: byte by byte as signed
// characters, as the lists have always sorted.

// The first differing byte over the shorter name: below 0 when a's is lower,
// above 0 when higher, 0 when one name starts the other.
int firstNameDifference(std::string_view a, std::string_view b);

// The full order: the first difference, then the shorter name first; 0 only
// for equal names.
int compareNames(std::string_view a, std::string_view b);

// The name order of the status lists' rows (contacts, missions, factions,
// rumours): whether row a goes before row b. The names as compareNames
// orders them (each read up to its first zero byte), then the lower id, so
// that two different rows never compare equal.
bool compareRowsByName(std::string_view nameA, int idA, std::string_view nameB, int idB);
