#pragma once

// Another program reading a database file, as the system shows it to
// SQLite: a process of its own (a child of the test program) holds a read
// lock on the file's shared lock bytes (as a reader between two of its
// statements does: no writer of another process can commit meanwhile), or on
// every lock byte, the reserved one included (as a tool that locks the whole
// file to read it does: no writer can even begin), until it is let go of.
// Readers go on. Or it holds every lock byte for writing, as another writer
// in the middle of its commit does: no one reads either. The child's alarm
// ends it should the case never let it go.

#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "db/codec/PageCodecVfs.h"

namespace sgtest {

class LockHeldElsewhere {
public:
    // SQLite's shared bytes lie two past its first lock byte, 510 of them.
    static constexpr long long kSharedFirst = PageCodecVfs::kFirstLockByte + 2;
    static constexpr long long kSharedSize = 510;
    enum class Bytes { Shared, All, AllForWriting };

    LockHeldElsewhere() = default;
    explicit LockHeldElsewhere(const std::string& path, Bytes bytes = Bytes::Shared) { take(path, bytes); }
    // The other program opens the file and takes its lock.
    void take(const std::string& path, Bytes bytes = Bytes::Shared, unsigned seconds = 60)
    {
        letGo();
        int held[2];
        int letGo[2];
        if (::pipe(held) != 0) {
            return;
        }
        if (::pipe(letGo) != 0) {
            ::close(held[0]);
            ::close(held[1]);
            return;
        }
        m_holder = ::fork();
        if (m_holder == 0) {
            // Only calls safe in the child of a process with threads.
            ::alarm(seconds);
            ::close(held[0]);
            ::close(letGo[1]);
            const bool writing = bytes == Bytes::AllForWriting;
            const bool all = bytes != Bytes::Shared;
            const int fd = ::open(path.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = writing ? F_WRLCK : F_RDLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = all ? PageCodecVfs::kFirstLockByte : kSharedFirst;
            lock.l_len = all ? kSharedSize + 2 : kSharedSize;
            const char ready = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 1 : 0;
            (void)!::write(held[1], &ready, 1);
            char go = 0;
            (void)!::read(letGo[0], &go, 1);
            ::_exit(0);
        }
        ::close(held[1]);
        ::close(letGo[0]);
        m_letGo = letGo[1];
        char ready = 0;
        m_held = m_holder > 0 && ::read(held[0], &ready, 1) == 1 && ready == 1;
        ::close(held[0]);
    }
    ~LockHeldElsewhere() { letGo(); }
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;

    // Whether the lock was taken.
    bool held() const { return m_held; }
    pid_t holder() const { return m_holder; }
    // The other program closes the file and ends; its lock goes with it.
    void letGo()
    {
        if (m_letGo >= 0) {
            const char go = 1;
            (void)!::write(m_letGo, &go, 1);
            ::close(m_letGo);
            m_letGo = -1;
        }
        if (m_holder > 0) {
            int status = 0;
            ::waitpid(m_holder, &status, 0);
            m_holder = -1;
        }
        m_held = false;
    }

private:
    pid_t m_holder = -1;
    int m_letGo = -1;
    bool m_held = false;
};

}  // namespace sgtest
