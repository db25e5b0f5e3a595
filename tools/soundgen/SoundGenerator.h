#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Placeholder sounds: each line of a sound list names a WAV file and how to
// make it, so that every effect and track the game plays by name exists and
// is recognisable by ear.
namespace sgtool {

enum class SoundKind { Effect, Music };

struct SoundSpec {
    std::string file;       // relative to the output folder
    SoundKind kind = SoundKind::Effect;
    double seconds = 0.0;   // 0.02 .. 30
    int frequency = 0;      // base pitch in Hz, 40 .. 8000
};

// Parses "file<TAB>effect|music<TAB>seconds<TAB>frequency" lines; blank lines
// and lines starting with '#' are skipped. False with a message naming the
// line on the first bad one.
bool parseSoundList(const std::string& text, std::vector<SoundSpec>& sounds, std::string& error);

// 16-bit mono PCM samples of the sound at the given rate. Effects are one
// falling tone with a short fade in and out; music is a slow loop of three
// notes whose ends meet at zero, so it loops without a click.
std::vector<int16_t> synthesize(const SoundSpec& sound, int sampleRate);

// A complete RIFF/WAVE file of the samples.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples, int sampleRate);

// Writes every sound of the list under the output folder (made as needed),
// each through a temporary file renamed into place.
bool generateSounds(const std::string& listPath, const std::string& outputFolder, std::string& error);

}  // namespace sgtool
