#pragma once

// Faction ids: 0 Independent, 1..12 the great factions, 50 and 51 the xeno
// factions. Every other id names no faction.

const char* factionName(int id);
const char* factionShortName(int id);
const char* factionMotto(int id);
const char* factionDescription(int id);
// "banner_<id>.png" / "small_banner_<id>.png"; banner 0 for an unknown id.
const char* factionBannerImage(int id);
// Whether the faction id has texts of its own (the others read "Unknown").
bool hasFactionTexts(int id);
const char* factionSmallBannerImage(int id);
// The word for a captain's kin: "cohort", "sect" or "family".
const char* factionFamilyWord(int id);
