#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "AudioTestSupport.h"
#include "audio/SimpleAudioEngine.h"
#include "audio/SoundPlayer.h"
#include "support/SGTestWants.h"
#include "support/SGTypeInfo.h"

namespace sgaudio {
namespace {

using namespace sgaudio::test;

// Chooses the platform's audio driver for one test and puts the
// environment back afterwards.
class AudioDriverGuard {
public:
    explicit AudioDriverGuard(const char* driver)
    {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        _had = old != nullptr;
        if (_had) {
            _old = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverGuard()
    {
        if (_had) {
            setenv("SDL_AUDIODRIVER", _old.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    AudioDriverGuard(const AudioDriverGuard&) = delete;
    AudioDriverGuard& operator=(const AudioDriverGuard&) = delete;

private:
    bool _had = false;
    std::string _old;
};

uint32_t idOf(const std::string& path)
{
    return sg::hashSoundPath(path.c_str());
}

class SimpleAudioEngineTest : public testing::Test {
protected:
    explicit SimpleAudioEngineTest(const char* driver = "dummy") : _driver(driver) {}

    void SetUp() override
    {
        const std::string dir = scratchDir("engine");
        toneA = writeBytes(dir + "tone_a.wav", constantWav(44100, 500));
        toneB = writeBytes(dir + "tone_b.wav", pcmWav(1, 22050, 8, std::vector<int>(2205, 200)));
        broken = writeBytes(dir + "broken.wav", Bytes{'R', 'I', 'F', 'F', 0xFF, 0xFF, 0, 0, 'W', 'A', 'V', 'E'});
        missing = dir + "missing.wav";
        engine = SimpleAudioEngine::sharedEngine();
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

#define REQUIRE_DEVICE()                                                   \
    if (!engine->hasDevice()) {                                            \
        SG_SKIP_FOR_WANT_OF("the dummy audio driver is not available here"); \
    }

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

TEST_F(SimpleAudioEngineNoDeviceTest, AnswersIdsAndPlaysNothing)
{
    EXPECT_FALSE(engine->hasDevice());
    EXPECT_EQ(engine->getClassTypeInfo(), sg::hashSoundPath("SimpleAudioEngine"));

    EXPECT_EQ(engine->playEffect(toneA.c_str()), idOf(toneA));
    EXPECT_EQ(engine->playEffect("Sounds/Click.WAV", true), engine->playEffect("sounds/click.wav"));
    EXPECT_EQ(engine->playEffect(nullptr), 0u);
    engine->preloadEffect(toneA.c_str());
    EXPECT_EQ(engine->findEffect(idOf(toneA)), nullptr);

    engine->preloadBackgroundMusic(toneA.c_str());
    engine->playBackgroundMusic(toneA.c_str(), true);
    engine->playBackgroundMusic(nullptr, true);
    EXPECT_EQ(engine->findBackgroundMusic(idOf(toneA)), nullptr);
    EXPECT_EQ(engine->getCurrentMusicId(), 0u);
    engine->pauseBackgroundMusic();
    engine->resumeBackgroundMusic();
    engine->setBackgroundMusicVolume(0.5f);
    engine->setEffectsVolume(3.0f);
    engine->stopEffect(idOf(toneA));
    engine->stopBackgroundMusic(true);
    engine->end();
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
    EXPECT_EQ(engine->findEffect(idOf(toneA)), effect) << "an id already loaded is not loaded again";
    EXPECT_EQ(engine->playEffect(toneA.c_str()), idOf(toneA));
    EXPECT_EQ(engine->findEffect(idOf(toneA)), effect);

    // Music and effects are separate tables, even for the same file.
    engine->preloadBackgroundMusic(toneA.c_str());
    ASSERT_NE(engine->findBackgroundMusic(idOf(toneA)), nullptr);
    EXPECT_NE(engine->findBackgroundMusic(idOf(toneA)), effect);

    engine->playBackgroundMusic(toneB.c_str(), true);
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
    engine->setEffectsVolume(0.5f);
    EXPECT_EQ(engine->playEffect(toneB.c_str(), true), idOf(toneB));
    SoundPlayer* effect = engine->findEffect(idOf(toneB));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->getRepeatCount(), SoundPlayer::kLoopForever);

    engine->playEffect(toneB.c_str());
    EXPECT_EQ(effect->getRepeatCount(), 1u) << "playing again restarts the one sound";

    engine->setEffectsVolume(0.0f);
    EXPECT_EQ(engine->getEffectsVolume(), -10000);
    engine->stopEffect(idOf(toneB));
    EXPECT_FALSE(effect->isPlaying());
    engine->stopEffect(12345);
}

TEST_F(SimpleAudioEngineTest, SameMusicTwiceDoesNotRestartButAfterStopItDoes)
{
    REQUIRE_DEVICE();
    engine->playBackgroundMusic(toneA.c_str(), true);
    SoundPlayer* music = engine->findBackgroundMusic(idOf(toneA));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(engine->getCurrentMusicId(), idOf(toneA));
    engine->playBackgroundMusic(toneA.c_str(), false);
    EXPECT_EQ(music->getRepeatCount(), SoundPlayer::kLoopForever) << "the track went on as it was";

    engine->stopBackgroundMusic(false);
    EXPECT_EQ(engine->getCurrentMusicId(), 0u);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(engine->findBackgroundMusic(idOf(toneA)), music) << "stopped, not released";
    engine->playBackgroundMusic(toneA.c_str(), false);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->getRepeatCount(), 1u);

    // Another track stops the first.
    engine->playBackgroundMusic(toneB.c_str(), true);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(engine->getCurrentMusicId(), idOf(toneB));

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
    EXPECT_TRUE(music->isPlaying());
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
    EXPECT_EQ(engine->findEffect(idOf(toneA)), nullptr);
    EXPECT_EQ(engine->getEffectsVolume(), 0);
    engine->playEffect(toneA.c_str());
    EXPECT_EQ(engine->findEffect(idOf(toneA)) != nullptr, engine->hasDevice());
}

}  // namespace
}  // namespace sgaudio
