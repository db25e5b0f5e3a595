/*
 * Inflates zlib and gzip data from memory, gzip files, and "SGZ!" and "SGZp" containers into
 * buffers made with new[], which the caller must free with delete[]. The container reader first
 * checks the header, undoes the cipher for "SGZp", and then inflates to the length the header
 * claims. The cipher key and the keystream made from it are shared by the whole process, so the
 * key must be set before an "SGZp" file is read. Output pointers are cleared early and filled only
 * on success.
 */
#include "support/ZipUtils.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <memory>

#include "director/SGLog.h"
#include "support/SGFileUtils.h"

namespace sg {

namespace {

// Starting here and doubling, the buffer can reach 1073741824 bytes; the next doubling,
// 2147483648, is one more than kMaxOutput and is refused.
constexpr unsigned int kInflateFirstSize = 256 * 1024;
constexpr unsigned int kGZipFirstRead = 512 * 1024;
// Beyond this an output buffer no longer fits the int lengths of the API.
constexpr unsigned long kMaxOutput = 0x7fffffffUL;
// zlib cannot expand data by more than about 1032:1; a container header that
// claims more is damaged, and trusting it would allocate gigabytes.
constexpr unsigned long kMaxZlibRatio = 1032;

using Bytes = std::unique_ptr<unsigned char[]>;

// Ends the zlib stream on whichever return leaves the function. open is set only after
// inflateInit2 succeeds, so a stream that never started is not ended.
struct InflateStream {
    z_stream zs{};
    bool open = false;
    ~InflateStream()
    {
        if (open) {
            inflateEnd(&zs);
        }
    }
};

// Closes the file on every return path, errors included.
struct GzFile {
    gzFile file = nullptr;
    ~GzFile()
    {
        if (file != nullptr) {
            gzclose(file);
        }
    }
};

uint32_t readBigEndian16(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 8) | p[1];
}

// The bytes are widened before the shift: a byte of 0x80 or more shifted by 24 as a plain int
// would not fit. The bytes 00 01 00 00 give 65536.
uint32_t readBigEndian32(const unsigned char* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// --- cipher of "SGZp" containers -------------------------------------------

constexpr size_t kKeystreamWords = 1024;
constexpr uint32_t kXXTEADelta = 0x9e3779b9;

// keystream matches key only while ready is true.
struct CipherState {
    std::array<uint32_t, 4> key{};
    std::array<uint32_t, kKeystreamWords> keystream{};
    bool ready = false;
};

// One state, made on the first call and handed out by reference, so a key set through it is seen
// by later cipher calls.
CipherState& cipherState()
{
    static CipherState state;
    return state;
}

// XXTEA ("corrected block TEA") encipherment of n words in place.
void xxteaEncipher(uint32_t* v, size_t n, const std::array<uint32_t, 4>& key)
{
    // More words need fewer rounds: the 1024 words of the keystream get 6 + 52 / 1024 = 6. n must
    // not be 0, which would divide by zero here and index before the array above.
    const uint32_t rounds0 = 6 + 52 / static_cast<uint32_t>(n);
    uint32_t sum = 0;
    // z is the word before the current one. The block is treated as a ring, so the first word's
    // neighbour is the last.
    uint32_t z = v[n - 1];
    for (uint32_t rounds = rounds0; rounds > 0; --rounds) {
        sum += kXXTEADelta;
        // Shifts the choice of key words from round to round. In the first round sum is 0x9e3779b9
        // and e is 2, so words 0, 1, 2 and 3 use key words 2, 3, 0 and 1.
        const uint32_t e = (sum >> 2) & 3;
        uint32_t y = 0;
        for (size_t p = 0; p < n; ++p) {
            // For the last word this wraps to v[0], which this round has already changed; the
            // order of the updates is therefore part of the result.
            y = v[(p + 1) % n];
            const uint32_t mx = (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^
                                ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            v[p] += mx;
            z = v[p];
        }
    }
}

// Builds the stream on the first use after a key change and returns the kept copy from then on.
const std::array<uint32_t, kKeystreamWords>& keystream()
{
    CipherState& state = cipherState();
    if (!state.ready) {
        // The encipherment works in place, so the old stream has to be cleared first; otherwise
        // the new one would depend on the previous key as well.
        state.keystream.fill(0);
        xxteaEncipher(state.keystream.data(), state.keystream.size(), state.key);
        state.ready = true;
    }
    return state.keystream;
}

}  // namespace

void ZipUtils::setSGZCipherKey(const uint32_t key[4])
{
    CipherState& state = cipherState();
    for (size_t i = 0; i < 4; ++i) {
        state.key[i] = key[i];
    }
    // Forces a rebuild on the next use; without it the stream of the former key would stay in
    // force.
    state.ready = false;
}

// XOR undoes itself, so the same call enciphers and deciphers. Works on whole 4-byte words,
// leaving the last one to three bytes of an uneven length as they are.
void ZipUtils::applySGZCipher(unsigned char* data, unsigned long length)
{
    const auto& stream = keystream();
    const size_t words = length / 4;
    size_t position = 0;
    auto mix = [&](size_t word) {
        unsigned char* p = data + word * 4;
        // Put together byte by byte, lowest first, so the result does not depend on the machine's
        // byte order or on the alignment of data.
        uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        value ^= stream[position];
        // Moves on per mixed word, not per word of data, and starts over after 1024.
        position = (position + 1) % kKeystreamWords;
        p[0] = static_cast<unsigned char>(value);
        p[1] = static_cast<unsigned char>(value >> 8);
        p[2] = static_cast<unsigned char>(value >> 16);
        p[3] = static_cast<unsigned char>(value >> 24);
    };
    // The head is fully ciphered, the rest only sparsely: enough to make the
    // file useless without the key at a fraction of the cost.
    size_t word = 0;
    for (; word < words && word < 512; ++word) {
        mix(word);
    }
    // Goes on from word 512 in steps of 64: word 512 takes stream entry 512, word 576 takes entry
    // 513. Changing the step or the head length would make existing containers unreadable.
    for (; word < words; word += 64) {
        mix(word);
    }
}

// Returns a zlib status. The hint is only a first buffer size, and 0 means 1024 bytes; a wrong one
// costs regrowth or spare memory, not correctness. On failure out is null and outLength is 0.
int ZipUtils::sgInflateMemoryWithHint(const unsigned char* in, unsigned int inLength,
                                      unsigned char** out, unsigned int* outLength,
                                      unsigned int outLengthHint)
{
    if (out == nullptr || outLength == nullptr) {
        return Z_STREAM_ERROR;
    }
    *out = nullptr;
    *outLength = 0;
    if (in == nullptr) {
        return Z_STREAM_ERROR;
    }

    unsigned long bufferSize = outLengthHint > 0 ? outLengthHint : 1024;
    Bytes buffer(new (std::nothrow) unsigned char[bufferSize]);
    if (!buffer) {
        return Z_MEM_ERROR;
    }

    InflateStream stream;
    stream.zs.next_in = const_cast<Bytef*>(in);
    stream.zs.avail_in = inLength;
    stream.zs.next_out = buffer.get();
    stream.zs.avail_out = static_cast<uInt>(bufferSize);
    // 15 + 32: accept both the zlib and the gzip header.
    int status = inflateInit2(&stream.zs, 15 + 32);
    if (status != Z_OK) {
        return status;
    }
    stream.open = true;

    for (;;) {
        status = inflate(&stream.zs, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            break;
        }
        // There is no way to supply a preset dictionary here, so a stream that asks for one is
        // treated as bad data.
        if (status == Z_NEED_DICT) {
            return Z_DATA_ERROR;
        }
        if (status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
            return status;
        }
        // Tested before the input check below: zlib may have taken all the input and still hold
        // output that did not fit, which is not a cut-off stream.
        if (stream.zs.avail_out == 0) {
            // Output full: double the buffer and go on into the new half.
            if (bufferSize * 2 > kMaxOutput) {
                return Z_MEM_ERROR;
            }
            const unsigned long grown = bufferSize * 2;
            Bytes bigger(new (std::nothrow) unsigned char[grown]);
            if (!bigger) {
                return Z_MEM_ERROR;
            }
            std::memcpy(bigger.get(), buffer.get(), bufferSize);
            buffer = std::move(bigger);
            // The buffer has moved, so zlib must be pointed at the new one, just past the bytes
            // already written. Growing from 1024 to 2048 leaves 1024 free.
            stream.zs.next_out = buffer.get() + bufferSize;
            stream.zs.avail_out = static_cast<uInt>(grown - bufferSize);
            bufferSize = grown;
            continue;
        }
        if (stream.zs.avail_in == 0 || status == Z_BUF_ERROR) {
            // Input used up before the end of the stream, with room left for
            // output: the data was cut short. Waiting for more would loop.
            return Z_BUF_ERROR;
        }
    }

    *outLength = static_cast<unsigned int>(stream.zs.total_out);
    // Cleared before the explicit call so that the destructor does not end the stream a second
    // time.
    stream.open = false;
    status = inflateEnd(&stream.zs);
    if (status != Z_OK) {
        *outLength = 0;
        return status;
    }
    *out = buffer.release();
    return Z_OK;
}

// Returns the length, or 0 on failure. A valid stream with no content also gives 0, but then out
// is not null.
int ZipUtils::sgInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    unsigned int outLength = 0;
    const int status = sgInflateMemoryWithHint(in, inLength, out, &outLength, kInflateFirstSize);
    if (status != Z_OK) {
        switch (status) {
        case Z_MEM_ERROR: SGLog("ZipUtils: out of memory while inflating"); break;
        case Z_BUF_ERROR: SGLog("ZipUtils: compressed data ends before its stream does"); break;
        default: SGLog("ZipUtils: invalid compressed data (zlib status %d)", status); break;
        }
        return 0;
    }
    return static_cast<int>(outLength);
}

// Returns the length, or -1 on failure; an empty result gives 0 with a buffer the caller still has
// to free.
int ZipUtils::sgInflateGZipFile(const char* path, unsigned char** out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    if (path == nullptr) {
        return -1;
    }
    GzFile gz;
    gz.file = gzopen(path, "rb");
    if (gz.file == nullptr) {
        SGLog("ZipUtils: cannot open gzip file %s", path);
        return -1;
    }

    unsigned long capacity = kGZipFirstRead;
    Bytes buffer(new (std::nothrow) unsigned char[capacity]);
    if (!buffer) {
        return -1;
    }
    unsigned long total = 0;
    unsigned long offer = kGZipFirstRead;
    for (;;) {
        const int got = gzread(gz.file, buffer.get() + total, static_cast<unsigned int>(offer));
        if (got < 0) {
            SGLog("ZipUtils: error reading gzip file %s", path);
            return -1;
        }
        total += static_cast<unsigned long>(got);
        // A short read marks the end of the data. If the data ends exactly at a full buffer, one
        // more round runs and reads 0 bytes.
        if (static_cast<unsigned long>(got) < offer) {
            break;
        }
        // The whole space was filled: offer twice as much next time.
        offer *= 2;
        if (capacity + offer > kMaxOutput) {
            SGLog("ZipUtils: gzip file %s is too large", path);
            return -1;
        }
        Bytes bigger(new (std::nothrow) unsigned char[capacity + offer]);
        if (!bigger) {
            return -1;
        }
        std::memcpy(bigger.get(), buffer.get(), total);
        buffer = std::move(bigger);
        capacity += offer;
    }
    // zlib's reader hands back what it could of a cut-off file and keeps the
    // fault to itself; a partial image is no better than none.
    int err = Z_OK;
    // Has to come before the file is closed, since the error state goes with it.
    gzerror(gz.file, &err);
    if (err != Z_OK) {
        SGLog("ZipUtils: gzip file %s is damaged or cut short", path);
        return -1;
    }
    *out = buffer.release();
    return static_cast<int>(total);
}

// Returns the length, or -1 on failure. The header holds four name bytes, then compression type
// and version in two big-endian bytes each, and the inflated length at byte 12.
int ZipUtils::sgInflateSGZFile(const char* path, unsigned char** out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    if (path == nullptr) {
        return -1;
    }
    unsigned long fileSize = 0;
    Bytes file(SGFileUtils::sharedFileUtils()->getFileData(path, "rb", &fileSize));
    if (!file || fileSize == 0) {
        SGLog("ZipUtils: cannot read container file %s", path);
        return -1;
    }
    // Must come before the header size is subtracted below: the sizes are unsigned, and a shorter
    // file would wrap to a huge number.
    if (fileSize < kSGZHeaderSize) {
        SGLog("ZipUtils: container file %s is shorter than its header", path);
        return -1;
    }

    const unsigned char* header = file.get();
    const uint32_t compressionType = readBigEndian16(header + 4);
    const uint32_t version = readBigEndian16(header + 6);
    if (std::memcmp(header, "SGZ!", 4) == 0) {
        // "SGZ!" is accepted in versions 0 to 2, "SGZp" in version 0 only; both need compression
        // type 0.
        if (version > 2 || compressionType != 0) {
            SGLog("ZipUtils: unsupported container version %u or compression %u in %s", version,
                  compressionType, path);
            return -1;
        }
    } else if (std::memcmp(header, "SGZp", 4) == 0) {
        if (version != 0 || compressionType != 0) {
            SGLog("ZipUtils: unsupported container version %u or compression %u in %s", version,
                  compressionType, path);
            return -1;
        }
        // The cipher starts at byte 12 and so covers the length field; it has to be undone before
        // the length is read.
        applySGZCipher(file.get() + 12, fileSize - 12);
    } else {
        SGLog("ZipUtils: %s is not a container file", path);
        return -1;
    }

    const uint32_t length = readBigEndian32(header + 12);
    const unsigned long compressedSize = fileSize - kSGZHeaderSize;
    // With 100 compressed bytes the largest length let through is 103200. A file with nothing
    // after its header fails too, as its limit is 0.
    if (length == 0 || length > kMaxOutput || length > compressedSize * kMaxZlibRatio) {
        SGLog("ZipUtils: container file %s claims an impossible length %u", path, length);
        return -1;
    }
    Bytes data(new (std::nothrow) unsigned char[length]);
    if (!data) {
        return -1;
    }
    uLongf produced = length;
    const int status = uncompress(data.get(), &produced, file.get() + kSGZHeaderSize, compressedSize);
    // A stream that ends early can still report Z_OK, so the produced size must also equal the
    // claimed one; otherwise the tail of the buffer would be unset.
    if (status != Z_OK || produced != length) {
        SGLog("ZipUtils: container file %s is damaged (zlib status %d)", path, status);
        return -1;
    }
    *out = data.release();
    return static_cast<int>(length);
}

}  // namespace sg
