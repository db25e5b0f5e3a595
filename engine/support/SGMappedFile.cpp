#include "support/SGMappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "support/SGSmallFile.h"

namespace sg {

SGMappedFile::SGMappedFile(const std::string& fullPath, Pages pages)
{
    // Opened as every file the game reads: never through a link at its
    // name, waiting on no pipe; the check below refuses anything but a file.
    if (fullPath.empty()) {
        return;
    }
    const int fd = sgOpenFileToRead(fullPath);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        ::close(fd);
        return;
    }
    m_size = static_cast<size_t>(info.st_size);
    if (m_size == 0) {
        ::close(fd);
        m_valid = true;
        return;
    }
    void* mapped = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) {
        m_size = 0;
        return;
    }
    m_data = static_cast<const unsigned char*>(mapped);
    m_valid = true;
    if (pages == Pages::Touched) {
        touchEveryPage();
    }
}

void SGMappedFile::touchEveryPage() const
{
    // Every page is wanted, so the maker's thread faults them all in now, one
    // read a page. Populating the
    // mapping in the call that makes it would hold the process's lock on its
    // mappings for the whole file, and every other thread that maps memory
    // meanwhile (a thread's stack, a library the window loads) would wait.
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const size_t step = pageSize > 0 ? static_cast<size_t>(pageSize) : 4096;
    const volatile unsigned char* bytes = m_data;
    unsigned char seen = 0;
    for (size_t offset = 0; offset < m_size; offset += step) {
        seen ^= bytes[offset];
    }
    (void)seen;
}

SGMappedFile::~SGMappedFile()
{
    unmap();
}

SGMappedFile::SGMappedFile(SGMappedFile&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_valid(std::exchange(other.m_valid, false))
{
}

SGMappedFile& SGMappedFile::operator=(SGMappedFile&& other) noexcept
{
    if (this != &other) {
        unmap();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_valid = std::exchange(other.m_valid, false);
    }
    return *this;
}

void SGMappedFile::unmap()
{
    if (m_data != nullptr) {
        ::munmap(const_cast<unsigned char*>(m_data), m_size);
    }
    m_data = nullptr;
    m_size = 0;
    m_valid = false;
}

}  // namespace sg
