/*
 * Implements two growable pointer arrays: sgArray, which retains what it stores and normally
 * releases it on removal, and sgCArray, which stores bare pointers and leaves their lifetime to
 * the caller. Both grow by doubling, and the appends with resize and the inserts make room before
 * they write. Removal by pointer searches first and does nothing when there is no match, whereas
 * functions that take an index use it as given, so the caller must pass a valid one. The sgArray
 * removals take an entry out of the record before releasing it, because a release can run a
 * destructor that comes back to the same record.
 */
#include "base/SGArrayHelpers.h"

#include <cstdlib>
#include <cstring>

#include "base/SGObject.h"

namespace sg {

// The records are plain C memory blocks grown by realloc; the slot blocks of
// object records start zero-filled.

sgArray* sgArrayNew(unsigned int capacity)
{
    // Growth multiplies the capacity by 2, so a capacity of 0 would stay 0 and the loop in
    // sgArrayEnsureExtraCapacity would never end.
    if (capacity == 0) {
        capacity = 1;
    }
    auto* arr = static_cast<sgArray*>(std::malloc(sizeof(sgArray)));
    arr->count = 0;
    arr->capacity = capacity;
    arr->elements = static_cast<SGObject**>(std::calloc(capacity, sizeof(SGObject*)));
    return arr;
}

void sgArrayFree(sgArray*& arr)
{
    if (arr == nullptr) {
        return;
    }
    // The elements go while the storage is still valid, since their destructors may reach this
    // record.
    sgArrayRemoveAllObjects(arr);
    std::free(arr->elements);
    std::free(arr);
    arr = nullptr;
}

void sgArrayDoubleCapacity(sgArray* arr)
{
    arr->capacity *= 2;
    // The block may move, so pointers into elements taken earlier, such as SGArray's begin and
    // end, no longer hold after growth. The added slots are not cleared; only those below count
    // are meaningful.
    arr->elements = static_cast<SGObject**>(std::realloc(arr->elements, arr->capacity * sizeof(SGObject*)));
}

void sgArrayEnsureExtraCapacity(sgArray* arr, unsigned int extra)
{
    // May double several times: with capacity 4, count 3 and 6 extra, 9 slots are needed and the
    // capacity goes to 8 and then 16.
    while (arr->capacity < arr->count + extra) {
        sgArrayDoubleCapacity(arr);
    }
}

unsigned int sgArrayGetIndexOfObject(const sgArray* arr, const SGObject* object)
{
    // Scans from the front, so a pointer stored twice is found at its lowest index.
    for (unsigned int i = 0; i < arr->count; ++i) {
        if (arr->elements[i] == object) {
            return i;
        }
    }
    return SG_INVALID_INDEX;
}

bool sgArrayContainsObject(const sgArray* arr, const SGObject* object)
{
    return sgArrayGetIndexOfObject(arr, object) != SG_INVALID_INDEX;
}

void sgArrayAppendObject(sgArray* arr, SGObject* object)
{
    object->retain();
    arr->elements[arr->count] = object;
    arr->count++;
}

void sgArrayAppendObjectWithResize(sgArray* arr, SGObject* object)
{
    sgArrayEnsureExtraCapacity(arr, 1);
    sgArrayAppendObject(arr, object);
}

void sgArrayAppendArrayWithResize(sgArray* arr, const sgArray* plusArr)
{
    // Read the count first: appending an array to itself doubles it once.
    unsigned int n = plusArr->count;
    sgArrayEnsureExtraCapacity(arr, n);
    for (unsigned int i = 0; i < n; ++i) {
        sgArrayAppendObject(arr, plusArr->elements[i]);
    }
}

void sgArrayInsertObjectAtIndex(sgArray* arr, SGObject* object, unsigned int index)
{
    sgArrayEnsureExtraCapacity(arr, 1);
    unsigned int remaining = arr->count - index;
    // Entries from index onwards move up one slot, by memmove because the ranges overlap. An index
    // equal to count skips the move and appends.
    if (index < arr->count) {
        std::memmove(&arr->elements[index + 1], &arr->elements[index], remaining * sizeof(SGObject*));
    }
    object->retain();
    arr->elements[index] = object;
    arr->count++;
}

void sgArraySwapObjectsAtIndexes(sgArray* arr, unsigned int index1, unsigned int index2)
{
    // Only the pointers change places, so no reference counts are touched.
    SGObject* object1 = arr->elements[index1];
    arr->elements[index1] = arr->elements[index2];
    arr->elements[index2] = object1;
}

void sgArrayRemoveAllObjects(sgArray* arr)
{
    // One element at a time from the end, so that a destructor run by a
    // release sees a consistent record.
    while (arr->count > 0) {
        // The count is read afresh on each pass, so objects that a destructor adds here are
        // released by the same loop.
        arr->count--;
        SGObject* object = arr->elements[arr->count];
        arr->elements[arr->count] = nullptr;
        if (object != nullptr) {
            object->release();
        }
    }
}

void sgArrayRemoveObjectAtIndex(sgArray* arr, unsigned int index, bool releaseObj)
{
    SGObject* object = arr->elements[index];
    arr->count--;
    // With count already lowered, this is the number of entries behind the removed one. Removing
    // index 1 of 4 leaves count 3 and moves 2 pointers down.
    unsigned int remaining = arr->count - index;
    if (remaining > 0) {
        std::memmove(&arr->elements[index], &arr->elements[index + 1], remaining * sizeof(SGObject*));
    }
    // After the shift this slot still holds a second copy of the last pointer, or the removed one
    // if it was last, so it is cleared.
    arr->elements[arr->count] = nullptr;
    // Release last: the element's destructor may look at this record.
    if (releaseObj && object != nullptr) {
        object->release();
    }
}

void sgArrayFastRemoveObjectAtIndex(sgArray* arr, unsigned int index)
{
    SGObject* object = arr->elements[index];
    unsigned int last = --arr->count;
    // The last entry fills the gap: removing index 1 from A, B, C, D leaves A, D, C. If index is
    // the last slot, this assigns it to itself and the next line clears it.
    arr->elements[index] = arr->elements[last];
    arr->elements[last] = nullptr;
    if (object != nullptr) {
        object->release();
    }
}

void sgArrayFastRemoveObject(sgArray* arr, SGObject* object)
{
    unsigned int index = sgArrayGetIndexOfObject(arr, object);
    if (index != SG_INVALID_INDEX) {
        sgArrayFastRemoveObjectAtIndex(arr, index);
    }
}

void sgArrayRemoveObject(sgArray* arr, SGObject* object, bool releaseObj)
{
    unsigned int index = sgArrayGetIndexOfObject(arr, object);
    // One call removes one entry; a pointer stored twice stays in the record once.
    if (index != SG_INVALID_INDEX) {
        sgArrayRemoveObjectAtIndex(arr, index, releaseObj);
    }
}

sgCArray* sgCArrayNew(unsigned int capacity)
{
    if (capacity == 0) {
        capacity = 1;
    }
    auto* arr = static_cast<sgCArray*>(std::malloc(sizeof(sgCArray)));
    arr->count = 0;
    arr->capacity = capacity;
    arr->elements = static_cast<void**>(std::malloc(capacity * sizeof(void*)));
    return arr;
}

void sgCArrayFree(sgCArray* arr)
{
    if (arr == nullptr) {
        return;
    }
    // Frees the slots but not what they point to. The pointer is passed by value, so unlike with
    // sgArrayFree the caller's copy is not nulled and must not be used again.
    std::free(arr->elements);
    std::free(arr);
}

void sgCArrayDoubleCapacity(sgCArray* arr)
{
    arr->capacity *= 2;
    arr->elements = static_cast<void**>(std::realloc(arr->elements, arr->capacity * sizeof(void*)));
}

void sgCArrayEnsureExtraCapacity(sgCArray* arr, unsigned int extra)
{
    while (arr->capacity < arr->count + extra) {
        sgCArrayDoubleCapacity(arr);
    }
}

unsigned int sgCArrayGetIndexOfValue(const sgCArray* arr, const void* value)
{
    for (unsigned int i = 0; i < arr->count; ++i) {
        if (arr->elements[i] == value) {
            return i;
        }
    }
    return SG_INVALID_INDEX;
}

bool sgCArrayContainsValue(const sgCArray* arr, const void* value)
{
    return sgCArrayGetIndexOfValue(arr, value) != SG_INVALID_INDEX;
}

void sgCArrayAppendValue(sgCArray* arr, void* value)
{
    // Keeps one free slot after every append.
    sgCArrayEnsureExtraCapacity(arr, 1);
    arr->elements[arr->count] = value;
    arr->count++;
    if (arr->count >= arr->capacity) {
        sgCArrayDoubleCapacity(arr);
    }
}

void sgCArrayInsertValueAtIndex(sgCArray* arr, void* value, unsigned int index)
{
    // Grows while one slot is still free, so that one is also free after the insert: with capacity
    // 4 and count 3, the capacity becomes 8 before the fourth value goes in.
    if (arr->count + 1 >= arr->capacity) {
        sgCArrayDoubleCapacity(arr);
    }
    if (index < arr->count) {
        std::memmove(&arr->elements[index + 1], &arr->elements[index], (arr->count - index) * sizeof(void*));
    }
    arr->elements[index] = value;
    arr->count++;
}

void sgCArrayRemoveValue(sgCArray* arr, const void* value)
{
    unsigned int index = sgCArrayGetIndexOfValue(arr, value);
    if (index != SG_INVALID_INDEX) {
        sgCArrayRemoveValueAtIndex(arr, index);
    }
}

void sgCArrayRemoveValueAtIndex(sgCArray* arr, unsigned int index)
{
    // Lowering the count first makes count - index the number of values to move down; for the last
    // value it is 0 and nothing moves.
    arr->count--;
    if (index < arr->count) {
        std::memmove(&arr->elements[index], &arr->elements[index + 1], (arr->count - index) * sizeof(void*));
    }
}

void sgCArrayRemoveAllValues(sgCArray* arr)
{
    // The storage and capacity are kept for reuse, and the values themselves are not freed.
    arr->count = 0;
}

}  // namespace sg
