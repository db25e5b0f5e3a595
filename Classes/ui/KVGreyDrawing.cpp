/*
 * Switches a sprite between a grey and a normal look by exchanging its shader program and
 * resetting its tint. draw() asks program() for the grey shader only when grey is wanted;
 * program() builds it once and afterwards finds it in the engine's shared cache. When the build
 * fails, draw() falls back to the normal shader with a dark tint.
 */
#include "ui/KVGreyDrawing.h"

#include <memory>
#include <string>

#include "director/SGLog.h"
#include "render/SGGLProgram.h"
#include "render/SGShaderCache.h"
#include "render/SGShaders.h"
#include "sprites/SGSprite.h"
#include "support/SGFileUtils.h"

namespace greydrawing {

sg::SGGLProgram* program()
{
    sg::SGShaderCache* cache = sg::SGShaderCache::sharedShaderCache();
    if (sg::SGGLProgram* built = cache->programForKey(kProgramKey)) {
        return built;
    }
    const char* file = "shaders/shader_frag_grayscale.vsh";
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> text = sg::SGFileUtils::sharedFileUtils()->getFileDataOwned(file, "rb", &size);
    if (text == nullptr || size == 0) {
        sg::SGLog("The grey drawing program %s is missing", file);
        return nullptr;
    }
    const std::string fragment(reinterpret_cast<const char*>(text.get()), size);
    sg::SGGLProgram* built = sg::SGGLProgram::create();
    if (built == nullptr ||
        !built->initWithVertexShaderByteArray(sg::sgShader_PositionTextureColor_vert, fragment.c_str())) {
        return nullptr;
    }
    built->addAttribute(sg::kSGAttributeNamePosition, 0);
    built->addAttribute(sg::kSGAttributeNameColor, 1);
    built->addAttribute(sg::kSGAttributeNameTexCoord, 2);
    if (!built->link()) {
        return nullptr;
    }
    built->updateUniforms();
    // Only a linked program reaches the cache, so after a failure the next call reads and builds
    // again.
    cache->addProgram(built, kProgramKey);
    return built;
}

void draw(sg::SGSprite* sprite, bool grey)
{
    if (sprite == nullptr) {
        return;
    }
    sg::SGGLProgram* greyProgram = grey ? program() : nullptr;
    if (greyProgram != nullptr) {
        sprite->setShaderProgram(greyProgram);
        // White clears the dark tint that an earlier fallback may have left.
        sprite->setColor(sg::sgc3(255, 255, 255));
        return;
    }
    sprite->setShaderProgram(
        sg::SGShaderCache::sharedShaderCache()->programForKey(sg::kSGShader_PositionTextureColor));
    // The tint multiplies the picture: a channel of 200 drops to 200 * 90 / 255, about 70.
    sprite->setColor(grey ? sg::sgc3(90, 90, 90) : sg::sgc3(255, 255, 255));
}

}  // namespace greydrawing
