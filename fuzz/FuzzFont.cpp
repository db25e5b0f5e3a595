// Bitmap-font descriptions (.fnt) parsed.
#include "FuzzSupport.h"
#include "base/SGAutoreleasePool.h"
#include "labels/SGBMFontConfiguration.h"

// The configuration is never released here: the pool pushed before create is popped after the
// report, so the pointer must not be used past the pop.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string path = sgfuzz::writeInput(data, size, "input.fnt");
    sg::SGPoolManager::sharedPoolManager()->push();
    sg::SGBMFontConfiguration* config = sg::SGBMFontConfiguration::create(path.c_str());
    sgfuzz::report(config != nullptr);
    sg::SGPoolManager::sharedPoolManager()->pop();
    return 0;
}
