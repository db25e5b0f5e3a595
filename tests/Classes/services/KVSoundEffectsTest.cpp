/*
 * Checks the sound calls by what they leave behind: the effect numbers handed to a listener and
 * the shared currentTrack. The fixture's listener writes into played, so an effect that was
 * refused shows up as an empty list. The mute flags and the track number are globals that outlive
 * a test, so they are reset both before and after each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "services/KVSoundEffects.h"
#include "audio/SimpleAudioEngine.h"

namespace {

// Sound state put back after each test; the device is SDL's silent one.
class KVSoundEffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last argument replaces a driver already set in the environment, and it has to be in
        // place before the first sound call opens the device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        effectsOff = false;
        musicOff = false;
        currentTrack = 0;
        // The sign carries the loop flag, so effect 5 looped is recorded as -5. Playable numbers
        // start at 1, so the two forms can't collide.
        setSoundEffectListener([this](int n, bool loop) { played.push_back(loop ? -n : n); });
    }
    void TearDown() override
    {
        // The listener holds a pointer to this fixture, so it is dropped before the fixture is
        // destroyed.
        setSoundEffectListener({});
        effectsOff = false;
        musicOff = false;
        currentTrack = 0;
        sgaudio::SimpleAudioEngine::shutdown();
    }

    std::vector<int> played;  // negative for looping effects
};

TEST_F(KVSoundEffectsTest, EffectsOutsideTheRangeOrMutedPlayNothing)
{
    struct Case {
        int n;
        bool muted;
        bool plays;
    };
    // 0 and 95 lie just outside the range, 1 and 94 just inside it. 20 would play but for the
    // mute.
    const Case cases[] = {{0, false, false}, {95, false, false}, {-3, false, false},
                          {1, false, true},  {94, false, true},  {20, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        played.clear();
        effectsOff = c.muted;
        const unsigned int id = playSoundEffect(c.n, false);
        if (c.plays) {
            EXPECT_EQ(played, std::vector<int>{c.n});
        } else {
            EXPECT_EQ(id, 0u);
            EXPECT_TRUE(played.empty());
        }
    }
}

TEST_F(KVSoundEffectsTest, FilesAreNumberedWithoutLeadingZeros)
{
    EXPECT_STREQ(soundEffectFile(1), "sfx_win32/sfx_1.wav");
    EXPECT_STREQ(soundEffectFile(94), "sfx_win32/sfx_94.wav");
    EXPECT_STREQ(soundEffectFile(7), "sfx_win32/sfx_7.wav");
}

TEST_F(KVSoundEffectsTest, FixedFormsPlayTheirEffectOnce)
{
    playSoundEffect1();
    playSoundEffect15();
    playSoundEffect27();
    playSoundEffect38();
    playSoundEffect(5, true);
    EXPECT_EQ(played, (std::vector<int>{1, 15, 27, 38, -5}));
}

TEST_F(KVSoundEffectsTest, TracksStartOnceAndHonourTheMusicFlag)
{
    struct Case {
        void (*play)();
        int track;
    };
    const Case cases[] = {{playBattleMusic1, 1}, {playBattleMusic2, 2}, {playMapMusic, 3},    {playTitleMusic, 4},
                          {playGameOverMusic, 5}, {playMap2Music, 6},   {playBattleMusic3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        c.play();
        EXPECT_EQ(currentTrack, c.track);
    }

    // The table's last row left track 7, so a title track that started in spite of the flag would
    // show as 4.
    musicOff = true;
    playTitleMusic();
    EXPECT_EQ(currentTrack, 7) << "muted music changes nothing";

    // Switched off and on again as the options hosts do: the track restarts.
    currentTrack = 0;
    musicOff = false;
    playTitleMusic();
    EXPECT_EQ(currentTrack, 4);
    playTitleMusic();
    EXPECT_EQ(currentTrack, 4);
}

TEST_F(KVSoundEffectsTest, PreloadingWorksWithoutTheFilesAndPlaysNothing)
{
    preloadLoadingSoundEffects();
    preloadSoundEffect(0);
    preloadMusicTracks();
    effectsOff = true;
    preloadSoundEffect(3);
    EXPECT_TRUE(played.empty());
}

}  // namespace
