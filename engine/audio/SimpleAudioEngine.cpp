/*
 * Keeps SoundPlayer objects in two tables, music and effects, under the hash of their path, and
 * passes play, stop, pause and volume calls to them. Before openDevice() is called, preload() and
 * playBackgroundMusic() only note what was asked; openDevice() then replays the notes through the
 * same methods. _currentMusicId names the music last started or asked for, so a repeated request
 * does not restart it. The players hold a plain pointer to the mixer and remove their voices from
 * it when destroyed, so the tables must be emptied while it lives.
 */
#include "audio/SimpleAudioEngine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "audio/AudioMixer.h"
#include "audio/SoundPlayer.h"
#include "platform/SGAudioDevice.h"
#include "support/SGFileUtils.h"

namespace sgaudio {

SimpleAudioEngine* SimpleAudioEngine::s_sharedEngine = nullptr;

namespace {
constexpr double kVolumeSlope = -20000.0 / 7.0;
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    if (s_sharedEngine == nullptr) {
        s_sharedEngine = new SimpleAudioEngine();
    }
    return s_sharedEngine;
}

void SimpleAudioEngine::shutdown()
{
    delete s_sharedEngine;
    s_sharedEngine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() : _device(std::make_unique<sg::SGAudioDevice>()) {}

SimpleAudioEngine::~SimpleAudioEngine()
{
    // Destroys the players first, while the mixer and the device whose lock it takes both still
    // exist.
    end();
    // The audio thread reads the mixer: stop it before the mixer goes.
    _device->close();
}

uint32_t SimpleAudioEngine::getClassTypeInfo()
{
    static const uint32_t id = sg::hashSoundPath("SimpleAudioEngine");
    return id;
}

bool SimpleAudioEngine::openDevice()
{
    if (_deviceTried) {
        return hasDevice();
    }
    // Set before the replay below, or preload() and playBackgroundMusic() would note the requests
    // again instead of carrying them out. It also makes a failed open final: the kept requests are
    // dropped and later calls just report no device.
    _deviceTried = true;
    auto mixer = std::make_unique<AudioMixer>([this] { _device->lock(); }, [this] { _device->unlock(); });
    // The callback gets the plain address, which stays valid when ownership moves to _mixer, as
    // the move does not relocate the mixer itself.
    AudioMixer* target = mixer.get();
    std::vector<std::pair<SoundTable*, std::string>> loads = std::move(_keptLoads);
    _keptLoads.clear();
    std::optional<KeptMusic> music = std::move(_keptMusic);
    // A moved-from optional still counts as holding a value, so it is emptied explicitly.
    _keptMusic.reset();
    // Asked for, not started: from now on the music is what plays.
    _currentMusicId = 0;
    if (!_device->open([target](int16_t* out, int frames) { target->mix(out, frames); })) {
        return false;
    }
    // Must be in place before the loads, since preload() hands this pointer to each new player.
    // After a failed open it stays null, and players made later load nothing.
    _mixer = std::move(mixer);
    for (const auto& [table, path] : loads) {
        preload(*table, path.c_str());
    }
    if (music) {
        // Starts only because _currentMusicId was set to 0 above; with the kept id still there the
        // call would return at once.
        playBackgroundMusic(music->path.c_str(), music->loop);
        if (music->paused) {
            pauseBackgroundMusic();
        }
    }
    return true;
}

bool SimpleAudioEngine::hasDevice() const
{
    return _mixer != nullptr;
}

int32_t SimpleAudioEngine::hundredthsOfDecibelFromVolume(float volume)
{
    // NaN counts as silence; anything outside 0..1 is clamped.
    if (!(volume > 0.0f)) {
        return AudioMixer::kMinHundredthsOfDecibel;
    }
    if (volume > 1.0f) {
        volume = 1.0f;
    }
    // A straight line, cut towards zero: 0.5 gives 0.5 * -2857.14 = -1428. However small, a
    // positive volume does not go below -2857, so silence comes only from the first branch.
    return static_cast<int32_t>((1.0 - static_cast<double>(volume)) * kVolumeSlope);
}

void SimpleAudioEngine::preload(SoundTable& table, const char* path)
{
    if (path == nullptr) {
        return;
    }
    const uint32_t id = sg::hashSoundPath(path);
    if (table.count(id) != 0) {
        return;
    }
    if (!_deviceTried) {
        // Compares the table as well as the hash: one path asked for as music and as effect is
        // kept twice, while a repeat for the same table is not.
        const bool kept = std::any_of(_keptLoads.begin(), _keptLoads.end(), [&](const auto& load) {
            return load.first == &table && sg::hashSoundPath(load.second.c_str()) == id;
        });
        if (!kept) {
            _keptLoads.emplace_back(&table, path);
        }
        return;
    }
    auto player = std::make_unique<SoundPlayer>(_mixer.get());
    const std::string fullPath = sg::SGFileUtils::sharedFileUtils()->fullPathForFilename(path);
    player->open(fullPath.c_str(), id);
    // A sound that could not be loaded leaves nothing behind, so a later
    // call tries the file again.
    if (player->isLoaded() && player->getSoundID() == id) {
        table.emplace(id, std::move(player));
    }
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* pszFilePath)
{
    preload(_music, pszFilePath);
}

void SimpleAudioEngine::preloadEffect(const char* pszFilePath)
{
    preload(_effects, pszFilePath);
}

void SimpleAudioEngine::playBackgroundMusic(const char* pszFilePath, bool bLoop)
{
    if (pszFilePath == nullptr) {
        return;
    }
    const uint32_t id = sg::hashSoundPath(pszFilePath);
    // Asking for the current music again changes nothing, not even its looping.
    // stopBackgroundMusic() clears the id, after which the same track starts from the beginning.
    if (id == _currentMusicId) {
        return;
    }
    stopBackgroundMusic(false);
    if (!_deviceTried) {
        _keptMusic = KeptMusic{pszFilePath, bLoop};
        _currentMusicId = id;
        return;
    }
    preloadBackgroundMusic(pszFilePath);
    // If the file did not load, the id stays 0 from the stop above, so the next request tries
    // again.
    if (SoundPlayer* player = findBackgroundMusic(id)) {
        // Volume first, so the first frames are not heard at the old level.
        player->setVolume(_musicVolume);
        player->play(bLoop ? SoundPlayer::kLoopForever : 1);
        _currentMusicId = id;
    }
}

void SimpleAudioEngine::stopBackgroundMusic(bool bReleaseData)
{
    for (auto& entry : _music) {
        entry.second->stop();
    }
    if (bReleaseData) {
        _music.clear();
        // Drops the kept music loads only; effects waiting for the device stay.
        std::erase_if(_keptLoads, [this](const auto& load) { return load.first == &_music; });
    }
    _keptMusic.reset();
    _currentMusicId = 0;
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    for (auto& entry : _music) {
        if (entry.second->isPlaying()) {
            entry.second->pause();
            // resumeBackgroundMusic() finds the paused track by this id.
            _currentMusicId = entry.first;
        }
    }
    if (_keptMusic) {
        _keptMusic->paused = true;
    }
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    if (_keptMusic) {
        _keptMusic->paused = false;
    }
    if (SoundPlayer* player = findBackgroundMusic(_currentMusicId)) {
        player->resume();
    }
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    // Kept even when no music is loaded, because playBackgroundMusic() applies it to the next
    // track.
    _musicVolume = hundredthsOfDecibelFromVolume(volume);
    if (SoundPlayer* player = findBackgroundMusic(_currentMusicId)) {
        player->setVolume(_musicVolume);
    }
}

unsigned int SimpleAudioEngine::playEffect(const char* pszFilePath, bool bLoop)
{
    const uint32_t id = sg::hashSoundPath(pszFilePath);
    preloadEffect(pszFilePath);
    if (SoundPlayer* player = findEffect(id)) {
        player->setVolume(_effectsVolume);
        player->play(bLoop ? SoundPlayer::kLoopForever : 1);
    }
    // Returned whether or not the file loaded; stopEffect() ignores an id that has no player.
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned int nSoundId)
{
    if (SoundPlayer* player = findEffect(nSoundId)) {
        player->stop();
    }
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    _effectsVolume = hundredthsOfDecibelFromVolume(volume);
    // Several effects can sound at once, so all loaded ones change.
    for (auto& entry : _effects) {
        entry.second->setVolume(_effectsVolume);
    }
}

void SimpleAudioEngine::end()
{
    _music.clear();
    _effects.clear();
    _keptLoads.clear();
    _keptMusic.reset();
}

SoundPlayer* SimpleAudioEngine::findBackgroundMusic(uint32_t id) const
{
    const auto it = _music.find(id);
    return it != _music.end() ? it->second.get() : nullptr;
}

SoundPlayer* SimpleAudioEngine::findEffect(uint32_t id) const
{
    const auto it = _effects.find(id);
    return it != _effects.end() ? it->second.get() : nullptr;
}

}  // namespace sgaudio
