#pragma once

#include <functional>

// Sounds by number: effects 1 to 94 ("sfx_win32/sfx_<n>.wav", effect 1 the
// click of every button) and seven looping music tracks, over the engine's
// sound engine. The mute flags and volumes are process-wide values that the
// hosts of the options screen set from the stored options; one thread.
extern bool effectsOff;
extern bool musicOff;
extern int currentTrack;  // id of the track playing, 0 for none
extern float musicVolume;
extern float effectsVolume;

constexpr int kFirstSoundEffect = 1;
constexpr int kLastSoundEffect = 94;

// The sound engine's id of the playing effect, or 0 when nothing was played
// (effects muted, or n outside 1 to 94).
unsigned int playSoundEffect(int n, bool loop);
void preloadSoundEffect(int n);
void preloadLoadingSoundEffects();
void playSoundEffect1();
void playSoundEffect15();
void playSoundEffect27();
void playSoundEffect38();

void playBattleMusic1();
void playBattleMusic2();
void playMapMusic();
void playTitleMusic();
void playGameOverMusic();
void playMap2Music();
void playBattleMusic3();
void preloadMusicTracks();

// The file of effect n ("sfx_win32/sfx_<n>.wav"), without range check.
const char* soundEffectFile(int n);

// Told of every effect handed to the sound engine (number and loop flag);
// an empty function removes the listener. Lets a test or a tool see what a
// screen plays without a sound device.
void setSoundEffectListener(std::function<void(int, bool)> listener);
