#include "rules/KVCaptainLooks.h"

#include <algorithm>
#include <cstdlib>
#include <string>

KVCaptainLooks parseCaptainLooks(const std::string& text)
{
    KVCaptainLooks looks;
    if (text.empty()) {
        looks.shown = false;
        return looks;
    }
    // The six numbers: runs of "-" separate them, leading ones are skipped.
    std::array<int, 6> numbers{};
    std::size_t at = 0;
    for (int& number : numbers) {
        while (at < text.size() && text[at] == '-') {
            ++at;
        }
        const std::size_t end = std::min(text.find('-', at), text.size());
        if (at == end) {
            return looks;
        }
        number = std::atoi(text.substr(at, end - at).c_str());
        at = end;
    }
    // Then one "-" before each weapon's name. A captain without a weapon is
    // written with empty names, which must not cost the numbers their looks.
    if (at >= text.size()) {
        return looks;
    }
    const std::string names = text.substr(at + 1);
    const std::size_t split = names.find('-');
    looks.numbers = numbers;
    looks.weapon1 = names.substr(0, split);
    if (split != std::string::npos) {
        const std::string rest = names.substr(split + 1);
        looks.weapon2 = rest.substr(0, rest.find('-'));
    }
    return looks;
}
