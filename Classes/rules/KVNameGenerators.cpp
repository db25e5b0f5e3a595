/*
 * Draws names and face ids for generated people from fixed lists. A draw takes the next random
 * value modulo the length of the chosen list, so both the lengths and the order of the lists
 * decide what a seeded run produces. The arguments choose the list; for family names outside the
 * xeno factions a coin flip has a say too. Names are returned as pointers to literals, so callers
 * need not copy or free them.
 */
#include "rules/KVNameGenerators.h"

#include <cstddef>
#include <iterator>

#include "rules/KVRandom.h"

namespace {

const char* const kFemaleGiven[] = {
#include "rules/names/female_given.inc"
};
const char* const kMaleGiven[] = {
#include "rules/names/male_given.inc"
};
const char* const kCommonFamily[] = {
#include "rules/names/common_family.inc"
};
const char* const kFaction1[] = {
#include "rules/names/family_faction_1.inc"
};
const char* const kFaction2[] = {
#include "rules/names/family_faction_2.inc"
};
const char* const kFaction3[] = {
#include "rules/names/family_faction_3.inc"
};
const char* const kFaction4[] = {
#include "rules/names/family_faction_4.inc"
};
const char* const kFaction5[] = {
#include "rules/names/family_faction_5.inc"
};
const char* const kFaction6[] = {
#include "rules/names/family_faction_6.inc"
};
const char* const kFaction7[] = {
#include "rules/names/family_faction_7.inc"
};
const char* const kFaction8[] = {
#include "rules/names/family_faction_8.inc"
};
const char* const kFaction9[] = {
#include "rules/names/family_faction_9.inc"
};
const char* const kRidezeXeno[] = {
#include "rules/names/xeno_rideze.inc"
};
const char* const kDuvoriXeno[] = {
#include "rules/names/xeno_duvori.inc"
};

// Pins the list lengths, since one entry more or less would change the modulus and with it the
// names a seeded run draws.
static_assert(std::size(kFemaleGiven) == 255 && std::size(kMaleGiven) == 248 && std::size(kCommonFamily) == 248);
static_assert(std::size(kRidezeXeno) == 13 && std::size(kDuvoriXeno) == 13);

struct NameList {
    const char* const* names;
    int count;
};

// Takes the length from the array's type, so a list and its count cannot disagree.
template <size_t N>
constexpr NameList listOf(const char* const (&names)[N])
{
    return {names, static_cast<int>(N)};
}

// Index is the faction id minus 1: faction 3 uses index 2.
const NameList kFactionLists[9] = {listOf(kFaction1), listOf(kFaction2), listOf(kFaction3),
                                   listOf(kFaction4), listOf(kFaction5), listOf(kFaction6),
                                   listOf(kFaction7), listOf(kFaction8), listOf(kFaction9)};

// One step; the entry at value mod n.
const char* pick(const NameList& list)
{
    return list.names[nextRandomValue() % list.count];
}

// Face ids have gaps, so the draw picks an index and not an id. No id stands in both the female
// and the male list.
const int kFacesFemale[] = {3, 7, 8, 11, 13, 14, 23, 24, 25, 26, 27, 28, 31, 35,
                            40, 41, 50, 54, 55, 57, 59, 61, 63, 64, 66, 74, 75, 76};
const int kFacesMale[] = {1, 2, 4, 6, 12, 17, 18, 19, 20, 21, 22, 39, 43, 44, 45, 46, 51,
                          52, 53, 56, 58, 60, 62, 65, 67, 68, 69, 70, 71, 72, 73, 77, 78, 79};
const int kSpecialFacesFemale[] = {5402, 5403, 5405};
const int kSpecialFacesMale[] = {5400, 5401, 5404};

template <size_t N>
int pickFace(const int (&faces)[N])
{
    return faces[nextRandomValue() % static_cast<int>(N)];
}

}  // namespace

const char* randomHumanName(int flag)
{
    if (flag == 0) {
        return pick(listOf(kFemaleGiven));
    }
    if (flag == 1) {
        return pick(listOf(kMaleGiven));
    }
    // Returns without touching the generator, so a wrong flag does not shift later draws.
    return "ERROR";
}

const char* randomFamilyName(int factionId)
{
    if (factionId == 50) {
        return pick(listOf(kRidezeXeno));
    }
    if (factionId == 51) {
        return pick(listOf(kDuvoriXeno));
    }
    // The coin is flipped before the faction is tested, so factions without a house list spend it
    // as well. Testing the faction first would skip that step and change every later draw of a
    // seeded run. Faction 12 always ends at the common list, faction 3 only when the coin says so.
    const bool houseName = coinFlip();
    if (houseName && factionId >= 1 && factionId <= 9) {
        return pick(kFactionLists[factionId - 1]);
    }
    return pick(listOf(kCommonFamily));
}

int randomContactFaceId(bool isMale, int contactType)
{
    // These two contact types draw from three faces per sex, kept apart from the ordinary ones.
    if (contactType == 18 || contactType == 51) {
        return isMale ? pickFace(kSpecialFacesMale) : pickFace(kSpecialFacesFemale);
    }
    return isMale ? pickFace(kFacesMale) : pickFace(kFacesFemale);
}
