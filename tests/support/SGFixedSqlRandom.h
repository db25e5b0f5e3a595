#pragma once

#include <cstdint>

struct sqlite3;

namespace sgtest {

// SQLite's random() draws from the system, and queries that order by it
// (zone picks, galaxy updates) then differ from run to run. This replaces
// random() on the connection with a fixed sequence that starts at the seed.
void fixSqlRandom(sqlite3* handle, uint64_t seed);

}  // namespace sgtest
