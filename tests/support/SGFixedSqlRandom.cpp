#include "support/SGFixedSqlRandom.h"

#include <sqlite3.h>

namespace sgtest {

namespace {

uint64_t fixedRandomState = 0;

void nextFixedRandom(sqlite3_context* context, int, sqlite3_value**)
{
    fixedRandomState = fixedRandomState * 6364136223846793005ULL + 1442695040888963407ULL;
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(fixedRandomState >> 1));
}

}  // namespace

void fixSqlRandom(sqlite3* handle, uint64_t seed)
{
    fixedRandomState = seed;
    sqlite3_create_function(handle, "random", 0, SQLITE_UTF8, nullptr, nextFixedRandom, nullptr, nullptr);
}

}  // namespace sgtest
