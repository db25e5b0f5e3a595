#include "base/SGObject.h"

#include <atomic>

#include "base/SGAutoreleasePool.h"
#include "base/SGDataVisitor.h"

namespace sg {

namespace {
// Process-wide id counter; the first object constructed gets 1. Objects may
// be made off the main thread (a property list read on a worker).
std::atomic<uint32_t> g_uObjectCount{0};
}  // namespace

SGObject* SGCopying::copyWithZone(SGZone*)
{
    return nullptr;
}

SGObject::SGObject()
    : m_uID(++g_uObjectCount), m_nLuaID(0), m_uReference(1), m_uAutoReleaseCount(0)
{
}

SGObject::SGObject(const SGObject&) : SGObject()
{
}

SGObject& SGObject::operator=(const SGObject&)
{
    // Identity and ownership belong to the object, not to its value.
    return *this;
}

SGObject::~SGObject()
{
    // An object destroyed directly while still waiting in a pool takes itself
    // out, so that the pool never releases a destroyed object.
    if (m_uAutoReleaseCount > 0) {
        SGPoolManager::sharedPoolManager()->removeObject(this);
    }
}

SGObject* SGObject::copyWithZone(SGZone*)
{
    return nullptr;
}

bool SGObject::isEqual(const SGObject* pObject) const
{
    return this == pObject;
}

void SGObject::acceptVisitor(SGDataVisitor& visitor)
{
    visitor.visitObject(this);
}

void SGObject::update(float)
{
}

void SGObject::retain()
{
    ++m_uReference;
}

void SGObject::release()
{
    --m_uReference;
    if (m_uReference == 0) {
        delete this;
    }
}

SGObject* SGObject::autorelease()
{
    SGPoolManager::sharedPoolManager()->addObject(this);
    return this;
}

SGObject* SGObject::copy()
{
    return copyWithZone(nullptr);
}

}  // namespace sg
