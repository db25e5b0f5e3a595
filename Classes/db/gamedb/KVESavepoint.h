#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "db/gamedb/GameDbSql.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"

// The running game hears of every step on its save that a failure undid,
// with the save's reason, and makes everything the player sees again from
// the save as the rollback left it: the rollback takes back the rows, never
// what memory holds, so nothing held from before is kept. Listening lasts as
// long as the watch.
class KVESaveRollbackWatch {
public:
    // A step a failure undid: the save's words for the failure (empty when
    // it said none), and whether a checkpoint inside the step had already
    // made part of it permanent.
    struct Undone {
        std::string reason;
        bool partKept = false;
        // The step's rollback failed: the save's whole transaction was
        // rolled back in its place (or is lost with the connection), and
        // what was played since the last checkpoint with it.
        bool transactionLost = false;
    };
    KVESaveRollbackWatch() = default;
    KVESaveRollbackWatch(CppSQLite3DB& db, std::function<void(const Undone& step)> heard);
    ~KVESaveRollbackWatch();
    KVESaveRollbackWatch(const KVESaveRollbackWatch&) = delete;
    KVESaveRollbackWatch& operator=(const KVESaveRollbackWatch&) = delete;
    KVESaveRollbackWatch(KVESaveRollbackWatch&& other) noexcept;
    KVESaveRollbackWatch& operator=(KVESaveRollbackWatch&& other) noexcept;

    // Tells every watch of that save, in the order they began, that a step
    // was undone; a watch that fails is logged and the others still hear.
    // Never raises.
    static void undone(CppSQLite3DB& db, const Undone& step);

    // Whether a step on that save was undone by a failure that went on past
    // it, and since then no step has begun and nothing was written: the
    // failure, wherever it is met, left the save as it was before the step.
    // A failure met after a step a screen caught and undid, once anything
    // was written, is not that step's. Asking forgets it.
    static bool takeUndoneFailure(CppSQLite3DB& db);
    // What the player is told of a step the save refused, before its reason,
    // and of one a checkpoint had already made in part.
    static constexpr const char* kUndoneStepText = "That could not be recorded and did not happen: ";
    static constexpr const char* kPartKeptText = "That was made, but not all of it could be recorded: ";
    // The save's own words for a failure (what the database said), else its
    // message.
    static std::string reasonOf(const std::exception& failure);
    static void failureUndone(CppSQLite3DB& db);
    static void stepBegan(CppSQLite3DB& db);

    // While the game is on its way to being made again after an undone
    // step, what the screens still hold is no longer the save's: no step on
    // that save begins (a savepoint refuses to open), no write is made (a
    // step already open is refused its next one) and no checkpoint writes
    // or commits, until the hold is let go.
    static void holdSteps(const CppSQLite3DB* db, bool held);
    static bool stepsHeld(const CppSQLite3DB& db);
    static constexpr const char* kStepsHeldText = "the game is being made again from its save";

    // What a step tells or sends beyond the save (a line in a list or a log,
    // a page view, a sound) waits for the step it is told in to stand:
    // posted once the outermost open step on the same save keeps its writes,
    // dropped when a step holding it is undone, so that nothing tells of
    // writes the save refused. With no step open it is posted at once. A
    // post that fails is logged; the others still go.
    static void whenStepStands(std::function<void()> post);
    // The same, waiting for the outermost open step of that save alone: a
    // step of another connection open inside it is no judge of the post.
    static void whenStepStands(const CppSQLite3DB& save, std::function<void()> post);
    // What only the save kept for good may tell beyond it (the profile's
    // record of what play earned or changed): posted once the step it is
    // asked in stands and then the save's open transaction is committed;
    // dropped when a step holding it is undone, or when the transaction is
    // rolled back or its connection closed before the commit. With the save
    // in no transaction it goes out when the step stands.
    static void whenCommitted(CppSQLite3DB& save, std::function<void()> post);
    // The save's transaction was committed: what waited for it goes out.
    static void transactionCommitted(CppSQLite3DB& db);
    // The connection closes: what waited for its transaction goes with it.
    static void connectionClosed(const CppSQLite3DB& db);
    // The bookkeeping of open steps, kept by KVESavepoint: each step is
    // known by the number stepOpened gave it, and each save keeps its own
    // steps. A step that stands or is undone takes the steps of its save
    // opened inside it and still open along, as the save's own RELEASE and
    // ROLLBACK TO do; steps of another save are none of its own.
    static int stepOpened(CppSQLite3DB& db, const char* name);
    static void stepStood(int step);
    // Undone: the step's posts are dropped. True when a commit inside it
    // (or inside a step it takes along) had kept part of it.
    static bool stepUndone(int step);
    // The save's transaction was committed and begun again while steps on
    // it were open: what they wrote so far is kept for good, so their posts
    // go out; each opens its savepoint again, so that what it writes from
    // now on is still undone with it.
    static void committed(CppSQLite3DB& db);
    // The save's open transaction was rolled back whole: every step still
    // open on it lost what it wrote, and what they were to tell goes with it.
    static void transactionRolledBack(CppSQLite3DB& db);
    // The turn checkpoint begins: what it writes of its own (the game's
    // record as memory holds it) is no part of the open steps, so a step
    // that wrote nothing before it has nothing of its own kept by its commit.
    static void checkpointBegins(CppSQLite3DB& db);
    // The checkpoint failed before its commit (its own step refused): the
    // open steps keep no mark of it, so that what they write from now on is
    // theirs again at the next commit.
    static void checkpointFailed(CppSQLite3DB& db);

private:
    void stop();

    int m_token = 0;
};

// Runs the statements of one game operation as a unit inside the save's open
// transaction: SAVEPOINT on construction, RELEASE on release(). Left by an
// exception (or without release()), it rolls back to the savepoint and drops
// it, so a failure half-way leaves no partial writes for the next checkpoint
// to commit, and the save's watches hear of a step a failure undid.
// Savepoints nest.
class KVESavepoint {
public:
    // name: a fixed identifier of the operation, quoted as one.
    KVESavepoint(CppSQLite3DB& db, const char* name) : m_db(db), m_name(name)
    {
        if (KVESaveRollbackWatch::stepsHeld(m_db)) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, KVESaveRollbackWatch::kStepsHeldText, 0, m_db.path());
        }
        m_db.execDML(gamedb::SqlText("SAVEPOINT \"%w\";", m_name));
        m_scope.emplace(m_db);
        KVESaveRollbackWatch::stepBegan(m_db);
        m_step = KVESaveRollbackWatch::stepOpened(m_db, m_name);
    }

    ~KVESavepoint()
    {
        if (m_released) {
            return;
        }
        // A failure in flight, or one the save raised since the step began
        // and that was caught inside it, undid the step; a step left without
        // either (a search that found nothing) only takes its writes back.
        // The save's own words name it, else those of the last failure of
        // the database (a profile refusing a step inside the save's).
        const bool caught = m_db.failuresRaised() != m_failures;
        const bool failed = std::uncaught_exceptions() > m_uncaught || caught;
        const std::string reason = caught                                   ? m_db.lastFailure()
                                   : CppSQLite3Exception::raised() != m_raised ? CppSQLite3Exception::lastRaised()
                                                                              : std::string();
        const std::string lost = rollBack();
        const bool partKept = KVESaveRollbackWatch::stepUndone(m_step);
        if (!lost.empty()) {
            KVESaveRollbackWatch::transactionRolledBack(m_db);
        }
        if (failed || !lost.empty()) {
            KVESaveRollbackWatch::undone(m_db,
                                         {lost.empty() || !reason.empty() ? reason : lost, partKept, !lost.empty()});
        }
        if (std::uncaught_exceptions() > m_uncaught) {
            KVESaveRollbackWatch::failureUndone(m_db);
        }
    }

    KVESavepoint(const KVESavepoint&) = delete;
    KVESavepoint& operator=(const KVESavepoint&) = delete;

    // Keeps the operation's writes in the enclosing transaction.
    void release()
    {
        m_db.execDML(gamedb::SqlText("RELEASE \"%w\";", m_name));
        m_released = true;
        m_scope.reset();
        KVESaveRollbackWatch::stepStood(m_step);
    }

    // The same, for an operation that may have run the turn checkpoint: a
    // commit inside it made its writes permanent and took the savepoint with
    // it, which is no failure.
    void releaseOrCommitted()
    {
        try {
            release();
        } catch (const CppSQLite3Exception& error) {
            if (std::string(error.what()).find("no such savepoint") == std::string::npos) {
                throw;
            }
            m_released = true;
            m_scope.reset();
            KVESaveRollbackWatch::stepStood(m_step);
        }
    }

private:
    // Takes the step's writes back. A failure that already rolled back the
    // whole transaction has taken the savepoint with it: nothing is left to
    // undo then. A rollback refused otherwise would leave the step's rows in
    // the open transaction for the next checkpoint to commit: the whole
    // transaction goes instead. The words of the refused rollback when it
    // failed, else empty.
    std::string rollBack() noexcept;

    CppSQLite3DB& m_db;
    const char* m_name;
    bool m_released = false;
    int m_step = 0;
    // The connection's writes are the step's while it is open.
    std::optional<CppSQLite3DB::WriteScope> m_scope;
    // The database failures raised before the step began, on the save and
    // anywhere.
    unsigned m_failures = m_db.failuresRaised();
    unsigned m_raised = CppSQLite3Exception::raised();
    // Exceptions already in flight when the step began (a step run while
    // one unwinds): only a newer one undoes the step.
    int m_uncaught = std::uncaught_exceptions();
};

namespace gamedb {

// Runs op under a savepoint: its writes stay when it returns and are undone
// when it throws; the exception goes on to the caller.
template <class Op>
decltype(auto) runUnderSavepoint(CppSQLite3DB& db, const char* name, Op&& op)
{
    KVESavepoint savepoint(db, name);
    if constexpr (std::is_void_v<decltype(std::forward<Op>(op)())>) {
        std::forward<Op>(op)();
        savepoint.release();
    } else {
        auto result = std::forward<Op>(op)();
        savepoint.release();
        return result;
    }
}

}  // namespace gamedb
