#pragma once

#include <cstddef>
#include <string>

namespace sg {

// A whole regular file mapped into memory read-only, its pages taken from the
// system's file cache as they are: nothing is copied or cleared to read it,
// and a reader that hands the bytes on (a texture upload) reads them in
// place. The mapping lasts as long as the object.
class SGMappedFile {
public:
    // Whether the maker's thread faults every page in (the reader goes
    // through the whole file) or leaves each to be read as the reader comes
    // to it (the reader wants a few parts of it).
    enum class Pages { Touched, AsRead };

    SGMappedFile() = default;
    // Maps the file at fullPath; not valid() when it is missing, not a
    // regular file, unreadable or cannot be mapped.
    explicit SGMappedFile(const std::string& fullPath, Pages pages = Pages::Touched);
    ~SGMappedFile();
    SGMappedFile(SGMappedFile&& other) noexcept;
    SGMappedFile& operator=(SGMappedFile&& other) noexcept;
    SGMappedFile(const SGMappedFile&) = delete;
    SGMappedFile& operator=(const SGMappedFile&) = delete;

    // An empty file is valid and has no bytes.
    bool valid() const { return m_valid; }
    const unsigned char* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    void touchEveryPage() const;
    void unmap();

    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    bool m_valid = false;
};

}  // namespace sg
