// The statistics file as found in the writable folder: read at start, then
// one achievement and one score stored. Whatever it held, the stored file
// must read back with both.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "services/KVLocalStats.h"
#include "support/SGAtomicFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string path = sgfuzz::writeInput(data, size, KVLocalStats::kFileName);
    // Each input keeps at most one damaged copy aside, under the first free
    // name: the few first names are cleared, so that the input finds them free.
    for (int n = 1; n <= 4; ++n) {
        std::remove((path + (n == 1 ? std::string(".bad") : ".bad-" + std::to_string(n))).c_str());
    }
    int best = 0;
    {
        KVLocalStats stats(path);
        bool achieved = false;
        stats.getAchievement("UNLOCK_KEY_XENO1", &achieved);
        (void)stats.displayAttribute("UNLOCK_KEY_XENO1", "name");
        (void)stats.displayAttribute("UNLOCK_KEY_XENO1", "desc");
        best = stats.bestScore("Basic Difficulty");
        stats.setAchievement("UNLOCK_KEY_XENO1");
        stats.storeStats();
        uint64_t board = 0;
        KVLocalStats::Listener listener;
        listener.leaderboardFound = [&](const KVLocalStats::LeaderboardFound& found) { board = found.handle; };
        stats.setListener(listener);
        stats.findLeaderboard("Basic Difficulty");
        stats.runCallbacks();
        stats.uploadScore(board, 77);
        stats.runCallbacks();
        sgfuzz::report(best != 0 || achieved);
    }
    KVLocalStats again(path);
    bool achieved = false;
    again.getAchievement("UNLOCK_KEY_XENO1", &achieved);
    if (!achieved || again.bestScore("Basic Difficulty") != std::max(best, 77)) {
        std::abort();
    }
    return 0;
}
