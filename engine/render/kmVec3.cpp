/*
 * Does the vector arithmetic for the look-at matrix and for transforming points. Results are
 * handed to kmVec3Fill as finished values, so pOut may also be an input.
 */
#include "render/kmVec3.h"

#include <cmath>

#include "render/kmMat4.h"
#include "render/kmUtility.h"

namespace sg {

kmVec3* kmVec3Fill(kmVec3* pOut, float x, float y, float z) {
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    return pOut;
}

kmVec3* kmVec3Assign(kmVec3* pOut, const kmVec3* pIn) {
    if (pOut != pIn) {
        *pOut = *pIn;
    }
    return pOut;
}

kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2) {
    return kmVec3Fill(pOut, pV1->x - pV2->x, pV1->y - pV2->y, pV1->z - pV2->z);
}

kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2) {
    // Read both inputs before writing: pOut may alias either of them.
    const kmVec3 a = *pV1;
    const kmVec3 b = *pV2;
    // Right-handed: the x axis crossed with the y axis gives the z axis, and swapping the inputs
    // flips the sign.
    return kmVec3Fill(pOut, a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float kmVec3Length(const kmVec3* pIn) {
    return std::sqrt(kmSQR(pIn->x) + kmSQR(pIn->y) + kmSQR(pIn->z));
}

kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* pIn) {
    // For (3, 0, 4) the length is 5, so the result is (0.6, 0, 0.8). The input must have a
    // non-zero length.
    const float inverseLength = 1.0f / kmVec3Length(pIn);
    return kmVec3Fill(pOut, pIn->x * inverseLength, pIn->y * inverseLength, pIn->z * inverseLength);
}

kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM) {
    const float* m = pM->mat;
    const kmVec3 v = *pV;
    const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    const float z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
    // Stays 1 when the bottom row is 0, 0, 0, 1, as in a translation; a perspective matrix makes
    // it -z, and the division then applies the foreshortening.
    const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    return kmVec3Fill(pOut, x / w, y / w, z / w);
}

}  // namespace sg
