#pragma once

#include <cstdint>

namespace sg::extension {

// Something that can be kept in a SGArrayForObjectSorting: it carries the
// numeric id the array orders by. Engine objects add it as a second base.
class SGSortableObject {
public:
    virtual ~SGSortableObject() = default;
    virtual void setObjectID(uint32_t objectID) = 0;
    virtual uint32_t getObjectID() = 0;
};

}  // namespace sg::extension
