#pragma once

// Sources of the built-in GLSL shaders. Each is compiled after the uniform
// header of SGGLProgram, so it may use SG_PMatrix, SG_MVMatrix, SG_MVPMatrix,
// SG_Time, SG_SinTime, SG_CosTime and SG_Random01 without declaring them.
//
// The shared vertex shaders hand their values on in the varyings
// v_fragmentColor (vec4) and v_texCoord (vec2); a game fragment shader built
// on sgShader_PositionTextureColor_vert reads those names. The programs that
// have no vertex shader of their own share one: alpha test, A8 colour and
// control switch use the position-texture-colour one, the texture-times-u_color
// program the position-texture one.

namespace sg {

extern const char* const sgShader_PositionTextureColor_vert;
extern const char* const sgShader_PositionTextureColor_frag;
extern const char* const sgShader_PositionTextureColorAlphaTest_frag;
extern const char* const sgShader_PositionColor_vert;
extern const char* const sgShader_PositionColor_frag;
extern const char* const sgShader_PositionTexture_vert;
extern const char* const sgShader_PositionTexture_frag;
extern const char* const sgShader_PositionTexture_uColor_frag;
extern const char* const sgShader_PositionTextureA8Color_frag;
extern const char* const sgShader_Position_uColor_vert;
extern const char* const sgShader_Position_uColor_frag;
extern const char* const sgShader_PositionLengthTextureColor_vert;
extern const char* const sgShader_PositionLengthTextureColor_frag;
extern const char* const sgShader_ControlSwitch_frag;

}  // namespace sg
