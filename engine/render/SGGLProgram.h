#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/SGObject.h"
#include "platform/SGGL.h"

namespace sg {

// Names of the built-in programs held by the shader cache.
inline constexpr const char* kSGShader_PositionTextureColor = "ShaderPositionTextureColor";
inline constexpr const char* kSGShader_PositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
inline constexpr const char* kSGShader_PositionColor = "ShaderPositionColor";
inline constexpr const char* kSGShader_PositionTexture = "ShaderPositionTexture";
inline constexpr const char* kSGShader_PositionTexture_uColor = "ShaderPositionTexture_uColor";
inline constexpr const char* kSGShader_PositionTextureA8Color = "ShaderPositionTextureA8Color";
inline constexpr const char* kSGShader_Position_uColor = "ShaderPosition_uColor";
inline constexpr const char* kSGShader_PositionLengthTextureColor = "ShaderPositionLengthTextureColor";
inline constexpr const char* kSGShader_ControlSwitch = "Shader_ControlSwitch";

// Uniforms the engine sets.
inline constexpr const char* kSGUniformPMatrix_s = "SG_PMatrix";
inline constexpr const char* kSGUniformMVMatrix_s = "SG_MVMatrix";
inline constexpr const char* kSGUniformMVPMatrix_s = "SG_MVPMatrix";
inline constexpr const char* kSGUniformTime_s = "SG_Time";
inline constexpr const char* kSGUniformSinTime_s = "SG_SinTime";
inline constexpr const char* kSGUniformCosTime_s = "SG_CosTime";
inline constexpr const char* kSGUniformRandom01_s = "SG_Random01";
inline constexpr const char* kSGUniformSampler_s = "SG_Texture0";
inline constexpr const char* kSGUniformAlphaTestValue = "SG_alpha_value";

// Attribute names of the built-in shaders, bound to the fixed indices of the
// GL state cache (position 0, colour 1, texture coordinates 2).
inline constexpr const char* kSGAttributeNamePosition = "a_position";
inline constexpr const char* kSGAttributeNameColor = "a_color";
inline constexpr const char* kSGAttributeNameTexCoord = "a_texCoord";

// One GL program: a vertex and a fragment shader, each compiled after the
// header that declares the engine's built-in uniforms. Usable after
// initWithVertexShaderByteArray, addAttribute, link and updateUniforms, in
// that order. Uniform uploads go through a cache of the bytes last sent per
// location, so a value that did not change costs no GL call.
//
// A shader that does not compile or a program that does not link cannot be
// drawn with; the engine logs the program's name and the driver's message
// and exits with status 1.
class SGGLProgram : public SGObject {
public:
    // Indices of the built-in uniform locations.
    enum {
        kSGUniformPMatrix,
        kSGUniformMVMatrix,
        kSGUniformMVPMatrix,
        kSGUniformTime,
        kSGUniformSinTime,
        kSGUniformCosTime,
        kSGUniformRandom01,
        kSGUniformSampler,
        kSGUniform_MAX,
    };

    static SGGLProgram* create();

    SGGLProgram() = default;
    ~SGGLProgram() override;
    SGGLProgram(const SGGLProgram&) = delete;
    SGGLProgram& operator=(const SGGLProgram&) = delete;

    virtual bool init();

    // The name that failure messages give; set it before the sources are
    // compiled (the shader cache uses the program's key).
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }

    // Creates the program and compiles and attaches each source given (a null
    // source leaves that shader out).
    bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
    // Creates the program from a binary the same driver gave earlier (its
    // attribute bindings included): usable after updateUniforms, as after a
    // link. False when the driver refuses it; the program then holds no GL
    // object, and initWithVertexShaderByteArray makes a fresh one.
    bool initWithBinary(GLenum format, const void* binary, size_t length);
    // Asks the driver, before link, to keep the linked program's binary.
    void keepBinaryOnLink();
    // The linked program's binary and its format; empty when the driver
    // gives none.
    std::vector<unsigned char> linkedBinary(GLenum* format) const;
    // What every shader's source is compiled after.
    static const char* sourceHeader();
    // Shaders compiled by this process so far.
    static unsigned long compiledShaderCount();
    void addAttribute(const char* attributeName, GLuint index);
    // Links and deletes the shader objects.
    bool link();
    // Looks up the built-in uniforms and points the sampler at texture unit 0.
    void updateUniforms();
    void use();
    // Sends the projection, model-view and their product, and time and
    // random values where the program declares them.
    void setUniformsForBuiltins();

    GLint getUniformLocationForName(const char* name) const;
    GLint getUniformLocation(int builtin) const { return m_uniforms[builtin]; }
    bool usesTime() const { return m_usesTime; }
    GLuint getProgram() const { return m_program; }

    void setUniformLocationWith1i(GLint location, GLint value);
    void setUniformLocationWith1f(GLint location, GLfloat value);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    // count vec4 values.
    void setUniformLocationWith4fv(GLint location, const GLfloat* values, unsigned int count);
    // count 4x4 matrices, column-major.
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count);

    // The value cache: true when the bytes differ from those last sent to the
    // location (the caller then sends them); a negative location is never
    // sent.
    bool updateUniformLocation(GLint location, const void* data, unsigned int bytes);

private:
    bool compileShader(GLuint* shader, GLenum type, const char* source);

    std::string m_name = "unnamed program";
    GLuint m_program = 0;
    GLuint m_vertShader = 0;
    GLuint m_fragShader = 0;
    GLint m_uniforms[kSGUniform_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformValues;
    bool m_usesTime = false;
};

}  // namespace sg
