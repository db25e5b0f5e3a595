/*
 * Recognises version-2 map seeds by splitting the seed text at its dashes.
 */
#include "models/profile/KVEMapModel.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kLongestSeed = 24;

// Empty parts are dropped, so "kv--v02-7" gives "kv", "v02" and "7". The views point into text,
// which must outlive them.
std::vector<std::string_view> nonEmptyParts(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (end > start) {
            parts.push_back(text.substr(start, end - start));
        }
        // At the last part end is text.size(), so start passes it and the loop ends.
        start = end + 1;
    }
    return parts;
}

}  // namespace

bool KVEMapModel::isSeedVersion2() const
{
    if (m_mapSeed.size() > kLongestSeed) {
        return false;
    }
    const std::vector<std::string_view> parts = nonEmptyParts(m_mapSeed, '-');
    if (!parts.empty() && parts[0] != "kv") {
        return false;
    }
    return parts.size() >= 2 && parts[1] == "v02";
}
