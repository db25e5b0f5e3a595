#include "director/SGDirector.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/SGActionManager.h"
#include "actions/SGScheduler.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGCallbackFailure.h"
#include "base/SGMacros.h"
#include "director/SGConfiguration.h"
#include "director/SGDisplayLinkDirector.h"
#include "director/SGEndObserver.h"
#include "director/SGFrameObserver.h"
#include "director/SGLog.h"
#include "director/SGScriptEngineManager.h"
#include "director/SGUserDefault.h"
#include "input/SGAccelerometer.h"
#include "input/SGKeyboardDispatcher.h"
#include "input/SGKeypadDispatcher.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGBMFontConfiguration.h"
#include "labels/SGLabelAtlas.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "nodes/SGTransitionScene.h"
#include "platform/SGGL.h"
#include "platform/SGGLViewProtocol.h"
#include "render/SGDrawingPrimitives.h"
#include "render/SGGLStateCache.h"
#include "render/SGImage.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "render/kmMat4.h"
#include "sprites/SGAnimationCache.h"
#include "sprites/SGSpriteFrameCache.h"
#include "support/SGFileUtils.h"

namespace sg {

namespace {

SGDirector* s_sharedDirector = nullptr;
// Set for the whole of a purge (and of a director's destruction): no new
// director may be made then, or a destructor asking for "the" director
// would bring the engine back up behind the shutdown.
bool s_purging = false;

constexpr double kDefaultFramesPerSecond = 60.0;

// The engine clock: a monotonic counter split into seconds and microseconds.
SGTimeValue readEngineClock()
{
    using namespace std::chrono;
    const int64_t counter = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
    constexpr int64_t frequency = 1000000000;
    SGTimeValue now;
    const int64_t seconds = counter / frequency;
    now.seconds = static_cast<int32_t>(seconds);
    now.microseconds = static_cast<int32_t>(static_cast<double>(counter) * 1000000.0 / static_cast<double>(frequency)
                                            - static_cast<double>(seconds) * 1000000.0);
    return now;
}

// Transition scenes do their own exit and enter work when they finish.
bool isTransitionScene(const SGScene* scene)
{
    return dynamic_cast<const SGTransitionScene*>(scene) != nullptr;
}

// The eye distance at which a 60 degree view shows the window at scale 1.
constexpr float kEyeDistanceDivisor = 1.1566f;

// The statistics' digit strip: cells of 12 x 32 pixels holding '.', '/' and
// '0' to '9', so a cell is the character's code minus that of '.'.
constexpr const char* kStatsImageFile = "fps_images.png";
constexpr const char* kStatsTextureKey = "sg_fps_images";
constexpr unsigned int kStatsCellWidth = 12;
constexpr unsigned int kStatsCellHeight = 32;
constexpr unsigned int kStatsMapStartChar = '.';
// The labels are laid out for a window 320 points high and scaled from it.
constexpr float kStatsReferenceHeight = 320.0f;
constexpr float kStatsLineSpacing = 17.0f;
// The texts change at most this often.
constexpr float kStatsUpdateInterval = 0.5f;

// One retained statistics label on the strip, or null.
SGLabelAtlas* makeStatsLabel(const char* text, SGTexture2D* texture, float scale, const SGPoint& position)
{
    auto* label = new SGLabelAtlas();
    // The cells are measured in the strip's pixels whatever the factor.
    label->setIgnoreContentScaleFactor(true);
    if (!label->initWithString(text, texture, kStatsCellWidth, kStatsCellHeight, kStatsMapStartChar)) {
        label->release();
        return nullptr;
    }
    label->setScale(scale);
    label->setPosition(position);
    return label;
}

// Takes the object out of the field before releasing it, so that whatever
// its destruction runs finds the field empty rather than dangling.
template <typename T>
void releaseField(T*& field)
{
    T* held = field;
    field = nullptr;
    SG_SAFE_RELEASE(held);
}

SGScene* topScene(const SGArray* stack)
{
    return static_cast<SGScene*>(stack->lastObject());
}

SGFrameObserver& directorFrameObserver()
{
    static SGFrameObserver observer;
    return observer;
}

}  // namespace

SGDirector* SGDirector::sharedDirector()
{
    if (s_sharedDirector == nullptr) {
        if (s_purging) {
            return nullptr;
        }
        s_sharedDirector = new SGDisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

bool SGDirector::hasSharedDirector()
{
    return s_sharedDirector != nullptr;
}

bool SGDirector::isPurgingDirector()
{
    return s_purging;
}

SGDirector::SGDirector() = default;

SGDirector::~SGDirector()
{
    // A half-destroyed director is nobody's to use, and none is made in its
    // place while it goes.
    if (s_sharedDirector == this) {
        s_sharedDirector = nullptr;
    }
    const bool wasPurging = s_purging;
    s_purging = true;
    // After a purge all of this is done already.
    releaseStatsLabels(false);
    releaseField(m_runningScene);
    m_nextScene = nullptr;
    releaseHeldObjects();
    s_purging = wasPurging;
}

uint32_t SGDirector::getClassTypeInfo()
{
    static const uint32_t id = hashSoundPath("SGDirector");
    return id;
}

bool SGDirector::init()
{
    setDefaultValues();

    m_runningScene = nullptr;
    m_nextScene = nullptr;
    m_scenesStack = new SGArray();
    m_accumDt = 0.0f;
    m_frameRate = 0.0f;
    m_frames = 0;
    m_totalFrames = 0;
    m_secondsPerFrame = 0.0f;
    m_lastUpdate = SGTimeValue();
    m_paused = false;
    m_purgeDirectorInNextLoop = false;
    m_winSizeInPoints = SGSizeZero;
    m_openGLView = nullptr;
    m_contentScaleFactor = 1.0f;

    m_scheduler = new SGScheduler();
    m_actionManager = new SGActionManager();
    // The action manager runs before every other update entry.
    m_scheduler->scheduleUpdateForTarget(m_actionManager, kSGPrioritySystem, false);

    m_touchDispatcher = new SGTouchDispatcher();
    m_touchDispatcher->init();
    m_keyboardDispatcher = new SGKeyboardDispatcher();
    m_keypadDispatcher = new SGKeypadDispatcher();
    m_accelerometer = std::make_unique<SGAccelerometer>();

    SGPoolManager::sharedPoolManager()->push();
    return true;
}

void SGDirector::releaseHeldObjects()
{
    // Draining the pools, unscheduling and removing actions may each let
    // objects die whose destruction feeds another of them; two rounds leave
    // none of what the first round freed behind.
    for (int round = 0; round < 2; ++round) {
        SGPoolManager::purgePoolManager();
        if (m_scheduler != nullptr) {
            m_scheduler->unscheduleAll();
        }
        if (m_actionManager != nullptr) {
            m_actionManager->removeAllActions();
        }
    }
    releaseField(m_scenesStack);
    releaseField(m_touchDispatcher);
    releaseField(m_keyboardDispatcher);
    releaseField(m_keypadDispatcher);
    releaseField(m_actionManager);
    releaseField(m_scheduler);
    m_accelerometer.reset();
    SGScriptEngineManager::purgeSharedManager();
    // Whatever the releases above autoreleased.
    SGPoolManager::purgePoolManager();
}

void SGDirector::setDefaultValues()
{
    const SGConfiguration* conf = SGConfiguration::sharedConfiguration();

    const double fps = conf->getNumber("sg.engine.fps", kDefaultFramesPerSecond);
    m_animationInterval = 1.0 / fps;
    m_oldAnimationInterval = m_animationInterval;

    m_displayStats = conf->getBool("sg.engine.display_fps", false);

    const std::string projection = conf->getCString("sg.engine.gl.projection", "3d");
    if (projection == "3d") {
        m_projection = kSGDirectorProjection3D;
    } else if (projection == "2d") {
        m_projection = kSGDirectorProjection2D;
    } else if (projection == "custom") {
        m_projection = kSGDirectorProjectionCustom;
    }

    const std::string pixelFormat = conf->getCString("sg.engine.texture.pixel_format_for_png", "rgba8888");
    if (pixelFormat == "rgba8888") {
        SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_RGBA8888);
    } else if (pixelFormat == "rgba4444") {
        SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_RGBA4444);
    } else if (pixelFormat == "rgba5551") {
        SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_RGB5A1);
    }

    SGTexture2D::PVRImagesHavePremultipliedAlpha(
        conf->getBool("sg.engine.texture.pvrv2_has_alpha_premultiplied", false));
}

SGScheduler* SGDirector::getScheduler()
{
    return m_scheduler;
}

void SGDirector::setScheduler(SGScheduler* scheduler)
{
    if (scheduler == m_scheduler) {
        return;
    }
    SG_SAFE_RETAIN(scheduler);
    SG_SAFE_RELEASE(m_scheduler);
    m_scheduler = scheduler;
}

SGActionManager* SGDirector::getActionManager()
{
    return m_actionManager;
}

void SGDirector::setActionManager(SGActionManager* actionManager)
{
    if (actionManager == m_actionManager) {
        return;
    }
    SG_SAFE_RETAIN(actionManager);
    SG_SAFE_RELEASE(m_actionManager);
    m_actionManager = actionManager;
}

SGTouchDispatcher* SGDirector::getTouchDispatcher()
{
    return m_touchDispatcher;
}

void SGDirector::setTouchDispatcher(SGTouchDispatcher* touchDispatcher)
{
    if (touchDispatcher == m_touchDispatcher) {
        return;
    }
    SG_SAFE_RETAIN(touchDispatcher);
    SG_SAFE_RELEASE(m_touchDispatcher);
    m_touchDispatcher = touchDispatcher;
}

SGKeyboardDispatcher* SGDirector::getKeyboardDispatcher()
{
    return m_keyboardDispatcher;
}

void SGDirector::setKeyboardDispatcher(SGKeyboardDispatcher* keyboardDispatcher)
{
    if (keyboardDispatcher == m_keyboardDispatcher) {
        return;
    }
    SG_SAFE_RETAIN(keyboardDispatcher);
    SG_SAFE_RELEASE(m_keyboardDispatcher);
    m_keyboardDispatcher = keyboardDispatcher;
}

SGKeypadDispatcher* SGDirector::getKeypadDispatcher()
{
    return m_keypadDispatcher;
}

void SGDirector::setKeypadDispatcher(SGKeypadDispatcher* keypadDispatcher)
{
    if (keypadDispatcher == m_keypadDispatcher) {
        return;
    }
    SG_SAFE_RETAIN(keypadDispatcher);
    SG_SAFE_RELEASE(m_keypadDispatcher);
    m_keypadDispatcher = keypadDispatcher;
}

SGAccelerometer* SGDirector::getAccelerometer()
{
    return m_accelerometer.get();
}

void SGDirector::setAccelerometer(SGAccelerometer* accelerometer)
{
    if (accelerometer != m_accelerometer.get()) {
        m_accelerometer.reset(accelerometer);
    }
}

float SGDirector::getDeltaTime()
{
    return m_deltaTime;
}

// ---------------------------------------------------------------------------
// Scene stack

void SGDirector::runWithScene(SGScene* scene)
{
    if (scene == nullptr) {
        return;
    }
    pushScene(scene);
    startAnimation();
}

void SGDirector::pushScene(SGScene* scene)
{
    // A purged director has no stack any more.
    if (scene == nullptr || m_scenesStack == nullptr) {
        return;
    }
    m_sendCleanupToScene = false;
    m_scenesStack->addObject(scene);
    m_nextScene = scene;
    holdTouchesFor(scene);
}

void SGDirector::replaceScene(SGScene* scene)
{
    if (scene == nullptr || m_scenesStack == nullptr) {
        return;
    }
    const unsigned int count = m_scenesStack->count();
    if (count == 0) {
        // Nothing to replace: the scene becomes the only entry.
        m_scenesStack->addObject(scene);
    } else {
        m_scenesStack->replaceObjectAtIndex(count - 1, scene);
    }
    m_sendCleanupToScene = true;
    m_nextScene = scene;
    holdTouchesFor(scene);
}

void SGDirector::popScene()
{
    if (m_scenesStack == nullptr || m_scenesStack->count() == 0) {
        return;
    }
    m_scenesStack->removeLastObject();
    if (m_scenesStack->count() == 0) {
        // The popped scene may be gone: never switch to it.
        m_nextScene = nullptr;
        end();
        return;
    }
    m_sendCleanupToScene = true;
    m_nextScene = topScene(m_scenesStack);
}

void SGDirector::popSceneWithTransition(float duration)
{
    if (m_scenesStack == nullptr || m_scenesStack->count() == 0) {
        return;
    }
    m_scenesStack->removeLastObject();
    const unsigned int count = m_scenesStack->count();
    if (count == 0) {
        m_nextScene = nullptr;
        end();
        return;
    }
    m_sendCleanupToScene = true;
    SGScene* below = topScene(m_scenesStack);
    // The fade stands in the stack entry of the scene below (which it keeps
    // alive) and puts that scene back when it finishes.
    SGTransitionFade* fade = SGTransitionFade::create(duration, below);
    if (fade == nullptr) {
        m_nextScene = below;
        return;
    }
    m_scenesStack->replaceObjectAtIndex(count - 1, fade);
    m_nextScene = fade;
    holdTouchesFor(fade);
}

void SGDirector::popToRootScene()
{
    popToSceneStackLevel(1);
}

void SGDirector::popToSceneStackLevel(int level)
{
    if (level < 0) {
        return;
    }
    if (level == 0) {
        end();
        return;
    }
    if (m_scenesStack == nullptr) {
        return;
    }
    unsigned int count = m_scenesStack->count();
    if (static_cast<unsigned int>(level) >= count) {
        return;
    }
    while (count > static_cast<unsigned int>(level)) {
        SGScene* current = topScene(m_scenesStack);
        if (current->isRunning()) {
            SGGuardedCallback([current] {
                current->onExitTransitionDidStart();
                current->onExit();
            });
        }
        current->cleanup();
        m_scenesStack->removeLastObject();
        --count;
    }
    m_nextScene = topScene(m_scenesStack);
    m_sendCleanupToScene = false;
}

unsigned int SGDirector::getSceneStackCount() const
{
    return m_scenesStack != nullptr ? m_scenesStack->count() : 0;
}

namespace {

SGEndObserver& endObserver()
{
    static SGEndObserver observer;
    return observer;
}

}  // namespace

void SGSetEndObserver(SGEndObserver observer)
{
    endObserver() = std::move(observer);
}

void SGDirector::end()
{
    if (endObserver() && endObserver()()) {
        return;
    }
    m_purgeDirectorInNextLoop = true;
}

void SGDirector::holdTouchesFor(SGScene* next)
{
    if (isTransitionScene(next) && m_touchDispatcher != nullptr) {
        m_touchDispatcher->setHeldForSceneChange(true);
    }
}

void SGDirector::setNextScene()
{
    // A fade hands over its in scene already entered; any other scene that
    // takes a fade's place enters as it would after a plain scene.
    const auto* fading = dynamic_cast<const SGTransitionScene*>(m_runningScene);
    const bool enteredByFade = fading != nullptr && fading->getInScene() == m_nextScene;
    const bool nextIsTransition = isTransitionScene(m_nextScene);
    // A plain scene taking over ends any hold: the transition that asked
    // for it has run, or was set aside before it began. The leaving scene
    // may hand over a new transition below, which holds touches anew.
    if (!nextIsTransition && m_touchDispatcher != nullptr) {
        m_touchDispatcher->setHeldForSceneChange(false);
    }

    if (!nextIsTransition && m_runningScene != nullptr) {
        // A scene popped off the stack has already been told it left; it is
        // not told twice.
        // A scene's leaving and entering are callbacks of the program like
        // any other: a failure it recovers from ends that call alone.
        if (m_runningScene->isRunning()) {
            SGScene* leaving = m_runningScene;
            SGGuardedCallback([leaving] {
                leaving->onExitTransitionDidStart();
                leaving->onExit();
            });
        }
        if (m_sendCleanupToScene) {
            m_runningScene->cleanup();
        }
    }

    SGScene* previous = m_runningScene;
    m_runningScene = m_nextScene;
    SG_SAFE_RETAIN(m_runningScene);
    SG_SAFE_RELEASE(previous);
    m_nextScene = nullptr;

    if (!enteredByFade && m_runningScene != nullptr) {
        SGScene* entering = m_runningScene;
        if (SGGuardedCallback([entering] { entering->onEnter(); })) {
            SGGuardedCallback([entering] { entering->onEnterTransitionDidFinish(); });
        }
    }
}

// ---------------------------------------------------------------------------
// Frame

void SGDirector::calculateDeltaTime()
{
    const SGTimeValue now = readClock();
    const float delta = static_cast<float>(now.microseconds - m_lastUpdate.microseconds) / 1000000.0f
        + static_cast<float>(now.seconds - m_lastUpdate.seconds);
    m_deltaTime = delta < 0.0f ? 0.0f : delta;
    m_lastUpdate = now;
}

void SGDirector::drawScene()
{
    calculateDeltaTime();

    if (!m_paused) {
        m_scheduler->update(m_deltaTime);
    }

    // Clearing and the buffer swap need a view; without one the frame runs
    // headless.
    if (m_openGLView != nullptr) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The switch happens after the update and before anything is drawn.
    if (m_nextScene != nullptr) {
        setNextScene();
    }

    const unsigned int depths[] = {kmGLStackDepth(KM_GL_MODELVIEW), kmGLStackDepth(KM_GL_PROJECTION)};
    kmGLPushMatrix();
    // A failure the program recovers from, met while the scene draws (a
    // figure read from a save that refuses reads), ends this frame's drawing
    // alone; the matrices the cut draw pushed go with it.
    const bool drawn = SGGuardedCallback([this] {
        if (m_runningScene != nullptr) {
            m_runningScene->visit();
        }
        if (m_displayStats) {
            showStats();
        }
    });
    if (drawn) {
        kmGLPopMatrix();
    } else {
        kmGLRestoreStackDepth(KM_GL_PROJECTION, depths[1]);
        kmGLRestoreStackDepth(KM_GL_MODELVIEW, depths[0]);
    }

    ++m_totalFrames;

    if (m_openGLView != nullptr) {
        m_openGLView->swapBuffers();
    }
    // Once the frame is shown: the programs it linked load from their
    // binaries at the next start.
    if (SGShaderCache::hasSharedShaderCache()) {
        SGShaderCache::sharedShaderCache()->writeProgramBinaries();
    }

    if (m_displayStats) {
        const SGTimeValue now = readClock();
        m_secondsPerFrame = static_cast<float>(now.microseconds - m_lastUpdate.microseconds) / 1000000.0f
            + static_cast<float>(now.seconds - m_lastUpdate.seconds);
    }
    if (directorFrameObserver()) {
        directorFrameObserver()(m_totalFrames);
    }
}

void SGSetFrameObserver(SGFrameObserver observer)
{
    directorFrameObserver() = std::move(observer);
}

void SGDirector::purgeDirector()
{
    // A destructor run by the purge may end or purge again: one purge only.
    if (s_purging) {
        return;
    }
    s_purging = true;

    m_scheduler->unscheduleAll();
    // Records hold their targets and every node holds the manager: actions
    // left on nodes outside the running scene would keep both alive.
    m_actionManager->removeAllActions();
    // The dispatcher stays; the layers registered with it are going.
    m_touchDispatcher->removeAllDelegates();
    if (m_openGLView != nullptr) {
        // The dispatcher dies with this director: the view must not deliver
        // touches to it afterwards.
        m_openGLView->setTouchDelegate(nullptr);
    }

    if (m_runningScene != nullptr) {
        if (m_runningScene->isRunning()) {
            // Nothing can be put right once the program ends: a failure of a
            // leaving scene is told, and the rest of the engine still goes.
            try {
                m_runningScene->onExitTransitionDidStart();
                m_runningScene->onExit();
            } catch (const std::exception& failure) {
                SGLog("A scene failed as the program ended: %s", failure.what());
            }
        }
        m_runningScene->cleanup();
        releaseField(m_runningScene);
    }
    m_nextScene = nullptr;

    m_scenesStack->removeAllObjects();

    stopAnimation();

    releaseStatsLabels(false);

    // Everything still held by the pools, the scheduler, the action manager
    // and the dispatchers may own textures, buffers and programs of the
    // view's GL context: it all goes now, while that context is current and
    // the caches are still there for destructors that consult them.
    releaseHeldObjects();

    // Frames and animations hold textures, so they go before the texture
    // cache.
    FNTConfigRemoveCache();
    sgDrawFree();
    SGAnimationCache::purgeSharedAnimationCache();
    SGSpriteFrameCache::purgeSharedSpriteFrameCache();
    SGTextureCache::purgeSharedTextureCache();
    SGShaderCache::purgeSharedShaderCache();
    SGFileUtils::purgeFileUtils();
    SGConfiguration::purgeConfiguration();
    SGUserDefault::purgeSharedUserDefault();
    // The matrix stacks and the remembered GL state are process-wide; a
    // later director, maybe on another context, starts afresh.
    sgGLInvalidateStateCache();
    // Whatever the cache purges autoreleased.
    SGPoolManager::purgePoolManager();

    // Ending the view closes the window and its context; the application
    // loop leaves on its next pass.
    if (m_openGLView != nullptr) {
        SGGLViewProtocol* view = m_openGLView;
        m_openGLView = nullptr;
        view->end();
    }

    if (s_sharedDirector == this) {
        s_sharedDirector = nullptr;
    }
    release();
    s_purging = false;
}

// ---------------------------------------------------------------------------
// Statistics

void SGDirector::releaseStatsLabels(bool forgetTexture)
{
    const bool hadLabels = m_FPSLabel != nullptr || m_SPFLabel != nullptr || m_drawsLabel != nullptr;
    releaseField(m_FPSLabel);
    releaseField(m_SPFLabel);
    releaseField(m_drawsLabel);
    if (hadLabels && forgetTexture) {
        SGTextureCache::sharedTextureCache()->removeTextureForKey(kStatsTextureKey);
        SGFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
}

void SGDirector::setDisplayStats(bool displayStats)
{
    m_displayStats = displayStats;
    if (m_displayStats && m_FPSLabel == nullptr) {
        createStatsLabel();
    }
}

void SGDirector::refreshStatsLabels()
{
    // The labels are made for the size and factor they are shown at; hidden,
    // they wait until statistics are shown, and the start pays nothing for
    // a strip nobody sees.
    if (m_displayStats) {
        createStatsLabel();
    } else {
        releaseStatsLabels(true);
    }
}

void SGDirector::createStatsLabel()
{
    releaseStatsLabels(true);
    // The strip's texture belongs to the view's context.
    if (m_openGLView == nullptr) {
        return;
    }

    // Four bits a channel are plenty for white digits.
    const SGTexture2DPixelFormat previousFormat = SGTexture2D::defaultAlphaPixelFormat();
    SGTexture2D::setDefaultAlphaPixelFormat(kSGTexture2DPixelFormat_RGBA4444);
    SGTexture2D* texture = nullptr;
    auto* image = new SGImage();
    if (image->initWithImageFile(kStatsImageFile)) {
        texture = SGTextureCache::sharedTextureCache()->addUIImage(image, kStatsTextureKey);
    }
    image->release();
    SGTexture2D::setDefaultAlphaPixelFormat(previousFormat);
    if (texture == nullptr) {
        SGLog("SGDirector: no statistics: %s cannot be loaded", kStatsImageFile);
        return;
    }

    const float scale = m_openGLView->getDesignResolutionSize().height / kStatsReferenceHeight;
    const SGPoint origin = m_openGLView->getVisibleOrigin();
    m_FPSLabel = makeStatsLabel("00.0", texture, scale, origin);
    m_SPFLabel = makeStatsLabel("0.000", texture, scale, SGPoint(origin.x, origin.y + kStatsLineSpacing * scale));
    m_drawsLabel =
        makeStatsLabel("000", texture, scale, SGPoint(origin.x, origin.y + 2.0f * kStatsLineSpacing * scale));
    if (m_FPSLabel == nullptr || m_SPFLabel == nullptr || m_drawsLabel == nullptr) {
        releaseStatsLabels(false);
    }
}

void SGDirector::showStats()
{
    ++m_frames;
    m_accumDt += m_deltaTime;

    if (m_FPSLabel != nullptr && m_SPFLabel != nullptr && m_drawsLabel != nullptr) {
        if (m_accumDt > kStatsUpdateInterval) {
            // snprintf: a stalled clock or a huge count must not run past
            // the buffer; the label then shows the leading digits.
            std::snprintf(m_fpsText, sizeof(m_fpsText), "%.3f", m_secondsPerFrame);
            m_SPFLabel->setString(m_fpsText);

            m_frameRate = static_cast<float>(m_frames) / m_accumDt;
            m_frames = 0;
            m_accumDt = 0.0f;

            std::snprintf(m_fpsText, sizeof(m_fpsText), "%.1f", m_frameRate);
            m_FPSLabel->setString(m_fpsText);
            std::snprintf(m_fpsText, sizeof(m_fpsText), "%4lu", m_drawCount);
            m_drawsLabel->setString(m_fpsText);
        }
        m_drawsLabel->visit();
        m_FPSLabel->visit();
        m_SPFLabel->visit();
    }

    // The labels' own draws are not counted in the next frame.
    m_drawCount = 0;
}

// ---------------------------------------------------------------------------
// View, projection and GL state

void SGDirector::setOpenGLView(SGGLViewProtocol* view)
{
    if (view == m_openGLView) {
        return;
    }
    // The labels' texture lives in the old view's context.
    if (m_openGLView != nullptr) {
        releaseStatsLabels(true);
    }
    delete m_openGLView;
    m_openGLView = view;
    if (view == nullptr) {
        return;
    }

    SGConfiguration* conf = SGConfiguration::sharedConfiguration();
    conf->gatherGPUInfo();
    conf->dumpInfo();

    m_winSizeInPoints = view->getDesignResolutionSize();
    setGLDefaultValues();

    refreshStatsLabels();

    view->setTouchDelegate(m_touchDispatcher);
    m_touchDispatcher->setDispatchEvents(true);
}

void SGDirector::setProjection(SGDirectorProjection projection)
{
    const float width = m_winSizeInPoints.width;
    const float height = m_winSizeInPoints.height;

    if (m_openGLView != nullptr) {
        m_openGLView->setViewPortInPoints(0, 0, width, height);
    }

    // A window without area has no projection yet; the matrices stay as
    // they are until it gets a size.
    const bool hasArea = width > 0 && height > 0;
    switch (hasArea ? projection : kSGDirectorProjectionCustom) {
    case kSGDirectorProjection2D: {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 orthographic;
        kmMat4OrthographicProjection(&orthographic, 0, width, 0, height, -1024, 1024);
        kmGLMultMatrix(&orthographic);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        break;
    }
    case kSGDirectorProjection3D: {
        const float zEye = height / kEyeDistanceDivisor;

        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 perspective;
        kmMat4PerspectiveProjection(&perspective, 60, width / height, 0.1f, zEye * 2);
        kmGLMultMatrix(&perspective);

        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        kmVec3 eye;
        kmVec3 center;
        kmVec3 up;
        kmVec3Fill(&eye, width / 2, height / 2, zEye);
        kmVec3Fill(&center, width / 2, height / 2, 0.0f);
        kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
        kmMat4 lookAt;
        kmMat4LookAt(&lookAt, &eye, &center, &up);
        kmGLMultMatrix(&lookAt);
        break;
    }
    case kSGDirectorProjectionCustom:
        break;
    }

    m_projection = projection;
}

void SGDirector::setDepthTest(bool on)
{
    if (m_openGLView == nullptr) {
        return;
    }
    if (on) {
        glClearDepth(1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void SGDirector::setAlphaBlending(bool on)
{
    if (m_openGLView == nullptr) {
        return;
    }
    if (on) {
        sgGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        sgGLBlendFunc(GL_ONE, GL_ZERO);
    }
}

void SGDirector::setGLDefaultValues()
{
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(m_projection);
    if (m_openGLView != nullptr) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

namespace {

// Projection times model-view: window points to clip space.
kmMat4 currentTransform()
{
    kmMat4 projection;
    kmMat4 modelView;
    kmMat4 transform;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelView);
    kmMat4Multiply(&transform, &projection, &modelView);
    return transform;
}

}  // namespace

SGPoint SGDirector::convertToGL(const SGPoint& uiPoint) const
{
    // Without a view no projection has been set up: the conversion is the
    // flip that the two-dimensional projection amounts to.
    if (m_openGLView == nullptr) {
        return SGPoint(uiPoint.x, m_winSizeInPoints.height - uiPoint.y);
    }
    const kmMat4 transform = currentTransform();
    kmMat4 inverse;
    if (kmMat4Inverse(&inverse, &transform) == nullptr) {
        return SGPoint(uiPoint.x, m_winSizeInPoints.height - uiPoint.y);
    }
    // The depth of the window plane (z = 0) in clip space.
    const float zClip = transform.mat[14] / transform.mat[15];

    const SGSize& glSize = m_openGLView->getDesignResolutionSize();
    kmVec3 clipCoord;
    kmVec3Fill(&clipCoord, 2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip);
    kmVec3 glCoord;
    kmVec3TransformCoord(&glCoord, &clipCoord, &inverse);
    return SGPoint(glCoord.x, glCoord.y);
}

SGPoint SGDirector::convertToUI(const SGPoint& glPoint) const
{
    if (m_openGLView == nullptr) {
        return SGPoint(glPoint.x, m_winSizeInPoints.height - glPoint.y);
    }
    const kmMat4 transform = currentTransform();
    kmVec3 glCoord;
    kmVec3Fill(&glCoord, glPoint.x, glPoint.y, 0.0f);
    kmVec3 clipCoord;
    kmVec3TransformCoord(&clipCoord, &glCoord, &transform);

    const SGSize& glSize = m_openGLView->getDesignResolutionSize();
    return SGPoint(glSize.width * (clipCoord.x * 0.5f + 0.5f), glSize.height * (-clipCoord.y * 0.5f + 0.5f));
}

// ---------------------------------------------------------------------------
// Window size and clock

SGSize SGDirector::getWinSize() const
{
    return m_winSizeInPoints;
}

SGSize SGDirector::getWinSizeInPixels() const
{
    return SGSize(m_winSizeInPoints.width * m_contentScaleFactor, m_winSizeInPoints.height * m_contentScaleFactor);
}

void SGDirector::fitScenesToWindow(const SGSize& before)
{
    const SGSize after = m_winSizeInPoints;
    if (before.width == after.width && before.height == after.height) {
        return;
    }
    std::vector<SGScene*> scenes;
    if (m_scenesStack != nullptr) {
        for (unsigned int i = 0; i < m_scenesStack->count(); ++i) {
            scenes.push_back(static_cast<SGScene*>(m_scenesStack->objectAtIndex(i)));
        }
    }
    for (SGScene* scene : {m_runningScene, m_nextScene}) {
        if (scene != nullptr && std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
            scenes.push_back(scene);
        }
    }
    for (SGScene* scene : scenes) {
        scene->fitToWindow(before, after);
    }
}

void SGDirector::setWinSize(const SGSize& winSize)
{
    m_winSizeInPoints = winSize;
    if (m_openGLView != nullptr) {
        setGLDefaultValues();
        refreshStatsLabels();
    }
}

void SGDirector::setContentScaleFactor(float scaleFactor)
{
    if (scaleFactor != m_contentScaleFactor) {
        m_contentScaleFactor = scaleFactor;
        refreshStatsLabels();
    }
}

void SGDirector::setTimeSource(std::function<SGTimeValue()> timeSource)
{
    m_timeSource = std::move(timeSource);
}

SGTimeValue SGDirector::readClock() const
{
    return m_timeSource ? m_timeSource() : readEngineClock();
}

}  // namespace sg
