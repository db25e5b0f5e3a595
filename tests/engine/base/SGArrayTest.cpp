/*
 * Tests SGArray and the plain record functions sgArray and sgCArray, mostly by watching reference
 * counts. The fixture owns five probes with one reference each, so a count above 1 shows how many
 * references others hold. Arrays from the factories are autoreleased and live until the pool is
 * drained, at which point the teardown checks that each probe is back at 1. Tests therefore have
 * to balance whatever they retain or take over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BaseTestSupport.h"
#include "base/SGArray.h"
#include "base/SGArrayHelpers.h"
#include "base/SGRandom.h"

namespace {

using sg::SGArray;
using sg::SGObject;
using sgtest::PoolTest;
using sgtest::Probe;

// Five probes alive for the whole test; tags 0..4 are P, Q, R, S, T.
class ArrayTest : public PoolTest {
protected:
    // The base set-up comes first because it pushes the pool in which the arrays are registered.
    // The probes themselves are not autoreleased; the fixture keeps the reference that new gives.
    void SetUp() override
    {
        PoolTest::SetUp();
        for (int i = 0; i < 5; ++i) {
            probes.push_back(new Probe(i));
        }
    }
    void TearDown() override
    {
        // Has to come before the count check, since arrays still in the pool hold references to
        // the probes. The base teardown can pop again, because the last pool is emptied and kept.
        drain();  // arrays made by the test let go of the probes
        for (Probe* p : probes) {
            // A higher count means that a test or an array leaked a reference.
            EXPECT_EQ(p->retainCount(), 1u) << "probe " << p->tag;
            p->release();
        }
        PoolTest::TearDown();
    }
    // The array belongs to the pool, so callers must not release it. The tags serve as indexes
    // into probes and have to lie in 0..4.
    SGArray* arrayOf(std::initializer_list<int> tags)
    {
        SGArray* a = SGArray::create();
        for (int t : tags) {
            a->addObject(probes[t]);
        }
        return a;
    }
    // Reads the contents back as tags so that order can be compared at once. The cast is
    // unchecked, so the array may hold nothing but probes.
    static std::vector<int> tags(const SGArray* a)
    {
        std::vector<int> out;
        for (SGObject* o : *a) {
            out.push_back(static_cast<Probe*>(o)->tag);
        }
        return out;
    }
    std::vector<Probe*> probes;
};

TEST_F(ArrayTest, EmptyArrayAnswersNothing)
{
    SGArray* a = SGArray::create();
    EXPECT_EQ(a->count(), 0u);
    // A capacity of 0 is raised to 1, which gives doubling a value to start from.
    EXPECT_EQ(a->capacity(), 1u);
    EXPECT_EQ(a->lastObject(), nullptr);
    EXPECT_EQ(a->randomObject(), nullptr);
    EXPECT_EQ(a->indexOfObject(probes[0]), sg::SG_INVALID_INDEX);
    EXPECT_FALSE(a->containsObject(probes[0]));
    EXPECT_EQ(SGArray::createWithCapacity(0)->capacity(), 1u);
    // Null never gets in.
    a->addObject(nullptr);
    a->insertObject(nullptr, 0);
    a->addObjectsFromArray(nullptr);
    EXPECT_EQ(a->count(), 0u);
    // Unlike adding from a null array, which is ignored, creating from one yields null.
    EXPECT_EQ(SGArray::createWithArray(nullptr), nullptr);
}

TEST_F(ArrayTest, CapacityDoublesAndNeverShrinks)
{
    SGArray* a = arrayOf({0, 1, 2, 3, 4});
    // Five additions grow it 1, 2, 4, 8.
    EXPECT_EQ(a->capacity(), 8u);
    EXPECT_EQ(probes[0]->retainCount(), 2u);
    a->removeAllObjects();
    EXPECT_EQ(a->count(), 0u);
    EXPECT_EQ(a->capacity(), 8u);
    EXPECT_EQ(probes[0]->retainCount(), 1u);
}

TEST_F(ArrayTest, SameObjectTwiceIsStoredTwiceAndRemovedFirstOccurrenceFirst)
{
    SGArray* a = arrayOf({0, 1, 0});
    // One reference from the fixture and one for each of the two entries.
    EXPECT_EQ(probes[0]->retainCount(), 3u);
    a->removeObject(probes[0]);
    EXPECT_EQ(tags(a), (std::vector<int>{1, 0}));
    EXPECT_EQ(probes[0]->retainCount(), 2u);
    a->removeObject(probes[4]);  // not an element: ignored
    a->fastRemoveObject(probes[4]);
    EXPECT_EQ(a->count(), 2u);
}

TEST_F(ArrayTest, RemovalWithoutReleaseHandsTheReferenceBack)
{
    SGArray* a = arrayOf({0, 1});
    a->removeObjectAtIndex(0, false);
    // The array has dropped the element but not its reference, so the count stays at 2 and the
    // caller must release it.
    EXPECT_EQ(probes[0]->retainCount(), 2u);
    probes[0]->release();
    a->removeLastObject();
    EXPECT_EQ(a->count(), 0u);
}

// One edit applied to a fresh array. The edit is a plain function pointer, so its lambda cannot
// capture and receives the probes as an argument.
struct EditCase {
    const char* name;
    std::vector<int> start;
    void (*edit)(SGArray*, const std::vector<Probe*>&);
    std::vector<int> expected;
};

TEST_F(ArrayTest, EditsKeepOrderAsDescribed)
{
    // Fast removal fills the gap with the last element instead of shifting: {0, 1, 2} without
    // index 0 becomes {2, 1}. The last row adds an array to itself, which must stop after the
    // original elements although the array grows meanwhile.
    const EditCase cases[] = {
        {"fast remove index 0", {0, 1, 2}, [](SGArray* a, auto&) { a->fastRemoveObjectAtIndex(0); }, {2, 1}},
        {"fast remove last", {0, 1, 2}, [](SGArray* a, auto&) { a->fastRemoveObjectAtIndex(2); }, {0, 1}},
        {"fast remove by object", {0, 1, 2}, [](SGArray* a, auto& p) { a->fastRemoveObject(p[0]); }, {2, 1}},
        {"insert at count appends", {0, 1}, [](SGArray* a, auto& p) { a->insertObject(p[4], 2); }, {0, 1, 4}},
        {"insert at 0", {0, 1}, [](SGArray* a, auto& p) { a->insertObject(p[4], 0); }, {4, 0, 1}},
        {"remove middle", {0, 1, 2}, [](SGArray* a, auto&) { a->removeObjectAtIndex(1); }, {0, 2}},
        {"reverse odd", {0, 1, 2, 3, 4}, [](SGArray* a, auto&) { a->reverseObjects(); }, {4, 3, 2, 1, 0}},
        {"reverse even", {0, 1, 2, 3}, [](SGArray* a, auto&) { a->reverseObjects(); }, {3, 2, 1, 0}},
        {"reverse single", {2}, [](SGArray* a, auto&) { a->reverseObjects(); }, {2}},
        {"replace", {0, 1, 2}, [](SGArray* a, auto& p) { a->replaceObjectAtIndex(1, p[4]); }, {0, 4, 2}},
        {"exchange", {0, 1, 2}, [](SGArray* a, auto&) { a->exchangeObjectAtIndex(0, 2); }, {2, 1, 0}},
        {"add from array", {0}, [](SGArray* a, auto& p) { a->addObjectsFromArray(a); }, {0, 0}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        SGArray* a = SGArray::create();
        for (int t : c.start) {
            a->addObject(probes[t]);
        }
        c.edit(a, probes);
        EXPECT_EQ(tags(a), c.expected);
        a->removeAllObjects();  // every probe must be back at count 1
        for (Probe* p : probes) {
            EXPECT_EQ(p->retainCount(), 1u) << "probe " << p->tag;
        }
    }
}

TEST_F(ArrayTest, QueriesFindByPointer)
{
    SGArray* a = arrayOf({0, 1, 2});
    // Lives on the stack and is used just for a lookup, so the array holds no pointer to it.
    Probe twin(1);  // equal contents, different object
    EXPECT_EQ(a->indexOfObject(probes[2]), 2u);
    EXPECT_EQ(a->indexOfObject(&twin), sg::SG_INVALID_INDEX);
    EXPECT_TRUE(a->containsObject(probes[1]));
    EXPECT_EQ(a->lastObject(), probes[2]);
    EXPECT_EQ(a->objectAtIndex(1), probes[1]);
}

TEST_F(ArrayTest, RandomObjectFollowsTheEngineGenerator)
{
    SGArray* a = arrayOf({0, 1, 2, 3, 4});
    // For five elements, 5 * 6553 / 32767 is just below 1 and gives index 0, while 5 * 6554 /
    // 32767 is just above 1 and gives index 1. A draw of 32767 would give 5, one past the end,
    // hence the special case.
    struct Draw {
        int rand;
        int tag;
    };
    // index = (int)(count * rand / 32767), and a draw of exactly 32767 picks 0.
    const Draw draws[] = {{0, 0}, {6553, 0}, {6554, 1}, {16384, 2}, {32766, 4}, {32767, 0}};
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.rand);
        // Seeded anew for each row, so that the very next draw is the wanted one.
        sg::sgSrand(sgtest::seedForDraw(d.rand));
        EXPECT_EQ(static_cast<Probe*>(a->randomObject())->tag, d.tag);
    }
    sg::sgSrand(1);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_NE(a->randomObject(), nullptr);
    }
}

TEST_F(ArrayTest, FactoriesFillAndAutorelease)
{
    SGArray* one = SGArray::createWithObject(probes[3]);
    EXPECT_EQ(tags(one), (std::vector<int>{3}));
    EXPECT_EQ(one->autoreleaseCount(), 1u);

    SGArray* many = SGArray::createWithObjects(probes[2], probes[0], probes[1], nullptr);
    EXPECT_EQ(tags(many), (std::vector<int>{2, 0, 1}));
    // The list ends at the first null, so probe 1 is not added.
    SGArray* stopsAtNull = SGArray::createWithObjects(probes[2], NULL, probes[1], nullptr);
    EXPECT_EQ(tags(stopsAtNull), (std::vector<int>{2}));

    unsigned int before = pooled();
    EXPECT_EQ(SGArray::createWithObjects(nullptr), nullptr);
    EXPECT_EQ(SGArray::createWithObjects(nullptr, probes[1], nullptr), nullptr);
    // A failed creation must not leave a half-made array in the pool.
    EXPECT_EQ(pooled(), before);
}

TEST_F(ArrayTest, CopyIsDeepAndOwnedByTheCaller)
{
    SGArray* a = arrayOf({0, 1});
    auto* copy = static_cast<SGArray*>(a->copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->retainCount(), 1u);
    // copy() hands over a reference that is not in the pool, so the caller releases it;
    // createWithArray below returns an autoreleased array instead.
    EXPECT_EQ(copy->autoreleaseCount(), 0u);
    EXPECT_EQ(tags(copy), (std::vector<int>{0, 1}));
    EXPECT_NE(copy->objectAtIndex(0), probes[0]);
    EXPECT_EQ(probes[0]->retainCount(), 2u);
    // The new array is the sole owner of the copied element, which therefore goes away with it.
    // The original's count stays at 2.
    EXPECT_EQ(copy->objectAtIndex(0)->retainCount(), 1u);
    copy->release();

    SGArray* viaFactory = SGArray::createWithArray(a);
    EXPECT_EQ(tags(viaFactory), (std::vector<int>{0, 1}));
    EXPECT_EQ(viaFactory->autoreleaseCount(), 1u);

    SGArray* empty = static_cast<SGArray*>(SGArray::create()->copy());
    EXPECT_EQ(empty->count(), 0u);
    empty->release();
}

TEST_F(ArrayTest, InitReleasesTheOldElements)
{
    SGArray* a = arrayOf({0, 1, 2});
    // Calling init on a filled array starts it over: old elements are released and the capacity
    // falls back to 1.
    EXPECT_TRUE(a->initWithCapacity(0));
    EXPECT_EQ(a->count(), 0u);
    EXPECT_EQ(a->capacity(), 1u);
    a->addObject(probes[0]);
    EXPECT_TRUE(a->init());
    EXPECT_EQ(probes[0]->retainCount(), 1u);
}

TEST_F(ArrayTest, DestroyingTheArrayReleasesLastFirst)
{
    std::vector<int> order;
    // Notes its tag when destroyed. The vector is declared before the array and so outlives the
    // recorders that write to it.
    struct Recorder : Probe {
        Recorder(int tag, std::vector<int>* order) : Probe(tag), order(order) {}
        ~Recorder() override { order->push_back(tag); }
        std::vector<int>* order;
    };
    auto* a = new SGArray();
    for (int i = 0; i < 3; ++i) {
        auto* r = new Recorder(i, &order);
        a->addObject(r);
        // Leaves the array as the only owner, so releasing the array destroys the recorder.
        r->release();
    }
    a->release();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST_F(ArrayTest, ForeachMacroVisitsEveryElementInOrder)
{
    SGArray* a = arrayOf({3, 1, 4});
    std::vector<int> seen;
    SGARRAY_FOREACH(a, obj)
    {
        seen.push_back(static_cast<Probe*>(obj)->tag);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4}));
    SGArray* none = nullptr;
    SGARRAY_FOREACH(none, obj)
    {
        ADD_FAILURE() << "walked a null array";
    }
}

TEST_F(ArrayTest, RecordFunctionsRetainAndRelease)
{
    sg::sgArray* rec = sg::sgArrayNew(0);
    EXPECT_EQ(rec->capacity, 1u);
    sg::sgArrayAppendObjectWithResize(rec, probes[0]);
    sg::sgArrayAppendObjectWithResize(rec, probes[1]);
    // Gives [0, 2, 1], and the third entry doubles the capacity from 2 to 4. The swap then makes
    // [1, 2, 0], and the two removals leave [0].
    sg::sgArrayInsertObjectAtIndex(rec, probes[2], 1);
    EXPECT_EQ(rec->count, 3u);
    EXPECT_EQ(rec->capacity, 4u);
    EXPECT_EQ(rec->elements[1], probes[2]);
    EXPECT_TRUE(sg::sgArrayContainsObject(rec, probes[1]));
    sg::sgArraySwapObjectsAtIndexes(rec, 0, 2);
    EXPECT_EQ(rec->elements[0], probes[1]);
    sg::sgArrayRemoveObject(rec, probes[2]);
    sg::sgArrayFastRemoveObject(rec, probes[1]);
    EXPECT_EQ(rec->count, 1u);
    EXPECT_EQ(rec->elements[0], probes[0]);

    sg::sgArray* other = sg::sgArrayNew(2);
    sg::sgArrayAppendArrayWithResize(other, rec);
    // The fixture, rec and other hold one reference each.
    EXPECT_EQ(probes[0]->retainCount(), 3u);
    sg::sgArrayFree(other);
    // Freeing also sets the caller's pointer to null, which is what makes the second free of rec
    // harmless.
    EXPECT_EQ(other, nullptr);
    sg::sgArrayFree(rec);
    sg::sgArrayFree(rec);  // null: nothing happens
}

TEST(CArray, ValuesAreNeverRetainedAndTheRecordKeepsASpareSlot)
{
    // Plain ints, not objects: the record stores just their addresses, and treating one as an
    // object to retain would corrupt memory.
    int v[4] = {};
    sg::sgCArray* rec = sg::sgCArrayNew(2);
    sg::sgCArrayAppendValue(rec, &v[0]);
    EXPECT_EQ(rec->capacity, 2u);
    sg::sgCArrayAppendValue(rec, &v[1]);
    EXPECT_EQ(rec->count, 2u);
    // Grows as soon as the second value fills it, so one slot stays free; the object array would
    // still have a capacity of 2 here.
    EXPECT_EQ(rec->capacity, 4u);

    sg::sgCArrayInsertValueAtIndex(rec, &v[2], 0);  // [2, 0, 1]
    sg::sgCArrayInsertValueAtIndex(rec, &v[3], 3);  // [2, 0, 1, 3]
    ASSERT_EQ(rec->count, 4u);
    EXPECT_GT(rec->capacity, rec->count);
    EXPECT_EQ(rec->elements[0], &v[2]);
    EXPECT_EQ(rec->elements[3], &v[3]);
    EXPECT_TRUE(sg::sgCArrayContainsValue(rec, &v[1]));

    sg::sgCArrayRemoveValue(rec, &v[0]);  // [2, 1, 3]
    EXPECT_EQ(rec->elements[1], &v[1]);
    sg::sgCArrayRemoveValue(rec, &v[0]);  // absent: ignored
    EXPECT_EQ(rec->count, 3u);
    sg::sgCArrayRemoveValueAtIndex(rec, 0);  // [1, 3]
    EXPECT_EQ(rec->elements[0], &v[1]);
    sg::sgCArrayRemoveAllValues(rec);
    EXPECT_EQ(rec->count, 0u);
    EXPECT_FALSE(sg::sgCArrayContainsValue(rec, &v[1]));
    sg::sgCArrayFree(rec);
    sg::sgCArrayFree(nullptr);
}

}  // namespace
