#pragma once

// The tests run as root, whom no permission bit stops. While a
// UserPermissions is held, the calling thread's file calls are checked
// against the permission bits as an ordinary user's are: the capabilities
// that let root past them (reading, writing and searching any file, and
// acting as any file's owner) are dropped from the thread's effective set,
// and the destructor gives them back. The refusal is the system's own, met
// by every call of the thread whichever library makes it. For an ordinary
// user it changes nothing: the bits stop them already.

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

namespace sgtest {

class UserPermissions {
public:
    UserPermissions()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_held) != 0) {
            return;
        }
        __user_cap_data_struct dropped[2] = {m_held[0], m_held[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            dropped[capability / 32].effective &= ~(1u << (capability % 32));
        }
        m_dropped = ::syscall(SYS_capset, &m_header, dropped) == 0;
    }
    ~UserPermissions()
    {
        if (m_dropped) {
            ::syscall(SYS_capset, &m_header, m_held);
        }
    }
    UserPermissions(const UserPermissions&) = delete;
    UserPermissions& operator=(const UserPermissions&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_held[2]{};
    bool m_dropped = false;
};

// The folder made read-only for its owner (as by chmod u-w), met as an
// ordinary user meets it: no file can be made in it, removed from it or
// renamed there (EACCES), and files already open there are written as
// before. The destructor gives the folder its mode back.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string folder) : m_folder(std::move(folder))
    {
        while (m_folder.size() > 1 && m_folder.back() == '/') {
            m_folder.pop_back();
        }
        struct stat info {};
        if (::stat(m_folder.c_str(), &info) == 0) {
            m_mode = info.st_mode & 07777;
            m_changed = ::chmod(m_folder.c_str(), m_mode & ~static_cast<mode_t>(0222)) == 0;
        }
        if (m_changed) {
            m_user.emplace();
        }
    }
    ~ReadOnlyFolder()
    {
        m_user.reset();
        if (m_changed) {
            ::chmod(m_folder.c_str(), m_mode);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string m_folder;
    mode_t m_mode = 0;
    bool m_changed = false;
    std::optional<UserPermissions> m_user;
};

}  // namespace sgtest
