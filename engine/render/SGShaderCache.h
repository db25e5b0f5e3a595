#pragma once

#include <memory>
#include <string>

#include "base/SGObject.h"

namespace sg {

class SGDictionary;
class SGGLProgram;
class SGProgramBinaryStore;

// Hands out the built-in programs and those added to it by name; each
// built-in program is built the first time it is asked for. The cache holds
// the only reference to each program.
//
// A built-in program is linked from its sources once: its binary, as the
// driver gives it, is kept in kProgramBinaryFile in the writable folder, and
// later runs load it from there. That file is read at the first build and
// written at the end of a frame in which programs were linked; one that is
// missing, damaged, made by another driver or refused by the driver only
// means compiling from the sources again.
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

    // Writes the binaries of the programs linked since the last write, if
    // any (the director calls it at the end of every frame).
    void writeProgramBinaries();

    // The binaries read and linked so far; null before the first build and
    // when none are kept.
    const SGProgramBinaryStore* programBinaries() const { return m_binaries.get(); }

    static constexpr const char* kProgramBinaryFile = "shaders.cache";

private:
    // Reads the binaries' file once, when the driver can give binaries.
    void openProgramBinaries();

    // The built-in program named key, built and stored; null for a name
    // that is not a built-in one.
    SGGLProgram* buildBuiltin(const char* key);

    SGDictionary* m_programs = nullptr;
    bool m_binariesOpened = false;
    // Null when the driver gives no binaries or there is no writable folder.
    std::unique_ptr<SGProgramBinaryStore> m_binaries;
    std::string m_binariesPath;
};

}  // namespace sg
