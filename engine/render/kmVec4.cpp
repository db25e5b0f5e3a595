/*
 * Fills four-component vectors and multiplies them by a 4x4 matrix, passing the finished sums to
 * the fill by value.
 */
#include "render/kmVec4.h"

#include "render/kmMat4.h"

namespace sg {

kmVec4* kmVec4Fill(kmVec4* pOut, float x, float y, float z, float w) {
    pOut->x = x;
    pOut->y = y;
    pOut->z = z;
    pOut->w = w;
    return pOut;
}

kmVec4* kmVec4Transform(kmVec4* pOut, const kmVec4* pV, const kmMat4* pM) {
    const float* m = pM->mat;
    const kmVec4 v = *pV;
    // m[12] to m[14] are scaled by v.w, so w = 0 leaves them out.
    return kmVec4Fill(pOut,
                      m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                      m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                      m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                      m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w);
}

}  // namespace sg
