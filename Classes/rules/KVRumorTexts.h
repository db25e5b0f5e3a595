#pragma once

#include <string>

// Names and texts of rumours (zone types 1..23, planet types 1..13, quadrant
// types 1..9) and of conflicts between two factions (types 1..7). Formatted
// texts are the characters of an autoreleased engine string, valid until the
// autorelease pool drains; the others are constant.

const char* zoneRumorName(int type);
const char* planetRumorName(int type);
const char* quadrantRumorName(int type);
const char* conflictName(int type);
// The conflict's icon; the assassins' icon for type 7 and unknown types.
const char* conflictIcon(int type);

// "ERROR" (unformatted) for an unknown type.
const char* zoneRumorText(int type, std::string zoneName);
const char* planetRumorTitle(int type, std::string systemName);
const char* planetRumorText(int type, std::string systemName);
const char* quadrantRumorText(int type, std::string quadrantName);
// "Unknown conflict type..." for an unknown type.
const char* conflictText(int type, std::string firstFaction, std::string secondFaction);
