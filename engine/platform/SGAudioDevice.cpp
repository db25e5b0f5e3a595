#include "platform/SGAudioDevice.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "director/SGLog.h"

namespace sg {

namespace {
// About 23 ms at 44.1 kHz: short enough for effects to feel immediate.
constexpr Uint16 kBufferFrames = 1024;
constexpr int kBytesPerFrame = SGAudioDevice::kChannels * static_cast<int>(sizeof(int16_t));

SGAudioDevice::StandIn& standInOutput()
{
    static SGAudioDevice::StandIn standIn;
    return standIn;
}
}  // namespace

void SGAudioDevice::setStandIn(StandIn standIn)
{
    standInOutput() = std::move(standIn);
}

SGAudioDevice::~SGAudioDevice()
{
    close();
}

bool SGAudioDevice::open(MixFunction mix)
{
    close();
    if (standInOutput()) {
        _mix = std::move(mix);
        _onStandIn = true;
        standInOutput()(_mix);
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SGLog("audio: no sound, the audio system cannot start: %s", SDL_GetError());
        return false;
    }
    _subsystemStarted = true;
    _mix = std::move(mix);

    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = [](void* self, Uint8* stream, int length) { render(self, stream, length); };
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // mixer always sees exactly this format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        SGLog("audio: no sound, no output device: %s", SDL_GetError());
        // The audio system stays up until close(): shutting it down now waits
        // for its device watcher, which sleeps in tenths of a second, and the
        // start of the program would wait with it.
        _mix = nullptr;
        return false;
    }
    _device = device;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SGAudioDevice::close()
{
    if (_onStandIn) {
        _onStandIn = false;
        if (standInOutput()) {
            standInOutput()(nullptr);
        }
    }
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
    _mix = nullptr;
}

void SGAudioDevice::lock()
{
    if (_device != 0) {
        SDL_LockAudioDevice(_device);
    }
}

void SGAudioDevice::unlock()
{
    if (_device != 0) {
        SDL_UnlockAudioDevice(_device);
    }
}

void SGAudioDevice::render(void* self, uint8_t* stream, int length)
{
    auto* device = static_cast<SGAudioDevice*>(self);
    const int frames = length / kBytesPerFrame;
    if (device->_mix && frames > 0) {
        device->_mix(reinterpret_cast<int16_t*>(stream), frames);
        std::memset(stream + frames * kBytesPerFrame, 0, static_cast<size_t>(length - frames * kBytesPerFrame));
    } else {
        std::memset(stream, 0, static_cast<size_t>(length));
    }
}

}  // namespace sg
