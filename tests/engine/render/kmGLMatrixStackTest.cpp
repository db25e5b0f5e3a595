/*
 * Exercises the process-wide matrix stacks for model-view, projection and texture through their
 * GL-style calls. A test selects a stack with kmGLMatrixMode, changes its top entry by loading,
 * multiplying, pushing or popping, and reads the result back by mode, which works whichever stack
 * is selected. Because selection and contents outlive a single test, the fixture frees everything
 * before and after each one. The next call then builds the stacks again, with an identity on each
 * and model-view selected.
 */
#include "render/kmGLMatrixStack.h"

#include <gtest/gtest.h>

#include "engine/render/kmTestHelpers.h"

using namespace sg;
using namespace sg::test;

namespace {

// The stacks are process-wide: every test starts from nothing.
class kmGLMatrixStackTest : public ::testing::Test {
protected:
    void SetUp() override { kmGLFreeAll(); }
    void TearDown() override { kmGLFreeAll(); }

    // Filling the result with -7 first makes a call that writes nothing visible: for an unknown
    // mode the caller gets the -7 matrix back instead of an identity that could pass for a real
    // top.
    static kmMat4 top(unsigned int mode) {
        kmMat4 m = filledWith(-7);
        kmGLGetMatrix(mode, &m);
        return m;
    }
};

constexpr unsigned int kModes[] = {KM_GL_MODELVIEW, KM_GL_PROJECTION, KM_GL_TEXTURE};

}  // namespace

TEST_F(kmGLMatrixStackTest, ModesAreTheGLValues) {
    EXPECT_EQ(KM_GL_MODELVIEW, 5888u);
    EXPECT_EQ(KM_GL_PROJECTION, 5889u);
    EXPECT_EQ(KM_GL_TEXTURE, 5890u);
}

TEST_F(kmGLMatrixStackTest, FirstUseGivesIdentityOnEveryStack) {
    EXPECT_TRUE(matEqual(top(KM_GL_PROJECTION), identity()));
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), identity()));
    EXPECT_TRUE(matEqual(top(KM_GL_TEXTURE), identity()));
}

TEST_F(kmGLMatrixStackTest, ModelViewIsSelectedAtStart) {
    // No mode is set before this call, so the translation lands on whichever stack is selected by
    // default.
    kmGLTranslatef(1, 2, 3);
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), translation(1, 2, 3)));
    EXPECT_TRUE(matEqual(top(KM_GL_PROJECTION), identity()));
}

TEST_F(kmGLMatrixStackTest, EachModeHasItsOwnStack) {
    for (unsigned int mode : kModes) {
        SCOPED_TRACE(mode);
        // Starting each round from empty stacks means that the identity check on the other two
        // modes cannot depend on what an earlier round left behind.
        kmGLFreeAll();
        kmGLMatrixMode(mode);
        kmGLTranslatef(5, 0, 0);
        kmGLPushMatrix();
        // The push saves (5, 0, 0) beneath a copy of itself. The second translation changes just
        // the copy, giving (5, 7, 0), and the pop brings (5, 0, 0) back.
        kmGLTranslatef(0, 7, 0);
        EXPECT_TRUE(matEqual(top(mode), translation(5, 7, 0)));
        for (unsigned int other : kModes) {
            if (other != mode) {
                EXPECT_TRUE(matEqual(top(other), identity())) << other;
            }
        }
        kmGLPopMatrix();
        EXPECT_TRUE(matEqual(top(mode), translation(5, 0, 0)));
        kmGLLoadIdentity();
        EXPECT_TRUE(matEqual(top(mode), identity()));
    }
}

TEST_F(kmGLMatrixStackTest, UnknownModeKeepsTheSelectionAndTheOutput) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    // 0x1703 is 5891, one past KM_GL_TEXTURE, so it names no stack. The call must leave projection
    // selected, which the next translation shows.
    kmGLMatrixMode(0x1703);
    kmGLTranslatef(1, 0, 0);
    EXPECT_TRUE(matEqual(top(KM_GL_PROJECTION), translation(1, 0, 0)));
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), identity()));
    EXPECT_TRUE(matEqual(top(0), filledWith(-7)));
    EXPECT_TRUE(matEqual(top(5891), filledWith(-7)));
}

TEST_F(kmGLMatrixStackTest, MultiplyAppliesTheNewMatrixOnTheRight) {
    kmGLTranslatef(10, 0, 0);
    const kmMat4 s = scaling(2, 2, 2);
    kmGLMultMatrix(&s);
    kmGLTranslatef(1, 1, 1);
    // Node-local translation is scaled, then the outer translation applies.
    EXPECT_TRUE(matNear(top(KM_GL_MODELVIEW),
                        multiply(translation(10, 0, 0), multiply(s, translation(1, 1, 1)))));
    // Worked through for x: the inner offset 1 is scaled to 2, then 10 is added, giving 12. In y
    // and z the offset is just 2. The reverse order would give 21 for x.
    EXPECT_TRUE(matNear(top(KM_GL_MODELVIEW), matFromRows({2, 0, 0, 12, 0, 2, 0, 2, 0, 0, 2, 2, 0, 0, 0, 1})));
}

TEST_F(kmGLMatrixStackTest, PushCopiesTheTopAndPopRestoresIt) {
    // A node tree visit: each level pushes, transforms and pops.
    kmGLTranslatef(100, 0, 0);
    const kmMat4 base = top(KM_GL_MODELVIEW);
    // With the bottom entry, forty levels hold 41 matrices, more than the 30 a new km_mat4_stack
    // has room for, so the entries must also survive growth.
    for (int depth = 1; depth <= 40; ++depth) {
        kmGLPushMatrix();
        // Checked before this level's own translation: the new top must equal the parent's matrix,
        // 100 at depth 1 and 139 at depth 40.
        EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), translation(100.0f + depth - 1, 0, 0)));
        kmGLTranslatef(1, 0, 0);
    }
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), translation(140, 0, 0)));
    for (int depth = 40; depth >= 1; --depth) {
        kmGLPopMatrix();
        EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), translation(100.0f + depth - 1, 0, 0)));
    }
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), base));
}

TEST_F(kmGLMatrixStackTest, PopNeverRemovesTheBottomEntry) {
    kmGLPopMatrix();  // before first use: nothing to pop
    kmGLTranslatef(3, 0, 0);
    kmGLPopMatrix();
    kmGLPopMatrix();
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), translation(3, 0, 0)));
    // The ignored pops must not have upset the count either: a push and pop pair still has to come
    // back to (3, 0, 0).
    kmGLPushMatrix();
    kmGLTranslatef(1, 0, 0);
    kmGLPopMatrix();
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), translation(3, 0, 0)));
}

TEST_F(kmGLMatrixStackTest, FreeAllStartsAfresh) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(1, 2, 3);
    for (int i = 0; i < 35; ++i) {
        kmGLPushMatrix();
    }
    kmGLFreeAll();
    EXPECT_TRUE(matEqual(top(KM_GL_PROJECTION), identity()));
    // Model-view is selected again, and holds a single entry.
    kmGLTranslatef(4, 0, 0);
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), translation(4, 0, 0)));
    EXPECT_TRUE(matEqual(top(KM_GL_PROJECTION), identity()));
    // If an older entry were left below, this pop would uncover it; with a single entry it is
    // ignored and the translation stays.
    kmGLPopMatrix();
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), translation(4, 0, 0)));
}

TEST_F(kmGLMatrixStackTest, DirectorsTwoDimensionalProjection) {
    kmGLMatrixMode(KM_GL_PROJECTION);
    // Multiplying works on the current top, so the identity has to be loaded first for the
    // projection to end up equal to ortho itself.
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, 1600, 0, 900, -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
    EXPECT_TRUE(matEqual(top(KM_GL_PROJECTION), ortho));
    EXPECT_TRUE(matEqual(top(KM_GL_MODELVIEW), identity()));
}
