#pragma once

// A limit of open files set on the test's own process, as `prlimit --nofile`
// sets it on a running program: the soft limit is lowered so that only
// `spare` more files can be opened than are open now; the destructor puts
// the old limit back. Set it in a child process where what runs under it
// need not come back whole.

#include <fcntl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

namespace sgtest {

class OpenFileLimit {
public:
    explicit OpenFileLimit(int spare)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        std::set<long> open;
        std::error_code ec;
        for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) {
            open.insert(std::strtol(it->path().filename().c_str(), nullptr, 10));
        }
        // The listing's own descriptor is closed again by now.
        for (auto it = open.begin(); it != open.end();) {
            it = ::fcntl(static_cast<int>(*it), F_GETFD) == -1 ? open.erase(it) : std::next(it);
        }
        // The lowest free descriptors are handed out first: the limit lies
        // just past the spare ones.
        long limit = 0;
        for (int free = 0;; ++limit) {
            if (open.count(limit) == 0 && free++ == spare) {
                break;
            }
        }
        rlimit lowered = m_old;
        lowered.rlim_cur = static_cast<rlim_t>(limit);
        m_set = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
        m_limit = limit;
    }
    ~OpenFileLimit() { lift(); }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

    // Whether the lowered limit took.
    bool isSet() const { return m_set; }
    long limit() const { return m_limit; }
    // The old limit back before the end of the scope.
    void lift()
    {
        if (m_set) {
            ::setrlimit(RLIMIT_NOFILE, &m_old);
            m_set = false;
        }
    }

private:
    rlimit m_old{};
    bool m_set = false;
    long m_limit = 0;
};

}  // namespace sgtest
