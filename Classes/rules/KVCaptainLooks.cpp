#include "rules/KVCaptainLooks.h"

#include <cstdlib>
#include <vector>

KVCaptainLooks parseCaptainLooks(const std::string& text)
{
    KVCaptainLooks looks;
    if (text.empty()) {
        looks.shown = false;
        return looks;
    }
    std::vector<std::string> fields;
    std::string current;
    for (char c : text) {
        if (c != '-') {
            current += c;
        } else if (!current.empty()) {
            fields.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) {
        fields.push_back(current);
    }
    if (fields.size() < 7) {
        return looks;
    }
    for (std::size_t i = 0; i < looks.numbers.size(); ++i) {
        looks.numbers[i] = std::atoi(fields[i].c_str());
    }
    looks.weapon1 = fields[6];
    looks.weapon2 = fields.size() > 7 ? fields[7] : std::string();
    return looks;
}
