/*
 * Trims spaces and tabs from both ends of a name and leaves those between its words.
 */
#include "rules/KVKeptName.h"

std::string keptName(std::string_view typed)
{
    constexpr std::string_view kBlanks = " \t";
    const size_t first = typed.find_first_not_of(kBlanks);
    // Empty or all-blank text ends here; substr would throw if it started at npos.
    if (first == std::string_view::npos) {
        return std::string();
    }
    const size_t last = typed.find_last_not_of(kBlanks);
    return std::string(typed.substr(first, last - first + 1));
}
