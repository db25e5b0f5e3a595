#pragma once

#include "base/SGObject.h"

namespace sg {

class SGDictionary;
class SGGLProgram;

// Builds the built-in programs once, at first use, and hands them out by
// name. The cache holds the only reference to each program.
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
    void loadDefaultShaders();
    // The program stored under key, or null.
    SGGLProgram* programForKey(const char* key) const;
    void addProgram(SGGLProgram* program, const char* key);

private:
    SGDictionary* m_programs = nullptr;
};

}  // namespace sg
