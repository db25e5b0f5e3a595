#pragma once

#include "base/SGObject.h"

// Stores an engine object in a member that holds a reference: the same
// object again changes nothing; otherwise the new one is retained (when not
// null) and the old one released (when not null).
template <class T>
void retainMember(T*& slot, T* value)
{
    if (slot == value) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = value;
}

// A retained member with its virtual getter and setter; it starts null and
// the class's destructor releases it with retainMember(member, nullptr).
#define KVE_MODEL_RETAINED(Type, Name, member)                                  \
public:                                                                         \
    virtual Type* get##Name() const { return member; }                          \
    virtual void set##Name(Type* value) { retainMember<Type>(member, value); }  \
                                                                                \
protected:                                                                      \
    Type* member = nullptr;

// A flag member with its virtual getter and setter, starting false.
#define KVE_MODEL_BOOL(Name, member)                                            \
public:                                                                         \
    virtual bool get##Name() const { return member; }                           \
    virtual void set##Name(bool value) { member = value; }                      \
                                                                                \
protected:                                                                      \
    bool member = false;
