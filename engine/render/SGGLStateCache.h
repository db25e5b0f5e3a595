#pragma once

// Remembers the GL state the engine changes on almost every draw and reaches
// GL only when a requested value differs from the remembered one. Shader
// programs are handled by their raw GL program names.

#include "platform/SGGL.h"

namespace sg {

// Fixed attribute indices of every built-in program.
enum {
    kSGVertexAttrib_Position = 0,
    kSGVertexAttrib_Color = 1,
    kSGVertexAttrib_TexCoords = 2,
    kSGVertexAttrib_MAX = 3,
};

// Bits for sgGLEnableVertexAttribs.
enum {
    kSGVertexAttribFlag_None = 0,
    kSGVertexAttribFlag_Position = 1 << 0,
    kSGVertexAttribFlag_Color = 1 << 1,
    kSGVertexAttribFlag_TexCoords = 1 << 2,
    kSGVertexAttribFlag_PosColorTex = kSGVertexAttribFlag_Position | kSGVertexAttribFlag_Color |
                                      kSGVertexAttribFlag_TexCoords,
};

void sgGLUseProgram(GLuint program);
// Forgets the program if it is the current one, then deletes it.
void sgGLDeleteProgram(GLuint program);
// Binds to GL_TEXTURE_2D on texture unit 0.
void sgGLBindTexture2D(GLuint texture);
// Forgets unit 0's texture if it is this one, then deletes it.
void sgGLDeleteTexture(GLuint texture);
// (GL_ONE, GL_ZERO) switches blending off instead of setting the factors.
void sgGLBlendFunc(GLenum src, GLenum dst);
// Enables exactly the attribute arrays whose kSGVertexAttribFlag_ bits are set.
void sgGLEnableVertexAttribs(unsigned int flags);
// Frees the matrix stacks and forgets everything remembered.
void sgGLInvalidateStateCache();

// The GL entry points the cache calls. The default table calls GL; tests
// install recording doubles so that the bookkeeping runs without a context.
struct SGGLStateCacheCalls {
    void (*useProgram)(GLuint program);
    void (*deleteProgram)(GLuint program);
    void (*activeTexture)(GLenum unit);
    void (*bindTexture)(GLenum target, GLuint texture);
    void (*deleteTextures)(GLsizei count, const GLuint* textures);
    void (*enable)(GLenum capability);
    void (*disable)(GLenum capability);
    void (*blendFunc)(GLenum src, GLenum dst);
    void (*enableVertexAttribArray)(GLuint index);
    void (*disableVertexAttribArray)(GLuint index);
};

// Installs calls (kept by pointer, must outlive its use); null restores GL.
void sgGLSetStateCacheCalls(const SGGLStateCacheCalls* calls);

}  // namespace sg
