/*
 * Feeds WavReader sound files built in memory and checks the returned status together with the
 * samples left in the output vector. fmtBody makes a format body, putChunk wraps a body as a chunk
 * and riff puts the outer header around the chunks, while pcmWav does all of this for plain PCM.
 * Accepted and refused images go through decodeBytes, and the last test reads from disk and
 * inspects the log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/WavReader.h"

namespace sgaudio {
namespace {

using namespace sgaudio::test;
using Samples = std::vector<int16_t>;

WavStatus decodeBytes(const Bytes& bytes, Samples& out)
{
    return WavReader::decode(bytes.data(), bytes.size(), out);
}

struct ToneCase {
    const char* name;
    Bytes file;
    Samples expected;  // 16-bit stereo at 44.1 kHz
};

TEST(WavReaderTest, ConvertsEveryFormatToSixteenBitStereoAtOutputRate)
{
    Bytes extensibleFmt = fmtBody(0xFFFE, 1, 44100, 16);
    put16(extensibleFmt, 22);  // extra size
    put16(extensibleFmt, 16);  // valid bits
    put32(extensibleFmt, 4);   // channel mask
    put16(extensibleFmt, 1);   // sub-format: PCM
    // The 16-byte base plus the fields above make 26 bytes; 40 is 18 plus the 22 extra bytes
    // declared. The last 14 bytes of the sub-format stay zero, so the reader has to go by its
    // leading tag.
    extensibleFmt.resize(40, 0);
    Bytes extensibleData;
    put16(extensibleData, 1234);
    Bytes extensibleChunks;
    putChunk(extensibleChunks, "fmt ", extensibleFmt);
    putChunk(extensibleChunks, "data", extensibleData);

    // An odd-sized chunk before the data is padded; bytes past the RIFF end
    // are not part of the sound.
    Bytes paddedChunks;
    putChunk(paddedChunks, "fmt ", fmtBody(1, 1, 44100, 16));
    // Three bytes need one pad byte. A reader that stepped on by 3 instead of 4 would look for the
    // data header one byte too early.
    putChunk(paddedChunks, "LIST", Bytes{'a', 'b', 'c'});
    Bytes paddedData;
    put16(paddedData, 77);
    putChunk(paddedChunks, "data", paddedData);
    Bytes padded = riff(paddedChunks);
    // Added after riff() has set the size field, so that size does not count them.
    padded.insert(padded.end(), {9, 9, 9, 9});

    Bytes partialChunks;
    putChunk(partialChunks, "fmt ", fmtBody(1, 1, 44100, 16));
    // One 16-bit mono frame, 0x0010 = 16, and half of a second one.
    putChunk(partialChunks, "data", Bytes{0x10, 0x00, 0x05});

    // Mono samples appear on both channels. 8-bit values are unsigned and become (v - 128) * 256,
    // so 255 gives 127 * 256 = 32512. Doubling the rate puts midpoints between frames (500 between
    // 0 and 1000) and repeats the last frame where no next one exists. Halving keeps every second
    // frame without averaging, so 30, 40 and 70, 80 drop out.
    const std::vector<ToneCase> cases = {
        {"8-bit mono", pcmWav(1, 44100, 8, {0, 128, 255}), {-32768, -32768, 0, 0, 32512, 32512}},
        {"16-bit mono", pcmWav(1, 44100, 16, {-5, 32767}), {-5, -5, 32767, 32767}},
        {"16-bit stereo keeps channels apart", pcmWav(2, 44100, 16, {100, -100, 32767, -32768}),
         {100, -100, 32767, -32768}},
        {"8-bit stereo", pcmWav(2, 44100, 8, {255, 0}), {32512, -32768}},
        {"22.05 kHz doubled by interpolation", pcmWav(1, 22050, 16, {0, 1000, 2000}),
         {0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000, 2000, 2000}},
        {"88.2 kHz halved", pcmWav(2, 88200, 16, {10, 20, 30, 40, 50, 60, 70, 80}), {10, 20, 50, 60}},
        {"extensible PCM", riff(extensibleChunks), {1234, 1234}},
        {"padded chunk and trailing bytes", padded, {77, 77}},
        {"partial last frame dropped", riff(partialChunks), {16, 16}},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.name);
        Samples out;
        ASSERT_EQ(decodeBytes(c.file, out), WavStatus::Ok);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(WavReaderTest, OtherRatesKeepTheirDuration)
{
    // Expected frames are frames * 44100 / rate, for example 4800 * 44100 / 48000 = 4410.
    const struct {
        uint32_t rate;
        size_t frames;
        size_t expectedFrames;
    } cases[] = {{48000, 4800, 4410}, {22050, 2205, 4410}, {11025, 100, 400}, {8000, 8000, 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        Samples out;
        // With a constant input every interpolated value must be 300 too, so a read past the last
        // frame is likely to show in out.back().
        ASSERT_EQ(decodeBytes(pcmWav(1, c.rate, 16, std::vector<int>(c.frames, 300)), out), WavStatus::Ok);
        EXPECT_EQ(out.size(), 2 * c.expectedFrames);
        EXPECT_EQ(out.front(), 300);
        EXPECT_EQ(out.back(), 300);
    }
}

TEST(WavReaderTest, RefusesDamagedFiles)
{
    // Four stereo frames are 16 data bytes, which makes 60 bytes in all and a RIFF size of 52.
    const Bytes good = pcmWav(2, 44100, 16, {1, 2, 3, 4, 5, 6, 7, 8});
    // Offsets in `good`: RIFF size 4, fmt size 16, data size 40, data 44.
    auto withSize = [&](size_t at, uint32_t value) {
        Bytes b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // Shortens the file but leaves its size fields alone, so from the first 12 bytes on they
    // promise more than is there.
    auto cut = [&](size_t length) { return Bytes(good.begin(), good.begin() + static_cast<long>(length)); };
    auto withFmt = [](uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
        Bytes chunks;
        putChunk(chunks, "fmt ", fmtBody(tag, channels, rate, bits));
        putChunk(chunks, "data", Bytes(8, 0));
        return riff(chunks);
    };
    Bytes badAlign = good;
    // The low byte of the block alignment; two channels of 16 bits need 4.
    badAlign[32] = 3;
    Bytes shortFmt;
    Bytes fmt14 = fmtBody(1, 1, 44100, 16);
    // Drops the last field, the bits per sample.
    fmt14.resize(14);
    putChunk(shortFmt, "fmt ", fmt14);
    putChunk(shortFmt, "data", Bytes(2, 0));
    Bytes noFmt;
    putChunk(noFmt, "data", Bytes(4, 0));
    Bytes dataFirst;
    putChunk(dataFirst, "data", Bytes(4, 0));
    // Both chunks are present and valid; only their order is at fault, as the samples cannot be
    // interpreted before the format is known.
    putChunk(dataFirst, "fmt ", fmtBody(1, 1, 44100, 16));
    Bytes noData;
    putChunk(noData, "fmt ", fmtBody(1, 1, 44100, 16));
    putChunk(noData, "LIST", Bytes(4, 0));
    Bytes cutHeader;
    putChunk(cutHeader, "fmt ", fmtBody(1, 1, 44100, 16));
    // A chunk id without its size. riff() counts these four bytes, so the outer size is right and
    // only the chunk header is incomplete.
    cutHeader.insert(cutHeader.end(), {'d', 'a', 't', 'a'});
    Bytes notWave = good;
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    Bytes rifx = good;
    rifx[3] = 'X';

    // Each row fixes which status wins. Cutting at 36 leaves a whole format chunk and no data, yet
    // gives BadChunkSize because the RIFF size is checked against the file first. The huge sizes
    // guard the bounds arithmetic: in 32 bits, 20 + 0xFFFFFFFF would wrap to 19 and seem to fit.
    const struct {
        const char* name;
        Bytes file;
        WavStatus expected;
    } cases[] = {
        {"empty", {}, WavStatus::CannotRead},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, WavStatus::NotRiffWave},
        {"RIFX", rifx, WavStatus::NotRiffWave},
        {"RIFF of another form", notWave, WavStatus::NotRiffWave},
        {"header cut short", cut(10), WavStatus::Truncated},
        {"file cut in the data", cut(good.size() - 3), WavStatus::BadChunkSize},
        {"file cut after the format", cut(36), WavStatus::BadChunkSize},
        {"RIFF size past the end", withSize(4, static_cast<uint32_t>(good.size())), WavStatus::BadChunkSize},
        {"RIFF size huge", withSize(4, 0xFFFFFFF0u), WavStatus::BadChunkSize},
        {"fmt size past the end", withSize(16, 1000), WavStatus::BadChunkSize},
        {"fmt size huge", withSize(16, 0xFFFFFFFFu), WavStatus::BadChunkSize},
        {"data size past the end", withSize(40, 42), WavStatus::BadChunkSize},
        {"data size huge", withSize(40, 0xFFFFFFFFu), WavStatus::BadChunkSize},
        {"chunk header cut by the RIFF end", riff(cutHeader), WavStatus::Truncated},
        {"no format chunk", riff(noFmt), WavStatus::MissingFormat},
        {"data before format", riff(dataFirst), WavStatus::MissingFormat},
        {"no data chunk", riff(noData), WavStatus::MissingData},
        {"float samples", withFmt(3, 1, 44100, 32), WavStatus::UnsupportedFormat},
        {"ADPCM", withFmt(2, 1, 44100, 16), WavStatus::UnsupportedFormat},
        {"24-bit", withFmt(1, 1, 44100, 24), WavStatus::UnsupportedFormat},
        {"three channels", withFmt(1, 3, 44100, 16), WavStatus::UnsupportedFormat},
        {"no channels", withFmt(1, 0, 44100, 16), WavStatus::UnsupportedFormat},
        {"rate 0", withFmt(1, 1, 0, 16), WavStatus::UnsupportedFormat},
        {"rate 1 Hz", withFmt(1, 1, 1, 16), WavStatus::UnsupportedFormat},
        {"block alignment wrong", badAlign, WavStatus::UnsupportedFormat},
        {"format chunk too short", riff(shortFmt), WavStatus::UnsupportedFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with old samples, so an empty result proves that a refusal clears the output.
        Samples out{1, 2, 3};
        EXPECT_EQ(decodeBytes(c.file, out), c.expected);
        EXPECT_TRUE(out.empty());
    }
}

TEST(WavReaderTest, ReadsFilesAndLogsRefusalsWithTheirName)
{
    const std::string dir = scratchDir("wavreader");
    const std::string good = writeBytes(dir + "tone.wav", pcmWav(1, 44100, 8, {128, 255}));
    Bytes lying = pcmWav(1, 44100, 16, {1, 2, 3});
    // The header still declares 6 data bytes, but 4 are left.
    lying.resize(lying.size() - 2);
    const std::string bad = writeBytes(dir + "lying.wav", lying);

    Samples out;
    EXPECT_EQ(WavReader::readFile(good, out), WavStatus::Ok);
    EXPECT_EQ(out, (Samples{0, 0, 32512, 32512}));

    // Capturing starts after the good read, so the log holds what the two refusals print.
    testing::internal::CaptureStdout();
    EXPECT_EQ(WavReader::readFile(bad, out), WavStatus::BadChunkSize);
    EXPECT_EQ(WavReader::readFile(dir + "missing.wav", out), WavStatus::CannotRead);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("lying.wav"), std::string::npos) << log;
    EXPECT_NE(log.find("missing.wav"), std::string::npos) << log;
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace sgaudio
