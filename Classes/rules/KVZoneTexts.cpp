/*
 * Turns the numeric kinds and ratings of zones and planets into display words, and zone types into
 * map mark image names. Each lookup hands its number to one of two bounds-checked helpers: fromOne
 * for kinds numbered from 1, fromZero for ratings where 0 has a word of its own. The helpers take
 * the valid range from the table's length, so adding or removing an entry moves the accepted range
 * with it. The results are string literals, not to be freed; a number outside the table gives the
 * fallback word, never null.
 */
#include "rules/KVZoneTexts.h"

#include <cstddef>

namespace {

// N is deduced from the array reference, so a plain pointer would not compile here. With 11
// entries, 0..10 are valid, and -1 or 11 gives the fallback.
template <size_t N>
const char* fromZero(const char* const (&table)[N], int value, const char* fallback)
{
    return value >= 0 && value < static_cast<int>(N) ? table[value] : fallback;
}

// Value 1 sits in slot 0: with 12 planet kinds, 12 reads slot 11, while 0 and 13 give the
// fallback.
template <size_t N>
const char* fromOne(const char* const (&table)[N], int value, const char* fallback)
{
    return value >= 1 && value <= static_cast<int>(N) ? table[value - 1] : fallback;
}

const char* const kZoneTypes[] = {"Population", "Farming", "Mining", "Refinery", "Industrial",
                                  "High Tech Industrial", "Luxury Population", "Tradeway", "Wilderness",
                                  "Orbital Station"};
// Runs parallel to kZoneTypes: one zone type picks the same slot in both, so a new or moved type
// must change both lists.
const char* const kZoneMapMarks[] = {"mapmark_zone_pop.png", "mapmark_zone_farming.png",
                                     "mapmark_zone_mining.png", "mapmark_zone_refinery.png",
                                     "mapmark_zone_industrial.png", "mapmark_zone_hightech.png",
                                     "mapmark_zone_luxpop.png", "mapmark_zone_tradeway.png",
                                     "mapmark_zone_wild.png", "mapmark_zone_orbital.png"};

// Twelve kinds share seven words, so a word cannot be turned back into its number: 2 and 3 both
// read Desert World.
const char* const kPlanetTypes[] = {"Ice World", "Desert World", "Desert World", "Garden World",
                                    "Garden World", "Oceanic World", "Oceanic World", "Jungle World",
                                    "Jungle World", "Radiation World", "Radiation World", "Molten World"};
const char* const kPlanetSizes[] = {"Tiny", "Small", "Standard", "Large", "Huge"};
const char* const kPlanetAtmospheres[] = {"Hard Vacuum", "Vacuum", "Thin", "Very Thin", "Standard",
                                          "Standard", "Dense", "Very Dense", "Ultra Dense", "Extreme"};
const char* const kPlanetDangers[] = {"Very Safe", "Safe", "Harmless", "Benign", "Normal", "Tainted",
                                      "Hazardous", "Toxic", "Corrosive", "Deadly", "Insidious"};

// From here down to kRichness the tables hold 11 entries for ratings 0..10; dropping one would
// shift the words after it and make rating 10 read ERROR.
const char* const kPopulation[] = {"Uninhabited", "Frontier Camp", "Camp", "Small Settlement", "Settlement",
                                   "Outpost", "Large Outpost", "Small City", "Large City", "Dense Urban",
                                   "Massive Urban"};
const char* const kGovernment[] = {"None", "Very Weak", "Weak", "Basic", "Average", "Strong", "Powerful",
                                   "Ever Present", "Police State", "Surveillance State", "Totalitarian"};
const char* const kMilitary[] = {"None", "Very Weak", "Weak", "Basic", "Average", "Standing FDF",
                                 "Large FDF", "Powerful FDF", "Massive FDF", "System Wide", "Quadrant Wide"};
const char* const kSpice[] = {"None", "Spice Trader", "Spice Tent", "Spice Tents", "Spice Den", "Spice Dens",
                              "Spice Hall", "Spice Halls", "Spice District", "Spice Districts", "Spice Capital"};
const char* const kStarport[] = {"None", "Primitive", "Frontier", "Poor", "Standard", "Good", "Great",
                                 "Excellent", "Superior", "Outstanding", "Legendary"};
const char* const kTradeLaw[] = {"None", "Almost None", "Very Low", "Low", "Moderate", "High", "Very High",
                                 "Restrictive", "Very Restrictive", "Extreme", "Ridiculous"};
const char* const kExploration[] = {"Empty", "Boring", "Looted", "Scavenged", "Common", "Average",
                                    "Above Average", "Uncommon", "Rich", "Very Rich", "Ultra Rich"};
const char* const kRichness[] = {"Empty", "Barren", "Looted", "Scavenged", "Scattered", "Average", "Dense",
                                 "Plentiful", "Rich", "Abundant", "Legendary"};
// Indexed by half the economy rating: 15 slots cover 0..29, and the repeated last word serves
// ratings 24..29.
const char* const kEconomy[] = {"None", "Awful", "Poor", "Below Average", "Average", "Above Average",
                                "Strong", "Very Strong", "Superior", "Outstanding", "Exceptional", "Famous",
                                "Legendary", "Legendary", "Legendary"};
const char* const kZoneDangers[] = {"Friendly", "Very safe", "Safe", "Benign", "Calm", "Rugged",
                                    "Unforgiving", "Risky", "Hazardous", "Dangerous", "Hostile", "Toxic",
                                    "Deadly", "Suicidal", "Legendary", "Radioactive"};

}  // namespace

const char* zoneTypeName(int zoneType)
{
    return fromOne(kZoneTypes, zoneType, "Error");
}

const char* zoneTypeMapMark(int zoneType)
{
    return fromOne(kZoneMapMarks, zoneType, "Error");
}

const char* planetTypeName(int planetType)
{
    return fromOne(kPlanetTypes, planetType, "ERROR");
}

const char* planetSizeName(int size)
{
    return fromOne(kPlanetSizes, size, "ERROR");
}

const char* planetAtmosphereName(int atmosphere)
{
    return fromOne(kPlanetAtmospheres, atmosphere, "ERROR");
}

// Unlike the other planet lookups this one counts from zero: danger 0 is Very Safe, whereas type,
// size or atmosphere 0 gives ERROR.
const char* planetDangerName(int danger)
{
    return fromZero(kPlanetDangers, danger, "ERROR");
}

const char* zonePopulationName(int rating)
{
    return fromZero(kPopulation, rating, "ERROR");
}

const char* zoneGovernmentName(int rating)
{
    return fromZero(kGovernment, rating, "ERROR");
}

const char* zoneMilitaryName(int rating)
{
    return fromZero(kMilitary, rating, "ERROR");
}

const char* zoneSpiceName(int rating)
{
    return fromZero(kSpice, rating, "ERROR");
}

const char* zoneStarportName(int rating)
{
    return fromZero(kStarport, rating, "ERROR");
}

const char* zoneTradeLawName(int rating)
{
    return fromZero(kTradeLaw, rating, "ERROR");
}

const char* zoneExplorationName(int rating)
{
    return fromZero(kExploration, rating, "ERROR");
}

const char* zoneRichnessName(int rating)
{
    return fromZero(kRichness, rating, "ERROR");
}

// Ratings 6 and 7 both halve to slot 3, Below Average; 29 gives slot 14, the last, and 30 gives
// slot 15, which is ERROR.
const char* zoneEconomyName(int econRating)
{
    // Integer division truncates towards zero, so -1 still reads as 0.
    return fromZero(kEconomy, econRating / 2, "ERROR");
}

const char* zoneDangerName(int danger)
{
    // Tested apart from the table because 23 lies past its end; 16..22 still fall through to
    // ERROR.
    if (danger == 23) {
        return "Hell world";
    }
    return fromZero(kZoneDangers, danger, "ERROR");
}
