#include "db/CaptainHold.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/codec/PageCodecVfs.h"
#include "db/gamedb/CCGGameDb.h"
#include "director/SGLog.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace captainhold {

namespace {

std::string lockPath() { return sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "captains.lock"; }

// Never waiting (a pipe put at its name must not hold the game) and never
// through a link (the lock would be made or taken on a file elsewhere).
constexpr int kLockOpenFlags = O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;

// Opens the lock file, making it first when make is true and it is missing.
// Anything but a file at its name is not opened at all (a device would take
// the lock's bytes); -1, and the player's words in trouble, when it cannot be
// used. -1 with no trouble for a lock file not made yet, when not asked to.
int openLockFile(bool make, std::string& trouble)
{
    const std::string path = lockPath();
    trouble.clear();
    std::string standing;
    int fd = make ? ::open(path.c_str(), kLockOpenFlags | O_CREAT | O_EXCL, 0600) : -1;
    if (fd < 0 && (!make || errno == EEXIST)) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT && !make) {
                return -1;
            }
        } else if (!S_ISREG(info.st_mode)) {
            standing = sg::sgKindOfFile(info.st_mode & S_IFMT);
        } else {
            fd = ::open(path.c_str(), kLockOpenFlags);
        }
    }
    const int error = errno;
    struct stat opened {};
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))) {
        // Put in its place between the look and the open.
        standing = sg::sgKindOfFile(opened.st_mode & S_IFMT);
        ::close(fd);
        fd = -1;
    }
    if (fd < 0 && standing.empty() && error == ELOOP) {
        standing = "a link";
    }
    if (fd >= 0) {
        return fd;
    }
    trouble = !standing.empty()
                  ? "The file " + path + " is " + standing +
                        ", put where the game keeps a file of its own: take it away."
                  : "The file " + path + " cannot be opened (" + std::strerror(error) +
                        "): make it, and its folder, one you may write to.";
    sg::SGLog("%s Captains are not held against other copies of the game.", trouble.c_str());
    return -1;
}

// Whether another process holds one of SQLite's locks on the captain's save:
// with the lock file lost, the one sign left of a copy playing him, for a
// game in play keeps its save inside an open transaction. SQLite locks a
// database file by fcntl locks on its lock bytes (its pending and reserved
// bytes and the 510 shared ones).
// Closing the descriptor asked through drops this process's own locks on the
// file: the save of this program's play is never asked about, and no other
// connection of the program keeps a save's transaction open at the menus.
bool saveLockedElsewhere(int gameId)
{
    constexpr off_t kSqliteLockByteCount = 2 + 510;
    const int fd = ::open(CCGGameDb::gameDatabasePath(gameId).c_str(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = PageCodecVfs::kFirstLockByte;
    range.l_len = kSqliteLockByteCount;
    const bool locked = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::fcntl(fd, F_GETLK, &range) == 0 &&
                        range.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

struct flock captainByte(int gameId, short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(gameId);
    range.l_len = 1;
    return range;
}

CaptainHold& playHold()
{
    static CaptainHold hold;
    return hold;
}

}  // namespace

CaptainHold::~CaptainHold() { release(); }

Take CaptainHold::take(int gameId)
{
    release();
    if (gameId <= 0) {
        return Take::NoLock;
    }
    const int fd = openLockFile(true, m_trouble);
    if (fd < 0) {
        return gameId != captainInPlay() && saveLockedElsewhere(gameId) ? Take::HeldElsewhere : takeUnheld(gameId);
    }
    struct flock range = captainByte(gameId, F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES) {
            return Take::HeldElsewhere;
        }
        m_trouble = "The captain could not be held in " + lockPath() + " (" + std::strerror(error) + ").";
        sg::SGLog("%s", m_trouble.c_str());
        return takeUnheld(gameId);
    }
    m_fd = fd;
    m_gameId = gameId;
    m_lockFile = lockPath();
    return Take::Taken;
}

Take CaptainHold::takeUnheld(int gameId)
{
    m_gameId = gameId;
    m_lockFile = lockPath();
    return Take::NoLock;
}

void CaptainHold::release()
{
    if (m_fd >= 0) {
        // Closing the last descriptor of the open file drops its locks.
        ::close(m_fd);
    }
    m_fd = -1;
    m_gameId = 0;
    m_lockFile.clear();
    m_trouble.clear();
}

Take holdCaptainInPlay(int gameId)
{
    if (gameId > 0 && captainInPlay() == gameId) {
        return playHold().held() ? Take::Taken : Take::NoLock;
    }
    return playHold().take(gameId);
}

void releaseCaptainInPlay() { playHold().release(); }

int captainInPlay() { return playHold().lockFile() == lockPath() ? playHold().gameId() : 0; }

const std::string& playHoldTrouble() { return playHold().trouble(); }

bool heldElsewhere(int gameId)
{
    if (gameId <= 0 || captainInPlay() == gameId) {
        return false;
    }
    std::string trouble;
    const int fd = openLockFile(true, trouble);
    if (fd < 0) {
        return saveLockedElsewhere(gameId);
    }
    struct flock range = captainByte(gameId, F_WRLCK);
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &range) == 0;
    ::close(fd);
    return asked && range.l_type != F_UNLCK;
}

std::string lockFileTrouble()
{
    std::string trouble;
    const int fd = openLockFile(false, trouble);
    if (fd >= 0) {
        ::close(fd);
    }
    return trouble;
}

std::string notHeldNotice(const std::string& trouble)
{
    return trouble + " Until then a captain played here is not held against another copy of the game running on "
                     "the same folder (" +
           sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "): play each captain in one copy only.";
}

std::string launchNotHeldNotice()
{
    return "The captain is launched without being held against other copies of the game. " +
           notHeldNotice(playHoldTrouble());
}

std::string heldElsewhereNotice()
{
    return "This captain is being played by another copy of the game running on the same folder (" +
           sg::SGFileUtils::sharedFileUtils()->getWritablePath() +
           "). Leave that game (or close that copy) first, then try again.";
}

}  // namespace captainhold
