/*
 * Tests the GL state cache without a GL context by swapping its table of GL calls for lambdas that
 * append one line of text each to a global log. The fixture installs the table, empties the cache
 * and clears the log; a test then drives the sgGL functions and compares what take() returns with
 * the calls it expects. Because take() also empties the log, each comparison covers just the steps
 * since the previous one, while the cache itself keeps its memory from step to step.
 */
#include "render/SGGLStateCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/kmTestHelpers.h"
#include "render/kmGLMatrixStack.h"

using namespace sg;
using namespace sg::test;

namespace {

// Every GL call the cache makes, in order, as readable text.
std::vector<std::string> gLog;

void record(const std::string& line) { gLog.push_back(line); }

// The entries are matched to the table's fields by position. Neighbours such as useProgram and
// deleteProgram take the same arguments, so swapping them would still compile and only show up as
// wrong text. The lambdas capture nothing, which is why the log is a global. An unexpected unit,
// target or capability is logged with a question mark and so fails the comparison.
const SGGLStateCacheCalls kRecordingCalls = {
    [](GLuint program) { record("useProgram " + std::to_string(program)); },
    [](GLuint program) { record("deleteProgram " + std::to_string(program)); },
    [](GLenum unit) { record(unit == GL_TEXTURE0 ? "activeTexture 0" : "activeTexture ?"); },
    [](GLenum target, GLuint texture) {
        record((target == GL_TEXTURE_2D ? "bindTexture2D " : "bindTexture? ") + std::to_string(texture));
    },
    [](GLsizei count, const GLuint* textures) {
        // One call gives one line however many names it carries: 4 and 5 deleted together read
        // "deleteTextures 4 5".
        std::string line = "deleteTextures";
        for (GLsizei i = 0; i < count; ++i) {
            line += " " + std::to_string(textures[i]);
        }
        record(line);
    },
    [](GLenum capability) { record(capability == GL_BLEND ? "enable blend" : "enable ?"); },
    [](GLenum capability) { record(capability == GL_BLEND ? "disable blend" : "disable ?"); },
    [](GLenum src, GLenum dst) { record("blendFunc " + std::to_string(src) + " " + std::to_string(dst)); },
    [](GLuint index) { record("enableAttrib " + std::to_string(index)); },
    [](GLuint index) { record("disableAttrib " + std::to_string(index)); },
};

class SGGLStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder goes in first, so that nothing from here on can reach real GL, where there
        // may be no context. The log is cleared last to drop whatever the setup itself recorded.
        sgGLSetStateCacheCalls(&kRecordingCalls);
        sgGLInvalidateStateCache();
        gLog.clear();
    }
    void TearDown() override {
        // Forgets the made-up names, such as program 3, before the recorder is taken out, so that
        // later users of the cache do not find them remembered.
        sgGLInvalidateStateCache();
        sgGLSetStateCacheCalls(nullptr);
        gLog.clear();
    }

    // The calls made since the last take.
    static std::vector<std::string> take() {
        // Swapping with an empty list hands over the log and clears it in one step.
        std::vector<std::string> calls;
        calls.swap(gLog);
        return calls;
    }
};

using Calls = std::vector<std::string>;

}  // namespace

// A flag is 1 shifted left by its attribute index: indices 0, 1 and 2 give 1, 2 and 4, and all
// three together 7.
TEST_F(SGGLStateCacheTest, AttributeIndicesAndFlags) {
    EXPECT_EQ(kSGVertexAttrib_Position, 0);
    EXPECT_EQ(kSGVertexAttrib_Color, 1);
    EXPECT_EQ(kSGVertexAttrib_TexCoords, 2);
    EXPECT_EQ(kSGVertexAttribFlag_Position, 1);
    EXPECT_EQ(kSGVertexAttribFlag_Color, 2);
    EXPECT_EQ(kSGVertexAttribFlag_TexCoords, 4);
    EXPECT_EQ(kSGVertexAttribFlag_PosColorTex, 7);
}

TEST_F(SGGLStateCacheTest, UseProgramReachesGLOnlyOnChange) {
    sgGLUseProgram(3);
    sgGLUseProgram(3);
    EXPECT_EQ(take(), (Calls{"useProgram 3"}));
    // Only the last program is remembered, so going to 4 and back to 3 costs two calls.
    sgGLUseProgram(4);
    sgGLUseProgram(3);
    EXPECT_EQ(take(), (Calls{"useProgram 4", "useProgram 3"}));
    // Program 0 is a real request (no program), not "unknown".
    sgGLUseProgram(0);
    sgGLUseProgram(0);
    EXPECT_EQ(take(), (Calls{"useProgram 0"}));
}

TEST_F(SGGLStateCacheTest, DeletingTheCurrentProgramForgetsIt) {
    sgGLUseProgram(3);
    sgGLDeleteProgram(9);  // not current: still remembered
    sgGLUseProgram(3);
    EXPECT_EQ(take(), (Calls{"useProgram 3", "deleteProgram 9"}));
    // GL may hand a deleted name out again. Were 3 still remembered, the next request for it would
    // be skipped and the new program would not become current.
    sgGLDeleteProgram(3);
    sgGLUseProgram(3);
    EXPECT_EQ(take(), (Calls{"deleteProgram 3", "useProgram 3"}));
}

TEST_F(SGGLStateCacheTest, BindTextureSelectsUnitZeroOnlyOnChange) {
    sgGLBindTexture2D(12);
    sgGLBindTexture2D(12);
    EXPECT_EQ(take(), (Calls{"activeTexture 0", "bindTexture2D 12"}));
    // The unit is selected again with each bind that goes through, even though unit 0 was selected
    // before; a skipped bind skips both calls.
    sgGLBindTexture2D(13);
    EXPECT_EQ(take(), (Calls{"activeTexture 0", "bindTexture2D 13"}));
}

TEST_F(SGGLStateCacheTest, DeletingTheBoundTextureForgetsIt) {
    sgGLBindTexture2D(12);
    sgGLDeleteTexture(40);  // another name: 12 stays remembered
    sgGLBindTexture2D(12);
    EXPECT_EQ(take(), (Calls{"activeTexture 0", "bindTexture2D 12", "deleteTextures 40"}));
    // GL itself drops the binding of a deleted texture, so the cache must forget it too, or the
    // bind below would be skipped with nothing bound.
    sgGLDeleteTexture(12);
    sgGLBindTexture2D(12);
    EXPECT_EQ(take(), (Calls{"deleteTextures 12", "activeTexture 0", "bindTexture2D 12"}));
}

// Source times one plus destination times zero is the same as no blending, so that pair is
// expressed by disabling it, without a blendFunc call.
TEST_F(SGGLStateCacheTest, BlendFuncSwitchesBlendingOffForOneZero) {
    struct Step {
        GLenum src, dst;
        Calls expected;
    };
    // The log shows raw enum values: 1 is GL_ONE, 770 GL_SRC_ALPHA and 771 GL_ONE_MINUS_SRC_ALPHA.
    // State carries over between steps, so their order matters. The last step sends enable again
    // although blending is already on: a changed pair costs both calls.
    const std::vector<Step> steps = {
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {"enable blend", "blendFunc 1 771"}},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {}},
        {GL_ONE, GL_ZERO, {"disable blend"}},
        {GL_ONE, GL_ZERO, {}},
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, {"enable blend", "blendFunc 770 771"}},
        {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, {"enable blend", "blendFunc 1 771"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        sgGLBlendFunc(steps[i].src, steps[i].dst);
        EXPECT_EQ(take(), steps[i].expected) << "step " << i;
    }
}

TEST_F(SGGLStateCacheTest, EnableVertexAttribsTouchesOnlyChangedArrays) {
    struct Step {
        unsigned int flags;
        Calls expected;
    };
    // Each step is compared with the flags of the one before. From 1 to 4, array 0 goes off and
    // array 2 on; from 4 to 11 (1, 2 and 8), arrays 0 and 1 go on and 2 off. The 8 stands for no
    // attribute handled here and is ignored. Calls come in index order, not disables first.
    const std::vector<Step> steps = {
        {kSGVertexAttribFlag_None, {}},  // recorded as disabled at start
        {kSGVertexAttribFlag_PosColorTex, {"enableAttrib 0", "enableAttrib 1", "enableAttrib 2"}},
        {kSGVertexAttribFlag_PosColorTex, {}},
        {kSGVertexAttribFlag_Position, {"disableAttrib 1", "disableAttrib 2"}},
        {kSGVertexAttribFlag_TexCoords, {"disableAttrib 0", "enableAttrib 2"}},
        {kSGVertexAttribFlag_Position | kSGVertexAttribFlag_Color | 8u, {"enableAttrib 0", "enableAttrib 1", "disableAttrib 2"}},
        {kSGVertexAttribFlag_None, {"disableAttrib 0", "disableAttrib 1"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        sgGLEnableVertexAttribs(steps[i].flags);
        EXPECT_EQ(take(), steps[i].expected) << "step " << i;
    }
}

TEST_F(SGGLStateCacheTest, InvalidateForgetsEverythingAndFreesTheMatrixStacks) {
    sgGLUseProgram(3);
    sgGLBindTexture2D(12);
    sgGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);
    kmGLTranslatef(5, 5, 5);
    // Drops the calls of the first round, so the next comparison sees what the invalidation alone
    // does.
    take();

    sgGLInvalidateStateCache();
    // Invalidating changes only what the cache remembers; it sends nothing to GL.
    EXPECT_TRUE(take().empty());
    kmMat4 modelview;
    // The translation by 5 is gone: asking for the matrix after the stacks were freed gives
    // identity again.
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    EXPECT_TRUE(matEqual(modelview, identity()));

    // The same requests as before. Without the invalidation they would all have been skipped as
    // unchanged.
    sgGLUseProgram(3);
    sgGLBindTexture2D(12);
    sgGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);
    // The arrays count as disabled again, so enabling them all reaches GL.
    EXPECT_EQ(take(), (Calls{"useProgram 3", "activeTexture 0", "bindTexture2D 12", "enable blend", "blendFunc 1 771",
                             "enableAttrib 0", "enableAttrib 1", "enableAttrib 2"}));
}
