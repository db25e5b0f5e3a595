#pragma once

#include <string>
#include <utility>

// Column accessors of the row models. Each column is one member with a
// virtual getter and setter, declared in the table's column order; the
// member starts at 0, 0.0 or "" and init() sets it again.
//
//   KVE_MODEL_INT(Id, m_id)            int getId() / setId(int)
//   KVE_MODEL_REAL(GoldScale, ...)     double
//   KVE_MODEL_TEXT(GameTitle, ...)     std::string by value
//
// A class's column list (an X-macro such as KVE_GAME_SHIP_COLUMNS(INT, TEXT))
// names each column as INT(Name, member, "column"): the third argument is the
// column's name in its table, which the database readers look the value up
// by and the accessor macros here ignore.

#define KVE_MODEL_INT(Name, member, ...)                              \
public:                                                               \
    virtual int get##Name() const { return member; }                  \
    virtual void set##Name(int value) { member = value; }             \
                                                                      \
protected:                                                            \
    int member = 0;

#define KVE_MODEL_REAL(Name, member, ...)                             \
public:                                                               \
    virtual double get##Name() const { return member; }               \
    virtual void set##Name(double value) { member = value; }          \
                                                                      \
protected:                                                            \
    double member = 0.0;

#define KVE_MODEL_TEXT(Name, member, ...)                             \
public:                                                               \
    virtual std::string get##Name() const { return member; }          \
    virtual void set##Name(std::string value) { member = std::move(value); } \
                                                                      \
protected:                                                            \
    std::string member;

// Sets a column's member back to its start value, for init() over a column
// list, e.g. KVE_SHIP_COMPONENT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT).
#define KVE_MODEL_RESET(Name, member, ...) member = 0;
#define KVE_MODEL_RESET_TEXT(Name, member, ...) member = "";

// A retained engine object held by a row model: the setter keeps the new
// object and lets go of the old one; the class's destructor releases it.
#define KVE_MODEL_RETAINED(Type, Name, member)                        \
public:                                                               \
    virtual Type* get##Name() const { return member; }                \
    virtual void set##Name(Type* value)                               \
    {                                                                 \
        if (value == member) {                                        \
            return;                                                   \
        }                                                             \
        if (value != nullptr) {                                       \
            value->retain();                                          \
        }                                                             \
        if (member != nullptr) {                                      \
            member->release();                                        \
        }                                                             \
        member = value;                                               \
    }                                                                 \
                                                                      \
protected:                                                            \
    Type* member = nullptr;

// A flag held by a row model, read and written like an integer column.
#define KVE_MODEL_BOOL(Name, member)                                  \
public:                                                               \
    virtual bool get##Name() const { return member; }                 \
    virtual void set##Name(bool value) { member = value; }            \
                                                                      \
protected:                                                            \
    bool member = false;
