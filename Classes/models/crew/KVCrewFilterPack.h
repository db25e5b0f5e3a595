#pragma once

#include <functional>
#include <vector>

// The crew lists keep their filter selection in one GameState row as a
// decimal number: "1" followed by two digits per code ("1" "05" "10" is
// 10510). The row is a signed 32-bit integer, so it holds four codes.

// How many codes one stored value holds.
constexpr int kCrewFilterPackLimit = 4;

// The stored value of the codes in their order; 0 for none (no row is kept)
// and -1 when there are more than the row holds or a code is not 1..99.
int packCrewFilters(const std::vector<int>& codes);

// The codes of a stored value, the last pair first (10510 gives 10, then 5),
// as they are taken off the number two digits at a time. A value of 0
// or below, one without the leading mark, a code outside 1..99, a repeated
// code or one the list does not know (isKnown false) gives no filter at all.
std::vector<int> unpackCrewFilters(int packed, const std::function<bool(int)>& isKnown);
