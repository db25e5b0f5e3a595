#include "db/CaptainHold.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "director/SGLog.h"
#include "support/SGFileUtils.h"

namespace captainhold {

namespace {

std::string lockPath() { return sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "captains.lock"; }

int openLockFile()
{
    const std::string path = lockPath();
    // Opened without waiting and looked at: a pipe or a device put at its
    // name holds no lock, and must not hold the game either.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = ENXIO;
    }
    if (fd < 0) {
        sg::SGLog("%s cannot be opened (%s): captains are not held against other copies of the game", path.c_str(),
                  std::strerror(errno));
    }
    return fd;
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
    const int fd = openLockFile();
    if (fd < 0) {
        return Take::NoLock;
    }
    struct flock range = captainByte(gameId, F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES) {
            return Take::HeldElsewhere;
        }
        sg::SGLog("captain %d cannot be held (%s)", gameId, std::strerror(error));
        return Take::NoLock;
    }
    m_fd = fd;
    m_gameId = gameId;
    m_lockFile = lockPath();
    return Take::Taken;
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
}

Take holdCaptainInPlay(int gameId)
{
    if (gameId > 0 && captainInPlay() == gameId) {
        return Take::Taken;
    }
    return playHold().take(gameId);
}

void releaseCaptainInPlay() { playHold().release(); }

int captainInPlay() { return playHold().lockFile() == lockPath() ? playHold().gameId() : 0; }

bool heldElsewhere(int gameId)
{
    if (gameId <= 0 || captainInPlay() == gameId) {
        return false;
    }
    const int fd = openLockFile();
    if (fd < 0) {
        return false;
    }
    struct flock range = captainByte(gameId, F_WRLCK);
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &range) == 0;
    ::close(fd);
    return asked && range.l_type != F_UNLCK;
}

std::string heldElsewhereNotice()
{
    return "This captain is being played by another copy of the game running on the same folder (" +
           sg::SGFileUtils::sharedFileUtils()->getWritablePath() +
           "). Leave that game (or close that copy) first, then try again.";
}

}  // namespace captainhold
