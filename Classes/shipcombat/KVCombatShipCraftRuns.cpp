// The effects of shots at small craft and of the craft's own attack runs:
// autocannon bursts and missile pairs from a ship, dogfights against craft,
// and rocket and bomb runs along a ship's bomber line. None is waited for.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>
#include <cmath>

#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGHide.h"
#include "actions/SGMoveBy.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGRotateBy.h"
#include "actions/SGScaleBy.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGShow.h"
#include "actions/SGSkewBy.h"
#include "combat/KVCombatDelegate.h"
#include "director/SGLog.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "rules/KVRandom.h"
#include "services/KVSoundEffects.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/SGShake.h"

namespace {

constexpr int kAutocannonWeapon = 1;
constexpr int kMissileWeapon = 6;
// Used when a weapon names no sound of its own, which is stored as 0.
constexpr int kDefaultFireSound = 9;
constexpr int kDefaultHitSound = 72;
constexpr int kXenoFirst = 50;
constexpr int kXenoSecond = 51;
constexpr float kDegreesPerRadian = 57.29578f;

// Applied both to the pending fight's AI type and to a captain's faction id, so the two numbers
// must mean the same in both.
bool isXeno(int value) { return value == kXenoFirst || value == kXenoSecond; }

// A coin flip as a sign: true gives -1.
float signOfFlip() { return coinFlip() ? -1.0f : 1.0f; }

// randomBelow(n) on each axis, each with a coin-flip sign, drawn x size,
// x sign, y size, y sign.
sg::SGPoint scatter(int n)
{
    // Separate locals fix the order of the draws; as function arguments they could be evaluated in
    // any order. With n = 10 each axis runs from -9 to 9.
    const float x = static_cast<float>(randomBelow(n));
    const float xs = signOfFlip();
    const float y = static_cast<float>(randomBelow(n));
    const float ys = signOfFlip();
    return sg::SGPoint(x * xs, y * ys);
}

sg::SGPoint scaled(sg::SGPoint a, float k) { return sg::SGPoint(a.x * k, a.y * k); }

}  // namespace

// The pointer carries a sound number, not an address, and must never be dereferenced.
// playSoundLater packs it.
void KVCombatShip::playCombatSound(sg::SGNode*, void* effect)
{
    playSoundEffect(static_cast<int>(reinterpret_cast<intptr_t>(effect)), false);
}

// Runs the delay as an action on this node. The delay is used as given, so a caller that wants it
// to follow the combat speed must scale it first.
void KVCombatShip::playSoundLater(float delay, int effect)
{
    runAction(sg::SGSequence::createWithTwoActions(
        sg::SGDelayTime::create(delay),
        sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::playCombatSound),
                                 reinterpret_cast<void*>(static_cast<intptr_t>(effect)))));
}

// Quietly does nothing without a sprite or a batch, so a missing image costs only that effect.
// Positions are centre points, as the anchor is set to the middle.
void KVCombatShip::addBatchEffect(sg::SGNode* effect, sg::SGPoint at, int z)
{
    if (effect == nullptr || effectsBatch == nullptr) {
        return;
    }
    effect->setPosition(at);
    effect->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    effectsBatch->addChild(effect, z);
}

// ---- ship fire at craft ----

void KVCombatShip::animateWeaponFire(KVMapShipSprite* firingShip, KVCombatCraftSprite* target,
                                     KVEShipWeaponModel* weapon)
{
    // directFireStep is shared state: its craft takes precedence over the target parameter, and
    // its firstValue tells a hit from a miss. Both must be set before this call, while ship and
    // weapon are filled in here, even if the shot is then not drawn.
    directFireStep.actingShip = firingShip;
    directFireStep.weapon = weapon;
    auto* figure = firingShip != nullptr ? dynamic_cast<spine::SkeletonAnimation*>(firingShip->getFigure()) : nullptr;
    KVCombatCraftSprite* craftMarker = directFireStep.craft.get();
    if (craftMarker == nullptr) {
        craftMarker = target;
    }
    KVEGameSmallCraftModel* craft = craftMarker != nullptr ? craftMarker->getCraftModel() : nullptr;
    sg::SGNode* holder = craftMarker != nullptr && craftMarker->getSkeleton() != nullptr
                             ? craftMarker->getSkeleton()->getParent()
                             : nullptr;
    if (holder != nullptr) {
        // The raise happens before the checks below, so it stays even when no shot is drawn.
        holder->setZOrder(17);
    }
    if (figure == nullptr || craft == nullptr || weapon == nullptr) {
        return;
    }
    const spine::Bone* gun1 = figure->findBone("Gun1");
    const spine::Bone* gun2 = figure->findBone("Gun2");
    const int type = weapon->getWeaponType();
    if (type != kAutocannonWeapon && type != kMissileWeapon) {
        return;
    }
    // Autocannons fire from Gun2 and missiles from Gun1, so only the bone the weapon needs has to
    // exist.
    if ((type == kAutocannonWeapon && gun2 == nullptr) || (type == kMissileWeapon && gun1 == nullptr)) {
        sg::SGLog("Ship combat: the ship's skeleton has no gun bone; the shot is not drawn");
        return;
    }
    // Nearly every animation time below is multiplied by this factor, so steps that must meet keep
    // their proportions at any combat speed.
    const float f = speedFactor();
    const bool fast = isFastCombat();
    const bool hit = directFireStep.firstValue == 1;
    // Mirrors horizontal offsets for the enemy, so that misses and spread go onward in the
    // direction of fire.
    const float dir = firingShip->getGameShip() != nullptr && firingShip->getGameShip()->getShipPlayerId() == kEnemySide
                          ? -1.0f
                          : 1.0f;
    KVEGameCombatPendingModel* pending = pendingCombat();
    // Two separate tests: the muzzle flash follows the AI type of the pending fight, the bullet
    // image the faction of the firing ship's captain.
    const bool xenoFlash = pending != nullptr && isXeno(pending->getAiType());
    const bool xenoBullet = firingShip->getCaptain() != nullptr && isXeno(firingShip->getCaptain()->getFactionId());
    const int fireSound = weapon->getSound() != 0 ? weapon->getSound() : kDefaultFireSound;
    const int hitSound = weapon->getSound2() != 0 ? weapon->getSound2() : kDefaultHitSound;
    // Fast combat skips both the firing sound here and the hit sound at the end.
    if (!fast) {
        playSoundLater(0.0f, fireSound);
    }

    if (type == kAutocannonWeapon) {
        // This target is a point that hides the parameter of the same name inside this block.
        const sg::SGPoint target = craftSlotPosition(craft->getCraftSlot(), craft->getCraftSide());
        const sg::SGPoint muzzle = bonePoint(figure, gun2, figure);
        // The angle points from the target back to the muzzle. With the muzzle at (100, 100) and
        // the target at (300, 300) it is -135 degrees, and the bullet's extra 135 brings its
        // rotation to 0.
        const float angle = std::atan2(muzzle.y - target.y, muzzle.x - target.x) * kDegreesPerRadian;
        if (sg::SGSprite* flash = createFrameAnimation(xenoFlash ? "frame_xeno_mgfire00" : "frame_mgfire00", 1, 7,
                                                       0.075f, 2, 0.0f, 0.1f)) {
            // The flash is a child of the figure and uses the bone's own coordinates, unlike the
            // bullets, which live in the batch and start from the converted muzzle point.
            flash->setPosition(sg::SGPoint(gun2->x, gun2->y));
            flash->setRotation(angle);
            flash->setScale(0.75f);
            figure->addChild(flash);
        }
        sg::SGPoint impact = target;
        // A miss lands 101 to 150 further on in the direction of fire, and between 69 lower and 30
        // higher.
        if (!hit) {
            impact.x += dir * static_cast<float>(randomBelow(50) + 101);
            impact.y -= static_cast<float>(69 - randomBelow(100));
        }
        for (int i = 0; i < 3; ++i) {
            sg::SGSprite* bullet = sg::SGSprite::createWithSpriteFrameName(
                xenoBullet ? "bullet_xeno_autocannon.png" : "bullet_autocannon.png");
            // The drift adds up from bullet to bullet: each adds 6 to 10 across and 4 to 6 up or
            // down, so the third lands 18 to 30 across from the first aim point.
            impact.x += dir * static_cast<float>(randomBelow(5) + 6);
            impact.y += dir * static_cast<float>(randomBelow(3) + 4);
            // Bullets leave at 0, 0.06 and 0.12, each flying for 0.45. The blast waits for the
            // same sum, so it starts as its bullet arrives.
            const float delay = 0.06f * static_cast<float>(i) * f;
            if (bullet != nullptr) {
                bullet->setRotation(angle + 135.0f);
                bullet->setFlipX(figure->getScaleX() >= 0.0f);
                bullet->runAction(sg::SGSequence::createWithVariableList(
                    {sg::SGDelayTime::create(delay), sg::SGMoveTo::create(0.45f * f, impact),
                     sg::SGFadeOut::create(0.1f * f), sg::SGRemoveSelf::create(true)}));
                addBatchEffect(bullet, muzzle, 16);
            }
            if (sg::SGSprite* blast = createFrameAnimation("exploA_frame", 1, 6, 0.1f, 1, delay + 0.45f * f, 0.1f)) {
                blast->setScale(0.5f);
                addBatchEffect(blast, impact, 16);
            }
            if (hit) {
                figure->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(delay + 0.45f * f),
                                                                       SGShake::create(2.0f, 0.5f, 0.5f)));
            }
        }
    } else {
        const float s = layoutScale;
        const sg::SGPoint launch0 = bonePoint(figure, gun1, figure);
        float d = 0.0f;
        // The two missiles share the launch bone but start from different offsets, the first to
        // the side and the second above, with the second running 0.1 later through d.
        for (int k = 0; k < 2; ++k) {
            // Worked out anew for each missile, so the offsets below do not add up as they do for
            // the bullets.
            sg::SGPoint target = craftSlotPosition(craft->getCraftSlot(), craft->getCraftSide());
            const sg::SGPoint launch =
                k == 0 ? launch0 + sg::SGPoint(40.0f * s, 0.0f) : launch0 + sg::SGPoint(0.0f, 40.0f * s);
            // At a small layout scale the product can truncate to 0, as 60 * 0.01 does; the
            // minimum of 1 keeps randomBelow from getting an empty range.
            const int ra = randomBelow(std::max(1, static_cast<int>(60.0f * s)));
            const float sa = signOfFlip();
            const int rb = randomBelow(std::max(1, static_cast<int>(60.0f * s)));
            const float sb = signOfFlip();
            const int rc = randomBelow(std::max(1, static_cast<int>(20.0f * s)));
            const int rd = randomBelow(5);
            const int re = randomBelow(3);
            const float ya = sa * static_cast<float>(ra);
            const float yb = sb * static_cast<float>(rb);
            target.x += dir * static_cast<float>(rd + 6);
            target.y += dir * static_cast<float>(re + 4);
            // A miss flies on by 45 percent of the battle area's width and drops by 1.1 or 0.75 of
            // its height, chosen by a coin flip.
            if (!hit) {
                target.x += static_cast<float>(battleAreaWidth) * 0.45f * dir;
                target.y -= static_cast<float>(battleAreaHeight) * (coinFlip() ? 1.1f : 0.75f);
            }
            if (sg::SGSprite* smoke = createFrameAnimation("frame_missile_smoke00", 0, 12, 0.075f, 1, d * f, 0.1f)) {
                addBatchEffect(smoke, launch, 17);
            }
            if (sg::SGSprite* trail = createFrameAnimation("energy2", 2, 18, 0.075f, 1, (d + 0.4f) * f, 0.1f)) {
                trail->setSkewX(-10.0f * dir);
                trail->setSkewY(-10.0f * dir);
                // Placed about where the missile ends its climb. The height matches the sum of the
                // two moves below, 200 + yb and ya; across, 146 to 150 approximates 50 plus 90 to
                // 109.
                addBatchEffect(trail,
                               sg::SGPoint(launch.x + dir * static_cast<float>(rd + 146), launch.y + 200.0f + ya + yb),
                               16);
            }
            // Several actions run on the missile at once. Growth, turn, climb, side drift and
            // wobble overlap, so their start times are all counted from the same d.
            if (sg::SGSprite* missile = sg::SGSprite::createWithSpriteFrameName("bullet_missile.png")) {
                missile->setRotation(90.0f);
                missile->setScale(0.0f);
                addBatchEffect(missile, launch, 16);
                missile->runAction(sg::SGScaleTo::create(0.2f * f, 1.0f));
                missile->runAction(sg::SGSequence::createWithTwoActions(
                    sg::SGDelayTime::create((d + 0.1f) * f), sg::SGRotateBy::create(0.5f * f, 90.0f * dir, 90.0f * dir)));
                // Overlaps the last 0.3 of the climb. Both moves are relative, so they are meant
                // to add up rather than replace each other.
                missile->runAction(sg::SGSequence::createWithTwoActions(
                    sg::SGDelayTime::create((d + 0.2f) * f),
                    sg::SGMoveBy::create(0.3f * f, sg::SGPoint(static_cast<float>(rc + 90) * dir, ya))));
                // The climb ends at d + 0.5 and the dive begins at d + 0.6, reaching the target at
                // d + 1.25. This sequence also removes the missile, so it has to be the longest
                // one.
                missile->runAction(sg::SGSequence::createWithVariableList(
                    {sg::SGDelayTime::create(d * f), sg::SGMoveBy::create(0.5f * f, sg::SGPoint(50.0f * dir, 200.0f + yb)),
                     sg::SGDelayTime::create(0.1f * f), sg::SGMoveTo::create(0.65f * f, target),
                     sg::SGFadeOut::create(0.1f * f), sg::SGRemoveSelf::create(true)}));
                // A small up and down wobble from d + 0.7 to d + 1.1, laid over the dive.
                missile->runAction(sg::SGSequence::createWithVariableList(
                    {sg::SGDelayTime::create((d + 0.7f) * f),
                     sg::SGEaseOut::create(sg::SGMoveBy::create(0.1f * f, sg::SGPoint(0.0f, -10.0f)), 2.0f),
                     sg::SGEaseIn::create(sg::SGMoveBy::create(0.1f * f, sg::SGPoint(0.0f, 20.0f)), 2.0f),
                     sg::SGEaseOut::create(sg::SGMoveBy::create(0.1f * f, sg::SGPoint(0.0f, -10.0f)), 2.0f),
                     sg::SGEaseIn::create(sg::SGMoveBy::create(0.1f * f, sg::SGPoint(0.0f, 10.0f)), 2.0f)}));
            }
            const bool bomb = coinFlip();
            // The blast begins at d + 1.05, just before the dive ends. Changing the flight times
            // above means changing this delay too.
            sg::SGSprite* blast = bomb ? createFrameAnimation("frame_bomb00", 1, 27, 0.1f, 1, (d + 1.05f) * f, 0.1f)
                                       : createFrameAnimation("sprite_explobig_frame00", 0, 31, 0.1f, 1,
                                                              (d + 1.05f) * f, 0.1f);
            if (blast != nullptr) {
                // Only the large explosion is halved; the bomb frames are shown at full size.
                if (!bomb) {
                    blast->setScale(0.5f);
                }
                addBatchEffect(blast, target, 16);
            }
            if (hit) {
                // craftMarker cannot be null here, since the craft model checked earlier was read
                // from it, but its skeleton still can be.
                if (craftMarker->getSkeleton() != nullptr) {
                    craftMarker->getSkeleton()->runAction(sg::SGSequence::createWithTwoActions(
                        sg::SGDelayTime::create((d + 0.75f) * f), SGShake::create(2.0f, 0.5f, 0.5f)));
                }
                // The mark is added at once with scale 0, so it stays invisible until the delay
                // has passed and it grows to 0.6.
                if (sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName("blastmark.png")) {
                    mark->setOpacity(108);
                    mark->setScale(0.0f);
                    mark->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(f),
                                                                         sg::SGScaleTo::create(0.2f * f, 0.6f)));
                    addBatchEffect(mark, target, 13);
                }
            }
            d += 0.1f;
        }
    }
    // One sound for the whole volley, after a fixed half second that is not scaled by the combat
    // speed.
    if (hit && !fast) {
        playSoundLater(0.5f, hitSound);
    }
}

// ---- attack runs ----

void KVCombatShip::flyAttackRun(KVCombatCraftSprite* attacker, const AttackRun& run)
{
    sg::SGNode* figure = attacker->getSkeleton();
    sg::SGNode* holder = figure->getParent();
    const float f = speedFactor();
    if (sg::SGMenuItemSprite* item = craftIconItem(holder)) {
        item->runAction(sg::SGSequence::createWithVariableList(
            {sg::SGHide::create(), sg::SGDelayTime::create(run.iconHidden * f), sg::SGShow::create()}));
    }
    if (sg::SGSprite* flash = sg::SGSprite::createWithSpriteFrameName("ui_combat_flaunch3.png")) {
        flash->setOpacity(0);
        addBatchEffect(flash, run.start, 0);
        flash->runAction(sg::SGSequence::createWithVariableList(
            {sg::SGDelayTime::create(0.1f * f), sg::SGFadeIn::create(0.1f * f), sg::SGFadeOut::create(0.1f * f),
             sg::SGRemoveSelf::create(true)}));
    }
    // Read before any move starts, because the last move takes the holder back to this point.
    const sg::SGPoint home = holder->getPosition();
    // Times before scaling: at the start point and visible by 0.26, at the strike point by 0.96,
    // at the exit by 1.16, and home by 1.27.
    holder->runAction(sg::SGSequence::createWithVariableList(
        {sg::SGFadeOut::create(0.05f * f), sg::SGMoveTo::create(0.01f * f, run.start), sg::SGFadeIn::create(0.2f * f),
         sg::SGEaseOut::create(sg::SGMoveTo::create(0.7f * f, run.strike), 1.0f),
         sg::SGMoveTo::create(0.2f * f, run.exit), sg::SGDelayTime::create(0.1f * f),
         sg::SGMoveTo::create(0.01f * f, home)}));
    // The engine effect is hidden from 1.1 on, for a time chosen by the run: until 1.6 in a
    // dogfight and 1.4 in a bomber run.
    if (sg::SGNode* particle = figure->getChildByTag(kEngineEffectTag)) {
        particle->runAction(sg::SGSequence::createWithVariableList({sg::SGDelayTime::create(1.1f * f), sg::SGHide::create(),
                                                                    sg::SGDelayTime::create(run.particleHidden * f),
                                                                    sg::SGShow::create()}));
    }
    // Kept so that the scale is restored to exact values, including a negative one for a flipped
    // figure, instead of by dividing the shrink back out.
    const float sx = figure->getScaleX();
    const float sy = figure->getScaleY();
    // The figure is gone from 1.16 to 1.36, which hides the holder's jump home at 1.26. Changing
    // the flight times means moving this window as well.
    figure->runAction(sg::SGSequence::createWithVariableList(
        {sg::SGDelayTime::create(1.06f * f), sg::SGFadeOut::create(0.1f * f), sg::SGDelayTime::create(0.2f * f),
         sg::SGFadeIn::create(0.1f * f)}));
    // Shrinks first to 0.9 and then by the run's factor during the dive: with 0.75 the figure ends
    // at 0.675 of its size. The return from 1.16 to 1.26 falls into the faded-out window.
    figure->runAction(sg::SGSequence::createWithVariableList(
        {sg::SGScaleBy::create(0.26f * f, 0.9f), sg::SGScaleBy::create(0.7f * f, run.shrink),
         sg::SGDelayTime::create(0.2f * f), sg::SGScaleTo::create(0.1f * f, sx, sy)}));
    // The skew builds up during the dive and is taken back at 1.16, once the figure has faded out.
    // Both steps use the same amount, so nothing is left over.
    figure->runAction(sg::SGSequence::createWithVariableList(
        {sg::SGDelayTime::create(0.26f * f), sg::SGSkewBy::create(0.7f * f, run.skew, 0.0f),
         sg::SGDelayTime::create(0.2f * f), sg::SGSkewBy::create(0.01f * f, -run.skew, 0.0f)}));
}

// Picks one of two explosions by a coin flip, each with its own scale. The delay must already
// include the speed factor.
void KVCombatShip::addRunExplosion(sg::SGPoint at, float delay, int z)
{
    const bool small = coinFlip();
    sg::SGSprite* blast = small ? createFrameAnimation("exploA_frame", 1, 6, 0.1f, 1, delay, 0.1f)
                                : createFrameAnimation("frame_anim_smallhit_00", 0, 15, 0.1f, 1, delay, 0.1f);
    if (blast != nullptr) {
        blast->setScale(small ? 0.6f : 1.2f);
        addBatchEffect(blast, at, z);
    }
}

// The flight is the same for hit and miss; only a hit adds bullets and bursts.
void KVCombatShip::animateDogfightRun(KVCombatCraftSprite* attacker, KVCombatCraftSprite* target, bool hit)
{
    KVEGameSmallCraftModel* own = attacker != nullptr ? attacker->getCraftModel() : nullptr;
    KVEGameSmallCraftModel* other = target != nullptr ? target->getCraftModel() : nullptr;
    if (own == nullptr || other == nullptr || attacker->getSkeleton() == nullptr ||
        attacker->getSkeleton()->getParent() == nullptr) {
        return;
    }
    const float s = layoutScale;
    const float f = speedFactor();
    // The attacker is put at 13, below the bursts at 16, and the target at 17, above them.
    attacker->getSkeleton()->getParent()->setZOrder(13);
    if (target->getSkeleton() != nullptr && target->getSkeleton()->getParent() != nullptr) {
        target->getSkeleton()->getParent()->setZOrder(17);
    }
    const float dir = own->getCraftSide() == kPlayerSide ? 1.0f : -1.0f;
    AttackRun run;
    run.strike = craftSlotPosition(other->getCraftSlot(), other->getCraftSide());
    // From the outer end of the attacker's own lower row, raised; the
    // enemy's mirrors the player's.
    run.start = craftSlotPosition(4, own->getCraftSide() == kPlayerSide ? kPlayerSide : kEnemySide) +
                sg::SGPoint(0.0f, 90.0f * s);
    // The pass carries on beyond the target and slightly upward, turned around for a craft on the
    // other side.
    run.exit = run.strike + sg::SGPoint(dir * 180.0f * s, 20.0f * s);
    run.shrink = 0.85f;
    run.skew = 20.0f;
    run.particleHidden = 0.5f;
    run.iconHidden = 1.4f;
    if (hit) {
        // The four bullets all appear at 0.26, when the craft begins its dive, and take 0.15,
        // 0.35, 0.55 and 0.75 to arrive, so they hit one after another.
        for (int i = 0; i < 4; ++i) {
            // Bullet and burst share this scattered point, so each explosion shows where its
            // bullet goes.
            const sg::SGPoint at = run.strike + scatter(10);
            addRunExplosion(at, (0.1f * static_cast<float>(i) + 0.35f) * f, 16);
            if (sg::SGSprite* bullet = sg::SGSprite::createWithSpriteFrameName("bullet_autocannon.png")) {
                bullet->setVisible(false);
                addBatchEffect(bullet, run.start, 16);
                bullet->runAction(sg::SGSequence::createWithVariableList(
                    {sg::SGDelayTime::create(0.26f * f), sg::SGShow::create(),
                     sg::SGMoveTo::create((0.2f * static_cast<float>(i) + 0.15f) * f, at),
                     sg::SGFadeOut::create(0.05f * f), sg::SGRemoveSelf::create(true)}));
            }
        }
    }
    flyAttackRun(attacker, run);
}

// Describes the path of a run over a ship by the skeleton's Bomber bone: base, direction and
// length in skeleton coordinates, with the anchor to place them on screen. On false the line is
// left untouched and must not be used.
bool KVCombatShip::bomberLine(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, BomberLine& line)
{
    auto* figure = ship != nullptr ? dynamic_cast<spine::SkeletonAnimation*>(ship->getFigure()) : nullptr;
    if (attacker == nullptr || attacker->getSkeleton() == nullptr || attacker->getSkeleton()->getParent() == nullptr ||
        figure == nullptr) {
        return false;
    }
    const spine::Bone* bone = figure->findBone("Bomber");
    if (bone == nullptr) {
        sg::SGLog("Ship combat: the ship's skeleton has no bone Bomber; the run is not drawn");
        return false;
    }
    line.anchor = shipAnchorPoint(ship);
    // The player's ship is drawn the other way round, so place flips its horizontal offsets.
    line.mirrored = ship->getGameShip() != nullptr && ship->getGameShip()->getShipPlayerId() == kPlayerSide;
    line.base = sg::SGPoint(bone->worldX, bone->worldY);
    // The bone stores degrees, while cos and sin need radians.
    const float r = bone->rotation / kDegreesPerRadian;
    line.direction = sg::SGPoint(std::cos(r), std::sin(r));
    line.length = bone->scaleX * bone->data().length;
    line.rotation = r;
    return true;
}

// Turns a skeleton point into a screen point. With the anchor at (500, 300), the point (100, 50)
// becomes (400, 350) when mirrored and (600, 350) when not. Scatter is added after this step, as
// it needs no mirroring.
sg::SGPoint KVCombatShip::BomberLine::place(sg::SGPoint p) const
{
    return mirrored ? sg::SGPoint(anchor.x - p.x, anchor.y + p.y) : sg::SGPoint(anchor.x + p.x, anchor.y + p.y);
}

// A share of 0 is the base of the bone and 1 its tip. The result is still in skeleton coordinates
// and has to go through place.
sg::SGPoint KVCombatShip::BomberLine::along(float share) const { return base + scaled(direction, length * share); }

// Prepares line and run for both kinds of bomber run, which go from the tip of the bone to its
// base and then out. When it returns false, the caller must not fly the run.
bool KVCombatShip::startBomberRun(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, BomberLine& line,
                                  AttackRun& run)
{
    if (!bomberLine(attacker, ship, line)) {
        return false;
    }
    // Above every effect of the batch.
    attacker->getSkeleton()->getParent()->setZOrder(20);
    const float s = layoutScale;
    const sg::SGPoint tip = line.along(1.0f);
    const float boxWidth = 669.0f * s;
    // Turning by half a circle reverses the horizontal direction, so the exit lies back from the
    // tip, past the base side, at the height of the base.
    const sg::SGPoint exit(tip.x + std::cos(line.rotation - 3.14159265f) * (boxWidth + 100.0f) * s, line.base.y);
    run.start = line.place(tip);
    run.strike = line.place(line.base);
    run.exit = line.place(exit);
    run.shrink = 0.75f;
    run.skew = 40.0f;
    run.particleHidden = 0.3f;
    run.iconHidden = 1.0f;
    return true;
}

void KVCombatShip::animateRocketRun(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, bool hit)
{
    runAlongBomberLine(attacker, ship, hit, true);
}

void KVCombatShip::animateBombRun(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, bool hit)
{
    runAlongBomberLine(attacker, ship, hit, false);
}

// The craft flies the same path for rockets, bombs and misses; only the effects on the ship
// differ.
void KVCombatShip::runAlongBomberLine(KVCombatCraftSprite* attacker, KVMapShipSprite* ship, bool hit, bool rockets)
{
    BomberLine line;
    AttackRun run;
    if (!startBomberRun(attacker, ship, line, run)) {
        return;
    }
    const float f = speedFactor();
    if (hit && rockets) {
        // Six bursts strafing down the line toward its base.
        for (int i = 0; i < 6; ++i) {
            // The step shifts both place and time: the bursts hit at shares 0.6 down to 0.1 of the
            // line, from 0.35 to 0.85, while the craft dives until 0.96.
            const float step = 0.1f * static_cast<float>(i);
            const sg::SGPoint to = line.place(line.along(0.6f - step)) + scatter(10);
            const sg::SGPoint from = line.place(line.along(0.9f - step));
            addRunExplosion(to, (step + 0.35f) * f, 0);
            if (sg::SGSprite* bullet = sg::SGSprite::createWithSpriteFrameName("bullet_autocannon.png")) {
                bullet->setScale(0.75f);
                bullet->setVisible(false);
                addBatchEffect(bullet, from, 0);
                // The bullet appears at step + 0.2 and flies for 0.15, arriving at step + 0.35
                // exactly when its explosion starts.
                bullet->runAction(sg::SGSequence::createWithVariableList(
                    {sg::SGDelayTime::create((step + 0.2f) * f), sg::SGShow::create(),
                     sg::SGMoveTo::create(0.15f * f, to), sg::SGFadeOut::create(0.05f * f),
                     sg::SGRemoveSelf::create(true)}));
            }
        }
    } else if (hit) {
        // Each bomb animation has its own frame range, so name and range are kept together.
        struct Bomb {
            const char* frames;
            int first;
            int last;
        };
        static const Bomb kBombs[] = {{"frame_bomb00", 1, 27}, {"frame_bomb200", 1, 25}, {"frame_bomb300", 1, 28}};
        for (int i = 0; i < 6; ++i) {
            // Bombs fall at shares 0.8 down to 0.2 of the line, 0.2 apart in time, with twice the
            // scatter range of the rockets. The last starts at 1.35, after the craft has left.
            const sg::SGPoint at = line.place(line.along(0.8f - 0.12f * static_cast<float>(i))) + scatter(20);
            const Bomb& bomb = kBombs[randomBelow(3)];
            if (sg::SGSprite* blast = createFrameAnimation(bomb.frames, bomb.first, bomb.last, 0.1f, 1,
                                                           (0.2f * static_cast<float>(i) + 0.35f) * f, 0.1f)) {
                addBatchEffect(blast, at, 0);
            }
        }
    }
    // Started after the effects are set up, but all of them run from the same moment, so their
    // delays line up with the flight.
    flyAttackRun(attacker, run);
}
