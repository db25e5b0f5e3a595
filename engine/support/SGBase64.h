#pragma once

namespace sg {

// Decodes base64 text (RFC 4648 alphabet). Characters outside the alphabet
// (line breaks, blanks) are skipped and the first '=' ends the input.
// Returns the number of bytes decoded and sets *out to a new[]-allocated
// buffer the caller delete[]s; on a decoding error returns 0 with *out null.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace sg
