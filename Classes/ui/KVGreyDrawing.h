#pragma once

namespace sg {
class SGGLProgram;
class SGSprite;
}  // namespace sg

// The game's one grey drawing: a sprite drawn through it shows its picture
// in grey, alpha kept. Every screen that greys out a talent (the talent
// cards, the talent manifest, the card-draw grids) draws with this program.
namespace greydrawing {

// The key under which the program stands in the engine's shader cache.
inline constexpr const char* kProgramKey = "KVGreyDrawing";

// The program, built from "shaders/shader_frag_grayscale.vsh" at first use
// and then kept in the shader cache; null when it cannot be built.
sg::SGGLProgram* program();

// Draws the sprite in grey or in its own colours. Without the program a grey
// sprite is darkened instead, so an unusable talent never looks usable.
void draw(sg::SGSprite* sprite, bool grey);

}  // namespace greydrawing
