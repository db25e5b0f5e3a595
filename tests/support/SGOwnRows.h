#pragma once

#include <optional>
#include <utility>

#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"

// A test's own rows: what a test writes into a save or a profile to set up
// its case (a fixture's rows, the state a case starts from, a change it
// makes between two presses) is the test's, and passes the step check while
// one of these is held. Everything the program writes is checked as in play,
// however the test reaches it (a press, a frame, a screen made in the test's
// body, a call of the program's own): hold one around the set-up alone.
namespace sgtest {

class OwnRows {
public:
    OwnRows() : m_hold(std::in_place) {}
    // The test's own rows end here: what follows is the program's.
    void end() { m_hold.reset(); }

private:
    std::optional<CppSQLite3DB::DriverWrites> m_hold;
};

// Runs the test's own writes under a hold; gives back what they give.
template <class Write>
decltype(auto) ownRows(Write&& write)
{
    const OwnRows own;
    return std::forward<Write>(write)();
}

// One statement (or several) of the test's own on the connection; the rows
// changed by the last.
inline int ownSql(CppSQLite3DB& db, const char* sql)
{
    const OwnRows own;
    return db.execDML(sql);
}

// A piece of the program that the test calls on its own (a step of a fight,
// a card's effect), run as its caller in the program runs it: inside a step
// of the save's. What the program reaches from the engine (a press, a key, a
// frame) opens its own steps and is never run so.
template <class Call>
decltype(auto) inCallersStep(CppSQLite3DB& save, Call&& call)
{
    return gamedb::runUnderSavepoint(save, "callers_step", std::forward<Call>(call));
}

}  // namespace sgtest
