#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/SGPointArray.h"
#include "base/SGAutoreleasePool.h"

using namespace sg;

namespace {

std::vector<SGPoint> pointsOf(const SGPointArray* array)
{
    std::vector<SGPoint> points;
    for (unsigned int i = 0; i < array->count(); ++i) {
        points.push_back(array->getControlPointAtIndex(i));
    }
    return points;
}

void expectPoints(const SGPointArray* array, const std::vector<SGPoint>& expected, const std::string& label)
{
    const std::vector<SGPoint> actual = pointsOf(array);
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(actual[i].x, expected[i].x) << label << " at " << i;
        EXPECT_FLOAT_EQ(actual[i].y, expected[i].y) << label << " at " << i;
    }
}

// Each array made by create is autoreleased; the fixture drains the pool.
class PointArrayTest : public ::testing::Test {
protected:
    void SetUp() override { SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { SGPoolManager::sharedPoolManager()->pop(); }
};

}  // namespace

TEST_F(PointArrayTest, EditsBuildTheExpectedList)
{
    using Edit = void (*)(SGPointArray*);
    struct Row {
        const char* label;
        Edit edit;
        std::vector<SGPoint> expected;
    };
    const Row rows[] = {
        {"nothing", [](SGPointArray*) {}, {}},
        {"appends keep order",
         [](SGPointArray* a) {
             a->addControlPoint(SGPoint(1, 2));
             a->addControlPoint(SGPoint(3, 4));
             a->addControlPoint(SGPoint(1, 2));
         },
         {{1, 2}, {3, 4}, {1, 2}}},
        {"insert at 0 goes first",
         [](SGPointArray* a) {
             a->addControlPoint(SGPoint(1, 1));
             a->addControlPoint(SGPoint(2, 2));
             a->insertControlPoint(SGPoint(0, 0), 0);
         },
         {{0, 0}, {1, 1}, {2, 2}}},
        {"insert in the middle",
         [](SGPointArray* a) {
             a->addControlPoint(SGPoint(1, 1));
             a->addControlPoint(SGPoint(3, 3));
             a->insertControlPoint(SGPoint(2, 2), 1);
         },
         {{1, 1}, {2, 2}, {3, 3}}},
        {"insert at the count appends",
         [](SGPointArray* a) {
             a->addControlPoint(SGPoint(1, 1));
             a->insertControlPoint(SGPoint(2, 2), 1);
         },
         {{1, 1}, {2, 2}}},
        {"insert into an empty array",
         [](SGPointArray* a) { a->insertControlPoint(SGPoint(-5, 7.5f), 0); },
         {{-5, 7.5f}}},
        {"insert past the count appends",
         [](SGPointArray* a) {
             a->addControlPoint(SGPoint(1, 1));
             a->insertControlPoint(SGPoint(9, 9), 40);
         },
         {{1, 1}, {9, 9}}},
        {"replacing the list drops the old points",
         [](SGPointArray* a) {
             a->addControlPoint(SGPoint(1, 1));
             a->setControlPoints({{4, 4}, {5, 5}});
         },
         {{4, 4}, {5, 5}}},
        {"replacing with nothing empties it",
         [](SGPointArray* a) {
             a->addControlPoint(SGPoint(1, 1));
             a->setControlPoints({});
         },
         {}},
    };
    for (const Row& row : rows) {
        SGPointArray* array = SGPointArray::create(4);
        ASSERT_NE(array, nullptr);
        row.edit(array);
        expectPoints(array, row.expected, row.label);
    }
}

TEST_F(PointArrayTest, ReadsPastTheEndGiveTheLastPoint)
{
    SGPointArray* one = SGPointArray::create(0);
    one->addControlPoint(SGPoint(3, -3));
    SGPointArray* three = SGPointArray::create(0);
    three->setControlPoints({{1, 0}, {2, 0}, {3, 0}});
    struct Row {
        SGPointArray* array;
        unsigned int index;
        float x;
    };
    const Row rows[] = {
        {one, 0, 3}, {one, 5, 3}, {one, 0xFFFFFFFFu, 3},
        {three, 1, 2}, {three, 2, 3}, {three, 3, 3}, {three, 1000, 3},
    };
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(row.array->getControlPointAtIndex(row.index).x, row.x) << "index " << row.index;
    }
    // An empty array has no last point; it reads as the origin, not as
    // memory outside the list.
    SGPointArray* empty = SGPointArray::create(0);
    EXPECT_EQ(empty->count(), 0u);
    EXPECT_TRUE(empty->getControlPointAtIndex(0).equals(SGPoint(0, 0)));
}

TEST_F(PointArrayTest, StoresCopiesAndCopiesAreIndependent)
{
    SGPointArray* array = SGPointArray::create(2);
    SGPoint given(1, 1);
    array->addControlPoint(given);
    given.setPoint(50, 50);
    EXPECT_TRUE(array->getControlPointAtIndex(0).equals(SGPoint(1, 1)));

    SGPoint read = array->getControlPointAtIndex(0);
    read.setPoint(60, 60);
    EXPECT_TRUE(array->getControlPointAtIndex(0).equals(SGPoint(1, 1)));

    array->addControlPoint(SGPoint(2, 2));
    SGObject* copied = array->copy();
    ASSERT_NE(copied, nullptr);
    auto* copy = dynamic_cast<SGPointArray*>(copied);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    expectPoints(copy, {{1, 1}, {2, 2}}, "copy");

    array->addControlPoint(SGPoint(3, 3));
    array->insertControlPoint(SGPoint(0, 0), 0);
    expectPoints(copy, {{1, 1}, {2, 2}}, "copy after the original changed");
    copy->addControlPoint(SGPoint(7, 7));
    expectPoints(array, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "original after the copy changed");
    copy->release();
}
