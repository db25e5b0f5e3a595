#include "db/gamedb/KVESavepoint.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGLog.h"

namespace {

struct Watch {
    int token;
    CppSQLite3DB* db;
    std::function<void()> reread;
    KVESaveRollbackWatch::Stage stage;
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

// The open steps, the innermost last: each one's number, its posts and its
// put-backs.
struct OpenStep {
    int step;
    std::vector<std::function<void()>> posts;
    std::vector<std::function<void()>> putBacks;
    CppSQLite3DB* db = nullptr;
    const char* name = "";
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

void putBack(const std::function<void()>& what)
{
    runLogged(what, "What an undone step changed in memory could not be put back");
}

int& lastToken()
{
    static int token = 0;
    return token;
}

}  // namespace

KVESaveRollbackWatch::KVESaveRollbackWatch(CppSQLite3DB& db, std::function<void()> reread, Stage stage)
    : m_token(++lastToken())
{
    watches().push_back({m_token, &db, std::move(reread), stage});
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

void KVESaveRollbackWatch::undone(CppSQLite3DB& db)
{
    // A watch may begin or end others while it reads: walk a copy.
    std::vector<Watch> now = watches();
    std::stable_partition(now.begin(), now.end(), [](const Watch& w) { return w.stage == Stage::Read; });
    for (const Watch& w : now) {
        if (w.db != &db) {
            continue;
        }
        const bool stillWatching =
            std::any_of(watches().begin(), watches().end(), [&](const Watch& o) { return o.token == w.token; });
        if (!stillWatching) {
            continue;
        }
        try {
            w.reread();
        } catch (const std::exception& error) {
            sg::SGLog("The figures held could not be read again from the save: %s", error.what());
        } catch (...) {
            sg::SGLog("The figures held could not be read again from the save");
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

void KVESaveRollbackWatch::whenStepUndone(std::function<void()> what)
{
    if (what && !openSteps().empty()) {
        openSteps().back().putBacks.push_back(std::move(what));
    }
}

bool KVESaveRollbackWatch::stepOpen() { return !openSteps().empty(); }

int KVESaveRollbackWatch::stepOpened(CppSQLite3DB& db, const char* name)
{
    static int last = 0;
    openSteps().push_back({++last, {}, {}, &db, name});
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
        step.putBacks.clear();
    }
    for (const OpenStep& step : openSteps()) {
        if (step.db == &db) {
            db.execDML(gamedb::SqlText("SAVEPOINT \"%w\";", step.name));
        }
    }
    for (const auto& p : posts) {
        post(p);
    }
}

namespace {

// The step and those opened inside it, taken off the open ones as one: their
// posts and put-backs in the order they were made. Empty when the step is no
// longer open.
OpenStep closeStep(int step)
{
    std::vector<OpenStep>& open = openSteps();
    const auto at = std::find_if(open.begin(), open.end(), [step](const OpenStep& s) { return s.step == step; });
    OpenStep closed{step, {}, {}, nullptr, ""};
    for (auto it = at; it != open.end(); ++it) {
        closed.posts.insert(closed.posts.end(), std::make_move_iterator(it->posts.begin()),
                            std::make_move_iterator(it->posts.end()));
        closed.putBacks.insert(closed.putBacks.end(), std::make_move_iterator(it->putBacks.begin()),
                               std::make_move_iterator(it->putBacks.end()));
    }
    open.erase(at, open.end());
    return closed;
}

}  // namespace

void KVESaveRollbackWatch::stepStood(int step)
{
    OpenStep closed = closeStep(step);
    if (!openSteps().empty()) {
        // The enclosing step may still be undone: the posts wait with it,
        // and what it would put back grows by this step's.
        append(openSteps().back().posts, closed.posts);
        append(openSteps().back().putBacks, closed.putBacks);
        return;
    }
    for (const auto& p : closed.posts) {
        post(p);
    }
}

void KVESaveRollbackWatch::stepUndone(int step)
{
    OpenStep closed = closeStep(step);
    for (auto it = closed.putBacks.rbegin(); it != closed.putBacks.rend(); ++it) {
        putBack(*it);
    }
}
