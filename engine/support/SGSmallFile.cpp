/*
 * Names what kind of thing stands at a path and reads small files under a size cap. Both path
 * checks take the mode from stat or lstat and leave the wording to sgKindOfFile. The reader opens
 * first and then checks the open descriptor, so what it checks is what it reads, even if the name
 * changes meanwhile.
 */
#include "support/SGSmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sg {

std::string sgNotARegularFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A link to nothing is as good as no file; other failures show at the open.
        return "";
    }
    return sgKindOfFile(info.st_mode & S_IFMT);
}

// Uses lstat, so the link answer of sgKindOfFile can come up here; stat reports the link's target
// instead.
std::string sgNotAFileAtName(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "";
    }
    return sgKindOfFile(info.st_mode & S_IFMT);
}

std::string sgKindOfFile(unsigned mode)
{
    if (mode == 0 || S_ISREG(mode)) {
        return "";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISLNK(mode)) {
        return "a link";
    }
    return "something other than a file";
}

int sgOpenFileToRead(const std::string& path)
{
    // O_CLOEXEC keeps the descriptor from passing to a program started by exec. O_NONBLOCK matters
    // for the open of a pipe and does not change how a regular file is read.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
}

SGSmallFileRead sgReadSmallFile(const std::string& path, size_t maxBytes, std::string& text)
{
    text.clear();
    const int fd = sgOpenFileToRead(path);
    if (fd < 0) {
        // errno is read straight after the open, before another call can change it.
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
            // A file of exactly maxBytes passes. With a cap of 10000, a first read of 8192 bytes
            // fits, and a second of 1809 would make 10001 and ends as TooLarge.
            if (text.size() + static_cast<size_t>(n) > maxBytes) {
                result = SGSmallFileRead::TooLarge;
                break;
            }
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (result != SGSmallFileRead::Read) {
        // Drops what was gathered before the failure, so the caller never sees part of a file.
        text.clear();
    }
    return result;
}

}  // namespace sg
