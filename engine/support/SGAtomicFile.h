#pragma once

#include <cstddef>
#include <string>

namespace sg {

// Replaces the file at path with the bytes, whole or not at all: the bytes go
// to a temporary file in the same folder, which is flushed to disk and then
// renamed over the old file. A crash or a full disk mid-write leaves the old
// file as it was. False (and a log line) when the file could not be replaced.
bool sgWriteFileAtomically(const std::string& path, const void* data, size_t length);

}  // namespace sg
