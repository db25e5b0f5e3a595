#pragma once

#include <cstddef>
#include <string>

namespace sg {

// How reading a small file a user may edit went.
enum class SGSmallFileRead {
    Read,      // the whole file is in the text
    Missing,   // no file by that name
    TooLarge,  // larger than allowed: not read at all
    Failed,    // there, but not readable (a folder, no permission, an I/O error)
};

// Reads a whole file only when it holds at most maxBytes: a settings or
// statistics file blown up by a user or a fault must not take the memory
// (or, parsed, the time) of a start.
SGSmallFileRead sgReadSmallFile(const std::string& path, size_t maxBytes, std::string& text);

}  // namespace sg
