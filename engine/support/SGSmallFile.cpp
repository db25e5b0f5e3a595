#include "support/SGSmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sg {

SGSmallFileRead sgReadSmallFile(const std::string& path, size_t maxBytes, std::string& text)
{
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? SGSmallFileRead::Missing : SGSmallFileRead::Failed;
    }
    struct stat info {};
    SGSmallFileRead result = SGSmallFileRead::Read;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = SGSmallFileRead::Failed;
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result = SGSmallFileRead::TooLarge;
    } else {
        // The size may change while reading: never read past the cap.
        char buffer[8192];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                result = SGSmallFileRead::Failed;
                break;
            }
            if (n == 0) {
                break;
            }
            if (text.size() + static_cast<size_t>(n) > maxBytes) {
                result = SGSmallFileRead::TooLarge;
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (result != SGSmallFileRead::Read) {
        text.clear();
    }
    return result;
}

}  // namespace sg
