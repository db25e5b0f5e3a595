/*
 * Builds the engine's built-in GL programs on demand and keeps them in a dictionary by name,
 * beside the programs callers add. A lookup that misses is matched against a fixed table; a match
 * is loaded from a binary kept by an earlier run or, failing that, compiled from its GLSL sources,
 * and then stored. The first such build opens the store of binaries, links from source fill it,
 * and a separate call writes it out, so building a program writes no file. Lookups that may build
 * need a current GL context.
 */
#include "render/SGShaderCache.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/SGDictionary.h"
#include "director/SGLog.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGProgramBinaryStore.h"
#include "render/SGShaders.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace sg {

namespace {

SGShaderCache* s_sharedShaderCache = nullptr;

// Bits combined in BuiltinProgram::attributes: position with colour is 1 | 2 = 3, all three are 7.
// bindingsOf turns each set bit into one name and index.
enum AttributeSet {
    kPosition = 1 << 0,
    kColor = 1 << 1,
    kTexCoord = 1 << 2,
};

// The sources are kept as addresses of the global string pointers, because those globals are
// defined in another source file: their addresses are constants here, while their values are not.
// Code that wants the text dereferences once.
struct BuiltinProgram {
    const char* key;
    const char* const* vertexSource;
    const char* const* fragmentSource;
    unsigned int attributes;
};

// In the order in which they are built.
const BuiltinProgram kBuiltins[] = {
    {kSGShader_PositionTextureColor, &sgShader_PositionTextureColor_vert, &sgShader_PositionTextureColor_frag,
     kPosition | kColor | kTexCoord},
    {kSGShader_PositionTextureColorAlphaTest, &sgShader_PositionTextureColor_vert,
     &sgShader_PositionTextureColorAlphaTest_frag, kPosition | kColor | kTexCoord},
    {kSGShader_PositionColor, &sgShader_PositionColor_vert, &sgShader_PositionColor_frag, kPosition | kColor},
    {kSGShader_PositionTexture, &sgShader_PositionTexture_vert, &sgShader_PositionTexture_frag,
     kPosition | kTexCoord},
    {kSGShader_PositionTexture_uColor, &sgShader_PositionTexture_vert, &sgShader_PositionTexture_uColor_frag,
     kPosition | kTexCoord},
    {kSGShader_PositionTextureA8Color, &sgShader_PositionTextureColor_vert, &sgShader_PositionTextureA8Color_frag,
     kPosition | kColor | kTexCoord},
    {kSGShader_Position_uColor, &sgShader_Position_uColor_vert, &sgShader_Position_uColor_frag, kPosition},
    {kSGShader_PositionLengthTextureColor, &sgShader_PositionLengthTextureColor_vert,
     &sgShader_PositionLengthTextureColor_frag, kPosition | kColor | kTexCoord},
    {kSGShader_ControlSwitch, &sgShader_PositionTextureColor_vert, &sgShader_ControlSwitch_frag,
     kPosition | kColor | kTexCoord},
};

// The driver a binary was made by: another one, or another version of it,
// may not read it.
std::string driverIdentity()
{
    std::string identity;
    // The newline after each string keeps the boundaries: "ab" then "c" must not give the same
    // identity as "a" then "bc". A null from glGetString counts as empty text, since appending a
    // null pointer to a std::string is undefined.
    for (const GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* text = reinterpret_cast<const char*>(glGetString(name));
        identity += text != nullptr ? text : "";
        identity += '\n';
    }
    return identity;
}

// A built-in program's attribute names and the indices they are bound to.
using Bindings = std::vector<std::pair<const char*, GLuint>>;

// The order of the list matters: sourceHashOf hashes it as it stands, so reordering the blocks
// gives programs with several attributes new hashes and their kept binaries no longer match.
Bindings bindingsOf(const BuiltinProgram& builtin)
{
    Bindings bindings;
    if (builtin.attributes & kPosition) {
        bindings.emplace_back(kSGAttributeNamePosition, kSGVertexAttrib_Position);
    }
    if (builtin.attributes & kColor) {
        bindings.emplace_back(kSGAttributeNameColor, kSGVertexAttrib_Color);
    }
    if (builtin.attributes & kTexCoord) {
        // One shader spells its texture coordinates differently; the index is
        // the same.
        const bool lengthShader = std::strcmp(builtin.key, kSGShader_PositionLengthTextureColor) == 0;
        bindings.emplace_back(lengthShader ? "a_texcoord" : kSGAttributeNameTexCoord, kSGVertexAttrib_TexCoords);
    }
    return bindings;
}

// What a kept binary must have been linked from to stand for the program.
uint64_t sourceHashOf(const BuiltinProgram& builtin, const Bindings& bindings)
{
    // Attribute indices are fixed into a program when it links, so a binary linked with other
    // indices must not match even if both sources are unchanged. Each binding adds text of the
    // form name=index; to the hash. The source header is hashed too, as it is compiled in front of
    // both sources.
    std::string bound;
    for (const auto& [name, index] : bindings) {
        bound += std::string(name) + '=' + std::to_string(index) + ';';
    }
    return SGProgramBinaryStore::sourceHash(
        {SGGLProgram::sourceHeader(), *builtin.vertexSource, *builtin.fragmentSource, bound});
}

// False when the store keeps no binary of these sources or the driver
// refuses the one it keeps.
bool loadKeptBinary(SGGLProgram* program, const SGProgramBinaryStore& kept, const char* key, uint64_t sourceHash)
{
    const std::vector<unsigned char>* binary = kept.find(key, sourceHash);
    if (binary == nullptr) {
        return false;
    }
    // GL allows a driver to refuse a binary, so a refusal is an ordinary result. The same program
    // object then goes on to linkFromSources, whose put replaces the refused entry under this key.
    if (!program->initWithBinary(kept.format(), binary->data(), binary->size())) {
        SGLog("SGShaderCache: the driver refused the kept binary of \"%s\": it is compiled from its sources", key);
        return false;
    }
    return true;
}

// Compiles and links the program; with a store, its binary is kept there.
void linkFromSources(SGGLProgram* program, const BuiltinProgram& builtin, const Bindings& bindings,
                     SGProgramBinaryStore* keep, uint64_t sourceHash)
{
    program->initWithVertexShaderByteArray(*builtin.vertexSource, *builtin.fragmentSource);
    // Bound before the link, because GL applies attribute bindings only when a program is next
    // linked.
    for (const auto& [name, index] : bindings) {
        program->addAttribute(name, index);
    }
    if (keep == nullptr) {
        program->link();
        return;
    }
    // Must come before link(): a request to make the binary retrievable counts for the following
    // link, not for one already done.
    program->keepBinaryOnLink();
    program->link();
    GLenum format = 0;
    std::vector<unsigned char> binary = program->linkedBinary(&format);
    // The store has one format for its whole file, so a binary in another format is left out. The
    // linked program is still used in this run.
    if (!binary.empty() && format == keep->format()) {
        keep->put(builtin.key, sourceHash, std::move(binary));
    }
}

}  // namespace

SGShaderCache* SGShaderCache::sharedShaderCache()
{
    if (s_sharedShaderCache == nullptr) {
        s_sharedShaderCache = new SGShaderCache();
        s_sharedShaderCache->init();
    }
    return s_sharedShaderCache;
}

bool SGShaderCache::hasSharedShaderCache()
{
    return s_sharedShaderCache != nullptr;
}

// Binaries linked since the last write go with the cache, so writeProgramBinaries has to run first
// if they are to be kept.
void SGShaderCache::purgeSharedShaderCache()
{
    if (s_sharedShaderCache != nullptr) {
        s_sharedShaderCache->release();
        s_sharedShaderCache = nullptr;
    }
}

SGShaderCache::~SGShaderCache()
{
    // Null when init was never called. Otherwise releasing the dictionary gives up the cache's
    // references to its programs.
    if (m_programs != nullptr) {
        m_programs->release();
    }
}

bool SGShaderCache::init()
{
    m_programs = new SGDictionary();
    return true;
}

void SGShaderCache::openProgramBinaries()
{
    // Set before any early return, so that a driver without binaries or a missing folder is found
    // out once and not again at every build.
    m_binariesOpened = true;
    GLint formats = 0;
    // The entry points are null where the driver does not offer them. The count then stays 0, and
    // m_binaries stays null, which buildBuiltin takes as compiling everything from source.
    if (glProgramBinary != nullptr && glGetProgramBinary != nullptr && glProgramParameteri != nullptr) {
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    }
    if (formats <= 0) {
        return;
    }
    std::vector<GLint> offered(static_cast<size_t>(formats));
    glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, offered.data());
    const std::string folder = SGFileUtils::sharedFileUtils()->getWritablePath();
    if (folder.empty()) {
        return;
    }
    m_binariesPath = folder + kProgramBinaryFile;
    // The store is tied to the first format the driver lists; linkFromSources compares each new
    // binary with it.
    m_binaries = std::make_unique<SGProgramBinaryStore>(driverIdentity(), static_cast<uint32_t>(offered[0]));

    std::string bytes;
    std::string problem;
    // Whatever the outcome, the store object stays. After a missing or unusable file it is simply
    // empty, new links fill it, and the next write puts a usable file at this path.
    switch (sgReadSmallFile(m_binariesPath, SGProgramBinaryStore::kMaxFileBytes, bytes)) {
    case SGSmallFileRead::Missing:
        return;
    case SGSmallFileRead::TooLarge:
        problem = "it is larger than " + std::to_string(SGProgramBinaryStore::kMaxFileBytes) + " bytes";
        break;
    case SGSmallFileRead::Failed: {
        const std::string standing = sgNotAFileAtName(m_binariesPath);
        problem = standing.empty() ? "it cannot be read" : "it is " + standing + ", not a file";
        break;
    }
    case SGSmallFileRead::Read:
        problem = m_binaries->load(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        break;
    }
    if (!problem.empty()) {
        SGLog("SGShaderCache: %s is not used, %s: the programs are compiled from their sources",
              m_binariesPath.c_str(), problem.c_str());
    }
}

void SGShaderCache::writeProgramBinaries()
{
    // Returns at once when nothing was put since the last write, which keeps the call cheap enough
    // for every frame.
    if (m_binaries == nullptr || !m_binaries->hasUnwritten()) {
        return;
    }
    // Written once whether or not the folder takes it: a refused write is
    // logged by the writer and tried again only with new binaries.
    m_binaries->markWritten();
    // Encodes all entries, including those loaded from the file but not asked for in this run,
    // because the write replaces the whole file.
    const std::vector<unsigned char> bytes = m_binaries->encode();
    sgWriteFileAtomically(m_binariesPath, bytes.data(), bytes.size());
}

SGGLProgram* SGShaderCache::buildBuiltin(const char* key)
{
    for (const BuiltinProgram& builtin : kBuiltins) {
        if (std::strcmp(builtin.key, key) != 0) {
            continue;
        }
        // Reached only after the name has matched, so asking for an unknown key never reads the
        // file.
        if (!m_binariesOpened) {
            openProgramBinaries();
        }
        // Asked for at any point of a frame: the program in use stays in use
        // (its uniforms are set as it stands), when it still exists.
        GLint inUse = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);

        const Bindings bindings = bindingsOf(builtin);
        auto* program = new SGGLProgram();
        program->setName(builtin.key);
        // The 0 is never compared: without a store loadKeptBinary is skipped and linkFromSources
        // returns before using the hash.
        const uint64_t sourceHash = m_binaries != nullptr ? sourceHashOf(builtin, bindings) : 0;
        if (m_binaries == nullptr || !loadKeptBinary(program, *m_binaries, builtin.key, sourceHash)) {
            linkFromSources(program, builtin, bindings, m_binaries.get(), sourceHash);
        }
        // Needs a linked program, since uniform locations do not exist before the link.
        program->updateUniforms();
        // GL puts off deleting a program while it is current, so the saved one may have vanished
        // once another took its place. Using a name that is gone would be a GL error, hence the
        // check after the build.
        if (inUse != 0 && glIsProgram(static_cast<GLuint>(inUse)) == GL_TRUE) {
            sgGLUseProgram(static_cast<GLuint>(inUse));
        }
        // The dictionary takes its own reference and the one from new is given up, so the returned
        // pointer is borrowed: a caller that needs it beyond the cache's life must retain it.
        m_programs->setObject(program, builtin.key);
        program->release();
        return program;
    }
    return nullptr;
}

SGGLProgram* SGShaderCache::programForKey(const char* key)
{
    if (key == nullptr) {
        return nullptr;
    }
    // The dictionary is asked first, so a program added under a built-in's name is handed out in
    // place of the built-in. The cast relies on nothing but SGGLProgram objects being stored here.
    if (auto* program = static_cast<SGGLProgram*>(m_programs->objectForKey(key))) {
        return program;
    }
    // A built-in program is compiled when it is first asked for: the start
    // pays only for the programs its first frame draws with.
    return buildBuiltin(key);
}

void SGShaderCache::addProgram(SGGLProgram* program, const char* key)
{
    if (program != nullptr && key != nullptr) {
        m_programs->setObject(program, key);
    }
}

}  // namespace sg
