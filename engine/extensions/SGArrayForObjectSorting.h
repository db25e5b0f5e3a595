#pragma once

#include <cstdint>

#include "base/SGArray.h"

namespace sg::extension {

class SGSortableObject;

// An object array kept in ascending order of its elements' sortable ids.
// Every element must also be a SGSortableObject. Order holds only while
// elements are added through insertSortedObject; equal ids may coexist, a
// new one going in front of those already there.
class SGArrayForObjectSorting : public SGArray {
public:
    SGArrayForObjectSorting() = default;

    static SGArrayForObjectSorting* create();

    // Where an element with the object's id is, or would be inserted;
    // SG_INVALID_INDEX for null.
    unsigned int indexOfSortedObject(SGSortableObject* object);
    // Inserts (and retains) the object at its sorted place. The object must
    // be an engine object; anything else is refused.
    void insertSortedObject(SGSortableObject* object);
    // Removes the element at the object's place when it has the object's id.
    void removeSortedObject(SGSortableObject* object);
    // The element with that id, or null.
    SGSortableObject* objectWithObjectID(uint32_t tag);

private:
    SGSortableObject* sortableAt(unsigned int index) const;
};

}  // namespace sg::extension
