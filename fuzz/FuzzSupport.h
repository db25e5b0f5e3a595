#pragma once

// Shared by the fuzz harnesses: a quiet, headless engine and a scratch file
// for the readers that take a path.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sgfuzz {

// Once per process: a private writable folder (the settings file lands
// there), the log silenced.
void setUpOnce();

// Writes the bytes to a file of this process's scratch folder, named with
// the suffix (which the readers use to recognise the kind); returns its path.
std::string writeInput(const uint8_t* data, size_t size, const std::string& name);

// With SG_FUZZ_VERBOSE set, says on stderr whether the reader took the input
// (to check that seeds are valid files); silent otherwise.
void report(bool accepted);

// The scratch folder, with a trailing '/'.
const std::string& scratchFolder();

// The bytes as a plain SQLite file would lie on disk, sealed page by page
// with the game's page codec under the key: the database layer then reads
// the fuzzed pages themselves, not their scrambled decryption. The page size
// comes from the bytes' own header (4096 when it names none); the last page
// is padded with zeros.
std::string sealAsDatabase(const uint8_t* data, size_t size, const std::string& key);

}  // namespace sgfuzz

// Every harness defines the libFuzzer entry point.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
