// The shots a small craft can intercept: missile volleys that climb out of
// four launch points, bob and dive, and torpedo salvos from the two tubes.
// An intercepted shot stops halfway while the intercepting craft dashes
// across the line of fire with its guns blazing.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>
#include <cmath>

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
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGShow.h"
#include "actions/SGSpawn.h"
#include "director/SGLog.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "rules/KVVisualRandom.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/SGShake.h"

namespace {

// Missiles, ignition flashes, torpedoes and blasts share this depth in effectsBatch. Launch smoke
// goes one step higher at 17, while the dash's flash and bullets go in at 0.
constexpr int kVolleyZ = 16;
// The angle of a craft's dash across the line of fire, in radians.
constexpr float kDashAngle = 0.9075712f;
constexpr int kDashContainerZ = 20;

sg::SGFiniteTimeAction* volleyWait(float seconds) { return sg::SGDelayTime::create(seconds); }

sg::SGPoint volleyMidpoint(sg::SGPoint a, sg::SGPoint b) { return sg::SGPoint((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f); }

// A missing parent or node is skipped quietly, so callers can hand over whatever they have without
// testing effectsBatch first.
void addVolleyNode(sg::SGNode* parent, sg::SGNode* node, int z)
{
    if (parent != nullptr && node != nullptr) {
        parent->addChild(node, z);
    }
}

// One eased vertical step lasting 0.1 * k. The out flag chooses between easing out and easing in,
// and the casts give both branches of the conditional one common type. Being a relative move, it
// can run beside the other moves of the same sprite.
sg::SGFiniteTimeAction* bob(float k, float dy, bool out)
{
    sg::SGActionInterval* move = sg::SGMoveBy::create(0.1f * k, sg::SGPoint(0.0f, dy));
    return out ? static_cast<sg::SGFiniteTimeAction*>(sg::SGEaseOut::create(move, 2.0f))
               : static_cast<sg::SGFiniteTimeAction*>(sg::SGEaseIn::create(move, 2.0f));
}

}  // namespace

// Each of the four missiles gets its own smoke, flash, flight and blast, all scheduled up front
// with delays instead of being driven frame by frame. Missile i runs 0.1 * k behind the one before
// it. Outcome 1 is a hit with shake and scorch, -2 stops the missile halfway, and any other value
// sends it past the target.
void KVCombatShip::fireMissileVolley(const GunShot& shot, const spine::Bone* gun2)
{
    const float k = shot.k;
    const float d = shot.d;
    const float ls = layoutScale;
    const float W = static_cast<float>(battleAreaWidth);
    const float H = static_cast<float>(battleAreaHeight);
    playFireSound(shot, 9);
    // The fire sound has already been started here, so a skeleton without the bone still gives a
    // volley that is heard but not seen.
    if (gun2 == nullptr) {
        sg::SGLog("Ship combat: the ship's skeleton has no bone Gun2; the volley is not drawn");
        return;
    }
    const sg::SGPoint base = bonePoint(shot.figure, gun2, shot.figure);
    sg::SGPoint interception(0.0f, 0.0f);
    // Truncation can turn a small scaled bound into 0, so it is lifted to 1 before it is used as a
    // random limit. With a layoutScale of 0.01, 60 * 0.01 is 0.6, which truncates to 0 and becomes
    // 1.
    const int m60 = std::max(1, static_cast<int>(60.0f * ls));
    const int m20 = std::max(1, static_cast<int>(20.0f * ls));
    // The four launch points form a cross around the bone, 40 layout units out on each arm.
    const sg::SGPoint launchOffsets[4] = {{40.0f * ls, 0.0f}, {-40.0f * ls, 0.0f}, {0.0f, 40.0f * ls},
                                          {0.0f, -40.0f * ls}};
    for (int i = 0; i < 4; ++i) {
        const float t = 0.1f * static_cast<float>(i);
        const sg::SGPoint launch = base + launchOffsets[i];
        sg::SGPoint p = shotTargetPoint(shot);
        // Each draw has its own statement, which fixes the order in which random values are taken.
        // Folding them into one argument list would leave that order to the compiler.
        const int r1 = visualRandomBelow(m60);
        const float s1 = visualCoinFlip() ? -1.0f : 1.0f;
        const int r2 = visualRandomBelow(m60);
        const float s2 = visualCoinFlip() ? -1.0f : 1.0f;
        const int r3 = visualRandomBelow(m20);
        const int a = visualRandomBelow(5) + 6;
        const int b = visualRandomBelow(3) + 4;
        const float w1 = s1 * static_cast<float>(r1);
        const float w2 = s2 * static_cast<float>(r2);
        // A small scatter keeps the four missiles from converging on one pixel: 6 to 10 across and
        // 4 to 6 up, both multiplied by d.
        p = p + sg::SGPoint(static_cast<float>(a) * d, static_cast<float>(b) * d);
        float flight = 0.65f;
        // An intercepted missile aims at the midpoint between its launch point and its target, and
        // its flight time drops from 0.65 to 0.25 to suit the shorter path. The blast further down
        // reuses both p and flight, so these must be settled before any sprite is built.
        if (shot.outcome == -2) {
            p = volleyMidpoint(p, launch);
            flight = 0.25f;
            // This is a running midpoint, not an average: after four missiles the weights are 1/8,
            // 1/8, 1/4 and 1/2, so the last missile pulls the dash's aim point the most.
            interception = i == 0 ? p : volleyMidpoint(interception, p);
        } else if (shot.outcome != 1) {
            // A miss is carried on by 0.45 of the battle area's width, and up by either 0.75 or
            // 1.1 of its height, so it leaves the target well behind. Only this branch takes the
            // extra coin flip.
            p.x += 0.45f * W * d;
            p.y += visualCoinFlip() ? 0.75f * H : 1.1f * H;
        }
        if (sg::SGSprite* smoke = shotFrames("frame_missile_smoke00", 0, 12, t * k, 0.1f, 1, 0.075f)) {
            smoke->setPosition(launch);
            addVolleyNode(effectsBatch, smoke, 17);
        }
        // The ignition flash near the top of the climb.
        if (sg::SGSprite* flash = shotFrames("energy2", 2, 18, (t + 0.4f) * k, 0.1f, 1, 0.075f)) {
            // The height equals the top of the missile's climb, because its two relative moves add
            // up to 200 + w1 + w2. Changing either move means changing this position too.
            flash->setPosition(launch + sg::SGPoint((static_cast<float>(a) + 140.0f) * d, 200.0f + w1 + w2));
            flash->setSkewX(-10.0f * d);
            flash->setSkewY(-10.0f * d);
            addVolleyNode(effectsBatch, flash, kVolleyZ);
        }
        // Growth has no wait, so all four missiles swell at their launch points together and then
        // leave 0.1 * k apart. The climb (50 across, 200 + w2 up) overlaps the drift (90 + r3
        // across, w1 up) and the two add together. The dive is an absolute move, so it ends on p
        // wherever the climb finished. Fading and self-removal close that sequence, which keeps
        // spent missiles from piling up in effectsBatch.
        if (sg::SGSprite* missile = shotSprite("bullet_missile.png")) {
            missile->setPosition(launch);
            missile->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            missile->setRotation(90.0f);
            missile->setScale(0.0f);
            // It grows in place, climbs and drifts forward, turns, bobs at
            // the top, then dives onto its point.
            missile->runAction(sg::SGSpawn::createWithVariableList(
                {sg::SGScaleTo::create(0.2f * k, 1.0f, 1.0f),
                 sg::SGSequence::createWithTwoActions(volleyWait((t + 0.1f) * k),
                                                      sg::SGRotateBy::create(0.5f * k, 90.0f * d, 90.0f * d)),
                 sg::SGSequence::createWithTwoActions(
                     volleyWait((t + 0.2f) * k),
                     sg::SGMoveBy::create(0.3f * k, sg::SGPoint((static_cast<float>(r3) + 90.0f) * d, w1))),
                 sg::SGSequence::createWithVariableList(
                     {volleyWait(t * k), sg::SGMoveBy::create(0.5f * k, sg::SGPoint(50.0f * d, 200.0f + w2)), volleyWait(0.1f * k),
                      sg::SGMoveTo::create(flight * k, p), sg::SGFadeOut::create(0.1f * k),
                      sg::SGRemoveSelf::create(true)}),
                 sg::SGSequence::createWithVariableList({volleyWait((t + 0.7f) * k), bob(k, -10.0f, true),
                                                         bob(k, 20.0f, false), bob(k, -10.0f, true),
                                                         bob(k, 10.0f, false)})}));
            addVolleyNode(effectsBatch, missile, kVolleyZ);
        }
        // The parity of one more random value picks the blast animation for this missile. The
        // larger explosion frames are shown at half scale.
        const bool bomb = nextVisualRandomValue() % 2 == 0;
        // The delay includes flight, so a stopped missile bursts earlier. For i = 2 it is (0.25 +
        // 0.4 + 0.2) * k = 0.85 * k when intercepted, against 1.25 * k on a hit.
        const float blastDelay = (flight + 0.4f + t) * k;
        sg::SGSprite* blast = bomb ? shotFrames("frame_bomb00", 1, 27, blastDelay, 0.1f, 1, 0.1f)
                                   : shotFrames("sprite_explobig_frame00", 0, 31, blastDelay, 0.1f, 1, 0.1f);
        if (blast != nullptr) {
            if (!bomb) {
                blast->setScale(0.5f);
            }
            blast->setPosition(p);
            addVolleyNode(effectsBatch, blast, kVolleyZ);
        }
        if (shot.outcome == 1) {
            // Each missile brings its own shake, at 0.75, 0.85, 0.95 and 1.05 times k. The scorch
            // mark additionally needs a target to exist.
            shakeShotTarget(shot, (t + 0.75f) * k);
            if (shot.target != nullptr) {
                addScorchMark(p, k, 0.6f, k);
            }
        }
    }
    // The dash waits until the loop is over because its aim point depends on all four missiles.
    // With no acting craft the missiles still stop halfway and burst, just without a dash.
    KVCombatCraftSprite* interceptor = fireAnimStep.actingCraft.get();
    if (shot.outcome == -2 && interceptor != nullptr) {
        const float r = 40.0f * ls;
        // Four points around the aim mean four bullets, one per missile. The lead-in flag delays
        // the dash while the volley climbs.
        playInterceptDash(interceptor, interception,
                          {interception + sg::SGPoint(r, 0.0f), interception + sg::SGPoint(-r, 0.0f),
                           interception + sg::SGPoint(0.0f, r), interception + sg::SGPoint(0.0f, -r)},
                          true, k);
    }
    // The hit sound is requested once for the whole volley, whereas a torpedo salvo requests one
    // per tube.
    if (shot.outcome == 1) {
        playHitSound(shot, 0.5f, 72);
    }
}

// Unlike the missile volley, this reads the shot from the figure itself and gives up if that
// fails. Both tube bones are required before anything is drawn or heard. The two torpedoes share
// one aim point, the second being shifted by a small random offset.
void KVCombatShip::playTorpedoFire(const spine::Bone* torp1, const spine::Bone* torp2,
                                   spine::SkeletonAnimation* figure)
{
    GunShot shot;
    if (!readGunShot(figure, shot)) {
        return;
    }
    if (torp1 == nullptr || torp2 == nullptr) {
        sg::SGLog("Ship combat: the ship's skeleton lacks a torpedo bone; the salvo is not drawn");
        return;
    }
    const float k = shot.k;
    const float d = shot.d;
    const sg::SGPoint start1 = bonePoint(figure, torp1, figure);
    const sg::SGPoint start2 = bonePoint(figure, torp2, figure);
    sg::SGSprite* first = shotSprite("bullet_torp.png");
    sg::SGSprite* second = shotSprite("bullet_torp.png");
    const std::pair<sg::SGSprite*, const spine::Bone*> tubes[2] = {{first, torp1}, {second, torp2}};
    // Setup common to both tubes. Each torpedo takes its bone's rotation and sits in its tube from
    // the start, visible while its launch wait runs.
    for (const auto& [torpedo, bone] : tubes) {
        if (torpedo != nullptr) {
            torpedo->setPosition(bone == torp1 ? start1 : start2);
            torpedo->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            torpedo->setOpacity(156);
            torpedo->setRotation(bone->rotation);
            addVolleyNode(effectsBatch, torpedo, kVolleyZ);
        }
    }
    sg::SGPoint p = shotTargetPoint(shot);
    // Copied before the branches below can change p, so the scorch marks stay at the original
    // target point.
    const sg::SGPoint scorch = p;
    // Two statements: a constructor's arguments are drawn in no fixed order,
    // and the offset across comes first.
    const float acrossOffset = static_cast<float>(visualRandomBelow(30)) * d;
    const sg::SGPoint offset(acrossOffset, static_cast<float>(visualRandomBelow(30)) * d);
    float launchWait = 0.0f;
    float flight = 0.5f;
    if (shot.outcome == 1 || shot.outcome == -1) {
        placeShotHit(shot, p, 30);
    } else if (shot.outcome == -2) {
        // Both torpedoes are stopped relative to the midpoint of the first one's path. The wait
        // and the shortened flight still add up to 0.5, so the blast delays are 0.5 and 0.65
        // whether or not the salvo is intercepted.
        p = volleyMidpoint(p, start1);
        launchWait = 0.25f;
        flight = 0.25f;
    }
    // A negative horizontal scale means the figure is mirrored, so the torpedo sprites are
    // mirrored with it.
    const bool flip = figure->getScaleX() < 0.0f;
    if (first != nullptr) {
        first->setFlipX(flip);
        first->runAction(sg::SGSequence::createWithVariableList({volleyWait(launchWait), sg::SGMoveTo::create(flight * k, p),
                                                                 sg::SGFadeOut::create(0.1f * k),
                                                                 sg::SGRemoveSelf::create(true)}));
    }
    if (second != nullptr) {
        second->setFlipX(flip);
        second->runAction(sg::SGSequence::createWithVariableList(
            {volleyWait((launchWait + 0.15f) * k), sg::SGMoveTo::create(flight * k, p + offset),
             sg::SGFadeOut::create(0.1f * k), sg::SGRemoveSelf::create(true)}));
    }
    KVCombatCraftSprite* interceptor = fireAnimStep.actingCraft.get();
    if (shot.outcome == -2 && interceptor != nullptr) {
        // Two targets give two bullets, one for each torpedo's stopping point, and no lead-in is
        // asked for.
        playInterceptDash(interceptor, p, {p, p + offset}, false, k);
    }
    playFireSound(shot, 40);
    for (int i = 0; i < 2; ++i) {
        const float fi = static_cast<float>(i);
        if (sg::SGSprite* blast =
                shotFrames("frame_explo00", 0, 31, launchWait + flight + 0.15f * fi, 0.1f, 1, 0.1f)) {
            blast->setPosition(i == 0 ? p : p + offset);
            addVolleyNode(effectsBatch, blast, kVolleyZ);
        }
        // Blasts appear for every outcome, but shake, scorch and hit sound belong to a hit alone.
        // The second set follows 0.3 * k after the first and uses sound 42 instead of 41.
        if (shot.outcome != 1) {
            continue;
        }
        shakeShotTarget(shot, (0.5f + 0.3f * fi) * k);
        if (shot.target != nullptr) {
            addScorchMark(scorch, 0.5f * k, 1.0f, k);
        }
        playHitSound(shot, 0.5f + 0.3f * fi, 41 + i);
    }
}

// The craft's container does the travelling while its figure, engine flare and icon button run
// parallel sequences timed against it, so changing one duration means rechecking the others. The
// craft is used without a null test, which both callers make beforehand. The number of targets
// sets the number of bullets.
void KVCombatShip::playInterceptDash(KVCombatCraftSprite* craft, sg::SGPoint aim,
                                     const std::vector<sg::SGPoint>& targets, bool leadIn, float k)
{
    sg::SGNode* figure = craft->getSkeleton();
    sg::SGNode* container = figure != nullptr ? figure->getParent() : nullptr;
    if (container == nullptr) {
        sg::SGLog("Ship combat: the intercepting craft has no figure; its dash is not drawn");
        return;
    }
    const float ls = layoutScale;
    const float lead = leadIn ? 0.45f * k : 0.0f;
    const float containerLead = leadIn ? 0.45f : 0.0f;
    // Raises the craft among its siblings for the dash. A container without a parent has nobody to
    // reorder it, so its own depth is set directly.
    if (container->getParent() != nullptr) {
        container->getParent()->reorderChild(container, kDashContainerZ);
    } else {
        container->setZOrder(kDashContainerZ);
    }
    // A unit vector, so the distances below are true lengths along the dash. At layoutScale 1 the
    // craft starts about 154 left of and 197 below the aim point and ends the same amount beyond
    // it, while bullets start 50 ahead of its starting point.
    const sg::SGPoint along(std::cos(kDashAngle), std::sin(kDashAngle));
    const sg::SGPoint from = aim - along * (250.0f * ls);
    const sg::SGPoint to = aim + along * (250.0f * ls);
    const sg::SGPoint muzzle = aim - along * (200.0f * ls);
    // Read before any action is started, as this is where the craft returns. Calling this while
    // the container is still moving would make that passing spot its home.
    const sg::SGPoint home = container->getPosition();
    if (sg::SGMenuItemSprite* button = craftIconItem(container)) {
        // The button stays hidden for a full k, longer than the 0.67 * k the container needs from
        // its fade-out to its return home.
        button->runAction(sg::SGSequence::createWithVariableList(
            {volleyWait(lead), sg::SGHide::create(), volleyWait(k), sg::SGShow::create()}));
    }
    if (sg::SGSprite* flash = shotSprite("ui_combat_flaunch3.png")) {
        flash->setPosition(from);
        // Starts transparent so nothing shows during the waits. It then fades in and out between
        // 0.1 and 0.3 times k after the lead, around the moment the craft reappears at the same
        // point.
        flash->setOpacity(0);
        flash->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        flash->runAction(sg::SGSequence::createWithVariableList(
            {volleyWait(lead), volleyWait(0.1f * k), sg::SGFadeIn::create(0.1f * k), sg::SGFadeOut::create(0.1f * k),
             sg::SGRemoveSelf::create(true)}));
        addVolleyNode(effectsBatch, flash, 0);
    }
    // It vanishes, reappears behind the flash, sweeps through the aim point
    // and jumps home.
    container->runAction(sg::SGSequence::createWithVariableList(
        {volleyWait(containerLead), sg::SGFadeOut::create(0.05f * k), sg::SGMoveTo::create(0.01f * k, from),
         sg::SGFadeIn::create(0.1f * k), sg::SGEaseOut::create(sg::SGMoveTo::create(0.2f * k, aim), 1.0f),
         sg::SGMoveTo::create(0.2f * k, to), volleyWait(0.1f * k), sg::SGMoveTo::create(0.01f * k, home)}));
    // The flare is a tagged child of the figure and may be absent. It is hidden from 0.4 to 0.7
    // times k after the lead, which covers the end of the sweep and the jump home.
    if (sg::SGNode* flare = figure->getChildByTag(kEngineEffectTag)) {
        flare->runAction(sg::SGSequence::createWithVariableList(
            {volleyWait(lead), volleyWait(0.4f * k), sg::SGHide::create(), volleyWait(0.3f * k), sg::SGShow::create()}));
    }
    // Counted from the end of the lead-in, the figure is fully faded at 0.66 * k, just as the
    // container starts its jump home, and it returns between 0.86 and 0.96 times k. Shortening the
    // first wait or lengthening the sweep would put these out of step.
    figure->runAction(sg::SGSequence::createWithVariableList({volleyWait(lead), volleyWait(0.56f * k), sg::SGFadeOut::create(0.1f * k),
                                                              volleyWait(0.2f * k), sg::SGFadeIn::create(0.1f * k)}));
    // Bullets leave one after another from a fixed muzzle point rather than following the craft.
    // With k = 1 and four targets they start 0.2, 0.25, 0.3 and 0.35 after the lead, all while the
    // craft is on its way to the aim point.
    for (std::size_t j = 0; j < targets.size(); ++j) {
        sg::SGSprite* bullet = shotSprite("bullet_autocannon.png");
        if (bullet == nullptr) {
            continue;
        }
        bullet->setPosition(muzzle);
        bullet->setScale(0.75f);
        // Hidden until its turn, otherwise the waiting bullets would be seen stacked at the
        // muzzle.
        bullet->setVisible(false);
        // This is kDashAngle in degrees with the sign reversed (0.9075712 radians is 52 degrees),
        // so the two values have to change together.
        bullet->setRotation(-52.0f);
        bullet->runAction(sg::SGSequence::createWithVariableList(
            {volleyWait(lead), volleyWait(0.05f * static_cast<float>(j) + 0.2f * k), sg::SGShow::create(),
             sg::SGMoveTo::create(0.15f * k, targets[j]), sg::SGFadeOut::create(0.05f * k),
             sg::SGRemoveSelf::create(true)}));
        addVolleyNode(effectsBatch, bullet, 0);
    }
}
