#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
//
// The engine is made without its device, which openDevice() opens: the open
// probes the platform's sound system, which takes milliseconds with no sound
// card and far longer on some desktops, and the program does not make its
// first frame wait for it. Until then the sounds asked to be loaded are
// kept and loaded as the device opens, and so is the music asked for (its
// track, whether it loops, a pause), which starts then at the volume last
// asked for; effects played meanwhile are not heard later.
class SimpleAudioEngine final : public TypeInfo {
public:
    // Made on first use, without its device.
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

    // Opens the sound device once; a later call answers as the first did.
    // False (with a log line) when there is none: the engine goes on silent.
    bool openDevice();
    // Whether the device is open: false before openDevice() and without one.
    bool hasDevice() const;
    uint32_t getCurrentMusicId() const { return _currentMusicId; }
    int32_t getBackgroundMusicVolume() const { return _musicVolume; }
    int32_t getEffectsVolume() const { return _effectsVolume; }
    // The loaded sound under the id, or null.
    SoundPlayer* findBackgroundMusic(uint32_t id) const;
    SoundPlayer* findEffect(uint32_t id) const;

private:
    using SoundTable = std::map<uint32_t, std::unique_ptr<SoundPlayer>>;

    // The music asked for before the device opened.
    struct KeptMusic {
        std::string path;
        bool loop = false;
        bool paused = false;
    };

    SimpleAudioEngine();
    ~SimpleAudioEngine();

    void preload(SoundTable& table, const char* path);

    std::unique_ptr<sg::SGAudioDevice> _device;
    bool _deviceTried = false;
    std::unique_ptr<AudioMixer> _mixer;  // null without a device
    // Until the device is tried: the loads asked for, in order, and the music.
    std::vector<std::pair<SoundTable*, std::string>> _keptLoads;
    std::optional<KeptMusic> _keptMusic;
    SoundTable _music;
    SoundTable _effects;
    uint32_t _currentMusicId = 0;
    int32_t _musicVolume = 0;
    int32_t _effectsVolume = 0;

    static SimpleAudioEngine* s_sharedEngine;
};

}  // namespace sgaudio
