#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "support/SGFileCalls.h"

namespace sg {

// Replaces the file at path with the bytes, whole or not at all: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then
// renamed over the old file. A crash or a full disk mid-write leaves the old
// file as it was. False (and a log line) when the file could not be replaced;
// systemError, when given, then holds the system's errno (0 when it gave none).
bool sgWriteFileAtomically(const std::string& path, const void* data, size_t length, int* systemError = nullptr);

// Hands the next of the new file's bytes to the temporary file: 0, or the
// errno of the write that refused them.
using SGFileWrite = std::function<int(const void* data, size_t length)>;

// How a file is replaced: the calls it is written and put in place through,
// and the permissions it has when no file stood there (a replaced file's
// own are kept).
struct SGAtomicWrite {
    SGFileCalls calls = SGFileCalls::inForce();
    mode_t newFileMode = 0644;
};

// The same, the bytes handed over by fill a part at a time through its write;
// fill answers 0, or the errno its write answered. What fill raises leaves
// the file as it was, the temporary one removed, and is passed on.
bool sgWriteFileAtomically(const std::string& path, const std::function<int(const SGFileWrite& write)>& fill,
                           const SGAtomicWrite& how, int* systemError = nullptr);

// The name sgWriteFileAtomically gives its temporary file: "<path>.tmp-"
// followed by six letters or digits.
bool sgIsAtomicWriteTemporary(const std::string& fileName);

// The system's words for the errno a write reported, or that the reason is
// unknown when it gave none (0).
std::string sgSystemReason(int error);

// Removes the temporary files of atomic writes a killed process left in the
// folder (not its subfolders); the number removed. Run at start, before
// anything writes there.
int sgRemoveStaleTemporaries(const std::string& folder);

// The names a damaged copy of one file is kept under: "<path>.bad", then
// "<path>.bad-2" and on, each copy under a name of its own.
constexpr int kMostDamagedCopyNames = 9999;

// Moves a damaged file out of the way of a fresh one under the first free
// numbered ".bad" name. No copy kept is ever overwritten, whatever stands at
// its name (it was: once four were kept, each later copy took the fourth's
// name). The name it now has, or empty (and a log line) when it could not be
// moved, with the system's reason in why where given.
std::string sgKeepDamagedCopy(const std::string& path, std::string* why = nullptr);

}  // namespace sg
