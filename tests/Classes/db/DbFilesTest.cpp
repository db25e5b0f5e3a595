#include "db/DbFiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DbTestFiles.h"
#include "base/SGEndAsked.h"
#include "support/SGFileFault.h"
#include "support/SGLockHeldElsewhere.h"
#include "support/SGPipeWatch.h"
#include "support/SGOpenFileLimit.h"
#include "support/SGOutsideTheFolder.h"
#include "support/SGUserPermissions.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"

#include <sqlite3.h>
#include "support/SGOwnRows.h"

namespace {

// The player is asked for whole megabytes, never fewer than the write needs:
// a part of a megabyte asks for one more, and nothing known asks for one.
TEST(DbFilesTest, TheFullDiskNoticeAsksForTheRoomInWholeMegabytesRoundedUp) {
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    struct Case {
        std::uintmax_t bytes;
        int megabytes;
    };
    const Case cases[] = {
        {0, 1},
        {1, 1},
        {kMegabyte, 1},
        {kMegabyte + 1, 2},
        {kMegabyte + kMegabyte / 5, 2},  // 1.2 MB
        {5 * kMegabyte - 1, 5},
        {5 * kMegabyte, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dbfiles::diskFullNotice("/saves/game_4.db", c.bytes),
                  "The disk holding /saves/game_4.db is full: free at least " + std::to_string(c.megabytes) +
                      " MB on it and try again.")
            << c.bytes << " bytes";
    }

    // A file to be written whole again asks for its own size.
    const std::string path = dbtest::freshPath("notice_size.db");
    dbtest::writeBytes(path, {});
    std::filesystem::resize_file(path, 2 * kMegabyte + 300);
    EXPECT_EQ(dbfiles::diskFullNotice(path),
              "The disk holding " + path + " is full: free at least 3 MB on it and try again.");
    std::filesystem::remove(path);
    EXPECT_EQ(dbfiles::diskFullNotice(path),
              "The disk holding " + path + " is full: free at least 1 MB on it and try again.")
        << "a file that cannot be read asks for one";
}

// A file made to take another's place keeps what the owner allowed on the
// file at that name; a link there is no file of the game's, and nothing is
// taken from where it leads.
TEST(DbFilesTest, AReplacementTakesThePermissionsOfTheFileAtTheNameNeverOfWhereALinkLeads) {
    namespace fs = std::filesystem;
    const std::string replaced = dbtest::freshPath("kept_rights.db");
    const std::string replacement = dbtest::freshPath("kept_rights.db.new");
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    };
    dbtest::writeBytes(replaced, {1});
    ASSERT_EQ(::chmod(replaced.c_str(), 0640), 0);
    dbtest::writeBytes(replacement, {2});
    ASSERT_EQ(::chmod(replacement.c_str(), 0644), 0);
    dbfiles::keepPermissions(replaced, replacement);
    EXPECT_EQ(modeOf(replacement), 0640u);

    const sgtest::OutsideTheFolder outside(fs::path(replaced).parent_path().string());
    ASSERT_EQ(::chmod(outside.file().c_str(), 0600), 0);
    fs::remove(replaced);
    fs::create_symlink(outside.file(), replaced);
    ASSERT_EQ(::chmod(replacement.c_str(), 0644), 0);
    dbfiles::keepPermissions(replaced, replacement);
    EXPECT_EQ(modeOf(replacement), 0644u) << "the permissions of the player's file where the link leads";
    EXPECT_EQ(modeOf(outside.file()), 0600u);
    EXPECT_TRUE(outside.untouched());
    fs::remove(replaced);
    fs::remove(replacement);
}

// A save that finds its folder taking no writes is told as such: made
// read-only, or gone (renamed or deleted) under the open file or before the
// open. Other failures are not.
TEST(DbFilesTest, AFolderThatTakesNoWritesIsToldFromOtherFailures) {
    struct Case {
        const char* name;
        int code;
        bool unwritable;
    };
    const Case cases[] = {
        {"read-only", SQLITE_READONLY, true},
        {"read-only folder", SQLITE_READONLY_DIRECTORY, true},
        {"file moved", SQLITE_READONLY_DBMOVED, true},
        {"file cannot be opened", SQLITE_CANTOPEN, true},
        {"disk full", SQLITE_FULL, false},
        {"write error", SQLITE_IOERR_WRITE, false},
        {"damaged", SQLITE_CORRUPT, false},
        {"busy", SQLITE_BUSY, false},
        {"the wrapper's own", CPPSQLITE_ERROR, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dbfiles::isFolderUnwritable(CppSQLite3Exception(c.code, "test")), c.unwritable) << c.name;
    }

    // Real failures: the folder of an open save renamed in play (SQLite
    // finds the file moved), a save opened after its folder was renamed (the
    // file cannot be opened), and a folder that takes no new files (no
    // journal can be made). Each is told with what became of the folder.
    namespace fs = std::filesystem;
    const auto write = [](CppSQLite3DB& db, const std::string&) {
        sgtest::ownSql(db, "INSERT INTO GameData VALUES (1);");
    };
    const auto reopen = [](CppSQLite3DB& db, const std::string& path) {
        db.close();
        db.open(path.c_str());
    };
    struct Real {
        const char* name;
        bool renamed;
        bool readOnly;
        std::function<void(CppSQLite3DB&, const std::string&)> act;
        int code;
        const char* what;
    };
    const Real reals[] = {
        {"renamed under the open save", true, false, write, SQLITE_READONLY,
         " is gone (deleted or renamed): put it back"},
        {"renamed, then the save opened", true, false, reopen, SQLITE_CANTOPEN,
         " is gone (deleted or renamed): put it back"},
        {"taking no new files", false, true, write, SQLITE_READONLY,
         " takes no writes (read-only): make it writable again"},
    };
    for (const Real& r : reals) {
        SCOPED_TRACE(r.name);
        // The scratch folder as SQLite names it, links resolved.
        const fs::path scratch = fs::canonical(dbtest::scratchDir());
        const fs::path folder = scratch / "unwritable_folder";
        const fs::path moved = scratch / "unwritable_folder_moved";
        fs::remove_all(folder);
        fs::remove_all(moved);
        fs::create_directory(folder);
        const std::string path = (folder / "game_3.db").string();
        CppSQLite3DB db;
        db.open(path.c_str());
        sgtest::ownSql(db, "CREATE TABLE GameData (turn INTEGER);");
        std::optional<sgtest::FileFault> fault;
        if (r.renamed) {
            fs::rename(folder, moved);
        }
        if (r.readOnly) {
            fault.emplace(sgtest::FileFault::readOnlyFolder(folder.string()));
        }
        int systemError = 0;
        try {
            r.act(db, path);
            ADD_FAILURE() << "the save went through";
        } catch (const CppSQLite3Exception& e) {
            systemError = e.systemError();
            EXPECT_EQ(e.errorCode() & 0xff, r.code) << e.errorMessage();
            EXPECT_TRUE(dbfiles::isFolderUnwritable(e)) << e.errorMessage();
            EXPECT_FALSE(dbfiles::isDiskFull(e)) << e.errorMessage();
        }
        EXPECT_EQ(dbfiles::unwritableFolderNotice(path, systemError),
                  "The folder " + folder.string() + r.what + " and start the game again.");
        fault.reset();
        db.close();
        fs::remove_all(folder);
        fs::remove_all(moved);
    }
}

}  // namespace

// A folder, a pipe, a socket or a link (to a device, to a file outside the
// folder, to nothing) put at the name of a file a connection uses (its own
// journal, or an attached database's). Where no lock is held on that file,
// SQLite asks whether a journal stands there to roll back: the game's file
// layer answers that something other than a file does, an I/O error; where
// one is, the journal cannot be made, an open refused (a folder: EISDIR;
// anything else but a file is opened without waiting and refused as no
// file, ENXIO; a link is followed by no open, ELOOP). The failure carries
// the file, named in the folder as the connection names it (a link to the
// real one), and what stands there, in its words too; the connection counts
// it among the refusals of its folder; the notice names that file and what
// to do; and nothing is read, written or made where a link leads. A failure
// met elsewhere carries no file. The same put over the journal of a write
// before its commit is met as the journal is synced, before the commit
// writes the database. (A pipe held the look for a leftover journal, a
// read-only open, until a writer came, and failed the journal's first sync
// as a bare I/O error; a link over the journal of a write let the commit go
// on without the journal, untold; a link to a file was told as the folder's
// failure, and one over the journal of a write, or a dangling one, not at
// all; SQLite took a journal it could not open for one it must roll back,
// and, another connection reading the file, waited on their lock for its
// busy time-out, then failed as "database is locked".)
TEST(DbFilesTest, SomethingButAFileAtTheNameOfAFileTheConnectionUsesIsCarriedByItsFailureAndTold)
{
    namespace fs = std::filesystem;
    const fs::path real = fs::canonical(dbtest::scratchDir()) / "not_a_file";
    const fs::path named = fs::canonical(dbtest::scratchDir()) / "not_a_file_link";
    fs::remove_all(real);
    fs::remove(named);
    fs::create_directory(real);
    fs::create_directory_symlink(real, named);
    const std::string save = (named / "game_3.db").string();
    const std::string data = (named / "data.db").string();
    enum class Kind { Folder, Pipe, DeviceLink, Socket, FileLink, DanglingLink };
    struct Case {
        const char* name;
        std::string file;
        Kind kind;
        bool lockHeld;
        int code;
        // Put in place of the journal of a write already made, before its
        // commit: what stands there is met as the journal is synced.
        bool overTheLiveJournal = false;
        // Another connection of the program holds a read of the file, as
        // the game's several connections to its data do.
        bool alsoRead = false;
    };
    const Case cases[] = {
        {"a folder at the save's journal, no lock held", save + "-journal", Kind::Folder, false, SQLITE_IOERR},
        {"a folder at the save's journal, its lock held", save + "-journal", Kind::Folder, true, SQLITE_CANTOPEN},
        {"a folder at an attached database's journal", data + "-journal", Kind::Folder, false, SQLITE_IOERR},
        {"a pipe at the save's journal, no lock held", save + "-journal", Kind::Pipe, false, SQLITE_IOERR},
        {"a pipe at the save's journal, its lock held", save + "-journal", Kind::Pipe, true, SQLITE_CANTOPEN},
        {"a pipe at an attached database's journal", data + "-journal", Kind::Pipe, false, SQLITE_IOERR},
        {"a pipe at the journal of an attached database another connection reads", data + "-journal", Kind::Pipe,
         false, SQLITE_IOERR, false, true},
        {"a link to a device at the save's journal, no lock held", save + "-journal", Kind::DeviceLink, false,
         SQLITE_IOERR},
        {"a link to a device at the save's journal, its lock held", save + "-journal", Kind::DeviceLink, true,
         SQLITE_CANTOPEN},
        {"a socket at the save's journal, its lock held", save + "-journal", Kind::Socket, true, SQLITE_CANTOPEN},
        {"a link to a device over the journal of a write", save + "-journal", Kind::DeviceLink, true, SQLITE_IOERR,
         true},
        {"a pipe over the journal of a write", save + "-journal", Kind::Pipe, true, SQLITE_IOERR, true},
        {"a link to a file outside at the save's journal, no lock held", save + "-journal", Kind::FileLink, false,
         SQLITE_IOERR},
        {"a link to a file outside at the save's journal, its lock held", save + "-journal", Kind::FileLink, true,
         SQLITE_CANTOPEN},
        {"a link to a file outside at the journal of an attached database another connection reads",
         data + "-journal", Kind::FileLink, false, SQLITE_IOERR, false, true},
        {"a link to a file outside over the journal of a write", save + "-journal", Kind::FileLink, true,
         SQLITE_IOERR, true},
        {"a link to nothing outside at the save's journal, no lock held", save + "-journal", Kind::DanglingLink,
         false, SQLITE_IOERR},
        {"a link to nothing outside at the save's journal, its lock held", save + "-journal", Kind::DanglingLink,
         true, SQLITE_CANTOPEN},
    };
    const auto standing = [](Kind kind) {
        switch (kind) {
        case Kind::Folder: return "a folder";
        case Kind::Pipe: return "a pipe";
        case Kind::Socket: return "a socket";
        case Kind::DeviceLink:
        case Kind::FileLink:
        case Kind::DanglingLink: return "a link";
        }
        return "";
    };
    const auto errnoOf = [](Kind kind) {
        switch (kind) {
        case Kind::Folder: return EISDIR;
        case Kind::Pipe:
        case Kind::Socket: return ENXIO;
        case Kind::DeviceLink:
        case Kind::FileLink:
        case Kind::DanglingLink: return ELOOP;
        }
        return 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(real / "game_3.db");
        fs::remove(real / "data.db");
        {
            CppSQLite3DB other;
            other.open(data.c_str());
            sgtest::ownSql(other, "CREATE TABLE Data (n INTEGER); INSERT INTO Data VALUES (1);");
        }
        const sgtest::OutsideTheFolder outside(real.string());
        CppSQLite3DB db;
        db.open(save.c_str());
        sgtest::ownSql(db, "CREATE TABLE GameData (turn INTEGER); INSERT INTO GameData VALUES (1);");
        db.attachDatabase(data.c_str(), "data", nullptr, 0);
        CppSQLite3DB reader;
        std::optional<dbfiles::ReadHold> read;
        if (c.alsoRead) {
            reader.open(data.c_str());
            read.emplace(reader);
        }
        if (c.lockHeld) {
            db.execDML("begin transaction");
            EXPECT_EQ(db.execScalar("SELECT turn FROM GameData;"), 1);
        }
        const fs::path at = real / fs::path(c.file).filename();
        if (c.overTheLiveJournal) {
            sgtest::ownSql(db, "UPDATE GameData SET turn = 2;");
            ASSERT_TRUE(fs::is_regular_file(at)) << "the write's journal";
            fs::remove(at);
        }
        const unsigned refusalsBefore = db.unwritableFailures();
        std::optional<sgtest::PipeWatch> watch;
        int socketFd = -1;
        switch (c.kind) {
        case Kind::Folder: fs::create_directory(at); break;
        case Kind::Pipe:
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            watch.emplace(at.string());
            break;
        case Kind::DeviceLink: fs::create_symlink("/dev/null", at); break;
        case Kind::FileLink: fs::create_symlink(outside.file(), at); break;
        case Kind::DanglingLink: fs::create_symlink(outside.nothing(), at); break;
        case Kind::Socket: {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(at.string().size(), sizeof address.sun_path);
            std::strcpy(address.sun_path, at.c_str());
            ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            break;
        }
        }
        try {
            if (c.lockHeld) {
                if (!c.overTheLiveJournal) {
                    sgtest::ownSql(db, "UPDATE GameData SET turn = 2;");
                }
                db.execDML("commit transaction");
            } else {
                db.execScalar("SELECT (SELECT turn FROM GameData) + (SELECT n FROM data.Data);");
            }
            ADD_FAILURE() << "what stands there went unmet";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), c.code) << e.what();
            // A journal found replaced as it is synced has no errno of its own.
            if (!c.overTheLiveJournal) {
                EXPECT_EQ(e.systemError(), errnoOf(c.kind)) << e.what();
            }
            EXPECT_EQ(e.notAFile().path, c.file);
            EXPECT_EQ(e.notAFile().standing, standing(c.kind));
            EXPECT_EQ(e.detail(), std::string(c.code == SQLITE_IOERR ? "disk I/O error" : "unable to open database file") +
                                      ": " + c.file + " is " + standing(c.kind) + ", not a file");
            EXPECT_TRUE(dbfiles::isFolderUnwritable(e));
            EXPECT_EQ(dbfiles::unwritableFolderNotice(save, dbfiles::refusalOf(e)),
                      "The file " + c.file + " is " + standing(c.kind) +
                          ", put where the game keeps a file of its own: take it away and start the game again.");
        }
        if (watch) {
            EXPECT_FALSE(watch->heldAReader()) << "an open waited on the pipe for a writer";
        }
        EXPECT_TRUE(outside.untouched());
        read.reset();
        reader.close();
        EXPECT_EQ(db.unwritableFailures(), refusalsBefore + 1);
        EXPECT_EQ(db.lastUnwritableNotAFile().path, c.file);
        if (socketFd >= 0) {
            ::close(socketFd);
        }
        fs::remove(at);
        if (!db.isAutoCommit()) {
            db.execDML("rollback transaction");
        }
        EXPECT_EQ(db.execScalar("SELECT turn FROM GameData;"), 1) << "nothing was committed";
        try {
            db.execDML("SELEKT 1;");
            ADD_FAILURE() << "no failure";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_TRUE(e.notAFile().empty()) << "a failure met elsewhere carries no file: " << e.notAFile().path;
        }
    }
    // A file of the game's own (not a journal) stood in for by a folder.
    EXPECT_EQ(dbfiles::unwritableFolderNotice(save, {EISDIR, {data, "a folder"}}),
              "The file " + data +
                  " is a folder, put in place of the game's own file: put the game's file back and start the game "
                  "again.");
    EXPECT_EQ(dbfiles::standingInPlaceOfFile(real.string()), "a folder");
    EXPECT_EQ(dbfiles::standingInPlaceOfFile(save), "") << "a file";
    EXPECT_EQ(dbfiles::standingInPlaceOfFile(save + "-none"), "") << "nothing";
    EXPECT_EQ(dbfiles::standingInPlaceOfFile("/dev/null"), "a device");
    fs::remove(named);
    fs::remove_all(real);
}

namespace {

using OpenCall = int (*)(const char*, int, int);
OpenCall g_systemOpen = nullptr;

// The system's open under the file layer's, as a name changes under it:
// each open of a journal meets a device (a link to one, followed), and by
// the time the layer looks, a file stands at the name.
int openMeetingADeviceAtTheJournal(const char* path, int flags, int mode)
{
    const std::string name = path;
    if (name.size() < 8 || name.compare(name.size() - 8, 8, "-journal") != 0) {
        return g_systemOpen(path, flags, mode);
    }
    const int device = g_systemOpen("/dev/null", O_RDWR | O_CLOEXEC, 0);
    ::close(g_systemOpen(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    return device;
}

}  // namespace

// The file layer looks at what its open met, never at what stands at the
// name a moment later: a device met by the open of a write's journal is
// refused as the device it is, naming the journal, before the commit could
// write the save with its journal swallowed (looked at by its name, it was
// taken for the file that stood there by then, and the commit failed as a
// bare "disk I/O error" at the device's sync). The layer is made in a
// process of its own, over an open that stands in for the system's.
TEST(DbFilesDeathTest, TheFileLayerLooksAtWhatItsOpenMetNotAtTheName)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string save = dbtest::freshPath("journal_met_a_device.db");
    enum Outcome { kRefusedAsADevice = 0, kCommitted = 1, kRefusedOtherwise = 2, kLayerMadeBefore = 3 };
    EXPECT_EXIT(
        {
            sqlite3_initialize();
            sqlite3_vfs* files = sqlite3_vfs_find("unix");
            g_systemOpen = reinterpret_cast<OpenCall>(files->xGetSystemCall(files, "open"));
            files->xSetSystemCall(files, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openMeetingADeviceAtTheJournal));
            int outcome = kCommitted;
            try {
                CppSQLite3DB db;
                db.open(save.c_str());
                if (reinterpret_cast<OpenCall>(files->xGetSystemCall(files, "open")) ==
                    &openMeetingADeviceAtTheJournal) {
                    std::exit(kLayerMadeBefore);
                }
                sgtest::ownSql(db, "CREATE TABLE t (n INTEGER);");
            } catch (const CppSQLite3Exception& e) {
                outcome = e.notAFile().path == save + "-journal" && e.notAFile().standing == "a device"
                              ? kRefusedAsADevice
                              : kRefusedOtherwise;
                std::fprintf(stderr, "%s\n", e.what());
            }
            std::exit(outcome);
        },
        ::testing::ExitedWithCode(kRefusedAsADevice), "");
}

// A lock another program holds on a database (another copy of the game:
// here a child of the test program's) keeps a write of this one out for a
// short wait only, and the failure names the file and who holds it, with
// what to do (it said only "database is locked", after a minute's wait).
TEST(DbFilesTest, AWriteKeptOutByAnotherProgramsLockNamesWhoHoldsIt)
{
    const std::string path = dbtest::freshPath("held_elsewhere.db");
    {
        CppSQLite3DB db;
        db.open(path.c_str());
        sgtest::ownSql(db, "CREATE TABLE t (n INTEGER);");
    }
    int held[2];
    int letGo[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(letGo), 0);
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // Ends by the alarm should the test never let it go.
        ::alarm(30);
        CppSQLite3DB db;
        db.open(path.c_str());
        sgtest::ownSql(db, "BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);");
        const char ready = 1;
        (void)!::write(held[1], &ready, 1);
        char go = 0;
        (void)!::read(letGo[0], &go, 1);
        ::_exit(0);
    }
    char ready = 0;
    ASSERT_EQ(::read(held[0], &ready, 1), 1) << "the other program holds the file";
    CppSQLite3DB db;
    db.open(path.c_str());
    try {
        sgtest::ownSql(db, "INSERT INTO t VALUES (2);");
        ADD_FAILURE() << "written past the other program's lock";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_EQ(e.errorCode(), SQLITE_BUSY);
        EXPECT_EQ(e.detail(), "database is locked: " + path + " is held by another copy of the game (process " +
                                  std::to_string(holder) + "): close it, then try again");
    }
    const char go = 1;
    (void)!::write(letGo[1], &go, 1);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int fd : {held[0], held[1], letGo[0], letGo[1]}) {
        ::close(fd);
    }
    sgtest::ownSql(db, "INSERT INTO t VALUES (2);");
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t;"), 1) << "the other program's write never came";
}

namespace {
// The pauses of the waits for a lock, recorded in place of the system's sleep.
std::vector<int> g_pauses;
void recordPause(int milliseconds) { g_pauses.push_back(milliseconds); }
int pausedMs()
{
    int total = 0;
    for (const int pause : g_pauses) {
        total += pause;
    }
    return total;
}
}  // namespace

// A write that another program's read keeps out waits for the lock once, for
// its bound in milliseconds (the pauses recorded, none slept): every later
// statement meeting the same holder's lock is refused at once, naming it,
// so that one action waits once at most (Load Captain and Launch stacked a
// wait per statement); once the holder has let go, the file is written, and
// a holder that comes again is waited for again. (Counted in tries, the
// bound held a locked file fifteen seconds.)
TEST(DbFilesTest, AFileAnotherProgramHoldsIsWaitedForOnceForItsBoundInMilliseconds)
{
    const std::string path = dbtest::freshPath("held_by_a_reader.db");
    CppSQLite3DB db;
    db.open(path.c_str());
    sgtest::ownSql(db, "CREATE TABLE t (n INTEGER);");
    const CppSQLite3DB::LockWaitPause before = CppSQLite3DB::replaceLockWaitPause(&recordPause);
    g_pauses.clear();
    const auto refusedAndTold = [&](const char* what, pid_t holder) {
        SCOPED_TRACE(what);
        try {
            sgtest::ownSql(db, "INSERT INTO t VALUES (1);");
            ADD_FAILURE() << "written past the other program's lock";
        } catch (const CppSQLite3Exception& e) {
            EXPECT_EQ(e.errorCode(), SQLITE_BUSY);
            EXPECT_EQ(e.detail(), "database is locked: " + path + " is held by another copy of the game (process " +
                                      std::to_string(holder) + "): close it, then try again");
        }
    };
    {
        sgtest::LockHeldElsewhere held(path, sgtest::LockHeldElsewhere::Bytes::All);
        ASSERT_TRUE(held.held());
        const unsigned waits = CppSQLite3DB::lockWaitsBegun();
        refusedAndTold("the first write", held.holder());
        EXPECT_EQ(CppSQLite3DB::lockWaitsBegun(), waits + 1);
        EXPECT_EQ(pausedMs(), CppSQLite3DB::kDefaultBusyTimeoutMs) << "waited for its bound, in milliseconds";
        EXPECT_TRUE(std::all_of(g_pauses.begin(), g_pauses.end(),
                                [](int pause) { return pause == CppSQLite3DB::kLockWaitStepMs; }));
        g_pauses.clear();
        refusedAndTold("the writes after it", held.holder());
        refusedAndTold("the writes after it", held.holder());
        EXPECT_EQ(CppSQLite3DB::lockWaitsBegun(), waits + 1) << "no wait again while the same lock stands";
        EXPECT_EQ(pausedMs(), 0);
    }
    sgtest::ownSql(db, "INSERT INTO t VALUES (2);");
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t;"), 1);
    sgtest::LockHeldElsewhere again(path, sgtest::LockHeldElsewhere::Bytes::All);
    ASSERT_TRUE(again.held());
    const unsigned waits = CppSQLite3DB::lockWaitsBegun();
    refusedAndTold("a lock taken again", again.holder());
    EXPECT_EQ(CppSQLite3DB::lockWaitsBegun(), waits + 1) << "a lock taken again is waited for again";
    EXPECT_EQ(pausedMs(), CppSQLite3DB::kDefaultBusyTimeoutMs);
    CppSQLite3DB::replaceLockWaitPause(before);
}

namespace {
using FcntlCall = int (*)(int, int, ...);
FcntlCall g_fcntlBelow = nullptr;
// The tries of a lock for writing that another program's lock refused.
int g_refusedTries = 0;

// Another program holding the file, as the system shows its lock to SQLite:
// every lock for writing is refused (EAGAIN). As the first is refused, the
// program is sent an end signal: it comes while the connection waits.
int fcntlUnderAnotherProgramsLock(int fd, int command, ...)
{
    va_list rest;
    va_start(rest, command);
    void* argument = va_arg(rest, void*);
    va_end(rest);
    if (command == F_SETLK && static_cast<struct flock*>(argument)->l_type == F_WRLCK) {
        if (++g_refusedTries == 1) {
            ::kill(::getpid(), SIGTERM);
        }
        errno = EAGAIN;
        return -1;
    }
    return g_fcntlBelow(fd, command, argument);
}

}  // namespace

// A connection waiting for a lock another program holds gives up at the
// first try after an end signal (SIGTERM, sent to the program's own process
// with the program's end handlers in place), not at the end of its wait:
// the tries are counted as the system refuses them (with the end not noted
// the wait went on, a try every 10 ms to its end).
TEST(DbFilesTest, AnEndSignalEndsAConnectionsWaitForALockAnotherProgramHolds)
{
    const std::string path = dbtest::freshPath("held_at_the_end.db");
    CppSQLite3DB db;
    db.open(path.c_str());
    sgtest::ownSql(db, "CREATE TABLE t (n INTEGER);");
    const sg::SGEndSignals endSignals;
    sqlite3_vfs* files = sqlite3_vfs_find("unix");
    g_fcntlBelow = reinterpret_cast<FcntlCall>(files->xGetSystemCall(files, "fcntl"));
    g_refusedTries = 0;
    files->xSetSystemCall(files, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&fcntlUnderAnotherProgramsLock));
    int code = SQLITE_OK;
    try {
        sgtest::ownSql(db, "INSERT INTO t VALUES (1);");
    } catch (const CppSQLite3Exception& e) {
        code = e.errorCode();
    }
    files->xSetSystemCall(files, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(g_fcntlBelow));
    EXPECT_TRUE(sg::sgEndAsked());
    sg::sgClearEndAsked();
    EXPECT_EQ(code, SQLITE_BUSY);
    EXPECT_GE(g_refusedTries, 1);
    EXPECT_LE(g_refusedTries, 2) << "the wait went on past the end signal";
    sgtest::ownSql(db, "INSERT INTO t VALUES (1);");
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t;"), 1);
}

// Whether a save's folder would refuse the journal of a commit, asked
// without a write: a folder that takes writes, one made read-only (as its
// owner sees it, and as the program is checked with the rights it runs
// with) and one gone under the save.
TEST(DbFilesTest, AFolderRefusingWritesIsFoundWithoutAWrite)
{
    namespace fs = std::filesystem;
    const fs::path scratch = fs::canonical(dbtest::scratchDir());
    const fs::path folder = scratch / "asked_folder";
    const fs::path moved = scratch / "asked_folder_moved";
    struct Case {
        const char* name;
        bool readOnly;
        bool renamed;
        int refused;
        bool readOnlyForTheProgram = false;
    };
    const Case cases[] = {
        {"a folder that takes writes", false, false, 0},
        {"a folder made read-only", true, false, EACCES},
        {"a folder renamed under the save", false, true, ENOENT},
        // The tests' user may write anywhere; the program's rights are an
        // ordinary user's here (the access call alone said yes).
        {"a folder made read-only, for the rights the program runs with", false, false, EACCES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::remove_all(moved);
        fs::create_directory(folder);
        const std::string path = (folder / "game_3.db").string();
        std::optional<sgtest::FileFault> fault;
        if (c.readOnly) {
            fault.emplace(sgtest::FileFault::readOnlyFolder(folder.string()));
        }
        if (c.renamed) {
            fs::rename(folder, moved);
        }
        std::optional<sgtest::ReadOnlyFolder> forTheProgram;
        if (c.readOnlyForTheProgram) {
            forTheProgram.emplace(folder.string());
        }
        EXPECT_EQ(dbfiles::folderRefusesWrites(path), c.refused);
        forTheProgram.reset();
        EXPECT_TRUE(fs::is_empty(c.renamed ? moved : folder)) << "nothing is made there";
        fault.reset();
        fs::remove_all(folder);
        fs::remove_all(moved);
    }
}

// A read held on a database keeps its file as it stands, whatever the file
// holds (no table at all, or some): another connection's change cannot be
// committed until the hold is released, and the hold outlasts the commit
// of its own connection's change.
TEST(DbFilesTest, AReadHoldKeepsTheFileStillWhateverItHolds)
{
    const struct {
        const char* name;
        const char* schema;
    } cases[] = {
        {"no table", ""},
        {"a table with rows", "CREATE TABLE kept (n INTEGER); INSERT INTO kept VALUES (1), (2);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dbtest::freshPath("held.db");
        CppSQLite3DB holder;
        holder.open(path.c_str());
        if (c.schema[0] != '\0') {
            holder.execDML(c.schema);
        }
        holder.execDML("begin transaction");
        holder.execDML("pragma user_version = 5;");
        std::optional<dbfiles::ReadHold> held;
        held.emplace(holder);
        holder.execDML("commit transaction");
        EXPECT_TRUE(holder.isAutoCommit());

        CppSQLite3DB other;
        other.open(path.c_str());
        other.setBusyTimeout(0);
        EXPECT_EQ(other.execScalar("pragma user_version;"), 5) << "the holder's change is committed";
        int refused = SQLITE_OK;
        try {
            other.execDML("pragma user_version = 6;");
        } catch (const CppSQLite3Exception& busy) {
            refused = busy.errorCode() & 0xff;
        }
        EXPECT_EQ(refused, SQLITE_BUSY) << "no other change is committed while the read is held";

        held.reset();
        other.execDML("pragma user_version = 6;");
        EXPECT_EQ(holder.execScalar("pragma user_version;"), 6) << "released, the file takes changes again";
        other.close();
        holder.close();
    }
}

namespace {

// A folder made under the test's own scratch folder whose real path is
// exactly `length` bytes long, made of names that each fit.
std::string folderOfLength(size_t length)
{
    namespace fs = std::filesystem;
    std::string path = fs::canonical(dbtest::scratchDir()).string() + "/long";
    while (path.size() < length) {
        const size_t room = length - path.size() - 1;
        // A last name of at least one byte must still fit after this one.
        const size_t name = room > 200 ? 100 : room;
        path += "/" + std::string(std::max<size_t>(name, 1), 'p');
    }
    fs::create_directories(path);
    return path;
}

}  // namespace

// The folder path's room for the file names kept there: at the edge (the
// folder's path and its slash 471 bytes) the longest of them, a slot copy's
// journal, is written and read back; one byte more and the folder is refused
// at the start, with the reason in bytes.
TEST(DbFilesTest, AFolderPathAtTheEdgeOfTheRoomForFileNamesIsUsedAndOneByteMoreIsNot)
{
    namespace fs = std::filesystem;
    const std::string atEdge = folderOfLength(470);
    ASSERT_EQ(atEdge.size() + 1, 471u);
    EXPECT_EQ(dbfiles::folderPathTooLong(atEdge), "");
    {
        const std::string slot = atEdge + "/game_2147483647.db.4";
        CppSQLite3DB db;
        ASSERT_NO_THROW(db.open(slot.c_str()));
        sgtest::ownSql(db, "CREATE TABLE Kept (v INTEGER);");
        sgtest::ownSql(db, "BEGIN; INSERT INTO Kept VALUES (7);");
        EXPECT_TRUE(fs::exists(slot + "-journal")) << "the journal's name fits";
        sgtest::ownSql(db, "COMMIT;");
        EXPECT_EQ(db.execScalar("SELECT v FROM Kept;", 0), 7);
        db.close();
    }
    const std::string past = folderOfLength(471);
    ASSERT_EQ(past.size() + 1, 472u);
    EXPECT_EQ(dbfiles::folderPathTooLong(past),
              "its path is longer than the 471 bytes the game's database files allow there (472 bytes with its "
              "links followed)");
    fs::remove_all(fs::canonical(dbtest::scratchDir()).string() + "/long");
}

// A save written once the process may open no more files (its limit of open
// files reached, as `prlimit --nofile` sets it): the journal cannot be made,
// and the folder's notice gives the system's reason and what to do (it said
// the folder was read-only). The notice's other reasons, by errno, beside it.
TEST(DbFilesTest, TheFolderNoticeGivesTheSystemsReason)
{
    namespace fs = std::filesystem;
    const std::string folder = fs::canonical(dbtest::scratchDir()).string() + "/descriptors";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string save = folder + "/game_3.db";
    const std::string tooMany = "The folder " + folder +
                                " could not be written (Too many open files): raise the limit of open files (or close "
                                "other programs) and start the game again.";
    enum Outcome { kTold = 0, kWritten = 1, kOtherFailure = 2, kWrongNotice = 3, kLimitNotSet = 4 };
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        int outcome = kWritten;
        CppSQLite3DB db;
        try {
            db.open(save.c_str());
            sgtest::ownSql(db, "CREATE TABLE GameData (turn INTEGER);");
            // Once without the limit: the sanitizers' first look at a type
            // needs a descriptor of its own.
            try {
                throw CppSQLite3Exception(SQLITE_CANTOPEN, "a first look", EMFILE);
            } catch (const CppSQLite3Exception&) {
            }
            const sgtest::OpenFileLimit limit(0);
            if (!limit.isSet()) {
                ::_exit(kLimitNotSet);
            }
            sgtest::ownSql(db, "INSERT INTO GameData VALUES (36);");
        } catch (const CppSQLite3Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            outcome = kOtherFailure;
            if (dbfiles::isFolderUnwritable(e)) {
                const std::string notice = dbfiles::unwritableFolderNotice(save, e.systemError());
                std::fprintf(stderr, "%s\n", notice.c_str());
                outcome = notice == tooMany ? kTold : kWrongNotice;
            }
        }
        ::_exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kTold);

    const struct {
        int systemError;
        std::string what;
    } cases[] = {
        {EACCES, " takes no writes (read-only): make it writable again"},
        {EPERM, " takes no writes (read-only): make it writable again"},
        {EROFS, " takes no writes (its file system is read-only): make it writable again"},
        {EMFILE, " could not be written (Too many open files): raise the limit of open files (or close other "
                 "programs)"},
        {ENFILE, " could not be written (Too many open files in system): raise the limit of open files (or close "
                 "other programs)"},
        {EIO, " could not be written (Input/output error): mend that"},
        {0, " takes no writes (the reason is unknown): make sure it is writable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemError);
        EXPECT_EQ(dbfiles::unwritableFolderNotice(save, c.systemError),
                  "The folder " + folder + c.what + " and start the game again.");
    }
    fs::remove_all(folder);
}

namespace {

// The system's table of open files full (ENFILE) as the journal of a save is
// made: told as the process's own limit is, with what to do (it was told as
// a failure to mend).
TEST(DbFilesTest, TheSystemsOpenFileTableFullIsToldAsTheProcesssLimitIs)
{
    namespace fs = std::filesystem;
    const std::string folder = fs::canonical(dbtest::scratchDir()).string() + "/file-table";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string save = folder + "/game_3.db";
    CppSQLite3DB db;
    db.open(save.c_str());
    sgtest::ownSql(db, "CREATE TABLE GameData (turn INTEGER);");
    auto full = sgtest::FileFault::failingOpens("/game_3.db-journal", ENFILE);
    try {
        sgtest::ownSql(db, "INSERT INTO GameData VALUES (36);");
        ADD_FAILURE() << "the write went through";
    } catch (const CppSQLite3Exception& e) {
        EXPECT_GT(full.refused(), 0);
        EXPECT_EQ(e.systemError(), ENFILE) << e.errorMessage();
        ASSERT_TRUE(dbfiles::isFolderUnwritable(e)) << e.errorMessage();
        EXPECT_EQ(dbfiles::unwritableFolderNotice(save, e.systemError()),
                  "The folder " + folder +
                      " could not be written (Too many open files in system): raise the limit of open files (or "
                      "close other programs) and start the game again.");
    }
    full.arm(false);
    db.close();
    fs::remove_all(folder);
}

// A file written whole (a shipped file installed in place) past the
// process's limit of file sizes, as `prlimit --fsize` sets it: the write
// fails with EFBIG and is told as the limit it met, naming the file and the
// limit, like the disk-full notice it stands in for (it was a failure of
// another kind, with no notice).
TEST(DbFilesTest, AWholeFileWrittenPastTheLimitOfFileSizesIsToldAsThatLimit)
{
    namespace fs = std::filesystem;
    const std::string folder = fs::canonical(dbtest::scratchDir()).string() + "/whole-file-limit";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string shipped = folder + "/shipped.db";
    {
        CppSQLite3DB source;
        source.open(shipped.c_str());
        sgtest::ownSql(source, "CREATE TABLE Filler (v BLOB);");
        sgtest::ownSql(source,
                       "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 200) "
                       "INSERT INTO Filler SELECT randomblob(1000) FROM k;");
        source.close();
    }
    ASSERT_GT(fs::file_size(shipped), 128u * 1024u);
    const std::string installed = folder + "/installed.db";
    enum Outcome { kTold = 0, kWritten = 1, kOtherFailure = 2, kWrongNotice = 3 };
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int outcome = kWritten;
        try {
            dbfiles::installShippedFile({shipped, "test file", "", 1, CPPSQLITE_ERROR}, installed, "the test file");
        } catch (const CppSQLite3Exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            outcome = kOtherFailure;
            if (dbfiles::isDiskFull(e)) {
                const std::string notice = dbfiles::diskFullNotice(installed);
                std::fprintf(stderr, "%s\n", notice.c_str());
                outcome = notice == "The file " + installed +
                                        " cannot grow past the largest file size this game may write (64 KB, a "
                                        "limit set on it as by ulimit -f or prlimit --fsize): raise that limit and "
                                        "try again."
                              ? kTold
                              : kWrongNotice;
            }
        }
        ::_exit(outcome);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kTold);
    EXPECT_FALSE(fs::exists(installed)) << "nothing was put in place";
    fs::remove_all(folder);
}

}  // namespace
