/*
 * Builds 4x4 matrices for tests and compares matrices and vectors with expected values. scaling
 * and rotationZ go through matFromRows, while identity, translation and multiply wrap the kmMat4
 * calls so that a result can be used inside an expression. The comparisons return a GoogleTest
 * AssertionResult, so a failing EXPECT_TRUE prints the values involved instead of a bare false.
 */
#pragma once

// Matrix builders and comparisons shared by the matrix and camera tests.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

#include "render/kmMat4.h"
#include "render/kmVec3.h"

namespace sg::test {

// Builds a matrix from its rows as written on paper, so that the tests read
// naturally while the storage stays column-major.
inline kmMat4 matFromRows(std::initializer_list<float> rowMajor) {
    // Takes at most sixteen values. The braces zero the matrix first, so a shorter list leaves the
    // remaining elements 0.
    kmMat4 m{};
    int i = 0;
    for (float v : rowMajor) {
        const int r = i / 4;
        const int c = i % 4;
        // The seventh value has i = 6, which is row 1, column 2, and lands in mat[9].
        m.mat[4 * c + r] = v;
        ++i;
    }
    return m;
}

inline kmMat4 identity() {
    kmMat4 m;
    kmMat4Identity(&m);
    return m;
}

inline kmMat4 translation(float x, float y, float z) {
    kmMat4 m;
    kmMat4Translation(&m, x, y, z);
    return m;
}

inline kmMat4 scaling(float x, float y, float z) {
    return matFromRows({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1});
}

// Counter-clockwise about +z when looking down the axis towards the origin.
inline kmMat4 rotationZ(float degrees) {
    // The angle stays in double until after the sine and cosine, so rounding to float happens
    // once.
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    return matFromRows({c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

inline kmMat4 multiply(const kmMat4& a, const kmMat4& b) {
    kmMat4 out;
    kmMat4Multiply(&out, &a, &b);
    return out;
}

inline kmMat4 filledWith(float value) {
    kmMat4 m;
    for (float& v : m.mat) {
        v = value;
    }
    return m;
}

// Walks the column-major storage row by row, so a printed matrix looks like the argument list of
// matFromRows.
inline std::string describe(const kmMat4& m) {
    std::ostringstream out;
    for (int r = 0; r < 4; ++r) {
        out << "\n  [";
        for (int c = 0; c < 4; ++c) {
            out << (c ? ", " : "") << m.mat[4 * c + r];
        }
        out << "]";
    }
    return out.str();
}

inline ::testing::AssertionResult matNear(const kmMat4& actual, const kmMat4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that a NaN fails: any comparison with NaN is false, and a
        // plain > would let it pass. Two equal infinities fail too, since their difference is NaN.
        // The reported index counts in storage order.
        if (!(std::fabs(actual.mat[i] - expected.mat[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << "element " << i << " differs; actual:" << describe(actual)
                                                 << "\nexpected:" << describe(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

// Exact comparison without tolerance: equal infinities match, 0 matches -0, and a NaN differs even
// from itself.
inline ::testing::AssertionResult matEqual(const kmMat4& actual, const kmMat4& expected) {
    for (int i = 0; i < 16; ++i) {
        if (actual.mat[i] != expected.mat[i]) {
            return ::testing::AssertionFailure() << "element " << i << " differs; actual:" << describe(actual)
                                                 << "\nexpected:" << describe(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult vecNear(const kmVec3& actual, const kmVec3& expected, float tolerance = 1e-5f) {
    // With tolerance 0 finite components must be exactly equal. A NaN makes its test false and
    // falls through to the failure.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not near (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ")";
}

}  // namespace sg::test
