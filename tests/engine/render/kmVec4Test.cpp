/*
 * Checks that kmVec4Transform multiplies the matrix by a column vector and keeps w without
 * dividing by it.
 */
#include "render/kmVec4.h"

#include <gtest/gtest.h>

#include "engine/render/kmTestHelpers.h"
#include "render/kmMat4.h"

using namespace sg;
using namespace sg::test;

TEST(kmVec4, TransformIsMatrixTimesColumn) {
    // Sixteen different entries expose a swap of rows and columns: x is 1 - 3 + 8 = 6, but a
    // transposed matrix would give 1 - 9 + 26 = 18.
    const kmMat4 m = matFromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    kmVec4 v;
    kmVec4Fill(&v, 1, 0, -1, 2);
    EXPECT_EQ(kmVec4Transform(&v, &v, &m), &v);
    EXPECT_EQ(v.x, 1 - 3 + 8.0f);
    EXPECT_EQ(v.y, 5 - 7 + 16.0f);
    EXPECT_EQ(v.z, 9 - 11 + 24.0f);
    EXPECT_EQ(v.w, 13 - 15 + 32.0f);
}

TEST(kmVec4, TranslationMovesPointsNotDirections) {
    const kmMat4 t = translation(5, 6, 7);
    kmVec4 point{1, 1, 1, 1};
    // w scales the translation column: x is 1 + 5*1 = 6 for the point and 1 + 5*0 = 1 here.
    kmVec4 direction{1, 1, 1, 0};
    kmVec4 out;
    kmVec4Transform(&out, &point, &t);
    EXPECT_EQ(out.x, 6.0f);
    EXPECT_EQ(out.y, 7.0f);
    EXPECT_EQ(out.z, 8.0f);
    EXPECT_EQ(out.w, 1.0f);
    kmVec4Transform(&out, &direction, &t);
    EXPECT_EQ(out.x, 1.0f);
    EXPECT_EQ(out.y, 1.0f);
    EXPECT_EQ(out.z, 1.0f);
    EXPECT_EQ(out.w, 0.0f);
}
