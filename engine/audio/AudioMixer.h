#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace sgaudio {

// Mixes loaded sounds into 16-bit stereo output. Each voice holds one sound
// in the output format and plays it once or looping from its own position.
// mix() runs on the audio thread; every other operation takes the lock given
// at construction, so that the audio thread never sees a voice half-changed.
class AudioMixer {
public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;
    using LockFunction = std::function<void()>;

    // Silence: volumes at or below this are not heard at all.
    static constexpr int32_t kMinHundredthsOfDecibel = -10000;
    static constexpr int32_t kMaxHundredthsOfDecibel = 0;

    AudioMixer() = default;
    AudioMixer(LockFunction lock, LockFunction unlock);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // A new stopped voice at full volume over interleaved stereo samples;
    // the handle is never 0.
    uint32_t addVoice(Samples samples);
    void removeVoice(uint32_t voice);

    // From the start.
    void play(uint32_t voice, bool loop);
    void stop(uint32_t voice);
    // Keeps the position; answers whether the voice was sounding.
    bool pause(uint32_t voice);
    // Goes on from the kept position.
    void resume(uint32_t voice, bool loop);
    void setVolume(uint32_t voice, int32_t hundredthsOfDecibel);

    bool isSounding(uint32_t voice);
    // In frames from the start of the sound.
    size_t position(uint32_t voice);
    size_t voiceCount();

    // Writes `frames` interleaved stereo frames: the sum of all sounding
    // voices, clipped. Called with the lock held (the audio thread's
    // callback holds it already).
    void mix(int16_t* out, int frames);

    // Hundredths of a decibel, clamped to [-10000, 0], as a linear gain;
    // -10000 is silence.
    static float gainFromHundredthsOfDecibel(int32_t hundredthsOfDecibel);

private:
    struct Voice {
        Samples samples;
        size_t position = 0;  // frames
        bool sounding = false;
        bool looping = false;
        float gain = 1.0f;
    };

    class Scope {
    public:
        explicit Scope(AudioMixer& mixer) : _mixer(mixer)
        {
            if (_mixer._lock) {
                _mixer._lock();
            }
        }
        ~Scope()
        {
            if (_mixer._unlock) {
                _mixer._unlock();
            }
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AudioMixer& _mixer;
    };

    Voice* find(uint32_t voice);
    void mixVoice(Voice& voice, int32_t* accumulator, int frames);

    LockFunction _lock;
    LockFunction _unlock;
    std::map<uint32_t, Voice> _voices;
    uint32_t _nextHandle = 1;
};

}  // namespace sgaudio
