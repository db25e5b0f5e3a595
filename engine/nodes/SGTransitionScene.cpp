#include "nodes/SGTransitionScene.h"

#include "actions/SGTimer.h"
#include "base/SGCallbackFailure.h"
#include "base/SGMacros.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "nodes/SGCamera.h"

namespace sg {

namespace {

// Back to the resting placement a scene has when it runs on its own.
void putAtRest(SGScene* scene, bool visible)
{
    scene->setVisible(visible);
    scene->setPosition(SGPoint(0.0f, 0.0f));
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->getCamera()->restore();
}

}  // namespace

SGTransitionScene::SGTransitionScene() = default;

SGTransitionScene::~SGTransitionScene()
{
    SG_SAFE_RELEASE(m_inScene);
    SG_SAFE_RELEASE(m_outScene);
}

bool SGTransitionScene::initWithDuration(float duration, SGScene* scene)
{
    if (scene == nullptr || !SGScene::init()) {
        return false;
    }
    m_duration = duration;

    SG_SAFE_RETAIN(scene);
    SG_SAFE_RELEASE(m_inScene);
    m_inScene = scene;

    SGScene* outScene = SGDirector::sharedDirector()->getRunningScene();
    if (outScene == nullptr) {
        // Nothing runs yet: fade from an empty scene.
        outScene = SGScene::create();
    }
    SG_SAFE_RETAIN(outScene);
    SG_SAFE_RELEASE(m_outScene);
    m_outScene = outScene;

    sceneOrder();
    return true;
}

void SGTransitionScene::sceneOrder()
{
    m_isInSceneOnTop = true;
}

void SGTransitionScene::draw()
{
    SGScene::draw();
    SGScene* first = m_isInSceneOnTop ? m_outScene : m_inScene;
    SGScene* second = m_isInSceneOnTop ? m_inScene : m_outScene;
    if (first != nullptr) {
        first->visit();
    }
    if (second != nullptr) {
        second->visit();
    }
}

void SGTransitionScene::hideOutShowIn()
{
    m_inScene->setVisible(true);
    m_outScene->setVisible(false);
}

void SGTransitionScene::finish()
{
    putAtRest(m_inScene, true);
    putAtRest(m_outScene, false);
    schedule(schedule_selector(SGTransitionScene::setNewScene), 0.0f);
}

void SGTransitionScene::setNewScene(float dt)
{
    unschedule(schedule_selector(SGTransitionScene::setNewScene));
    SGDirector* director = SGDirector::sharedDirector();
    m_isSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(m_inScene);
    // After a push the out scene is still on the stack below, and is shown
    // again when the in scene is popped.
    m_outScene->setVisible(true);
}

void SGTransitionScene::onEnter()
{
    SGScene::onEnter();
    // No screen of either scene takes a click while the two are swapped,
    // not even one that switches touches on as it enters.
    SGTouchDispatcher* touches = SGDirector::sharedDirector()->getTouchDispatcher();
    touches->setDispatchEvents(false);
    touches->setHeldForSceneChange(true);
    // A failure the program recovers from, raised as a scene enters or
    // leaves, ends that call alone: the swap itself runs to its end.
    SGGuardedCallback([this] { m_outScene->onExitTransitionDidStart(); });
    SGGuardedCallback([this] { m_inScene->onEnter(); });
}

void SGTransitionScene::onExit()
{
    SGScene::onExit();
    SGTouchDispatcher* touches = SGDirector::sharedDirector()->getTouchDispatcher();
    touches->setHeldForSceneChange(false);
    touches->setDispatchEvents(true);
    SGGuardedCallback([this] { m_outScene->onExit(); });
    // Let go before its end (another scene takes the fade's place), the in
    // scene leaves the stage with it instead of staying entered unseen.
    m_inSceneDropped = SGDirector::sharedDirector()->getNextScene() != m_inScene;
    if (!m_inSceneDropped) {
        SGGuardedCallback([this] { m_inScene->onEnterTransitionDidFinish(); });
    } else if (m_inScene->isRunning()) {
        SGGuardedCallback([this] {
            m_inScene->onExitTransitionDidStart();
            m_inScene->onExit();
        });
    }
}

void SGTransitionScene::cleanup()
{
    SGScene::cleanup();
    if (m_isSendCleanupToScene) {
        m_outScene->cleanup();
    }
    if (m_inSceneDropped) {
        m_inScene->cleanup();
    }
}

}  // namespace sg
