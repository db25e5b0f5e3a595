#pragma once

#include <cstdint>

namespace sg {

class SGObject;
class SGDataVisitor;

// Opaque copy zone. Every caller passes null; it exists so that copy
// operations keep one signature across the engine.
class SGZone;

// Interface of objects that can be copied.
class SGCopying {
public:
    virtual SGObject* copyWithZone(SGZone* pZone);
    virtual ~SGCopying() = default;
};

// Root of every engine and game object: carries the reference count on which
// all ownership rests. Objects destroy themselves when the count reaches 0.
class SGObject : public SGCopying {
public:
    SGObject();
    // Copying an object copies no identity or ownership: the copy is a fresh
    // object with its own id, a count of 1 and no pool entries.
    SGObject(const SGObject& other);
    SGObject& operator=(const SGObject& other);

    SGObject* copyWithZone(SGZone* pZone) override;
    ~SGObject() override;
    virtual bool isEqual(const SGObject* pObject) const;
    virtual void acceptVisitor(SGDataVisitor& visitor);
    virtual void update(float dt);

    void retain();
    void release();
    SGObject* autorelease();
    // Result of copyWithZone(null); a non-null result is owned by the caller.
    SGObject* copy();

    bool isSingleReference() const { return m_uReference == 1; }
    uint32_t retainCount() const { return m_uReference; }
    uint32_t autoreleaseCount() const { return m_uAutoReleaseCount; }
    uint32_t getObjectID() const { return m_uID; }
    int32_t getScriptID() const { return m_nLuaID; }

private:
    friend class SGAutoreleasePool;

    uint32_t m_uID;
    int32_t m_nLuaID;
    uint32_t m_uReference;
    uint32_t m_uAutoReleaseCount;
};

}  // namespace sg
