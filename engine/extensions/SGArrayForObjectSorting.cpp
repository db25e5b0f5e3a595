/*
 * Keeps an array ordered by a numeric id and uses one linear search for inserting, removing and
 * finding. indexOfSortedObject yields the place; removal and lookup then check whether the element
 * there really has the wanted id. The search relies on ascending order, so an element added at a
 * wrong place can hide others from it.
 */
#include "extensions/SGArrayForObjectSorting.h"

#include "base/SGArrayHelpers.h"
#include "director/SGLog.h"
#include "extensions/SGSortableObject.h"
#include "extensions/SGSortedObject.h"

namespace sg::extension {

SGArrayForObjectSorting* SGArrayForObjectSorting::create()
{
    auto* array = new SGArrayForObjectSorting();
    array->autorelease();
    return array;
}

SGSortableObject* SGArrayForObjectSorting::sortableAt(unsigned int index) const
{
    // Elements put in through the plain array operations may not be
    // sortable; such an element ends a walk as a null one would.
    return dynamic_cast<SGSortableObject*>(objectAtIndex(index));
}

unsigned int SGArrayForObjectSorting::indexOfSortedObject(SGSortableObject* object)
{
    if (object == nullptr) {
        return SG_INVALID_INDEX;
    }
    // The first element with the same id, or the first larger one, ends the walk. With ids 3, 5,
    // 5, 9, id 5 gives index 1, id 7 gives 3, and id 12 gives 4, which is the count.
    const uint32_t id = object->getObjectID();
    uint32_t previous = 0;
    unsigned int index = 0;
    for (unsigned int i = 0; i < count(); ++i) {
        SGSortableObject* element = sortableAt(i);
        if (element == nullptr) {
            break;
        }
        const uint32_t current = element->getObjectID();
        if (id == current || (id >= previous && id < current)) {
            break;
        }
        previous = current;
        ++index;
    }
    return index;
}

void SGArrayForObjectSorting::insertSortedObject(SGSortableObject* object)
{
    // A null object fails this cast too, so SG_INVALID_INDEX never reaches insertObject.
    auto* engineObject = dynamic_cast<SGObject*>(object);
    if (engineObject == nullptr) {
        SGLog("SGArrayForObjectSorting: only engine objects can be inserted");
        return;
    }
    insertObject(engineObject, indexOfSortedObject(object));
}

void SGArrayForObjectSorting::removeSortedObject(SGSortableObject* object)
{
    if (count() == 0 || object == nullptr) {
        return;
    }
    const unsigned int index = indexOfSortedObject(object);
    if (index == SG_INVALID_INDEX || index >= count()) {
        return;
    }
    SGSortableObject* element = sortableAt(index);
    // The match is by id, not by pointer: among equal ids the front element goes.
    if (element != nullptr && element->getObjectID() == object->getObjectID()) {
        removeObjectAtIndex(index);
    }
}

SGSortableObject* SGArrayForObjectSorting::objectWithObjectID(uint32_t tag)
{
    if (count() == 0) {
        return nullptr;
    }
    // A stack object that only carries the id into the search; it is never put in the array.
    SGSortedObject key;
    key.setObjectID(tag);
    const unsigned int index = indexOfSortedObject(&key);
    if (index >= count()) {
        return nullptr;
    }
    SGSortableObject* element = sortableAt(index);
    if (element != nullptr && element->getObjectID() == tag) {
        return element;
    }
    return nullptr;
}

}  // namespace sg::extension
