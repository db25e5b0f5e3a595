/*
 * Checks the affine transform functions with small matrices whose results can be worked out by
 * hand. Points and rectangles are sent through built transforms, and whole matrices are compared
 * field by field with expectTransform. The tests pin down the order of combination, which is easy
 * to get backwards, and the layout shared with OpenGL.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/SGAffineTransform.h"

namespace {

using namespace sg;

constexpr float kHalfPi = 1.57079632679f;

void expectTransform(const SGAffineTransform& t, float a, float b, float c, float d, float tx, float ty)
{
    EXPECT_NEAR(t.a, a, 1e-5f);
    EXPECT_NEAR(t.b, b, 1e-5f);
    EXPECT_NEAR(t.c, c, 1e-5f);
    EXPECT_NEAR(t.d, d, 1e-5f);
    EXPECT_NEAR(t.tx, tx, 1e-5f);
    EXPECT_NEAR(t.ty, ty, 1e-5f);
}

TEST(SGAffineTransform, ConcatAppliesTheFirstTransformFirst)
{
    // Moving takes (1, 0) to (6, 0), and the quarter turn takes that to (0, 6).
    SGAffineTransform move = SGAffineTransformTranslate(SGAffineTransformMakeIdentity(), 5, 0);
    SGAffineTransform turn = SGAffineTransformRotate(SGAffineTransformMakeIdentity(), kHalfPi);
    SGPoint p = SGPointApplyAffineTransform(SGPoint(1, 0), SGAffineTransformConcat(move, turn));
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 6.0f, 1e-5f);
    // The other way round rotates first, then moves.
    p = SGPointApplyAffineTransform(SGPoint(1, 0), SGAffineTransformConcat(turn, move));
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

TEST(SGAffineTransform, TranslateAppliesBeforeTheTransform)
{
    SGAffineTransform scaled = SGAffineTransformMake(2, 0, 0, 3, 1, 1);
    // The new offset passes through the existing scale: tx = 2 * 1 + 1 = 3 and ty = 3 * 1 + 1 = 4.
    // Scaling, in contrast, leaves tx and ty as they were.
    expectTransform(SGAffineTransformTranslate(scaled, 1, 1), 2, 0, 0, 3, 3, 4);
    expectTransform(SGAffineTransformScale(scaled, 2, 0.5f), 4, 0, 0, 1.5f, 1, 1);
}

TEST(SGAffineTransform, InvertUndoesTheTransform)
{
    // x' = 2x + 10 turns into x = 0.5x' - 5.
    expectTransform(SGAffineTransformInvert(SGAffineTransformMake(2, 0, 0, 2, 10, 20)), 0.5f, 0, 0, 0.5f, -5, -10);
    // Rotation with unequal scales makes all four matrix terms non-zero, so the inverse is tested
    // in full.
    SGAffineTransform t = SGAffineTransformRotate(SGAffineTransformMake(1, 0, 0, 2, 3, -4), 0.3f);
    SGAffineTransform back = SGAffineTransformConcat(t, SGAffineTransformInvert(t));
    expectTransform(back, 1, 0, 0, 1, 0, 0);
    // A singular transform gives non-finite numbers, not a crash.
    SGAffineTransform singular = SGAffineTransformInvert(SGAffineTransformMake(0, 0, 0, 0, 1, 1));
    EXPECT_FALSE(std::isfinite(singular.a));
}

TEST(SGAffineTransform, RectBoundsAfterRotation)
{
    SGAffineTransform turn = SGAffineTransformRotate(SGAffineTransformMakeIdentity(), kHalfPi);
    // The turn maps (x, y) to (-y, x), so x runs from -20 to 0 and y from 0 to 10.
    SGRect r = SGRectApplyAffineTransform(SGRect(0, 0, 10, 20), turn);
    EXPECT_NEAR(r.size.width, 20.0f, 1e-4f);
    EXPECT_NEAR(r.size.height, 10.0f, 1e-4f);
    EXPECT_NEAR(r.origin.x, -20.0f, 1e-4f);
    EXPECT_NEAR(r.origin.y, 0.0f, 1e-4f);
    SGRect moved = SGRectApplyAffineTransform(SGRect(1, 1, 2, 2), SGAffineTransformMake(1, 0, 0, 1, 5, 6));
    EXPECT_TRUE(moved.equals(SGRect(6, 7, 2, 2)));
}

TEST(SGAffineTransform, GLMatrixLayout)
{
    float m[16];
    // Filled with a marker so that an element left unwritten fails the comparison.
    for (float& v : m) {
        v = 99.0f;
    }
    CGAffineToGL(SGAffineTransformMake(1, 2, 3, 4, 5, 6), m);
    // Column by column: a, b at 0 and 1, c, d at 4 and 5, the translation at 12 and 13.
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], expected[i]) << "element " << i;
    }
    SGAffineTransform back{};
    GLToCGAffine(m, &back);
    EXPECT_TRUE(SGAffineTransformEqualToTransform(back, SGAffineTransformMake(1, 2, 3, 4, 5, 6)));
    EXPECT_TRUE(SGAffineTransformEqualToTransform(SGAffineTransformIdentity, SGAffineTransformMakeIdentity()));
}

}  // namespace
