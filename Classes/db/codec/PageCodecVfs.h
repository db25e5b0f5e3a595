#pragma once

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_file;
class DatabasePageCodec;

// The file layer under every connection of the game: a shim over SQLite's
// default VFS that seals each database page (and each page image in a
// rollback journal) with the file's DatabasePageCodec on its way to disk and
// opens it on its way back. A file without a codec is read and written plain.
//
// Rules it keeps: no WAL, pages of at most 32768 bytes, temporary storage in
// memory, and a key is checked against page 1 before any page is used, so a
// wrong key gives SQLITE_NOTADB and never rolls a hot journal back.
class PageCodecVfs {
public:
    static constexpr const char* kName = "kvcodec";

    // SQLite's locks lie on the bytes of a database file from this offset on
    // (its pending, reserved and shared bytes), past any page it has; its
    // file format fixes them.
    static constexpr long long kFirstLockByte = 0x40000000LL;

    // Registers the shim beside the default VFS (once) and returns its name.
    static const char* name();

    // The name SQLite will hand the file layer for path: absolute, its
    // folder's links resolved, its own name as given.
    static std::string fullPathname(const char* path);

    // Keeps key at hand for the next open of fullPath, for ATTACH: SQLite
    // reads an attached file's schema as soon as it opens it. An empty key
    // means the file is plain. The registration ends with the token.
    class AttachKey {
    public:
        AttachKey(std::string fullPath, std::string key);
        ~AttachKey();
        AttachKey(const AttachKey&) = delete;
        AttachKey& operator=(const AttachKey&) = delete;
        // Why the registered key could not be installed, if it could not.
        std::string failure() const;

    private:
        std::string m_path;
    };

    // The file of schema zDb of the connection when it goes through this
    // layer, else null.
    static sqlite3_file* databaseFile(sqlite3* db, const char* zDb);
    static DatabasePageCodec* codecOf(sqlite3_file* file);
    // Installs (or, with null, removes) the codec of a database file; the key
    // is checked again before the next page is read.
    static void setCodec(sqlite3_file* file, std::unique_ptr<DatabasePageCodec> codec);
    // Connections of this process that have the database at fullPath open.
    static int openCount(const std::string& fullPath);
    // Closes and opens again the file under the same name (after a re-key
    // renamed a new file over it). The file must hold no lock.
    static int reopen(sqlite3_file* file);
    static std::string pathOf(sqlite3_file* file);
    // Reads the open file's bytes as they stand on disk (a keyed file's
    // pages sealed), through the descriptor SQLite holds: a second
    // descriptor on the file would drop SQLite's locks on it as it closed.
    // The file is one databaseFile gave (SQLITE_MISUSE for any other).
    // SQLite's result code; a read past the end is SQLITE_IOERR_SHORT_READ.
    static int readStored(sqlite3_file* file, void* buf, int amount, long long offset);
    // The name of the file (SQLite's own full name for it: a database, its
    // journal) that this thread's last failed open, read or write met, taken
    // (cleared) by the call; empty when none failed since it was last taken.
    // The result code alone does not tell a journal's failure from its
    // database's.
    static std::string takeFailedFile();
    // The kind of file (its stat mode's type bits) the layer found standing
    // at that name where it refused it as no file (a link as a link: the
    // layer follows none at a file's name), taken with it: SQLite may remove
    // what stood there (a journal's name, as it rolls back) before the
    // failure is told. 0 when the layer refused nothing there.
    static unsigned takeFailedFileKind();
    // Pending failures of the cryptographic library on any database of the
    // connection, taken (cleared) by the call; empty when there is none.
    static std::string takeCodecErrors(sqlite3* db);

    // Watches the database at fullPath (named before it is opened) for
    // changes made to it from outside this process while it is open here:
    // the file overwritten in place (a copy over it, another program). Page 1
    // changes with every commit, so page 1 as this process last read or wrote
    // it is compared with what stands on disk when it is read again and
    // before it is written.
    static void watchOutsideWrites(const std::string& fullPath);
    // Compares page 1 on disk with the one last seen, through the open file
    // (a file of this process's is never opened a second time for it: that
    // would drop SQLite's locks); false, and so remembered, when it differs.
    static bool checkUnchangedOutside(sqlite3_file* file);
    // Whether the watched file at path, open here, was found changed from
    // outside.
    static bool overwrittenOutside(const std::string& path);
    // Whether a write has met the process's limit of file sizes (ulimit -f,
    // prlimit --fsize) since last asked; such a write fails as on a full
    // disk (SQLITE_FULL). Asking clears it.
    static bool takeFileSizeLimitMet();
    static void noteFileSizeLimitMet();
};
