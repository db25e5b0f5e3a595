// Loads a library with thread-local data after arranging the heap so that
// glibc's block for it lands 16 bytes into a page, then ends. The sanitizer's
// leak check at exit must survive that block: with its watch on
// __tls_get_addr, the block is taken for an old glibc's header and the check
// scans from an address read out of the allocator's own chunk header, and the
// program dies at exit ("Tracer caught signal 11"). The test runner turns the
// watch off; this program fails when it is on.
//
// Exit status: 0 when the block lay where it had to and the program ended
// cleanly; kCannotArrange (the test is then skipped, not passed) when the
// allocator did not lay the blocks out as this program expects, so that the
// check would prove nothing; 2 for a usage fault; anything else comes from
// the sanitizer.

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uintptr_t kPage = 4096;
// The sanitizer's chunk for the library's 48 bytes: a 16-byte header, then
// the bytes, 64 in all; chunks of one size follow each other in a page.
constexpr std::size_t kBlockBytes = 48;
constexpr std::uintptr_t kChunk = 64;
constexpr std::uintptr_t kHeader = 16;
constexpr int kMostTries = 4096;
constexpr int kCannotArrange = 77;

void* s_kept[kMostTries];

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <library>\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
        return 2;
    }
    using BlockFunction = char* (*)();
    auto block = reinterpret_cast<BlockFunction>(dlsym(library, "sgDynamicTlsBlock"));
    if (block == nullptr) {
        std::fprintf(stderr, "%s has no sgDynamicTlsBlock\n", argv[1]);
        return 2;
    }

    // The main thread's block lives to the exit, where the check scans it.
    // Its first touch of the library's data allocates it, right after the
    // chunk that ends on a page boundary.
    for (int i = 0; i < kMostTries; ++i) {
        s_kept[i] = std::malloc(kBlockBytes);
        if ((reinterpret_cast<std::uintptr_t>(s_kept[i]) + kChunk) % kPage != kHeader) {
            continue;
        }
        const auto at = reinterpret_cast<std::uintptr_t>(block());
        if (at % kPage != kHeader) {
            std::fprintf(stderr, "the block lay %lu bytes into its page, not %lu\n",
                         static_cast<unsigned long>(at % kPage), static_cast<unsigned long>(kHeader));
            return kCannotArrange;
        }
        block()[0] = 1;
        return 0;
    }
    std::fprintf(stderr, "no chunk came to lie before a page boundary\n");
    return kCannotArrange;
}
