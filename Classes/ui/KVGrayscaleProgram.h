#pragma once

namespace sg {
class SGGLProgram;
}

// The program that draws a sprite in grey: the shipped fragment source
// "shaders/shader_frag_grayscale.vsh" over the plain textured vertex stage,
// with the attributes position 0, colour 1 and texture coordinate 2. A new
// autoreleased program, or null when the source is missing or does not link.
sg::SGGLProgram* createGrayscaleProgram();
