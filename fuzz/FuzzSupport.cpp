#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

}  // namespace sgfuzz
