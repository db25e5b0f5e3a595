#pragma once

#include "base/SGGeometry.h"

namespace sg {

// 2D affine matrix: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
struct SGAffineTransform {
    float a, b, c, d;
    float tx, ty;
};

SGAffineTransform SGAffineTransformMake(float a, float b, float c, float d, float tx, float ty);
SGAffineTransform SGAffineTransformMakeIdentity();
inline constexpr SGAffineTransform SGAffineTransformIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

SGPoint SGPointApplyAffineTransform(const SGPoint& point, const SGAffineTransform& t);
SGSize SGSizeApplyAffineTransform(const SGSize& size, const SGAffineTransform& t);
// Axis-aligned bounds of the four transformed corners.
SGRect SGRectApplyAffineTransform(const SGRect& rect, const SGAffineTransform& t);

// The translation applies before t.
SGAffineTransform SGAffineTransformTranslate(const SGAffineTransform& t, float tx, float ty);
SGAffineTransform SGAffineTransformRotate(const SGAffineTransform& t, float anAngle);
SGAffineTransform SGAffineTransformScale(const SGAffineTransform& t, float sx, float sy);
// Applies t1 first, then t2.
SGAffineTransform SGAffineTransformConcat(const SGAffineTransform& t1, const SGAffineTransform& t2);
bool SGAffineTransformEqualToTransform(const SGAffineTransform& t1, const SGAffineTransform& t2);
// A singular transform gives infinities; callers keep scales non-zero.
SGAffineTransform SGAffineTransformInvert(const SGAffineTransform& t);

// Fills a column-major 4x4 matrix for GL.
void CGAffineToGL(const SGAffineTransform& t, float* m);
inline void CGAffineToGL(const SGAffineTransform* t, float* m) { CGAffineToGL(*t, m); }
// Reads back the 2D part of a column-major 4x4 matrix.
void GLToCGAffine(const float* m, SGAffineTransform* t);

}  // namespace sg
