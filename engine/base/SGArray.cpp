/*
 * Wraps an sgArray record in a reference-counted object, leaving growth, shifting, retaining and
 * releasing to the sgArray helpers. The record is made on construction and freed by the
 * destructor, which gives up the array's references to its elements. The static creators hand back
 * autoreleased arrays, while copyWithZone returns one that the caller must release. Adding,
 * inserting and replacing ignore a null object before it reaches the helpers, which retain without
 * checking.
 */
#include "base/SGArray.h"

#include "base/SGDataVisitor.h"
#include "base/SGRandom.h"

namespace sg {

SGArray::SGArray() : m_pData(sgArrayNew(1))
{
}

SGArray::SGArray(unsigned int capacity) : m_pData(sgArrayNew(capacity))
{
}

SGArray::~SGArray()
{
    sgArrayFree(m_pData);
}

SGArray* SGArray::create()
{
    auto* pArray = new SGArray();
    pArray->autorelease();
    return pArray;
}

SGArray* SGArray::createWithCapacity(unsigned int capacity)
{
    auto* pArray = new SGArray(capacity);
    pArray->autorelease();
    return pArray;
}

SGArray* SGArray::createWithObject(SGObject* pObject)
{
    auto* pArray = new SGArray(1);
    // A null object is ignored by addObject, so the result is then an empty array, not null.
    pArray->addObject(pObject);
    pArray->autorelease();
    return pArray;
}

SGArray* SGArray::createWithObjectList(SGObject* const* objects)
{
    // Nothing is made for an empty list, so nothing is left in the pool.
    if (objects[0] == nullptr) {
        return nullptr;
    }
    auto* pArray = new SGArray();
    // Only a null entry stops this loop, so the list must end with one.
    for (SGObject* const* p = objects; *p != nullptr; ++p) {
        pArray->addObject(*p);
    }
    pArray->autorelease();
    return pArray;
}

SGArray* SGArray::createWithArray(SGArray* otherArray)
{
    if (otherArray == nullptr) {
        return nullptr;
    }
    SGObject* pCopy = otherArray->copy();
    return pCopy != nullptr ? static_cast<SGArray*>(pCopy->autorelease()) : nullptr;
}

bool SGArray::init()
{
    return initWithCapacity(1);
}

bool SGArray::initWithCapacity(unsigned int capacity)
{
    // The constructor has already made a record, so it is freed first; calling this on a filled
    // array releases its elements.
    sgArrayFree(m_pData);
    m_pData = sgArrayNew(capacity);
    return true;
}

SGObject* SGArray::lastObject() const
{
    // The test for an empty array also keeps count - 1 from wrapping around.
    return m_pData->count > 0 ? m_pData->elements[m_pData->count - 1] : nullptr;
}

SGObject* SGArray::randomObject() const
{
    if (m_pData->count == 0) {
        return nullptr;
    }
    float r = static_cast<float>(sgRand()) / static_cast<float>(SG_RAND_MAX);
    // A ratio of exactly 1 would give an index equal to count, so it is folded to 0. Otherwise the
    // ratio picks a slot: with 4 elements, 0.6 gives 2.4 and so index 2.
    if (r == 1.0f) {
        r = 0.0f;
    }
    auto index = static_cast<unsigned int>(static_cast<float>(m_pData->count) * r);
    // Float rounding of a large count must never reach past the end.
    if (index >= m_pData->count) {
        index = m_pData->count - 1;
    }
    return m_pData->elements[index];
}

unsigned int SGArray::indexOfObject(const SGObject* object) const
{
    return sgArrayGetIndexOfObject(m_pData, object);
}

bool SGArray::containsObject(const SGObject* object) const
{
    return sgArrayContainsObject(m_pData, object);
}

void SGArray::addObject(SGObject* object)
{
    // Arrays never hold null.
    if (object == nullptr) {
        return;
    }
    sgArrayAppendObjectWithResize(m_pData, object);
}

void SGArray::addObjectsFromArray(const SGArray* otherArray)
{
    if (otherArray == nullptr) {
        return;
    }
    sgArrayAppendArrayWithResize(m_pData, otherArray->m_pData);
}

void SGArray::insertObject(SGObject* object, unsigned int index)
{
    if (object == nullptr) {
        return;
    }
    sgArrayInsertObjectAtIndex(m_pData, object, index);
}

// Takes out the first entry with this pointer and does nothing if there is none. With bReleaseObj
// false the array's reference is not given up, so someone else must account for it.
void SGArray::removeObject(SGObject* object, bool bReleaseObj)
{
    sgArrayRemoveObject(m_pData, object, bReleaseObj);
}

void SGArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj)
{
    sgArrayRemoveObjectAtIndex(m_pData, index, bReleaseObj);
}

void SGArray::removeLastObject(bool bReleaseObj)
{
    sgArrayRemoveObjectAtIndex(m_pData, m_pData->count - 1, bReleaseObj);
}

// Fills the gap with the last element instead of shifting, so the order of the rest is not kept.
void SGArray::fastRemoveObject(SGObject* object)
{
    sgArrayFastRemoveObject(m_pData, object);
}

void SGArray::fastRemoveObjectAtIndex(unsigned int index)
{
    sgArrayFastRemoveObjectAtIndex(m_pData, index);
}

void SGArray::removeAllObjects()
{
    sgArrayRemoveAllObjects(m_pData);
}

void SGArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2)
{
    sgArraySwapObjectsAtIndexes(m_pData, index1, index2);
}

void SGArray::replaceObjectAtIndex(unsigned int index, SGObject* object, bool)
{
    if (object == nullptr) {
        return;
    }
    // The replaced element always loses the array's reference: the array held it.
    sgArrayInsertObjectAtIndex(m_pData, object, index);
    // Inserting first retains the new object before the old one is released, so replacing an
    // element with itself cannot destroy it. Putting X at index 1 of A, B, C gives A, X, B, C and
    // then A, X, C.
    sgArrayRemoveObjectAtIndex(m_pData, index + 1, true);
}

void SGArray::reverseObjects()
{
    if (m_pData->count > 1) {
        // The half is cut to a whole number, so a middle element stays put: 5 elements need 2
        // swaps, 0 with 4 and 1 with 3.
        auto half = static_cast<unsigned int>(static_cast<float>(m_pData->count) * 0.5f);
        unsigned int last = m_pData->count - 1;
        for (unsigned int i = 0; i < half; ++i) {
            sgArraySwapObjectsAtIndexes(m_pData, i, last - i);
        }
    }
}

SGObject* SGArray::copyWithZone(SGZone*)
{
    // Sized for the whole source so that adding the copies needs no growth.
    auto* pArray = new SGArray(m_pData->count > 0 ? m_pData->count : 1);
    for (unsigned int i = 0; i < m_pData->count; ++i) {
        SGObject* pElement = m_pData->elements[i];
        if (pElement == nullptr) {
            break;
        }
        SGObject* pCopy = pElement->copy();
        // Elements that cannot be copied are left out rather than stored as null.
        if (pCopy != nullptr) {
            pArray->addObject(pCopy);
            // addObject took its own reference, so the one that came with the copy is dropped and
            // the new array is left holding it.
            pCopy->release();
        }
    }
    return pArray;
}

void SGArray::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visit(this);
}

}  // namespace sg
