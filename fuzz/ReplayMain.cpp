// Replays files (or every file of folders) through one harness: the seed
// corpora and the inputs that once found faults run in every test build,
// compiled without libFuzzer.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzSupport.h"
#include "base/SGAutoreleasePool.h"

namespace {

// The autorelease pools' depth and the objects waiting in the top one.
struct PoolState {
    unsigned int pools = 0;
    unsigned int waiting = 0;
    bool operator==(const PoolState& other) const { return pools == other.pools && waiting == other.waiting; }
};

PoolState poolState()
{
    sg::SGPoolManager* manager = sg::SGPoolManager::sharedPoolManager();
    const sg::SGAutoreleasePool* pool = manager->getCurReleasePool();
    return {manager->poolCount(), pool != nullptr ? pool->count() : 0};
}

// A harness must leave the pools as it found them: objects it leaves behind
// pile up with every input until a long fuzz run runs out of memory. The
// first input may set up what lives for the whole run.
bool g_poolsSettled = false;
PoolState g_settledPools;
bool g_poolsGrew = false;

int replay(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const PoolState after = poolState();
    if (!g_poolsSettled) {
        g_poolsSettled = true;
        g_settledPools = after;
    } else if (!(after == g_settledPools)) {
        std::fprintf(stderr, "%s left the autorelease pools at %u pools, %u objects (were %u, %u)\n",
                     path.string().c_str(), after.pools, after.waiting, g_settledPools.pools, g_settledPools.waiting);
        g_poolsGrew = true;
        g_settledPools = after;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(path)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                inputs += replay(file);
            }
        } else {
            inputs += replay(path);
        }
    }
    std::fprintf(stderr, "replayed %d inputs\n", inputs);
    // An empty corpus would test nothing.
    return inputs > 0 && !g_poolsGrew ? 0 : 1;
}
