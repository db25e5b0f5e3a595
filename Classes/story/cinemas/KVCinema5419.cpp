/*
 * Plays a three-stage scene over a fitted backdrop. buildScript sets up the picture and queues the
 * opening talk, so it has to run before stageScene, which does the work of one stage per call,
 * chosen by the stage index. Stage 1 has no dialogue: it runs its animations, moves the index on
 * by itself and waits on a timer, and stage 2 refills the line queue.
 */
#include "story/cinemas/KVCinema5419.h"

#include "actions/SGDelayTime.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRotateBy.h"
#include "actions/SGScaleBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "particles/SGParticleSystemQuad.h"
#include "sprites/SGSprite.h"

using sg::SGPoint;

namespace {

constexpr const char* kIceBackdrop5419 = "planets/landed_ice_wild_10.jpg";
constexpr const char* kLab5419 = "planets/cinema_fac.png";
constexpr const char* kShuttle5419 = "planets/cinema_shuttle.png";

// Four bursts of blinking with pauses between them, ending dark.
sg::SGFiniteTimeAction* blink5419()
{
    // Each call builds new actions, so the sequence below holds four separate bursts. A burst
    // lasts 0.25 + 0.35 + 0.25 + 0.35 + 0.25 = 1.45 seconds and ends on a fade-out, which keeps
    // the light dark through the pause that follows.
    auto burst = [] {
        return sg::SGSequence::create(sg::SGFadeOut::create(0.25f), sg::SGFadeIn::create(0.35f),
                                      sg::SGFadeOut::create(0.25f), sg::SGFadeIn::create(0.35f),
                                      sg::SGFadeOut::create(0.25f));
    };
    // Four bursts and three pauses take 4 * 1.45 + 3 * 1.5 = 10.3 seconds.
    return sg::SGSequence::create(burst(), sg::SGDelayTime::create(1.5f), burst(), sg::SGDelayTime::create(1.5f),
                                  burst(), sg::SGDelayTime::create(1.5f), burst());
}

}  // namespace

// The list matches the three image constants above; an image added to the scene needs its path
// here as well.
KVCinema5419::~KVCinema5419() { dropTextures({kIceBackdrop5419, kLab5419, kShuttle5419}); }

void KVCinema5419::buildScript()
{
    loadStageFrames();
    addFittedSprite(getContentSize(), this, kBackdropTag, kIceBackdrop5419);
    if (sg::SGNode* backdrop = getChildByTag(kBackdropTag)) {
        if (sg::SGSprite* lab = sg::SGSprite::create(kLab5419)) {
            // With the anchor at the lower left corner, the position is where that corner sits on
            // the backdrop. As a child of the backdrop, the lab follows its fitted scale, and so
            // do the lights and the shuttle.
            lab->setAnchorPoint(SGPoint(0.0f, 0.0f));
            lab->setPosition(SGPoint(656.0f, 716.0f));
            backdrop->addChild(lab, 10);
        }
    }
    queueText("There it is, captain: the secret lab of the scientist we hunt.", kDoctor);
    queueText("So the village elder told the truth.", kCaptain);
    queueText("Someone we are looking for must be inside. Perhaps the scientist too.", kCaptain);
    queueText("Well hidden, but clearly active.", kDoctor);
}

void KVCinema5419::stageScene()
{
    if (getStageIndex() >= getStageCount()) {
        finishCinema();
        return;
    }
    setInputReady(true);
    sg::SGNode* backdrop = getChildByTag(kBackdropTag);
    switch (getStageIndex()) {
    case 0:
        setStaged(true);
        typeTitle(labTitle(), kHeadingStyle, 2.3);
        showFirstLineAfter(kFirstLineDelay);
        return;
    case 1: {
        hideDialogue();
        if (backdrop != nullptr) {
            const SGPoint lights[] = {SGPoint(876, 873), SGPoint(856, 878), SGPoint(795, 887)};
            for (int i = 0; i < 3; ++i) {
                sg::SGSprite* light = sg::SGSprite::createWithSpriteFrameName("ui_light_cinematic.png");
                if (light == nullptr) {
                    continue;
                }
                light->setPosition(lights[i]);
                if (i > 0) {
                    light->setScale(0.9f);
                }
                // Every light gets its own action. The blinking outlasts the 9 second wait, so the
                // last burst, which starts at 8.85 seconds, is still running when stage 2 begins.
                light->runAction(blink5419());
                backdrop->addChild(light);
            }
            if (sg::SGSprite* shuttle = sg::SGSprite::create(kShuttle5419)) {
                shuttle->setAnchorPoint(SGPoint(0.5f, 0.0f));
                shuttle->setPosition(SGPoint(1344.0f, 1100.0f));
                // All six parts start together. The two relative moves to the left add up with the
                // descent, from (1344, 1100) to (1344 - 537 - 70, 1100 - 251) = (737, 849). The
                // turn runs from 4.5 to 6.5 seconds, the extra drift from 5 to 7, and the fade
                // starts at 7, once the shuttle has stopped.
                shuttle->runAction(sg::SGSpawn::create(
                    sg::SGScaleBy::create(7.0f, 0.8f),
                    sg::SGSequence::create(sg::SGDelayTime::create(7.0f), sg::SGFadeOut::create(0.25f)),
                    sg::SGSequence::create(sg::SGDelayTime::create(4.5f), sg::SGRotateBy::create(2.0f, 10.0f, 10.0f)),
                    sg::SGEaseOut::create(sg::SGMoveBy::create(7.0f, SGPoint(0.0f, -251.0f)), 2.0f),
                    sg::SGSequence::create(sg::SGDelayTime::create(5.0f), sg::SGMoveBy::create(2.0f, SGPoint(-70.0f, 0.0f))),
                    sg::SGEaseOut::create(sg::SGMoveBy::create(7.0f, SGPoint(-537.0f, 0.0f)), 2.0f)));
                // The plume hangs on the shuttle, behind it, so it moves, turns and shrinks along
                // with it.
                if (sg::SGNode* plume = obtainParticle("peffs/peff_engine_blue.plist", 0.2f)) {
                    plume->setRotation(90.0f);
                    plume->setAnchorPoint(SGPoint(0.0f, 0.5f));
                    plume->setPosition(SGPoint(70.0f, shuttle->getContentSize().height * 3.0f / 4.0f));
                    shuttle->addChild(plume, -1);
                }
                backdrop->addChild(shuttle);
            }
        }
        // The index is set before the wait, so that the next staging picks the second briefing and
        // doesn't repeat the landing. The shuttle is gone at 7.25 seconds, well inside the 9.
        setStageIndex(2);
        stageAfter(9.0f);
        return;
    }
    case 2:
        // Clears what is left of the opening talk, so the second briefing starts with its own
        // first line.
        getLineQueue()->removeAllObjects();
        queueText("The scientist is working with a band of smugglers.", kCrew);
        queueText("A smuggler skiff just landed, full of fighters.", kDoctor);
        queueText("We must take the landing field, or they flee in their shuttles.", kCrew);
        queueText("We go in fast and armed, or sneak close before we strike.", kCaptain);
        queueText("Either way, much blood will be spilt before we reach our goal.", kCaptain);
        showFirstLineAfter(0.5f);
        return;
    default:
        setStageIndex(getStageIndex() + 1);
        stageScene();
    }
}
