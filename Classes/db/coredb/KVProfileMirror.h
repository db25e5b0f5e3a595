#pragma once

#include <functional>
#include <string>

class CppSQLite3DB;
class KV2CoreDb;
class KVECoreDataModel;

// The profile keeps a copy of part of each career for the captains' list (its
// status, the captain's level, name and looks, the ship's name, the
// executions counted, the turn). The save is the truth: what a step of the
// save asks of the profile is written only once that step stands, as a step
// of the profile's own, and dropped when the save's step is undone. A
// refusal of the profile undoes the profile's step alone and is told as the
// profile's: the game goes on as its save holds it, and the profile's copy
// is caught up at the next checkpoint.
namespace profilemirror {

struct Record {
    // The name of the profile's step.
    const char* step = "profile_mirror";
    // The profile's writes.
    std::function<void(KV2CoreDb& profile)> write;
    // What the player is told of a refusal, made from the profile's reason.
    std::function<std::string(const std::string& reason)> told;
    // Who tells it (a screen's own box); by default the running game's
    // teller.
    std::function<void(const std::string& text)> tell;
    // The career's row a screen holds, which the writes change before they
    // store it: read again from the profile when the profile refuses, so
    // that it holds what the profile does (another write of the row made
    // since it was read included). It must outlive the save's open step.
    KVECoreDataModel* career = nullptr;
};

// Records it once the outermost open step of the save stands (at once when
// none is open). Never raises: a profile that refuses is told, one that is
// closed or missing is passed by.
void record(const CppSQLite3DB* save, KV2CoreDb* profile, Record what);

// The same for what only the save kept for good may tell (a career the save
// ended, an execution it counted): recorded once the step it is asked in
// stands and then the save's open transaction is committed; never for play
// the save undid, rolled back or lost with its connection (a program ended
// before the commit leaves the profile as the save on disk has it). With
// the save in no transaction it is recorded once the step stands. The
// profile must last as long as the save's open transaction (a game's own
// profile lasts as long as its save's connection).
void recordOnceCommitted(CppSQLite3DB* save, KV2CoreDb* profile, Record what);

// The same for a change whose commit the caller has just asked of the save:
// recorded now when that commit went; when another program holds it back
// (commitHeld), once it goes, and never if the play is given up before.
void recordAfterCommit(CppSQLite3DB* save, bool commitHeld, KV2CoreDb* profile, Record what);

// One more execution counted for the career's captain, once the save has
// committed the step that executed him.
void countExecution(CppSQLite3DB* save, KV2CoreDb* profile, int gameId);

// The running game's teller of the profile's refusals; empty: logged only.
void setRefusalTeller(std::function<void(const std::string& text)> teller);

}  // namespace profilemirror
