#pragma once

// A limit of file sizes set on the test's own process, as `prlimit --fsize`
// sets it on a running program: the soft limit is lowered to `bytes`, and
// SIGXFSZ is ignored as the program ignores it, so that a write past the
// limit fails with EFBIG instead of ending the process. The destructor puts
// the old limit and the old handler back.

#include <sys/resource.h>

#include <csignal>

namespace sgtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        lowered.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the lowered limit took.
    bool isSet() const { return m_set; }
    // The old limit back before the end of the scope.
    void lift()
    {
        if (m_set) {
            ::setrlimit(RLIMIT_FSIZE, &m_old);
            std::signal(SIGXFSZ, m_oldHandler);
            m_set = false;
        }
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_set = false;
};

}  // namespace sgtest
