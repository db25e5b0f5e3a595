/*
 * Builds, combines, inverts and applies 2D affine transforms, and converts them to and from 4x4
 * float matrices. The functions share no state: they compute from their arguments and return by
 * value, except the matrix converters, which write through a pointer. Translate, rotate and scale
 * are written-out forms of SGAffineTransformConcat with the new step as t1, so the step added last
 * acts on a point first.
 */
#include "base/SGAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace sg {

SGAffineTransform SGAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
    return SGAffineTransform{a, b, c, d, tx, ty};
}

SGAffineTransform SGAffineTransformMakeIdentity()
{
    return SGAffineTransformMake(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
}

SGPoint SGPointApplyAffineTransform(const SGPoint& point, const SGAffineTransform& t)
{
    // Products and sums are formed in double and narrowed once at the end, so large terms that
    // cancel lose less precision.
    double x = static_cast<double>(t.a) * point.x + static_cast<double>(t.c) * point.y + t.tx;
    double y = static_cast<double>(t.b) * point.x + static_cast<double>(t.d) * point.y + t.ty;
    return SGPoint(static_cast<float>(x), static_cast<float>(y));
}

SGSize SGSizeApplyAffineTransform(const SGSize& size, const SGAffineTransform& t)
{
    // The translation is left out because a size has no position. A mirroring transform gives
    // negative extents: with a = -2 and d = 1, a 10 x 5 size becomes -20 x 5.
    double w = static_cast<double>(t.a) * size.width + static_cast<double>(t.c) * size.height;
    double h = static_cast<double>(t.b) * size.width + static_cast<double>(t.d) * size.height;
    return SGSize(static_cast<float>(w), static_cast<float>(h));
}

SGRect SGRectApplyAffineTransform(const SGRect& rect, const SGAffineTransform& t)
{
    float top = rect.getMinY();
    float left = rect.getMinX();
    float right = rect.getMaxX();
    float bottom = rect.getMaxY();

    SGPoint topLeft = SGPointApplyAffineTransform(SGPoint(left, top), t);
    SGPoint topRight = SGPointApplyAffineTransform(SGPoint(right, top), t);
    SGPoint bottomLeft = SGPointApplyAffineTransform(SGPoint(left, bottom), t);
    SGPoint bottomRight = SGPointApplyAffineTransform(SGPoint(right, bottom), t);

    // Under rotation or mirroring, a different corner can become the extreme one, so all four are
    // compared. With a = 0, b = 1, c = -1, d = 0, the rectangle (0, 0, 10, 5) becomes (-5, 0, 5,
    // 10).
    float minX = std::min({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
    float maxX = std::max({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
    float minY = std::min({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
    float maxY = std::max({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
    return SGRect(minX, minY, maxX - minX, maxY - minY);
}

SGAffineTransform SGAffineTransformTranslate(const SGAffineTransform& t, float tx, float ty)
{
    // The offset passes through the linear part of t: if t scales by 2, translating by (3, 0) adds
    // 6 to tx.
    return SGAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

SGAffineTransform SGAffineTransformRotate(const SGAffineTransform& t, float anAngle)
{
    // The angle is in radians; a positive one turns the x axis towards the y axis.
    float sine = std::sin(anAngle);
    float cosine = std::cos(anAngle);
    return SGAffineTransformMake(t.a * cosine + t.c * sine, t.b * cosine + t.d * sine, t.c * cosine - t.a * sine,
                                 t.d * cosine - t.b * sine, t.tx, t.ty);
}

SGAffineTransform SGAffineTransformScale(const SGAffineTransform& t, float sx, float sy)
{
    return SGAffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

SGAffineTransform SGAffineTransformConcat(const SGAffineTransform& t1, const SGAffineTransform& t2)
{
    // The order matters: moving by 5 and then scaling by 2 gives tx = 10, while the reverse gives
    // tx = 5.
    return SGAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                                 t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                                 t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

bool SGAffineTransformEqualToTransform(const SGAffineTransform& t1, const SGAffineTransform& t2)
{
    // The comparison is exact, so transforms that differ only by rounding count as different.
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

SGAffineTransform SGAffineTransformInvert(const SGAffineTransform& t)
{
    // This holds the reciprocal of the determinant. For a scale of 2 with tx = 6 it is 0.25,
    // giving a = 0.5 and tx = 0.25 * (0 - 2 * 6) = -3.
    float determinant = 1.0f / (t.a * t.d - t.b * t.c);
    return SGAffineTransformMake(determinant * t.d, -determinant * t.b, -determinant * t.c, determinant * t.a,
                                 determinant * (t.c * t.ty - t.d * t.tx), determinant * (t.b * t.tx - t.a * t.ty));
}

void CGAffineToGL(const SGAffineTransform& t, float* m)
{
    // The target must have room for 16 floats, since each one is written.
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0f;
    }
    m[0] = t.a;
    m[1] = t.b;
    m[4] = t.c;
    m[5] = t.d;
    // Ones at 10 and 15 pass z and w through unchanged; the translation sits in the fourth column,
    // at 12 and 13.
    m[10] = 1.0f;
    m[12] = t.tx;
    m[13] = t.ty;
    m[15] = 1.0f;
}

void GLToCGAffine(const float* m, SGAffineTransform* t)
{
    t->a = m[0];
    t->b = m[1];
    t->c = m[4];
    t->d = m[5];
    t->tx = m[12];
    t->ty = m[13];
}

}  // namespace sg
