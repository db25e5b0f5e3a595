/*
 * Tests SoundPlayer, which loads a WAV file into a voice of an AudioMixer and adds repeat counts
 * and a pause that can be repeated. The fixture writes an eight-frame tone and a damaged file, and
 * its mixer is pulled by hand, so a test can stop at an exact frame. Players are locals of the
 * tests and hold a pointer to the fixture's mixer, which outlives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioMixer.h"
#include "audio/SoundPlayer.h"

namespace sgaudio {
namespace {

using namespace sgaudio::test;

class SoundPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string dir = scratchDir("soundplayer");
        tonePath = writeBytes(dir + "tone.wav", constantWav(8, 1000));
        // Six bytes, so the file ends in the middle of the RIFF size field.
        brokenPath = writeBytes(dir + "broken.wav", Bytes{'R', 'I', 'F', 'F', 1, 2});
    }

    // Output frames mixed now, left channel.
    std::vector<int> mixLeft(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(2 * frames));
        mixer.mix(out.data(), frames);
        std::vector<int> left;
        for (int i = 0; i < frames; ++i) {
            left.push_back(out[static_cast<size_t>(2 * i)]);
        }
        return left;
    }

    AudioMixer mixer;
    std::string tonePath;
    std::string brokenPath;
};

TEST_F(SoundPlayerTest, OpensAFileIntoOneVoiceAndClosesIt)
{
    SoundPlayer player(&mixer);
    player.open(tonePath.c_str(), 42);
    EXPECT_TRUE(player.isLoaded());
    EXPECT_EQ(player.getSoundID(), 42u);
    EXPECT_FALSE(player.isPlaying());
    // Opening adds the voice at once, though it stays silent until play.
    EXPECT_EQ(mixer.voiceCount(), 1u);
    player.close();
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(SoundPlayerTest, NothingLoadsWithoutAMixerOrFromABadFile)
{
    // A null mixer stands for an engine without a device: even a good file must not load, and
    // calls on the player must do nothing.
    SoundPlayer noDevice(nullptr);
    noDevice.open(tonePath.c_str(), 42);
    noDevice.play(1);
    EXPECT_FALSE(noDevice.isLoaded());
    EXPECT_EQ(noDevice.getSoundID(), 0u);
    EXPECT_FALSE(noDevice.isPlaying());

    for (const std::string& path : {brokenPath, tonePath + ".missing"}) {
        SCOPED_TRACE(path);
        SoundPlayer player(&mixer);
        player.open(path.c_str(), 7);
        EXPECT_FALSE(player.isLoaded());
        EXPECT_EQ(player.getSoundID(), 0u);
    }
    // A failed open must not leave a voice behind in the mixer.
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(SoundPlayerTest, PlayOnceOrLoopByRepeatCount)
{
    // Counts 0 and 1 both play the eight frames once and then fall silent; 2 carries on past the
    // eighth frame, as kLoopForever does.
    const struct {
        uint32_t times;
        std::vector<int> expected;
    } cases[] = {
        {0, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 0, 0}},
        {1, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 0, 0}},
        {2, std::vector<int>(10, 1000)},
        {SoundPlayer::kLoopForever, std::vector<int>(10, 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        // The player goes at the end of each round and must take its voice with it: if the looping
        // voice of count 2 stayed, the next case would read 2000 instead of 1000.
        SoundPlayer player(&mixer);
        player.open(tonePath.c_str(), 1);
        player.play(c.times);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_EQ(player.getRepeatCount(), c.times);
        EXPECT_EQ(mixLeft(10), c.expected);
    }
}

TEST_F(SoundPlayerTest, PausedAtTheFirstFrameResumes)
{
    SoundPlayer player(&mixer);
    player.open(tonePath.c_str(), 1);
    player.play(SoundPlayer::kLoopForever);
    player.pause();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(mixLeft(2), (std::vector<int>{0, 0}));
    player.resume();
    // Twelve frames go past the tone's eight. resume takes no loop flag, so the player has to
    // remember that it was looping.
    EXPECT_EQ(mixLeft(12), std::vector<int>(12, 1000)) << "resumed and still looping";
}

TEST_F(SoundPlayerTest, PausingTwiceStillResumes)
{
    SoundPlayer player(&mixer);
    player.open(tonePath.c_str(), 1);
    player.play(1);
    mixLeft(3);
    player.pause();
    player.pause();
    EXPECT_TRUE(player.isPlaying());
    player.resume();
    // Three of the eight frames were heard before the pause, so five remain and the sixth is
    // silence.
    EXPECT_EQ(mixLeft(6), (std::vector<int>{1000, 1000, 1000, 1000, 1000, 0}));
}

TEST_F(SoundPlayerTest, ASoundThatEndedOrStoppedDoesNotResume)
{
    SoundPlayer ended(&mixer);
    ended.open(tonePath.c_str(), 1);
    ended.play(1);
    mixLeft(10);
    // Ten frames have run past the end, so this pause finds nothing sounding and must not mark the
    // sound as one to resume.
    ended.pause();
    EXPECT_FALSE(ended.isPlaying());
    ended.resume();
    EXPECT_EQ(mixLeft(2), (std::vector<int>{0, 0}));

    SoundPlayer stopped(&mixer);
    stopped.open(tonePath.c_str(), 2);
    stopped.play(SoundPlayer::kLoopForever);
    stopped.stop();
    EXPECT_FALSE(stopped.isPlaying());
    stopped.resume();
    // `ended` still has its voice in the same mixer, so the silence here covers both players.
    EXPECT_EQ(mixLeft(2), (std::vector<int>{0, 0}));
}

TEST_F(SoundPlayerTest, VolumeReachesTheVoice)
{
    SoundPlayer player(&mixer);
    player.open(tonePath.c_str(), 1);
    // Set before play, which must not reset it: -2000 is a gain of 0.1, so 1000 becomes 100.
    player.setVolume(-2000);
    player.play(1);
    EXPECT_EQ(mixLeft(1), (std::vector<int>{100}));
}

}  // namespace
}  // namespace sgaudio
