#pragma once

#include "render/kmVec3.h"

namespace sg {

// Column-major: element 4c + r is row r of column c; the translation sits in
// elements 12, 13 and 14.
struct kmMat4 {
    float mat[16];
};

// Every function writes into pOut and returns it, or returns null where it
// can give no matrix (pOut then stays untouched).
kmMat4* kmMat4Identity(kmMat4* pOut);
kmMat4* kmMat4Assign(kmMat4* pOut, const kmMat4* pIn);
// pM1 x pM2; pOut may be either input.
kmMat4* kmMat4Multiply(kmMat4* pOut, const kmMat4* pM1, const kmMat4* pM2);
kmMat4* kmMat4Translation(kmMat4* pOut, float x, float y, float z);
kmMat4* kmMat4OrthographicProjection(kmMat4* pOut, float left, float right, float bottom, float top,
                                     float nearVal, float farVal);
// Null when far - near, sin(fovY / 2) or aspect is 0.
kmMat4* kmMat4PerspectiveProjection(kmMat4* pOut, float fovY, float aspect, float zNear, float zFar);
kmMat4* kmMat4LookAt(kmMat4* pOut, const kmVec3* pEye, const kmVec3* pCenter, const kmVec3* pUp);
// Null for a singular matrix; pOut may be pM.
kmMat4* kmMat4Inverse(kmMat4* pOut, const kmMat4* pM);

}  // namespace sg
