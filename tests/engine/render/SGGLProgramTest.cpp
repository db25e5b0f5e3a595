/*
 * Runs shader programs against a live GL context and checks linking, uniform caching, built-in
 * matrix, time and random values, alpha-tested drawing, ownership of GL objects and the fatal path
 * for broken sources. The fixture clears old GL errors before a test, checks for new ones after
 * it, then drops the shared cache, the director and the matrix stacks so that tests do not see
 * each other's state. Upload counts come from wrappers swapped into GLEW's pointers while a
 * counter object lives, so a test creates it after the setup whose uploads should not count. One
 * headless test works on reference counts alone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/SGTestGLContext.h"
#include "base/SGRandom.h"
#include "director/SGDirector.h"
#include "nodes/SGNode.h"
#include "platform/SGGL.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"
#include "render/SGShaders.h"
#include "render/kmGLMatrixStack.h"
#include "render/kmMat4.h"

using namespace sg;

namespace {

// Counts the uniform uploads that reach GL by wrapping GLEW's entry points.
int g_uniform1fCalls = 0;
int g_uniform4fvCalls = 0;
int g_uniformMatrix4fvCalls = 0;
// The real entry points, null until a UniformCallCounter is constructed. The wrappers call through
// them unchecked, so a wrapper may be installed only once its pointer here is filled.
PFNGLUNIFORM1FPROC g_realUniform1f = nullptr;
PFNGLUNIFORM4FVPROC g_realUniform4fv = nullptr;
PFNGLUNIFORMMATRIX4FVPROC g_realUniformMatrix4fv = nullptr;

// Signature and GLAPIENTRY have to match GLEW's pointer type, since the function is assigned to
// that pointer. Forwarding to the real call keeps GL's own state right, so values can still be
// read back while counting.
void GLAPIENTRY countingUniform1f(GLint location, GLfloat v0)
{
    ++g_uniform1fCalls;
    g_realUniform1f(location, v0);
}

void GLAPIENTRY countingUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    // Counts calls, not vectors: one upload with a count of 3 would still add 1.
    ++g_uniform4fvCalls;
    g_realUniform4fv(location, count, value);
}

void GLAPIENTRY countingUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    ++g_uniformMatrix4fvCalls;
    g_realUniformMatrix4fv(location, count, transpose, value);
}

// Scope guard that redirects the three uniform calls for as long as it lives. Only one may exist
// at a time: a second would save the wrappers as the real functions, and they would then call
// themselves without end.
class UniformCallCounter {
public:
    UniformCallCounter()
    {
        // The counts are globals that outlive the guard, so each new guard starts them from zero.
        g_uniform1fCalls = g_uniform4fvCalls = g_uniformMatrix4fvCalls = 0;
        // Saved before the pointers are replaced below; the other way round the real addresses
        // would be lost. GLEW's glUniform names are macros for these pointers, so the swap also
        // reaches calls made inside the engine.
        g_realUniform1f = __glewUniform1f;
        g_realUniform4fv = __glewUniform4fv;
        g_realUniformMatrix4fv = __glewUniformMatrix4fv;
        __glewUniform1f = countingUniform1f;
        __glewUniform4fv = countingUniform4fv;
        __glewUniformMatrix4fv = countingUniformMatrix4fv;
    }
    // Runs on an early return from a failed ASSERT too, so a later test does not inherit the
    // wrappers.
    ~UniformCallCounter()
    {
        __glewUniform1f = g_realUniform1f;
        __glewUniform4fv = g_realUniform4fv;
        __glewUniformMatrix4fv = g_realUniformMatrix4fv;
    }
};

// The SG_ names are used without being declared, so the program has to supply their declarations
// when it compiles the source. Summing all four vectors keeps every one of them active: GL may
// drop a uniform that does not affect the output, and its location would then be -1.
const char* const kTimeVert = R"(
attribute vec4 a_position;
varying vec4 v_value;
void main()
{
    gl_Position = SG_MVPMatrix * a_position;
    v_value = SG_Time + SG_SinTime + SG_CosTime + SG_Random01;
}
)";

// Writes the varying out as the colour, which keeps the uniforms feeding it in the vertex shader
// active.
const char* const kTimeFrag = R"(
varying vec4 v_value;
void main()
{
    gl_FragColor = v_value;
}
)";

class GLProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the first GL call, because glGetError has no defined result without a
        // current context.
        SG_REQUIRE_GL_CONTEXT();
        // GL can hold several error flags and hands back one per call, so a single read might
        // leave an old error for TearDown to blame on this test.
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    // gtest calls TearDown even when SetUp failed or skipped the test, so there may be no context
    // to ask for errors.
    void TearDown() override
    {
        if (sgtest::SGTestGLContext::shared() != nullptr) {
            // Read before the purges below, so an error seen here was raised by the test body and
            // not by the cleanup.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        // These are shared by the whole process. Left alone, a translated matrix or a frame count
        // would carry over; the time test, for one, expects to count its 30 frames from zero.
        SGShaderCache::purgeSharedShaderCache();
        SGDirector::sharedDirector()->purgeDirector();
        kmGLFreeAll();
    }

    // A linked program of the given sources, owned by the caller (autoreleased).
    static SGGLProgram* buildProgram(const char* name, const char* vert, const char* frag)
    {
        SGGLProgram* program = SGGLProgram::create();
        // Set before the sources are handed over, because a compile failure quotes the name, as
        // the death test checks.
        program->setName(name);
        program->initWithVertexShaderByteArray(vert, frag);
        // GL applies attribute index bindings at the next link, and uniform locations exist only
        // after it, hence bind, link, then updateUniforms. Binding a name the shader does not use
        // is allowed, so the same three calls serve any source.
        program->addAttribute(kSGAttributeNamePosition, kSGVertexAttrib_Position);
        program->addAttribute(kSGAttributeNameColor, kSGVertexAttrib_Color);
        program->addAttribute(kSGAttributeNameTexCoord, kSGVertexAttrib_TexCoords);
        program->link();
        program->updateUniforms();
        return program;
    }

    // Asks GL for the value it holds, not the program's remembered copy. GL writes as many floats
    // as the uniform's type has and knows nothing of the vector's size, so count must cover it: 1
    // for a float, 4 for a vec4, 16 for a mat4.
    static std::vector<float> readUniform(GLuint program, GLint location, int count)
    {
        std::vector<float> values(static_cast<size_t>(count));
        glGetUniformfv(program, location, values.data());
        return values;
    }
};

TEST_F(GLProgramTest, EveryBuiltinProgramLinksWithItsAttributesAndUniforms)
{
    struct Builtin {
        const char* key;
        const char* attributes[3];  // names expected at indices 0, 1, 2 (null: not used)
        // Compared for equality below, so a sampler that turns up unexpectedly fails the row as
        // well as a missing one.
        bool sampler;
        // One uniform particular to this shader, or null when the row checks none.
        const char* ownUniform;
    };
    // GL names are case sensitive: the PositionLengthTextureColor row spells a_texcoord in lower
    // case, unlike the other rows, and is still expected at index 2.
    const Builtin builtins[] = {
        {kSGShader_PositionTextureColor, {"a_position", "a_color", "a_texCoord"}, true, nullptr},
        {kSGShader_PositionTextureColorAlphaTest, {"a_position", "a_color", "a_texCoord"}, true, "SG_alpha_value"},
        {kSGShader_PositionColor, {"a_position", "a_color", nullptr}, false, nullptr},
        {kSGShader_PositionTexture, {"a_position", nullptr, "a_texCoord"}, true, nullptr},
        {kSGShader_PositionTexture_uColor, {"a_position", nullptr, "a_texCoord"}, true, "u_color"},
        {kSGShader_PositionTextureA8Color, {"a_position", "a_color", "a_texCoord"}, true, nullptr},
        {kSGShader_Position_uColor, {"a_position", nullptr, nullptr}, false, "u_pointSize"},
        {kSGShader_PositionLengthTextureColor, {"a_position", "a_color", "a_texcoord"}, false, nullptr},
        {kSGShader_ControlSwitch, {"a_position", "a_color", "a_texCoord"}, false, "u_mask"},
    };
    SGShaderCache* cache = SGShaderCache::sharedShaderCache();
    for (const Builtin& b : builtins) {
        SCOPED_TRACE(b.key);
        SGGLProgram* program = cache->programForKey(b.key);
        ASSERT_NE(program, nullptr);
        // programForKey adds no reference for its caller, so the count stays at 1. Code that needs
        // the program beyond a purge must retain it, as the next test does.
        EXPECT_EQ(program->retainCount(), 1u) << "the cache holds the only reference";
        GLint linked = GL_FALSE;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        for (int index = 0; index < 3; ++index) {
            if (b.attributes[index] != nullptr) {
                EXPECT_EQ(glGetAttribLocation(program->getProgram(), b.attributes[index]), index) << index;
            }
        }
        EXPECT_NE(program->getUniformLocation(SGGLProgram::kSGUniformMVPMatrix), -1);
        EXPECT_EQ(program->getUniformLocation(SGGLProgram::kSGUniformSampler) != -1, b.sampler);
        EXPECT_FALSE(program->usesTime());
        if (b.ownUniform != nullptr) {
            EXPECT_NE(program->getUniformLocationForName(b.ownUniform), -1);
        }
        if (b.sampler) {
            // Starts at -1 so that a query that wrote nothing cannot pass for unit 0.
            GLint unit = -1;
            glGetUniformiv(program->getProgram(), program->getUniformLocation(SGGLProgram::kSGUniformSampler), &unit);
            EXPECT_EQ(unit, 0) << "the sampler reads texture unit 0";
        }
    }
    EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
    EXPECT_EQ(cache->programForKey(nullptr), nullptr);
}

TEST_F(GLProgramTest, PurgedCacheIsBuiltAgainOnNextUse)
{
    SGShaderCache* first = SGShaderCache::sharedShaderCache();
    SGGLProgram* program = first->programForKey(kSGShader_PositionColor);
    // Raises the count to 2, so the program outlives the purge and its count can still be read.
    // The purge then brings it to 1, and the release below gives up the last reference.
    program->retain();
    SGShaderCache::purgeSharedShaderCache();
    EXPECT_EQ(program->retainCount(), 1u) << "the purge let go of the programs";
    program->release();

    SGShaderCache* second = SGShaderCache::sharedShaderCache();
    for (const char* key : {kSGShader_PositionTextureColor, kSGShader_PositionTextureColorAlphaTest,
                            kSGShader_PositionColor, kSGShader_PositionTexture, kSGShader_PositionTexture_uColor,
                            kSGShader_PositionTextureA8Color, kSGShader_Position_uColor,
                            kSGShader_PositionLengthTextureColor, kSGShader_ControlSwitch}) {
        ASSERT_NE(second->programForKey(key), nullptr) << key;
        // glIsProgram is true only for the name of an existing program object, so this fails if
        // the new cache hands out names that were deleted with the old one.
        EXPECT_TRUE(glIsProgram(second->programForKey(key)->getProgram())) << key;
    }
}

TEST_F(GLProgramTest, UniformValuesReachGLOnlyWhenTheyChange)
{
    SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTexture_uColor);
    // glUniform calls write to the program in use, so it has to be current before a value is set.
    program->use();
    const GLint color = program->getUniformLocationForName("u_color");
    SGGLProgram* alphaProgram = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColorAlphaTest);
    const GLint alpha = alphaProgram->getUniformLocationForName(kSGUniformAlphaTestValue);

    // Created after the lookups and the first use(), so the counts cover only the set calls below.
    UniformCallCounter counter;
    const GLfloat red[4] = {1, 0, 0, 1};
    const GLfloat blue[4] = {0, 0, 1, 0.5f};
    struct Step {
        const GLfloat* value;
        int expectedCalls;
    };
    // The expected counts are cumulative. Red is sent (1) and repeated for nothing, blue is sent
    // (2) and repeated for nothing, then red goes out again (3), because just the last value of a
    // location is remembered.
    const Step steps[] = {{red, 1}, {red, 1}, {blue, 2}, {blue, 2}, {red, 3}};
    for (const Step& step : steps) {
        program->setUniformLocationWith4fv(color, step.value, 1);
        EXPECT_EQ(g_uniform4fvCalls, step.expectedCalls);
        // Checked after skipped calls too: GL must hold the requested value whether or not this
        // step sent it.
        EXPECT_EQ(readUniform(program->getProgram(), color, 4), std::vector<float>(step.value, step.value + 4));
    }

    // Switches program before setting, since the other one is still current. Of the three sets,
    // 0.5 is sent, the second 0.5 is skipped and 0.25 is sent, giving 2.
    alphaProgram->use();
    alphaProgram->setUniformLocationWith1f(alpha, 0.5f);
    alphaProgram->setUniformLocationWith1f(alpha, 0.5f);
    alphaProgram->setUniformLocationWith1f(alpha, 0.25f);
    EXPECT_EQ(g_uniform1fCalls, 2);
    EXPECT_FLOAT_EQ(readUniform(alphaProgram->getProgram(), alpha, 1)[0], 0.25f);

    // A missing uniform is never sent.
    alphaProgram->setUniformLocationWith1f(-1, 1.0f);
    EXPECT_EQ(g_uniform1fCalls, 2);
    // With a location of -1 the answer is false even though the bytes are new.
    EXPECT_FALSE(alphaProgram->updateUniformLocation(-1, red, sizeof red));
}

TEST_F(GLProgramTest, BuiltinMatricesAreTheStackTopsAndTheirProduct)
{
    kmGLMatrixMode(KM_GL_PROJECTION);
    // kmGLMultMatrix multiplies onto the matrix already on top of the stack, so identity is loaded
    // first to make the top equal to ortho.
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, 480, 0, 320, -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    kmGLTranslatef(10, 20, 0);

    SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColor);
    program->use();
    UniformCallCounter counter;
    program->setUniformsForBuiltins();
    EXPECT_EQ(g_uniformMatrix4fvCalls, 1) << "only the MVP matrix is used by this shader";

    kmMat4 modelView;
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmMat4 expected;
    // Projection comes first; the order matters. Here x = 10 maps to 10 x 2 / 480 - 1, about
    // -0.958, while the reversed product would add the 10 after scaling and give 9.
    kmMat4Multiply(&expected, &ortho, &modelView);
    const std::vector<float> mvp =
        readUniform(program->getProgram(), program->getUniformLocation(SGGLProgram::kSGUniformMVPMatrix), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(mvp[static_cast<size_t>(i)], expected.mat[i]) << i;
    }

    program->setUniformsForBuiltins();
    EXPECT_EQ(g_uniformMatrix4fvCalls, 1) << "unchanged matrices are not sent again";
    // Changes the modelview top and with it the product, so exactly one more upload is due.
    kmGLTranslatef(1, 0, 0);
    program->setUniformsForBuiltins();
    EXPECT_EQ(g_uniformMatrix4fvCalls, 2);
}

TEST_F(GLProgramTest, TimeAndRandomUniformsFollowTheDirectorAndTheGenerator)
{
    SGDirector* director = SGDirector::sharedDirector();
    director->setWinSize(SGSize(480, 320));
    director->startAnimation();
    // Each mainLoop call has to count as one frame; the assertion below guards the time computed
    // from 30 frames.
    for (int i = 0; i < 30; ++i) {
        director->mainLoop();
    }
    ASSERT_EQ(director->getTotalFrames(), 30u);

    SGGLProgram* program = buildProgram("time test", kTimeVert, kTimeFrag);
    ASSERT_TRUE(program->usesTime());
    program->use();

    // Seeds the generator, draws the four numbers the program should draw, then seeds it again.
    // Nothing may draw between the second seeding and setUniformsForBuiltins, or the sequences
    // would be shifted against each other.
    sgVisualSrand(1234);
    std::vector<float> expectedRandom;
    for (int i = 0; i < 4; ++i) {
        expectedRandom.push_back(static_cast<float>(sgVisualRand()) / 32767.0f);
    }
    sgVisualSrand(1234);
    program->setUniformsForBuiltins();

    // Time is frames times interval, not the wall clock, which makes the result repeatable. With
    // an interval of 1/60, t would be 0.5 and the time vector 0.05, 0.5, 1 and 2.
    const float t = static_cast<float>(30 * director->getAnimationInterval());
    struct Expect {
        int uniform;
        std::vector<float> values;
    };
    // In the sine and cosine vectors only the fourth component is a sine or cosine; the first
    // three are plain fractions of t.
    const Expect expects[] = {
        {SGGLProgram::kSGUniformTime, {t / 10, t, t * 2, t * 4}},
        {SGGLProgram::kSGUniformSinTime, {t / 8, t / 4, t / 2, std::sin(t)}},
        {SGGLProgram::kSGUniformCosTime, {t / 8, t / 4, t / 2, std::cos(t)}},
        {SGGLProgram::kSGUniformRandom01, expectedRandom},
    };
    for (const Expect& e : expects) {
        const std::vector<float> sent = readUniform(program->getProgram(), program->getUniformLocation(e.uniform), 4);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(sent[i], e.values[i]) << e.uniform << " component " << i;
            EXPECT_GE(sent[i], 0.0f);
        }
    }
}

// Draws a quad over the whole viewport with a 1x1 texture of the given alpha
// through the alpha-test program, and reads the centre pixel back.
TEST_F(GLProgramTest, AlphaTestDiscardsTexelsAtOrBelowTheThreshold)
{
    SGGLProgram* program = SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionTextureColorAlphaTest);
    const GLint threshold = program->getUniformLocationForName(kSGUniformAlphaTestValue);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    sgGLBindTexture2D(texture);
    // The default minifying filter wants mipmaps. This texture has level 0 alone and would count
    // as incomplete without the nearest filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // With both matrices at identity the positions are clip coordinates, so corners at -1 and 1
    // cover the whole viewport.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    glViewport(0, 0, 16, 16);
    // One and zero replace the destination, so the pixel read back is the shader's output and not
    // a mix with the clear colour.
    sgGLBlendFunc(GL_ONE, GL_ZERO);

    const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLubyte colors[] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};

    struct Case {
        GLubyte texelAlpha;
        bool drawn;
    };
    // The threshold is exactly the alpha of a texel of 128.
    const Case cases[] = {{128, false}, {127, false}, {129, true}, {255, true}};
    for (const Case& c : cases) {
        // Green texel over a red clear: a drawn pixel reads 0, 255 and a discarded one 255, 0 in
        // its first two channels.
        const GLubyte texel[4] = {0, 255, 0, c.texelAlpha};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        program->use();
        program->setUniformsForBuiltins();
        // 128/255 is about 0.502, the value a texel alpha of 128 is sampled as, so it is not above
        // the threshold; 129 gives about 0.506 and is drawn. Set after use(), as it goes to the
        // current program.
        program->setUniformLocationWith1f(threshold, 128.0f / 255.0f);
        sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);
        // The pointers address client memory with no vertex buffer, so these arrays have to stay
        // alive until glDrawArrays has run.
        glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
        glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

        GLubyte pixel[4] = {};
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        EXPECT_EQ(pixel[0], c.drawn ? 0 : 255) << int(c.texelAlpha);
        EXPECT_EQ(pixel[1], c.drawn ? 255 : 0) << int(c.texelAlpha);
    }
    // The enabled arrays point at locals of this test, so they are switched off before those go
    // away.
    sgGLEnableVertexAttribs(kSGVertexAttribFlag_None);
    // Goes through the state cache so that it forgets the name; otherwise a later texture given
    // the same name could be taken for already bound.
    sgGLDeleteTexture(texture);
}

TEST_F(GLProgramTest, ProgramOwnsItsGLObjectsUntilDestroyed)
{
    auto* program = new SGGLProgram();
    program->initWithVertexShaderByteArray(sgShader_PositionColor_vert, sgShader_PositionColor_frag);
    program->addAttribute(kSGAttributeNamePosition, kSGVertexAttrib_Position);
    program->link();
    // No use() is called in this test; the delete status check below relies on the program having
    // become current during these steps.
    program->updateUniforms();
    // Copied out now, because the object is destroyed by the release below.
    const GLuint name = program->getProgram();
    EXPECT_TRUE(glIsProgram(name));
    program->release();
    // Still current, so GL only flags it; it goes once another program is used.
    GLint deleted = GL_FALSE;
    glGetProgramiv(name, GL_DELETE_STATUS, &deleted);
    EXPECT_EQ(deleted, GL_TRUE);

    // The state cache forgot the deleted program: making a new one current
    // reaches GL even when the driver hands out the same name again.
    SGGLProgram* next = buildProgram("next", sgShader_PositionColor_vert, sgShader_PositionColor_frag);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), next->getProgram());
}

// Needs no GL: a program that was never given sources owns no GL objects.
TEST(SGGLProgramHeadless, NodesRetainTheirProgram)
{
    // new hands over one reference and the node adds a second, hence the counts of 2 below.
    auto* first = new SGGLProgram();
    auto* second = new SGGLProgram();
    auto* node = new SGNode();
    node->init();
    node->setShaderProgram(first);
    EXPECT_EQ(first->retainCount(), 2u);
    node->setShaderProgram(second);
    EXPECT_EQ(first->retainCount(), 1u) << "the old program is released";
    EXPECT_EQ(second->retainCount(), 2u);
    EXPECT_EQ(node->getShaderProgram(), second);
    node->release();
    EXPECT_EQ(second->retainCount(), 1u) << "the node's destruction releases it";
    first->release();
    second->release();
    // A plain TEST has no fixture to tidy up after it, so the shared director is purged by hand.
    SGDirector::sharedDirector()->purgeDirector();
}

using GLProgramDeathTest = GLProgramTest;

// gtest runs suites whose names end in DeathTest before the others; the alias gives this test such
// a name while it keeps the fixture.
TEST_F(GLProgramDeathTest, BrokenShaderStopsWithTheProgramNameAndTheDriverMessage)
{
    // This style starts the test binary afresh for the child instead of only forking. The child
    // goes through SetUp itself and gets its own GL context, which would not reliably survive a
    // fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* label;
        const char* vert;
        const char* frag;
        const char* message;
    };
    const char* const brokenFrag = "void main() { gl_FragColor = this is not glsl; }";
    // Reads a varying the vertex shader never declares: compiles, does not link.
    const char* const unmatchedFrag = "varying vec4 v_missing; void main() { gl_FragColor = v_missing; }";
    const char* const plainVert = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
    // The messages are matched as patterns anywhere in the child's error output. The rows fail at
    // three stages: fragment compile, vertex compile and link.
    const Case cases[] = {
        {"compile", sgShader_PositionColor_vert, brokenFrag, "fragment shader of program \"broken one\" failed"},
        {"vertex", "void main() { gl_Position = nonsense; }", sgShader_PositionColor_frag,
         "vertex shader of program \"broken one\" failed"},
        {"link", plainVert, unmatchedFrag, "linking of program \"broken one\" failed"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                // The engine logs on standard output; the death test reads
                // standard error.
                dup2(STDERR_FILENO, STDOUT_FILENO);
                buildProgram("broken one", c.vert, c.frag);
            },
            ::testing::ExitedWithCode(1), c.message)
            << c.label;
    }
}

}  // namespace
