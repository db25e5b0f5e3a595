/*
 * Searches from the front by equality, and containsObject relies on the same search, so the two
 * cannot disagree; null is never found.
 */
#include "ui/KVEArray.h"

#include "base/SGArrayHelpers.h"

KVEArray* KVEArray::create()
{
    auto* array = new KVEArray();
    if (!array->init()) {
        delete array;
        return nullptr;
    }
    array->autorelease();
    return array;
}

unsigned int KVEArray::indexOfObject(const sg::SGObject* object) const
{
    if (object == nullptr) {
        return sg::SG_INVALID_INDEX;
    }
    for (unsigned int i = 0; i < count(); ++i) {
        const sg::SGObject* element = objectAtIndex(i);
        // Identity is tried first; otherwise the element's own isEqual decides, so its type sets
        // what counts as a match.
        if (element == object || element->isEqual(object)) {
            return i;
        }
    }
    return sg::SG_INVALID_INDEX;
}

bool KVEArray::containsObject(const sg::SGObject* object) const
{
    return indexOfObject(object) != sg::SG_INVALID_INDEX;
}
