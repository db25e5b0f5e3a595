#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <uthash.h>

#include "base/SGObject.h"

namespace sg {

class SGArray;
class SGString;

// One entry of a dictionary: a text or integer key and a retained value.
class SGDictElement {
public:
    const char* getStrKey() const { return m_strKey.c_str(); }
    const std::string& getKey() const { return m_strKey; }
    int getIntKey() const { return m_iKey; }
    SGObject* getObject() const { return m_pObject; }
    // Next entry in insertion order, null after the last.
    SGDictElement* next() const { return static_cast<SGDictElement*>(hh.next); }

private:
    friend class SGDictionary;
    SGDictElement(std::string_view key, SGObject* pObject);
    SGDictElement(int iKey, SGObject* pObject);

    std::string m_strKey;  // the whole key; empty for integer entries
    int m_iKey;            // 0 for text entries
    SGObject* m_pObject;
    UT_hash_handle hh;
};

// Map of text keys or integer keys (one kind per dictionary, fixed by the
// first setObject) to retained objects. Walks follow insertion order.
class SGDictionary : public SGObject {
public:
    enum KeyKind { kSGDictUnknown = 0, kSGDictStr = 1, kSGDictInt = 2 };

    SGDictionary();
    ~SGDictionary() override;

    static SGDictionary* create();
    // Property-list readers, defined beside them. The thread-safe form hands
    // the caller its own reference (not autoreleased).
    static SGDictionary* createWithContentsOfFile(const char* pFileName);
    static SGDictionary* createWithContentsOfFileThreadSafe(const char* pFileName);

    unsigned int count() const;
    int getKeyKind() const { return m_eDictType; }
    // Keys in insertion order (SGString or SGInteger); null when empty.
    SGArray* allKeys() const;

    SGObject* objectForKey(std::string_view key) const;
    SGObject* objectForKey(int key) const;
    // The value when it is a SGString, else an empty string; never null.
    SGString* valueForKey(std::string_view key) const;

    void setObject(SGObject* pObject, std::string_view key);
    void setObject(SGObject* pObject, int key);
    void removeObjectForKey(std::string_view key);
    void removeObjectForKey(int key);
    void removeObjectForElement(SGDictElement* pElement);
    void removeAllObjects();
    SGObject* randomObject() const;

    // First entry in insertion order, null when empty.
    SGDictElement* firstElement() const { return m_pElements; }

    SGObject* copyWithZone(SGZone* pZone) override;
    void acceptVisitor(SGDataVisitor& visitor) override;

private:
    SGDictElement* findElement(std::string_view key) const;
    SGDictElement* findElement(int key) const;
    void addElement(std::unique_ptr<SGDictElement> pElement);
    // Both setObject forms: Key is std::string_view or int, kind its key kind.
    template <typename Key>
    void setObjectWithKey(SGObject* pObject, Key key, KeyKind kind);

    SGDictElement* m_pElements;
    KeyKind m_eDictType;
};

}  // namespace sg

// Walks a dictionary's entries in insertion order; the current entry may be
// removed inside the loop.
#define SGDICT_FOREACH(__dict__, __el__)                                                   \
    for (sg::SGDictElement *__el__ = (__dict__) ? (__dict__)->firstElement() : nullptr,    \
                           *__el__##_next = __el__ ? __el__->next() : nullptr;             \
         __el__ != nullptr;                                                                \
         __el__ = __el__##_next, __el__##_next = __el__ ? __el__->next() : nullptr)
