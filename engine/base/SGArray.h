#pragma once

#include <cstddef>
#include <type_traits>

#include "base/SGArrayHelpers.h"
#include "base/SGObject.h"

namespace sg {

// Ordered list of retained engine objects.
class SGArray : public SGObject {
public:
    SGArray();
    explicit SGArray(unsigned int capacity);
    ~SGArray() override;

    static SGArray* create();
    static SGArray* createWithCapacity(unsigned int capacity);
    static SGArray* createWithObject(SGObject* pObject);
    // Null-terminated list: createWithObjects(a, b, c, nullptr). A null first
    // object yields null.
    template <typename... Rest>
    static SGArray* createWithObjects(SGObject* pObject, Rest... rest)
    {
        SGObject* objects[] = {pObject, toObject(rest)..., nullptr};
        return createWithObjectList(objects);
    }
    // Deep copy of the other array, autoreleased.
    static SGArray* createWithArray(SGArray* otherArray);

    bool init();
    bool initWithCapacity(unsigned int capacity);

    // Queries
    unsigned int count() const { return m_pData->count; }
    unsigned int capacity() const { return m_pData->capacity; }
    SGObject* objectAtIndex(unsigned int index) const { return m_pData->elements[index]; }
    SGObject* lastObject() const;
    SGObject* randomObject() const;
    unsigned int indexOfObject(const SGObject* object) const;
    bool containsObject(const SGObject* object) const;

    // Changes
    void addObject(SGObject* object);
    void addObjectsFromArray(const SGArray* otherArray);
    void insertObject(SGObject* object, unsigned int index);
    void removeObject(SGObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeLastObject(bool bReleaseObj = true);
    void fastRemoveObject(SGObject* object);
    void fastRemoveObjectAtIndex(unsigned int index);
    void removeAllObjects();
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    // The replaced element is always released; the flag is kept for callers.
    void replaceObjectAtIndex(unsigned int index, SGObject* object, bool bReleaseObject = true);
    void reverseObjects();

    SGObject* copyWithZone(SGZone* pZone) override;
    void acceptVisitor(SGDataVisitor& visitor) override;

    sgArray* data() const { return m_pData; }

    // Range-for over the elements in index order.
    SGObject** begin() const { return m_pData->elements; }
    SGObject** end() const { return m_pData->elements + m_pData->count; }

private:
    template <typename T>
    static SGObject* toObject(T value)
    {
        if constexpr (std::is_pointer_v<T>) {
            return value;
        } else {
            // A literal 0 or NULL ends the list.
            static_assert(std::is_integral_v<T> || std::is_null_pointer_v<T>,
                          "createWithObjects takes objects and a terminating null");
            return nullptr;
        }
    }
    static SGArray* createWithObjectList(SGObject* const* objects);

    sgArray* m_pData;
};

}  // namespace sg

// Walks an array from index 0, stopping at a null entry. The element variable
// is declared by the macro as a SGObject*.
#define SGARRAY_FOREACH(__array__, __object__)                                                  \
    if ((__array__) && (__array__)->data()->count > 0)                                           \
        for (sg::SGObject **__object__##_it = (__array__)->data()->elements,                     \
                          **__object__##_end = __object__##_it + (__array__)->data()->count,     \
                          *__object__ = *__object__##_it;                                        \
             __object__##_it < __object__##_end && (__object__ = *__object__##_it) != nullptr;   \
             ++__object__##_it)
