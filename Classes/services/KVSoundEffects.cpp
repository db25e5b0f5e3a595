/*
 * Maps effect numbers and music tracks to files and passes them to the shared sound engine. The
 * global flags are read at the moment of each request, so setting one here neither stops nor
 * restarts a sound already playing. Effects go through a range check and then the listener, while
 * music goes through playTrack, which uses currentTrack to avoid restarting the same piece.
 */
#include "services/KVSoundEffects.h"

#include <string>
#include <utility>

#include "audio/SimpleAudioEngine.h"

bool effectsOff = false;
bool musicOff = false;
int currentTrack = 0;
float musicVolume = 1.0f;
float effectsVolume = 1.0f;

namespace {

std::function<void(int, bool)>& effectListener()
{
    static std::function<void(int, bool)> listener;
    return listener;
}

bool inRange(int n)
{
    return n >= kFirstSoundEffect && n <= kLastSoundEffect;
}

// Ids must differ from one another and from 0, because currentTrack holds the id of the playing
// track and 0 means none.
struct Track {
    int id;
    const char* file;
};

constexpr Track kBattle1{1, "sfx_win32/battle_1.wav"};
constexpr Track kBattle2{2, "sfx_win32/battle_2.wav"};
constexpr Track kMap{3, "sfx_win32/map.wav"};
constexpr Track kTitle{4, "sfx_win32/title.wav"};
constexpr Track kGameOver{5, "sfx_win32/gameover.wav"};
constexpr Track kMap2{6, "sfx_win32/map_2.wav"};
constexpr Track kBattle3{7, "sfx_win32/battle_3.wav"};

// Asking again for the track that plays leaves it playing where it is.
void playTrack(const Track& track)
{
    // Code that stops the music elsewhere has to set currentTrack back to 0, or asking for the
    // same track again returns here in silence. While muted, currentTrack keeps its old value.
    if (musicOff || currentTrack == track.id) {
        return;
    }
    sgaudio::SimpleAudioEngine* engine = sgaudio::SimpleAudioEngine::sharedEngine();
    engine->playBackgroundMusic(track.file, true);
    // Applied on each track start, so a changed musicVolume reaches the next track without further
    // calls.
    engine->setBackgroundMusicVolume(musicVolume);
    currentTrack = track.id;
}

}  // namespace

const char* soundEffectFile(int n)
{
    // One slot per effect, filled on first use; the texts live as long as the
    // process.
    static std::string files[kLastSoundEffect + 1];
    const int index = inRange(n) ? n : 0;
    std::string& file = files[index];
    // An in-range slot is written once and then left alone, so pointers handed out earlier stay
    // valid; effect 7 gives "sfx_win32/sfx_7.wav".
    if (file.empty()) {
        file = "sfx_win32/sfx_" + std::to_string(n) + ".wav";
    }
    return file.c_str();
}

unsigned int playSoundEffect(int n, bool loop)
{
    if (effectsOff || !inRange(n)) {
        return 0;
    }
    // Reached only after the mute and range checks, so a muted effect is not reported.
    if (effectListener()) {
        effectListener()(n, loop);
    }
    return sgaudio::SimpleAudioEngine::sharedEngine()->playEffect(soundEffectFile(n), loop);
}

void preloadSoundEffect(int n)
{
    if (effectsOff || !inRange(n)) {
        return;
    }
    sgaudio::SimpleAudioEngine::sharedEngine()->preloadEffect(soundEffectFile(n));
}

void preloadLoadingSoundEffects()
{
    // Each number passes the checks of preloadSoundEffect, so nothing is loaded while effects are
    // muted.
    for (int n : {1, 24, 5, 3, 10, 13, 20, 11, 12, 34, 36, 73, 74, 78, 18}) {
        preloadSoundEffect(n);
    }
}

void playSoundEffect1()
{
    playSoundEffect(1, false);
}

void playSoundEffect15()
{
    playSoundEffect(15, false);
}

void playSoundEffect27()
{
    playSoundEffect(27, false);
}

void playSoundEffect38()
{
    playSoundEffect(38, false);
}

void playBattleMusic1()
{
    playTrack(kBattle1);
}

void playBattleMusic2()
{
    playTrack(kBattle2);
}

void playMapMusic()
{
    playTrack(kMap);
}

void playTitleMusic()
{
    playTrack(kTitle);
}

void playGameOverMusic()
{
    playTrack(kGameOver);
}

void playMap2Music()
{
    playTrack(kMap2);
}

void playBattleMusic3()
{
    playTrack(kBattle3);
}

void preloadMusicTracks()
{
    sgaudio::SimpleAudioEngine* engine = sgaudio::SimpleAudioEngine::sharedEngine();
    // Runs whatever musicOff says. A track added above must be listed here too to be preloaded.
    for (const Track* track : {&kBattle1, &kBattle2, &kMap, &kTitle, &kGameOver, &kMap2, &kBattle3}) {
        engine->preloadBackgroundMusic(track->file);
    }
}

void setSoundEffectListener(std::function<void(int, bool)> listener)
{
    effectListener() = std::move(listener);
}
