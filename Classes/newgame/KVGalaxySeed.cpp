/*
 * Reads, checks and writes the seed text that lets a galaxy be generated again. checkGalaxySeed
 * splits the text at its hyphens, reads the numbers and compares them with the limits of the named
 * version, and seedCheckMessage turns its verdict into words. formatGalaxySeed writes the form
 * that the check reads back, and drawGalaxySeedNumber supplies the number for a new seed.
 */
#include "newgame/KVGalaxySeed.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "rules/KVRules.h"

namespace {

// Empty pieces are dropped, so doubled, leading or trailing hyphens do not count: "kv--v01-40"
// gives the three parts kv, v01 and 40.
std::vector<std::string> splitParts(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '-') {
            if (!part.empty()) {
                parts.push_back(part);
                part.clear();
            }
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

// Leading white space, an optional sign, digits up to the first other
// character; no digits reads 0. Values beyond 32 bits keep their low 32 bits,
// so an overlong number is still one fixed seed.
int readDecimal(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned, because its overflow is defined to wrap: "4294967297" reads as 1.
    uint32_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = value * 10U + static_cast<uint32_t>(text[i] - '0');
    }
    if (negative) {
        value = 0U - value;
    }
    return static_cast<int>(value);
}

}  // namespace

// Any version other than 2 gets the version 1 limit of 40.
int maxQuadrantCountFor(int version) { return version == 2 ? kMaxQuadrantCountV2 : kMaxQuadrantCountV1; }

KVSeedCheck checkGalaxySeed(const std::string& text, KVGalaxySeed& seed)
{
    if (text.size() > static_cast<std::size_t>(kGalaxySeedMaxLength)) {
        return KVSeedCheck::TooLong;
    }
    // The first failing test decides: "kv" alone is MissingParts, while "kv-v03" is BadVersion
    // although it is short as well.
    const std::vector<std::string> parts = splitParts(text);
    if (parts.empty() || parts[0] != "kv") {
        // An empty text has no prefix either, but reads as missing parts.
        return parts.empty() ? KVSeedCheck::MissingParts : KVSeedCheck::BadFormat;
    }
    if (parts.size() < 2) {
        return KVSeedCheck::MissingParts;
    }
    if (parts[1] == "v01") {
        seed.version = 1;
    } else if (parts[1] == "v02") {
        seed.version = 2;
    } else {
        return KVSeedCheck::BadVersion;
    }
    if (parts.size() < 5) {
        return KVSeedCheck::MissingParts;
    }
    // The fields are filled before the ranges are tested, so seed is to be used only on Valid.
    // "kv-v01-41-5-7" is refused for its count, "kv-v02-41-5-7" passes. The number has no range
    // test, and parts after the fifth are ignored.
    seed.quadrantCount = readDecimal(parts[2]);
    seed.density = readDecimal(parts[3]);
    seed.number = readDecimal(parts[4]);
    if (seed.quadrantCount < kMinQuadrantCount || seed.quadrantCount > maxQuadrantCountFor(seed.version)) {
        return KVSeedCheck::BadQuadCount;
    }
    if (seed.density < kMinDensity || seed.density > kMaxDensity) {
        return KVSeedCheck::BadDensity;
    }
    return KVSeedCheck::Valid;
}

const char* seedCheckMessage(KVSeedCheck check, bool validatingOnly)
{
    switch (check) {
    case KVSeedCheck::Valid:
        return nullptr;
    case KVSeedCheck::TooLong:
        return "Invalid Seed Size.";
    case KVSeedCheck::BadFormat:
        return "Invalid Seed Format.";
    case KVSeedCheck::BadVersion:
        return "Invalid Seed Version.";
    case KVSeedCheck::MissingParts:
        return validatingOnly ? "Invalid seed string." : nullptr;
    case KVSeedCheck::BadQuadCount:
        return "Invalid Quad Count.";
    case KVSeedCheck::BadDensity:
        return "Invalid Density.";
    }
    return nullptr;
}

std::string formatGalaxySeed(int version, int quadrantCount, int density, int number)
{
    // The fixed "v0" suits one-digit versions: 2, 50, 7 and 123 give "kv-v02-50-7-123".
    return "kv-v0" + std::to_string(version) + "-" + std::to_string(quadrantCount) + "-" + std::to_string(density) +
           "-" + std::to_string(number);
}

int drawGalaxySeedNumber()
{
    // Drawn from the last digit to the first; the first is 0 or 1.
    int digits[9];
    for (int i = 8; i >= 1; --i) {
        digits[i] = randomBelow(10);
    }
    digits[0] = randomBelow(2);
    int number = 0;
    for (int d : digits) {
        // Digits 1, 0, 4 build up as 1, 10, 104; the largest result, 199,999,999, fits an int.
        number = number * 10 + d;
    }
    return number;
}
