/*
 * Builds small WAV files in memory and writes them to a scratch directory for the audio tests. The
 * put helpers append little-endian fields to a byte vector, fmtBody and putChunk form the chunks
 * from them, and riff wraps the finished chunks, so a size is written once its content is known.
 * Tests that need a damaged file pass their own bytes straight to writeBytes.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sgaudio::test {

using Bytes = std::vector<unsigned char>;

// Low byte first, as RIFF wants: 0x1234 is stored as 34 12.
inline void put16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>(v >> 8));
}

inline void put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    }
}

// Copies exactly four characters without a terminator, so `tag` must have at least four; "fmt "
// needs its trailing space.
inline void putTag(Bytes& b, const char* tag)
{
    b.insert(b.end(), tag, tag + 4);
}

inline void putChunk(Bytes& b, const char* tag, const Bytes& body)
{
    putTag(b, tag);
    put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // Chunks start on even offsets, so an odd body gets a padding byte that the size field leaves
    // out: a 3-byte body is stored with size 3 but takes 12 bytes in all.
    if (body.size() % 2 != 0) {
        b.push_back(0);
    }
}

inline Bytes fmtBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes f;
    // Bytes per frame: 16-bit stereo gives 2 * 2 = 4, and at 44100 frames a second the byte rate
    // is 176400.
    const uint16_t align = static_cast<uint16_t>(channels * (bits / 8));
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * align);
    put16(f, align);
    put16(f, bits);
    return f;
}

// RIFF/WAVE around the given chunks, sizes all correct.
inline Bytes riff(const Bytes& chunks)
{
    Bytes b;
    putTag(b, "RIFF");
    // The size counts the "WAVE" tag and the chunks, but not the eight bytes of "RIFF" and the
    // size itself.
    put32(b, static_cast<uint32_t>(4 + chunks.size()));
    putTag(b, "WAVE");
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

// A PCM file; `samples` are interleaved, 8-bit given as 0..255.
inline Bytes pcmWav(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<int>& samples)
{
    Bytes data;
    for (int s : samples) {
        if (bits == 8) {
            data.push_back(static_cast<unsigned char>(s));
        } else {
            put16(data, static_cast<uint16_t>(static_cast<int16_t>(s)));
        }
    }
    Bytes chunks;
    putChunk(chunks, "fmt ", fmtBody(1, channels, rate, bits));
    putChunk(chunks, "data", data);
    return riff(chunks);
}

// 16-bit stereo at the output rate with both channels `value`.
inline Bytes constantWav(size_t frames, int value)
{
    return pcmWav(2, 44100, 16, std::vector<int>(frames * 2, value));
}

inline std::string scratchDir(const std::string& sub)
{
    const char* env = std::getenv("SG_TEST_SCRATCH");
    // An empty variable counts as unset; otherwise the directory would land at the root of the
    // file system.
    std::string root = env != nullptr && env[0] != '\0' ? env : "/tmp/sg-audio-scratch";
    const std::string dir = root + "/" + sub + "/";
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::string writeBytes(const std::string& path, const Bytes& bytes)
{
    // Truncating drops what an earlier run left, and the stream closes on return, so the caller
    // can open the path at once.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace sgaudio::test
