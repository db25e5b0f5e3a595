#pragma once

#include <cstdint>

#include "extensions/SGSortableObject.h"
#include "nodes/SGNode.h"

namespace sg::extension {

// The base of every cell of a table view. Its index in the table is also its
// sort id, so the table keeps its shown cells ordered by index.
class SGTableViewCell : public SGNode, public SGSortableObject {
public:
    // The index of a cell that is not shown.
    static constexpr unsigned int kInvalidIndex = 0xFFFFFFFFu;

    SGTableViewCell() = default;

    static SGTableViewCell* create();

    unsigned int getIdx() const { return m_idx; }
    void setIdx(unsigned int idx) { m_idx = idx; }
    // Marks the cell as not shown.
    void reset() { m_idx = kInvalidIndex; }

    void setObjectID(uint32_t objectID) override { m_idx = objectID; }
    // Hides the engine object's serial number: the sort id is the index.
    uint32_t getObjectID() override { return m_idx; }

private:
    unsigned int m_idx = kInvalidIndex;
};

}  // namespace sg::extension
