#pragma once

// A named pipe put at a file's name holds any reader that opens it, until a
// writer comes: a case that meets one must not hold the whole suite. A
// watcher, a process of its own, lets the reader go once its alarm has rung
// (a few seconds: no case that goes right waits on it), by opening the pipe
// for writing and closing it again, as often as a reader comes there; the
// case then asks whether it had to.

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace sgtest {

class PipeWatch {
public:
    explicit PipeWatch(std::string pipePath, unsigned seconds = 5) : m_path(std::move(pipePath))
    {
        int told[2];
        if (::pipe(told) != 0) {
            return;
        }
        // Held back before the fork, so the child's alarm is waited for and
        // never ends it.
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, SIGALRM);
        sigset_t before;
        ::pthread_sigmask(SIG_BLOCK, &alarmOnly, &before);
        m_watcher = ::fork();
        if (m_watcher == 0) {
            // Only calls safe in the child of a process with threads.
            ::close(told[0]);
            ::alarm(seconds);
            int rung = 0;
            ::sigwait(&alarmOnly, &rung);
            while (true) {
                // Opening for writing waits for a reader of its own accord.
                const int fd = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd < 0) {
                    ::_exit(0);
                }
                // A reader was waiting: it goes on.
                ::close(fd);
                const char released = 1;
                (void)!::write(told[1], &released, 1);
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        ::close(told[1]);
        m_told = told[0];
        ::fcntl(m_told, F_SETFL, O_NONBLOCK);
    }

    ~PipeWatch() { stop(); }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // Whether a reader was found held on the pipe and let go; the watch ends.
    bool heldAReader()
    {
        stop();
        return m_held;
    }

private:
    void stop()
    {
        if (m_watcher > 0) {
            ::kill(m_watcher, SIGKILL);
            ::waitpid(m_watcher, nullptr, 0);
            m_watcher = -1;
        }
        if (m_told >= 0) {
            char released = 0;
            m_held = m_held || ::read(m_told, &released, 1) == 1;
            ::close(m_told);
            m_told = -1;
        }
    }

    std::string m_path;
    pid_t m_watcher = -1;
    int m_told = -1;
    bool m_held = false;
};

}  // namespace sgtest
