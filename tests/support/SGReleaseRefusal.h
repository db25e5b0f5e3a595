#pragma once

// The save refuses the release of a step, as a full disk or a failing write
// refuses it: an authorizer on the connection turns that RELEASE away, so
// the step unwinds and is undone. Either the Nth release counted is refused
// (refuseAt), or the Kth release of the savepoint of one name. Only
// the release of a savepoint still open is counted: one a commit has
// already ended fails by itself, as the save has no such savepoint.
//
// Or the save refuses to roll a step back (rollbackName), as a failing disk
// refuses it.
//
// Or the save refuses one write statement, as SQLite's own I/O-error runs
// fail the Nth operation: the Nth write counted on the watched connections
// (refuseStatementAt), or the first write run inside the Kth step of one
// name. A write is refused where SQLite itself would refuse it, as it runs:
// the connection's statements are expired under an authorizer that turns
// every write away, so the statement compiles again as it steps and fails
// with the same code and words as a refused release (SQLITE_AUTH, "not
// authorized"), inside the step's savepoint and the save's open
// transaction, which both stay open for the step to roll back. Counting
// writes needs every step of a statement to pass through stepStatement: a
// program whose refusals count writes routes sqlite3_step there.

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <list>
#include <map>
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
    // The write statement to refuse, counting from 1; 0 refuses none by
    // count.
    int refuseStatementAt = 0;
    // A step whose first write, in its begun time of the given count (from
    // 1), is refused; empty for none.
    std::string statementStep;
    int statementOccurrence = 1;
    int statementStepSeen = 0;
    // A table whose next write (an insert, update or delete of its rows) is
    // refused, counted or not: the statement is turned away as it is
    // compiled to run (watching expires every statement the connection
    // had), with the words of any refused write. Empty for none; emptied
    // once refused.
    std::string tableWrite;
    // A savepoint whose every rollback (ROLLBACK TO) is refused while it is
    // named, as a failing disk refuses the pages a rollback writes back:
    // the step's rows stay in the open transaction. Empty for none.
    std::string rollbackName;
    int rollbacksRefused = 0;
    // Told as a commit of a watched connection's transaction is about to
    // run, before it writes anything (where a fault on its file is armed);
    // empty for none.
    std::function<void()> committing;
    // Told the name of every savepoint begun on a watched connection, as it
    // begins; empty for none.
    std::function<void(const std::string&)> begun;
    // The write statements counted, and the outermost steps that stood
    // (released and kept) since the count began.
    int statements = 0;
    int stood = 0;
    // What was refused last: "release" or "statement", the text of a
    // refused statement, the outermost step open on its connection (empty
    // outside any step) and the connection it was refused on.
    std::string refusedKind;
    std::string refusedStatement;
    std::string refusedStep;
    sqlite3* refusedDb = nullptr;

    // One watched connection: the refusal that counts its releases, the
    // handle its own authorizer is asked with, and its savepoints open, the
    // innermost last (statements are run as they are prepared).
    struct Watched {
        ReleaseRefusal* refusal;
        sqlite3* db;
        std::vector<std::string> open;
        // The step whose first write is to be refused, while it is open.
        std::string armed;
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
        if (action == SQLITE_TRANSACTION && op == "COMMIT" && r->committing) {
            r->committing();
        }
        if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) &&
            !r->tableWrite.empty() && what != nullptr && r->tableWrite == what) {
            r->noteRefused("statement", "", w);
            const char* verb = action == SQLITE_INSERT   ? "INSERT INTO "
                               : action == SQLITE_UPDATE ? "UPDATE "
                                                         : "DELETE FROM ";
            r->refusedStatement = verb + r->tableWrite;
            r->tableWrite.clear();
            return SQLITE_DENY;
        }
        if (action != SQLITE_SAVEPOINT || savepoint == nullptr) {
            return sqlitewrites::authorizeWrites(w->db, action, what, savepoint, schema, trigger);
        }
        const auto at = std::find(open.rbegin(), open.rend(), std::string(savepoint));
        if (op == "BEGIN") {
            open.emplace_back(savepoint);
            if (r->begun) {
                r->begun(savepoint);
            }
            if (!r->statementStep.empty() && r->statementStep == savepoint &&
                ++r->statementStepSeen == r->statementOccurrence) {
                w->armed = savepoint;
            }
        }
        if (op == "ROLLBACK" && !r->rollbackName.empty() && r->rollbackName == savepoint) {
            ++r->rollbacksRefused;
            return SQLITE_DENY;
        }
        if (op != "RELEASE" || at == open.rend()) {
            return SQLITE_OK;
        }
        r->counted.emplace_back(savepoint);
        const bool named = r->name == savepoint && ++r->seen == r->occurrence;
        if (++r->releases == r->refuseAt || named) {
            r->noteRefused("release", savepoint, w);
            r->refusedName = savepoint;
            return SQLITE_DENY;
        }
        if (std::next(at) == open.rend()) {
            ++r->stood;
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
            at = places.insert(places.end(), Watched{this, db, {}, {}});
        }
        // A connection watched anew (or a handle used again) starts with
        // nothing open.
        at->open.clear();
        at->armed.clear();
        watching()[db] = &*at;
        sqlite3_set_authorizer(db, &ReleaseRefusal::authorize, &*at);
    }
    static void unwatch(sqlite3* db)
    {
        forget(db);
        sqlite3_set_authorizer(db, sqlitewrites::authorizeWrites, db);
    }
    // A handle no longer watched (a connection opened anew at the address
    // of one closed): none of its statements is counted.
    static void forget(sqlite3* db) { watching().erase(db); }
    // Whether the handle is a connection watched and still open.
    static bool watched(sqlite3* db) { return watching().count(db) != 0; }

    // One step of a statement through step; the first step of a write on a
    // watched connection is counted, and refused when it is the one.
    static int stepStatement(sqlite3_stmt* statement, int (*step)(sqlite3_stmt*))
    {
        sqlite3* db = statement != nullptr ? sqlite3_db_handle(statement) : nullptr;
        const auto found = db != nullptr ? watching().find(db) : watching().end();
        if (found == watching().end() || sqlite3_stmt_busy(statement) || !isWrite(statement)) {
            return step(statement);
        }
        Watched* w = found->second;
        ReleaseRefusal* r = w->refusal;
        ++r->statements;
        const bool armedOpen =
            !w->armed.empty() && std::find(w->open.begin(), w->open.end(), w->armed) != w->open.end();
        if (r->statements != r->refuseStatementAt && !armedOpen) {
            return step(statement);
        }
        w->armed.clear();
        const char* text = sqlite3_sql(statement);
        r->noteRefused("statement", "", w);
        r->refusedStatement = text != nullptr ? text : "";
        sqlite3_set_authorizer(db, &ReleaseRefusal::refuseWrites, w);
        const int rc = step(statement);
        sqlite3_set_authorizer(db, &ReleaseRefusal::authorize, w);
        return rc;
    }

private:
    void noteRefused(const char* kind, const char* what, Watched* w)
    {
        ++refused;
        refusedKind = kind;
        refusedStatement.clear();
        refusedStep = !w->open.empty() ? w->open.front() : what;
        refusedDb = w->db;
        refusedAt = refusedKind == "release" ? releases : statements;
    }

    static std::map<sqlite3*, Watched*>& watching()
    {
        static std::map<sqlite3*, Watched*> connections;
        return connections;
    }

    // A statement that changes rows or the schema; the transaction's own
    // statements (BEGIN, SAVEPOINT, RELEASE) and the connection's settings
    // (PRAGMA) are none.
    static bool isWrite(sqlite3_stmt* statement)
    {
        if (sqlite3_stmt_readonly(statement) != 0) {
            return false;
        }
        const char* text = sqlite3_sql(statement);
        std::string word;
        for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
            if (std::isalpha(static_cast<unsigned char>(*c)) != 0) {
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
            } else if (!word.empty()) {
                break;
            }
        }
        return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "REPLACE" || word == "WITH" ||
               word == "CREATE" || word == "DROP" || word == "ALTER";
    }

    // Every write turned away; what only reads is let through.
    static int refuseWrites(void* watched, int action, const char* what, const char* detail, const char* schema,
                            const char* trigger)
    {
        switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return sqlitewrites::authorizeWrites(static_cast<Watched*>(watched)->db, action, what, detail, schema,
                                                 trigger);
        default: return SQLITE_DENY;
        }
    }
};

}  // namespace sgtest
