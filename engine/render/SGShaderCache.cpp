#include "render/SGShaderCache.h"

#include <cstring>

#include "base/SGDictionary.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaders.h"

namespace sg {

namespace {

SGShaderCache* s_sharedShaderCache = nullptr;

enum AttributeSet {
    kPosition = 1 << 0,
    kColor = 1 << 1,
    kTexCoord = 1 << 2,
};

struct BuiltinProgram {
    const char* key;
    const char* const* vertexSource;
    const char* const* fragmentSource;
    unsigned int attributes;
};

// In the order in which they are built.
const BuiltinProgram kBuiltins[] = {
    {kSGShader_PositionTextureColor, &sgShader_PositionTextureColor_vert, &sgShader_PositionTextureColor_frag,
     kPosition | kColor | kTexCoord},
    {kSGShader_PositionTextureColorAlphaTest, &sgShader_PositionTextureColor_vert,
     &sgShader_PositionTextureColorAlphaTest_frag, kPosition | kColor | kTexCoord},
    {kSGShader_PositionColor, &sgShader_PositionColor_vert, &sgShader_PositionColor_frag, kPosition | kColor},
    {kSGShader_PositionTexture, &sgShader_PositionTexture_vert, &sgShader_PositionTexture_frag,
     kPosition | kTexCoord},
    {kSGShader_PositionTexture_uColor, &sgShader_PositionTexture_vert, &sgShader_PositionTexture_uColor_frag,
     kPosition | kTexCoord},
    {kSGShader_PositionTextureA8Color, &sgShader_PositionTextureColor_vert, &sgShader_PositionTextureA8Color_frag,
     kPosition | kColor | kTexCoord},
    {kSGShader_Position_uColor, &sgShader_Position_uColor_vert, &sgShader_Position_uColor_frag, kPosition},
    {kSGShader_PositionLengthTextureColor, &sgShader_PositionLengthTextureColor_vert,
     &sgShader_PositionLengthTextureColor_frag, kPosition | kColor | kTexCoord},
    {kSGShader_ControlSwitch, &sgShader_PositionTextureColor_vert, &sgShader_ControlSwitch_frag,
     kPosition | kColor | kTexCoord},
};

}  // namespace

SGShaderCache* SGShaderCache::sharedShaderCache()
{
    if (s_sharedShaderCache == nullptr) {
        s_sharedShaderCache = new SGShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

bool SGShaderCache::hasSharedShaderCache()
{
    return s_sharedShaderCache != nullptr;
}

void SGShaderCache::purgeSharedShaderCache()
{
    if (s_sharedShaderCache != nullptr) {
        s_sharedShaderCache->release();
        s_sharedShaderCache = nullptr;
    }
}

SGShaderCache::~SGShaderCache()
{
    if (m_programs != nullptr) {
        m_programs->release();
    }
}

bool SGShaderCache::init()
{
    m_programs = new SGDictionary();
    return true;
}

SGGLProgram* SGShaderCache::buildBuiltin(const char* key)
{
    for (const BuiltinProgram& builtin : kBuiltins) {
        if (std::strcmp(builtin.key, key) != 0) {
            continue;
        }
        // Asked for at any point of a frame: the program in use stays in use
        // (its uniforms are set as it stands), when it still exists.
        GLint inUse = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
        auto* program = new SGGLProgram();
        program->setName(builtin.key);
        program->initWithVertexShaderByteArray(*builtin.vertexSource, *builtin.fragmentSource);
        if (builtin.attributes & kPosition) {
            program->addAttribute(kSGAttributeNamePosition, kSGVertexAttrib_Position);
        }
        if (builtin.attributes & kColor) {
            program->addAttribute(kSGAttributeNameColor, kSGVertexAttrib_Color);
        }
        if (builtin.attributes & kTexCoord) {
            // One shader spells its texture coordinates differently; the index is
            // the same.
            const bool lengthShader = std::strcmp(builtin.key, kSGShader_PositionLengthTextureColor) == 0;
            program->addAttribute(lengthShader ? "a_texcoord" : kSGAttributeNameTexCoord, kSGVertexAttrib_TexCoords);
        }
        program->link();
        program->updateUniforms();
        if (inUse != 0 && glIsProgram(static_cast<GLuint>(inUse)) == GL_TRUE) {
            sgGLUseProgram(static_cast<GLuint>(inUse));
        }
        m_programs->setObject(program, builtin.key);
        program->release();
        return program;
    }
    return nullptr;
}

SGGLProgram* SGShaderCache::programForKey(const char* key)
{
    if (key == nullptr) {
        return nullptr;
    }
    if (auto* program = static_cast<SGGLProgram*>(m_programs->objectForKey(key))) {
        return program;
    }
    // A built-in program is compiled when it is first asked for: the start
    // pays only for the programs its first frame draws with.
    return buildBuiltin(key);
}

void SGShaderCache::addProgram(SGGLProgram* program, const char* key)
{
    if (program != nullptr && key != nullptr) {
        m_programs->setObject(program, key);
    }
}

}  // namespace sg
