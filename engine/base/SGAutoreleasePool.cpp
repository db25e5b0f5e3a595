#include "base/SGAutoreleasePool.h"

#include <memory>

#include "base/SGArray.h"

namespace sg {

SGAutoreleasePool::SGAutoreleasePool() : m_pManagedObjectArray(new SGArray())
{
}

SGAutoreleasePool::~SGAutoreleasePool()
{
    m_pManagedObjectArray->release();
}

unsigned int SGAutoreleasePool::count() const
{
    return m_pManagedObjectArray->count();
}

void SGAutoreleasePool::addObject(SGObject* pObject)
{
    m_pManagedObjectArray->addObject(pObject);
    ++pObject->m_uAutoReleaseCount;
    // The caller's reference now belongs to the pool.
    pObject->release();
}

void SGAutoreleasePool::removeObject(SGObject* pObject)
{
    sgArray* data = m_pManagedObjectArray->data();
    while (pObject->m_uAutoReleaseCount > 0) {
        unsigned int index = sgArrayGetIndexOfObject(data, pObject);
        if (index == SG_INVALID_INDEX) {
            break;
        }
        sgArrayRemoveObjectAtIndex(data, index, false);
        --pObject->m_uAutoReleaseCount;
    }
}

void SGAutoreleasePool::clear()
{
    // Take entries one at a time from the end: a destructor run by a release
    // may add to or remove from this pool, and each entry's count is dropped
    // just before its release so a dying object never looks for itself here.
    sgArray* data = m_pManagedObjectArray->data();
    while (data->count > 0) {
        --data->count;
        SGObject* pObject = data->elements[data->count];
        data->elements[data->count] = nullptr;
        if (pObject == nullptr) {
            continue;
        }
        if (pObject->m_uAutoReleaseCount > 0) {
            --pObject->m_uAutoReleaseCount;
        }
        pObject->release();
    }
}

namespace {
std::unique_ptr<SGPoolManager> g_pPoolManager;
}  // namespace

SGPoolManager* SGPoolManager::sharedPoolManager()
{
    if (!g_pPoolManager) {
        g_pPoolManager.reset(new SGPoolManager());
    }
    return g_pPoolManager.get();
}

void SGPoolManager::purgePoolManager()
{
    if (!g_pPoolManager) {
        return;
    }
    // The destructor drains every pool before the stack goes; a later
    // sharedPoolManager starts afresh.
    g_pPoolManager.reset();
}

SGPoolManager::SGPoolManager() : m_pReleasePoolStack(new SGArray()), m_pCurReleasePool(nullptr)
{
}

SGPoolManager::~SGPoolManager()
{
    // Drain first, also when the program ends without a purge, so that no
    // object dies while its pool is half torn down.
    finalize();
    m_pReleasePoolStack->release();
    m_pReleasePoolStack = nullptr;
}

void SGPoolManager::finalize()
{
    // Clear bottom first; a clear may autorelease more objects into the pool
    // being cleared, which the clear itself drains.
    for (unsigned int i = 0; i < m_pReleasePoolStack->count(); ++i) {
        auto* pPool = static_cast<SGAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i));
        if (pPool == nullptr) {
            break;
        }
        pPool->clear();
    }
    m_pCurReleasePool = nullptr;
    if (m_pReleasePoolStack->count() > 0) {
        m_pReleasePoolStack->removeObjectAtIndex(0);
    }
}

unsigned int SGPoolManager::poolCount() const
{
    return m_pReleasePoolStack->count();
}

void SGPoolManager::push()
{
    auto* pPool = new SGAutoreleasePool();
    m_pCurReleasePool = pPool;
    m_pReleasePoolStack->addObject(pPool);
    pPool->release();
}

void SGPoolManager::pop()
{
    if (m_pCurReleasePool == nullptr) {
        return;
    }
    unsigned int nCount = m_pReleasePoolStack->count();
    m_pCurReleasePool->clear();
    if (nCount > 1) {
        m_pReleasePoolStack->removeObjectAtIndex(nCount - 1);
        m_pCurReleasePool = static_cast<SGAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(nCount - 2));
    }
}

void SGPoolManager::addObject(SGObject* pObject)
{
    if (m_pCurReleasePool == nullptr) {
        push();
    }
    m_pCurReleasePool->addObject(pObject);
}

void SGPoolManager::removeObject(SGObject* pObject)
{
    // Entries may sit in pools below the current one (autoreleased before a
    // push); search them all, top first, so none is left dangling.
    for (unsigned int i = m_pReleasePoolStack->count(); i > 0 && pObject->autoreleaseCount() > 0; --i) {
        auto* pPool = static_cast<SGAutoreleasePool*>(m_pReleasePoolStack->objectAtIndex(i - 1));
        pPool->removeObject(pObject);
    }
}

}  // namespace sg
