#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

// The linked programs' binaries as one driver gave them, kept in one file so
// that a later run loads each program instead of compiling it. Knows nothing
// of GL: it reads and writes the file's bytes.
//
// The file is made for one driver (its vendor, renderer and version strings)
// and one binary format; each entry is a program's key, the hash of the
// exact sources and attribute bindings it was linked from, and the binary.
// Little-endian throughout:
//   "SGPRGBIN" u32 version  u32 format  u32 driverLength driver
//   u32 entryCount  { u32 keyLength key  u64 sourceHash  u32 binaryLength binary }
//   u64 checksum of every byte before it
class SGProgramBinaryStore {
public:
    // Files larger than this are refused unread; the engine's own programs
    // make a few tens of KB.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxKeyBytes = 256;
    static constexpr uint32_t kMaxEntries = 1024;

    struct Entry {
        uint64_t sourceHash = 0;
        std::vector<unsigned char> binary;
    };

    SGProgramBinaryStore(std::string driver, uint32_t format);

    // Takes the entries of a file's bytes. A file that is damaged, cut short,
    // too large, of another version, or made for another driver or format
    // gives none: the reason is returned (empty when the entries were taken).
    std::string load(const unsigned char* data, size_t size);

    // The binary stored for the key when it was linked from the same sources
    // and bindings; null otherwise.
    const std::vector<unsigned char>* find(const std::string& key, uint64_t sourceHash) const;
    // The key's entry whatever its sources; null when there is none.
    const Entry* entry(const std::string& key) const;
    // Stores (or replaces) the key's binary; the store then has changes to write.
    void put(const std::string& key, uint64_t sourceHash, std::vector<unsigned char> binary);

    // True from a put until markWritten.
    bool hasUnwritten() const { return m_unwritten; }
    void markWritten() { m_unwritten = false; }

    size_t size() const { return m_entries.size(); }
    uint32_t format() const { return m_format; }

    // The file's bytes for every entry held.
    std::vector<unsigned char> encode() const;

    // A hash of the parts in order (each counted with its length, so that
    // parts moved across a boundary hash differently).
    static uint64_t sourceHash(const std::vector<std::string_view>& parts);

private:
    std::string m_driver;
    uint32_t m_format;
    std::map<std::string, Entry> m_entries;
    bool m_unwritten = false;
};

}  // namespace sg
