#pragma once

namespace sg {

struct kmMat4;

struct kmVec3 {
    float x;
    float y;
    float z;
};

// Every function writes its result into pOut and returns it; pOut may be one
// of the inputs.
kmVec3* kmVec3Fill(kmVec3* pOut, float x, float y, float z);
kmVec3* kmVec3Assign(kmVec3* pOut, const kmVec3* pIn);
kmVec3* kmVec3Subtract(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2);
kmVec3* kmVec3Cross(kmVec3* pOut, const kmVec3* pV1, const kmVec3* pV2);
float kmVec3Length(const kmVec3* pIn);
// No guard: a zero vector gives non-finite components.
kmVec3* kmVec3Normalize(kmVec3* pOut, const kmVec3* pIn);
// (x, y, z, 1) transformed by pM, then divided by the resulting w.
kmVec3* kmVec3TransformCoord(kmVec3* pOut, const kmVec3* pV, const kmMat4* pM);

}  // namespace sg
