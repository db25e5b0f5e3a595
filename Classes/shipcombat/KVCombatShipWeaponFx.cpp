// The shots of the ships' guns: lance and railgun beams, plasma and
// gravity bolts and autocannon bursts, with their impacts, shakes, scorch
// marks and sounds. Every shot node removes itself when its actions end;
// the scorch marks stay until the scene goes. The shots draw from the
// visuals' generator: they fire on animation events, whose times follow the
// frames, and the rules' rolls of the fight must not.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGScaleBy.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "combat/KVCombatDelegate.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "rules/KVVisualRandom.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/SGShake.h"

namespace {

// Matched against getWeaponType in playGunFire. A type without a constant here falls to the
// switch's default and fires as an autocannon.
constexpr int kLanceWeapon = 2;
constexpr int kPlasmaWeapon = 3;
constexpr int kRailgunWeapon = 4;
constexpr int kGravityWeapon = 5;
constexpr int kVolleyWeapon = 6;
constexpr int kShotZ = 16;
// Lower than kShotZ, so within effectsBatch a scorch mark lies beneath the bolts, glows and
// blasts, including those of later shots.
constexpr int kScorchZ = 13;
constexpr float kBeamDegreesPerRadian = 57.29578f;

// Tested against two different things in fireAutocannon: the pending combat's AI type, and the
// faction id of the firing captain. A change to these values moves both tests.
bool isXenoValue(int value) { return value == 50 || value == 51; }

// Packs a small number into the data pointer of a callback. It is no address, so the receiver must
// cast it back to an integer and never follow or free it.
void* asData(int value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

sg::SGFiniteTimeAction* shotWait(float seconds) { return sg::SGDelayTime::create(seconds); }

sg::SGFiniteTimeAction* removeSelf() { return sg::SGRemoveSelf::create(true); }

// A scene made without its effects batch shows no effects.
void addShotNode(sg::SGNode* parent, sg::SGNode* node, int z)
{
    if (parent != nullptr && node != nullptr) {
        parent->addChild(node, z);
    }
}

sg::SGPoint shotMidpoint(sg::SGPoint a, sg::SGPoint b) { return sg::SGPoint((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

// Degrees of the beam from the gun to the target, as the sprites turn.
float aimAngle(sg::SGPoint gun, sg::SGPoint target) { return -sg::sgpToAngle(gun - target) * kBeamDegreesPerRadian; }

// A beam anchored at the gun: it stretches out to the target, holds, shrinks
// back while it slides into the target, fades and goes.
void runBeam(sg::SGNode* beam, sg::SGPoint gun, sg::SGPoint target, float angle, float hold, float slideWait, float k)
{
    // The floor of 1 keeps the division below from dividing by zero when the picture has no width.
    const float width = std::max(1.0f, beam->getContentSize().width);
    // Counts whole picture widths and drops the rest, so the beam does not overshoot. A distance
    // of 500 and a width of 64 give 7.8, cut to 7: the beam is 448 long and stops a little before
    // the target.
    const float stretch = std::trunc(std::fabs(sg::sgpDistance(gun, target) / width));
    beam->setPosition(gun);
    beam->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
    beam->setRotation(angle);
    // Two sequences run side by side, and slideWait must equal 0.05 + 0.2 + hold so that the slide
    // starts with the shrinking. For the lance, hold 0.05 gives 0.3: at k = 1 the beam is
    // stretched at 0.25, shrinks and slides from 0.30 to 0.50, and is gone at 0.60. The removal
    // ends both sequences, so a slide still running by then would be cut off.
    beam->runAction(sg::SGSpawn::createWithTwoActions(
        sg::SGSequence::createWithVariableList({shotWait(0.05f * k), sg::SGScaleBy::create(0.2f * k, stretch, 1.0f),
                                                shotWait(hold * k), sg::SGScaleTo::create(0.2f * k, 1.0f, 1.0f),
                                                sg::SGFadeOut::create(0.1f * k), removeSelf()}),
        sg::SGSequence::createWithTwoActions(shotWait(slideWait * k), sg::SGMoveTo::create(0.2f * k, target))));
}

// The beam's trail: it stretches to the target, swells and fades.
void runTrail(sg::SGNode* trail, sg::SGPoint gun, sg::SGPoint target, float angle, float k)
{
    const float width = std::max(1.0f, trail->getContentSize().width);
    const float stretch = std::trunc(std::fabs(sg::sgpDistance(gun, target) / width));
    trail->setPosition(gun);
    trail->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
    trail->setRotation(angle);
    // ScaleBy multiplies what is already there: the second step leaves the length alone and takes
    // the height from 1.2 to 1.44. With the fade the trail lasts 0.95 times k, longer than the
    // beam it follows.
    trail->runAction(sg::SGSequence::createWithVariableList(
        {shotWait(0.05f * k), sg::SGScaleBy::create(0.2f * k, stretch, 1.2f), sg::SGScaleBy::create(0.2f * k, 1.0f, 1.2f),
         sg::SGFadeOut::create(0.5f * k), removeSelf()}));
}

}  // namespace

// Copies what the current fire step says into the shot, so that the fire methods need not go back
// to the step for it. Without a weapon or a figure it returns false and leaves the shot untouched.
// The pointers are borrowed from fireAnimStep, so the shot must not be kept beyond the call that
// fills it.
bool KVCombatShip::readGunShot(spine::SkeletonAnimation* figure, GunShot& shot)
{
    KVEShipWeaponModel* weapon = fireAnimStep.weapon.get();
    if (weapon == nullptr || figure == nullptr) {
        return false;
    }
    KVMapShipSprite* firing = fireAnimStep.actingShip.get();
    shot.figure = figure;
    shot.target = fireAnimStep.otherShip.get();
    // A ship wins over a craft: when the step names both, the craft is dropped. The later code
    // relies on this and tests the target first.
    shot.craft = shot.target == nullptr ? fireAnimStep.craft.get() : nullptr;
    shot.weapon = weapon;
    // The fire methods compare this with 1 for a hit; any other value is drawn as a miss.
    shot.outcome = fireAnimStep.firstValue;
    shot.fast = isFastCombat();
    shot.k = speedFactor();
    // The direction of fire along x: -1 for a ship of the enemy side, otherwise 1, also when the
    // firing ship or its model is absent. Offsets are multiplied by it, and the mirrored effect
    // kinds are picked by its sign.
    shot.d = firing != nullptr && firing->getGameShip() != nullptr &&
                     firing->getGameShip()->getShipPlayerId() == kEnemySide
                 ? -1.0f
                 : 1.0f;
    return true;
}

// For a ship the point is random, so a caller must ask once per projectile and reuse the answer
// for all that belongs to it. A craft gives the place of its slot. With neither a ship nor a craft
// model the point is the origin.
sg::SGPoint KVCombatShip::shotTargetPoint(const GunShot& shot)
{
    if (shot.target != nullptr) {
        return randomHitPoint(shot.target);
    }
    KVEGameSmallCraftModel* craft = shot.craft != nullptr ? shot.craft->getCraftModel() : nullptr;
    return craft != nullptr ? craftSlotPosition(craft->getCraftSlot(), craft->getCraftSide()) : sg::SGPoint(0, 0);
}

// Moves the aimed point to where the shot really ends, so it has to run before the angle is taken
// from the point. A hit on a craft keeps the exact slot position; a hit on a ship is scattered by
// 1 to spread on both axes, with a random sign for each.
void KVCombatShip::placeShotHit(const GunShot& shot, sg::SGPoint& p, int spread)
{
    if (shot.outcome == 1) {
        if (shot.target == nullptr) {
            return;
        }
        // Each draw has its own statement, which fixes the order in which the generator is used.
        // Inside one expression the compiler could choose the order.
        const float x = static_cast<float>(visualRandomBelow(spread) + 1);
        const float xSign = visualCoinFlip() ? -1.0f : 1.0f;
        const float y = static_cast<float>(visualRandomBelow(spread) + 1);
        const float ySign = visualCoinFlip() ? -1.0f : 1.0f;
        p.x += xSign * x;
        p.y += ySign * y;
        return;
    }
    // A miss flies on past the target, over it at a ship and under it at a
    // craft.
    const float a = static_cast<float>(visualRandomBelow(50));
    const float b = static_cast<float>(visualRandomBelow(20));
    // With a battle area 1000 wide and 600 high, a = 20 and b = 10, the point moves by 270 along
    // the direction of fire and by 370 up or down. Only x follows shot.d; the vertical way depends
    // on the kind of target.
    p.x += (a + 0.25f * static_cast<float>(battleAreaWidth)) * shot.d;
    const float rise = b + 0.6f * static_cast<float>(battleAreaHeight);
    p.y += shot.target != nullptr ? rise : -rise;
}

// A weapon sound of 0 means the weapon has none of its own, and the caller's fallback plays. Fast
// combat skips the sound altogether.
void KVCombatShip::playFireSound(const GunShot& shot, int fallback)
{
    if (!shot.fast) {
        playSoundLater(0.0f, shot.weapon->getSound() != 0 ? shot.weapon->getSound() : fallback);
    }
}

void KVCombatShip::playHitSound(const GunShot& shot, float delay, int fallback)
{
    if (!shot.fast) {
        playSoundLater(delay, shot.weapon->getSound2() != 0 ? shot.weapon->getSound2() : fallback);
    }
}

// Runs on the target's own node, so the shake goes on whether or not the shot's picture could be
// made. For a craft the caller's delay is replaced by 0.5 times k.
void KVCombatShip::shakeShotTarget(const GunShot& shot, float delay)
{
    sg::SGNode* node = nullptr;
    if (shot.target != nullptr) {
        node = shot.target->getFigure();
    } else if (shot.craft != nullptr) {
        node = shot.craft->getSkeleton();
        delay = 0.5f * shot.k;
    }
    if (node != nullptr) {
        node->runAction(sg::SGSequence::createWithTwoActions(shotWait(delay), SGShake::create(2.0f, 0.5f, 0.5f)));
    }
}

// The wait in before has to arrive already multiplied by k, as the growing time is scaled here and
// the wait is not.
void KVCombatShip::addScorchMark(sg::SGPoint at, float before, float scale, float k)
{
    sg::SGSprite* mark = shotSprite("blastmark.png");
    if (mark == nullptr) {
        return;
    }
    mark->setPosition(at);
    mark->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    mark->setOpacity(108);
    // The mark joins the scene at once but at scale 0, so it stays unseen until the wait is over
    // and it grows to its size.
    mark->setScale(0.0f);
    mark->runAction(sg::SGSequence::createWithTwoActions(shotWait(before), sg::SGScaleTo::create(0.2f * k, scale)));
    addShotNode(effectsBatch, mark, kScorchZ);
}

// Returns null when the frames are missing, so a caller has to test the result before placing it.
// The number follows the base directly with two digits: "energy_lance2" with first 1 is logged as
// energy_lance201.
sg::SGSprite* KVCombatShip::shotFrames(const char* base, int first, int last, float delay, float fade, int loops,
                                       float frameTime)
{
    sg::SGSprite* sprite = createFrameAnimation(base, first, last, frameTime, loops, delay, fade);
    if (sprite == nullptr) {
        sg::SGLog("Ship combat: no frame %s%02d; the effect is skipped", base, first);
    }
    return sprite;
}

sg::SGSprite* KVCombatShip::shotSprite(const char* frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        sg::SGLog("Ship combat: no frame %s; the effect is skipped", frame);
    }
    return sprite;
}

// Gives a stretchable picture for runBeam and runTrail, or null when the frame is missing. The
// caller then leaves out that picture but still plays the sounds, shakes and marks of the shot.
sg::SGNode* KVCombatShip::shotBeam(const char* frame)
{
    sg::SGNode* beam = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
    if (beam == nullptr) {
        sg::SGLog("Ship combat: no frame %s; the effect is skipped", frame);
    }
    return beam;
}

// Entry point of a shot. It fills the shot, fixes the muzzle point and hands over to one fire
// method by weapon type. The muzzle is read from the bone at this moment, so the shot leaves from
// where the gun stands in the current frame. A null gun1 stops every weapon type, while gun2 is
// merely passed on to the volley.
void KVCombatShip::playGunFire(const spine::Bone* gun1, const spine::Bone* gun2, spine::SkeletonAnimation* figure)
{
    GunShot shot;
    if (!readGunShot(figure, shot)) {
        return;
    }
    if (gun1 == nullptr) {
        sg::SGLog("Ship combat: the ship's skeleton has no bone Gun1; the shot is not drawn");
        return;
    }
    shot.gun = bonePoint(figure, gun1, figure);
    switch (shot.weapon->getWeaponType()) {
        case kLanceWeapon: fireLance(shot); break;
        case kPlasmaWeapon: firePlasma(shot); break;
        case kRailgunWeapon: fireRailgun(shot); break;
        case kGravityWeapon: fireGravityBolt(shot, gun1); break;
        case kVolleyWeapon: fireMissileVolley(shot, gun2); break;
        default: fireAutocannon(shot, gun1); break;
    }
}

// Aims first and draws afterwards: beam, trail, glows and scorch mark share one point and one
// angle, so they stay in line. At k = 1 the beam finishes sliding into the target at 0.5, the time
// given to the hit sound, the shake and the mark.
void KVCombatShip::fireLance(const GunShot& shot)
{
    const float k = shot.k;
    const sg::SGPoint g = shot.gun;
    sg::SGNode* beam = shotBeam("weapon_lance_shot.png");
    sg::SGPoint p = shotTargetPoint(shot);
    placeShotHit(shot, p, 15);
    const float angle = aimAngle(g, p);
    playFireSound(shot, 71);
    if (beam != nullptr) {
        runBeam(beam, g, p, angle, 0.05f, 0.3f, k);
        // The beam and its trail hang on this node and not in effectsBatch, so they appear even
        // when there is no batch.
        addChild(beam, kShotZ);
    }
    if (sg::SGNode* trail = shotBeam("weapon_lance_trail.png")) {
        runTrail(trail, g, p, angle, k);
        addChild(trail, kShotZ);
    }
    struct Glow {
        float delay;
        sg::SGPoint at;
        sg::SGPoint anchor;
    };
    // One glow at the gun, then two at the same time at the target and halfway. The first two are
    // anchored at the right edge and reach back along the beam like the beam itself; the middle
    // one is centred on its point.
    for (const Glow& glow : {Glow{0.22f, g, {1.0f, 0.5f}}, Glow{0.34f, p, {1.0f, 0.5f}},
                             Glow{0.34f, shotMidpoint(g, p), {0.5f, 0.5f}}}) {
        if (sg::SGSprite* sprite = shotFrames("energy_lance2", 1, 6, glow.delay, 0.05f, 1, 0.15f)) {
            sprite->setScaleX(1.25f);
            sprite->setRotation(angle);
            sprite->setPosition(glow.at);
            sprite->setAnchorPoint(glow.anchor);
            addShotNode(effectsBatch, sprite, kShotZ);
        }
    }
    if (sg::SGSprite* after = shotFrames("energy_lanceafter2", 1, 6, 0.52f, 0.05f, 1, 0.15f)) {
        after->setPosition(p);
        after->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
        addShotNode(effectsBatch, after, kShotZ);
    }
    if (shot.outcome == 1) {
        playHitSound(shot, 0.5f, 41);
        shakeShotTarget(shot, 0.5f);
        // A craft shakes and sounds when hit but gets no mark, since marks are fixed in the scene
        // and are made for ships alone.
        if (shot.target != nullptr) {
            addScorchMark(p, 0.5f * k, 1.0f, k);
        }
    }
}

void KVCombatShip::fireRailgun(const GunShot& shot)
{
    const float k = shot.k;
    const sg::SGPoint g = shot.gun;
    playFireSound(shot, 6);
    sg::SGNode* beam = shotBeam("weapon_railgun_shot.png");
    sg::SGPoint p = shotTargetPoint(shot);
    placeShotHit(shot, p, 15);
    // Picks the explosion by direction of fire; the number travels through asData to
    // playImpactEffect.
    const int impactKind = shot.d > 0.0f ? 4 : 5;
    const float angle = aimAngle(g, p);
    // The explosion bursts where the words point when it runs.
    fireAnimStep.repeatFlag = static_cast<int>(p.x);
    // Together with repeatFlag this carries the point as whole numbers: (412.7, 230.9) becomes 412
    // and 230. Both fields must keep these values until the callback below has run, 0.45 times k
    // later.
    fireAnimStep.orderFlag = static_cast<int>(p.y);
    // Runs on this node and not on the beam, so the explosion comes even if the beam picture is
    // missing. It is started before the outcome is looked at, and so a miss explodes too, at its
    // far point.
    runAction(sg::SGSequence::createWithTwoActions(
        shotWait(0.45f * k),
        sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::playImpactEffect), asData(impactKind))));
    if (beam != nullptr) {
        runBeam(beam, g, p, angle, 0.1f, 0.35f, k);
        addChild(beam, kShotZ);
    }
    if (sg::SGNode* trail = shotBeam("weapon_railgun_trail.png")) {
        runTrail(trail, g, p, angle, k);
        addChild(trail, kShotZ);
    }
    // Two spirals follow one another along the beam, the second 0.08 times k behind the first.
    for (float before : {0.1f * k, 0.18f * k}) {
        sg::SGSprite* spiral = shotSprite("weapon_railgun_spiral.png");
        if (spiral == nullptr) {
            continue;
        }
        spiral->setPosition(g);
        spiral->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        spiral->setRotation(angle);
        // The height goes between 0 and full while the spiral flies, which looks like turning. The
        // flight sequence decides its life: the first spiral is removed at 0.4 times k and the
        // second at 0.48, both before the scaling would end at 0.5.
        spiral->runAction(sg::SGSpawn::createWithTwoActions(
            sg::SGSequence::createWithVariableList(
                {sg::SGScaleTo::create(0.1f * k, 1.0f, 0.0f), sg::SGScaleTo::create(0.1f * k, 1.1f, 1.2f),
                 sg::SGScaleTo::create(0.1f * k, 1.2f, 0.0f), sg::SGScaleTo::create(0.1f * k, 1.3f, 1.3f),
                 sg::SGScaleTo::create(0.1f * k, 1.4f, 0.0f)}),
            sg::SGSequence::createWithVariableList(
                {shotWait(before), sg::SGMoveTo::create(0.2f * k, p), sg::SGFadeOut::create(0.1f * k), removeSelf()})));
        addShotNode(effectsBatch, spiral, kShotZ);
    }
    if (shot.outcome == 1) {
        playHitSound(shot, 0.5f, 42);
        shakeShotTarget(shot, 0.5f);
        if (shot.target != nullptr) {
            addScorchMark(p, 0.5f * k, 1.0f, k);
        }
    }
}

// Fires two bolts, each with a target point of its own, so they land apart on a ship. At k = 1 the
// first flies from 0.05 to 0.65 and the second from 0.35 to 0.95.
void KVCombatShip::firePlasma(const GunShot& shot)
{
    const float k = shot.k;
    playFireSound(shot, 70);
    const int trailKind = shot.d > 0.0f ? 2 : 3;
    for (int i = 0; i < 2; ++i) {
        const float fi = static_cast<float>(i);
        sg::SGSprite* bolt = shotSprite("combat_stars2.png");
        sg::SGPoint p = shotTargetPoint(shot);
        placeShotHit(shot, p, 15);
        if (bolt != nullptr) {
            bolt->setPosition(shot.gun);
            bolt->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            // The trail rides on the bolt; the blue burst is where it arrives.
            bolt->runAction(sg::SGSequence::createWithVariableList(
                {shotWait((0.3f * fi + 0.05f) * k),
                 sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::playImpactEffect), asData(trailKind)),
                 sg::SGMoveTo::create(0.6f * k, p),
                 sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::playImpactEffect), asData(1)),
                 shotWait(k), sg::SGFadeOut::create(0.1f * k), removeSelf()}));
            addChild(bolt, kShotZ);
        }
        // A miss shows just the bolt with its trail and burst. The loop goes on, because the
        // second bolt still has to fly.
        if (shot.outcome != 1) {
            continue;
        }
        // The fallback differs by bolt: 41 for the first, 42 for the second. A weapon with its own
        // second sound plays that one for both.
        playHitSound(shot, 0.3f * fi + 0.5f, 41 + i);
        if (sg::SGSprite* burst = shotFrames("energy2", 2, 18, 0.3f * fi + 0.52f, 0.05f, 1, 0.08f)) {
            burst->setPosition(p);
            addShotNode(effectsBatch, burst, kShotZ);
        }
        shakeShotTarget(shot, 0.3f * fi + 0.5f);
        if (shot.target != nullptr) {
            addScorchMark(p, 0.5f * k, 1.0f, k);
        }
    }
}

// Takes the bone as well as the shot because the muzzle flash is placed by the bone's own
// coordinates, while the bolt starts from shot.gun.
void KVCombatShip::fireGravityBolt(const GunShot& shot, const spine::Bone* gun1)
{
    const float k = shot.k;
    playFireSound(shot, 48);
    if (sg::SGSprite* muzzle = shotFrames("driver2", 1, 7, 0.0f, 0.1f, 2, 0.12f)) {
        muzzle->setPosition(sg::SGPoint(gun1->x, gun1->y));
        muzzle->setRotation(shot.d < 0.0f ? 0.0f : 180.0f);
        muzzle->setScale(1.5f);
        // The flash is a child of the figure, so it moves along with the ship while the bolt flies
        // free of it.
        shot.figure->addChild(muzzle);
    }
    sg::SGSprite* bolt = shotSprite("combat_stars1.png");
    sg::SGPoint p = shotTargetPoint(shot);
    placeShotHit(shot, p, 15);
    const int trailKind = shot.d > 0.0f ? 6 : 7;
    if (bolt != nullptr) {
        bolt->setPosition(shot.gun);
        bolt->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        // Same course as a plasma bolt: trail, flight of 0.6 times k, burst of kind 8, a rest of
        // one k, then fade and removal. This happens on a miss as well; only what follows the
        // outcome test belongs to a hit.
        bolt->runAction(sg::SGSequence::createWithVariableList(
            {shotWait(0.05f * k),
             sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::playImpactEffect), asData(trailKind)),
             sg::SGMoveTo::create(0.6f * k, p),
             sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::playImpactEffect), asData(8)), shotWait(k),
             sg::SGFadeOut::create(0.1f * k), removeSelf()}));
        addChild(bolt, kShotZ);
    }
    if (shot.outcome != 1) {
        return;
    }
    shakeShotTarget(shot, 0.5f);
    playHitSound(shot, 0.5f, 41);
    if (sg::SGSprite* hit = shotFrames("driver_hit2", 1, 8, 0.52f, 0.05f, 1, 0.12f)) {
        hit->setPosition(p);
        hit->setScale(1.5f);
        hit->setRotation(shot.d < 0.0f ? 90.0f : -90.0f);
        addShotNode(effectsBatch, hit, kShotZ);
    }
    if (shot.target != nullptr) {
        addScorchMark(p, 0.5f * k, 1.0f, k);
    }
}

// Fires five bullets with a blast for each, all worked out in this one call and spread in time by
// their delays. The shakes and marks come per bullet, the fire and hit sounds once per burst.
void KVCombatShip::fireAutocannon(const GunShot& shot, const spine::Bone* gun1)
{
    const float k = shot.k;
    playFireSound(shot, 9);
    KVEGameCombatPendingModel* pending = pendingCombat();
    // The flash is chosen by the pending combat's AI type and the bullets further down by the
    // firing captain's faction, so one burst may mix the two styles. Without a pending combat the
    // plain flash is used.
    const bool xenoFlash = pending != nullptr && isXenoValue(pending->getAiType());
    if (sg::SGSprite* muzzle = shotFrames(xenoFlash ? "frame_xeno_mgfire00" : "frame_mgfire00", 1, 7, 0.0f, 0.1f, 2,
                                          0.075f)) {
        muzzle->setPosition(sg::SGPoint(gun1->x, gun1->y));
        muzzle->setRotation(180.0f);
        muzzle->setScale(0.75f);
        shot.figure->addChild(muzzle);
    }
    sg::SGPoint p = shotTargetPoint(shot);
    // The burst has its own way to miss in place of placeShotHit: 0.45 of the area's width along
    // the direction of fire, and upwards for ships and craft alike. A width of 1000 gives 450.
    if (shot.outcome != 1) {
        p.x += 0.45f * static_cast<float>(battleAreaWidth) * shot.d;
        p.y += static_cast<float>(visualRandomBelow(80) + 1) + 0.6f * static_cast<float>(battleAreaHeight);
    }
    KVMapShipSprite* firing = fireAnimStep.actingShip.get();
    const bool xenoBullet =
        firing != nullptr && firing->getCaptain() != nullptr && isXenoValue(firing->getCaptain()->getFactionId());
    for (int j = 0; j < 5; ++j) {
        const float fj = static_cast<float>(j);
        sg::SGSprite* bullet = shotSprite(xenoBullet ? "bullet_xeno_autocannon.png" : "bullet_autocannon.png");
        // The burst walks across the target bullet by bullet.
        p.x += shot.d * static_cast<float>(visualRandomBelow(5) + 6);
        // The steps add up, and every bullet keeps the point as it is at its turn. With x growing
        // by 6 to 10 and y by 4 to 6, the fifth bullet ends 30 to 50 across and 20 to 30 up from
        // the start, or the opposite way for the enemy side.
        p.y += shot.d * static_cast<float>(visualRandomBelow(3) + 4);
        if (bullet != nullptr) {
            bullet->setPosition(shot.gun);
            // The sign is turned because skeleton bones count degrees counterclockwise and sprites
            // clockwise.
            bullet->setRotation(-gun1->rotation);
            bullet->setAnchorPoint(sg::SGPoint(1.0f, 0.0f));
            bullet->setFlipX(shot.figure->getScaleX() >= 0.0f);
            bullet->runAction(sg::SGSequence::createWithVariableList({shotWait(0.06f * fj * k),
                                                                      sg::SGMoveTo::create(0.45f * k, p),
                                                                      sg::SGFadeOut::create(0.1f * k), removeSelf()}));
            addShotNode(effectsBatch, bullet, kShotZ);
        }
        // The delay matches the bullet's arrival at k = 1: the last one, j = 4, leaves at 0.24,
        // flies 0.45 and bursts at 0.69. Blasts are drawn for a miss too, out where the bullets
        // end.
        if (sg::SGSprite* blast = shotFrames("exploA_frame", 1, 6, 0.06f * fj + 0.45f, 0.1f, 1, 0.1f)) {
            blast->setPosition(p);
            blast->setScale(0.5f);
            addShotNode(effectsBatch, blast, kShotZ);
        }
        if (shot.outcome == 1) {
            shakeShotTarget(shot, 0.06f * fj + 0.45f);
            if (shot.target != nullptr) {
                addScorchMark(p, 0.5f * k, 1.0f, k);
            }
        }
    }
    if (shot.outcome == 1) {
        playHitSound(shot, 0.5f, 72);
    }
}
