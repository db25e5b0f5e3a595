#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "db/sqlite/CppSQLite3Exception.h"

class CppSQLite3DB;
struct sqlite3_stmt;

// File steps every database file of the game goes through: a new file is built
// beside its final name and renamed over it only once whole, so that a failure
// part-way never leaves a half-written database under the real name.
namespace dbfiles {

// Whether a file's name (without its folder) is "game_<digits>.db", the name
// of a captain's save.
bool isSaveName(const std::string& name);

// Whether a failed write found the disk full (SQLite's SQLITE_FULL).
bool isDiskFull(const CppSQLite3Exception& error);
// Whether a statement was refused for a lock another connection holds on
// its file (SQLite's busy).
bool isKeptOutByALock(const CppSQLite3Exception& error);

// The player's notice of a write to path that found the disk full: the file,
// and the free space it needs at the least (bytesNeeded, in whole megabytes).
std::string diskFullNotice(const std::string& path, std::uintmax_t bytesNeeded);
// The same for a file that must be written whole again: the room asked for
// is the file's own size (1 MB when it cannot be read).
std::string diskFullNotice(const std::string& path);

// Whether a failed write found the file's folder taking no writes: made
// read-only, or deleted or renamed under the open file (SQLite's
// SQLITE_READONLY), or before the file was opened (SQLITE_CANTOPEN), or a
// file of it the system would not let go of for lack of permission (an I/O
// error with EACCES, EPERM or EROFS: a commit's journal left undeleted), or
// a folder or other thing put at the name of one of its files.
bool isFolderUnwritable(const CppSQLite3Exception& error);

// What stands at path in place of a file ("a folder", "a device", "a pipe",
// "a socket", "a link"), a link there not followed: the game reaches none of
// its files through one. Empty when a file, or nothing, does.
std::string standingInPlaceOfFile(const std::string& path);
// The same for a kind of file found there before (a stat mode's type bits;
// empty for a file, or for 0: nothing known).
std::string standingOfKind(unsigned kind);
// Who holds the lock that keeps the database at path from this program, as
// the system lists the locks of its files: "another copy of the game
// (process N)", or "another program, NAME (process N)"; empty when no other
// process holds one (or none can be told).
std::string lockHolderOf(const std::string& path);
// The file at path named in the folder of the file named, when the two
// folders are one (SQLite names files by their real path, the game by the
// path it was given); path as it is otherwise.
std::string namedInFolderOf(const std::string& path, const std::string& named);

// Why a folder refused the game's files: the system's errno (0 when
// unknown), and the file found replaced by something other than a file.
struct FolderRefusal {
    int systemError = 0;
    CppSQLite3NotAFile notAFile;
};
FolderRefusal refusalOf(const CppSQLite3Exception& error);
// The last such refusal the connection met.
FolderRefusal lastRefusalOf(const CppSQLite3DB& db);
// Whether the system's errno is a refusal by permission or a read-only file
// system.
bool isRefusedByPermission(int systemError);

// The player's notice of such a write to path: its folder, what became of
// it or why the system refused the write (systemError, an errno; 0 when
// unknown), and what to do; or the file found replaced by something other
// than a file, what stands there and what to do.
std::string unwritableFolderNotice(const std::string& path, const FolderRefusal& why);
// What the player does about something put at the name of a file of the
// game's: "put where the game keeps a file of its own: take it away" (a
// journal, made anew as it is needed), or "... put the game's file back".
std::string whatToDoAbout(const CppSQLite3NotAFile& met);
// What stands at the file's name and what to do about it, as every notice
// of it says it: "The file ... is a pipe, put where the game keeps a file of
// its own: take it away".
std::string notAFileNotice(const CppSQLite3NotAFile& met);
std::string unwritableFolderNotice(const std::string& path, int systemError = 0);

// Why the existing file at path cannot be opened for writing, in the
// system's words ("Permission denied", "Read-only file system"), asked
// through the same open call SQLite's file layer makes; "the reason is
// unknown" when that open succeeds.
std::string whyNoWrites(const std::string& path);

// Why the folder of the file at path would refuse the journal a commit makes
// and removes there, asked of the system through the same access call
// SQLite's file layer makes and with the program's own rights, as its opens
// are checked (nothing is written): the errno of a refusal by permission, a
// read-only file system or a folder gone; 0 when the system lets the
// program write there.
int folderRefusesWrites(const std::string& path);
// Why the file at path would refuse writes as the player has set its rights
// (made read-only after a connection opened it, which still writes it),
// asked the same way: the errno of a refusal by permission or a read-only
// file system; 0 when the system lets the program write it.
int fileRefusesWrites(const std::string& path);

// The file at path and its folder as a connection last opened them, so that
// a folder or a file put in their place while the game runs is told apart.
void rememberOpened(const std::string& path);
// Why the file at path is no longer the one last opened there (its folder
// replaced, or the file itself; something other than a file at its name, a
// link to the very file opened included, told for what it is), as the
// player's notice says it; empty when it still is, or when it was never
// opened.
std::string replacedSinceOpened(const std::string& path);
// Why a file a connection opened is no longer the one at its name, as SQLite
// finds as it is about to write it (moved, or something put at its name):
// what stands at the name, looked at without following it, is told as what
// it is ("... is a pipe, not a file") and kept in met, for notAFileNotice to
// say what to do; another file, or none, as replacedSinceOpened tells it.
// named is the file as the player knows it.
std::string movedSinceOpened(const std::string& path, const std::string& named, CppSQLite3NotAFile& met);
// The folder a running game keeps its files in, held by owner as it stands
// now: until released, no database file is opened there by name while
// another folder stands in its place (renamed away and another made, or its
// link pointed elsewhere), and replacedSinceOpened tells it.
void holdFolder(const void* owner, const std::string& folder);
void releaseFolder(const void* owner);
// Raises that reason, as a file that cannot be opened (SQLITE_CANTOPEN:
// taken as a folder that takes no writes), when there is one.
void requireStillOpened(const std::string& path);
// The same for a held folder alone (a file opened by name there).
void requireHeldFolder(const std::string& path);
// Watches the database file at path, from its next open on, for being
// overwritten in place while this process has it open (copied over, or
// written by another program): replacedSinceOpened tells it once found.
void watchForOverwrite(const std::string& path);
// Compares the open database's file with what this process last read or
// wrote there, and raises the reason as requireStillOpened does when another
// writer has been at it.
void requireNotOverwritten(CppSQLite3DB& db, const std::string& path);

// Why the database files cannot be kept in folder because of its path's
// length (SQLite opens paths of at most 511 bytes, links followed, and the
// longest name kept there is a slot copy's journal); empty when they can.
std::string folderPathTooLong(const std::string& folder);

// Whether the disk holding path has less room free than bytesNeeded, or the
// process may write no file that large (its limit of file sizes, which the
// next diskFullNotice then names).
bool lacksRoomFor(const std::string& path, std::uintmax_t bytesNeeded);

// What became of a copy of a file: written whole, or the system's errno of
// the call that refused it (0 when it gave none).
struct FileCopy {
    bool written = false;
    int systemError = 0;
    explicit operator bool() const { return written; }
};

// Holds the connection's main database for reading from construction to
// release (or destruction), across a commit of the connection's own: no
// writer changes the file meanwhile. Raises when the read cannot be had.
class ReadHold {
public:
    explicit ReadHold(CppSQLite3DB& db);
    ~ReadHold();
    ReadHold(const ReadHold&) = delete;
    ReadHold& operator=(const ReadHold&) = delete;
    void release();

private:
    sqlite3_stmt* m_read = nullptr;
};

// Copies the database the connection has open as "main", its pages as they
// stand on disk, to `to`, replacing it whole or not at all as the engine's
// atomic write does. The caller holds the database still (a ReadHold): the
// copy is of one committed state, read through the connection's own file
// and written through the system calls SQLite's file layer makes. A
// database that cannot be read raises (its own failure); a copy that cannot
// be written answers why.
FileCopy copyOpenDatabase(CppSQLite3DB& db, const std::string& to);

// Removes the file and its rollback journal; a missing file is not an error.
void removeQuietly(const std::string& path);

// Gives replacement the permissions of replaced when a file stands at that
// name (a link there is none, wherever it leads): a file put in place of
// another keeps what its owner allowed.
void keepPermissions(const std::string& replaced, const std::string& replacement);

// Raises "Missing <what> database file: <path>" unless a regular file stands
// at path itself, so that attaching never creates an empty database in its
// place; something else there (a link to anything, a folder, a pipe) is
// refused as an open refuses it, naming it.
void requireFile(const std::string& path, const char* what);

// Runs build on path + ".new" (cleared first), then renames that file over
// path, with path's permissions when it existed. A failed rename raises "Unable to put <what> in place: <reason>"; on
// any failure the temporary file is removed and the error passed on.
void buildInPlace(const std::string& path, const std::string& what,
                  const std::function<void(const std::string& fresh)>& build);

// A file shipped with the game that a database file is installed from.
struct ShippedFile {
    std::string name;     // resource name, e.g. "data.mp3"
    std::string kind;     // how messages name it, e.g. "static data file"
    std::string key;      // the key the file is encrypted with
    int userVersion;      // stamped into the installed copy
    int failedCheckCode;  // error code of a copy whose integrity check fails
    int applicationId = 0;  // stamped as the copy's application_id when not 0
    std::string fullPath;   // where it is; empty: found by name through the file utilities
};

// Replaces path by a copy of the shipped file, checked under its key and
// stamped with its version before it takes the old file's place (as what).
void installShippedFile(const ShippedFile& shipped, const std::string& path, const std::string& what);

// Removes what interrupted file steps left in the writable folder (not its
// subfolders) and returns how many names it cleared: the atomic writes'
// "<name>.tmp-XXXXXX", a slot copy's "game_<n>.db.<m>.tmp", a restore's
// "game_<n>.db.replaced" and "game_<n>.db.restore" (put back under the save's
// name when the save itself is gone), a fresh copy's "<name>.db.new" and a
// re-key's "<name>.db-rekey", with their journals. Run at start, before
// anything writes there.
int removeLeftovers(const std::string& folder);

}  // namespace dbfiles
