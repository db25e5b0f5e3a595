#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "support/SGTypeInfo.h"

namespace sg {
class SGAudioDevice;
}

namespace sgaudio {

using TypeInfo = sg::TypeInfo;

class AudioMixer;
class SoundPlayer;

// Background music and sound effects from WAV files, each read whole once
// and played from memory. Sounds are named by the case-blind hash of the
// path the caller gives. Without a sound device every call still works and
// answers as usual; nothing is heard.
class SimpleAudioEngine final : public TypeInfo {
public:
    static SimpleAudioEngine* sharedEngine();
    // Closes every sound and the device and destroys the instance; call it
    // before the platform layer shuts down. A later sharedEngine() starts
    // afresh.
    static void shutdown();

    uint32_t getClassTypeInfo() override;

    void preloadBackgroundMusic(const char* pszFilePath);
    void playBackgroundMusic(const char* pszFilePath, bool bLoop = false);
    void stopBackgroundMusic(bool bReleaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // 0 (silent) to 1 (full); values outside are clamped.
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const char* pszFilePath);
    unsigned int playEffect(const char* pszFilePath, bool bLoop = false);
    void stopEffect(unsigned int nSoundId);
    // 0 (silent) to 1 (full); values outside are clamped.
    void setEffectsVolume(float volume);

    // Closes and forgets every sound; the engine stays usable.
    void end();

    // A volume from 0 to 1 in hundredths of a decibel: 1 gives 0, 0 gives
    // -10000 (silence), between them a straight line down to -2857.
    static int32_t hundredthsOfDecibelFromVolume(float volume);

    bool hasDevice() const;
    uint32_t getCurrentMusicId() const { return _currentMusicId; }
    int32_t getBackgroundMusicVolume() const { return _musicVolume; }
    int32_t getEffectsVolume() const { return _effectsVolume; }
    // The loaded sound under the id, or null.
    SoundPlayer* findBackgroundMusic(uint32_t id) const;
    SoundPlayer* findEffect(uint32_t id) const;

private:
    using SoundTable = std::map<uint32_t, std::unique_ptr<SoundPlayer>>;

    SimpleAudioEngine();
    ~SimpleAudioEngine();

    void preload(SoundTable& table, const char* path);

    std::unique_ptr<sg::SGAudioDevice> _device;
    std::unique_ptr<AudioMixer> _mixer;  // null without a device
    SoundTable _music;
    SoundTable _effects;
    uint32_t _currentMusicId = 0;
    int32_t _musicVolume = 0;
    int32_t _effectsVolume = 0;

    static SimpleAudioEngine* s_sharedEngine;
};

}  // namespace sgaudio
