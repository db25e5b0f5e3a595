#include "db/gamedb/KVESavepoint.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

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

// The saves whose last step was undone by a failure that went on past it.
std::vector<CppSQLite3DB*>& undoneFailures()
{
    static std::vector<CppSQLite3DB*> list;
    return list;
}

// The open steps, the innermost last: each one's number and its posts.
struct OpenStep {
    int step;
    std::vector<std::function<void()>> posts;
};

std::vector<OpenStep>& openSteps()
{
    static std::vector<OpenStep> steps;
    return steps;
}

void post(const std::function<void()>& what)
{
    try {
        what();
    } catch (const std::exception& error) {
        sg::SGLog("A step's post after it stood failed: %s", error.what());
    } catch (...) {
        sg::SGLog("A step's post after it stood failed");
    }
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

bool KVESaveRollbackWatch::takeUndoneFailure(CppSQLite3DB& db) { return std::erase(undoneFailures(), &db) > 0; }

void KVESaveRollbackWatch::failureUndone(CppSQLite3DB& db)
{
    if (std::find(undoneFailures().begin(), undoneFailures().end(), &db) == undoneFailures().end()) {
        undoneFailures().push_back(&db);
    }
}

void KVESaveRollbackWatch::stepBegan(CppSQLite3DB& db) { std::erase(undoneFailures(), &db); }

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

int KVESaveRollbackWatch::stepOpened()
{
    static int last = 0;
    openSteps().push_back({++last, {}});
    return last;
}

namespace {

// The step and those opened inside it, taken off the open ones: their posts
// in the order they were made. Empty when the step is no longer open.
std::vector<std::function<void()>> closeStep(int step)
{
    std::vector<OpenStep>& open = openSteps();
    const auto at = std::find_if(open.begin(), open.end(), [step](const OpenStep& s) { return s.step == step; });
    std::vector<std::function<void()>> posts;
    for (auto it = at; it != open.end(); ++it) {
        posts.insert(posts.end(), std::make_move_iterator(it->posts.begin()),
                     std::make_move_iterator(it->posts.end()));
    }
    open.erase(at, open.end());
    return posts;
}

}  // namespace

void KVESaveRollbackWatch::stepStood(int step)
{
    std::vector<std::function<void()>> posts = closeStep(step);
    if (!openSteps().empty()) {
        // The enclosing step may still be undone: the posts wait with it.
        auto& outer = openSteps().back().posts;
        outer.insert(outer.end(), std::make_move_iterator(posts.begin()), std::make_move_iterator(posts.end()));
        return;
    }
    for (const auto& p : posts) {
        post(p);
    }
}

void KVESaveRollbackWatch::stepUndone(int step) { closeStep(step); }
