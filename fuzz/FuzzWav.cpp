// WAV files decoded to the mixer's format.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "audio/WavReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sgfuzz::setUpOnce();
    std::vector<int16_t> samples;
    sgfuzz::report(sgaudio::WavReader::decode(data, size, samples) == sgaudio::WavStatus::Ok);
    return 0;
}
