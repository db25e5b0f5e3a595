/*
 * Turns a tab-separated list of sounds into 16-bit mono WAV files of synthesized sine tones. The
 * whole list is parsed and checked before the first file is written, so a bad line stops the run
 * with no output. Each entry then passes through synthesis and WAV encoding in memory, and the
 * bytes reach the disk under a temporary name that is renamed at the end. The same sample rate
 * must go to synthesis and encoding, or pitch and length would be wrong on playback.
 */
#include "SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sgtool {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Empty fields between tabs are kept, but getline yields nothing after a final tab, so "a\tb\t"
// gives two fields.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

bool safeRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    // Comparing whole path components refuses "../a.wav" but still accepts a name such as
    // "a..b.wav".
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") {
            return false;
        }
    }
    // The length test refuses a bare ".wav" and keeps the subtraction from wrapping around.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0;
}

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

}  // namespace

// Appends to sounds and stops at the first bad line, so entries parsed before it stay in the
// vector on failure.
bool parseSoundList(const std::string& text, std::vector<SoundSpec>& sounds, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto fields = splitTabs(line);
        auto fail = [&](const char* why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (fields.size() != 4) {
            return fail("expected file, kind, seconds and frequency separated by tabs");
        }
        SoundSpec spec;
        spec.file = fields[0];
        if (!safeRelativePath(spec.file)) {
            return fail("the file must be a relative .wav path inside the output folder");
        }
        if (fields[1] == "effect") {
            spec.kind = SoundKind::Effect;
        } else if (fields[1] == "music") {
            spec.kind = SoundKind::Music;
        } else {
            return fail("the kind must be effect or music");
        }
        char* end = nullptr;
        spec.seconds = std::strtod(fields[2].c_str(), &end);
        // An end pointer still at the start means no number, and one short of the terminator means
        // trailing text. The range is tested in negated form so that NaN, which fails every
        // comparison, is refused too.
        if (end == fields[2].c_str() || *end != '\0' || !(spec.seconds >= 0.02 && spec.seconds <= 30.0)) {
            return fail("seconds must be a number from 0.02 to 30");
        }
        const long frequency = std::strtol(fields[3].c_str(), &end, 10);
        // strtol clamps overflowing input to the limits of long, which this range refuses, so the
        // later cast to int cannot lose digits.
        if (end == fields[3].c_str() || *end != '\0' || frequency < 40 || frequency > 8000) {
            return fail("frequency must be a whole number of Hz from 40 to 8000");
        }
        spec.frequency = static_cast<int>(frequency);
        sounds.push_back(spec);
    }
    return true;
}

std::vector<int16_t> synthesize(const SoundSpec& sound, int sampleRate)
{
    const size_t count = static_cast<size_t>(std::lround(sound.seconds * sampleRate));
    std::vector<int16_t> samples(count);
    // Fades last 10 ms, or a quarter of a short sound, so the two never overlap. At 22050 Hz, 0.02
    // s is 441 samples and fades over 110.25 rather than 220.5.
    const double fade = std::min(0.01 * sampleRate, count / 4.0);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        double frequency = sound.frequency;
        double amplitude = 0.35;
        if (sound.kind == SoundKind::Effect) {
            frequency *= 1.0 - 0.4 * t;  // a falling blip
        } else {
            static const double kSteps[3] = {1.0, 1.25, 1.5};
            // Each third of the sound holds one pitch: 440 Hz gives 440, 550, then 660.
            frequency *= kSteps[std::min<size_t>(2, static_cast<size_t>(t * 3))];
            amplitude = 0.2;
        }
        // Adding up the phase step by step keeps the wave continuous when the frequency changes;
        // computing it from the time alone would cause jumps heard as clicks.
        phase += 2.0 * kPi * frequency / sampleRate;
        double envelope = 1.0;
        if (i < fade) {
            envelope = i / fade;
        } else if (count - i < fade) {
            envelope = (count - i) / fade;
        }
        // The amplitude of at most 0.35 keeps peaks near 11468, well inside the 16-bit range.
        samples[i] = static_cast<int16_t>(std::lround(32767.0 * amplitude * envelope * std::sin(phase)));
    }
    if (!samples.empty()) {
        samples.front() = 0;
        // The fade-out ends one step above zero, since count - i is 1 at the last sample, so
        // silence is set explicitly.
        samples.back() = 0;
    }
    return samples;
}

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the 8 bytes of its own tag and size field: 44 header bytes minus 8.
    // For 441 samples, the data is 882 bytes and this field is 918.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame, then bits per sample; all three follow from one
    // 16-bit channel and must change together.
    put32(out, static_cast<uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (int16_t s : samples) {
        put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

bool generateSounds(const std::string& listPath, const std::string& outputFolder, std::string& error)
{
    std::ifstream in(listPath, std::ios::binary);
    if (!in) {
        error = "cannot read " + listPath;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<SoundSpec> sounds;
    if (!parseSoundList(text.str(), sounds, error)) {
        error = listPath + ": " + error;
        return false;
    }
    constexpr int kRate = 22050;
    for (const auto& sound : sounds) {
        const std::filesystem::path target = std::filesystem::path(outputFolder) / sound.file;
        std::error_code ec;
        // The error code is not tested here; if the folder is missing, opening the file below
        // fails and reports it.
        std::filesystem::create_directories(target.parent_path(), ec);
        const auto bytes = encodeWav(synthesize(sound, kRate), kRate);
        const std::filesystem::path part = target.string() + ".part";
        {
            // The inner scope closes the stream before the rename, which some platforms refuse for
            // an open file.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                error = "cannot write " + part.string();
                return false;
            }
        }
        // Replaces an existing target, so the final name never shows a half-written file. Sounds
        // finished before a failure stay on disk.
        std::filesystem::rename(part, target, ec);
        if (ec) {
            error = "cannot rename " + part.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace sgtool
