// Tile maps read into their description (tileset images are not loaded).
#include "FuzzSupport.h"
#include "base/SGAutoreleasePool.h"
#include "tilemaps/SGTMXMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string path = sgfuzz::writeInput(data, size, "input.tmx");
    sg::SGPoolManager::sharedPoolManager()->push();
    sg::SGTMXMapInfo* info = sg::SGTMXMapInfo::formatWithTMXFile(path.c_str());
    sgfuzz::report(info != nullptr);
    sg::SGPoolManager::sharedPoolManager()->pop();
    return 0;
}
