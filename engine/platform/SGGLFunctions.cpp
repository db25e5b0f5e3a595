/*
 * Defines the engine's OpenGL function pointers and fills them from the current context. Two macro
 * lists name the entry points, and each is expanded once into pointer definitions and once into
 * rows of kGLEntries, so a pointer and its row come from the same line. load() chooses the
 * framebuffer suffix from the context's version and extension strings, asks the lookup for each
 * name and reports the needed ones left null; missing() reads the same pointers afterwards. Until
 * load() has run they are null and must not be called.
 */
#include "platform/SGGLFunctions.h"

#include <SDL.h>

#include <cstring>

#include "platform/SGGL.h"

// Each entry: its pointer type, its name without the "gl", and whether the
// engine cannot draw without it (the test-only queries can be missing, and
// so can the program binaries', without which programs are compiled).
#define SG_GL_CORE_FUNCTIONS(X)                                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, true)                       \
    X(PFNGLATTACHSHADERPROC, AttachShader, true)                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, true)             \
    X(PFNGLBINDBUFFERPROC, BindBuffer, true)                             \
    X(PFNGLBUFFERDATAPROC, BufferData, true)                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, true)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader, true)                       \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D, true)         \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, true)                       \
    X(PFNGLCREATESHADERPROC, CreateShader, true)                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, true)                       \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, true)                       \
    X(PFNGLDELETESHADERPROC, DeleteShader, true)                         \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, true) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, true)   \
    X(PFNGLGENBUFFERSPROC, GenBuffers, true)                             \
    X(PFNGLGETATTRIBLOCATIONPROC, GetAttribLocation, false)              \
    X(PFNGLGETPROGRAMBINARYPROC, GetProgramBinary, false)                \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, true)               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, true)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, true)                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, true)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, true)             \
    X(PFNGLGETUNIFORMFVPROC, GetUniformfv, false)                        \
    X(PFNGLGETUNIFORMIVPROC, GetUniformiv, false)                        \
    X(PFNGLISPROGRAMPROC, IsProgram, true)                               \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, true)                           \
    X(PFNGLPROGRAMBINARYPROC, ProgramBinary, false)                      \
    X(PFNGLPROGRAMPARAMETERIPROC, ProgramParameteri, false)              \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, true)                         \
    X(PFNGLUNIFORM1FPROC, Uniform1f, true)                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i, true)                               \
    X(PFNGLUNIFORM4FPROC, Uniform4f, true)                               \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, true)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, true)                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram, true)                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, true)

// Core in GL 3.0, or under an extension's suffix on older contexts; all of
// them are needed.
#define SG_GL_FRAMEBUFFER_FUNCTIONS(X)                                   \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)           \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                   \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)         \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                         \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                       \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)

// The pointers themselves, under the names the GL header declares.
extern "C" {
// The variadic tail swallows the "needed" flag, so one macro serves both the three-argument core
// list and the two-argument framebuffer list.
#define SG_DEFINE_GL_POINTER(type, name, ...) type __glew##name = nullptr;
SG_GL_CORE_FUNCTIONS(SG_DEFINE_GL_POINTER)
SG_GL_FRAMEBUFFER_FUNCTIONS(SG_DEFINE_GL_POINTER)
#undef SG_DEFINE_GL_POINTER
}

namespace sg {

namespace {

// One row of the table. The pointers differ in type, so a row reaches its own through two
// captureless lambdas, which convert to plain function pointers.
struct GLEntry {
    const char* name;
    // When true, a null pointer after the lookup makes load() return a failure text.
    bool needed;
    // When true, the looked-up name takes the context's suffix, and the lookup is skipped if the
    // context has no framebuffer support.
    bool framebuffer;
    void (*set)(void* address);
    bool (*isSet)();
};

// For ActiveTexture this makes the name "glActiveTexture" and lambdas that write and test
// __glewActiveTexture. The trailing comma separates the rows, as the lists themselves have none.
#define SG_GL_ENTRY(type, name, needed, framebuffer)                              \
    GLEntry{"gl" #name, needed, framebuffer,                                      \
            [](void* address) { __glew##name = reinterpret_cast<type>(address); }, \
            [] { return __glew##name != nullptr; }},
#define SG_GL_CORE_ENTRY(type, name, needed) SG_GL_ENTRY(type, name, needed, false)
#define SG_GL_FRAMEBUFFER_ENTRY(type, name) SG_GL_ENTRY(type, name, true, true)
const GLEntry kGLEntries[] = {
    SG_GL_CORE_FUNCTIONS(SG_GL_CORE_ENTRY) SG_GL_FRAMEBUFFER_FUNCTIONS(SG_GL_FRAMEBUFFER_ENTRY)};
#undef SG_GL_FRAMEBUFFER_ENTRY
#undef SG_GL_CORE_ENTRY
#undef SG_GL_ENTRY

// Null stands for videoSystemLookup; load() makes that choice each time it runs.
SGGLFunctions::Lookup s_glLookup = nullptr;

void* videoSystemLookup(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

// Whether the space-separated list names that extension, whole.
bool listsGLExtension(const char* extensions, const char* name)
{
    const size_t length = std::strlen(name);
    // A hit inside a longer name is skipped and the search goes on behind it: looking for "GL_A"
    // in "GL_AB GL_A", the first hit is followed by 'B' and fails, the second ends the string and
    // counts.
    for (const char* p = extensions; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool starts = p == extensions || p[-1] == ' ';
        const bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

int SGGLFunctions::majorVersion(const char* version)
{
    int major = 0;
    // Stops at the first non-digit, so "4.6.0 vendor" gives 4. The bound ends the loop once the
    // value reaches 1000, so a long run of digits cannot overflow; null gives 0.
    for (const char* p = version; p != nullptr && *p >= '0' && *p <= '9' && major < 1000; ++p) {
        major = major * 10 + (*p - '0');
    }
    return major;
}

const char* SGGLFunctions::framebufferSuffix(const char* version, const char* extensions)
{
    // The unsuffixed names are tried first, so a context offering both extensions uses the core
    // ones. The extension list may be null, as glGetString gives none on a core profile; the
    // version alone then decides.
    if (majorVersion(version) >= 3 ||
        (extensions != nullptr && listsGLExtension(extensions, "GL_ARB_framebuffer_object"))) {
        return "";
    }
    if (extensions != nullptr && listsGLExtension(extensions, "GL_EXT_framebuffer_object")) {
        return "EXT";
    }
    return nullptr;
}

std::string SGGLFunctions::load()
{
    const Lookup lookup = s_glLookup != nullptr ? s_glLookup : &videoSystemLookup;
    // A GLX lookup answers an address for any name it is asked, so whether
    // the framebuffer entry points exist is told by the context itself.
    const char* suffix = framebufferSuffix(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                           reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    std::string lacking;
    for (const GLEntry& entry : kGLEntries) {
        if (entry.framebuffer && suffix == nullptr) {
            // Clears an address left by an earlier load, so that isSet() below tells about this
            // context.
            entry.set(nullptr);
        } else {
            // With "EXT", glGenFramebuffers is asked for as glGenFramebuffersEXT but stored in the
            // same pointer, so callers use one name on either kind of context. The suffix cannot
            // be null in this branch when the entry is a framebuffer one.
            const std::string name = std::string(entry.name) + (entry.framebuffer ? suffix : "");
            entry.set(lookup(name.c_str()));
        }
        // An optional entry may stay null without failing the load; code that calls one has to
        // test its pointer first.
        if (entry.needed && !entry.isSet()) {
            lacking += lacking.empty() ? "" : ", ";
            lacking += entry.name;
        }
    }
    if (lacking.empty()) {
        return {};
    }
    // A null suffix always ends up here, because the framebuffer rows are all marked needed and
    // were just cleared.
    return std::string(suffix == nullptr ? "No OpenGL framebuffer support: the" : "The") +
           " video card's OpenGL driver lacks " + lacking +
           ", which the game needs to draw. Please upgrade the driver of your video card.";
}

std::vector<std::string> SGGLFunctions::missing()
{
    std::vector<std::string> names;
    for (const GLEntry& entry : kGLEntries) {
        // Lists optional entries too, unlike the text from load(). Before the first load it
        // returns the whole table.
        if (!entry.isSet()) {
            names.emplace_back(entry.name);
        }
    }
    return names;
}

void SGGLFunctions::setLookup(Lookup lookup)
{
    // Pointers already filled keep their addresses until load() runs again.
    s_glLookup = lookup;
}

}  // namespace sg
