#pragma once

#include <string>

namespace sg {

// A position in design points (y grows upwards).
class SGPoint {
public:
    float x;
    float y;

    constexpr SGPoint() : x(0.0f), y(0.0f) {}
    constexpr SGPoint(float xx, float yy) : x(xx), y(yy) {}
    constexpr SGPoint(const SGPoint& other) = default;
    SGPoint& operator=(const SGPoint& other) = default;

    SGPoint operator+(const SGPoint& right) const { return SGPoint(x + right.x, y + right.y); }
    SGPoint operator-(const SGPoint& right) const { return SGPoint(x - right.x, y - right.y); }
    SGPoint operator-() const { return SGPoint(-x, -y); }
    SGPoint operator*(float a) const { return SGPoint(x * a, y * a); }
    SGPoint operator/(float a) const { return SGPoint(x / a, y / a); }
    // Orders by x alone: points with equal x are equivalent.
    bool operator<(const SGPoint& right) const { return x < right.x; }

    void setPoint(float xx, float yy) { x = xx; y = yy; }
    // Each field within FLT_EPSILON (absolute tolerance).
    bool equals(const SGPoint& target) const;
    // Each field within variance, bounds inclusive.
    bool fuzzyEquals(const SGPoint& target, float variance) const;
};

// An extent in design points.
class SGSize {
public:
    float width;
    float height;

    constexpr SGSize() : width(0.0f), height(0.0f) {}
    constexpr SGSize(float w, float h) : width(w), height(h) {}
    constexpr SGSize(const SGSize& other) = default;
    SGSize& operator=(const SGSize& other) = default;

    SGSize operator+(const SGSize& right) const { return SGSize(width + right.width, height + right.height); }
    SGSize operator-(const SGSize& right) const { return SGSize(width - right.width, height - right.height); }
    SGSize operator*(float a) const { return SGSize(width * a, height * a); }
    SGSize operator/(float a) const { return SGSize(width / a, height / a); }

    void setSize(float w, float h) { width = w; height = h; }
    bool equals(const SGSize& target) const;
};

// Spans origin.x .. origin.x + width and origin.y .. origin.y + height.
class SGRect {
public:
    SGPoint origin;
    SGSize size;

    constexpr SGRect() = default;
    constexpr SGRect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr SGRect(const SGRect& other) = default;
    SGRect& operator=(const SGRect& other) = default;

    void setRect(float x, float y, float width, float height);
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    bool equals(const SGRect& rect) const;
    // All four edges count as inside.
    bool containsPoint(const SGPoint& point) const;
    // Rectangles that only touch intersect.
    bool intersectsRect(const SGRect& rect) const;
};

inline constexpr SGPoint SGPointZero{};
inline constexpr SGSize SGSizeZero{};
inline constexpr SGRect SGRectZero{};

// Free helpers used by actions, particles and the game.
float sgpDistance(const SGPoint& a, const SGPoint& b);
float sgpLength(const SGPoint& v);
bool sgpFuzzyEqual(const SGPoint& a, const SGPoint& b, float variance);
// (1, 0) for the zero vector.
SGPoint sgpNormalize(const SGPoint& v);
float sgpToAngle(const SGPoint& v);
// The bounds may come in either order.
float clampf(float value, float bound1, float bound2);

// Parsers of the brace notation of property lists: {x,y}, {w,h} and
// {{x,y},{w,h}}. Text of any other form gives the zero value.
SGPoint SGPointFromString(const char* pszContent);
SGSize SGSizeFromString(const char* pszContent);
SGRect SGRectFromString(const char* pszContent);
inline SGPoint SGPointFromString(const std::string& s) { return SGPointFromString(s.c_str()); }
inline SGSize SGSizeFromString(const std::string& s) { return SGSizeFromString(s.c_str()); }
inline SGRect SGRectFromString(const std::string& s) { return SGRectFromString(s.c_str()); }

}  // namespace sg
