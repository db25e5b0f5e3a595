#pragma once

#include <set>

#include "base/SGObject.h"

namespace sg {

typedef std::set<SGObject*>::iterator SGSetIterator;

// Set of retained objects ordered by address; carries touches.
class SGSet : public SGObject {
public:
    SGSet();
    // Same members, each retained once more.
    SGSet(const SGSet& other);
    ~SGSet() override;
    SGSet& operator=(const SGSet&) = delete;

    // Copy with a count of 1, not autoreleased; the caller releases it.
    SGSet* mutableCopy() const;

    int count() const;
    void addObject(SGObject* pObject);
    // Releases the object when it was a member; ignores anything else.
    void removeObject(SGObject* pObject);
    void removeAllObjects();
    bool containsObject(SGObject* pObject) const;
    // The member with the lowest address, null when empty.
    SGObject* anyObject() const;

    SGSetIterator begin() const;
    SGSetIterator end() const;

    void acceptVisitor(SGDataVisitor& visitor) override;

private:
    std::set<SGObject*> m_set;
};

}  // namespace sg
