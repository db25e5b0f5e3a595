// Sprite-sheet property lists: the frames of every format, cut from an
// empty texture (no GL needed).
#include "FuzzSupport.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "render/SGTexture2D.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGDictMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string path = sgfuzz::writeInput(data, size, "input.plist");
    sg::SGPoolManager::sharedPoolManager()->push();
    sg::SGDictMaker maker;
    if (sg::SGDictionary* dictionary = maker.dictionaryWithContentsOfFile(path.c_str())) {
        sg::SGTexture2D* texture = sg::SGTexture2D::create();
        sg::SGSpriteFrameCache* cache = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
        // The frames go into a cache shared by the whole process, so they outlive this call unless
        // purged.
        cache->addSpriteFramesWithDictionary(dictionary, texture);
        // The seeds name their frame pic.png; a sheet with other names is reported as refused even
        // if its frames were cut.
        sgfuzz::report(cache->spriteFrameByName("pic.png") != nullptr);
        dictionary->release();
    }
    // Runs after a failed parse too, so the next input starts with an empty cache.
    sg::SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    sg::SGPoolManager::sharedPoolManager()->pop();
    return 0;
}
