#pragma once

#include <cstddef>
#include <string>

namespace sg {

// Replaces the file at path with the bytes, whole or not at all: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then
// renamed over the old file. A crash or a full disk mid-write leaves the old
// file as it was. False (and a log line) when the file could not be replaced;
// systemError, when given, then holds the system's errno (0 when it gave none).
bool sgWriteFileAtomically(const std::string& path, const void* data, size_t length, int* systemError = nullptr);

// The name sgWriteFileAtomically gives its temporary file: "<path>.tmp-"
// followed by six letters or digits.
bool sgIsAtomicWriteTemporary(const std::string& fileName);

// Removes the temporary files of atomic writes a killed process left in the
// folder (not its subfolders); the number removed. Run at start, before
// anything writes there.
int sgRemoveStaleTemporaries(const std::string& folder);

// How many damaged copies of one file are kept: "<path>.bad", then
// "<path>.bad-2" up to "<path>.bad-<kMaxDamagedCopies>".
constexpr int kMaxDamagedCopies = 4;

// Moves a damaged file out of the way of a fresh one under the first free
// numbered ".bad" name, so that an older damaged copy is never overwritten;
// when every name is taken the newest copy gives way. The name it now has,
// or empty (and a log line) when it could not be moved.
std::string sgKeepDamagedCopy(const std::string& path);

}  // namespace sg
