#pragma once

#include "base/SGObject.h"
#include "render/kmMat4.h"

namespace sg {

// A look-at transform that a node applies after its own transform. The
// look-up matrix is rebuilt from eye, centre and up only when they changed.
class SGCamera : public SGObject {
public:
    SGCamera();
    ~SGCamera() override;

    // Back to the defaults: eye (0, 0, FLT_EPSILON) looking at the origin with
    // up (0, 1, 0), an identity look-up matrix and nothing pending.
    void restore();
    // Rebuilds the look-up matrix when dirty, then multiplies the current
    // matrix stack by it.
    void locate();

    // Moving the camera marks it dirty; the next locate rebuilds the matrix.
    void setEyeXYZ(float x, float y, float z);
    void setCenterXYZ(float x, float y, float z);
    void setUpXYZ(float x, float y, float z);
    void getEyeXYZ(float* x, float* y, float* z) const;
    void getCenterXYZ(float* x, float* y, float* z) const;
    void getUpXYZ(float* x, float* y, float* z) const;

    bool isDirty() const { return m_bDirty; }
    void setDirty(bool dirty) { m_bDirty = dirty; }
    const kmMat4& getLookupMatrix() const { return m_lookupMatrix; }

private:
    float m_fEyeX;
    float m_fEyeY;
    float m_fEyeZ;
    float m_fCenterX;
    float m_fCenterY;
    float m_fCenterZ;
    float m_fUpX;
    float m_fUpY;
    float m_fUpZ;
    bool m_bDirty;
    kmMat4 m_lookupMatrix;
};

}  // namespace sg
