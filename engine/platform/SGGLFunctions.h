#pragma once

#include <string>
#include <vector>

namespace sg {

// The GL entry points beyond GL 1.1 that the engine and its tests call: one
// table of the pointers the GL header (platform/SGGL.h) declares, defined
// here and nowhere else, so that a call to an entry point the table lacks
// fails the link. GL 1.1's own functions come from the GL library itself.
class SGGLFunctions {
public:
    // An entry point's address by name; null when the driver has none.
    using Lookup = void* (*)(const char* name);

    // Fills every pointer of the table from the context current on this
    // thread (GL 2.0 or later); one the driver lacks is left null. Empty when
    // everything the engine draws with was found, else the reason, naming
    // what is missing.
    static std::string load();

    // The table's entry points left null by the last load, by their core
    // names.
    static std::vector<std::string> missing();

    // The lookup the next loads ask (by default the video system's); null
    // puts that one back. Lets a test stand in for a driver that lacks an
    // entry point.
    static void setLookup(Lookup lookup);

    // The leading number of a GL version string ("major.minor[.release]
    // [vendor text]"), read without the locale; 0 when it starts with none.
    static int majorVersion(const char* version);

    // The suffix of the framebuffer entry points' names on a context of
    // that version with those extensions: "" for the core ones (GL 3.0 or
    // ARB_framebuffer_object), "EXT" for EXT_framebuffer_object's, null when
    // the context has neither.
    static const char* framebufferSuffix(const char* version, const char* extensions);
};

}  // namespace sg
