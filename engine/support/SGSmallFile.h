#pragma once

#include <cstddef>
#include <string>

namespace sg {

// How reading a small file a user may edit went.
enum class SGSmallFileRead {
    Read,      // the whole file is in the text
    Missing,   // no file by that name
    TooLarge,  // larger than allowed: not read at all
    Failed,    // there, but not readable (not a regular file, no permission, an I/O error)
};

// What stands at path when it is not a regular file (following links): "a
// pipe", "a folder", "a device", "a socket"; empty for a regular file and
// for nothing at all. A reader asks before it opens: opening a pipe waits
// for a writer that never comes, and a device has no end.
std::string sgNotARegularFile(const std::string& path);
// What stands at the name itself, a link not followed: the same words, and
// "a link" for a link wherever it leads (or to nothing). A file a program
// keeps in a folder of its own is never reached through a link put there.
std::string sgNotAFileAtName(const std::string& path);
// The same words for a kind of file (a stat mode's type bits, "a link" for
// a link's); empty for a regular file and for 0, nothing known.
std::string sgKindOfFile(unsigned mode);

// Opens a file to be read whole, as every reader of the game's files opens
// one: never through a link at its name (a link put in the writable folder
// would have a file from elsewhere read as the game's own: the open fails
// with ELOOP, whatever the link leads to, nothing included), and without
// waiting on a pipe (the caller's fstat refuses anything but a file). The
// folders on the way may be links. -1 with errno set when it cannot.
int sgOpenFileToRead(const std::string& path);

// Reads a whole file only when it holds at most maxBytes: a settings or
// statistics file blown up by a user or a fault must not take the memory
// (or, parsed, the time) of a start. Opened by sgOpenFileToRead: a link at
// the name, to anything or to nothing, is Failed.
SGSmallFileRead sgReadSmallFile(const std::string& path, size_t maxBytes, std::string& text);

}  // namespace sg
