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

// The keys a status list's row is sorted by. Every order below is strict:
// rows its keys do not separate go by their id.
struct RowOrderKeys {
    std::string_view title;
    // The row's figure: a reputation, or the turn it began.
    int value = 0;
    // The row's kind or type number.
    int type = 0;
    int jumps = 0;
    int distance = 0;
    int id = 0;
};

// Type ascending.
bool compareRowsByType(const RowOrderKeys& a, const RowOrderKeys& b);
// Value highest first, or lowest first.
bool compareRowsByValueDescending(const RowOrderKeys& a, const RowOrderKeys& b);
bool compareRowsByValueAscending(const RowOrderKeys& a, const RowOrderKeys& b);
// Fewest jumps, then the shortest distance, then the higher type.
bool compareRowsByDistance(const RowOrderKeys& a, const RowOrderKeys& b);
// Titles in name order.
bool compareRowsByTitle(const RowOrderKeys& a, const RowOrderKeys& b);
// Oldest value (turn) first, then the higher type.
bool compareRowsByTime(const RowOrderKeys& a, const RowOrderKeys& b);
