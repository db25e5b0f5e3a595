#pragma once

#include <string>

#include "support/SGTestImages.h"

// Encoders for fixtures that embed data in text: base64 and zlib/gzip streams.
namespace sgtest {

// Standard base64 with '=' padding and no line breaks.
std::string base64Encode(const Bytes& bytes);

// windowBits 15 gives a zlib stream, 15 + 16 = 31 a gzip one.
Bytes deflateBytes(const Bytes& plain, int windowBits, int level = 9);

}  // namespace sgtest
