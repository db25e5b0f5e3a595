#pragma once

// Words for the captain's standing: attitudes, reputation titles and the
// trader, hunter and military rank ladders.

// Attitudes -5..5 (0 "cautious", 1 "neutral"); "ERROR" outside.
const char* relationWord(int value);
// Defined for every reputation value.
const char* reputationTitle(int reputation);
// Trade permit levels 1..4; "None".
const char* traderRankTitle(int rank);
// Edict levels 1..8; level 9 is named by the issuing faction; "None".
const char* hunterRankTitle(int rank, int factionId);
// The military ladder a faction uses: 0 for factions 4..11, -1 for the
// Independents (0), 1 for every other id.
int factionRankTitleSet(int factionId);
// Ranks 0..21 on ladder 0 or (any other value) ladder 1; "None" outside.
const char* militaryRankTitle(int rank, int ladder);
