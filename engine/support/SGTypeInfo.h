#pragma once

#include <cstdint>

namespace sg {

// Case-blind string hash: h = (h * 16777619) ^ toupper(c) over the bytes,
// starting from 0. Names classes (getClassTypeInfo) and sounds.
uint32_t hashSoundPath(const char* text);

// Classes that answer a number naming their type.
class TypeInfo {
public:
    virtual uint32_t getClassTypeInfo() = 0;

protected:
    ~TypeInfo() = default;
};

}  // namespace sg
