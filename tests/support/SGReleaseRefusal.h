#pragma once

// The save refuses the release of a step, as a full disk or a failing write
// refuses it: an authorizer on the connection turns that RELEASE away, so
// the step unwinds and is undone. Either the Nth release counted is refused
// (refuseAt), or the Kth release of the savepoint of one name. Only
// the release of a savepoint still open is counted: one a commit has
// already ended fails by itself, as the save has no such savepoint.

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "db/sqlite/CppSQLite3Writes.h"

namespace sgtest {

struct ReleaseRefusal {
    // The release to refuse, counting from 1; 0 refuses none by count.
    int refuseAt = 0;
    // A savepoint whose release of the given count (from 1) is refused;
    // empty for none.
    std::string name;
    int occurrence = 1;
    int seen = 0;
    int releases = 0;
    int refused = 0;
    // The savepoints whose releases were counted, in order, and the last
    // one refused.
    std::vector<std::string> counted;
    std::string refusedName;
    int refusedAt = 0;
    // Told as an outermost step begins, before it changes anything.
    std::function<void()> stepBegins;

    // One watched connection: the refusal that counts its releases, the
    // handle its own authorizer is asked with, and its savepoints open, the
    // innermost last (statements are run as they are prepared).
    struct Watched {
        ReleaseRefusal* refusal;
        sqlite3* db;
        std::vector<std::string> open;
    };

    static int authorize(void* watched, int action, const char* what, const char* savepoint, const char* schema,
                         const char* trigger)
    {
        auto* w = static_cast<Watched*>(watched);
        ReleaseRefusal* r = w->refusal;
        const std::string op = what != nullptr ? what : "";
        std::vector<std::string>& open = w->open;
        if (action == SQLITE_TRANSACTION && (op == "COMMIT" || op == "ROLLBACK")) {
            open.clear();
        }
        if (action != SQLITE_SAVEPOINT || savepoint == nullptr) {
            return sqlitewrites::authorizeWrites(w->db, action, what, savepoint, schema, trigger);
        }
        const auto at = std::find(open.rbegin(), open.rend(), std::string(savepoint));
        if (op == "BEGIN") {
            if (open.empty() && r->stepBegins) {
                r->stepBegins();
            }
            open.emplace_back(savepoint);
        }
        if (op != "RELEASE" || at == open.rend()) {
            return SQLITE_OK;
        }
        r->counted.emplace_back(savepoint);
        const bool named = r->name == savepoint && ++r->seen == r->occurrence;
        if (++r->releases == r->refuseAt || named) {
            ++r->refused;
            r->refusedName = savepoint;
            r->refusedAt = r->releases;
            return SQLITE_DENY;
        }
        open.erase(std::prev(at.base()), open.end());
        return SQLITE_OK;
    }

    // Each connection watched keeps its own authorizer for every question
    // but a savepoint's. The places outlive the refusal (a connection may
    // stay open past it), one for each refusal and connection.
    void watch(sqlite3* db)
    {
        static std::list<Watched> places;
        auto at = std::find_if(places.begin(), places.end(),
                               [this, db](const Watched& w) { return w.refusal == this && w.db == db; });
        if (at == places.end()) {
            at = places.insert(places.end(), Watched{this, db, {}});
        }
        // A connection watched anew (or a handle used again) starts with
        // nothing open.
        at->open.clear();
        sqlite3_set_authorizer(db, &ReleaseRefusal::authorize, &*at);
    }
    static void unwatch(sqlite3* db) { sqlite3_set_authorizer(db, sqlitewrites::authorizeWrites, db); }
};

}  // namespace sgtest
