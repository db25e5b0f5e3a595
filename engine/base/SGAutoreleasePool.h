#pragma once

#include "base/SGObject.h"

namespace sg {

class SGArray;

// A pool of objects whose release is deferred until the pool is cleared.
// An object has one entry per pending autorelease.
class SGAutoreleasePool : public SGObject {
public:
    SGAutoreleasePool();
    ~SGAutoreleasePool() override;

    // Takes over one reference the caller owns.
    void addObject(SGObject* pObject);
    // Takes the object's entries out without releasing them.
    void removeObject(SGObject* pObject);
    // Releases every entry (last first).
    void clear();

    const SGArray* getManagedObjectArray() const { return m_pManagedObjectArray; }
    unsigned int count() const;

private:
    SGArray* m_pManagedObjectArray;
};

// Process-wide stack of autorelease pools. The director pushes the first
// pool, pops (drains) after each frame and purges at shutdown.
class SGPoolManager {
public:
    static SGPoolManager* sharedPoolManager();
    static void purgePoolManager();

    void push();
    void pop();
    void addObject(SGObject* pObject);
    void removeObject(SGObject* pObject);

    SGAutoreleasePool* getCurReleasePool() const { return m_pCurReleasePool; }
    unsigned int poolCount() const;

    ~SGPoolManager();
    SGPoolManager(const SGPoolManager&) = delete;
    SGPoolManager& operator=(const SGPoolManager&) = delete;

private:
    SGPoolManager();
    void finalize();

    SGArray* m_pReleasePoolStack;
    SGAutoreleasePool* m_pCurReleasePool;
};

}  // namespace sg
