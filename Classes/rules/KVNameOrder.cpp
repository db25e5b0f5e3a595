/*
 * Compares names and list rows for sorting. Names are compared byte by byte and then by length;
 * the row orders compare their keys in turn and fall back to the lower id. A row compared with
 * itself gives false in each of them, as std::sort requires.
 */
#include "rules/KVNameOrder.h"

#include <algorithm>

int firstNameDifference(std::string_view a, std::string_view b)
{
    const std::size_t shorter = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < shorter; ++i) {
        // Fixes the signedness, which differs between platforms for plain char. Byte 0xC3 counts
        // as -61 and so sorts before "A", which is 65.
        const auto ca = static_cast<signed char>(a[i]);
        const auto cb = static_cast<signed char>(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return 0;
}

int compareNames(std::string_view a, std::string_view b)
{
    if (const int d = firstNameDifference(a, b); d != 0) {
        return d;
    }
    // Reached when one name starts the other: "Ann" goes before "Anna".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool compareRowsByName(std::string_view nameA, int idA, std::string_view nameB, int idB)
{
    // Without a zero byte find gives npos, and substr then keeps the whole name.
    nameA = nameA.substr(0, nameA.find('\0'));
    nameB = nameB.substr(0, nameB.find('\0'));
    if (const int d = compareNames(nameA, nameB); d != 0) {
        return d < 0;
    }
    return idA < idB;
}

bool compareRowsByType(const RowOrderKeys& a, const RowOrderKeys& b)
{
    return a.type != b.type ? a.type < b.type : a.id < b.id;
}

bool compareRowsByValueDescending(const RowOrderKeys& a, const RowOrderKeys& b)
{
    return a.value != b.value ? a.value > b.value : a.id < b.id;
}

bool compareRowsByValueAscending(const RowOrderKeys& a, const RowOrderKeys& b)
{
    return a.value != b.value ? a.value < b.value : a.id < b.id;
}

bool compareRowsByDistance(const RowOrderKeys& a, const RowOrderKeys& b)
{
    if (a.jumps != b.jumps) {
        return a.jumps < b.jumps;
    }
    if (a.distance != b.distance) {
        return a.distance < b.distance;
    }
    // Type runs the other way from the keys above: at equal jumps and distance, type 5 goes before
    // type 2.
    return a.type != b.type ? a.type > b.type : a.id < b.id;
}

bool compareRowsByTitle(const RowOrderKeys& a, const RowOrderKeys& b)
{
    return compareRowsByName(a.title, a.id, b.title, b.id);
}

bool compareRowsByTime(const RowOrderKeys& a, const RowOrderKeys& b)
{
    if (a.value != b.value) {
        return a.value < b.value;
    }
    return a.type != b.type ? a.type > b.type : a.id < b.id;
}
