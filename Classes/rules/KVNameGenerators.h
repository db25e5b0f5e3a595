#pragma once

#include <string>

// Names and faces of generated people. Each draw is a step of the game's
// generator, so a seeded run names everyone the same way every time.
// Callers join "<given> <family>" and draw the family name first.

// A given name: flag 0 female, 1 male; "ERROR" without a draw otherwise.
const char* randomHumanName(int flag);
// A family name fitting the faction (a house name half of the time for
// factions 1..9), or a xeno's single name for factions 50 and 51.
const char* randomFamilyName(int factionId);
// Other subsystems know the family-name draw by this name.
inline const char* randomXenoName(int factionId)
{
    return randomFamilyName(factionId);
}
// A person's whole name, "<given> <family>": the family name fitting the
// faction is drawn first, then the given name (flag 1 male, 0 female).
inline std::string randomPersonName(bool male, int factionId)
{
    const std::string family = randomFamilyName(factionId);
    return std::string(randomHumanName(male ? 1 : 0)) + " " + family;
}
// The face id of a new contact of the given contact type.
int randomContactFaceId(bool isMale, int contactType);
