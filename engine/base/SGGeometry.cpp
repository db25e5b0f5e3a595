/*
 * Compares and measures points, sizes and rectangles, and reads them from brace notation. The
 * rectangle tests build on the edge getters and so expect sizes that are not negative. The three
 * parsers share parsePair, which leaves the splitting to splitPair; a rectangle is first cut into
 * its two pairs. A text that fails at any step gives the zero value as a whole, never a partly
 * filled one.
 */
#include "base/SGGeometry.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace sg {

bool SGPoint::equals(const SGPoint& target) const
{
    // Between values of magnitude 1 and up, neighbouring floats lie at least FLT_EPSILON apart, so
    // there this strict test amounts to exact equality.
    return std::fabs(x - target.x) < FLT_EPSILON && std::fabs(y - target.y) < FLT_EPSILON;
}

bool SGPoint::fuzzyEquals(const SGPoint& b, float variance) const
{
    return x - variance <= b.x && b.x <= x + variance && y - variance <= b.y && b.y <= y + variance;
}

bool SGSize::equals(const SGSize& target) const
{
    return std::fabs(width - target.width) < FLT_EPSILON && std::fabs(height - target.height) < FLT_EPSILON;
}

void SGRect::setRect(float x, float y, float width, float height)
{
    origin.setPoint(x, y);
    size.setSize(width, height);
}

bool SGRect::equals(const SGRect& rect) const
{
    return origin.equals(rect.origin) && size.equals(rect.size);
}

bool SGRect::containsPoint(const SGPoint& point) const
{
    // With a negative width or height the maximum lies below the minimum, and no point is inside.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool SGRect::intersectsRect(const SGRect& rect) const
{
    // Tests for a gap on either axis and negates it. Spans 0..10 and 10..20 leave none, since 10 >
    // 10 is false.
    return !(rect.getMinX() > getMaxX() || getMinX() > rect.getMaxX() || rect.getMinY() > getMaxY() ||
             getMinY() > rect.getMaxY());
}

float sgpLength(const SGPoint& v)
{
    float squares = v.x * v.x + v.y * v.y;
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

float sgpDistance(const SGPoint& a, const SGPoint& b)
{
    return sgpLength(a - b);
}

bool sgpFuzzyEqual(const SGPoint& a, const SGPoint& b, float variance)
{
    return a.fuzzyEquals(b, variance);
}

SGPoint sgpNormalize(const SGPoint& v)
{
    float length = sgpLength(v);
    // Avoids dividing by zero. Vectors so short that their squares round to zero also end here.
    if (length == 0.0f) {
        return SGPoint(1.0f, 0.0f);
    }
    return v / length;
}

// The angle is in radians, counter-clockwise from the positive x axis, within -pi to pi: (0, 1)
// gives about 1.571.
float sgpToAngle(const SGPoint& v)
{
    return static_cast<float>(std::atan2(static_cast<double>(v.y), static_cast<double>(v.x)));
}

float clampf(float value, float bound1, float bound2)
{
    float low = bound1;
    float high = bound2;
    // Swapped bounds are put in order first: clampf(12, 10, 0) uses 0..10 and gives 10.
    if (low > high) {
        low = bound2;
        high = bound1;
    }
    if (value < low) {
        return low;
    }
    return value < high ? value : high;
}

namespace {

// Accepts the pair form {a,b}: the first "{" before the first "}", nothing
// but the two non-empty pieces between them. Text outside is ignored.
bool splitPair(const std::string& text, std::string& first, std::string& second)
{
    if (text.empty()) {
        return false;
    }
    size_t open = text.find('{');
    size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || open > close) {
        return false;
    }
    std::string inner = text.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find('{') != std::string::npos) {
        return false;
    }
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t comma = inner.find(','); comma != std::string::npos; comma = inner.find(',', start)) {
        pieces.push_back(inner.substr(start, comma - start));
        start = comma + 1;
    }
    pieces.push_back(inner.substr(start));
    // Exactly two pieces may remain: {1,2,3} gives three and {,4} an empty first one, so both are
    // refused.
    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) {
        return false;
    }
    first = pieces[0];
    second = pieces[1];
    return true;
}

// Writes a and b only on success. The pieces are not checked to be numbers: atof reads a leading
// number and gives 0 when there is none, so {a,2} yields 0 and 2.
bool parsePair(const std::string& text, float& a, float& b)
{
    std::string first;
    std::string second;
    if (!splitPair(text, first, second)) {
        return false;
    }
    a = static_cast<float>(std::atof(first.c_str()));
    b = static_cast<float>(std::atof(second.c_str()));
    return true;
}

}  // namespace

SGPoint SGPointFromString(const char* pszContent)
{
    float x = 0.0f;
    float y = 0.0f;
    if (pszContent == nullptr || !parsePair(pszContent, x, y)) {
        return SGPointZero;
    }
    return SGPoint(x, y);
}

SGSize SGSizeFromString(const char* pszContent)
{
    float w = 0.0f;
    float h = 0.0f;
    if (pszContent == nullptr || !parsePair(pszContent, w, h)) {
        return SGSizeZero;
    }
    return SGSize(w, h);
}

SGRect SGRectFromString(const char* pszContent)
{
    if (pszContent == nullptr) {
        return SGRectZero;
    }
    const std::string text(pszContent);
    size_t open = text.find('{');
    size_t close = text.find('}');
    // Moves on from the first closing brace to the third, which ends the outer pair in
    // {{1,2},{3,4}}. With fewer than three, close becomes npos and the text is refused.
    for (int i = 0; i < 2 && close != std::string::npos; ++i) {
        close = text.find('}', close + 1);
    }
    if (open == std::string::npos || close == std::string::npos || open > close) {
        return SGRectZero;
    }
    std::string inner = text.substr(open + 1, close - open - 1);
    size_t firstClose = inner.find('}');
    if (firstClose == std::string::npos) {
        return SGRectZero;
    }
    // Searching from the first pair's closing brace skips the comma inside that pair. For
    // {1,2},{3,4} the brace is at index 4 and the comma at 5, which leaves {1,2} and {3,4} for
    // parsePair.
    size_t comma = inner.find(',', firstClose);
    if (comma == std::string::npos) {
        return SGRectZero;
    }
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    if (!parsePair(inner.substr(0, comma), x, y) || !parsePair(inner.substr(comma + 1), w, h)) {
        return SGRectZero;
    }
    return SGRect(x, y, w, h);
}

}  // namespace sg
