/*
 * Plays the visit to the tank in four stages, numbered 0 to 3. buildScript draws the tank and
 * queues eight lines, and it must have run before stage 0, which shows lines from that queue
 * without adding its own. Stage 1 has no talk: it shakes the scene and hands over to stage 2 after
 * a wait. Stages 2 and 3 empty the line queue and fill it again, so that it holds one stage's talk
 * at a time. The stage index decides which step stageScene takes.
 */
#include "story/cinemas/KVCinema5423.h"

#include "actions/SGEaseIn.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "nodes/SGLayer.h"
#include "sprites/SGSprite.h"
#include "story/KVStoryLineView.h"
#include "ui/SGShake.h"

using sg::SGPoint;

namespace {

constexpr const char* kLabBackdrop5423 = "planets/landed_lab.jpg";
constexpr const char* kTankGlass5423 = "planets/cinema_voverlay.png";
constexpr const char* kTankFigure5423 = "planets/cinema_vshape.png";
constexpr const char* kBubble5423 = "planets/cinema_bubble.png";
constexpr const char* kCreature5423 = "dialogs/cinema_vat.png";

// Wraps a relative move in an ease-in, so that it starts slowly and gains speed. Since the offset
// counts from where the node stands, a repeated sequence of these moves stays in place only if its
// offsets add up to zero.
sg::SGActionInterval* eased5423(float seconds, SGPoint by, float rate)
{
    return sg::SGEaseIn::create(sg::SGMoveBy::create(seconds, by), rate);
}

}  // namespace

// Releases by the same path constants that buildScript loads from, so a changed path stays matched
// on both sides.
KVCinema5423::~KVCinema5423() { dropTextures({kLabBackdrop5423, kTankGlass5423, kTankFigure5423, kBubble5423}); }

void KVCinema5423::buildScript()
{
    // The lines stand higher, above the tank; Skip All stays in its corner.
    getStageLayer()->setPositionY(static_cast<float>(kDialogueRaise));
    // Both nodes are children of the raised layer and would rise with it, so the same 140 is taken
    // off again. A node at y 20 goes to -120 inside the layer and still shows at 20. A tag with no
    // node is passed over.
    for (int tag : {kSkipAllTag, KVStoryLineView::kSkipAllBarTag}) {
        if (sg::SGNode* node = getStageLayer()->getChildByTag(tag)) {
            node->setPositionY(node->getPositionY() - static_cast<float>(kDialogueRaise));
        }
    }
    addFittedSprite(getContentSize(), this, kBackdropTag, kLabBackdrop5423);
    // The tank pieces become children of the backdrop, so their positions count in the backdrop's
    // own space and follow its scaling. If it cannot be found the tank is left out, but the talk
    // below is still queued.
    sg::SGNode* backdrop = getChildByTag(kBackdropTag);
    if (backdrop != nullptr) {
        if (sg::SGSprite* glass = sg::SGSprite::create(kTankGlass5423)) {
            glass->setAnchorPoint(SGPoint(0.0f, 0.0f));
            glass->setPosition(SGPoint(922.0f, 352.0f));
            backdrop->addChild(glass, 10, 2001);
        }
        if (sg::SGSprite* figure = sg::SGSprite::create(kTankFigure5423)) {
            figure->setAnchorPoint(SGPoint(0.0f, 0.0f));
            figure->setPosition(SGPoint(959.0f, 378.0f));
            // Sinks 8 and rises 8 in a ten-second loop. The two offsets cancel, so the figure does
            // not drift however long the scene stays open.
            figure->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
                eased5423(5.0f, SGPoint(0.0f, -8.0f), 2.0f), eased5423(5.0f, SGPoint(0.0f, 8.0f), 2.0f))));
            backdrop->addChild(figure, 9, 2002);
        }
        struct Bubble {
            SGPoint at;
            float scale;
            int z;
            float step;
            float height;
            float rise;
        };
        // The z values set the depth inside the tank: 8 lies behind the figure at 9, while 9
        // shares the figure's level, and the glass at 10 covers them all. Differing step and rise
        // times keep the bubbles from moving in unison.
        const Bubble bubbles[] = {{SGPoint(990, 360), 0.8f, 8, 1.0f, 140.0f, 6.5f},
                                  {SGPoint(970, 375), 0.8f, 8, 1.1f, 150.0f, 5.6f},
                                  {SGPoint(950, 365), 1.0f, 9, 1.0f, 150.0f, 4.5f},
                                  {SGPoint(1020, 365), 1.0f, 9, 1.1f, 150.0f, 5.6f}};
        for (const Bubble& b : bubbles) {
            sg::SGSprite* bubble = sg::SGSprite::create(kBubble5423);
            if (bubble == nullptr) {
                continue;
            }
            bubble->setAnchorPoint(SGPoint(0.0f, 0.0f));
            bubble->setPosition(b.at);
            bubble->setScale(b.scale);
            // The sideways offsets 2, -3, 3 and -2 add up to zero, so the sway returns to its
            // start after four steps.
            bubble->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
                eased5423(b.step, SGPoint(2, 0), 2.0f), eased5423(b.step, SGPoint(-3, 0), 2.0f),
                eased5423(b.step, SGPoint(3, 0), 2.0f), eased5423(b.step, SGPoint(-2, 0), 2.0f))));
            // Runs beside the sway but changes only height and opacity. The last move takes the
            // bubble back down by the full rise after it has faded out, so the jump is not seen.
            // The first bubble repeats this every 0.25 + 6.5 + 0.1 + 0.1 = 6.95 seconds, out of
            // step with its four-second sway.
            bubble->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
                sg::SGFadeIn::create(0.25f), eased5423(b.rise, SGPoint(0.0f, b.height), 4.0f), sg::SGFadeOut::create(0.1f),
                sg::SGMoveBy::create(0.1f, SGPoint(0.0f, -b.height)))));
            backdrop->addChild(bubble, b.z);
        }
    }
    queueText("An alien containment tank. Heavily modified.", kCaptain);
    queueText("The man inside is without doubt the one we came for.", kDoctor);
    queueText("You were hard to track down, my friend.", kCaptain);
    queueText("I doubt we can take him out of that tank.", kDoctor);
    queueText("An arm amputated, most of the body badly burned.", kDoctor);
    queueText("How long does he need?", kCaptain);
    queueText("Another month in the tank, judging by the tissue damage.", kDoctor);
    queueText("Time we do not have.", kCaptain);
}

void KVCinema5423::stageScene()
{
    // With four stages, index 4 is the first to end the cinema. This check must stay ahead of the
    // switch, whose default would otherwise count upwards without end.
    if (getStageIndex() >= getStageCount()) {
        finishCinema();
        return;
    }
    setInputReady(true);
    switch (getStageIndex()) {
    case 0:
        setStaged(true);
        typeTitle("Lab Core", kHeadingStyle, 0.0);
        showFirstLineAfter(kFirstLineDelay);
        return;
    case 1:
        hideDialogue();
        runAction(SGShake::create(3.0f, 2.0f, 5.0f));
        // No line is shown here that could lead on to the next stage, so the index is moved by
        // hand before the wait starts. The wait uses the same 3.0 as the shake.
        setStageIndex(2);
        stageAfter(3.0f);
        return;
    case 2:
        // Clears what is left of the earlier talk, so the roar is the next line shown.
        getLineQueue()->removeAllObjects();
        addSpeakerName(kSpeakerAName, "", SGPoint(static_cast<float>(layerWidth - 305), 105.0f));
        addSpeakerFigure(kSpeakerAPortrait, kCreature5423, SGPoint(1.0f, 0.5f),
                         SGPoint(static_cast<float>(layerWidth), static_cast<float>(layerHeight / 2)), 101);
        queueText("GRRAAAKH-VOSS-ZHAAA!", kSpeakerA);
        showFirstLineAfter(0.5f);
        return;
    case 3:
        getLineQueue()->removeAllObjects();
        queueText("The maker grew a monster in a v-", kDoctor);
        queueText("And it has an honour guard!", kCaptain);
        showFirstLineAfter(0.5f);
        return;
    default:
        // Reached only by an index below 0, since 4 and above have returned already. It steps up
        // until a case matches: -1 becomes 0 and stages the opening.
        setStageIndex(getStageIndex() + 1);
        stageScene();
    }
}
