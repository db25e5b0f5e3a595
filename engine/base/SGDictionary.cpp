/*
 * Implements the dictionary on a uthash table whose entries are heap objects linked in insertion
 * order. The setters share one template that fixes the key kind, retains the value and links or
 * relinks the entry, while lookups go through findElement, which checks that kind first. Removal
 * goes through removeObjectForElement, which unlinks an entry before it releases the value.
 * Lookups return the stored pointer without an added reference, so a caller that keeps a value
 * beyond its entry must retain it.
 */
#include "base/SGDictionary.h"

#include "base/SGArray.h"
#include "base/SGDataVisitor.h"
#include "base/SGInteger.h"
#include "base/SGString.h"

namespace sg {

// Stores the pointer without retaining it: setObjectWithKey takes the reference before it builds
// the entry.
SGDictElement::SGDictElement(std::string_view key, SGObject* pObject)
    : m_strKey(key), m_iKey(0), m_pObject(pObject), hh()
{
}

SGDictElement::SGDictElement(int iKey, SGObject* pObject) : m_iKey(iKey), m_pObject(pObject), hh()
{
}

SGDictionary::SGDictionary() : m_pElements(nullptr), m_eDictType(kSGDictUnknown)
{
}

SGDictionary::~SGDictionary()
{
    removeAllObjects();
}

SGDictionary* SGDictionary::create()
{
    auto* pRet = new SGDictionary();
    pRet->autorelease();
    return pRet;
}

unsigned int SGDictionary::count() const
{
    return HASH_COUNT(m_pElements);
}

SGArray* SGDictionary::allKeys() const
{
    unsigned int n = count();
    if (n == 0) {
        return nullptr;
    }
    SGArray* pArray = SGArray::createWithCapacity(n);
    for (SGDictElement* pElement = m_pElements; pElement != nullptr; pElement = pElement->next()) {
        // The key kind picks the box, and randomObject relies on the same choice when it casts a
        // key back.
        SGObject* pKey = m_eDictType == kSGDictInt ? static_cast<SGObject*>(new SGInteger(pElement->m_iKey))
                                                   : static_cast<SGObject*>(new SGString(pElement->m_strKey));
        pArray->addObject(pKey);
        // Gives up the reference that came with new.
        pKey->release();
    }
    return pArray;
}

// The kind check keeps a text key from being looked up among integer entries. The match covers the
// key's full length, so the view needs no terminating zero.
SGDictElement* SGDictionary::findElement(std::string_view key) const
{
    SGDictElement* pElement = nullptr;
    if (m_eDictType == kSGDictStr && m_pElements != nullptr) {
        HASH_FIND(hh, m_pElements, key.data(), key.size(), pElement);
    }
    return pElement;
}

SGDictElement* SGDictionary::findElement(int key) const
{
    SGDictElement* pElement = nullptr;
    if (m_eDictType == kSGDictInt && m_pElements != nullptr) {
        HASH_FIND(hh, m_pElements, &key, sizeof(key), pElement);
    }
    return pElement;
}

void SGDictionary::addElement(std::unique_ptr<SGDictElement> pElement)
{
    // The table owns its entries from here until they are unlinked.
    SGDictElement* p = pElement.release();
    if (m_eDictType == kSGDictInt) {
        HASH_ADD(hh, m_pElements, m_iKey, sizeof(p->m_iKey), p);
    } else {
        // The table keeps a pointer to the key's characters, not a copy. They must therefore be
        // the entry's own string, which must not change while the entry is linked.
        HASH_ADD_KEYPTR(hh, m_pElements, p->m_strKey.data(), p->m_strKey.size(), p);
    }
}

SGObject* SGDictionary::objectForKey(std::string_view key) const
{
    SGDictElement* pElement = findElement(key);
    return pElement != nullptr ? pElement->m_pObject : nullptr;
}

SGObject* SGDictionary::objectForKey(int key) const
{
    SGDictElement* pElement = findElement(key);
    return pElement != nullptr ? pElement->m_pObject : nullptr;
}

// A missing key and a value of another type both make the cast yield null. The empty string made
// then is autoreleased and is not stored in the dictionary.
SGString* SGDictionary::valueForKey(std::string_view key) const
{
    auto* pStr = dynamic_cast<SGString*>(objectForKey(key));
    if (pStr == nullptr) {
        pStr = new SGString();
        pStr->autorelease();
    }
    return pStr;
}

// A null value is ignored and does not remove an existing key. The first value that is not null
// fixes the key kind, which stays fixed even after the dictionary has been emptied.
template <typename Key>
void SGDictionary::setObjectWithKey(SGObject* pObject, Key key, KeyKind kind)
{
    if (pObject == nullptr) {
        return;
    }
    if (m_eDictType == kSGDictUnknown) {
        m_eDictType = kind;
    }
    if (m_eDictType != kind) {
        // One key kind per dictionary: a text key cannot be stored in an
        // integer-keyed table, nor the other way round.
        return;
    }
    SGDictElement* pElement = findElement(key);
    if (pElement == nullptr) {
        pObject->retain();
        addElement(std::unique_ptr<SGDictElement>(new SGDictElement(key, pObject)));
        return;
    }
    // Setting the same object again changes nothing: the key keeps its place and no reference is
    // added.
    if (pElement->m_pObject == pObject) {
        return;
    }
    // Replacing moves the key to the end of the insertion order; the old value
    // is released last, once the table is consistent again.
    SGObject* pOld = pElement->m_pObject;
    pObject->retain();
    HASH_DEL(m_pElements, pElement);
    pElement->m_pObject = pObject;
    // The same entry is linked again at the end. With keys a, b, c, replacing the value of a
    // leaves the order b, c, a.
    addElement(std::unique_ptr<SGDictElement>(pElement));
    pOld->release();
}

void SGDictionary::setObject(SGObject* pObject, std::string_view key)
{
    setObjectWithKey(pObject, key, kSGDictStr);
}

void SGDictionary::setObject(SGObject* pObject, int key)
{
    setObjectWithKey(pObject, key, kSGDictInt);
}

void SGDictionary::removeObjectForKey(std::string_view key)
{
    removeObjectForElement(findElement(key));
}

void SGDictionary::removeObjectForKey(int key)
{
    removeObjectForElement(findElement(key));
}

// The entry must belong to this dictionary, and its pointer is invalid afterwards. It is unlinked
// before the release, so a value's destructor that reaches this dictionary no longer finds it.
void SGDictionary::removeObjectForElement(SGDictElement* pElement)
{
    if (pElement == nullptr) {
        return;
    }
    HASH_DEL(m_pElements, pElement);
    std::unique_ptr<SGDictElement> owned(pElement);
    owned->m_pObject->release();
}

void SGDictionary::removeAllObjects()
{
    // Always take the first entry: a value's destructor may change the table.
    while (m_pElements != nullptr) {
        removeObjectForElement(m_pElements);
    }
}

// Picks among freshly boxed keys and looks the chosen one up again, so each call costs a walk over
// the whole dictionary.
SGObject* SGDictionary::randomObject() const
{
    if (m_eDictType == kSGDictUnknown) {
        return nullptr;
    }
    SGArray* pKeys = allKeys();
    if (pKeys == nullptr) {
        return nullptr;
    }
    SGObject* pKey = pKeys->randomObject();
    if (m_eDictType == kSGDictInt) {
        return objectForKey(static_cast<SGInteger*>(pKey)->getValue());
    }
    return objectForKey(static_cast<SGString*>(pKey)->getString());
}

// Copies the values too, through their own copy(), and skips any that yield null. The caller owns
// the returned reference, as the result is not autoreleased.
SGObject* SGDictionary::copyWithZone(SGZone*)
{
    auto* pNew = new SGDictionary();
    for (SGDictElement* pElement = m_pElements; pElement != nullptr; pElement = pElement->next()) {
        SGObject* pCopy = pElement->m_pObject->copy();
        if (pCopy == nullptr) {
            continue;
        }
        if (m_eDictType == kSGDictInt) {
            pNew->setObject(pCopy, pElement->m_iKey);
        } else {
            pNew->setObject(pCopy, pElement->m_strKey);
        }
        // setObject has retained the copy, so the reference from copy() is dropped here.
        pCopy->release();
    }
    return pNew;
}

void SGDictionary::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visit(this);
}

}  // namespace sg
