#pragma once

#include <string>

// The galaxy seed text "kv-v0<version>-<quadrants>-<density>-<number>": what
// a shared seed names and how it is checked.

struct KVGalaxySeed {
    int version = 0;
    int quadrantCount = 0;
    int density = 0;
    int number = 0;
};

enum class KVSeedCheck {
    Valid,
    TooLong,        // "Invalid Seed Size."
    BadFormat,      // "Invalid Seed Format."
    BadVersion,     // "Invalid Seed Version."
    MissingParts,   // silent when generating; "Invalid seed string." when only checking
    BadQuadCount,   // "Invalid Quad Count."
    BadDensity,     // "Invalid Density."
};

constexpr int kGalaxySeedMaxLength = 24;
constexpr int kMinQuadrantCount = 12;
constexpr int kMaxQuadrantCountV1 = 40;
constexpr int kMaxQuadrantCountV2 = 70;
constexpr int kMinDensity = 2;
constexpr int kMaxDensity = 14;

// The largest quadrant count a generator version allows.
int maxQuadrantCountFor(int version);

// Checks the text in the order size, prefix, version, parts, quadrant count,
// density; fills seed with what it read (when valid, all of it).
KVSeedCheck checkGalaxySeed(const std::string& text, KVGalaxySeed& seed);

// The refusal message of a check; null for Valid, and for MissingParts unless
// the caller only validates.
const char* seedCheckMessage(KVSeedCheck check, bool validatingOnly);

// The seed text as the generators store it, without leading zeros.
std::string formatGalaxySeed(int version, int quadrantCount, int density, int number);

// A fresh nine-digit number from the game's generator: 0..199,999,999.
int drawGalaxySeedNumber();
