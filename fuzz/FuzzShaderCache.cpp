// The shader cache's file of program binaries, read for the driver the seeds
// name (another driver's file is refused before its programs are read).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "render/SGProgramBinaryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const char driver[] = "fuzzing vendor\nfuzzing renderer\n1.0\n";
    sg::SGProgramBinaryStore store(driver, 1);
    const bool accepted = store.load(data, size).empty();
    if (accepted) {
        // What was taken is written back whole: the file the next run reads.
        const std::vector<unsigned char> again = store.encode();
        sg::SGProgramBinaryStore reread(driver, 1);
        if (!reread.load(again.data(), again.size()).empty() || reread.size() != store.size()) {
            std::abort();
        }
    }
    sgfuzz::report(accepted);
    return 0;
}
