/*
 * Shows the end of the lab, with dialogue that depends on the game states set earlier. The states
 * are read twice: buildScript uses them for the opening lines, and stage 2 of stageScene for the
 * closing ones. Between the two, stage 1 blows up the building that buildScript placed under a
 * tag, then moves the index on and waits on a timer.
 */
#include "story/cinemas/KVCinema5422.h"

#include "actions/SGDelayTime.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "sprites/SGSprite.h"
#include "ui/SGShake.h"

using sg::SGPoint;

namespace {

constexpr const char* kIceBackdrop5422 = "planets/landed_ice_wild_10.jpg";
constexpr const char* kLab5422 = "planets/cinema_fac.png";

}  // namespace

// Both images the scene loads by path are listed; keep the list in step with the constants above.
KVCinema5422::~KVCinema5422() { dropTextures({kIceBackdrop5422, kLab5422}); }

void KVCinema5422::buildScript()
{
    loadStageFrames();
    addFittedSprite(getContentSize(), this, kBackdropTag, kIceBackdrop5422);
    if (sg::SGNode* backdrop = getChildByTag(kBackdropTag)) {
        if (sg::SGSprite* lab = sg::SGSprite::create(kLab5422)) {
            lab->setAnchorPoint(SGPoint(0.0f, 0.0f));
            lab->setPosition(SGPoint(656.0f, 716.0f));
            // The tag is how stage 1 finds the building again to make it sink and fade.
            backdrop->addChild(lab, 10, kBuildingTag);
        }
    }
    // The four state checks are independent, not a chain: if two states were set, both groups of
    // lines would be queued, in this order. With none set, the talk consists of just the two
    // warning lines at the end.
    if (hasState(5424)) {
        queueText("It's a trap!", kCaptain);
        queueText("I will not die buried in these ruins. Fall back!", kCaptain);
        queueText("The patron will be furious: the chance to capture either of them is lost. But the crew lives.",
                  kCaptain, kNarration);
    }
    if (hasState(5450)) {
        queueText("We did what we had to.", kCaptain);
        queueText("One of them is dead. The other was never here.", kDoctor);
        queueText("The patron will be furious, but we saw what evil those two were making.", kCaptain);
        queueText("It had to be ended.", kDoctor);
    }
    if (hasState(5451)) {
        queueText("Hurry, he is dying!", kDoctor);
        queueText("He still breathes.", kCaptain);
        queueText("He lived through all of it.", kDoctor);
        queueText("He may recover in the care of the patron's house.", kCaptain);
    }
    if (hasState(5434)) {
        queueText("Retreat! Everyone out!", kCaptain);
        queueText("That vat-grown monster overpowered us.", kCaptain);
        queueText("The patron will be furious: the chance is lost. But we have looked the evil in the face.", kCaptain,
                  kNarration);
    }
    // Queued whatever the state, so every variant leads into the explosion of stage 1.
    queueText("Get clear! Everyone, get clear!", kDoctor);
    queueText("The lab is about to blow!", kCaptain);
}

void KVCinema5422::stageScene()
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
    case 1:
        hideDialogue();
        // The points are in the backdrop's coordinates, like the lab, whose lower left corner is
        // at (656, 716). The first one is therefore 46 to the right of that corner and 171 above
        // it; if the lab is moved, these have to move too.
        explode(backdrop, "frame_explo00", 0.45f, SGPoint(702, 887), 0.75f, 17);
        explode(backdrop, "frame_explo00", 1.0f, SGPoint(742, 897), 0.75f, 17);
        explode(backdrop, "sprite_explobig_frame00", 0.5f, SGPoint(722, 867), 1.0f, 16);
        explode(backdrop, "sprite_explobig_frame00", 1.75f, SGPoint(782, 857), 1.0f, 16);
        explode(backdrop, "sprite_explobig_frame00", 1.75f, SGPoint(852, 792), 1.0f, 16);
        runAction(SGShake::create(5.0f, 4.0f, 4.0f));
        // Covers a missing backdrop as well as a missing building; the timer below still starts,
        // so the scene goes on without the collapse.
        if (sg::SGNode* lab = backdrop != nullptr ? backdrop->getChildByTag(kBuildingTag) : nullptr) {
            // The building drops by 25 from 2.25 to 2.75 seconds and fades from 2.5 to 3.0, so it
            // is already vanishing as it settles. That leaves a second before the next stage at
            // 4.0.
            lab->runAction(sg::SGSpawn::create(
                sg::SGSequence::create(sg::SGDelayTime::create(2.25f), sg::SGMoveBy::create(0.5f, SGPoint(0.0f, -25.0f))),
                sg::SGSequence::create(sg::SGDelayTime::create(2.5f), sg::SGFadeOut::create(0.5f))));
        }
        // Set before the wait, so that the next staging is the closing talk and not a second
        // explosion.
        setStageIndex(2);
        stageAfter(4.0f);
        return;
    case 2:
        // Drops any opening lines still queued, which would otherwise come before the closing
        // ones.
        getLineQueue()->removeAllObjects();
        // Here the states form a chain, unlike in buildScript: 5450 wins over 5451, and everything
        // else, including 5424, 5434 or no state at all, gets the last branch.
        if (hasState(5450)) {
            queueText("Everything else in there is gone, the creature's body too.", kCrew);
            queueText("Its maker chose to destroy the lab rather than lose it.", kDoctor);
            queueText("Too late for the rival's protegee, though she got away.", kCaptain);
            queueText("Back to the patron to report.", kCaptain, kHeading);
        } else if (hasState(5451)) {
            queueText("Everything else in there is gone, the creature's body too.", kCrew);
            queueText("Its maker chose to destroy the lab rather than lose it.", kDoctor);
            queueText("Somehow our prisoner still lives.", kCaptain);
            queueText("Back to the patron with the prisoner.", kCaptain, kHeading);
        } else {
            queueText("Whatever or whoever was inside is gone.", kCrew);
            queueText("Its maker chose to destroy the lab rather than lose it.", kDoctor);
            queueText("We must assume they died inside. A rival got what he wanted.", kCaptain);
            queueText("Back to the patron to tell everything.", kCaptain, kHeading);
        }
        showFirstLineAfter(0.5f);
        return;
    default:
        // An index without a case is stepped over until one matches or the stage count is reached,
        // where the check at the top closes the scene and ends the recursion.
        setStageIndex(getStageIndex() + 1);
        stageScene();
    }
}
