#pragma once

namespace sg {

struct kmMat4;

struct kmVec4 {
    float x;
    float y;
    float z;
    float w;
};

kmVec4* kmVec4Fill(kmVec4* pOut, float x, float y, float z, float w);
// pM x pV in column-major convention; pOut may be pV.
kmVec4* kmVec4Transform(kmVec4* pOut, const kmVec4* pV, const kmMat4* pM);

}  // namespace sg
