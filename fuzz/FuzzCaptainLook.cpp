// The two files a player may edit to change the captain's figure choices:
// the graphics configuration (before the first NUL byte) and the settings
// file with the added face and uniform counts (after it). Whatever they
// hold, every count stays within its limit and every offered id within its
// range, ascending, and the arrows always land on an offered entry.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "services/KVGraphicsConfig.h"
#include "director/SGUserDefault.h"
#include "newgame/KVCaptainLook.h"
#include "rules/KVAppearance.h"

namespace {

bool captainLookIdInRange(int id, bool isMale, int own)
{
    const int first = isMale ? 1 : 101;
    return (id >= first && id < first + own) || (id >= 2001 && id <= 2000 + kCaptainLookMaxCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string config = input.substr(0, split);
    const std::string settings = split == std::string::npos ? std::string() : input.substr(split + 1);

    // A configuration that is taken hands its figure counts on.
    const bool taken = GraphicsConfig::load(config);
    sgfuzz::writeInput(reinterpret_cast<const uint8_t*>(settings.data()), settings.size(), "UserDefault.xml");
    std::remove((sgfuzz::scratchFolder() + "UserDefault.xml.bad").c_str());
    sg::SGUserDefault::purgeSharedUserDefault();

    const KVCaptainLookCounts counts = readCaptainLookCounts();
    for (int value : {counts.maleHeads, counts.femaleHeads, counts.maleOutfits, counts.femaleOutfits,
                      counts.addedHeads, counts.addedOutfits}) {
        if (value < 0 || value > kCaptainLookMaxCount) {
            std::abort();
        }
    }
    for (bool isFace : {true, false}) {
        for (bool isMale : {true, false}) {
            const std::vector<int> ids = captainLookIds(isFace, isMale, counts, {});
            const int own = isFace ? (isMale ? counts.maleHeads : counts.femaleHeads)
                                   : (isMale ? counts.maleOutfits : counts.femaleOutfits);
            const int size = static_cast<int>(ids.size());
            for (int i = 0; i < size; ++i) {
                if (!captainLookIdInRange(ids[static_cast<std::size_t>(i)], isMale, own) ||
                    (i > 0 && ids[static_cast<std::size_t>(i)] <= ids[static_cast<std::size_t>(i - 1)])) {
                    std::abort();
                }
                for (bool forward : {true, false}) {
                    const int next = captainLookStep(i, size, forward);
                    if (next < 0 || next >= size) {
                        std::abort();
                    }
                }
            }
        }
    }
    setAppearanceCounts(KVAppearanceCounts{});
    sg::SGUserDefault::purgeSharedUserDefault();
    sgfuzz::report(taken);
    return 0;
}
