/*
 * Exercises an array that keeps its elements ordered by an unsigned 32-bit id, and pins down where
 * insertion, search and removal act, including for equal, absent and null keys. A small owner
 * inserts objects and hands them over to the array, and its destructor releases the array at the
 * end of each test. Searches and removals go by a key object that carries just an id, so the key
 * need not be an element itself. The last test shows what an element without an id does to the
 * ordering.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/SGArrayHelpers.h"
#include "base/SGString.h"
#include "extensions/SGArrayForObjectSorting.h"
#include "extensions/SGSortedObject.h"

using sg::extension::SGArrayForObjectSorting;
using sg::extension::SGSortableObject;
using sg::extension::SGSortedObject;

namespace {

// Owns the array; the elements it holds are created here and released to it.
struct SortedArray {
    SGArrayForObjectSorting* array = new SGArrayForObjectSorting();
    ~SortedArray() { array->release(); }

    SGSortedObject* insert(uint32_t id)
    {
        auto* object = new SGSortedObject();
        object->setObjectID(id);
        array->insertSortedObject(object);
        // From here on the array's reference is what keeps the object alive, so the returned
        // pointer is good for as long as the object stays in the array.
        object->release();
        return object;
    }

    std::vector<uint32_t> ids() const
    {
        std::vector<uint32_t> out;
        for (sg::SGObject* object : *array) {
            // The cast gives null for an element that is not sortable, so this helper must not be
            // used on an array that holds one.
            out.push_back(dynamic_cast<SGSortableObject*>(object)->getObjectID());
        }
        return out;
    }
};

uint32_t idAt(SGArrayForObjectSorting* array, unsigned int index)
{
    return dynamic_cast<SGSortableObject*>(array->objectAtIndex(index))->getObjectID();
}

TEST(SGArrayForObjectSorting, InsertKeepsAscendingOrderWhateverTheArrivalOrder)
{
    SortedArray sorted;
    // 4294967295 is the largest uint32_t. Compared as a signed number it would be -1 and land in
    // front of 0.
    for (uint32_t id : {5u, 1u, 9u, 3u, 7u, 0u, 4294967295u}) {
        sorted.insert(id);
    }
    EXPECT_EQ(sorted.ids(), (std::vector<uint32_t>{0, 1, 3, 5, 7, 9, 4294967295u}));
}

TEST(SGArrayForObjectSorting, PositionOfAnIdIsTheFirstEqualOrGreaterElement)
{
    SortedArray sorted;
    for (uint32_t id : {1u, 3u, 5u}) {
        sorted.insert(id);
    }
    // The index is also the place where an insertion would go: among 1, 3, 5 the absent id 4 gives
    // 2, the place of 5, and 6 gives 3, one past the end. A valid index is therefore no proof that
    // the id is present.
    const struct {
        uint32_t id;
        unsigned int index;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}};
    for (const auto& c : cases) {
        SGSortedObject key;
        key.setObjectID(c.id);
        EXPECT_EQ(sorted.array->indexOfSortedObject(&key), c.index) << "id " << c.id;
    }
    EXPECT_EQ(sorted.array->indexOfSortedObject(nullptr), sg::SG_INVALID_INDEX);

    SortedArray empty;
    SGSortedObject key;
    key.setObjectID(3);
    EXPECT_EQ(empty.array->indexOfSortedObject(&key), 0u);
}

TEST(SGArrayForObjectSorting, LookupFindsOnlyExactIds)
{
    SortedArray sorted;
    sorted.insert(1);
    sorted.insert(3);
    SGSortedObject* five = sorted.insert(5);

    // The object is known by its derived type here, so it is cast to the base type that the lookup
    // returns and the two pointers can be compared.
    EXPECT_EQ(sorted.array->objectWithObjectID(5), static_cast<SGSortableObject*>(five));
    EXPECT_NE(sorted.array->objectWithObjectID(1), nullptr);
    for (uint32_t missing : {0u, 2u, 4u, 7u}) {
        EXPECT_EQ(sorted.array->objectWithObjectID(missing), nullptr) << "id " << missing;
    }
    SortedArray empty;
    EXPECT_EQ(empty.array->objectWithObjectID(0), nullptr);
}

TEST(SGArrayForObjectSorting, EqualIdGoesInFrontOfThoseAlreadyThere)
{
    SortedArray sorted;
    SGSortedObject* first = sorted.insert(2);
    SGSortedObject* second = sorted.insert(2);
    SGSortedObject* third = sorted.insert(2);
    ASSERT_EQ(sorted.array->count(), 3u);
    EXPECT_EQ(sorted.array->objectAtIndex(0), third);
    EXPECT_EQ(sorted.array->objectAtIndex(1), second);
    EXPECT_EQ(sorted.array->objectAtIndex(2), first);

    // Removal by id takes the frontmost of the equals.
    SGSortedObject key;
    key.setObjectID(2);
    sorted.array->removeSortedObject(&key);
    ASSERT_EQ(sorted.array->count(), 2u);
    EXPECT_EQ(sorted.array->objectAtIndex(0), second);
}

TEST(SGArrayForObjectSorting, RemoveTakesOutOnlyAMatchingElementAndReleasesIt)
{
    SortedArray sorted;
    sorted.insert(1);
    SGSortedObject* three = sorted.insert(3);
    sorted.insert(5);
    // Removal gives up the array's reference. This extra one keeps the object alive afterwards, so
    // that its count can still be read and compared.
    three->retain();
    const uint32_t countBefore = three->retainCount();

    SGSortedObject absent;
    // These ids would stand before the first element, between 3 and 5, and past the end, so a
    // removal that trusted the position without comparing ids would drop a wrong element or run
    // over the end.
    for (uint32_t id : {0u, 4u, 9u}) {
        absent.setObjectID(id);
        sorted.array->removeSortedObject(&absent);
    }
    sorted.array->removeSortedObject(nullptr);
    EXPECT_EQ(sorted.ids(), (std::vector<uint32_t>{1, 3, 5}));

    sorted.array->removeSortedObject(three);
    EXPECT_EQ(sorted.ids(), (std::vector<uint32_t>{1, 5}));
    EXPECT_EQ(three->retainCount(), countBefore - 1);
    three->release();

    SortedArray empty;
    absent.setObjectID(1);
    empty.array->removeSortedObject(&absent);
    EXPECT_EQ(empty.array->count(), 0u);
}

TEST(SGArrayForObjectSorting, ANonSortableElementEndsTheWalk)
{
    SortedArray sorted;
    sorted.insert(1);
    auto* text = new sg::SGString("not sortable");
    // A plain append puts the string behind 1 without looking at any order.
    sorted.array->addObject(text);
    text->release();
    sorted.insert(7);
    // 7 lands before the foreign element, which stopped the walk.
    ASSERT_EQ(sorted.array->count(), 3u);
    EXPECT_EQ(idAt(sorted.array, 0), 1u);
    EXPECT_EQ(idAt(sorted.array, 1), 7u);
    EXPECT_EQ(sorted.array->objectAtIndex(2), text);
    EXPECT_NE(sorted.array->objectWithObjectID(7), nullptr);
}

}  // namespace
