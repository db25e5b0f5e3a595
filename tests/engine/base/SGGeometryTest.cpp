/*
 * Pins down the geometry value types: reading points, sizes and rectangles from brace text, edge
 * and equality rules, ordering, vector arithmetic and clamping. Most checks run over small tables
 * of input and expected result. Text that cannot be parsed gives a zero value and no error, so a
 * caller cannot tell it from a real zero.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/SGGeometry.h"

namespace {

using sg::SGPoint;
using sg::SGRect;
using sg::SGSize;

// Points and sizes share one grammar, so each text is read as both. An extra comma, an empty half
// or a stray brace rejects the whole text: {3,} gives 0,0 and not 3,0.
TEST(SGGeometry, PointParser)
{
    struct Case {
        const char* text;
        float x;
        float y;
    };
    const Case cases[] = {
        {"{3,4}", 3, 4},
        {" {3.5, -2}", 3.5f, -2},
        {"at {1,2} and on", 1, 2},  // text outside the braces is ignored
        {"{1e1,.5}", 10, 0.5f},
        {"{a,b}", 0, 0},            // accepted form, numbers read as 0
        {"{3,4,5}", 0, 0},
        {"{3,}", 0, 0},
        {"{,4}", 0, 0},
        {"{,}", 0, 0},
        {"{}", 0, 0},
        {"{3 4}", 0, 0},
        {"3,4", 0, 0},
        {"}3,4{", 0, 0},
        {"{{3,4}", 0, 0},
        {"{3,4", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SGPoint p = sg::SGPointFromString(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        SGSize s = sg::SGSizeFromString(std::string(c.text));
        EXPECT_FLOAT_EQ(s.width, c.x);
        EXPECT_FLOAT_EQ(s.height, c.y);
    }
    EXPECT_TRUE(sg::SGPointFromString(nullptr).equals(sg::SGPointZero));
    EXPECT_TRUE(sg::SGSizeFromString(nullptr).equals(sg::SGSizeZero));
}

// A rectangle needs both inner pairs, the comma between them and the closing outer brace. A fault
// in one half discards the other too, so {{1,2},{30}} keeps nothing of 1,2.
TEST(SGGeometry, RectParser)
{
    struct Case {
        const char* text;
        SGRect expected;
    };
    const Case cases[] = {
        {"{{1,2},{30,40}}", SGRect(1, 2, 30, 40)},
        {"  {{-1.5, 2}, {3, 4.25}} tail", SGRect(-1.5f, 2, 3, 4.25f)},
        {"{{1,2},{30,40}", SGRect()},   // last brace missing
        {"{{1,2}{30,40}}", SGRect()},   // no comma between the halves
        {"{{1,2},{30}}", SGRect()},
        {"{{1,2,3},{30,40}}", SGRect()},
        {"{1,2},{30,40}}", SGRect()},
        {"}}}{", SGRect()},
        {"{{,},{,}}", SGRect()},
        {"", SGRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(sg::SGRectFromString(c.text).equals(c.expected));
    }
    EXPECT_TRUE(sg::SGRectFromString(nullptr).equals(sg::SGRectZero));
}

// All edges belong to the rectangle, the far ones included. Two rectangles that touch at a single
// corner, as at 10,10, therefore intersect.
TEST(SGGeometry, RectContainsAndIntersectsIncludingEdges)
{
    const SGRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(SGPoint(10, 10)));
    EXPECT_TRUE(r.containsPoint(SGPoint(0, 0)));
    EXPECT_FALSE(r.containsPoint(SGPoint(10.001f, 5)));
    EXPECT_FALSE(r.containsPoint(SGPoint(5, -0.001f)));
    EXPECT_TRUE(r.intersectsRect(SGRect(10, 10, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(SGRect(10.5f, 0, 5, 5)));
    EXPECT_TRUE(r.intersectsRect(SGRect(2, 2, 1, 1)));
    EXPECT_FLOAT_EQ(SGRect(1, 2, 3, 4).getMaxX(), 4);
    EXPECT_FLOAT_EQ(SGRect(1, 2, 3, 4).getMaxY(), 6);
}

TEST(SGGeometry, EqualityToleranceIsAbsolute)
{
    EXPECT_TRUE(SGPoint(0.5f, 0).equals(SGPoint(0.50000006f, 0)));
    EXPECT_FALSE(SGPoint(100, 0).equals(SGPoint(100.00001f, 0)));
    EXPECT_TRUE(SGSize(1, 2).equals(SGSize(1, 2)));
    EXPECT_FALSE(SGRect(0, 0, 1, 1).equals(SGRect(0, 0, 1, 2)));
    EXPECT_TRUE(SGPoint(1, 1).fuzzyEquals(SGPoint(1.5f, 0.5f), 0.5f));
    EXPECT_FALSE(sg::sgpFuzzyEqual(SGPoint(1, 1), SGPoint(1.6f, 1), 0.5f));
}

// Points with the same x are equivalent under this ordering whatever their y, so a map or set
// keyed by SGPoint keeps one of them.
TEST(SGGeometry, PointsOrderByXAlone)
{
    EXPECT_TRUE(SGPoint(1, 9) < SGPoint(2, 0));
    EXPECT_FALSE(SGPoint(1, 0) < SGPoint(1, 5));
    EXPECT_FALSE(SGPoint(1, 5) < SGPoint(1, 0));
    std::map<SGPoint, int> byPoint;
    byPoint[SGPoint(1, 0)] = 1;
    byPoint[SGPoint(1, 5)] = 2;  // equivalent key: overwrites
    EXPECT_EQ(byPoint.size(), 1u);
}

TEST(SGGeometry, PointArithmeticAndHelpers)
{
    // The sum 4,6 doubled is 8,12, and taking away 1,1 leaves 7,11.
    SGPoint p = (SGPoint(1, 2) + SGPoint(3, 4)) * 2.0f - SGPoint(1, 1);
    EXPECT_TRUE(p.equals(SGPoint(7, 11)));
    EXPECT_TRUE((p / 2.0f).equals(SGPoint(3.5f, 5.5f)));
    EXPECT_FLOAT_EQ(sg::sgpDistance(SGPoint(1, 1), SGPoint(4, 5)), 5.0f);
    // A zero vector has no direction, so normalizing it answers the unit vector along x instead of
    // dividing by zero.
    EXPECT_TRUE(sg::sgpNormalize(SGPoint(0, 0)).equals(SGPoint(1, 0)));
    SGPoint n = sg::sgpNormalize(SGPoint(3, 4));
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    EXPECT_FLOAT_EQ(sg::sgpToAngle(SGPoint(0, 2)), 1.5707964f);
}

// Bounds given high first are swapped before clamping: -1 between 10 and 0 gives 0.
TEST(SGGeometry, ClampAcceptsBoundsInEitherOrder)
{
    struct Case {
        float value, b1, b2, expected;
    };
    const Case cases[] = {
        {5, 10, 0, 5}, {-1, 10, 0, 0}, {10, 0, 10, 10}, {11, 0, 10, 10}, {0, 0, 10, 0}, {3, 3, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(sg::clampf(c.value, c.b1, c.b2), c.expected) << c.value << " in " << c.b1 << ".." << c.b2;
    }
}

}  // namespace
