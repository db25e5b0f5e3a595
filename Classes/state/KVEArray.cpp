/*
 * An array whose searches ask the elements themselves whether they equal the object, so a freshly
 * made equal object finds the stored one.
 */
#include "state/KVEArray.h"

KVEArray* KVEArray::create()
{
    auto* array = new KVEArray();
    if (!array->init()) {
        array->release();
        return nullptr;
    }
    array->autorelease();
    return array;
}

// Linear search from the front, so among equal elements the lowest index wins.
int KVEArray::indexOfObject(const sg::SGObject* object) const
{
    for (unsigned int i = 0; i < count(); ++i) {
        if (objectAtIndex(i)->isEqual(object)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool KVEArray::containsObject(const sg::SGObject* object) const { return indexOfObject(object) >= 0; }
