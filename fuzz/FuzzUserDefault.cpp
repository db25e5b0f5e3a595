// The settings file as found on disk: read, then one value stored.
#include <cstdio>

#include "FuzzSupport.h"
#include "director/SGUserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    sgfuzz::writeInput(data, size, "UserDefault.xml");
    // Clears what an earlier input may have left under this name.
    std::remove((sgfuzz::scratchFolder() + "UserDefault.xml.bad").c_str());
    // Drops the instance that holds the previous input's settings, so the next call has to read
    // the new file.
    sg::SGUserDefault::purgeSharedUserDefault();
    if (sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault()) {
        settings->getIntegerForKey("option_windowsize", 6);
        settings->getBoolForKey("option_fullscreen", false);
        // Reports whether the value was stored.
        sgfuzz::report(settings->setIntegerForKey("option_uiscale", 2));
    }
    sg::SGUserDefault::purgeSharedUserDefault();
    return 0;
}
