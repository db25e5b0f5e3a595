#pragma once
// An array whose index lookup compares elements by their own equality test
// rather than by identity, so a search can ask whether a tile is listed.

#include "base/SGArray.h"
#include "base/SGArrayHelpers.h"

class KVEArray : public sg::SGArray {
public:
    // Autoreleased.
    static KVEArray* create();

    // The index of the first element equal to object; sg::SG_INVALID_INDEX when
    // none is.
    unsigned int indexOfObject(const sg::SGObject* object) const;
    bool containsObject(const sg::SGObject* object) const;
};
