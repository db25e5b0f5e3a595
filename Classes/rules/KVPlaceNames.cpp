/*
 * Builds the names of quadrants, planets, settlements, stations and wilderness zones from a
 * running index and draws of the game generator. An index is first brought into its table's range
 * by reduceIndex(), and a negative one takes a fallback text. Planet names come straight from
 * their table, while the other kinds put the chosen base into a "%s" pattern through formatName().
 * Since randomBelow() advances one shared state, adding, dropping or reordering a draw changes
 * every later name and roll of the same seed.
 */
#include "rules/KVPlaceNames.h"

#include <iterator>
#include <string>

#include "base/SGString.h"
#include "rules/KVRandom.h"

namespace {

// The first 28 words serve both versions, as version 1 draws below 28 and version 2 below 37. New
// words therefore belong at the end, since inserting one earlier would shift the words that
// existing seeds draw. Belt and Spiral stand twice and so come up twice as often as the others.
const char* const kQuadrantWords[] = {
    "Rim",    "Reach",  "Expanse", "Cluster", "Loop",   "Run",      "Corridor", "Circle", "Drift", "Void",
    "Sector", "Frontier", "Spiral", "Divide", "Edge",   "Belt",     "Arm",      "Pillars", "Gambit", "Pass",
    "Nebula", "Abyss",  "Helix",   "Belt",    "Maelstrom", "Rift",  "Spiral",   "Quarter",
    // Version 2 only.
    "Ring", "Disk", "Fissure", "Gap", "Swathe", "Chaos", "Vortex", "Eddy", "Gyre",
};

const char* const kQuadrantPatternsV1[] = {
#include "rules/names/quadrant_patterns_v1.inc"
};
const char* const kQuadrantPatternsV2[] = {
#include "rules/names/quadrant_patterns_v2.inc"
};
const char* const kPlanetNamesV1[] = {
#include "rules/names/planet_names_v1.inc"
};
const char* const kPlanetNamesV2[] = {
#include "rules/names/planet_names_v2.inc"
};
const char* const kSettlementNames[] = {
#include "rules/names/settlement_names.inc"
};
// Slots 1..271; the station list has no slot 0.
const char* const kStationNames[] = {
#include "rules/names/station_names.inc"
};
const char* const kWildernessNames[] = {
#include "rules/names/wilderness_names.inc"
};

// The functions below pass their last slots and word counts as plain numbers, so these checks tie
// them to the tables. A table of 229 patterns goes with last slot 228, for example; if a list
// changes length, its assert and its number must change together.
static_assert(std::size(kQuadrantWords) == 37);
static_assert(std::size(kQuadrantPatternsV1) == 229 && std::size(kQuadrantPatternsV2) == 269);
static_assert(std::size(kPlanetNamesV1) == 372 && std::size(kPlanetNamesV2) == 451);
static_assert(std::size(kSettlementNames) == 272 && std::size(kStationNames) == 271);
static_assert(std::size(kWildernessNames) == 102);

const char* const kSettlementFallback = "Farholm";
const char* const kStationFallback = "Derelict Nine";

// An index past the last slot L becomes index mod L (not L + 1), so only L
// itself reaches the last slot; negative indexes are left for the fallback.
int reduceIndex(int index, int lastSlot)
{
    // With last slot 228, index 228 stays 228, 229 becomes 1 and 456 becomes 0.
    return index > lastSlot ? index % lastSlot : index;
}

// The pattern must hold exactly one %s, because the name is the only argument passed. Callers
// receive the engine string's own characters, so the pointer is good only as long as that string
// lives.
const char* formatName(const char* pattern, const char* name)
{
    return sg::SGString::createWithFormat(pattern, name)->getCString();
}

// Shared by both quadrant versions. The caller must pass a lastSlot that is the table's size minus
// one, and a word count no larger than kQuadrantWords, as neither is checked here.
const char* quadrantName(int index, const char* const* patterns, int lastSlot, int words)
{
    index = reduceIndex(index, lastSlot);
    // The word is drawn first and always, also for a negative index.
    const char* word = kQuadrantWords[randomBelow(words)];
    const char* pattern = index >= 0 ? patterns[index] : "Unknown %s";
    return formatName(pattern, word);
}

// Indexed directly by the first draw of makeGeneratedSettlementName(), where 0..18 select a
// pattern: a draw of 5 on base "Farholm" gives "Farholm Holding".
const char* const kSettlementPatterns[19] = {
    "New %s",     "%s Cross",   "%s City",  "%s Falls",   "%s Hive",    "%s Holding", "%s Heights",
    "%s Prime",   "%s Capital", "%s Bastion", "%s Haven", "%s Peak",    "%s Towers",  "Central %s",
    "%s Bastion", "%s Zone",    "%s North", "%s Landing", "%s Sector",
};

// The last three entries are bare, so 3 draws in 14 leave the station's base name as it is.
const char* const kStationPatterns[14] = {
    "New %s",  "%s Terminal", "%s Aeri", "%s Station", "%s Port", "%s Landing", "%s Haven",
    "%s Prima", "%s Orb",     "%s Docks", "%s Precinct", "%s",    "%s",         "%s",
};

// Rows by planet type 1..12, nine patterns each.
const char* const kWildernessPatterns[12][9] = {
    {"%s Tundra", "%s Ice Wastes", "%s Crater", "%s Spires", "%s Glacier", "%s Trench", "%s Ice Sea", "%s Flats",
     "%s Canyon"},
    {"%s Flats", "%s Dunes", "%s Mesa", "%s Basin", "%s Valley", "%s Hills", "%s Steppes", "%s Plateau", "%s Sands"},
    {"%s Flats", "%s Dunes", "%s Mesa", "%s Basin", "%s Valley", "%s Hills", "%s Steppes", "%s Plateau", "%s Sands"},
    {"%s Forest", "%s Valley", "%s Geysers", "%s Basin", "%s Moor", "%s Hills", "%s Glades", "%s Marshes",
     "%s Lake"},
    {"%s Forest", "%s Valley", "%s Geysers", "%s Basin", "%s Moor", "%s Hills", "%s Glades", "%s Marshes",
     "%s Lake"},
    {"%s Cove", "%s Shores", "%s Geysers", "%s Trench", "%s Beach", "%s Delta", "%s Sands", "%s Shoals",
     "%s Islands"},
    {"%s Cove", "%s Shores", "%s Geysers", "%s Trench", "%s Beach", "%s Delta", "%s Sands", "%s Shoals",
     "%s Islands"},
    {"%s Jungles", "%s Swamps", "%s Moors", "%s Basin", "%s Tropics", "%s Floodplain", "%s Tangle", "%s Morass",
     "%s Peak"},
    {"%s Jungles", "%s Swamps", "%s Moors", "%s Basin", "%s Tropics", "%s Floodplain", "%s Tangle", "%s Morass",
     "%s Peak"},
    {"%s Mire", "%s Moor", "%s Wastes", "%s Skull Plains", "%s Trench", "%s Rift", "%s Abyss", "%s Fissure",
     "%s Craters"},
    {"%s Mire", "%s Moor", "%s Wastes", "%s Skull Plains", "%s Trench", "%s Rift", "%s Abyss", "%s Fissure",
     "%s Craters"},
    {"%s Bluffs", "%s Cliffs", "%s Volcano", "%s Ridge", "%s Rift", "%s Breach", "%s Trench", "%s Peak",
     "%s Geysers"},
};

// Costs one draw. It is the last resort for a settlement whose faction has no pattern set of its
// own.
const char* otherFactionPattern()
{
    static const char* const kPatterns[5] = {"%s Gate", "%s Cen", "%s Feif", "%s Fastness", "%s Berg"};
    return kPatterns[randomBelow(5)];
}

}  // namespace

const char* makeGeneratedQuadrantName(int index)
{
    return quadrantName(index, kQuadrantPatternsV1, 228, 28);
}

const char* makeGeneratedQuadrantNameV2(int index)
{
    return quadrantName(index, kQuadrantPatternsV2, 268, 37);
}

const char* makeGeneratedPlanetName(int index)
{
    // The result is a pointer into the table or a literal, so no engine string is made here.
    index = reduceIndex(index, 371);
    return index >= 0 ? kPlanetNamesV1[index] : "Unnamed System";
}

const char* makeGeneratedPlanetNameV2(int index)
{
    index = reduceIndex(index, 450);
    return index >= 0 ? kPlanetNamesV2[index] : "Unnamed System";
}

const char* makeGeneratedSettlementName(int index, int factionId)
{
    index = reduceIndex(index, 271);
    const char* base = index >= 0 ? kSettlementNames[index] : kSettlementFallback;
    // Splits 28 outcomes: 0..18 take a common pattern, 25..27 keep the bare name, and the six
    // values 19..24 go on to the patterns that depend on the faction.
    const int first = randomBelow(28);
    if (first <= 18) {
        return formatName(kSettlementPatterns[first], base);
    }
    if (first >= 25) {
        return formatName("%s", base);
    }
    if (factionId >= 1 && factionId <= 3) {
        switch (randomBelow(3)) {
            case 0:
                return formatName("%s Core", base);
            case 1:
                return formatName("%s Annex", base);
            default:
                // Leaves only this inner switch, so one outcome in three goes on to the second
                // draw below.
                break;
        }
        switch (randomBelow(6)) {
            case 0:
                return formatName("%s Ward", base);
            case 1:
                return formatName("%s Union", base);
            case 2:
                return formatName("%s Combine", base);
            case 3:
                // The third and fourth draws are spent only on numbered names. A draw of 6 gives
                // "G-07" here, and the next case, with its extra zero, would give "B-007".
                return sg::SGString::createWithFormat("%s G-%02d", base, randomBelow(29) + 1)->getCString();
            case 4:
                return sg::SGString::createWithFormat("%s B-0%02d", base, randomBelow(29) + 1)->getCString();
            default:
                return formatName("%s Complex", base);
        }
    }
    // The order of the two tests matters: only faction 6 spends the draw out of 100, and 0..23
    // make a fortress. From 24 up it falls through to the general patterns with one more draw.
    if (factionId == 6 && randomBelow(100) < 24) {
        return formatName("%s Fortress", base);
    }
    return formatName(otherFactionPattern(), base);
}

const char* makeGeneratedStationName(int index)
{
    index = reduceIndex(index, 271);
    // The table starts at station 1, hence the shift by one: index 1 reads slot 0 and 271 reads
    // slot 270. Index 0 takes the fallback along with the negative ones.
    const char* base = index >= 1 ? kStationNames[index - 1] : kStationFallback;
    return formatName(kStationPatterns[randomBelow(14)], base);
}

const char* makeGeneratedZoneName(int index, int planetType)
{
    index = reduceIndex(index, 101);
    const char* base = index >= 0 ? kWildernessNames[index] : "Nameless";
    // Must come before the row lookup, which has rows for types 1..12 only.
    if (planetType < 1 || planetType > 12) {
        return formatName("%s Wilds", base);
    }
    return formatName(kWildernessPatterns[planetType - 1][randomBelow(9)], base);
}
