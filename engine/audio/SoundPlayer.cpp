/*
 * Ties one loaded WAV file to one mixer voice and passes playback calls on to it. While _voice is
 * 0 nothing is loaded, and those calls leave the mixer alone. _playing records what was asked for,
 * so it stays true after a sound runs out, until pause() learns of the end from the mixer or the
 * sound is stopped or closed.
 */
#include "audio/SoundPlayer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioMixer.h"
#include "audio/WavReader.h"

namespace sgaudio {

SoundPlayer::SoundPlayer(AudioMixer* mixer) : _mixer(mixer) {}

SoundPlayer::~SoundPlayer()
{
    close();
}

void SoundPlayer::open(const char* fullPath, uint32_t id)
{
    close();
    // close() leaves the id as it was, so it is cleared here; a failed load then ends with id 0
    // and no voice.
    _soundId = 0;
    if (_mixer == nullptr || fullPath == nullptr) {
        return;
    }
    auto samples = std::make_shared<std::vector<int16_t>>();
    if (WavReader::readFile(fullPath, *samples) != WavStatus::Ok) {
        return;
    }
    _voice = _mixer->addVoice(std::move(samples));
    _soundId = id;
    _playing = false;
}

void SoundPlayer::play(uint32_t times)
{
    if (_voice == 0) {
        return;
    }
    // The count is not kept exactly: 3 loops until stopped.
    _mixer->play(_voice, times >= 2);
    _playing = true;
    _paused = false;
    _repeatCount = times;
}

void SoundPlayer::stop()
{
    if (_voice != 0) {
        _mixer->stop(_voice);
    }
    _playing = false;
    _paused = false;
}

void SoundPlayer::pause()
{
    if (_voice == 0 || _paused) {
        return;
    }
    // A sound that has already ended stays ended on resume; one paused at its
    // very first frame still resumes.
    if (_mixer->pause(_voice)) {
        _paused = true;
    } else {
        _playing = false;
    }
}

void SoundPlayer::resume()
{
    if (_playing && _voice != 0) {
        _mixer->resume(_voice, _repeatCount >= 2);
    }
    _paused = false;
}

void SoundPlayer::setVolume(int32_t hundredthsOfDecibel)
{
    if (_voice != 0) {
        _mixer->setVolume(_voice, hundredthsOfDecibel);
    }
}

void SoundPlayer::close()
{
    if (_voice != 0) {
        _mixer->removeVoice(_voice);
        _voice = 0;
    }
    _playing = false;
    _paused = false;
}

}  // namespace sgaudio
