/*
 * Builds, combines and inverts 4 x 4 column-major matrices that act on column vectors. The
 * builders clear or set the whole output first and then fill in the elements that differ. The
 * look-at matrix is composed from the vector helpers, a translation and kmMat4Multiply. Functions
 * that can fail test their input before they write to pOut.
 */
#include "render/kmMat4.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "render/kmUtility.h"

namespace sg {

kmMat4* kmMat4Identity(kmMat4* pOut) {
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = pOut->mat[5] = pOut->mat[10] = pOut->mat[15] = 1.0f;
    return pOut;
}

kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn) {
    // memcpy must not be given overlapping blocks, so assigning a matrix to itself is skipped.
    if (pOut != pIn) {
        std::memcpy(pOut->mat, pIn->mat, sizeof(pOut->mat));
    }
    return pOut;
}

kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2) {
    // Computed aside so that pOut may be either input.
    kmMat4 product;
    const float* a = pM1->mat;
    const float* b = pM2->mat;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Row r of pM1 times column c of pM2. In the product pM2 therefore acts first on a
            // column vector, then pM1.
            product.mat[4 * c + r] = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] + a[8 + r] * b[4 * c + 2] +
                                     a[12 + r] * b[4 * c + 3];
        }
    }
    *pOut = product;
    return pOut;
}

kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z) {
    kmMat4Identity(pOut);
    pOut->mat[12] = x;
    pOut->mat[13] = y;
    pOut->mat[14] = z;
    return pOut;
}

kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, float left, float right, float bottom, float top,
                                     float nearVal, float farVal) {
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    // Maps the box onto -1 to 1 on each axis. With left 0 and right 480, element 0 is 2/480 and
    // element 12 is -1, so x = 0 gives -1 and x = 480 gives 1. The z scale is negative because the
    // view looks down -z: z = -nearVal gives -1.
    pOut->mat[0] = 2.0f / (right - left);
    pOut->mat[5] = 2.0f / (top - bottom);
    pOut->mat[10] = -2.0f / (farVal - nearVal);
    pOut->mat[12] = -((right + left) / (right - left));
    pOut->mat[13] = -((top + bottom) / (top - bottom));
    pOut->mat[14] = -((farVal + nearVal) / (farVal - nearVal));
    pOut->mat[15] = 1.0f;
    return pOut;
}

kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, float fovY, float aspect, float zNear, float zFar) {
    const float r = kmDegreesToRadians(fovY / 2.0f);
    const float deltaZ = zFar - zNear;
    const float s = std::sin(r);
    // Each of these is a divisor below, and the test comes before the first write so that pOut
    // stays untouched on failure.
    if (deltaZ == 0.0f || s == 0.0f || aspect == 0.0f) {
        return nullptr;
    }
    const float cotangent = std::cos(r) / s;
    std::memset(pOut->mat, 0, sizeof(pOut->mat));
    pOut->mat[0] = cotangent / aspect;
    pOut->mat[5] = cotangent;
    pOut->mat[10] = -(zFar + zNear) / deltaZ;
    // Copies -z into w, so the later division by w shrinks distant points; element 15 must stay 0
    // for this. At z = -zNear the depth comes to -zNear over a w of zNear, which is -1.
    pOut->mat[11] = -1.0f;
    pOut->mat[14] = -2.0f * zNear * zFar / deltaZ;
    return pOut;
}

kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp) {
    kmVec3 f;
    kmVec3Normalize(&f, kmVec3Subtract(&f, pCenter, pEye));
    kmVec3 up;
    kmVec3Normalize(&up, pUp);
    kmVec3 s;
    kmVec3Normalize(&s, kmVec3Cross(&s, &f, &up));
    kmVec3 u;
    // s and f are perpendicular unit vectors, so u has length 1 without being normalised.
    kmVec3Cross(&u, &s, &f);

    kmMat4 view;
    kmMat4Identity(&view);
    // The axes s, u and -f fill the rows, not the columns: that is the inverse of the camera's
    // rotation, and it turns the viewing direction onto -z.
    view.mat[0] = s.x;
    view.mat[4] = s.y;
    view.mat[8] = s.z;
    view.mat[1] = u.x;
    view.mat[5] = u.y;
    view.mat[9] = u.z;
    view.mat[2] = -f.x;
    view.mat[6] = -f.y;
    view.mat[10] = -f.z;

    kmMat4 translate;
    kmMat4Translation(&translate, -pEye->x, -pEye->y, -pEye->z);
    // The translation is the right factor, so the eye is moved to the origin before the axes are
    // turned.
    return kmMat4Multiply(pOut, &view, &translate);
}

kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM) {
    // Gauss-Jordan elimination in place with full pivoting; a[r][c] is row r, column c.
    float a[4][4];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            a[r][c] = pM->mat[4 * c + r];
        }
    }
    int pivotRowOfStep[4];
    int pivotColumnOfStep[4];
    // Serves for rows as well as columns, since each pivot is moved onto the diagonal and its row
    // and column then share one index.
    bool columnUsed[4] = {false, false, false, false};

    for (int step = 0; step < 4; ++step) {
        // Starts below zero so that a remaining block of zeros still yields a candidate, which the
        // zero test then refuses.
        float largest = -1.0f;
        int pivotRow = -1;
        int pivotColumn = -1;
        for (int r = 0; r < 4; ++r) {
            if (columnUsed[r]) {
                continue;  // this row already holds an earlier pivot
            }
            for (int c = 0; c < 4; ++c) {
                if (!columnUsed[c] && std::fabs(a[r][c]) > largest) {
                    largest = std::fabs(a[r][c]);
                    pivotRow = r;
                    pivotColumn = c;
                }
            }
        }
        // No candidate at all only happens with NaN entries; treat like a zero pivot.
        if (pivotColumn < 0 || largest == 0.0f) {
            return nullptr;
        }
        columnUsed[pivotColumn] = true;
        // Move the pivot onto the diagonal.
        if (pivotRow != pivotColumn) {
            for (int c = 0; c < 4; ++c) {
                std::swap(a[pivotRow][c], a[pivotColumn][c]);
            }
        }
        pivotRowOfStep[step] = pivotRow;
        pivotColumnOfStep[step] = pivotColumn;

        const int p = pivotColumn;
        const float inversePivot = 1.0f / a[p][p];
        // The pivot's place is reused for the inverse: set to 1 and then scaled, it ends as 1 /
        // pivot. A pivot of 4 in a row 4, 8 leaves 0.25, 2.
        a[p][p] = 1.0f;
        for (int c = 0; c < 4; ++c) {
            a[p][c] *= inversePivot;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == p) {
                continue;
            }
            const float factor = a[r][p];
            // Cleared after factor is saved, so the loop leaves -factor / pivot here, the
            // inverse's own entry for this column.
            a[r][p] = 0.0f;
            for (int c = 0; c < 4; ++c) {
                a[r][c] -= a[p][c] * factor;
            }
        }
    }
    // Undo the row interchanges as column interchanges, last first.
    for (int step = 3; step >= 0; --step) {
        if (pivotRowOfStep[step] != pivotColumnOfStep[step]) {
            for (int r = 0; r < 4; ++r) {
                std::swap(a[r][pivotRowOfStep[step]], a[r][pivotColumnOfStep[step]]);
            }
        }
    }
    // pOut is written only now, from the working copy, so a singular input leaves it alone and
    // pOut may be pM.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            pOut->mat[4 * c + r] = a[r][c];
        }
    }
    return pOut;
}

}  // namespace sg
