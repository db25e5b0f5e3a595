/*
 * Turns an exception into a sentence for the player in three steps: classify finds the file and
 * its owner, why adds the reason, and refused puts what did not happen in front.
 */
#include "services/KVRefusalWords.h"

#include <filesystem>

#include "db/DbFiles.h"
#include "db/coredb/KVECoreDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"

namespace refusalwords {

FileFailure classify(const std::exception& failure, const CppSQLite3DB* save, const CppSQLite3DB* profile)
{
    FileFailure met;
    // Only these two exception types carry a path; any other leaves the file empty and the owner
    // Unknown.
    if (const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure)) {
        met.file = error->file();
    } else if (const auto* files = dynamic_cast<const std::filesystem::filesystem_error*>(&failure)) {
        met.file = files->path1().string();
    }
    if (met.file.empty()) {
        return met;
    }
    // The profile is tested first, so a file matching both tests counts as the profile's. An open
    // connection's path is compared as well as the standard one, and for saves the bare file name
    // is enough.
    if (met.file == KVECoreDb::profileDatabasePath() ||
        (profile != nullptr && profile->isOpen() && met.file == profile->path())) {
        met.whose = Whose::Profile;
    } else if ((save != nullptr && save->isOpen() && met.file == save->path()) ||
               dbfiles::isSaveName(std::filesystem::path(met.file).filename().string())) {
        met.whose = Whose::Save;
    } else {
        met.whose = Whose::OtherFile;
    }
    return met;
}

std::string couldNotBeReadOrWritten(Whose whose, const std::string& file, const std::string& reason)
{
    const char* named = whose == Whose::Profile ? "The profile " : whose == Whose::Save ? "The save " : "The file ";
    return named + file + " could not be read or written (" + reason + ").";
}

std::string why(const std::exception& failure)
{
    std::string reason = KVESaveRollbackWatch::reasonOf(failure);
    if (reason.empty()) {
        reason = "the game met an error";
    }
    // No connections are passed, so here the owner is decided by the profile's path and the save
    // naming alone.
    const FileFailure met = classify(failure);
    return met.file.empty() ? "The game met an error (" + reason + ")."
                            : couldNotBeReadOrWritten(met.whose, met.file, reason);
}

std::string refused(const std::string& what, const std::exception& failure) { return what + " " + why(failure); }

}  // namespace refusalwords
