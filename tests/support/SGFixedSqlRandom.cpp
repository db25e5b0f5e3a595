/*
 * Overrides SQL random() on one connection, either with a seeded 64-bit linear congruential
 * generator or with a counter whose sign a statement trace flips. The state behind both is shared
 * by the whole program, so connections draw from one sequence and a new setup call restarts it.
 */
#include "support/SGFixedSqlRandom.h"

#include <sqlite3.h>

#include <cstring>

namespace sgtest {

namespace {

uint64_t fixedRandomState = 0;

void nextFixedRandom(sqlite3_context* context, int, sqlite3_value**)
{
    fixedRandomState = fixedRandomState * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift clears the top bit, so the key is never negative as a signed 64-bit value.
    sqlite3_result_int64(context, static_cast<sqlite3_int64>(fixedRandomState >> 1));
}

bool talentPickFromLast = false;
sqlite3_int64 alternatingCalls = 0;

// Rising keys sort the rows as read, falling keys the other way round.
void nextAlternatingRandom(sqlite3_context* context, int, sqlite3_value**)
{
    ++alternatingCalls;
    sqlite3_result_int64(context, talentPickFromLast ? -alternatingCalls : alternatingCalls);
}

// SQLite passes the SQL text as the last argument when a statement starts, so the flip comes
// before its rows draw their keys.
int watchTalentPicks(unsigned, void*, void*, void* sqlText)
{
    const char* text = static_cast<const char*>(sqlText);
    if (text != nullptr && std::strstr(text, "GameTalent") != nullptr &&
        std::strstr(text, "ORDER BY RANDOM() LIMIT 1") != nullptr) {
        talentPickFromLast = !talentPickFromLast;
    }
    return 0;
}

}  // namespace

void alternateTalentPicks(sqlite3* handle)
{
    // The first pick flips this to true: three rows get keys -1, -2, -3, and the last sorts first.
    talentPickFromLast = false;
    alternatingCalls = 0;
    sqlite3_create_function(handle, "random", 0, SQLITE_UTF8, nullptr, nextAlternatingRandom, nullptr, nullptr);
    sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, watchTalentPicks, nullptr);
}

void fixSqlRandom(sqlite3* handle, uint64_t seed)
{
    fixedRandomState = seed;
    sqlite3_create_function(handle, "random", 0, SQLITE_UTF8, nullptr, nextFixedRandom, nullptr, nullptr);
}

}  // namespace sgtest
