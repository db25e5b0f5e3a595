#pragma once

#include <cstdint>

#include "base/SGObject.h"
#include "extensions/SGSortableObject.h"

namespace sg::extension {

// A bare id: the search key handed to a SGArrayForObjectSorting.
class SGSortedObject : public SGObject, public SGSortableObject {
public:
    SGSortedObject() = default;
    ~SGSortedObject() override;

    void setObjectID(uint32_t objectID) override;
    // Hides the engine object's own serial number: this is the sort id.
    uint32_t getObjectID() override;

private:
    uint32_t m_uObjectID = 0;
};

}  // namespace sg::extension
