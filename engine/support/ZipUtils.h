#pragma once

#include <cstdint>

namespace sg {

// Inflating of zlib/gzip data in memory and in files, and the engine's own
// compressed container (".sgz"). Every buffer handed out is new[]-allocated
// and belongs to the caller (delete[]); on failure no buffer is handed out.
class ZipUtils {
public:
    // Inflates with a first output size of 256 KiB. Returns the inflated
    // length, or 0 with *out null after any error.
    static int sgInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);

    // Returns a zlib status: 0 (Z_OK) with *out and *outLength set, or the
    // error (-3 data, -4 memory, -5 stream cut short) with *out null.
    static int sgInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                       unsigned char** out, unsigned int* outLength,
                                       unsigned int outLengthHint);

    // Reads a gzip file whole (path used as given). Returns the byte count,
    // or -1 with *out null.
    static int sgInflateGZipFile(const char* path, unsigned char** out);

    // Reads a container file through the file utilities. Returns the
    // uncompressed length, or -1 with *out null.
    static int sgInflateSGZFile(const char* path, unsigned char** out);

    // The key of ciphered ("SGZp") containers; all zero unless set.
    static void setSGZCipherKey(const uint32_t key[4]);

    // Enciphers or deciphers (the same operation) the words of a ciphered
    // container from offset 12 on, in place.
    static void applySGZCipher(unsigned char* data, unsigned long length);

    static constexpr unsigned int kSGZHeaderSize = 16;
};

}  // namespace sg
