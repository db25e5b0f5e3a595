#pragma once

// Words for the kinds and ratings of zones and planets on the galaxy map.

// Zone types 1..10 and their map marks; "Error" for both.
const char* zoneTypeName(int zoneType);
const char* zoneTypeMapMark(int zoneType);

// Planet kinds; "ERROR".
const char* planetTypeName(int planetType);
const char* planetSizeName(int size);
const char* planetAtmosphereName(int atmosphere);
const char* planetDangerName(int danger);

// Zone ratings 0..10; "ERROR".
const char* zonePopulationName(int rating);
const char* zoneGovernmentName(int rating);
const char* zoneMilitaryName(int rating);
const char* zoneSpiceName(int rating);
const char* zoneStarportName(int rating);
const char* zoneTradeLawName(int rating);
const char* zoneExplorationName(int rating);
const char* zoneRichnessName(int rating);
// The economy rating (0..29) read in steps of two; "ERROR".
const char* zoneEconomyName(int econRating);
// Danger 0..15 and 23; "ERROR".
const char* zoneDangerName(int danger);
