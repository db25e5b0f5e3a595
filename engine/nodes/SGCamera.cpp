/*
 * Keeps a look-at matrix that is computed lazily. The setters store eye, centre or up and raise
 * the dirty flag, so several moves before a locate cost one rebuild.
 */
#include "nodes/SGCamera.h"

#include <cfloat>

#include "render/kmGLMatrixStack.h"
#include "render/kmVec3.h"

namespace sg {

SGCamera::SGCamera() {
    restore();
}

SGCamera::~SGCamera() = default;

void SGCamera::restore() {
    // The eye sits a hair in front of the centre so that the look direction
    // is never the zero vector.
    m_fEyeX = 0.0f;
    m_fEyeY = 0.0f;
    m_fEyeZ = FLT_EPSILON;
    m_fCenterX = 0.0f;
    m_fCenterY = 0.0f;
    m_fCenterZ = 0.0f;
    m_fUpX = 0.0f;
    m_fUpY = 1.0f;
    m_fUpZ = 0.0f;
    // The identity is written directly and the flag cleared, so a camera left at its defaults
    // never runs the look-at calculation in locate.
    m_bDirty = false;
    kmMat4Identity(&m_lookupMatrix);
}

void SGCamera::locate() {
    if (m_bDirty) {
        kmVec3 eye;
        kmVec3 center;
        kmVec3 up;
        kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    // The multiplication happens on every call, dirty or not, because the matrix stack does not
    // remember the camera between calls. It changes the current top matrix, so a caller that needs
    // the previous one must push before and pop after.
    kmGLMultMatrix(&m_lookupMatrix);
}

void SGCamera::setEyeXYZ(float x, float y, float z) {
    m_fEyeX = x;
    m_fEyeY = y;
    m_fEyeZ = z;
    m_bDirty = true;
}

void SGCamera::setCenterXYZ(float x, float y, float z) {
    m_fCenterX = x;
    m_fCenterY = y;
    m_fCenterZ = z;
    m_bDirty = true;
}

void SGCamera::setUpXYZ(float x, float y, float z) {
    m_fUpX = x;
    m_fUpY = y;
    m_fUpZ = z;
    m_bDirty = true;
}

void SGCamera::getEyeXYZ(float* x, float* y, float* z) const {
    *x = m_fEyeX;
    *y = m_fEyeY;
    *z = m_fEyeZ;
}

void SGCamera::getCenterXYZ(float* x, float* y, float* z) const {
    *x = m_fCenterX;
    *y = m_fCenterY;
    *z = m_fCenterZ;
}

void SGCamera::getUpXYZ(float* x, float* y, float* z) const {
    *x = m_fUpX;
    *y = m_fUpY;
    *z = m_fUpZ;
}

}  // namespace sg
