#pragma once

#include <cstdint>

namespace sg {

class SGObject;

// Index answered by the searches when nothing is found.
constexpr unsigned int SG_INVALID_INDEX = 0xFFFFFFFFu;

// Growable record of retained object pointers. Every element holds one
// reference; elements are compared by pointer.
struct sgArray {
    unsigned int count;     // elements in use
    unsigned int capacity;  // slots allocated, never 0
    SGObject** elements;    // slots 0..count-1 hold the elements in order
};

sgArray* sgArrayNew(unsigned int capacity);
// Releases every element (last first), frees the storage, nulls the pointer.
void sgArrayFree(sgArray*& arr);
void sgArrayDoubleCapacity(sgArray* arr);
void sgArrayEnsureExtraCapacity(sgArray* arr, unsigned int extra);
unsigned int sgArrayGetIndexOfObject(const sgArray* arr, const SGObject* object);
bool sgArrayContainsObject(const sgArray* arr, const SGObject* object);
// Retains and appends; the caller has made room.
void sgArrayAppendObject(sgArray* arr, SGObject* object);
void sgArrayAppendObjectWithResize(sgArray* arr, SGObject* object);
void sgArrayAppendArrayWithResize(sgArray* arr, const sgArray* plusArr);
void sgArrayInsertObjectAtIndex(sgArray* arr, SGObject* object, unsigned int index);
void sgArraySwapObjectsAtIndexes(sgArray* arr, unsigned int index1, unsigned int index2);
void sgArrayRemoveAllObjects(sgArray* arr);
void sgArrayRemoveObjectAtIndex(sgArray* arr, unsigned int index, bool releaseObj = true);
void sgArrayFastRemoveObjectAtIndex(sgArray* arr, unsigned int index);
void sgArrayFastRemoveObject(sgArray* arr, SGObject* object);
void sgArrayRemoveObject(sgArray* arr, SGObject* object, bool releaseObj = true);

// The same kind of record for plain values that are not retained.
struct sgCArray {
    unsigned int count;
    unsigned int capacity;
    void** elements;
};

sgCArray* sgCArrayNew(unsigned int capacity);
void sgCArrayFree(sgCArray* arr);
void sgCArrayDoubleCapacity(sgCArray* arr);
void sgCArrayEnsureExtraCapacity(sgCArray* arr, unsigned int extra);
unsigned int sgCArrayGetIndexOfValue(const sgCArray* arr, const void* value);
bool sgCArrayContainsValue(const sgCArray* arr, const void* value);
// Stores at count; doubles as soon as the record is full so the next append has room.
void sgCArrayAppendValue(sgCArray* arr, void* value);
void sgCArrayInsertValueAtIndex(sgCArray* arr, void* value, unsigned int index);
void sgCArrayRemoveValue(sgCArray* arr, const void* value);
void sgCArrayRemoveValueAtIndex(sgCArray* arr, unsigned int index);
void sgCArrayRemoveAllValues(sgCArray* arr);

}  // namespace sg
