/*
 * Turns the bytes of a WAV file into interleaved 16-bit stereo at the output rate. decode() walks
 * the RIFF chunks and checks each size against the bytes left before it touches the body.
 * parseFormat() fills the WavFormat that convert() and sampleAt() read by, so the format chunk has
 * to come before the data chunk, and the first data chunk ends the walk. readFile() fetches the
 * file, runs decode() and logs a failure.
 */
#include "audio/WavReader.h"

#include <cstring>

#include "director/SGLog.h"
#include "support/SGFileUtils.h"

namespace sgaudio {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kPcmFormatSize = 16;
constexpr size_t kExtensibleFormatSize = 40;

// Built byte by byte, so neither the machine's byte order nor the alignment of p matters: the
// bytes 34 12 (hex) give 0x1234.
uint16_t readLe16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readLe32(const unsigned char* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// After parseFormat() answers Ok, channels is 1 or 2, bits is 8 or 16 and blockAlign is the exact
// size of one frame in bytes, so it is not 0 and can be divided by.
struct WavFormat {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    uint16_t blockAlign = 0;
};

WavStatus parseFormat(const unsigned char* p, size_t size, WavFormat& format)
{
    if (size < kPcmFormatSize) {
        return WavStatus::UnsupportedFormat;
    }
    uint16_t tag = readLe16(p);
    format.channels = readLe16(p + 2);
    format.rate = readLe32(p + 4);
    format.blockAlign = readLe16(p + 12);
    format.bits = readLe16(p + 14);
    // The size check makes offset 24 readable. A shorter extensible chunk keeps its own tag and is
    // turned down below as not PCM.
    if (tag == kFormatExtensible && size >= kExtensibleFormatSize) {
        // The sub-format GUID begins with the plain format tag.
        tag = readLe16(p + 24);
    }
    const bool shapeOk = (format.channels == 1 || format.channels == 2) && (format.bits == 8 || format.bits == 16);
    // The frame size must agree with the other fields, 4 bytes for 16-bit stereo, because
    // convert() steps by it while sampleAt() works out offsets from bits and channel.
    if (tag != kFormatPcm || !shapeOk || format.rate < WavReader::kMinRate || format.rate > WavReader::kMaxRate ||
        format.blockAlign != format.channels * (format.bits / 8)) {
        return WavStatus::UnsupportedFormat;
    }
    return WavStatus::Ok;
}

int16_t sampleAt(const unsigned char* frame, int channel, const WavFormat& format)
{
    // Scaling by 256 maps byte 0 to -32768, 128 to 0 and 255 to 32512.
    if (format.bits == 8) {
        // 8-bit WAV samples are unsigned around 128.
        return static_cast<int16_t>((static_cast<int>(frame[channel]) - 128) * 256);
    }
    return static_cast<int16_t>(readLe16(frame + 2 * channel));
}

// Needs at least one frame, since the index limit below uses frames - 1. A mono sample goes to
// both sides.
void convert(const unsigned char* data, size_t frames, const WavFormat& format, std::vector<int16_t>& out)
{
    // First to 16-bit stereo at the file's rate...
    std::vector<int16_t> stereo(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const unsigned char* frame = data + i * format.blockAlign;
        const int16_t left = sampleAt(frame, 0, format);
        stereo[2 * i] = left;
        stereo[2 * i + 1] = format.channels == 2 ? sampleAt(frame, 1, format) : left;
    }
    if (format.rate == static_cast<uint32_t>(WavReader::kOutputRate)) {
        out = std::move(stereo);
        return;
    }
    // ...then to the output rate by linear interpolation: simple, and good
    // enough for effects recorded at 22 or 48 kHz.
    const uint64_t outFrames = static_cast<uint64_t>(frames) * WavReader::kOutputRate / format.rate;
    // A very short sound at a high rate can round down to no frames; one is kept so that it does
    // not vanish.
    const size_t count = outFrames > 0 ? static_cast<size_t>(outFrames) : 1;
    out.assign(count * 2, 0);
    const double step = static_cast<double>(format.rate) / WavReader::kOutputRate;
    for (size_t i = 0; i < count; ++i) {
        // Position in the source, in frames. At half the output rate the step is 0.5, so output
        // frame 3 lies at 1.5, and source samples 100 and 200 at frames 1 and 2 give 150.
        const double position = static_cast<double>(i) * step;
        size_t index = static_cast<size_t>(position);
        if (index >= frames) {
            index = frames - 1;
        }
        // The last source frame has no successor and is blended with itself, which holds its value
        // to the end.
        const size_t next = index + 1 < frames ? index + 1 : index;
        const double fraction = position - static_cast<double>(index);
        for (int c = 0; c < 2; ++c) {
            const double a = stereo[2 * index + c];
            const double b = stereo[2 * next + c];
            out[2 * i + c] = static_cast<int16_t>(a + (b - a) * fraction);
        }
    }
}

}  // namespace

const char* describeWavStatus(WavStatus status)
{
    switch (status) {
    case WavStatus::Ok:
        return "ok";
    case WavStatus::CannotRead:
        return "cannot be read";
    case WavStatus::NotRiffWave:
        return "not a RIFF WAVE file";
    case WavStatus::Truncated:
        return "truncated";
    case WavStatus::BadChunkSize:
        return "a chunk size runs past the end of the file";
    case WavStatus::MissingFormat:
        return "no format chunk before the data";
    case WavStatus::MissingData:
        return "no data chunk";
    case WavStatus::UnsupportedFormat:
        return "unsupported format (8/16-bit PCM, mono or stereo only)";
    }
    return "unknown";
}

WavStatus WavReader::decode(const unsigned char* data, size_t size, std::vector<int16_t>& out)
{
    // Cleared before any check, so a failure leaves no old samples behind.
    out.clear();
    if (data == nullptr || size == 0) {
        return WavStatus::CannotRead;
    }
    if (size < 12) {
        // Too short for the 12-byte file header; the tag is compared only when its 4 bytes are
        // there.
        return size >= 4 && std::memcmp(data, "RIFF", 4) == 0 ? WavStatus::Truncated : WavStatus::NotRiffWave;
    }
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        return WavStatus::NotRiffWave;
    }
    // The RIFF size counts everything after its own field. Trailing bytes
    // past it are ignored; a size past the end of the file is a lie.
    const uint64_t riffSize = readLe32(data + 4);
    // The size must cover at least the WAVE tag. A file of 1000 bytes allows up to 992, and end is
    // then 1000. The subtraction cannot wrap, as size is 12 or more here.
    if (riffSize < 4 || riffSize > size - 8) {
        return WavStatus::BadChunkSize;
    }
    const size_t end = static_cast<size_t>(riffSize) + 8;

    WavFormat format;
    bool haveFormat = false;
    size_t offset = 12;
    // Skipping the pad byte of an odd last chunk can put offset one past end. The test has to be
    // "less than", or end - offset would wrap to a huge number.
    while (offset < end) {
        if (end - offset < kChunkHeaderSize) {
            return WavStatus::Truncated;
        }
        const unsigned char* header = data + offset;
        const uint64_t chunkSize = readLe32(header + 4);
        const size_t body = offset + kChunkHeaderSize;
        // Compared with the bytes left instead of adding to body, so a huge size cannot overflow
        // the sum.
        if (chunkSize > end - body) {
            return WavStatus::BadChunkSize;
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            const WavStatus status = parseFormat(data + body, static_cast<size_t>(chunkSize), format);
            if (status != WavStatus::Ok) {
                return status;
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Without a format blockAlign is still 0, and the division below would be by zero.
            if (!haveFormat) {
                return WavStatus::MissingFormat;
            }
            // A partial last frame is dropped rather than read past.
            const size_t frames = static_cast<size_t>(chunkSize) / format.blockAlign;
            // Ten bytes of 16-bit stereo make 2 frames; three bytes make none, which leaves out
            // empty but still counts as Ok.
            if (frames > 0) {
                convert(data + body, frames, format, out);
            }
            return WavStatus::Ok;
        }
        // Chunks are padded to an even length.
        offset = body + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    }
    return WavStatus::MissingData;
}

WavStatus WavReader::readFile(const std::string& fullPath, std::vector<int16_t>& out)
{
    out.clear();
    unsigned long size = 0;
    const auto data = sg::SGFileUtils::sharedFileUtils()->getFileDataOwned(fullPath, "rb", &size);
    // No data at all is reported like an empty file. The samples in out are converted copies, so
    // the file's bytes can go when this returns.
    const WavStatus status = data ? decode(data.get(), size, out) : WavStatus::CannotRead;
    if (status != WavStatus::Ok) {
        sg::SGLog("audio: cannot load \"%s\": %s", fullPath.c_str(), describeWavStatus(status));
    }
    return status;
}

}  // namespace sgaudio
