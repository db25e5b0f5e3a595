/*
 * Adds the sounding voices into 32-bit sums, chunk by chunk, and clips each sum to 16 bits. Voices
 * are named by handle, and the operations on them hold the lock through a Scope while find() looks
 * the voice up and its fields are read or changed. mix() takes no lock of its own. When a sound
 * runs out, mixVoice() clears its sounding flag, which is how isSounding() and pause() learn of
 * the end.
 */
#include "audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sgaudio {

namespace {
// Frames summed at a time in 32 bits before clipping, so that the result
// does not depend on the order in which voices are added.
constexpr int kChunkFrames = 256;
}  // namespace

AudioMixer::AudioMixer(LockFunction lock, LockFunction unlock) : _lock(std::move(lock)), _unlock(std::move(unlock)) {}

uint32_t AudioMixer::addVoice(Samples samples)
{
    Voice voice;
    // Null samples become an empty sound, since mixVoice() dereferences the pointer unchecked.
    voice.samples = samples ? std::move(samples) : std::make_shared<const std::vector<int16_t>>();
    Scope scope(*this);
    uint32_t handle = _nextHandle++;
    // After the counter wraps round, 0 and handles still in use are passed over.
    while (handle == 0 || _voices.count(handle) != 0) {
        handle = _nextHandle++;
    }
    _voices.emplace(handle, std::move(voice));
    return handle;
}

void AudioMixer::removeVoice(uint32_t voice)
{
    Samples released;
    {
        Scope scope(*this);
        const auto it = _voices.find(voice);
        if (it == _voices.end()) {
            return;
        }
        // Freed after the lock is given back, not while the audio thread waits.
        released = std::move(it->second.samples);
        _voices.erase(it);
    }
}

void AudioMixer::play(uint32_t voice, bool loop)
{
    Scope scope(*this);
    if (Voice* v = find(voice)) {
        v->position = 0;
        v->looping = loop;
        v->sounding = true;
    }
}

void AudioMixer::stop(uint32_t voice)
{
    Scope scope(*this);
    if (Voice* v = find(voice)) {
        v->sounding = false;
    }
}

bool AudioMixer::pause(uint32_t voice)
{
    Scope scope(*this);
    Voice* v = find(voice);
    if (v == nullptr) {
        return false;
    }
    // Read before it is cleared: a voice that ran out during mix() answers false, and
    // SoundPlayer::pause() relies on that to tell an ended sound from a paused one.
    const bool wasSounding = v->sounding;
    v->sounding = false;
    return wasSounding;
}

void AudioMixer::resume(uint32_t voice, bool loop)
{
    Scope scope(*this);
    if (Voice* v = find(voice)) {
        v->looping = loop;
        v->sounding = true;
    }
}

void AudioMixer::setVolume(uint32_t voice, int32_t hundredthsOfDecibel)
{
    // Worked out before the lock is taken, so the audio thread does not wait for the power
    // function.
    const float gain = gainFromHundredthsOfDecibel(hundredthsOfDecibel);
    Scope scope(*this);
    if (Voice* v = find(voice)) {
        v->gain = gain;
    }
}

bool AudioMixer::isSounding(uint32_t voice)
{
    Scope scope(*this);
    const Voice* v = find(voice);
    return v != nullptr && v->sounding;
}

size_t AudioMixer::position(uint32_t voice)
{
    Scope scope(*this);
    const Voice* v = find(voice);
    return v != nullptr ? v->position : 0;
}

size_t AudioMixer::voiceCount()
{
    Scope scope(*this);
    return _voices.size();
}

float AudioMixer::gainFromHundredthsOfDecibel(int32_t hundredthsOfDecibel)
{
    const int32_t clamped = std::clamp(hundredthsOfDecibel, kMinHundredthsOfDecibel, kMaxHundredthsOfDecibel);
    if (clamped == kMinHundredthsOfDecibel) {
        return 0.0f;
    }
    // A factor of ten in gain is 20 decibels, or 2000 hundredths: -2000 gives 0.1. The lowest
    // value would give 0.00001 here, so it is turned into a true 0 above.
    return static_cast<float>(std::pow(10.0, clamped / 2000.0));
}

// The caller must hold the lock for as long as it uses the pointer, because removeVoice() may
// erase the entry.
AudioMixer::Voice* AudioMixer::find(uint32_t voice)
{
    const auto it = _voices.find(voice);
    return it != _voices.end() ? &it->second : nullptr;
}

void AudioMixer::mixVoice(Voice& voice, int32_t* accumulator, int frames)
{
    const std::vector<int16_t>& samples = *voice.samples;
    const size_t length = samples.size() / 2;
    int done = 0;
    // Each pass adds one unbroken run, up to the end of the chunk or of the sound. A looping sound
    // of 100 frames fills 256 in runs of 100, 100 and 56, and the next chunk goes on from frame
    // 56.
    while (done < frames && voice.sounding) {
        if (voice.position >= length) {
            // An empty looping sound has to stop here; its runs would be 0 frames long and the
            // loop would not end.
            if (voice.looping && length > 0) {
                voice.position = 0;
            } else {
                voice.sounding = false;
                break;
            }
        }
        const size_t run = std::min(static_cast<size_t>(frames - done), length - voice.position);
        const int16_t* in = samples.data() + 2 * voice.position;
        int32_t* acc = accumulator + 2 * done;
        if (voice.gain == 1.0f) {
            for (size_t i = 0; i < 2 * run; ++i) {
                acc[i] += in[i];
            }
        } else if (voice.gain > 0.0f) {
            for (size_t i = 0; i < 2 * run; ++i) {
                acc[i] += static_cast<int32_t>(std::lrint(in[i] * voice.gain));
            }
        }
        // Moves on at gain 0 too, so a muted sound keeps its time.
        voice.position += run;
        done += static_cast<int>(run);
    }
    // A sound that ends exactly at a chunk's end stops now, not a chunk later.
    if (voice.sounding && !voice.looping && voice.position >= length) {
        voice.sounding = false;
    }
}

void AudioMixer::mix(int16_t* out, int frames)
{
    int32_t accumulator[2 * kChunkFrames];
    for (int start = 0; start < frames; start += kChunkFrames) {
        const int count = std::min(kChunkFrames, frames - start);
        std::fill(accumulator, accumulator + 2 * count, 0);
        for (auto& entry : _voices) {
            if (entry.second.sounding) {
                mixVoice(entry.second, accumulator, count);
            }
        }
        int16_t* dest = out + 2 * start;
        for (int i = 0; i < 2 * count; ++i) {
            // Clipped after the last voice is in: 30000 + 10000 - 20000 gives 20000, where
            // clipping after each voice would give 12767.
            dest[i] = static_cast<int16_t>(std::clamp(accumulator[i], -32768, 32767));
        }
    }
}

}  // namespace sgaudio
