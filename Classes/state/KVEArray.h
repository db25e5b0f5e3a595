#pragma once

#include "base/SGArray.h"

// An engine array whose lookups compare elements by value (each element's
// own isEqual), not by identity.
class KVEArray : public sg::SGArray {
public:
    // An empty autoreleased array; null when it cannot be initialised.
    static KVEArray* create();

    // Index of the first element equal to the object, or -1.
    virtual int indexOfObject(const sg::SGObject* object) const;
    virtual bool containsObject(const sg::SGObject* object) const;
};
