/*
 * Checks the order in which the director's purge takes the engine apart, and that nothing
 * destroyed on the way brings a director back. Probe objects are handed over until only a cache,
 * the scene stack, the action manager, the scheduler or an autorelease pool holds them. Their
 * destructors write a snapshot of the engine into a log, and the tests compare its names, order
 * and snapshots with what is expected. Probes keep a plain pointer to the log, which sits in the
 * fixture, so they have to die before the fixture does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "actions/SGDelayTime.h"
#include "actions/SGTimer.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGMacros.h"
#include "director/SGConfiguration.h"
#include "director/SGDirector.h"
#include "director/SGScriptEngineManager.h"
#include "director/SGUserDefault.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelAtlas.h"
#include "nodes/SGScene.h"
#include "platform/SGGL.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGAnimationCache.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestImages.h"

using namespace sg;

namespace {

// What the engine looked like when something died during the purge.
struct Death {
    std::string name;
    SGDirector* director = nullptr;  // what sharedDirector answered
    bool touchDispatcher = false;    // whether that director still had one
    bool configuration = false;
    bool userDefault = false;
    bool shaderCache = false;
    unsigned int watchedRetainCount = 0;
};

class DeathLog {
public:
    // Runs inside destructors, so what it asks is part of the test: sharedDirector would make a
    // director if the purge allowed it, and the tests look for that. The other singletons are
    // asked through their hasShared functions, so that taking the snapshot does not create the
    // very thing it looks for.
    void record(const std::string& name)
    {
        Death death;
        death.name = name;
        // The question a destructor asks: "which director is there?"
        death.director = SGDirector::sharedDirector();
        death.touchDispatcher = death.director != nullptr && death.director->getTouchDispatcher() != nullptr;
        death.configuration = SGConfiguration::hasSharedConfiguration();
        death.userDefault = SGUserDefault::hasSharedUserDefault();
        death.shaderCache = SGShaderCache::hasSharedShaderCache();
        // Reads the watched object directly, so a test that sets watched must hold a reference of
        // its own and clear the pointer before giving that reference up.
        death.watchedRetainCount = watched != nullptr ? watched->retainCount() : 0;
        deaths.push_back(death);
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const Death& death : deaths) {
            result.push_back(death.name);
        }
        return result;
    }

    // Gives the first entry of that name, or null. The pointer leads into the vector, so it is
    // good only until the next record, which may move the entries.
    const Death* find(const std::string& name) const
    {
        for (const Death& death : deaths) {
            if (death.name == name) {
                return &death;
            }
        }
        return nullptr;
    }

    std::vector<Death> deaths;
    // An object whose holders are counted at every death.
    SGObject* watched = nullptr;
};

class ProbeObject : public SGObject {
public:
    ProbeObject(DeathLog* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~ProbeObject() override { m_log->record(m_name); }

private:
    DeathLog* m_log;
    std::string m_name;
};

// A node that may hold a texture, as sprites do.
class ProbeNode : public SGNode {
public:
    static ProbeNode* create(DeathLog* log, const std::string& name, SGTexture2D* texture = nullptr)
    {
        auto* node = new ProbeNode();
        node->m_log = log;
        node->m_name = name;
        node->m_texture = texture;
        SG_SAFE_RETAIN(texture);
        node->autorelease();
        return node;
    }
    ~ProbeNode() override
    {
        // The texture is let go before the death is recorded. If this node was its last holder,
        // the texture is already gone when the log entry is written.
        SG_SAFE_RELEASE(m_texture);
        m_log->record(m_name);
    }
    void tick(float) {}

private:
    DeathLog* m_log = nullptr;
    std::string m_name;
    SGTexture2D* m_texture = nullptr;
};

class ShutdownProbeScene : public SGScene {
public:
    static ShutdownProbeScene* create(DeathLog* log, const std::string& name)
    {
        auto* scene = new ShutdownProbeScene();
        scene->m_log = log;
        scene->m_name = name;
        scene->init();
        scene->autorelease();
        return scene;
    }
    ~ShutdownProbeScene() override { m_log->record(m_name); }

    // Run from the scene's exit: a destructor that itself shuts down.
    std::function<void()> onExitHook;
    void onExit() override
    {
        // The base class leaves first, so the hook acts on a scene that has finished its own exit
        // but is not yet destroyed.
        SGScene::onExit();
        if (onExitHook) {
            onExitHook();
        }
    }

private:
    DeathLog* m_log = nullptr;
    std::string m_name;
};

class RecordingAnimation : public SGAnimation {
public:
    explicit RecordingAnimation(DeathLog* log) : m_log(log) {}
    ~RecordingAnimation() override { m_log->record("animation"); }

private:
    DeathLog* m_log;
};

// A texture without GL, as the sprite-frame cache's frames hold one.
class RecordingTexture : public SGTexture2D {
public:
    explicit RecordingTexture(DeathLog* log) : m_log(log) {}
    ~RecordingTexture() override { m_log->record("frame texture"); }

private:
    DeathLog* m_log;
};

// A minimal font description with a single glyph, code 65, the letter A. The test writes only this
// text to disk and no image for its page, so it relies on loading the description alone.
const char* const kFontText =
    "info face=\"Probe\" size=10 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"probe.png\"\n"
    "chars count=1\n"
    "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n";

class DirectorShutdownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director = SGDirector::sharedDirector();
        director->setWinSize(SGSize(480, 320));
        // The clock lives in the fixture and is captured through this, so the director must be
        // purged before the fixture is destroyed.
        director->setTimeSource([this] { return now; });
    }

    void TearDown() override
    {
        // Also purges whatever a test brought back after its purge.
        SGDirector::sharedDirector()->purgeDirector();
    }

    // Advances the clock by 16 ms and runs one frame, which also empties the autorelease pool.
    // Nothing carries microseconds into seconds: 62 calls reach 992000, and one more would pass a
    // full second.
    void frame()
    {
        now.microseconds += 16000;
        director->mainLoop();
    }

    SGDirector* director = nullptr;
    SGTimeValue now{100, 0};
    DeathLog log;
};

}  // namespace

TEST_F(DirectorShutdownTest, CachesGoInOrderAndNoEngineSingletonOutlivesThePurge)
{
    const std::string folder = sgtest::freshScratchFolder("director_shutdown_font");
    const std::string fontPath = folder + "probe.fnt";
    sgtest::writeText(fontPath, kFontText);
    SGBMFontConfiguration* font = FNTConfigLoadFile(fontPath.c_str());
    ASSERT_NE(font, nullptr);
    // The test's own reference keeps the font alive after its cache lets go. A retain count of 1
    // in a snapshot therefore means that this reference is the only one left.
    font->retain();
    log.watched = font;

    SGUserDefault::sharedUserDefault();
    ASSERT_TRUE(SGConfiguration::hasSharedConfiguration());

    auto* animation = new RecordingAnimation(&log);
    animation->init();
    SGAnimationCache::sharedAnimationCache()->addAnimation(animation, "walk");
    // Gives up the reference from new, which leaves the cache as the only owner. With this
    // reference kept, the animation would outlive the purge and never appear in the log.
    animation->release();

    // The frames are the only holders of their texture.
    auto* texture = new RecordingTexture(&log);
    SGDictionary* sheet = SGDictionary::create();
    SGDictionary* frames = SGDictionary::create();
    // An empty description is enough: the frame only has to exist under its name and hold the
    // texture.
    frames->setObject(SGDictionary::create(), "probe.png");
    sheet->setObject(frames, "frames");
    SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithDictionary(sheet, texture);
    texture->release();
    ASSERT_NE(SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("probe.png"), nullptr);

    SGFileUtils::sharedFileUtils()->addSearchPath(folder.c_str());
    const size_t searchPaths = SGFileUtils::sharedFileUtils()->getSearchPaths().size();
    // Only the caches hold what was made above.
    frame();

    director->purgeDirector();

    // The font cache goes first, the animations before the frames, the
    // configuration and the user defaults after both.
    ASSERT_EQ(log.names(), (std::vector<std::string>{"animation", "frame texture"}));
    // The log would also contain deaths from before the purge. The retain count rules those out,
    // because the font cache still held its reference then.
    for (const Death& death : log.deaths) {
        SCOPED_TRACE(death.name);
        EXPECT_EQ(death.director, director) << "the dying director answers, no new one";
        EXPECT_EQ(death.watchedRetainCount, 1u) << "the font cache has let go already";
        EXPECT_TRUE(death.configuration);
        EXPECT_TRUE(death.userDefault);
    }
    // Cleared before the release, since a later record would otherwise read a deleted object.
    log.watched = nullptr;
    font->release();

    EXPECT_FALSE(SGDirector::hasSharedDirector());
    EXPECT_FALSE(SGDirector::isPurgingDirector());
    EXPECT_FALSE(SGConfiguration::hasSharedConfiguration());
    EXPECT_FALSE(SGUserDefault::hasSharedUserDefault());
    EXPECT_FALSE(SGShaderCache::hasSharedShaderCache());
    EXPECT_FALSE(SGScriptEngineManager::hasSharedManager());

    // The caches come back empty on their next use.
    EXPECT_EQ(SGAnimationCache::sharedAnimationCache()->animationByName("walk"), nullptr);
    EXPECT_EQ(SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("probe.png"), nullptr);
    // The count taken before the purge included the scratch folder, so one path fewer means that
    // the added path is gone and the others are back.
    EXPECT_EQ(SGFileUtils::sharedFileUtils()->getSearchPaths().size(), searchPaths - 1);
}

TEST_F(DirectorShutdownTest, WhatDiesDuringThePurgeFindsTheDyingDirectorAndMakesNoNewOne)
{
    // Below the running scene on the stack.
    director->runWithScene(ShutdownProbeScene::create(&log, "scene below"));
    frame();
    ShutdownProbeScene* running = ShutdownProbeScene::create(&log, "running scene");
    director->pushScene(running);
    frame();

    // Held only by the action manager, by the scheduler, by the pool.
    ProbeNode::create(&log, "acting node")->runAction(SGDelayTime::create(10));
    // One second here and ten for the action are far longer than the 16 ms frame that follows.
    // Neither comes due before the purge, so the manager and the scheduler still hold their nodes
    // when it starts.
    ProbeNode::create(&log, "scheduled node")->schedule(schedule_selector(ProbeNode::tick), 1.0f);
    frame();
    (new ProbeObject(&log, "pooled object"))->autorelease();
    // Handed to the pool by the exiting scene, in the middle of the purge.
    running->onExitHook = [this] { (new ProbeObject(&log, "exit leftover"))->autorelease(); };

    director->purgeDirector();

    std::vector<std::string> names = log.names();
    // Sorted because this test asks only who dies during the purge and what they see, not in which
    // order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"acting node", "exit leftover", "pooled object", "running scene",
                                               "scene below", "scheduled node"}));
    for (const Death& death : log.deaths) {
        SCOPED_TRACE(death.name);
        EXPECT_EQ(death.director, director);
        EXPECT_TRUE(death.touchDispatcher) << "the director is still whole for them";
    }
    EXPECT_FALSE(SGDirector::hasSharedDirector()) << "no director was made behind the shutdown";
}

TEST_F(DirectorShutdownTest, APurgeStartedInsideThePurgeIsIgnored)
{
    ShutdownProbeScene* scene = ShutdownProbeScene::create(&log, "scene");
    scene->onExitHook = [] {
        SGDirector* dying = SGDirector::sharedDirector();
        ASSERT_NE(dying, nullptr);
        EXPECT_TRUE(SGDirector::isPurgingDirector());
        // None of these calls may take effect while the purge runs. A second purge would take
        // apart a director already half dismantled, and the pushed scene must not turn up in the
        // next director, whose stack has to be empty.
        dying->end();
        dying->purgeDirector();
        dying->pushScene(SGScene::create());
    };
    director->runWithScene(scene);
    // Makes the scene the running one, so that its exit, and with it the hook, falls inside the
    // purge.
    frame();
    director->purgeDirector();
    EXPECT_EQ(log.names(), (std::vector<std::string>{"scene"}));
    EXPECT_FALSE(SGDirector::hasSharedDirector());

    // After the purge a fresh director runs as the first one did.
    SGDirector* fresh = SGDirector::sharedDirector();
    // frame() works through this field, which still points to the purged director. The new
    // director also needs the test clock again, because the old time source went with its owner.
    director = fresh;
    fresh->setTimeSource([this] { return now; });
    EXPECT_EQ(fresh->getSceneStackCount(), 0u);
    EXPECT_NE(fresh->getScheduler(), nullptr);
    EXPECT_NE(fresh->getTouchDispatcher(), nullptr);
    ShutdownProbeScene* next = ShutdownProbeScene::create(&log, "next");
    fresh->runWithScene(next);
    frame();
    EXPECT_EQ(fresh->getRunningScene(), next);
}

namespace {

// A shutdown as the window's close brings it about, on a real GL context.
class DirectorShutdownGLTest : public DirectorShutdownTest {
protected:
    void SetUp() override
    {
        // Stands before the base set-up, so that without a context no director is prepared and no
        // view is made.
        SG_REQUIRE_GL_CONTEXT();
        DirectorShutdownTest::SetUp();
        view = new sgtest::SGTestGLView(sgtest::SGTestGLContext::shared());
        director->setOpenGLView(view);
    }

    sgtest::SGTestGLView* view = nullptr;
};

}  // namespace

TEST_F(DirectorShutdownGLTest, EverythingGLBoundGoesBeforeTheViewEnds)
{
    director->setDisplayStats(true);
    ASSERT_NE(director->getFPSLabel(), nullptr) << "fps_images.png not generated in this build";
    SGTexture2D* digits = director->getFPSLabel()->getTexture();
    // The name is copied because the texture object itself will be deleted, and GL can still be
    // asked about the bare number afterwards.
    const GLuint textureName = digits->getName();
    ASSERT_TRUE(glIsTexture(textureName));

    director->runWithScene(ShutdownProbeScene::create(&log, "scene below"));
    frame();
    ShutdownProbeScene* running = ShutdownProbeScene::create(&log, "running scene");
    running->addChild(SGLabelAtlas::create("12.5", digits, 12, 32, '.'));
    // Leaving, the scene starts an action on a node nothing else holds.
    running->onExitHook = [this, digits] {
        // The node appears after the purge has begun and holds the digits, so the action manager
        // has to be emptied after the scenes have left, or the texture would survive the view.
        ProbeNode::create(&log, "node acting from the exit", digits)->runAction(SGDelayTime::create(10));
    };
    director->pushScene(running);
    frame();
    ProbeNode::create(&log, "acting node", digits)->runAction(SGDelayTime::create(10));
    ProbeNode::create(&log, "scheduled node", digits)->schedule(schedule_selector(ProbeNode::tick), 1.0f);
    frame();
    ProbeNode::create(&log, "pooled node", digits);
    // A pool pushed over it: the node waits in the one below.
    SGPoolManager::sharedPoolManager()->push();
    // Two pools now hold one node each. Emptying only the top one would leave the pooled node, and
    // its reference to the digits, alive when the view ends.
    ProbeNode::create(&log, "node in the top pool", digits);

    // Starts as true so that the test fails if the view is never ended. The question is put to GL
    // in the callback, while the view's context is still there to answer it.
    bool textureAliveAtEnd = true;
    view->onEnd = [&](sgtest::SGTestGLView*) {
        log.record("view end");
        textureAliveAtEnd = glIsTexture(textureName);
        // Dies with the director itself, after the view: nothing may answer
        // for the director then, and nothing may make a new one.
        (new ProbeObject(&log, "after the view"))->autorelease();
    };

    // As the window's close does it.
    director->end();
    // end() only asks for the shutdown, and this next turn of the main loop carries it out.
    director->mainLoop();

    const std::vector<std::string> names = log.names();
    // Seven probes die before the view ends: two scenes and five nodes. Counted from 0, the view's
    // end is entry 7, and the object its callback leaves in the pool is entry 8.
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[7], "view end");
    EXPECT_EQ(names[8], "after the view");
    const Death* atEnd = log.find("view end");
    ASSERT_NE(atEnd, nullptr);
    EXPECT_EQ(atEnd->director, director) << "the view ends while the purge still runs";
    EXPECT_FALSE(atEnd->shaderCache);
    EXPECT_FALSE(atEnd->configuration);
    EXPECT_FALSE(atEnd->userDefault);
    EXPECT_FALSE(textureAliveAtEnd) << "the digit strip was deleted in the view's context";
    EXPECT_EQ(log.find("after the view")->director, nullptr);
    EXPECT_FALSE(SGDirector::hasSharedDirector());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
