// The staging effects a cinema's stages show behind the dialogue: pooled
// particle bursts, standing crew figures, speech bubbles and the flashes and
// splashes fired at a figure's bones by its animation events.

#include <cstdint>
#include <string>

#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "particles/SGParticleSystemQuad.h"
#include "director/SGLog.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "story/cinemas/KVCinemaBase.h"
#include "ui/KVCharacterFigure.h"

using sg::SGPoint;

namespace {

constexpr float kBubbleFadeIn = 0.5f;
constexpr float kBubbleFadeOut = 0.25f;
// The bubble leaves a little before its fade-out ends.
constexpr float kBubbleTail = 0.6f;
constexpr float kEffectFade = 0.05f;
constexpr float kFlashSoundDelay = 0.1f;

// Builds a fresh sequence on each call, because a running action drives a single node and the
// label, box and arrow each need their own. With delay 1 and hold 3 the part fades in from 1.0 to
// 1.5, holds to 4.5 and would be gone at 4.75.
sg::SGFiniteTimeAction* bubbleFade(float delay, float holdTime)
{
    return sg::SGSequence::createWithVariableList({sg::SGDelayTime::create(delay), sg::SGFadeIn::create(kBubbleFadeIn),
                                                   sg::SGDelayTime::create(holdTime),
                                                   sg::SGFadeOut::create(kBubbleFadeOut)});
}

}  // namespace

// Pools are keyed by plist name and grow by one system whenever no idle one is found. The system
// comes back without a parent and the caller attaches it; until then the parent test below cannot
// tell that it is taken. Null means no name was given or the plist could not be loaded.
sg::SGParticleSystemQuad* KVCinemaBase::obtainParticle(const char* plistFile, float scale)
{
    if (plistFile == nullptr) {
        return nullptr;
    }
    auto* pool = static_cast<sg::SGArray*>(m_particlePools->objectForKey(plistFile));
    sg::SGParticleSystemQuad* system = nullptr;
    if (pool != nullptr) {
        // A finished system has removed itself from the scene: it runs again.
        for (unsigned i = 0; i < pool->count() && system == nullptr; ++i) {
            auto* candidate = static_cast<sg::SGParticleSystemQuad*>(pool->objectAtIndex(i));
            if (!candidate->isRunning() && candidate->getParent() == nullptr) {
                system = candidate;
                // Only a reused system is restarted here, both its particles and its per-frame
                // update; a new one comes ready from create below.
                system->resetSystem();
                system->scheduleUpdateWithPriority(1);
            }
        }
    }
    if (system == nullptr) {
        system = sg::SGParticleSystemQuad::create(plistFile);
        if (system == nullptr) {
            return nullptr;
        }
        if (pool == nullptr) {
            pool = sg::SGArray::create();
            m_particlePools->setObject(pool, plistFile);
        }
        pool->addObject(system);
    }
    // Removing itself at the end is what makes a system reusable, since the search above accepts
    // only those without a parent. The settings are applied on every call because a reused system
    // still carries the scale of its last use.
    system->setAutoRemoveOnFinish(true);
    system->setPositionType(sg::kSGPositionTypeRelative);
    system->setScale(scale);
    return system;
}

// Null only when no skeleton could be made for the member. A skeleton that lacks the stand
// animation is still returned, but motionless and with a log line.
spine::SkeletonAnimation* KVCinemaBase::createStandingFigure(KVEGameCharacterModel* member)
{
    spine::SkeletonAnimation* figure = spineForCharacter(member, m_spineManager);
    if (figure == nullptr) {
        return nullptr;
    }
    figure->setAnchorPoint(SGPoint(0.5f, 0.0f));
    // Figures face the other way in a cinema; the larger skins stand smaller.
    if (member->getCrewSkinId() % 1000 >= 100) {
        // Skin 2104 leaves 104 and stands at 0.92; skin 2034 leaves 34 and keeps full size. The
        // minus sign mirrors the figure, and spawnBoneEffect relies on it to find the mirrored
        // bones.
        figure->setScaleX(-0.92f);
        figure->setScaleY(0.92f);
    } else {
        figure->setScaleX(-1.0f);
        figure->setScaleY(1.0f);
    }
    // A whole number of seconds, 0, 1 or 2, so figures made together need not move in step.
    const float delay = static_cast<float>(randomBelow(3));
    const std::string stand = member->getStandAnimationName();
    if (figure->getSkeletonData().findAnimation(stand) == nullptr) {
        sg::SGLog("Spine: Animation not found: %s", stand.c_str());
        return figure;
    }
    figure->addAnimation(0, stand, true, delay);
    return figure;
}

// The holder is a plain node, so the label, box and arrow each start at opacity 0 and run their
// own fade with the same timing. The caller adds the returned bubble to the scene; its actions
// then fade and remove it.
sg::SGNode* KVCinemaBase::createSpeechBubble(float wrapWidth, const char* font, bool turnArrow, SGPoint position,
                                             const std::string& text, float delay, float holdTime)
{
    sg::SGNode* bubble = sg::SGNode::create();
    sg::SGLabelBMFont* label = createLabel(text.c_str(), wrapWidth, -1, font);
    const sg::SGSize labelSize = label != nullptr ? label->getContentSize() : sg::SGSize(0, 0);
    if (label != nullptr) {
        label->setAnchorPoint(SGPoint(0.0f, 0.0f));
        label->setPosition(SGPoint(30.0f, 20.0f));
        label->setOpacity(0);
        bubble->addChild(label, 2, 1);
        label->runAction(bubbleFade(delay, holdTime));
    }
    auto* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_blockplayer_textbg.png",
                                                                          sg::SGRect(20, 20, 237, 89));
    // The label sits at (30, 20), so the extra 60 and 40 leave equal margins on opposite sides: a
    // 200 by 50 label gets a 260 by 90 box.
    const sg::SGSize boxSize(labelSize.width + 60.0f, labelSize.height + 40.0f);
    if (box != nullptr) {
        box->setAnchorPoint(SGPoint(0.0f, 0.0f));
        box->setPosition(SGPoint(0.0f, 0.0f));
        box->setContentSize(boxSize);
        box->setOpacity(0);
        bubble->addChild(box, 1, 2);
        box->runAction(bubbleFade(delay, holdTime));
    }
    // Strictly right of the middle: a bubble on the middle line is left-handed.
    const bool rightHanded = position.x > static_cast<float>(layerWidth / 2);
    if (sg::SGSprite* arrow = sg::SGSprite::createWithSpriteFrameName("ui_blockplayer_arrow1.png")) {
        // The anchor puts the arrow just outside the box's lower right or lower left corner.
        SGPoint at = rightHanded ? SGPoint(boxSize.width, 0.0f) : SGPoint(0.0f, 0.0f);
        arrow->setAnchorPoint(rightHanded ? SGPoint(0.0f, 0.0f) : SGPoint(1.0f, 0.0f));
        arrow->setFlipX(rightHanded);
        if (turnArrow) {
            arrow->setRotation(rightHanded ? 90.0f : -90.0f);
            // The turned arrow moves 40 inwards, to x 220 on a 260 wide box, or to 40 on the
            // left-handed side.
            at.x += rightHanded ? -40.0f : 40.0f;
        }
        arrow->setPosition(at);
        arrow->setOpacity(0);
        bubble->addChild(arrow, 1, 3);
        arrow->runAction(bubbleFade(delay, holdTime));
    }
    bubble->setContentSize(boxSize);
    // A right-handed bubble hangs down and to the left of the position, a left-handed one rises up
    // and to the right, so both grow towards the middle of the layer in width.
    bubble->setAnchorPoint(rightHanded ? SGPoint(1.0f, 1.0f) : SGPoint(0.0f, 0.0f));
    bubble->setPosition(position);
    bubble->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(delay + kBubbleTail + holdTime),
                                                           sg::SGRemoveSelf::create(true)));
    playSoundAfter(delay, kBubbleSound);
    return bubble;
}

// The action runs on the cinema, not on a bubble or effect, so the sound does not depend on those
// nodes staying alive. The sound number itself travels in the pointer argument, so there is
// nothing to allocate or free.
void KVCinemaBase::playSoundAfter(float delay, int sound)
{
    runAction(sg::SGSequence::createWithTwoActions(
        sg::SGDelayTime::create(delay),
        sg::SGCallFuncND::create(this, callfuncND_selector(KVCinemaBase::playSoundCallback),
                                 reinterpret_cast<void*>(static_cast<intptr_t>(sound)))));
}

// Places a one-shot frame animation on a bone of the figure. Without a bone, figure, batch or
// animation it does nothing, and the sound is not played either.
void KVCinemaBase::spawnBoneEffect(spine::Bone* bone, sg::SGNode* figure, const char* frames, int last,
                                   float delayPerFrame, float reach, bool mirrored, SGPoint anchor, float scale,
                                   int sound)
{
    if (bone == nullptr || figure == nullptr || m_effectBatch == nullptr) {
        return;
    }
    sg::SGSprite* effect = createFrameAnimation(frames, 1, last, delayPerFrame, 1, 0.0f, kEffectFade);
    if (effect == nullptr) {
        return;
    }
    // Bone coordinates are relative to the figure, so its scale and position are applied by hand;
    // reach stretches only the horizontal offset. A figure at (400, 100) with scale -1 by 1 and a
    // bone at (40, 120) gives, with reach 1.25, the point (350, 220).
    const SGPoint at = figure->getPosition();
    effect->setPosition(SGPoint(at.x + figure->getScaleX() * bone->worldX * reach,
                                at.y + figure->getScaleY() * bone->worldY));
    effect->setAnchorPoint(anchor);
    effect->setRotation(bone->worldRotation());
    effect->setFlipX(mirrored);
    if (scale != 1.0f) {
        effect->setScale(scale);
    }
    m_effectBatch->addChild(effect, kEffectZ);
    if (sound > 0) {
        playSoundAfter(kFlashSoundDelay, sound);
    }
}

void KVCinemaBase::spawnBloodSplash(spine::Bone* bone, sg::SGNode* figure)
{
    // Tested before the draw, so a missing bone uses up no random number.
    if (bone == nullptr || figure == nullptr) {
        return;
    }
    switch (randomBelow(3)) {
        case 0:
            spawnBoneEffect(bone, figure, "sprite_blood4", 13, 0.26f, 1.25f, true, SGPoint(0.5f, 0.5f), 1.0f, 0);
            break;
        case 1:
            spawnBoneEffect(bone, figure, "sprite_blood5", 6, 0.26f, 1.25f, true, SGPoint(0.5f, 0.5f), 1.0f, 0);
            break;
        default:
            spawnBoneEffect(bone, figure, "sprite_blood6", 7, 0.06f, 1.25f, true, SGPoint(0.5f, 0.5f), 1.0f, 0);
            break;
    }
}

// The anchor is the middle of the right edge, so the flash extends to the left of the bone before
// rotation.
void KVCinemaBase::spawnSniperFlash(spine::Bone* bone, sg::SGNode* figure)
{
    spawnBoneEffect(bone, figure, "sprite_sniperfire2", 4, 0.1f, 1.0f, false, SGPoint(1.0f, 0.5f), 1.2f,
                    kSniperSound);
}

// Anchored at the middle of the left edge and flipped, so this flash extends the opposite way from
// the sniper's.
void KVCinemaBase::spawnSnubberFlash(spine::Bone* bone, sg::SGNode* figure)
{
    spawnBoneEffect(bone, figure, "sprite_snubber2", 6, 0.06f, 1.0f, true, SGPoint(0.0f, 0.5f), 1.2f,
                    kSnubberSound);
}
