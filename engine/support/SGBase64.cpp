/*
 * Decodes base64 text into a new array, gathering four characters into 24 bits and writing them as
 * three bytes. Characters outside the alphabet, such as line breaks, are skipped, and the first
 * '=' ends the input.
 */
#include "support/SGBase64.h"

#include <cstdio>
#include <memory>

namespace sg {

namespace {

// 0..63 for alphabet characters, -1 for everything else.
int sextetOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// Returns the byte count and hands over an array the caller must free with delete[]. Failure
// returns 0 with *out null; empty or null input also returns 0, but with an array.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    if (out == nullptr) {
        return 0;
    }
    *out = nullptr;
    // Worked out in floating point so that a large length times 3 cannot wrap; 4 characters
    // reserve 4 bytes.
    const auto capacity = static_cast<size_t>(static_cast<double>(inLength) * 3.0 / 4.0) + 1;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity]);

    size_t written = 0;
    unsigned int group = 0;  // bits of the unfinished group, 6 per character
    int pending = 0;
    bool endedAtPad = false;
    for (unsigned int i = 0; in != nullptr && i < inLength; ++i) {
        if (in[i] == '=') {
            endedAtPad = true;
            break;
        }
        const int sextet = sextetOf(in[i]);
        if (sextet < 0) {
            continue;
        }
        group = (group << 6) | static_cast<unsigned int>(sextet);
        if (++pending == 4) {
            // "TWFu" gathers 19, 22, 5 and 46, giving 0x4D616E, the bytes of "Man".
            buffer[written++] = static_cast<unsigned char>(group >> 16);
            buffer[written++] = static_cast<unsigned char>(group >> 8);
            buffer[written++] = static_cast<unsigned char>(group);
            group = 0;
            pending = 0;
        }
    }

    if (endedAtPad && pending > 0) {
        // One character carries 6 bits, too few for a byte.
        if (pending == 1) {
            std::fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
            std::printf("Base64Utils: error decoding\n");
            return 0;
        }
        if (pending == 2) {
            // Two characters hold 12 bits, the low 4 being filler: "TQ==" gives 1232, and 1232 >>
            // 4 is 77, 'M'.
            buffer[written++] = static_cast<unsigned char>(group >> 4);
        } else {
            buffer[written++] = static_cast<unsigned char>(group >> 10);
            buffer[written++] = static_cast<unsigned char>(group >> 2);
        }
    }

    *out = buffer.release();
    return static_cast<int>(written);
}

}  // namespace sg
