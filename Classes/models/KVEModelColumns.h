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

#define KVE_MODEL_INT(Name, member)                                   \
public:                                                               \
    virtual int get##Name() const { return member; }                  \
    virtual void set##Name(int value) { member = value; }             \
                                                                      \
protected:                                                            \
    int member = 0;

#define KVE_MODEL_REAL(Name, member)                                  \
public:                                                               \
    virtual double get##Name() const { return member; }               \
    virtual void set##Name(double value) { member = value; }          \
                                                                      \
protected:                                                            \
    double member = 0.0;

#define KVE_MODEL_TEXT(Name, member)                                  \
public:                                                               \
    virtual std::string get##Name() const { return member; }          \
    virtual void set##Name(std::string value) { member = std::move(value); } \
                                                                      \
protected:                                                            \
    std::string member;

// Sets a column's member back to its start value, for init() over a column
// list, e.g. KVE_SHIP_COMPONENT_COLUMNS(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT).
#define KVE_MODEL_RESET(Name, member) member = 0;
#define KVE_MODEL_RESET_TEXT(Name, member) member = "";
