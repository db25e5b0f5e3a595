#ifndef SG_DIRECTOR_SGDIRECTOR_H
#define SG_DIRECTOR_SGDIRECTOR_H

#include <cstdint>
#include <functional>
#include <memory>

#include "base/SGGeometry.h"
#include "base/SGObject.h"
#include "support/SGTypeInfo.h"

namespace sg {

class SGAccelerometer;
class SGActionManager;
class SGArray;
class SGGLViewProtocol;
class SGKeyboardDispatcher;
class SGKeypadDispatcher;
class SGLabelAtlas;
class SGScene;
class SGScheduler;
class SGTouchDispatcher;

// Kinds of projection the director can set up.
enum SGDirectorProjection {
    kSGDirectorProjection2D = 0,
    kSGDirectorProjection3D = 1,
    kSGDirectorProjectionCustom = 2,
};

// A reading of the engine clock.
struct SGTimeValue {
    int32_t seconds = 0;
    int32_t microseconds = 0;
};

// The engine's conductor: owns the scene stack, runs one frame per main-loop
// pass and owns the scheduler, the action manager and the input dispatchers.
// Scene changes only set the next scene; the switch happens inside the next
// frame, after the scheduler's update and before the visit. Everything that
// needs GL is done only while a view is attached, so the director also runs
// headless.
class SGDirector : public SGObject, public TypeInfo {
public:
    // The one director, created and initialised on first use. While a
    // director is being purged no new one is made: until its view has ended
    // the dying director answers, afterwards null. Once the purge has
    // returned the next call makes a fresh director.
    static SGDirector* sharedDirector();
    // Whether the director exists, without creating it.
    static bool hasSharedDirector();
    // Whether a purge is under way.
    static bool isPurgingDirector();

    SGDirector();
    ~SGDirector() override;

    uint32_t getClassTypeInfo() override;

    virtual bool init();
    virtual void setAnimationInterval(double interval) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;
    virtual SGScheduler* getScheduler();
    virtual void setScheduler(SGScheduler* scheduler);
    virtual SGActionManager* getActionManager();
    virtual void setActionManager(SGActionManager* actionManager);
    virtual SGTouchDispatcher* getTouchDispatcher();
    virtual void setTouchDispatcher(SGTouchDispatcher* touchDispatcher);
    virtual SGKeyboardDispatcher* getKeyboardDispatcher();
    virtual void setKeyboardDispatcher(SGKeyboardDispatcher* keyboardDispatcher);
    virtual SGKeypadDispatcher* getKeypadDispatcher();
    virtual void setKeypadDispatcher(SGKeypadDispatcher* keypadDispatcher);
    virtual SGAccelerometer* getAccelerometer();
    // Takes ownership; the previous accelerometer is deleted.
    virtual void setAccelerometer(SGAccelerometer* accelerometer);
    virtual float getDeltaTime();

    // Scene stack.
    void runWithScene(SGScene* scene);
    void pushScene(SGScene* scene);
    void replaceScene(SGScene* scene);
    void popScene();
    // Pops, and fades from the popped scene to the one below through black.
    void popSceneWithTransition(float duration);
    void popToRootScene();
    void popToSceneStackLevel(int level);
    unsigned int getSceneStackCount() const;
    SGScene* getRunningScene() const { return m_runningScene; }
    // The scene that takes over at the next frame; null when none is pending.
    SGScene* getNextScene() const { return m_nextScene; }
    bool isSendCleanupToScene() const { return m_sendCleanupToScene; }
    // Asks for the purge at the start of the next main-loop pass.
    void end();

    // One frame: delta time, scheduler, scene switch, visit (and, with a view,
    // the clearing and the buffer swap).
    void drawScene();
    // Tears the engine down: scenes, everything the director holds, the
    // autorelease pools and the caches go while the view's GL context is
    // still current; then the view ends and the director is destroyed.
    void purgeDirector();

    double getAnimationInterval() const { return m_animationInterval; }
    bool isPaused() const { return m_paused; }
    bool isDisplayStats() const { return m_displayStats; }
    // Shown, the statistics need their labels: made now when there is a
    // view and they are not made yet.
    void setDisplayStats(bool displayStats);
    // (Re)builds the frames-per-second, seconds-per-frame and draw-call
    // labels from the digit strip; only with a view, whose context the
    // texture belongs to. Without the strip there are no labels.
    void createStatsLabel();
    SGLabelAtlas* getFPSLabel() const { return m_FPSLabel; }
    SGLabelAtlas* getSPFLabel() const { return m_SPFLabel; }
    SGLabelAtlas* getDrawsLabel() const { return m_drawsLabel; }
    SGDirectorProjection getProjection() const { return m_projection; }
    unsigned int getTotalFrames() const { return m_totalFrames; }

    // Attaches the view the director draws into and takes ownership of it;
    // a previous view is deleted. Needs the view's GL context current.
    // The statistics labels are made anew for the new view.
    void setOpenGLView(SGGLViewProtocol* view);
    SGGLViewProtocol* getOpenGLView() const { return m_openGLView; }

    // Matrices for the window size (a custom projection leaves them to the
    // caller); with a view attached also the viewport.
    void setProjection(SGDirectorProjection projection);
    void setDepthTest(bool on);
    // Premultiplied-alpha blending (one, one minus source alpha) or none.
    void setAlphaBlending(bool on);
    // Blending, no depth test, the current projection, black clear colour.
    void setGLDefaultValues();

    // Window points (y down) to GL points (y up) through the current
    // projection and model-view, and back.
    SGPoint convertToGL(const SGPoint& uiPoint) const;
    SGPoint convertToUI(const SGPoint& glPoint) const;

    // Window size in points (the design resolution).
    SGSize getWinSize() const;
    SGSize getWinSizeInPixels() const;
    // The view calls this when its design resolution changes; with a view
    // attached the GL defaults (viewport, projection) are applied again and
    // the statistics labels are rebuilt for the new size.
    // Tools and tests that run no window set the size here.
    void setWinSize(const SGSize& winSize);
    // After the window changed its size (and the view its design size): the
    // running scene, the one about to run and the scenes waiting on the
    // stack were laid out for before; each fits itself to the window size now.
    void fitScenesToWindow(const SGSize& before);
    void setContentScaleFactor(float scaleFactor);
    float getContentScaleFactor() const { return m_contentScaleFactor; }

    // The engine-wide count of GL draw calls; whatever issues one raises it.
    void incrementDrawCount(unsigned int calls = 1) { m_drawCount += calls; }
    unsigned long getDrawCount() const { return m_drawCount; }
    void resetDrawCount() { m_drawCount = 0; }

    // Replaces the engine clock (null restores it), so that frames can be
    // stepped with known delta times.
    void setTimeSource(std::function<SGTimeValue()> timeSource);
    SGTimeValue readClock() const;

protected:
    void setDefaultValues();
    void calculateDeltaTime();
    void setNextScene();
    // A transition handed over as the next scene holds touches from now
    // until it has run: a click queued behind the one that asked for it
    // would otherwise still reach the screens it is taking away.
    void holdTouchesFor(SGScene* next);
    // Counts the frame and, twice a second, refreshes the statistics texts;
    // draws the labels and restarts the draw-call count.
    void showStats();
    // Releases the labels; with forgetTexture also the strip's texture
    // from the texture cache.
    void releaseStatsLabels(bool forgetTexture);
    // Makes the labels again when statistics are shown, else lets them go.
    void refreshStatsLabels();
    // Lets go of everything the director holds (scene stack, scheduler,
    // action manager, dispatchers, accelerometer, script engines) and
    // drains the autorelease pools. Safe to call twice.
    void releaseHeldObjects();

    SGScheduler* m_scheduler = nullptr;
    SGActionManager* m_actionManager = nullptr;
    SGTouchDispatcher* m_touchDispatcher = nullptr;
    SGKeyboardDispatcher* m_keyboardDispatcher = nullptr;
    SGKeypadDispatcher* m_keypadDispatcher = nullptr;
    std::unique_ptr<SGAccelerometer> m_accelerometer;
    float m_deltaTime = 0.0f;
    bool m_purgeDirectorInNextLoop = false;
    SGGLViewProtocol* m_openGLView = nullptr;
    double m_animationInterval = 0.0;
    double m_oldAnimationInterval = 0.0;
    bool m_displayStats = false;
    float m_accumDt = 0.0f;
    float m_frameRate = 0.0f;
    unsigned int m_frames = 0;
    unsigned int m_totalFrames = 0;
    float m_secondsPerFrame = 0.0f;
    SGLabelAtlas* m_FPSLabel = nullptr;
    SGLabelAtlas* m_SPFLabel = nullptr;
    SGLabelAtlas* m_drawsLabel = nullptr;
    bool m_paused = false;
    SGScene* m_runningScene = nullptr;
    SGScene* m_nextScene = nullptr;
    bool m_sendCleanupToScene = false;
    SGArray* m_scenesStack = nullptr;
    SGTimeValue m_lastUpdate;
    SGDirectorProjection m_projection = kSGDirectorProjection3D;
    SGSize m_winSizeInPoints;
    float m_contentScaleFactor = 1.0f;
    char m_fpsText[10] = {};
    unsigned long m_drawCount = 0;
    std::function<SGTimeValue()> m_timeSource;
};

// Programs, buffers and draw calls need the GL context that an attached
// view brings.
inline bool sgHasGLContext()
{
    return SGDirector::sharedDirector()->getOpenGLView() != nullptr;
}

}  // namespace sg

#endif  // SG_DIRECTOR_SGDIRECTOR_H
