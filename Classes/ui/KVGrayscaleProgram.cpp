/*
 * Reads the grey fragment source from the game's files, pairs it with the engine's textured vertex
 * stage and returns a newly linked program on each successful call, without caching it.
 */
#include "ui/KVGrayscaleProgram.h"

#include <memory>
#include <string>

#include "director/SGLog.h"
#include "render/SGGLProgram.h"
#include "render/SGShaders.h"
#include "support/SGFileUtils.h"

sg::SGGLProgram* createGrayscaleProgram()
{
    const char* file = "shaders/shader_frag_grayscale.vsh";
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> text = sg::SGFileUtils::sharedFileUtils()->getFileDataOwned(file, "rb", &size);
    if (text == nullptr || size == 0) {
        sg::SGLog("The grey drawing program %s is missing", file);
        return nullptr;
    }
    const std::string fragment(reinterpret_cast<const char*>(text.get()), size);
    sg::SGGLProgram* program = sg::SGGLProgram::create();
    if (program == nullptr ||
        !program->initWithVertexShaderByteArray(sg::sgShader_PositionTextureColor_vert, fragment.c_str())) {
        return nullptr;
    }
    // Attribute locations are fixed when the program links, so these bindings must come before
    // link(); updateUniforms() in turn needs the linked program.
    program->addAttribute(sg::kSGAttributeNamePosition, 0);
    program->addAttribute(sg::kSGAttributeNameColor, 1);
    program->addAttribute(sg::kSGAttributeNameTexCoord, 2);
    if (!program->link()) {
        return nullptr;
    }
    program->updateUniforms();
    return program;
}
