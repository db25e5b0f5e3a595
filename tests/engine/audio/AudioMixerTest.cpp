/*
 * Drives AudioMixer by hand, without an audio device: a test adds voices, starts them, then calls
 * mix on a buffer of interleaved stereo samples and compares the result with exact numbers. The
 * frames asked of mix move a voice along, so the tests need no clock or thread. Ramp sounds show
 * which frame was heard; constant sounds show gain, summing and clipping. The last test gives the
 * mixer counting lock functions to see which calls take the lock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioMixer.h"

namespace sgaudio {
namespace {

using Frames = std::vector<int16_t>;

// A stereo sound whose frame i is (base + i, -(base + i)), so every output
// frame tells which frame of which sound it came from.
AudioMixer::Samples ramp(int frames, int base = 1)
{
    auto samples = std::make_shared<std::vector<int16_t>>();
    for (int i = 0; i < frames; ++i) {
        samples->push_back(static_cast<int16_t>(base + i));
        samples->push_back(static_cast<int16_t>(-(base + i)));
    }
    return samples;
}

AudioMixer::Samples constant(int frames, int16_t value)
{
    return std::make_shared<std::vector<int16_t>>(static_cast<size_t>(2 * frames), value);
}

class AudioMixerTest : public testing::Test {
protected:
    // The left channel of `frames` mixed frames.
    std::vector<int> mixLeft(int frames)
    {
        // The filler 12345 stands out from silence, so a mix that skipped samples or added to what
        // was there would fail where a test expects 0.
        Frames out(static_cast<size_t>(2 * frames), 12345);
        mixer.mix(out.data(), frames);
        std::vector<int> left;
        for (int i = 0; i < frames; ++i) {
            left.push_back(out[static_cast<size_t>(2 * i)]);
        }
        return left;
    }

    AudioMixer mixer;
};

TEST_F(AudioMixerTest, AVoicePlaysItsSoundOnceThenFallsSilent)
{
    const uint32_t voice = mixer.addVoice(ramp(4));
    EXPECT_NE(voice, 0u);
    EXPECT_EQ(mixLeft(2), (std::vector<int>{0, 0})) << "a voice is silent until played";

    mixer.play(voice, false);
    Frames out(12, 1);
    mixer.mix(out.data(), 6);
    EXPECT_EQ(out, (Frames{1, -1, 2, -2, 3, -3, 4, -4, 0, 0, 0, 0}));
    EXPECT_FALSE(mixer.isSounding(voice));
}

TEST_F(AudioMixerTest, ASoundEndingAtTheBufferEndIsNoLongerSounding)
{
    const uint32_t voice = mixer.addVoice(ramp(4));
    mixer.play(voice, false);
    // Exactly the sound's four frames: the voice must count as finished in the call that uses up
    // its last frame, not in the next one.
    mixLeft(4);
    EXPECT_FALSE(mixer.isSounding(voice));
    EXPECT_FALSE(mixer.pause(voice)) << "pausing a finished sound reports it was not sounding";
}

TEST_F(AudioMixerTest, PlayingAgainRestartsFromTheBeginning)
{
    const uint32_t voice = mixer.addVoice(ramp(10));
    mixer.play(voice, false);
    EXPECT_EQ(mixLeft(3), (std::vector<int>{1, 2, 3}));
    mixer.play(voice, false);
    EXPECT_EQ(mixer.position(voice), 0u);
    EXPECT_EQ(mixLeft(3), (std::vector<int>{1, 2, 3}));
}

TEST_F(AudioMixerTest, ALoopingVoiceWrapsAroundAcrossMixCalls)
{
    const uint32_t voice = mixer.addVoice(ramp(3));
    mixer.play(voice, true);
    EXPECT_EQ(mixLeft(5), (std::vector<int>{1, 2, 3, 1, 2}));
    // Five frames of a three-frame loop stop at frame index 2, so this call must begin with 3
    // before it wraps to 1.
    EXPECT_EQ(mixLeft(4), (std::vector<int>{3, 1, 2, 3}));
    EXPECT_TRUE(mixer.isSounding(voice));
}

TEST_F(AudioMixerTest, LongSoundsMixAcrossInternalChunks)
{
    // One call asks for 1000 frames of a 700-frame ramp, so a frame lost or repeated at an inner
    // seam would shift the values after it. Index 699 must read 700 and index 700 must read 0.
    const uint32_t voice = mixer.addVoice(ramp(700));
    mixer.play(voice, false);
    const std::vector<int> left = mixLeft(1000);
    for (int i = 0; i < 700; ++i) {
        ASSERT_EQ(left[static_cast<size_t>(i)], i + 1) << i;
    }
    for (int i = 700; i < 1000; ++i) {
        ASSERT_EQ(left[static_cast<size_t>(i)], 0) << i;
    }
}

TEST_F(AudioMixerTest, PauseKeepsThePositionAndResumeGoesOn)
{
    const uint32_t voice = mixer.addVoice(ramp(10));
    mixer.play(voice, false);
    mixLeft(4);
    EXPECT_TRUE(mixer.pause(voice));
    EXPECT_EQ(mixLeft(3), (std::vector<int>{0, 0, 0}));
    // The three silent frames mixed while paused do not move the position. Index 4 of the ramp
    // holds 5, the first value heard after resume.
    EXPECT_EQ(mixer.position(voice), 4u);
    mixer.resume(voice, false);
    EXPECT_EQ(mixLeft(3), (std::vector<int>{5, 6, 7}));
}

TEST_F(AudioMixerTest, PauseAtTheFirstFrameStillResumes)
{
    const uint32_t voice = mixer.addVoice(ramp(5));
    mixer.play(voice, true);
    EXPECT_TRUE(mixer.pause(voice)) << "a sound paused before any frame was mixed was sounding";
    EXPECT_EQ(mixer.position(voice), 0u);
    mixer.resume(voice, true);
    EXPECT_EQ(mixLeft(7), (std::vector<int>{1, 2, 3, 4, 5, 1, 2})) << "and keeps looping";
}

TEST_F(AudioMixerTest, StopSilencesAndRemoveForgets)
{
    const uint32_t a = mixer.addVoice(ramp(10));
    const uint32_t b = mixer.addVoice(ramp(10, 100));
    EXPECT_NE(a, b);
    mixer.play(a, true);
    mixer.play(b, true);
    mixer.stop(a);
    EXPECT_FALSE(mixer.isSounding(a));
    EXPECT_EQ(mixLeft(2), (std::vector<int>{100, 101}));
    mixer.removeVoice(b);
    // The stopped voice still counts; removeVoice is what takes a voice out of the mixer.
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_EQ(mixLeft(2), (std::vector<int>{0, 0}));
    // Operations on a handle that is gone do nothing.
    mixer.play(b, false);
    mixer.setVolume(b, -100);
    EXPECT_FALSE(mixer.pause(b));
    EXPECT_FALSE(mixer.isSounding(b));
}

TEST_F(AudioMixerTest, AnEmptySoundNeverSounds)
{
    const uint32_t voice = mixer.addVoice(std::make_shared<std::vector<int16_t>>());
    mixer.play(voice, true);
    EXPECT_EQ(mixLeft(3), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(mixer.isSounding(voice));
}

// The gain is 10^(hundredths / 2000), so -600 gives 10^-0.3 = 0.501187. At -10000 and below it is
// exactly 0 rather than the 0.00001 the formula yields, and values above 0 are held at a gain of
// 1.
TEST(AudioMixerVolumeTest, HundredthsOfADecibelBecomeAClampedGain)
{
    const struct {
        int32_t hundredths;
        float gain;
    } cases[] = {
        {0, 1.0f},          {-600, 0.501187f}, {-2000, 0.1f},  {-4000, 0.01f},   {-9999, 1.0012e-5f},
        {-10000, 0.0f},     {-10001, 0.0f},    {-50000, 0.0f}, {INT32_MIN, 0.0f}, {1, 1.0f},
        {2857, 1.0f},       {INT32_MAX, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hundredths);
        // The tolerance scales with the expected gain, tight enough to tell 1.0012e-5 from 0; the
        // small constant keeps it above zero where the gain is 0.
        EXPECT_NEAR(AudioMixer::gainFromHundredthsOfDecibel(c.hundredths), c.gain, c.gain * 1e-4f + 1e-9f);
    }
}

TEST_F(AudioMixerTest, VolumeScalesTheVoice)
{
    const struct {
        int32_t hundredths;
        int expected;
    } cases[] = {{0, 10000}, {-600, 5012}, {-2000, 1000}, {-10000, 0}, {500, 10000}, {-20000, 0}};
    const uint32_t voice = mixer.addVoice(constant(4, 10000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hundredths);
        mixer.setVolume(voice, c.hundredths);
        // Playing again rewinds the voice, so a four-frame sound is enough for six cases. At -600
        // the sample is 10000 * 0.501187 = 5011.87, which must round to 5012 rather than be cut to
        // 5011.
        mixer.play(voice, false);
        EXPECT_EQ(mixLeft(1), (std::vector<int>{c.expected}));
    }
}

TEST_F(AudioMixerTest, VoicesSumAndClip)
{
    // The case 30000, 30000, -30000 tells one final clip from clipping after each voice: clipping
    // early would give 32767 - 30000 = 2767 instead of 30000.
    const struct {
        int16_t a;
        int16_t b;
        int16_t c;
        int expected;
    } cases[] = {
        {1000, 2000, 0, 3000},          {20000, 20000, 0, 32767},      {-20000, -20000, 0, -32768},
        {30000, 30000, -30000, 30000},  {32767, 32767, 32767, 32767},  {-32768, -32768, -32768, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // A fresh mixer for each case, since voices left from the case before would add to the
        // sum.
        AudioMixer local;
        for (int16_t value : {c.a, c.b, c.c}) {
            local.play(local.addVoice(constant(2, value)), false);
        }
        Frames out(4, 0);
        local.mix(out.data(), 2);
        EXPECT_EQ(out, (Frames(4, static_cast<int16_t>(c.expected))))
            << "the sum is clipped once, whatever order the voices are added in";
    }
}

TEST(AudioMixerLockTest, EveryChangeTakesTheLockAndMixDoesNot)
{
    int depth = 0;
    int taken = 0;
    AudioMixer mixer([&] { ++depth, ++taken; }, [&] { --depth; });
    const uint32_t voice = mixer.addVoice(constant(8, 5));
    mixer.play(voice, false);
    mixer.setVolume(voice, -100);
    mixer.pause(voice);
    mixer.resume(voice, true);
    mixer.stop(voice);
    mixer.removeVoice(voice);
    // Seven calls above change the mixer, so a count of seven means one lock for each, with no
    // nested second lock inside a call. A depth of 0 shows that each lock was released.
    EXPECT_EQ(taken, 7);
    EXPECT_EQ(depth, 0);
    Frames out(4);
    mixer.mix(out.data(), 2);
    EXPECT_EQ(taken, 7) << "the audio thread's callback already holds the device lock";
}

}  // namespace
}  // namespace sgaudio
