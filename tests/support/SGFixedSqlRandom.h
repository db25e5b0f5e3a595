#pragma once

#include <cstdint>

struct sqlite3;

namespace sgtest {

// SQLite's random() draws from the system, and queries that order by it
// (zone picks, galaxy updates) then differ from run to run. This replaces
// random() on the connection with a fixed sequence that starts at the seed.
void fixSqlRandom(sqlite3* handle, uint64_t seed);

// Each pick of one ready talent on the connection ("ORDER BY RANDOM() LIMIT
// 1" over GameTalent) takes the last of the rows it reads, then the first,
// then the last again: with two ready talents every pick names the other
// than the pick before it, whatever other draws come in between. A screen
// that draws again where it should keep a draw then quotes another talent.
void alternateTalentPicks(sqlite3* handle);

}  // namespace sgtest
