// Particle-system descriptions: the embedded image decoded on its own, then
// the description read without it (its texture would need GL).
#include <string>

#include "FuzzSupport.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "particles/SGParticleSystem.h"
#include "render/SGImage.h"
#include "support/SGDictMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    const std::string path = sgfuzz::writeInput(data, size, "input.plist");
    sg::SGPoolManager::sharedPoolManager()->push();
    sg::SGDictMaker maker;
    if (sg::SGDictionary* dictionary = maker.dictionaryWithContentsOfFile(path.c_str())) {
        // Copied out, so the text does not depend on the dictionary entry that is removed further
        // down.
        const std::string embedded = dictionary->valueForKey("textureImageData")->getCString();
        if (!embedded.empty()) {
            std::string error;
            sg::SGImage* image = sg::SGParticleSystem::createImageFromEmbeddedData(embedded, &error);
            sgfuzz::report(image != nullptr);
            if (image != nullptr) {
                image->release();
            }
        }
        // Both keys must go before initWithDictionary, which then finds neither an embedded image
        // nor a file name to make a texture from.
        dictionary->removeObjectForKey("textureImageData");
        dictionary->removeObjectForKey("textureFileName");
        auto* system = new sg::SGParticleSystem();
        const bool ok = system->initWithDictionary(dictionary, nullptr);
        sgfuzz::report(ok);
        if (ok) {
            // A few steps over what was read.
            for (int i = 0; i < 4; ++i) {
                // Four steps of 0.25 add up to one second of emission and movement.
                system->update(0.25f);
            }
        }
        // Balances the new above and runs whether or not the description was accepted.
        system->release();
        dictionary->release();
    }
    // Popped on both paths, after the explicit releases, so a refused file leaves no pool behind.
    sg::SGPoolManager::sharedPoolManager()->pop();
    return 0;
}
