/*
 * Holds a profile write back until the save's step or commit that caused it stands, then runs it
 * under a savepoint of the profile's own. record and recordOnceCommitted pack the profile pointer
 * and the moved Record into a closure, which goes to KVESaveRollbackWatch, or runs at once when
 * there is no save connection. A std::exception from the write stops in write, which logs it, has
 * the career row read again and passes the reason to a teller.
 */
#include "db/coredb/KVProfileMirror.h"

#include <exception>
#include <utility>

#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGLog.h"
#include "models/profile/KVECoreDataModel.h"

namespace profilemirror {

namespace {

std::function<void(const std::string&)>& refusalTeller()
{
    static std::function<void(const std::string&)> teller;
    return teller;
}

void tell(const Record& what, const std::string& text)
{
    // The record's own teller goes first; with neither teller set, the text is dropped and only
    // the log line from write remains.
    if (what.tell) {
        what.tell(text);
    } else if (const auto& teller = refusalTeller()) {
        teller(text);
    }
}

void write(KV2CoreDb* profile, const Record& what)
{
    CppSQLite3DB* connection = profile->getDb();
    try {
        if (connection != nullptr && connection->isOpen()) {
            gamedb::runUnderSavepoint(*connection, what.step, [&] { what.write(*profile); });
        } else {
            // A profile held without a connection of its own.
            what.write(*profile);
        }
    } catch (const std::exception& refused) {
        const std::string reason = KVESaveRollbackWatch::reasonOf(refused);
        sg::SGLog("The profile did not take %s: %s", what.step, refused.what());
        if (what.career != nullptr) {
            // Reading the row again can fail as the write did, so it has its own catch: the player
            // must still be told of the first refusal.
            try {
                profile->rereadCareer(what.career, false);
            } catch (const std::exception& failure) {
                sg::SGLog("The career could not be read again from the profile: %s", failure.what());
            }
        }
        if (what.told) {
            // An empty reason is filled in so the sentence stays whole, as in "The profile could
            // not count the captain's execution: the profile met an error."
            tell(what, what.told(reason.empty() ? std::string("the profile met an error") : reason));
        }
    }
}

}  // namespace

void record(const CppSQLite3DB* save, KV2CoreDb* profile, Record what)
{
    if (profile == nullptr || !what.write) {
        return;
    }
    // The closure may run long after this call returns, so it owns the record, while the profile
    // stays a bare pointer that must still be valid then.
    auto post = [profile, what = std::move(what)] { write(profile, what); };
    if (save != nullptr) {
        KVESaveRollbackWatch::whenStepStands(*save, std::move(post));
    } else {
        post();
    }
}

void recordOnceCommitted(CppSQLite3DB* save, KV2CoreDb* profile, Record what)
{
    if (profile == nullptr || !what.write) {
        return;
    }
    auto post = [profile, what = std::move(what)] { write(profile, what); };
    if (save != nullptr) {
        KVESaveRollbackWatch::whenCommitted(*save, std::move(post));
    } else {
        post();
    }
}

void recordAfterCommit(CppSQLite3DB* save, bool commitHeld, KV2CoreDb* profile, Record what)
{
    if (commitHeld) {
        recordOnceCommitted(save, profile, std::move(what));
    } else {
        record(save, profile, std::move(what));
    }
}

void countExecution(CppSQLite3DB* save, KV2CoreDb* profile, int gameId)
{
    recordOnceCommitted(save, profile,
                        {"profile_execution",
                         [gameId](KV2CoreDb& core) { core.recordCaptainExecution(gameId); },
                         [](const std::string& reason) {
                             return "The profile could not count the captain's execution: " + reason + ".";
                         },
                         {}});
}

void setRefusalTeller(std::function<void(const std::string& text)> teller)
{
    refusalTeller() = std::move(teller);
}

}  // namespace profilemirror
