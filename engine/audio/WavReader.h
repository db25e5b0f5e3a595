#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sgaudio {

// Why a WAV file was refused.
enum class WavStatus {
    Ok,
    CannotRead,         // the file could not be opened or is empty
    NotRiffWave,        // no "RIFF" header of form type "WAVE"
    Truncated,          // a header or chunk header is cut short
    BadChunkSize,       // a chunk claims more bytes than the file holds
    MissingFormat,      // no "fmt " chunk before the sound data
    MissingData,        // no "data" chunk
    UnsupportedFormat,  // not 8/16-bit PCM, mono or stereo, at a usable rate
};

const char* describeWavStatus(WavStatus status);

// Reads WAV files whole and converts them to the output format: 16-bit
// signed, stereo, 44.1 kHz, interleaved.
class WavReader {
public:
    static constexpr int kOutputRate = 44100;
    // Rates outside this range are refused: far below it the resampled sound
    // would be many times the file's size, and nothing real lies above it.
    static constexpr uint32_t kMinRate = 1000;
    static constexpr uint32_t kMaxRate = 384000;

    // Decodes a file image into `out` (replaced). On refusal `out` is empty.
    static WavStatus decode(const unsigned char* data, size_t size, std::vector<int16_t>& out);
    // Reads the file through the file utilities and decodes it; a refusal is
    // logged with the file's name.
    static WavStatus readFile(const std::string& fullPath, std::vector<int16_t>& out);
};

}  // namespace sgaudio
