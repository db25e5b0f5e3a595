/*
 * Filters GL state changes through one process-wide record of the current program, the texture on
 * unit 0, the blend factors and the enabled attribute arrays. A request that matches the record
 * returns early; another updates it and goes out through the gCalls table. The record holds only
 * while all such changes go through these functions, and it has to be invalidated when the GL
 * context is replaced.
 */
#include "render/SGGLStateCache.h"

#include <array>

#include "render/kmGLMatrixStack.h"

namespace sg {

namespace {

// Zero would not do as the unknown mark, because it is a real request that unbinds a program or
// texture.
constexpr GLuint kUnknownName = 0xFFFFFFFFu;
constexpr GLenum kUnknownFactor = 0xFFFFFFFFu;
constexpr int kMaxTextureUnits = 16;

struct StateCache {
    GLuint currentProgram = kUnknownName;
    std::array<GLuint, kMaxTextureUnits> boundTextures{};
    GLenum blendSrc = kUnknownFactor;
    GLenum blendDst = kUnknownFactor;
    std::array<bool, kSGVertexAttrib_MAX> attribEnabled{};

    StateCache() { reset(); }

    void reset() {
        currentProgram = kUnknownName;
        boundTextures.fill(kUnknownName);
        blendSrc = kUnknownFactor;
        blendDst = kUnknownFactor;
        // Attributes have no unknown mark: false matches a new context, where every array starts
        // disabled.
        attribEnabled.fill(false);
    }
};

StateCache& cache() {
    static StateCache instance;
    return instance;
}

// GLEW's entry points are function pointers filled in at start-up, so each
// default call goes through a small forwarder.
const SGGLStateCacheCalls kGLCalls = {
    [](GLuint program) { glUseProgram(program); },
    [](GLuint program) { glDeleteProgram(program); },
    [](GLenum unit) { glActiveTexture(unit); },
    [](GLenum target, GLuint texture) { glBindTexture(target, texture); },
    [](GLsizei count, const GLuint* textures) { glDeleteTextures(count, textures); },
    [](GLenum capability) { glEnable(capability); },
    [](GLenum capability) { glDisable(capability); },
    [](GLenum src, GLenum dst) { glBlendFunc(src, dst); },
    [](GLuint index) { glEnableVertexAttribArray(index); },
    [](GLuint index) { glDisableVertexAttribArray(index); },
};

const SGGLStateCacheCalls* gCalls = &kGLCalls;

}  // namespace

void sgGLSetStateCacheCalls(const SGGLStateCacheCalls* calls) {
    // The remembered state is kept across the switch, so a new table sees only calls for values
    // that differ from it.
    gCalls = calls != nullptr ? calls : &kGLCalls;
}

void sgGLUseProgram(GLuint program) {
    StateCache& c = cache();
    if (program != c.currentProgram) {
        c.currentProgram = program;
        gCalls->useProgram(program);
    }
}

void sgGLDeleteProgram(GLuint program) {
    StateCache& c = cache();
    // GL may reuse a deleted name; if the record kept it, the first use of the new program would
    // be skipped.
    if (program == c.currentProgram) {
        c.currentProgram = kUnknownName;
    }
    gCalls->deleteProgram(program);
}

void sgGLBindTexture2D(GLuint texture) {
    StateCache& c = cache();
    if (c.boundTextures[0] != texture) {
        c.boundTextures[0] = texture;
        // glBindTexture acts on the active unit, so unit 0 is selected first.
        gCalls->activeTexture(GL_TEXTURE0);
        gCalls->bindTexture(GL_TEXTURE_2D, texture);
    }
}

void sgGLDeleteTexture(GLuint texture) {
    StateCache& c = cache();
    // Deleting a bound texture unbinds it in GL, and the name may come back for a new one.
    if (c.boundTextures[0] == texture) {
        c.boundTextures[0] = kUnknownName;
    }
    gCalls->deleteTextures(1, &texture);
}

void sgGLBlendFunc(GLenum src, GLenum dst) {
    StateCache& c = cache();
    if (src == c.blendSrc && dst == c.blendDst) {
        return;
    }
    c.blendSrc = src;
    c.blendDst = dst;
    // These factors write the source unchanged, which is what drawing without blending does. GL
    // keeps its old factors meanwhile, which is harmless because the other branch sends both
    // again.
    if (src == GL_ONE && dst == GL_ZERO) {
        gCalls->disable(GL_BLEND);
    } else {
        gCalls->enable(GL_BLEND);
        gCalls->blendFunc(src, dst);
    }
}

void sgGLEnableVertexAttribs(unsigned int flags) {
    // Ordered by attribute index, since the loop counter serves both as the index here and as the
    // GL attribute.
    static constexpr unsigned int kFlagOfAttrib[kSGVertexAttrib_MAX] = {
        kSGVertexAttribFlag_Position, kSGVertexAttribFlag_Color, kSGVertexAttribFlag_TexCoords};
    StateCache& c = cache();
    for (int attrib = 0; attrib < kSGVertexAttrib_MAX; ++attrib) {
        // Going from position alone to all three flags enables arrays 1 and 2 and leaves 0 alone.
        const bool wanted = (flags & kFlagOfAttrib[attrib]) != 0;
        if (wanted == c.attribEnabled[attrib]) {
            continue;
        }
        if (wanted) {
            gCalls->enableVertexAttribArray(static_cast<GLuint>(attrib));
        } else {
            gCalls->disableVertexAttribArray(static_cast<GLuint>(attrib));
        }
        c.attribEnabled[attrib] = wanted;
    }
}

void sgGLInvalidateStateCache() {
    kmGLFreeAll();
    cache().reset();
}

}  // namespace sg
