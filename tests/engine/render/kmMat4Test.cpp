/*
 * Checks the 4x4 matrix functions: construction, product, inverse, projections and the look-at
 * view. Expected matrices are written row by row, while the code stores them column by column, and
 * many cases also send points through the result to show its geometric meaning. Functions that
 * succeed return the output pointer; those that can fail return null and leave the output as it
 * was, which the tests detect by filling it with -7 beforehand. The last test chains projection,
 * inverse and point transform in the way the director does.
 */
#include "render/kmMat4.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "engine/render/kmTestHelpers.h"
#include "render/kmUtility.h"
#include "render/kmVec3.h"

using namespace sg;
using namespace sg::test;

namespace {

// Sixteen different values make a swapped row and column show up. Written by rows but stored by
// columns, it has mat[1] equal to 5 and mat[12] equal to 4.
const kmMat4 kCounting = matFromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});

// Runs a point through the matrix, including the division by the resulting w. The perspective
// tests rely on that division; for matrices whose bottom row is 0, 0, 0, 1 it changes nothing.
kmVec3 transformed(const kmMat4& m, kmVec3 v) {
    kmVec3 out;
    kmVec3TransformCoord(&out, &v, &m);
    return out;
}

}  // namespace

TEST(kmMat4, IdentityAndTranslationLayout) {
    const kmMat4 id = identity();
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal, which is why a multiple of five must hold 1.
        EXPECT_EQ(id.mat[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    }
    const kmMat4 t = translation(3, -4, 5);
    EXPECT_TRUE(matEqual(t, matFromRows({1, 0, 0, 3, 0, 1, 0, -4, 0, 0, 1, 5, 0, 0, 0, 1})));
    // The offset sits in elements 12 to 14, the fourth column, which confirms column-by-column
    // storage independently of matFromRows.
    EXPECT_EQ(t.mat[12], 3.0f);
    EXPECT_EQ(t.mat[13], -4.0f);
    EXPECT_EQ(t.mat[14], 5.0f);

    kmMat4 copy = filledWith(9);
    kmMat4Assign(&copy, &kCounting);
    EXPECT_TRUE(matEqual(copy, kCounting));
}

TEST(kmMat4, MultiplyTable) {
    struct Case {
        std::string name;
        kmMat4 a;
        kmMat4 b;
        kmMat4 expected;
    };
    // The two mixed cases pin the operand order: scaling on the right leaves the offset at 10,
    // while scaling on the left doubles it to 20. In the general case the first entry is the row
    // (1, 2, 3, 4) times the column (2, 0, 1, 0), which is 2 + 3 = 5.
    const std::vector<Case> cases = {
        {"identity on the left", identity(), kCounting, kCounting},
        {"identity on the right", kCounting, identity(), kCounting},
        {"translations add", translation(1, 2, 3), translation(4, 5, 6), translation(5, 7, 9)},
        {"translate after scale", translation(10, 0, 0), scaling(2, 3, 4),
         matFromRows({2, 0, 0, 10, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})},
        {"scale after translate scales the offset", scaling(2, 3, 4), translation(10, 1, 1),
         matFromRows({2, 0, 0, 20, 0, 3, 0, 3, 0, 0, 4, 4, 0, 0, 0, 1})},
        {"rotations compose", rotationZ(90), rotationZ(90), rotationZ(180)},
        {"general", kCounting, matFromRows({2, 0, 0, 1, 0, 1, 0, 0, 1, 0, 3, 0, 0, 0, 0, 1}),
         matFromRows({5, 2, 9, 5, 17, 6, 21, 13, 29, 10, 33, 21, 41, 14, 45, 29})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kmMat4 out = filledWith(-7);
        EXPECT_EQ(kmMat4Multiply(&out, &c.a, &c.b), &out);
        EXPECT_TRUE(matNear(out, c.expected));

        // The output may be either operand.
        kmMat4 intoA = c.a;
        // A product written straight into the output would overwrite entries of the operand that
        // later sums still need, so this fails unless the inputs are read or the result is held
        // aside first.
        kmMat4Multiply(&intoA, &intoA, &c.b);
        EXPECT_TRUE(matNear(intoA, c.expected));
        kmMat4 intoB = c.b;
        kmMat4Multiply(&intoB, &c.a, &intoB);
        EXPECT_TRUE(matNear(intoB, c.expected));
    }
}

TEST(kmMat4, ProductAppliesRightOperandFirst) {
    // (T x R) moves a point by rotating it first, then translating it.
    const kmMat4 tr = multiply(translation(10, 0, 0), rotationZ(90));
    // The point (1, 0, 0) is turned to (0, 1, 0) and then moved to (10, 1, 0). With the operands
    // swapped it is moved to (11, 0, 0) first and then turned to (0, 11, 0).
    EXPECT_TRUE(vecNear(transformed(tr, {1, 0, 0}), {10, 1, 0}));
    const kmMat4 rt = multiply(rotationZ(90), translation(10, 0, 0));
    EXPECT_TRUE(vecNear(transformed(rt, {1, 0, 0}), {0, 11, 0}));
}

TEST(kmMat4, InverseTable) {
    struct Case {
        std::string name;
        kmMat4 m;
    };
    const std::vector<Case> cases = {
        {"identity", identity()},
        {"translation", translation(3, -4, 5)},
        {"scale", scaling(2, 0.5f, -4)},
        {"rotation", rotationZ(33)},
        {"scale, rotate, translate", multiply(translation(7, 8, 9), multiply(rotationZ(-120), scaling(3, 2, 1)))},
        // A zero first pivot: only works with pivoting.
        {"permutation with scale", matFromRows({0, 2, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 5, 0})},
        {"general", matFromRows({2, -1, 0, 3, 1, 0, 4, -2, 0, 5, 1, 1, 3, 1, -1, 0})},
        {"orthographic projection", [] {
             kmMat4 m;
             kmMat4OrthographicProjection(&m, 0, 1600, 0, 900, -1024, 1024);
             return m;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kmMat4 inv = filledWith(-7);
        ASSERT_EQ(kmMat4Inverse(&inv, &c.m), &inv);
        // Multiplying on both sides checks the inverse without a table of expected results.
        EXPECT_TRUE(matNear(multiply(c.m, inv), identity()));
        EXPECT_TRUE(matNear(multiply(inv, c.m), identity()));

        kmMat4 inPlace = c.m;
        ASSERT_EQ(kmMat4Inverse(&inPlace, &inPlace), &inPlace);
        // Zero tolerance: inverting in place must give the same numbers as inverting into a
        // separate matrix, not merely close ones.
        EXPECT_TRUE(matNear(inPlace, inv, 0.0f));
    }
}

TEST(kmMat4, InverseOfPermutationIsExact) {
    const kmMat4 m = matFromRows({0, 2, 0, 0, 0, 0, 0, 3, 4, 0, 0, 0, 0, 0, 5, 0});
    kmMat4 inv;
    ASSERT_NE(kmMat4Inverse(&inv, &m), nullptr);
    // The matrix maps (x, y, z, w) to (2y, 3w, 4x, 5z). Undoing it takes x from the third
    // component divided by 4, y from the first divided by 2, z from the fourth divided by 5 and w
    // from the second divided by 3.
    EXPECT_TRUE(matNear(inv, matFromRows({0, 0, 0.25f, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0.2f, 0, 1.0f / 3, 0, 0}), 1e-7f));
}

TEST(kmMat4, InverseOfSingularMatrixGivesNothing) {
    struct Case {
        std::string name;
        kmMat4 m;
    };
    // Each of these has determinant zero for a different reason; in the dependent rows case, for
    // example, the second row is twice the first.
    const std::vector<Case> cases = {
        {"zero", filledWith(0)},
        {"all ones", filledWith(1)},
        {"zero column", matFromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})},
        {"dependent rows", matFromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 0, 0, 0, 1, 0})},
        {"projection onto a plane", scaling(1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kmMat4 out = filledWith(-7);
        EXPECT_EQ(kmMat4Inverse(&out, &c.m), nullptr);
        // On failure the output must be untouched, so a caller that passes its current matrix
        // keeps it.
        EXPECT_TRUE(matEqual(out, filledWith(-7)));
    }
}

TEST(kmMat4, OrthographicProjectionTable) {
    struct Case {
        float l, r, b, t, n, f;
    };
    // Near and far are distances along -z, so the near plane lies at z = -n, and a negative near
    // value puts it behind the origin. The last box is off centre on purpose: with l = -50 and r =
    // 150 the x scale is 0.01 and the offset -0.5, so x = -50 maps to -1.
    const std::vector<Case> cases = {
        {0, 1600, 0, 900, -1024, 1024},
        {-1, 1, -1, 1, -1, 1},
        {-50, 150, 20, 120, 0.5f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << " " << c.r << " " << c.b << " " << c.t << " " << c.n << " " << c.f);
        kmMat4 m = filledWith(-7);
        ASSERT_EQ(kmMat4OrthographicProjection(&m, c.l, c.r, c.b, c.t, c.n, c.f), &m);
        EXPECT_TRUE(matNear(m, matFromRows({2 / (c.r - c.l), 0, 0, -(c.r + c.l) / (c.r - c.l),
                                            0, 2 / (c.t - c.b), 0, -(c.t + c.b) / (c.t - c.b),
                                            0, 0, -2 / (c.f - c.n), -(c.f + c.n) / (c.f - c.n),
                                            0, 0, 0, 1})));
        // The box's corners land on the corners of clip space (near plane at z = -1).
        EXPECT_TRUE(vecNear(transformed(m, {c.l, c.b, -c.n}), {-1, -1, -1}));
        EXPECT_TRUE(vecNear(transformed(m, {c.r, c.t, -c.f}), {1, 1, 1}));
    }
}

TEST(kmMat4, PerspectiveProjection) {
    const float w = 1600, h = 900;
    const float z = h / 1.1566f;
    kmMat4 m = filledWith(-7);
    ASSERT_EQ(kmMat4PerspectiveProjection(&m, 60, w / h, 0.1f, 2 * z), &m);
    // The formula uses half the field of view, so 60 degrees becomes 30. Its cotangent, about
    // 1.732, scales y, and dividing by the 16:9 aspect gives about 0.974 for x.
    const float r = kmDegreesToRadians(30);
    const float cot = std::cos(r) / std::sin(r);
    EXPECT_TRUE(matNear(m, matFromRows({cot / (w / h), 0, 0, 0,
                                        0, cot, 0, 0,
                                        0, 0, -(0.1f + 2 * z) / (2 * z - 0.1f), -2 * 0.1f * 2 * z / (2 * z - 0.1f),
                                        0, 0, -1, 0}),
                        1e-4f));
    // Checked exactly, beyond the tolerance above: with 0 here and -1 beside it, w becomes -z,
    // which is what makes distant points shrink. A point at z = -0.1 gets depth -0.1 and w 0.1,
    // hence -1 after the division.
    EXPECT_EQ(m.mat[15], 0.0f);
    // Points on the near and far planes straight ahead reach clip depths -1 and 1.
    EXPECT_TRUE(vecNear(transformed(m, {0, 0, -0.1f}), {0, 0, -1}, 1e-3f));
    EXPECT_TRUE(vecNear(transformed(m, {0, 0, -2 * z}), {0, 0, 1}, 1e-3f));
}

TEST(kmMat4, PerspectiveProjectionRefusesDegenerateInput) {
    struct Case {
        std::string name;
        float fovY, aspect, zNear, zFar;
    };
    // Each case would put a zero under a division: the aspect itself, the depth range zFar -
    // zNear, or the sine of half the angle.
    const std::vector<Case> cases = {
        {"aspect 0", 60, 0, 0.1f, 100},
        {"near equals far", 60, 1.5f, 10, 10},
        {"no field of view", 0, 1.5f, 0.1f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kmMat4 out = filledWith(-7);
        EXPECT_EQ(kmMat4PerspectiveProjection(&out, c.fovY, c.aspect, c.zNear, c.zFar), nullptr);
        EXPECT_TRUE(matEqual(out, filledWith(-7)));
    }
}

TEST(kmMat4, LookAtTable) {
    struct Case {
        std::string name;
        kmVec3 eye, center, up;
    };
    // The up vector need be neither of unit length nor at right angles to the view direction; the
    // oblique case has both properties, and the tilted one rolls the view.
    const std::vector<Case> cases = {
        {"down -z", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}},
        {"from +x", {5, 0, 0}, {0, 0, 0}, {0, 1, 0}},
        {"oblique, unnormalised up", {3, 4, 12}, {1, -2, 0}, {0, 7, 0}},
        {"tilted up", {0, 0, 10}, {0, 0, 0}, {1, 1, 0}},
        {"director's 3D view", {800, 450, 900 / 1.1566f}, {800, 450, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kmMat4 m = filledWith(-7);
        ASSERT_EQ(kmMat4LookAt(&m, &c.eye, &c.center, &c.up), &m);

        kmVec3 toCenter;
        kmVec3Subtract(&toCenter, &c.center, &c.eye);
        const float distance = kmVec3Length(&toCenter);
        // Float error grows with the size of the coordinates, so the tolerance follows the
        // distance: about 0.008 for the director's view, where the eye is some 778 units away.
        const float tolerance = 1e-5f * (1 + distance);
        // The eye goes to the origin and the centre straight ahead on -z.
        EXPECT_TRUE(vecNear(transformed(m, c.eye), {0, 0, 0}, tolerance));
        EXPECT_TRUE(vecNear(transformed(m, c.center), {0, 0, -distance}, tolerance));
        // The upper 3x3 is a rotation: its rows are orthonormal.
        kmMat4 rotation = m;
        // Clearing the fourth column removes the translation, leaving the rotation alone for the
        // orthonormality check.
        rotation.mat[12] = rotation.mat[13] = rotation.mat[14] = 0;
        kmMat4 transposed;
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                transposed.mat[4 * col + r] = rotation.mat[4 * r + col];
            }
        }
        // A matrix times its transpose is the identity exactly when its rows have length one and
        // are perpendicular to each other.
        EXPECT_TRUE(matNear(multiply(rotation, transposed), identity()));
        // Up, seen from the eye, points along +y (with no x component).
        kmVec3 above;
        kmVec3 upNormal;
        kmVec3Normalize(&upNormal, &c.up);
        kmVec3Fill(&above, c.center.x + upNormal.x, c.center.y + upNormal.y, c.center.z + upNormal.z);
        const kmVec3 seen = transformed(m, above);
        EXPECT_NEAR(seen.x, 0.0f, tolerance);
        // Just the sign of y is tested, because an up vector that leans along the view direction
        // shows less than its full length in y.
        EXPECT_GT(seen.y, 0.0f);
    }
}

TEST(kmMat4, LookAtKnownMatrices) {
    // The director's 3D view only moves the world; no rotation.
    const float z = 900 / 1.1566f;
    const kmVec3 eye{800, 450, z}, center{800, 450, 0}, up{0, 1, 0};
    kmMat4 m;
    kmMat4LookAt(&m, &eye, &center, &up);
    EXPECT_TRUE(matNear(m, translation(-800, -450, -z), 1e-3f));

    // Looking from +x to the origin turns the world a quarter about y.
    const kmVec3 eyeX{5, 0, 0}, origin{0, 0, 0};
    kmMat4LookAt(&m, &eyeX, &origin, &up);
    // World +x points from the origin towards the eye, so it becomes view +z, and the origin ends
    // up at z = -5. World -z becomes the view's right.
    EXPECT_TRUE(matNear(m, matFromRows({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, -5, 0, 0, 0, 1})));
}

TEST(kmMat4, AngleHelpersUseTheEnginesConstant) {
    // The factor 0.017453 is rounded, so 180 degrees gives about 3.14154 rather than pi. The exact
    // comparisons here fail if a more precise constant is put in.
    EXPECT_EQ(kmDegreesToRadians(180), 180 * 0.017453f);
    EXPECT_NE(kmDegreesToRadians(180), 3.14159265f);
    EXPECT_EQ(kmDegreesToRadians(0), 0.0f);
    EXPECT_EQ(kmSQR(-3), 9.0f);
}

// The director turns a window point into a design point by running it back
// through projection x model-view; this exercises inverse and coordinate
// transform together.
TEST(kmMat4, UnprojectingAWindowPointThroughTheOrthographicView) {
    const float w = 1600, h = 900;
    kmMat4 projection;
    kmMat4OrthographicProjection(&projection, 0, w, 0, h, -1024, 1024);
    const kmMat4 transform = multiply(projection, identity());
    kmMat4 inverse;
    ASSERT_NE(kmMat4Inverse(&inverse, &transform), nullptr);
    // This is the clip depth of the plane z = 0, obtained by projecting the origin. Using it for
    // the window point makes the unprojected point land on that plane; for this symmetric depth
    // range it is 0.
    const float clipZ = transform.mat[14] / transform.mat[15];
    struct Case {
        float px, py, gx, gy;
    };
    for (const Case& c : std::vector<Case>{{100, 100, 100, 800}, {0, 0, 0, 900}, {1600, 900, 1600, 0}, {800, 450, 800, 450}}) {
        // Window y runs down and design y runs up, hence the flipped sign. Pixel (100, 100)
        // becomes clip (-0.875, 0.778), and the inverse turns that into design point (100, 800).
        const kmVec3 clip{2 * c.px / w - 1, 1 - 2 * c.py / h, clipZ};
        const kmVec3 design = transformed(inverse, clip);
        EXPECT_NEAR(design.x, c.gx, 1e-2f) << c.px << "," << c.py;
        EXPECT_NEAR(design.y, c.gy, 1e-2f) << c.px << "," << c.py;
    }
}
