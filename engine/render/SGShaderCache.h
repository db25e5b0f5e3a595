#pragma once

#include "base/SGObject.h"

namespace sg {

class SGDictionary;
class SGGLProgram;

// Hands out the built-in programs and those added to it by name; each
// built-in program is compiled and linked the first time it is asked for.
// The cache holds the only reference to each program.
class SGShaderCache : public SGObject {
public:
    static SGShaderCache* sharedShaderCache();
    // Releases the cache and its programs; the next sharedShaderCache builds
    // everything again.
    static void purgeSharedShaderCache();
    static bool hasSharedShaderCache();

    SGShaderCache() = default;
    ~SGShaderCache() override;

    bool init();
    // The program stored under key (a built-in one built now if it was not
    // yet), or null.
    SGGLProgram* programForKey(const char* key);
    void addProgram(SGGLProgram* program, const char* key);

private:
    // The built-in program named key, built and stored; null for a name
    // that is not a built-in one.
    SGGLProgram* buildBuiltin(const char* key);

    SGDictionary* m_programs = nullptr;
};

}  // namespace sg
