/*
 * Gives the harnesses a private folder, a quiet process and files made from the input. setUpOnce
 * comes first in a harness, since it points the engine at the folder; writeInput then fills that
 * folder, and sealAsDatabase prepares bytes for it. The folder lasts for the process and is
 * deleted at exit.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "db/codec/DatabasePageCodec.h"

namespace sgfuzz {

namespace {

std::string makeScratchFolder()
{
    const char* base = std::getenv("TMPDIR");
    const std::filesystem::path folder = std::filesystem::path(base != nullptr && base[0] != '\0' ? base : "/tmp") /
                                         ("sg-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder.string() + "/";
}

}  // namespace

const std::string& scratchFolder()
{
    static const std::string folder = makeScratchFolder();
    return folder;
}

void setUpOnce()
{
    static const bool done = [] {
        // The engine's writable folder (user defaults) goes to scratch, never
        // to the home folder.
        ::setenv("SG_WRITABLE_DIR", scratchFolder().c_str(), 1);
        // Readers log every refusal; millions of runs need silence.
        if (std::getenv("SG_FUZZ_VERBOSE") == nullptr) {
            if (std::freopen("/dev/null", "w", stdout) == nullptr) {
                std::perror("stdout");
            }
        }
        // Registered after scratchFolder() has built its static string, so at exit this handler
        // runs before that string is destroyed.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return true;
    }();
    (void)done;
}

void report(bool accepted)
{
    static const bool verbose = std::getenv("SG_FUZZ_VERBOSE") != nullptr;
    if (verbose) {
        std::fprintf(stderr, "%s\n", accepted ? "accepted" : "refused");
    }
}

std::string writeInput(const uint8_t* data, size_t size, const std::string& name)
{
    const std::string path = scratchFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

// Both callers stand outside their try blocks, so a throw from here ends the run instead of
// counting as a refused file.
std::string sealAsDatabase(const uint8_t* data, size_t size, const std::string& key)
{
    size_t pageSize = 4096;
    if (size >= 18) {
        // Big-endian, at offset 16 of the SQLite header: 04 00 gives 1024. SQLite's special value
        // 1, for 65536, fails the range test and leaves 4096.
        const size_t declared = (static_cast<size_t>(data[16]) << 8) | data[17];
        if (declared >= 512 && declared <= static_cast<size_t>(DatabasePageCodec::kMaxPageSize) &&
            (declared & (declared - 1)) == 0) {
            pageSize = declared;
        }
    }
    std::string plain(reinterpret_cast<const char*>(data), size);
    // Rounds up to whole pages: 5000 bytes at 4096 become 8192.
    plain.resize((size + pageSize - 1) / pageSize * pageSize, '\0');
    DatabasePageCodec codec(nullptr);
    if (!codec.generateKeys(key.data(), static_cast<int>(key.size()))) {
        throw std::runtime_error("the page codec refused the key");
    }
    std::string sealed;
    sealed.reserve(plain.size());
    for (size_t offset = 0; offset < plain.size(); offset += pageSize) {
        // Page numbers start at 1, as in SQLite.
        const uint8_t* page =
            codec.encryptPage(static_cast<uint32_t>(offset / pageSize + 1), plain.data() + offset, pageSize, true);
        if (page == nullptr) {
            throw std::runtime_error("the page codec refused a page");
        }
        sealed.append(reinterpret_cast<const char*>(page), pageSize);
    }
    return sealed;
}

}  // namespace sgfuzz
