#pragma once

#include <cstdint>
#include <functional>

namespace sg {

// The one sound output of the program: 44.1 kHz, 16-bit, stereo. The mix
// function runs on the platform's audio thread with the device locked; code
// on other threads changes what it reads only between lock() and unlock().
class SGAudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Fills `frames` interleaved stereo frames at `out`.
    using MixFunction = std::function<void(int16_t* out, int frames)>;
    // Takes the platform output's place for the whole process while set:
    // open() hands it the mix function, close() an empty one, and nothing of
    // the audio system starts. Tests pull the mix from it on their own
    // thread, with no audio thread and no device's timing. Empty puts the
    // platform's output back.
    using StandIn = std::function<void(MixFunction mix)>;
    static void setStandIn(StandIn standIn);

    SGAudioDevice() = default;
    ~SGAudioDevice();
    SGAudioDevice(const SGAudioDevice&) = delete;
    SGAudioDevice& operator=(const SGAudioDevice&) = delete;

    // False (with a log line) when no output device can be opened; the
    // program then runs silent.
    bool open(MixFunction mix);
    // Stops the audio thread; safe to call when not open.
    void close();
    bool isOpen() const { return _device != 0 || _onStandIn; }

    // No-ops when not open, so callers need not care whether sound exists.
    void lock();
    void unlock();

private:
    static void render(void* self, uint8_t* stream, int length);

    uint32_t _device = 0;
    bool _subsystemStarted = false;
    bool _onStandIn = false;
    MixFunction _mix;
};

// Holds the device lock for a scope.
class SGAudioDeviceLock {
public:
    explicit SGAudioDeviceLock(SGAudioDevice& device) : _device(device) { _device.lock(); }
    ~SGAudioDeviceLock() { _device.unlock(); }
    SGAudioDeviceLock(const SGAudioDeviceLock&) = delete;
    SGAudioDeviceLock& operator=(const SGAudioDeviceLock&) = delete;

private:
    SGAudioDevice& _device;
};

}  // namespace sg
