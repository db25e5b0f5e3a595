/*
 * Turns a filter selection into one integer and back. Both directions are all or nothing: one bad
 * code rejects the whole selection. Unpacking returns the codes in the reverse of the order they
 * were packed in.
 */
#include "models/crew/KVCrewFilterPack.h"

#include <algorithm>
#include <string>

int packCrewFilters(const std::vector<int>& codes)
{
    if (codes.empty()) {
        return 0;
    }
    if (static_cast<int>(codes.size()) > kCrewFilterPackLimit) {
        return -1;
    }
    int value = 1;
    for (int code : codes) {
        if (code < 1 || code > 99) {
            return -1;
        }
        // Codes 5 and 10 take the value from 1 to 105 to 10510; the leading 1 keeps the zero of a
        // first code below 10.
        value = value * 100 + code;
    }
    return value;
}

std::vector<int> unpackCrewFilters(int packed, const std::function<bool(int)>& isKnown)
{
    if (packed <= 1) {
        return {};
    }
    const std::string digits = std::to_string(packed);
    // One mark plus whole pairs makes an odd digit count, which keeps digits[i + 1] in the loop
    // within the string.
    if (digits.size() % 2 == 0 || digits[0] != '1' ||
        digits.size() > static_cast<size_t>(1 + 2 * kCrewFilterPackLimit)) {
        return {};
    }
    std::vector<int> codes;
    for (size_t i = 1; i + 1 < digits.size() + 1; i += 2) {
        const int code = (digits[i] - '0') * 10 + (digits[i + 1] - '0');
        const bool repeated = std::find(codes.begin(), codes.end(), code) != codes.end();
        if (code < 1 || repeated || (isKnown && !isKnown(code))) {
            return {};
        }
        codes.push_back(code);
    }
    // Read back from the low end: the last pair packed is the first code.
    std::reverse(codes.begin(), codes.end());
    return codes;
}
