#pragma once

#include "render/kmMat4.h"

namespace sg {

// The three fixed-function matrix modes, with the GL enumeration values.
constexpr unsigned int KM_GL_MODELVIEW = 0x1700;   // 5888, GL_MODELVIEW
constexpr unsigned int KM_GL_PROJECTION = 0x1701;  // 5889, GL_PROJECTION
constexpr unsigned int KM_GL_TEXTURE = 0x1702;     // 5890, GL_TEXTURE

// Process-wide model-view, projection and texture stacks. They are created
// on first use with an identity on each and model-view selected.

// Selects the stack of mode; an unknown mode keeps the selection.
void kmGLMatrixMode(unsigned int mode);
void kmGLLoadIdentity();
void kmGLPushMatrix();
// Drops the current top. The bottom entry is kept: a pop that would remove
// it is ignored, as GL ignores a pop that would underflow its stack.
void kmGLPopMatrix();
// top = top x pIn.
void kmGLMultMatrix(const kmMat4* pIn);
// top = top x translation(x, y, z).
void kmGLTranslatef(float x, float y, float z);
// Copies the top of mode's stack into pOut; an unknown mode leaves pOut as it is.
void kmGLGetMatrix(unsigned int mode, kmMat4* pOut);
// How many matrices mode's stack holds (0 before its first use).
unsigned int kmGLStackDepth(unsigned int mode);
// Drops matrices off mode's stack until it holds depth (never its bottom
// one) and selects model-view: a draw cut short by a failure leaves the
// stacks as they were before it.
void kmGLRestoreStackDepth(unsigned int mode, unsigned int depth);
// Frees the three stacks; the next use creates them again.
void kmGLFreeAll();

}  // namespace sg
