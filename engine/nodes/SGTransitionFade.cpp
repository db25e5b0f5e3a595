#include "nodes/SGTransitionFade.h"

#include "actions/SGCallFunc.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGSequence.h"
#include "nodes/SGLayerColor.h"

namespace sg {

SGTransitionFade::SGTransitionFade() = default;

SGTransitionFade::~SGTransitionFade() = default;

SGTransitionFade* SGTransitionFade::create(float duration, SGScene* scene)
{
    return create(duration, scene, sgc3(0, 0, 0));
}

SGTransitionFade* SGTransitionFade::create(float duration, SGScene* scene, const sgColor3B& color)
{
    auto* transition = new SGTransitionFade();
    transition->initWithDuration(duration, scene, color);
    // A screen whose create failed hands in null: a fade to nothing would
    // crash on entering, so there is no fade, and pushing null does nothing.
    if (transition->getInScene() == nullptr) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool SGTransitionFade::initWithDuration(float duration, SGScene* scene)
{
    initWithDuration(duration, scene, sgc3(0, 0, 0));
    return true;
}

bool SGTransitionFade::initWithDuration(float duration, SGScene* scene, const sgColor3B& color)
{
    if (SGTransitionScene::initWithDuration(duration, scene)) {
        m_color = sgc4(color.r, color.g, color.b, 0);
    }
    return true;
}

void SGTransitionFade::onEnter()
{
    SGTransitionScene::onEnter();

    // Starts transparent: the colour's alpha is 0.
    SGLayerColor* layer = SGLayerColor::create(m_color);
    m_inScene->setVisible(false);
    addChild(layer, 2, kSGSceneFadeTag);
    SGNode* fader = getChildByTag(kSGSceneFadeTag);

    const float half = m_duration * 0.5f;
    fader->runAction(SGSequence::create(SGFadeIn::create(half),
                                        SGCallFunc::create(this, callfunc_selector(SGTransitionScene::hideOutShowIn)),
                                        SGFadeOut::create(half),
                                        SGCallFunc::create(this, callfunc_selector(SGTransitionScene::finish)),
                                        nullptr));
}

void SGTransitionFade::onExit()
{
    SGTransitionScene::onExit();
    // With cleanup: a fade cut short still has its sequence on the layer,
    // and the sequence's calls hold this transition alive.
    removeChildByTag(kSGSceneFadeTag, true);
}

}  // namespace sg
