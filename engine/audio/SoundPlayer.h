#pragma once

#include <cstdint>

namespace sgaudio {

class AudioMixer;

// One loaded WAV file and the mixer voice that plays it. Playing it again
// restarts it: a sound never overlaps itself.
class SoundPlayer {
public:
    // Passed to play() for a sound that loops until stopped.
    static constexpr uint32_t kLoopForever = 0xFFFFFFFFu;

    // Without a mixer (no sound device) nothing ever loads.
    explicit SoundPlayer(AudioMixer* mixer);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Loads the file; on success the sound id becomes `id`.
    void open(const char* fullPath, uint32_t id);
    // From the start; loops when times is 2 or more.
    void play(uint32_t times);
    void stop();
    void pause();
    void resume();
    void setVolume(int32_t hundredthsOfDecibel);
    void close();

    uint32_t getSoundID() const { return _soundId; }
    bool isPlaying() const { return _playing; }
    bool isLoaded() const { return _voice != 0; }
    uint32_t getRepeatCount() const { return _repeatCount; }

private:
    AudioMixer* _mixer;
    uint32_t _voice = 0;  // the mixer's handle; 0 when nothing is loaded
    uint32_t _soundId = 0;
    uint32_t _repeatCount = 0;
    bool _playing = false;
    bool _paused = false;  // paused while sounding: resume goes on
};

}  // namespace sgaudio
