/*
 * Builds a GL program from sources or from a driver binary and feeds its uniforms. From sources
 * the path is compile, bind attributes, link, then updateUniforms, which looks up the built-in
 * locations; a binary goes straight to updateUniforms. Before a draw, use and then
 * setUniformsForBuiltins send matrices, time and random values. Each upload passes through
 * updateUniformLocation, which compares the bytes with those last sent to that location and lets
 * unchanged values skip GL.
 */
#include "render/SGGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/SGRandom.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "render/SGGLStateCache.h"
#include "render/kmGLMatrixStack.h"
#include "render/kmMat4.h"

namespace sg {

namespace {

// Declares the built-in uniforms ahead of every shader source.
constexpr const char* kUniformHeader =
    "uniform mat4 SG_PMatrix;\n"
    "uniform mat4 SG_MVMatrix;\n"
    "uniform mat4 SG_MVPMatrix;\n"
    "uniform vec4 SG_Time;\n"
    "uniform vec4 SG_SinTime;\n"
    "uniform vec4 SG_CosTime;\n"
    "uniform vec4 SG_Random01;\n"
    "//SG INCLUDES END\n\n";

// The length GL reports counts the terminating zero, so 1 already means an empty log. The text is
// cut at its first zero afterwards, which drops that terminator from the string.
std::string shaderInfoLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) {
        return "(no message from the driver)";
    }
    std::string text(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string programInfoLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1) {
        return "(no message from the driver)";
    }
    std::string text(static_cast<size_t>(length), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Nothing can be drawn with a program that failed; stopping with a message
// beats running on with black or missing screens.
[[noreturn]] void stopOnShaderFailure(const std::string& name, const char* what, const std::string& message)
{
    SGLog("SGGLProgram: %s of program \"%s\" failed: %s", what, name.c_str(), message.c_str());
    std::exit(1);
}

// Counts every shader handed to compileShader in this process, across all programs; loading a
// binary does not raise it.
unsigned long s_compiledShaders = 0;

float randomUnit()
{
    // Scales so that a draw of 32767 gives 1.0.
    return static_cast<float>(sgVisualRand()) / 32767.0f;
}

}  // namespace

// The result is autoreleased, so a caller that keeps it has to retain it. It holds no GL object
// until one of the init calls with sources or a binary.
SGGLProgram* SGGLProgram::create()
{
    SGGLProgram* program = new SGGLProgram();
    if (program->init()) {
        program->autorelease();
        return program;
    }
    delete program;
    return nullptr;
}

SGGLProgram::~SGGLProgram()
{
    // A program destroyed before linking still owns its shader objects.
    if (m_vertShader != 0) {
        glDeleteShader(m_vertShader);
    }
    if (m_fragShader != 0) {
        glDeleteShader(m_fragShader);
    }
    if (m_program != 0) {
        // Goes through the state cache so that a current program is forgotten there. GL may hand
        // the same name out again, and the cache would then skip the glUseProgram the new program
        // needs.
        sgGLDeleteProgram(m_program);
    }
}

bool SGGLProgram::init()
{
    return true;
}

bool SGGLProgram::initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource)
{
    m_program = glCreateProgram();

    m_vertShader = 0;
    m_fragShader = 0;
    if (vertexSource != nullptr && !compileShader(&m_vertShader, GL_VERTEX_SHADER, vertexSource)) {
        return false;
    }
    if (fragmentSource != nullptr && !compileShader(&m_fragShader, GL_FRAGMENT_SHADER, fragmentSource)) {
        return false;
    }
    if (m_vertShader != 0) {
        glAttachShader(m_program, m_vertShader);
    }
    if (m_fragShader != 0) {
        glAttachShader(m_program, m_fragShader);
    }
    // A new GL program starts with its own uniform values; bytes remembered from an earlier one
    // would make updateUniformLocation skip uploads that are needed.
    m_uniformValues.clear();
    return true;
}

bool SGGLProgram::initWithBinary(GLenum format, const void* binary, size_t length)
{
    m_program = glCreateProgram();
    glProgramBinary(m_program, format, binary, static_cast<GLsizei>(length));
    GLint status = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        // The zero afterwards keeps the destructor from deleting the name a second time and makes
        // getUniformLocationForName answer -1.
        sgGLDeleteProgram(m_program);
        m_program = 0;
        return false;
    }
    m_uniformValues.clear();
    return true;
}

void SGGLProgram::keepBinaryOnLink()
{
    // The hint takes effect at the next glLinkProgram, so setting it after link changes nothing
    // for that link.
    glProgramParameteri(m_program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

// Sizes the buffer from the length the driver announces, then shrinks it to what was really
// written. When the announced length is zero, format is left untouched, so read it only if the
// result is not empty.
std::vector<unsigned char> SGGLProgram::linkedBinary(GLenum* format) const
{
    GLint length = 0;
    glGetProgramiv(m_program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        return {};
    }
    std::vector<unsigned char> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    glGetProgramBinary(m_program, length, &written, format, binary.data());
    binary.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return binary;
}

const char* SGGLProgram::sourceHeader()
{
    return kUniformHeader;
}

unsigned long SGGLProgram::compiledShaderCount()
{
    return s_compiledShaders;
}

// GL joins the header and the source in that order, so a source can use the header's uniforms
// without declaring them. SG_Texture0 is not among them, and a shader that samples it declares it
// itself. A #version line in the source would come too late, as GLSL wants it before any
// declaration. Both strings end at their zero byte, since no lengths are passed.
bool SGGLProgram::compileShader(GLuint* shader, GLenum type, const char* source)
{
    ++s_compiledShaders;
    *shader = glCreateShader(type);
    const GLchar* sources[] = {kUniformHeader, source};
    glShaderSource(*shader, 2, sources, nullptr);
    glCompileShader(*shader);

    GLint status = 0;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status != 1) {
        stopOnShaderFailure(m_name, type == GL_VERTEX_SHADER ? "the vertex shader" : "the fragment shader",
                            shaderInfoLog(*shader));
    }
    return true;
}

void SGGLProgram::addAttribute(const char* attributeName, GLuint index)
{
    // Bindings are read when the program links, so this belongs between creating the program and
    // link.
    glBindAttribLocation(m_program, index, attributeName);
}

bool SGGLProgram::link()
{
    glLinkProgram(m_program);

    // Attached shaders are only marked for deletion here and go away with the program. Clearing
    // both names below keeps the destructor from deleting them again.
    if (m_vertShader != 0) {
        glDeleteShader(m_vertShader);
    }
    if (m_fragShader != 0) {
        glDeleteShader(m_fragShader);
    }
    m_vertShader = 0;
    m_fragShader = 0;

    GLint status = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        stopOnShaderFailure(m_name, "linking", programInfoLog(m_program));
    }
    return true;
}

// Needs a linked program, since locations are fixed at link time. A uniform the shaders do not use
// gets -1, which every later upload ignores, so no caller has to test for it.
void SGGLProgram::updateUniforms()
{
    m_uniforms[kSGUniformPMatrix] = glGetUniformLocation(m_program, kSGUniformPMatrix_s);
    m_uniforms[kSGUniformMVMatrix] = glGetUniformLocation(m_program, kSGUniformMVMatrix_s);
    m_uniforms[kSGUniformMVPMatrix] = glGetUniformLocation(m_program, kSGUniformMVPMatrix_s);
    m_uniforms[kSGUniformTime] = glGetUniformLocation(m_program, kSGUniformTime_s);
    m_uniforms[kSGUniformSinTime] = glGetUniformLocation(m_program, kSGUniformSinTime_s);
    m_uniforms[kSGUniformCosTime] = glGetUniformLocation(m_program, kSGUniformCosTime_s);
    m_uniforms[kSGUniformRandom01] = glGetUniformLocation(m_program, kSGUniformRandom01_s);
    m_uniforms[kSGUniformSampler] = glGetUniformLocation(m_program, kSGUniformSampler_s);

    // One time uniform in use is enough; the others stay at -1 and their uploads drop out.
    m_usesTime = m_uniforms[kSGUniformTime] != -1 || m_uniforms[kSGUniformSinTime] != -1
        || m_uniforms[kSGUniformCosTime] != -1;

    // glUniform1i acts on the program in use, so the program has to be current before the sampler
    // is set.
    use();
    setUniformLocationWith1i(m_uniforms[kSGUniformSampler], 0);
}

void SGGLProgram::use()
{
    sgGLUseProgram(m_program);
}

GLint SGGLProgram::getUniformLocationForName(const char* name) const
{
    if (name == nullptr || m_program == 0) {
        return -1;
    }
    return glGetUniformLocation(m_program, name);
}

// Expects use to have been called, as the uploads go to the current program. The matrices are read
// from the top of the stacks at this moment, so changes to a stack must be made before this call
// to reach the draw.
void SGGLProgram::setUniformsForBuiltins()
{
    kmMat4 projection;
    kmMat4 modelView;
    kmMat4 modelViewProjection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    // With the model-view on the right, a vertex is transformed by it first and projected
    // afterwards.
    kmMat4Multiply(&modelViewProjection, &projection, &modelView);

    setUniformLocationWithMatrix4fv(m_uniforms[kSGUniformPMatrix], projection.mat, 1);
    setUniformLocationWithMatrix4fv(m_uniforms[kSGUniformMVMatrix], modelView.mat, 1);
    setUniformLocationWithMatrix4fv(m_uniforms[kSGUniformMVPMatrix], modelViewProjection.mat, 1);

    if (m_usesTime) {
        const SGDirector* director = SGDirector::sharedDirector();
        // Time follows the frame count, not a clock: 120 frames at an interval of 1/60 give t = 2,
        // and SG_Time becomes (0.2, 2, 4, 8).
        const float t = static_cast<float>(director->getTotalFrames() * director->getAnimationInterval());
        setUniformLocationWith4f(m_uniforms[kSGUniformTime], t / 10.0f, t, t * 2.0f, t * 4.0f);
        setUniformLocationWith4f(m_uniforms[kSGUniformSinTime], t / 8.0f, t / 4.0f, t / 2.0f, std::sin(t));
        setUniformLocationWith4f(m_uniforms[kSGUniformCosTime], t / 8.0f, t / 4.0f, t / 2.0f, std::cos(t));
    }

    // Numbers are drawn only for programs that use them, so other programs do not advance the
    // generator.
    if (m_uniforms[kSGUniformRandom01] != -1) {
        // Four separate draws, in order, so the sequence matches the generator's.
        const float r0 = randomUnit();
        const float r1 = randomUnit();
        const float r2 = randomUnit();
        const float r3 = randomUnit();
        setUniformLocationWith4f(m_uniforms[kSGUniformRandom01], r0, r1, r2, r3);
    }
}

// Records the new bytes before the caller sends them, so a true result must be followed by the
// matching glUniform call; otherwise the cache claims a value GL never got. A different byte count
// also counts as a change. The comparison is of raw bytes, so 0.0 and -0.0 differ and cause one
// more upload.
bool SGGLProgram::updateUniformLocation(GLint location, const void* data, unsigned int bytes)
{
    if (location < 0) {
        return false;
    }
    const auto* first = static_cast<const unsigned char*>(data);
    auto found = m_uniformValues.find(location);
    if (found == m_uniformValues.end()) {
        m_uniformValues.emplace(location, std::vector<unsigned char>(first, first + bytes));
        return true;
    }
    std::vector<unsigned char>& cached = found->second;
    if (cached.size() == bytes && std::memcmp(cached.data(), first, bytes) == 0) {
        return false;
    }
    cached.assign(first, first + bytes);
    return true;
}

void SGGLProgram::setUniformLocationWith1i(GLint location, GLint value)
{
    if (updateUniformLocation(location, &value, sizeof value)) {
        glUniform1i(location, value);
    }
}

void SGGLProgram::setUniformLocationWith1f(GLint location, GLfloat value)
{
    if (updateUniformLocation(location, &value, sizeof value)) {
        glUniform1f(location, value);
    }
}

void SGGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    // Packed into one array so that the four floats are compared and remembered as a single
    // 16-byte value, the same form a one-vector setUniformLocationWith4fv stores.
    const GLfloat values[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, values, sizeof values)) {
        glUniform4f(location, f1, f2, f3, f4);
    }
}

void SGGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* values, unsigned int count)
{
    if (updateUniformLocation(location, values, sizeof(GLfloat) * 4 * count)) {
        glUniform4fv(location, static_cast<GLsizei>(count), values);
    }
}

void SGGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count)
{
    // One matrix is 64 bytes; a change in any element sends all count matrices again.
    if (updateUniformLocation(location, matrices, sizeof(GLfloat) * 16 * count)) {
        glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
    }
}

}  // namespace sg
