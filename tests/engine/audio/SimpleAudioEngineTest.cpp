#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <SDL.h>

#include "AudioTestSupport.h"
#include "audio/AudioMixer.h"
#include "audio/SimpleAudioEngine.h"
#include "audio/SoundPlayer.h"
#include "support/SGAudioOutputStandIn.h"
#include "support/SGTestWants.h"
#include "support/SGTypeInfo.h"

namespace sgaudio {
namespace {

using namespace sgaudio::test;

// Chooses the platform's audio driver for one test and puts the
// environment back afterwards.
class AudioDriverGuard {
public:
    // Must be set before SDL's audio starts, because the driver name is read from the environment
    // at that point.
    explicit AudioDriverGuard(const char* driver)
    {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        _had = old != nullptr;
        if (_had) {
            // Copied into a string because the pointer from getenv may become invalid once setenv
            // changes the variable.
            _old = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverGuard()
    {
        // An unset variable is removed again rather than set to an empty string, so later tests
        // find the environment as it was.
        if (_had) {
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // A copy would restore the environment a second time, possibly in the middle of another test.
    AudioDriverGuard(const AudioDriverGuard&) = delete;
    AudioDriverGuard& operator=(const AudioDriverGuard&) = delete;

private:
    bool _had = false;
    std::string _old;
};

// The engine finds players by the hash of their path, so tests work out the expected id with the
// same function.
uint32_t idOf(const std::string& path)
{
    return sg::hashSoundPath(path.c_str());
}

class SimpleAudioEngineTest : public testing::Test {
protected:
    // The guard is a member, so the driver is chosen before SetUp opens the device and put back
    // after TearDown has shut the engine down.
    explicit SimpleAudioEngineTest(const char* driver = "dummy") : _driver(driver) {}

    void SetUp() override
    {
        const std::string dir = scratchDir("engine");
        // One second of sound at 44100 frames a second, long enough to be still playing while a
        // test looks at it.
        toneA = writeBytes(dir + "tone_a.wav", constantWav(44100, 500));
        // Mono, 8-bit and 22050 frames a second, so loading it exercises another format; 2205
        // frames last a tenth of a second.
        toneB = writeBytes(dir + "tone_b.wav", pcmWav(1, 22050, 8, std::vector<int>(2205, 200)));
        // A bare 12-byte header that claims 65535 bytes to follow, with no chunk after it.
        broken = writeBytes(dir + "broken.wav", Bytes{'R', 'I', 'F', 'F', 0xFF, 0xFF, 0, 0, 'W', 'A', 'V', 'E'});
        missing = dir + "missing.wav";
        engine = SimpleAudioEngine::sharedEngine();
        // The result is not asserted here, since one subclass wants the opening to fail and other
        // tests skip themselves when there is no device.
        engine->openDevice();
    }

    void TearDown() override { SimpleAudioEngine::shutdown(); }

    AudioDriverGuard _driver;
    SimpleAudioEngine* engine = nullptr;
    std::string toneA;
    std::string toneB;
    std::string broken;
    std::string missing;
};

class SimpleAudioEngineNoDeviceTest : public SimpleAudioEngineTest {
protected:
    SimpleAudioEngineNoDeviceTest() : SimpleAudioEngineTest("sg-no-such-driver") {}
};

// Reads the fixture's `engine`, so it belongs in test bodies, ahead of steps that expect sounds to
// load.
#define REQUIRE_DEVICE()                                                   \
    if (!engine->hasDevice()) {                                            \
        SG_SKIP_FOR_WANT_OF("the dummy audio driver is not available here"); \
    }

// Between 0 and 1 the cases fit 2857 * (volume - 1) cut toward zero: 0.25 gives -2142.75, so
// -2142. Volume 0 does not follow that line, which would end at -2857; it jumps to -10000, where
// the mixer's gain is exactly 0. Negative values and NaN also give -10000, and values above 1 give
// 0.
TEST(SimpleAudioEngineVolumeTest, VolumeBecomesClampedHundredthsOfADecibel)
{
    const struct {
        float volume;
        int32_t hundredths;
    } cases[] = {
        {1.0f, 0},
        {0.5f, -1428},
        {0.25f, -2142},
        {0.999f, -2},
        {0.001f, -2854},
        {0.0f, -10000},
        {2.0f, 0},
        {-0.5f, -10000},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), -10000},
        {std::nanf(""), -10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(SimpleAudioEngine::hundredthsOfDecibelFromVolume(c.volume), c.hundredths);
    }
}

// The opening has already failed in SetUp. Ids and volumes must still be answered, since callers
// may keep them, while loading and playing do nothing.
TEST_F(SimpleAudioEngineNoDeviceTest, AnswersIdsAndPlaysNothing)
{
    EXPECT_FALSE(engine->hasDevice());
    EXPECT_EQ(engine->getClassTypeInfo(), sg::hashSoundPath("SimpleAudioEngine"));

    EXPECT_EQ(engine->playEffect(toneA.c_str()), idOf(toneA));
    // Paths that differ only in letter case share one id, and the loop flag has no part in it.
    EXPECT_EQ(engine->playEffect("Sounds/Click.WAV", true), engine->playEffect("sounds/click.wav"));
    EXPECT_EQ(engine->playEffect(nullptr), 0u);
    engine->preloadEffect(toneA.c_str());
    EXPECT_EQ(engine->findEffect(idOf(toneA)), nullptr);

    engine->preloadBackgroundMusic(toneA.c_str());
    engine->playBackgroundMusic(toneA.c_str(), true);
    engine->playBackgroundMusic(nullptr, true);
    EXPECT_EQ(engine->findBackgroundMusic(idOf(toneA)), nullptr);
    // Once the opening has failed, a track asked for does not become the current one.
    EXPECT_EQ(engine->getCurrentMusicId(), 0u);
    engine->pauseBackgroundMusic();
    engine->resumeBackgroundMusic();
    engine->setBackgroundMusicVolume(0.5f);
    engine->setEffectsVolume(3.0f);
    engine->stopEffect(idOf(toneA));
    engine->stopBackgroundMusic(true);
    engine->end();
    // Volumes are stored without a device too: 0.5 becomes -1428, and 3.0 is held at full volume,
    // 0.
    EXPECT_EQ(engine->getBackgroundMusicVolume(), -1428);
    EXPECT_EQ(engine->getEffectsVolume(), 0);
}

TEST_F(SimpleAudioEngineTest, PreloadLoadsOnceAndEndUnloads)
{
    REQUIRE_DEVICE();
    engine->preloadEffect(toneA.c_str());
    SoundPlayer* effect = engine->findEffect(idOf(toneA));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isLoaded());
    EXPECT_EQ(effect->getSoundID(), idOf(toneA));

    engine->preloadEffect(toneA.c_str());
    // The same pointer shows that the player was kept; a second load would have replaced it or
    // added a voice.
    EXPECT_EQ(engine->findEffect(idOf(toneA)), effect) << "an id already loaded is not loaded again";
    EXPECT_EQ(engine->playEffect(toneA.c_str()), idOf(toneA));
    EXPECT_EQ(engine->findEffect(idOf(toneA)), effect);

    // Music and effects are separate tables, even for the same file.
    engine->preloadBackgroundMusic(toneA.c_str());
    ASSERT_NE(engine->findBackgroundMusic(idOf(toneA)), nullptr);
    EXPECT_NE(engine->findBackgroundMusic(idOf(toneA)), effect);

    engine->playBackgroundMusic(toneB.c_str(), true);
    // Read before end, which unloads the players but must leave this id alone.
    const uint32_t current = engine->getCurrentMusicId();
    EXPECT_EQ(current, idOf(toneB));
    engine->end();
    EXPECT_EQ(engine->findEffect(idOf(toneA)), nullptr);
    EXPECT_EQ(engine->findBackgroundMusic(idOf(toneA)), nullptr);
    EXPECT_EQ(engine->findBackgroundMusic(idOf(toneB)), nullptr);
    EXPECT_EQ(engine->getCurrentMusicId(), current) << "end leaves the current music id";

    engine->preloadEffect(toneA.c_str());
    EXPECT_NE(engine->findEffect(idOf(toneA)), nullptr) << "usable again after end";
}

TEST_F(SimpleAudioEngineTest, UnloadableFilesLeaveNothingBehind)
{
    REQUIRE_DEVICE();
    for (const std::string& path : {missing, broken, std::string()}) {
        SCOPED_TRACE(path);
        // The id comes from the path alone, so a file that fails to load still gets one. No player
        // may stay in the tables, and the failed track must not become current.
        EXPECT_EQ(engine->playEffect(path.c_str()), idOf(path));
        EXPECT_EQ(engine->findEffect(idOf(path)), nullptr);
        engine->playBackgroundMusic(path.c_str());
        EXPECT_EQ(engine->findBackgroundMusic(idOf(path)), nullptr);
        EXPECT_EQ(engine->getCurrentMusicId(), 0u);
    }
}

TEST_F(SimpleAudioEngineTest, EffectsPlayLoopStopAndTakeTheVolume)
{
    REQUIRE_DEVICE();
    // Set before the effect is loaded, so the volume has to be kept by the engine and not just by
    // players that exist.
    engine->setEffectsVolume(0.5f);
    EXPECT_EQ(engine->playEffect(toneB.c_str(), true), idOf(toneB));
    SoundPlayer* effect = engine->findEffect(idOf(toneB));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->getRepeatCount(), SoundPlayer::kLoopForever);

    // The loop flag is off by default, so the same player goes from looping to a repeat count of
    // 1.
    engine->playEffect(toneB.c_str());
    EXPECT_EQ(effect->getRepeatCount(), 1u) << "playing again restarts the one sound";

    engine->setEffectsVolume(0.0f);
    EXPECT_EQ(engine->getEffectsVolume(), -10000);
    engine->stopEffect(idOf(toneB));
    EXPECT_FALSE(effect->isPlaying());
    // An id that no loaded effect has; stopping it must do nothing.
    engine->stopEffect(12345);
}

TEST_F(SimpleAudioEngineTest, SameMusicTwiceDoesNotRestartButAfterStopItDoes)
{
    REQUIRE_DEVICE();
    engine->playBackgroundMusic(toneA.c_str(), true);
    SoundPlayer* music = engine->findBackgroundMusic(idOf(toneA));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(engine->getCurrentMusicId(), idOf(toneA));
    // This track is already current, so the whole call is ignored, its loop flag included.
    engine->playBackgroundMusic(toneA.c_str(), false);
    EXPECT_EQ(music->getRepeatCount(), SoundPlayer::kLoopForever) << "the track went on as it was";

    engine->stopBackgroundMusic(false);
    EXPECT_EQ(engine->getCurrentMusicId(), 0u);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(engine->findBackgroundMusic(idOf(toneA)), music) << "stopped, not released";
    // Stopping set the current id to 0, so the same request now counts as a new start and its loop
    // flag is taken.
    engine->playBackgroundMusic(toneA.c_str(), false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->getRepeatCount(), 1u);

    // Another track stops the first.
    engine->playBackgroundMusic(toneB.c_str(), true);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(engine->getCurrentMusicId(), idOf(toneB));

    // Releasing drops the music players that are loaded, not just the current one. `music` must
    // not be used after this, so the lines below look the track up again.
    engine->stopBackgroundMusic(true);
    EXPECT_EQ(engine->findBackgroundMusic(idOf(toneA)), nullptr);
    EXPECT_EQ(engine->findBackgroundMusic(idOf(toneB)), nullptr);
    engine->playBackgroundMusic(toneA.c_str(), true);
    ASSERT_NE(engine->findBackgroundMusic(idOf(toneA)), nullptr) << "loaded again after release";
    EXPECT_TRUE(engine->findBackgroundMusic(idOf(toneA))->isPlaying());
}

TEST_F(SimpleAudioEngineTest, MusicPausedRightAfterStartingResumes)
{
    REQUIRE_DEVICE();
    engine->playBackgroundMusic(toneA.c_str(), true);
    engine->pauseBackgroundMusic();
    SoundPlayer* music = engine->findBackgroundMusic(idOf(toneA));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(engine->getCurrentMusicId(), idOf(toneA));
    // isPlaying stays true while paused: it tells a track that can be resumed from one that ended
    // or was stopped.
    EXPECT_TRUE(music->isPlaying());
    // The second pause finds the track already silent and must not forget that it was playing, or
    // resume would do nothing.
    engine->pauseBackgroundMusic();  // minimised twice
    engine->resumeBackgroundMusic();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->getRepeatCount(), SoundPlayer::kLoopForever);

    engine->setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(engine->getBackgroundMusicVolume(), -2142);
}

TEST_F(SimpleAudioEngineTest, ShutdownAndStartAgain)
{
    engine->playEffect(toneA.c_str(), true);
    SimpleAudioEngine::shutdown();
    engine = SimpleAudioEngine::sharedEngine();
    // The new instance starts with no players and at full volume, and has no device until
    // openDevice is called.
    EXPECT_EQ(engine->findEffect(idOf(toneA)), nullptr);
    EXPECT_EQ(engine->getEffectsVolume(), 0);
    engine->openDevice();
    engine->playEffect(toneA.c_str());
    // Compared with hasDevice instead of asserted, so the test holds with a device and without one
    // and needs no skip.
    EXPECT_EQ(engine->findEffect(idOf(toneA)) != nullptr, engine->hasDevice());
}

// Sounds asked for before the device opens, heard through a stand-in for
// the output: the engine is made without its device.
class SimpleAudioEngineBeforeTheDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string dir = scratchDir("engine-before-device");
        // Both constant, told apart by their level; the short one shows
        // whether it loops.
        longTone = writeBytes(dir + "long.wav", constantWav(44100, 500));
        shortTone = writeBytes(dir + "short.wav", constantWav(kShortFrames, 1000));
        // openDevice is left to each test, because what happens before it is the subject here.
        engine = SimpleAudioEngine::sharedEngine();
    }

    // Some tests have already shut the engine down themselves, so shutdown must bear being called
    // again.
    void TearDown() override { SimpleAudioEngine::shutdown(); }

    // The level a constant sound is heard at, at a volume of 0 to 1.
    static int16_t heard(int level, float volume)
    {
        // Goes through the same two conversions as a played sound. For level 1000 at volume 0.5,
        // -1428 hundredths give a gain of about 0.1932, which rounds to 193.
        const float gain =
            AudioMixer::gainFromHundredthsOfDecibel(SimpleAudioEngine::hundredthsOfDecibelFromVolume(volume));
        return static_cast<int16_t>(std::lrint(static_cast<float>(level) * gain));
    }

    // Ten milliseconds at 44100 frames a second, shorter than the later pull of 1024 frames, so a
    // track that plays once has ended within it.
    static constexpr size_t kShortFrames = 441;

    sgtest::SGAudioOutputStandIn output;
    SimpleAudioEngine* engine = nullptr;
    std::string longTone;
    std::string shortTone;
};

// Each case makes its requests before the device opens, then checks the first samples after
// opening. The engine has to remember the last track, its loop flag, the volume and the pause,
// because nothing can be played yet.
TEST_F(SimpleAudioEngineBeforeTheDeviceTest, TheMusicAskedForStartsAsTheDeviceOpensAtTheVolumeAskedFor)
{
    using Asks = void (*)(SimpleAudioEngine*, const std::string& longTone, const std::string& shortTone);
    // The level also names the track: 1000 is the short tone, 500 the long one. The paths are
    // passed as arguments because only a lambda without captures converts to the plain function
    // pointer `Asks`.
    const struct {
        const char* what;
        Asks asks;
        int level;  // the track heard, 0 for none
        bool loops;
        float volume;
        bool paused = false;  // heard once resumed
    } cases[] = {
        {"a looping track, its volume set after it",
         [](SimpleAudioEngine* e, const std::string&, const std::string& s) {
             e->playBackgroundMusic(s.c_str(), true);
             e->setBackgroundMusicVolume(0.5f);
         },
         1000, true, 0.5f},
        {"a track played once, its volume set before it",
         [](SimpleAudioEngine* e, const std::string&, const std::string& s) {
             e->setBackgroundMusicVolume(0.2f);
             e->playBackgroundMusic(s.c_str(), false);
         },
         1000, false, 0.2f},
        {"the last of two tracks, loaded first, at the last volume",
         [](SimpleAudioEngine* e, const std::string& l, const std::string& s) {
             e->preloadBackgroundMusic(s.c_str());
             e->playBackgroundMusic(l.c_str(), true);
             e->setBackgroundMusicVolume(0.7f);
             e->playBackgroundMusic(s.c_str(), true);
             // The short track is already the one asked for, so this repeat is ignored and the
             // track keeps looping, as it would with the device open.
             e->playBackgroundMusic(s.c_str(), false);
             e->setBackgroundMusicVolume(0.3f);
         },
         1000, true, 0.3f},
        {"a track stopped",
         [](SimpleAudioEngine* e, const std::string&, const std::string& s) {
             e->playBackgroundMusic(s.c_str(), true);
             e->stopBackgroundMusic(false);
         },
         0, false, 1.0f},
        {"a track stopped and released, then another",
         [](SimpleAudioEngine* e, const std::string& l, const std::string& s) {
             e->playBackgroundMusic(s.c_str(), true);
             e->stopBackgroundMusic(true);
             e->playBackgroundMusic(l.c_str(), true);
         },
         500, true, 1.0f},
        {"a track paused and resumed",
         [](SimpleAudioEngine* e, const std::string&, const std::string& s) {
             e->playBackgroundMusic(s.c_str(), true);
             e->pauseBackgroundMusic();
             e->resumeBackgroundMusic();
         },
         1000, true, 1.0f},
        {"a track paused",
         [](SimpleAudioEngine* e, const std::string&, const std::string& s) {
             e->setBackgroundMusicVolume(0.6f);
             e->playBackgroundMusic(s.c_str(), false);
             e->pauseBackgroundMusic();
         },
         1000, false, 0.6f, true},
        {"every sound ended",
         [](SimpleAudioEngine* e, const std::string&, const std::string& s) {
             e->playBackgroundMusic(s.c_str(), true);
             e->end();
         },
         0, false, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round ended with a shutdown, so the engine is fetched anew.
        engine = SimpleAudioEngine::sharedEngine();
        const int opened = output.opens();
        c.asks(engine, longTone, shortTone);
        EXPECT_EQ(output.opens(), opened) << "nothing opened before the device is asked for";
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_FALSE(engine->hasDevice());

        ASSERT_TRUE(engine->openDevice());
        EXPECT_TRUE(engine->hasDevice());
        EXPECT_EQ(output.opens(), opened + 1);
        if (c.paused) {
            // 64 stereo frames are 128 samples. The silence must not use up the track, or the
            // checks after resuming would find its end too early.
            EXPECT_EQ(output.pull(64), std::vector<int16_t>(128, 0)) << "it opens paused";
            engine->resumeBackgroundMusic();
        }
        // Stops one frame short of the short track's 441, so the last sample pulled must still be
        // at full level, whether or not the track loops.
        const std::vector<int16_t> first = output.pull(static_cast<int>(kShortFrames) - 1);
        const std::vector<int16_t> after = output.pull(1024);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(after.empty());
        const int16_t level = heard(c.level, c.volume);
        EXPECT_EQ(first.front(), level);
        EXPECT_EQ(first.back(), level);
        // Just the short track played once can run out here: about 1460 frames are pulled, and the
        // long track has 44100.
        const bool ends = c.level == 1000 && !c.loops;
        EXPECT_EQ(after.back(), ends ? 0 : level) << (c.loops ? "it loops" : "it does not loop");
        const std::string& track = c.level == 500 ? longTone : shortTone;
        SoundPlayer* music = engine->findBackgroundMusic(idOf(track));
        if (c.level != 0) {
            ASSERT_NE(music, nullptr);
            EXPECT_EQ(engine->getCurrentMusicId(), idOf(track));
            EXPECT_EQ(music->getRepeatCount(), c.loops ? SoundPlayer::kLoopForever : 1u);
        } else {
            // After a stop or end the track may be unloaded or loaded but idle; both are accepted.
            EXPECT_TRUE(music == nullptr || !music->isPlaying());
        }

        engine->pauseBackgroundMusic();
        EXPECT_EQ(output.pull(1).front(), 0) << "paused once open as well";
        SimpleAudioEngine::shutdown();
        EXPECT_FALSE(output.isOpen()) << "the device closes with the engine";
    }
}

// An effect belongs to its moment: one played before the device is not
// heard when it opens, though it is loaded then, as are those preloaded.
TEST_F(SimpleAudioEngineBeforeTheDeviceTest, EffectsPlayedBeforeTheDeviceAreNotHeardButAreLoaded)
{
    engine->setEffectsVolume(0.5f);
    EXPECT_EQ(engine->playEffect(shortTone.c_str(), true), idOf(shortTone));
    engine->preloadEffect(longTone.c_str());
    engine->preloadBackgroundMusic(longTone.c_str());
    EXPECT_EQ(engine->findEffect(idOf(shortTone)), nullptr);

    ASSERT_TRUE(engine->openDevice());
    // The looping effect asked for earlier would show up in these 16 frames if it had been kept as
    // music is.
    EXPECT_EQ(output.pull(16), std::vector<int16_t>(32, 0));
    ASSERT_NE(engine->findEffect(idOf(shortTone)), nullptr);
    EXPECT_FALSE(engine->findEffect(idOf(shortTone))->isPlaying());
    EXPECT_NE(engine->findEffect(idOf(longTone)), nullptr);
    EXPECT_NE(engine->findBackgroundMusic(idOf(longTone)), nullptr);
    // Preloaded music is loaded as the device opens but does not become the current track.
    EXPECT_EQ(engine->getCurrentMusicId(), 0u);

    // The volume set before opening must still hold: 500 * 0.1932 = 96.6, heard as 97.
    engine->playEffect(longTone.c_str());
    EXPECT_EQ(output.pull(1).front(), heard(500, 0.5f)) << "played once open, it is heard";
}

// A program that ends before its device was opened does not open it to
// close it.
TEST_F(SimpleAudioEngineBeforeTheDeviceTest, AnEngineGoneBeforeItsDeviceNeverOpensIt)
{
    engine->preloadBackgroundMusic(longTone.c_str());
    engine->playBackgroundMusic(shortTone.c_str(), true);
    engine->preloadEffect(longTone.c_str());
    engine->end();
    SimpleAudioEngine::shutdown();
    EXPECT_EQ(output.opens(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// With no device to open, the music asked for is forgotten as it fails and
// the engine answers as one that never had a device.
TEST_F(SimpleAudioEngineBeforeTheDeviceTest, NoDeviceToOpenLeavesTheEngineSilent)
{
    SimpleAudioEngine::shutdown();
    const AudioDriverGuard driver("sg-no-such-driver");
    sg::SGAudioDevice::setStandIn(nullptr);
    engine = SimpleAudioEngine::sharedEngine();
    engine->preloadEffect(longTone.c_str());
    engine->playBackgroundMusic(shortTone.c_str(), true);
    EXPECT_EQ(engine->getCurrentMusicId(), idOf(shortTone)) << "asked for, as with a device";
    EXPECT_FALSE(engine->openDevice());
    // Asking again after a failure must fail in the same way and leave the state alone.
    EXPECT_FALSE(engine->openDevice());
    EXPECT_FALSE(engine->hasDevice());
    EXPECT_EQ(engine->getCurrentMusicId(), 0u);
    EXPECT_EQ(engine->findBackgroundMusic(idOf(shortTone)), nullptr);
    EXPECT_EQ(engine->findEffect(idOf(longTone)), nullptr);
    engine->playBackgroundMusic(shortTone.c_str(), true);
    // Unlike the request made before opening, this one comes after the failure, so no current id
    // is kept.
    EXPECT_EQ(engine->getCurrentMusicId(), 0u);
    SimpleAudioEngine::shutdown();
    // A failed opening must not leave SDL's audio subsystem running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
}  // namespace
}  // namespace sgaudio
