/*
 * Checks the kmVec3 functions against results worked out by hand, mostly from tables of cases.
 * Several calls pass the same vector as input and output, because the functions have to allow
 * that. Whole-number results are compared with tolerance 0, and those that involve division or
 * roots with the default one.
 */
#include "render/kmVec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/kmTestHelpers.h"
#include "render/kmMat4.h"

using namespace sg;
using namespace sg::test;

TEST(kmVec3, FillAssignSubtract) {
    kmVec3 a;
    // The function hands back its output pointer, which lets calls be nested.
    EXPECT_EQ(kmVec3Fill(&a, 1, 2, 3), &a);
    EXPECT_TRUE(vecNear(a, {1, 2, 3}, 0));
    kmVec3 b;
    kmVec3Assign(&b, &a);
    EXPECT_TRUE(vecNear(b, {1, 2, 3}, 0));
    kmVec3 c{10, 20, 30};
    EXPECT_EQ(kmVec3Subtract(&c, &c, &a), &c);
    EXPECT_TRUE(vecNear(c, {9, 18, 27}, 0));
}

TEST(kmVec3, CrossTable) {
    struct Case {
        kmVec3 a, b, expected;
    };
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{2, 3, 4}, {5, 6, 7}, {-3, 6, -3}},
        {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        kmVec3 out;
        // Row five works out as (3*7 - 4*6, 4*5 - 2*7, 2*6 - 3*5) = (-3, 6, -3). Small integers
        // are exact in float, so no tolerance is needed.
        kmVec3Cross(&out, &c.a, &c.b);
        EXPECT_TRUE(vecNear(out, c.expected, 0));
        // The output may be either operand.
        kmVec3 intoA = c.a;
        // All three components must be computed before any is stored. With a = (2, 3, 4), writing
        // x = -3 first would turn y into 4*5 - (-3)*7 = 41 instead of 6.
        kmVec3Cross(&intoA, &intoA, &c.b);
        EXPECT_TRUE(vecNear(intoA, c.expected, 0));
        kmVec3 intoB = c.b;
        kmVec3Cross(&intoB, &c.a, &intoB);
        EXPECT_TRUE(vecNear(intoB, c.expected, 0));
    }
}

TEST(kmVec3, NormalizeTable) {
    struct Case {
        kmVec3 v, expected;
    };
    const std::vector<Case> cases = {
        {{3, 0, 0}, {1, 0, 0}},
        {{0, -0.5f, 0}, {0, -1, 0}},
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{2, 3, 6}, {2 / 7.0f, 3 / 7.0f, 6 / 7.0f}},
        {{0, 0, 1.1920929e-7f}, {0, 0, 1}},
    };
    // The last row has a length of about 1.2e-7. Its square is still representable in float, so
    // even so short a vector must come out with length 1 and not be taken for zero.
    for (const Case& c : cases) {
        kmVec3 out = c.v;
        kmVec3Normalize(&out, &out);
        EXPECT_TRUE(vecNear(out, c.expected));
        EXPECT_NEAR(kmVec3Length(&out), 1.0f, 1e-6f);
    }
}

TEST(kmVec3, NormalizingZeroIsNotFinite) {
    const kmVec3 zero{0, 0, 0};
    kmVec3 out;
    kmVec3Normalize(&out, &zero);
    // A zero vector has no direction; the test pins that x is then not a finite number, rather
    // than 0.
    EXPECT_FALSE(std::isfinite(out.x));
}

TEST(kmVec3, TransformCoordDividesByW) {
    struct Case {
        kmMat4 m;
        kmVec3 v, expected;
    };
    const std::vector<Case> cases = {
        {identity(), {1, 2, 3}, {1, 2, 3}},
        {translation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
        {scaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        // w = 2 for every point: coordinates are halved.
        {matFromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2}), {4, 6, 8}, {2, 3, 4}},
        // w = -z, as a perspective projection makes it.
        {matFromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1, 0}), {4, 6, -2}, {2, 3, -1}},
    };
    for (const Case& c : cases) {
        // The first three rows keep w at 1, so the division changes nothing there. In the last row
        // z = -2 gives w = 2, and (4, 6, -2) becomes (2, 3, -1). As out is also the input, w must
        // come from the old coordinates.
        kmVec3 out = c.v;
        EXPECT_EQ(kmVec3TransformCoord(&out, &out, &c.m), &out);
        EXPECT_TRUE(vecNear(out, c.expected));
    }
}
