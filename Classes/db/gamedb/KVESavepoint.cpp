#include "db/gamedb/KVESavepoint.h"

#include <algorithm>
#include <string>
#include <exception>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "db/sqlite/CppSQLite3Exception.h"
#include "db/sqlite/CppSQLite3Writes.h"
#include "director/SGLog.h"

namespace {

struct Watch {
    int token;
    CppSQLite3DB* db;
    std::function<void(const KVESaveRollbackWatch::Undone&)> heard;
};

std::vector<Watch>& watches()
{
    static std::vector<Watch> list;
    return list;
}

// The saves whose last step was undone by a failure that went on past it,
// with the count of rows the save had changed when it was undone.
struct UndoneFailure {
    CppSQLite3DB* db;
    long long changes;
};

std::vector<UndoneFailure>& undoneFailures()
{
    static std::vector<UndoneFailure> list;
    return list;
}

long long changesOf(CppSQLite3DB& db)
{
    return db.handle() != nullptr ? static_cast<long long>(sqlite3_total_changes(db.handle())) : 0;
}

void forgetUndoneFailure(CppSQLite3DB& db)
{
    std::erase_if(undoneFailures(), [&db](const UndoneFailure& f) { return f.db == &db; });
}

// The open steps of every save, the innermost last: each one's number, its
// save and its posts.
struct OpenStep {
    int step;
    std::vector<std::function<void()>> posts;
    CppSQLite3DB* db = nullptr;
    const char* name = "";
    // A checkpoint committed part of it; the save's count of changed rows
    // when it opened (or last opened again), and when a checkpoint began
    // inside it (-1: none).
    bool committed = false;
    long long changesAtOpen = 0;
    long long changesAtCheckpoint = -1;
};

std::vector<OpenStep>& openSteps()
{
    static std::vector<OpenStep> steps;
    return steps;
}

template <class T>
void append(std::vector<T>& to, std::vector<T>& from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Runs what, a failure logged under the given words and never raised.
void runLogged(const std::function<void()>& what, const char* failure)
{
    try {
        what();
    } catch (const std::exception& error) {
        sg::SGLog("%s: %s", failure, error.what());
    } catch (...) {
        sg::SGLog("%s", failure);
    }
}

void post(const std::function<void()>& what) { runLogged(what, "A step's post after it stood failed"); }

// What waits for a save's commit: its connection as it was when asked, and
// the mark of the last transaction rolled back on it then, so that one rolled
// back since is known to have taken what it waits on.
struct AfterCommit {
    const CppSQLite3DB* db = nullptr;
    const sqlite3* handle = nullptr;
    std::uint64_t rolledBackAt = 0;
    std::function<void()> post;
};

std::vector<AfterCommit>& afterCommits()
{
    static std::vector<AfterCommit> waiting;
    return waiting;
}

int& lastToken()
{
    static int token = 0;
    return token;
}

}  // namespace

KVESaveRollbackWatch::KVESaveRollbackWatch(CppSQLite3DB& db, std::function<void(const Undone&)> heard)
    : m_token(++lastToken())
{
    watches().push_back({m_token, &db, std::move(heard)});
}

KVESaveRollbackWatch::~KVESaveRollbackWatch() { stop(); }

std::string KVESaveRollbackWatch::reasonOf(const std::exception& failure)
{
    const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure);
    return error != nullptr && !error->detail().empty() ? error->detail() : failure.what();
}

KVESaveRollbackWatch::KVESaveRollbackWatch(KVESaveRollbackWatch&& other) noexcept
    : m_token(std::exchange(other.m_token, 0))
{
}

KVESaveRollbackWatch& KVESaveRollbackWatch::operator=(KVESaveRollbackWatch&& other) noexcept
{
    if (this != &other) {
        stop();
        m_token = std::exchange(other.m_token, 0);
    }
    return *this;
}

void KVESaveRollbackWatch::stop()
{
    if (m_token == 0) {
        return;
    }
    std::erase_if(watches(), [token = m_token](const Watch& w) { return w.token == token; });
    m_token = 0;
}

void KVESaveRollbackWatch::undone(CppSQLite3DB& db, const Undone& step)
{
    // A watch may begin or end others as it hears: walk a copy.
    const std::vector<Watch> now = watches();
    for (const Watch& w : now) {
        if (w.db != &db) {
            continue;
        }
        const bool stillWatching =
            std::any_of(watches().begin(), watches().end(), [&](const Watch& o) { return o.token == w.token; });
        if (stillWatching) {
            runLogged([&w, &step] { w.heard(step); }, "A watch of the save could not hear of an undone step");
        }
    }
}

bool KVESaveRollbackWatch::takeUndoneFailure(CppSQLite3DB& db)
{
    const auto found = std::find_if(undoneFailures().begin(), undoneFailures().end(),
                                    [&db](const UndoneFailure& f) { return f.db == &db; });
    if (found == undoneFailures().end()) {
        return false;
    }
    const bool untouched = found->changes == changesOf(db);
    undoneFailures().erase(found);
    return untouched;
}

void KVESaveRollbackWatch::failureUndone(CppSQLite3DB& db)
{
    forgetUndoneFailure(db);
    undoneFailures().push_back({&db, changesOf(db)});
}

void KVESaveRollbackWatch::stepBegan(CppSQLite3DB& db) { forgetUndoneFailure(db); }

void KVESaveRollbackWatch::holdSteps(const CppSQLite3DB* db, bool held)
{
    CppSQLite3DB::holdWrites(db, held ? kStepsHeldText : nullptr);
}

bool KVESaveRollbackWatch::stepsHeld(const CppSQLite3DB& db) { return db.writesHeld(); }

void KVESaveRollbackWatch::whenStepStands(std::function<void()> what)
{
    if (!what) {
        return;
    }
    if (openSteps().empty()) {
        post(what);
        return;
    }
    openSteps().back().posts.push_back(std::move(what));
}

void KVESaveRollbackWatch::whenStepStands(const CppSQLite3DB& save, std::function<void()> what)
{
    if (!what) {
        return;
    }
    std::vector<OpenStep>& open = openSteps();
    const auto innermost =
        std::find_if(open.rbegin(), open.rend(), [&save](const OpenStep& s) { return s.db == &save; });
    if (innermost == open.rend()) {
        post(what);
        return;
    }
    innermost->posts.push_back(std::move(what));
}

void KVESaveRollbackWatch::whenCommitted(CppSQLite3DB& save, std::function<void()> what)
{
    if (!what) {
        return;
    }
    whenStepStands(save, [&save, what = std::move(what)]() mutable {
        if (!save.isOpen() || save.isAutoCommit()) {
            what();
            return;
        }
        afterCommits().push_back({&save, save.handle(), sqlitewrites::lastWriteTo(save, {}), std::move(what)});
    });
}

void KVESaveRollbackWatch::transactionCommitted(CppSQLite3DB& db)
{
    std::vector<std::function<void()>> due;
    std::vector<AfterCommit>& waiting = afterCommits();
    const std::uint64_t rolledBack = sqlitewrites::lastWriteTo(db, {});
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->db != &db) {
            ++it;
            continue;
        }
        if (it->handle == db.handle() && it->rolledBackAt == rolledBack) {
            due.push_back(std::move(it->post));
        }
        it = waiting.erase(it);
    }
    for (const auto& p : due) {
        runLogged(p, "What waited for the save's commit failed");
    }
}

void KVESaveRollbackWatch::connectionClosed(const CppSQLite3DB& db)
{
    std::erase_if(afterCommits(), [&db](const AfterCommit& a) { return a.db == &db; });
}

int KVESaveRollbackWatch::stepOpened(CppSQLite3DB& db, const char* name)
{
    static int last = 0;
    openSteps().push_back({++last, {}, &db, name, false, changesOf(db), -1});
    return last;
}

void KVESaveRollbackWatch::committed(CppSQLite3DB& db)
{
    std::vector<std::function<void()>> posts;
    for (OpenStep& step : openSteps()) {
        if (step.db != &db) {
            continue;
        }
        append(posts, step.posts);
        step.posts.clear();
        const long long upTo = step.changesAtCheckpoint >= 0 ? step.changesAtCheckpoint : changesOf(db);
        step.committed = step.committed || upTo != step.changesAtOpen;
        step.changesAtOpen = changesOf(db);
        step.changesAtCheckpoint = -1;
    }
    for (const OpenStep& step : openSteps()) {
        if (step.db == &db) {
            db.execDML(gamedb::SqlText("SAVEPOINT \"%w\";", step.name));
        }
    }
    for (const auto& p : posts) {
        post(p);
    }
    transactionCommitted(db);
}

void KVESaveRollbackWatch::transactionRolledBack(CppSQLite3DB& db)
{
    std::erase_if(openSteps(), [&db](const OpenStep& s) { return s.db == &db; });
}

void KVESaveRollbackWatch::checkpointBegins(CppSQLite3DB& db)
{
    for (OpenStep& step : openSteps()) {
        if (step.db == &db) {
            step.changesAtCheckpoint = changesOf(db);
        }
    }
}

void KVESaveRollbackWatch::checkpointFailed(CppSQLite3DB& db)
{
    for (OpenStep& step : openSteps()) {
        if (step.db == &db) {
            step.changesAtCheckpoint = -1;
        }
    }
}

namespace {

// The step and the steps of its save opened inside it, taken off the open
// ones as one: their posts in the order they were made. Empty when the step
// is no longer open.
OpenStep closeStep(int step)
{
    std::vector<OpenStep>& open = openSteps();
    const auto at = std::find_if(open.begin(), open.end(), [step](const OpenStep& s) { return s.step == step; });
    if (at == open.end()) {
        return OpenStep{step, {}, nullptr, ""};
    }
    OpenStep closed{step, {}, at->db, at->name};
    CppSQLite3DB* db = at->db;
    for (auto it = at; it != open.end(); ++it) {
        if (it->db == db) {
            append(closed.posts, it->posts);
            closed.committed = closed.committed || it->committed;
        }
    }
    open.erase(std::remove_if(at, open.end(), [db](const OpenStep& s) { return s.db == db; }), open.end());
    return closed;
}

// The innermost step still open on the save; null for none.
OpenStep* innermostOn(CppSQLite3DB* db)
{
    std::vector<OpenStep>& open = openSteps();
    const auto found =
        std::find_if(open.rbegin(), open.rend(), [db](const OpenStep& s) { return s.db == db; });
    return found != open.rend() ? &*found : nullptr;
}

}  // namespace

void KVESaveRollbackWatch::stepStood(int step)
{
    OpenStep closed = closeStep(step);
    // The enclosing step of the same save may still be undone: the posts
    // wait with it. A step of another save around it is no judge of them.
    if (OpenStep* around = closed.db != nullptr ? innermostOn(closed.db) : nullptr) {
        append(around->posts, closed.posts);
        return;
    }
    for (const auto& p : closed.posts) {
        post(p);
    }
}

bool KVESaveRollbackWatch::stepUndone(int step) { return closeStep(step).committed; }

std::string KVESavepoint::rollBack() noexcept
{
    // A connection closed meanwhile took its transaction with it.
    if (!m_db.isOpen()) {
        return "";
    }
    std::string refused;
    try {
        m_db.execDML(gamedb::SqlText("ROLLBACK TO \"%w\";", m_name));
    } catch (const std::exception& failure) {
        refused = KVESaveRollbackWatch::reasonOf(failure);
        if (refused.find("no such savepoint") != std::string::npos) {
            return "";
        }
        if (refused.empty()) {
            refused = "the step could not be undone";
        }
    } catch (...) {
        refused = "the step could not be undone";
    }
    if (refused.empty()) {
        try {
            m_db.execDML(gamedb::SqlText("RELEASE \"%w\";", m_name));
        } catch (...) {
        }
        return "";
    }
    sg::SGLog("The step %s could not be undone (%s): the save's open transaction is rolled back whole", m_name,
              refused.c_str());
    try {
        if (!m_db.isAutoCommit()) {
            m_db.execDML("ROLLBACK;");
        }
    } catch (const std::exception& failure) {
        // The transaction stays open with the step's rows in it: whoever
        // hears of the lost transaction drops the connection, which takes
        // them back.
        sg::SGLog("The save's open transaction could not be rolled back either: %s", failure.what());
    }
    return refused;
}
