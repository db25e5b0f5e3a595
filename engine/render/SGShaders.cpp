/*
 * Holds the GLSL text of the built-in programs as string constants. Vertex shaders transform the
 * position by SG_MVPMatrix and pass colour or texture coordinates on in varyings, from which the
 * fragment shaders work out the pixel. Varyings must agree in name and type across a pair, so
 * renaming one means changing every shader paired with it. Attribute names must match those the
 * shader cache binds, and any edit to a text changes its source hash, so the binary kept for it is
 * no longer used.
 */
#include "render/SGShaders.h"

namespace sg {

// Precision qualifiers exist only in GLSL ES; desktop GL gets plain types.

const char* const sgShader_PositionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = SG_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// GLSL ES gives fragment shaders no default precision for float, so the plain varyings would not
// compile there without the precision line.
const char* const sgShader_PositionTextureColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(SG_Texture0, v_texCoord);
}
)";

// The test uses the texel's own alpha, before the vertex colour, so fading by vertex colour
// discards nothing. Equality discards too: at SG_alpha_value 0.5 a texel of exactly 0.5 goes, and
// at 0 only fully transparent texels do.
const char* const sgShader_PositionTextureColorAlphaTest_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;
uniform float SG_alpha_value;

void main()
{
    vec4 texel = texture2D(SG_Texture0, v_texCoord);
    if (texel.a <= SG_alpha_value) {
        discard;
    }
    gl_FragColor = texel * v_fragmentColor;
}
)";

const char* const sgShader_PositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = SG_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const sgShader_PositionColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const char* const sgShader_PositionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = SG_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const sgShader_PositionTexture_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;

void main()
{
    gl_FragColor = texture2D(SG_Texture0, v_texCoord);
}
)";

// One colour tints the whole draw. GL sets uniforms to zero at link, so the output is all zero
// until u_color is set.
const char* const sgShader_PositionTexture_uColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;

void main()
{
    gl_FragColor = texture2D(SG_Texture0, v_texCoord) * u_color;
}
)";

// Vertex alpha 0.8 with coverage 0.5 gives 0.4. The rgb is not scaled by coverage, so blending has
// to apply the source alpha.
const char* const sgShader_PositionTextureA8Color_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;

void main()
{
    // Alpha-only textures carry coverage; the colour comes from the vertex.
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(SG_Texture0, v_texCoord).a);
}
)";

// u_pointSize matters only when drawing points and starts at zero after a link, so it must be set
// before points are drawn.
const char* const sgShader_Position_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = SG_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

const char* const sgShader_Position_uColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Premultiplies the colour: (1, 0.5, 0) at alpha 0.5 leaves as (0.5, 0.25, 0, 0.5), which needs a
// blend function for premultiplied colour.
const char* const sgShader_PositionLengthTextureColor_vert = R"(
#ifdef GL_ES
precision lowp float;
#endif

attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;

varying vec4 v_color;
varying vec2 v_texcoord;

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = SG_MVPMatrix * a_position;
}
)";

// step gives 1 from zero upwards, so (0.6, 0.8), of length 1, is drawn, while (0.8, 0.8), of
// length about 1.13, becomes all zero. Such pixels are still written, not discarded.
const char* const sgShader_PositionLengthTextureColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_color;
varying vec2 v_texcoord;

void main()
{
    // Inside the unit circle of the texture coordinates only: round dots.
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// Only the mask's alpha is used, and it scales the texel's alpha, not its rgb. Samplers start at
// texture unit 0, so the two must be given different units to read different textures.
const char* const sgShader_ControlSwitch_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;

void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord);
    vec4 mask = texture2D(u_mask, v_texCoord);
    gl_FragColor = v_fragmentColor * vec4(texel.rgb, mask.a * texel.a);
}
)";

}  // namespace sg
