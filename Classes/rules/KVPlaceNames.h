#pragma once

// Names of the places of a generated galaxy. The galaxy generators keep one
// running index per kind of place and pass it here; the draws each generator
// makes (their number, bounds and order) are fixed, so that a galaxy seed
// always names its places the same way. The texts are the characters of an
// autoreleased engine string (quadrants, settlements, stations, wilderness)
// or constants (planets); callers copy them before the frame ends.

// Version-1 and version-2 quadrant names: one draw of the word.
const char* makeGeneratedQuadrantName(int index);
const char* makeGeneratedQuadrantNameV2(int index);
// Planet names: no draw.
const char* makeGeneratedPlanetName(int index);
const char* makeGeneratedPlanetNameV2(int index);
// A settled zone's name: one to four draws, depending on the faction.
const char* makeGeneratedSettlementName(int index, int factionId);
// An orbital station's name: one draw.
const char* makeGeneratedStationName(int index);
// A wilderness zone's name by its planet's type: one draw, none for a planet
// type outside 1..12.
const char* makeGeneratedZoneName(int index, int planetType);
