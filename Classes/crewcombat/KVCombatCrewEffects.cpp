// What the field shows of a crew fight: the effects the figures' animation
// events spawn (muzzle flashes, blood, grenades and their sounds), floating
// numbers and pop-up texts, damage and morale on figure, bars and save, and
// the pooled particle bursts.

#include <algorithm>
#include <cstdint>
#include <string>

#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGRotateBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/gamedb/CharacterUpdates.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVRandom.h"
#include "rules/KVVisualRandom.h"
#include "services/KVSoundEffects.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "support/SGFileUtils.h"

namespace {

// Child order inside batchNode, shared by muzzle flashes, blood, the flying grenade and its blast,
// so effects added later lie over earlier ones.
constexpr int kCrewEffectZ = 16;
constexpr int kCrewGrenadeSound = 42;
// Reaches playWeaponSound as a fallback, so the talent or its weapon can replace it;
// kCrewGrenadeSound skips that choice and plays as it stands.
constexpr int kCrewBladeSound = 39;

// Turns a bone's place within the skeleton into the coordinates of the node's parent; the callers
// use the result inside batchNode, so both must share one origin and scale. A negative scaleX
// mirrors the offset. With the node at (100, 50), scales -0.5 and 0.5 and the bone at (40, 60),
// factor 1 gives (80, 80) and factor 1.25 gives (75, 80). The node's own rotation does not enter.
sg::SGPoint crewBonePoint(spine::SkeletonAnimation* node, spine::Bone* bone, float xFactor)
{
    const sg::SGPoint at = node->getPosition();
    return sg::SGPoint(at.x + xFactor * node->getScaleX() * bone->worldX, at.y + node->getScaleY() * bone->worldY);
}

// The easing both texts bounce with.
sg::SGFiniteTimeAction* crewEaseIn(sg::SGActionInterval* action) { return sg::SGEaseIn::create(action, 1.0f); }
sg::SGFiniteTimeAction* crewEaseOut(sg::SGActionInterval* action) { return sg::SGEaseOut::create(action, 1.0f); }

}  // namespace

// Dispatches on the exact event name set in the animation data, so a renamed event silently shows
// nothing. Just the bleed branch uses figure, which may be null; the others work from node and the
// fight's current state.
void KVCombatCrew::onFigureEvent(KVCombatCharacterSprite* figure, spine::SkeletonAnimation* node,
                                 const spine::Event* event, bool enemy)
{
    if (event == nullptr || event->data == nullptr || node == nullptr) {
        return;
    }
    const std::string& name = event->data->name;
    if (name == "Pistol Fire") {
        // After bone and sprite prefix come the first and last frame number, the time per frame,
        // the scale and the fallback sound.
        spawnMuzzleFlash(node, "Firepoint Pistol", "sprite_pistol2", 0, 6, 0.06f, 1.2f, 45);
    } else if (name == "MG Fire") {
        spawnMuzzleFlash(node, "Firepoint Rifle", "sprite_mgfire2", 2, 14, 0.06f, 1.2f, 44);
    } else if (name == "Snubber Fire") {
        spawnMuzzleFlash(node, "Firepoint Rifle", "sprite_snubber2", 1, 6, 0.06f, 1.2f, 46);
    } else if (name == "Sniper Fire") {
        spawnMuzzleFlash(node, "Firepoint Rifle", "sprite_sniperfire2", 1, 4, 0.1f, 1.2f, 43);
    } else if (name == "Blade Chop") {
        playWeaponSound(kCrewBladeSound);
    } else if (name == "Bleed") {
        // The figure's own kind, whether or not it still stands in the turn
        // order: one taken off it plays its hit out.
        KVEGameCharacterModel* model = figure != nullptr ? figure->getCharacterModel() : nullptr;
        // A missing model counts as kind 0, which matches neither xeno kind and so gives ordinary
        // blood.
        const int characterKind = model != nullptr ? model->getCharacterId() : 0;
        // Both conditions must hold: a figure of kind 3 or 6 that is not on the enemy side bleeds
        // ordinary blood from the torso bone.
        const bool xeno = enemy && (characterKind == 3 || characterKind == 6);
        spawnBloodSplash(node, xeno ? "xeno bleed bone" : "Torso_mesh_bone3", xeno);
    } else if (name == "Grenade Bang") {
        // The aim is copied when the event fires, so aimPoint must hold the target before the
        // throwing animation gets that far; changing it later does not bend the flight.
        throwGrenade(node, aimPoint);
    } else if (name == "Plasma Fire") {
        spawnMuzzleFlash(node, "Firepoint Pistol", "sprite_plasma2", 1, 6, 0.06f, 1.4f, 45);
    }
}

// The picture and the sound are independent: with no such bone, no batch node or no frames the
// flash is dropped, yet the shot is still heard.
void KVCombatCrew::spawnMuzzleFlash(spine::SkeletonAnimation* node, const std::string& boneName, const char* prefix,
                                    int first, int last, float delay, float scale, int sound)
{
    spine::Bone* bone = node->findBone(boneName);
    if (bone != nullptr && batchNode != nullptr) {
        if (sg::SGSprite* flash = createFrameAnimation(prefix, first, last, delay, 1, 0.0f, 0.05f)) {
            flash->setPosition(crewBonePoint(node, bone, 1.0f));
            // Anchored at the middle of its right edge, the flash extends leftwards from the
            // muzzle and rotates around it.
            flash->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
            // Nothing further down raises the opacity again; the reveal is left to the actions the
            // sprite got in createFrameAnimation.
            flash->setOpacity(0);
            flash->setScale(scale);
            // For player id -1 the image is mirrored, and the anchor has to move to the left edge
            // with it, or the flash would reach back over the weapon. The side is read from
            // activeFigure, not from node.
            if (activeFigure != nullptr && activeFigure->getCharacterModel()->getCharacterPlayerId() == -1) {
                flash->setFlipX(true);
                flash->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
            }
            flash->setRotation(bone->rotation);
            batchNode->addChild(flash, kCrewEffectZ);
        }
    }
    playWeaponSound(sound);
}

void KVCombatCrew::playWeaponSound(int ownSound)
{
    if (isFastCombat()) {
        return;
    }
    // The talent of the attack being played (a counter's, while the one
    // who acts is the attacker it answers), then its weapon, then the
    // effect's own sound.
    int sound = ownSound;
    KVETalentModel* choice = pendingAttack.talent.get();
    if (choice != nullptr && choice->getSfx() != 0) {
        // Zero means that no sound is set and the next source is tried. With a talent sound of 0,
        // a weapon sound of 12 and an own sound of 45, 12 is played.
        sound = choice->getSfx();
    } else if (choice != nullptr && choice->getCombatWeapon() != nullptr && choice->getCombatWeapon()->getSound() != 0) {
        sound = choice->getCombatWeapon()->getSound();
    }
    playDelayedSound(0.1f, sound);
}

// The wait runs as an action on this node, and the sound number travels inside the callback's data
// pointer itself. Nothing is allocated, so nothing has to be freed if the action is stopped early.
void KVCombatCrew::playDelayedSound(float delay, int sound)
{
    runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(delay),
        sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatCrew::playSoundOfData),
                                 reinterpret_cast<void*>(static_cast<intptr_t>(sound)))));
}

// Undoes the cast made in playDelayedSound; data is a number and must not be dereferenced.
void KVCombatCrew::playSoundOfData(sg::SGNode*, void* data)
{
    playSoundEffect(static_cast<int>(reinterpret_cast<intptr_t>(data)), false);
}

void KVCombatCrew::spawnBloodSplash(spine::SkeletonAnimation* node, const std::string& boneName, bool xenoBlood)
{
    spine::Bone* bone = node->findBone(boneName);
    if (bone == nullptr || batchNode == nullptr) {
        return;
    }
    const std::string prefix = xenoBlood ? "sprite_xblood" : "sprite_blood";
    // The last frame and the prefix belong together, as each variant has its own length: 4 runs to
    // frame 13, 5 to frame 6, 6 to frame 7. A draw of 2 for xeno blood gives sprite_xblood6 with
    // frames 1 to 7.
    int last = 13;
    std::string frames = prefix + "4";
    // Drawn when the animation's event fires, which a frame's length moves
    // among the steps' rolls: the visuals' own generator keeps the fight
    // the same at any frame rate.
    switch (visualRandomBelow(3)) {
    case 1:
        frames = prefix + "5";
        last = 6;
        break;
    case 2:
        frames = prefix + "6";
        last = 7;
        break;
    default:
        break;
    }
    if (sg::SGSprite* blood = createFrameAnimation(frames.c_str(), 1, last, 0.06f, 1, 0.0f, 0.05f)) {
        // The factor 1.25 pushes the splash a quarter further out sideways than the bone: an
        // offset of 40 becomes 50. The height is unchanged.
        blood->setPosition(crewBonePoint(node, bone, 1.25f));
        blood->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        blood->setOpacity(0);
        blood->setScale(1.0f);
        // Mirrored for player id 1, where the muzzle flash mirrors for -1. The centred anchor
        // needs no matching change.
        if (activeFigure != nullptr && activeFigure->getCharacterModel()->getCharacterPlayerId() == 1) {
            blood->setFlipX(true);
        }
        blood->setRotation(bone->rotation);
        batchNode->addChild(blood, kCrewEffectZ);
    }
}

// Starts flight, blast and sound together and lets delays line them up, so a changed flight time
// must be carried over to the other two. The flight lasts 0.2 + 0.1 + 0.5 + 0.1 = 0.9 seconds, the
// value handed to the blast's animation.
void KVCombatCrew::throwGrenade(spine::SkeletonAnimation* node, sg::SGPoint aim)
{
    spine::Bone* bone = node->findBone("Weapon - Grenade");
    if (bone == nullptr || batchNode == nullptr) {
        return;
    }
    const sg::SGPoint start = crewBonePoint(node, bone, 1.0f);
    const bool playerThrows =
        activeFigure != nullptr && activeFigure->getCharacterModel()->getCharacterPlayerId() == -1;
    // Lands 0.6 of a slot beyond the aim, in the direction of the throw. With a spacing of 100 and
    // an aim at x 500, that is 560 for player id -1 and 440 otherwise.
    const float landing = aim.x + (playerThrows ? 1.0f : -1.0f) * 0.6f * slotSpacing.x;
    if (sg::SGSprite* grenade = sg::SGSprite::createWithSpriteFrameName("sprite_weapon_grenade.png")) {
        grenade->setPosition(start);
        grenade->setRotation(bone->rotation);
        grenade->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        grenade->setScale(0.44f);
        // Sideways travel, spin and the vertical arc run at once, so the moves must be relative to
        // add up. From y 200 with the aim at 180, the grenade rises to 240, then moves by 180 -
        // 200 - 60 = -80 to 160, which is 20 below the aim. The removal sits in the longest
        // branch, after the 0.8 second travel and spin have ended.
        grenade->runAction(sg::SGSpawn::create(
            crewEaseIn(sg::SGMoveBy::create(0.8f, sg::SGPoint(landing - start.x, 0.0f))),
            sg::SGRotateBy::create(0.8f, 270.0f, 270.0f),
            sg::SGSequence::create(crewEaseIn(sg::SGMoveBy::create(0.2f, sg::SGPoint(0.0f, 40.0f))),
                                   sg::SGDelayTime::create(0.1f),
                                   crewEaseOut(sg::SGMoveBy::create(0.5f, sg::SGPoint(0.0f, aim.y - start.y - 60.0f))),
                                   sg::SGDelayTime::create(0.1f), sg::SGRemoveSelf::create(true))));
        batchNode->addChild(grenade, kCrewEffectZ);
    }
    const char* prefix = "sprite_grenade_plasma0";
    int last = 14;
    float delay = 0.09f;
    // The cast gives null when the combat object is not a talent; type 0 then falls to the default
    // and keeps the plasma blast.
    auto* choice = activeFigure != nullptr ? dynamic_cast<KVETalentModel*>(activeFigure->getCharacterModel()->getCombatObject())
                                           : nullptr;
    switch (choice != nullptr ? choice->getTalentType() : 0) {
    // Prefix, last frame and frame time must be changed as a set, since each blast has its own
    // number of frames.
    case 95: prefix = "sprite_grenade_frag0"; last = 7; delay = 0.12f; break;
    case 277: prefix = "sprite_grenade_eshock0"; last = 7; delay = 0.11f; break;
    case 314: prefix = "sprite_grenade_bp0"; last = 16; delay = 0.08f; break;
    case 348: prefix = "sprite_grenade_smoke0"; last = 12; delay = 0.09f; break;
    default: break;
    }
    if (sg::SGSprite* blast = createFrameAnimation(prefix, 1, last, delay, 1, 0.9f, 0.05f)) {
        blast->setPosition(sg::SGPoint(landing, aim.y - 50.0f));
        // Anchored at the bottom centre, so the doubled image grows upwards from the landing
        // point.
        blast->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        blast->setOpacity(0);
        blast->setScale(2.0f);
        batchNode->addChild(blast, kCrewEffectZ);
    }
    // playDelayedSound does not look at fast combat itself, so the check made in playWeaponSound
    // is repeated here. The bang is started 0.8 seconds in, as the sideways travel ends.
    if (!isFastCombat()) {
        playDelayedSound(0.8f, kCrewGrenadeSound);
    }
}

// Raises the text by 0.78 of the slot height above the figure's node: 78 units for a spacing of
// 100.
sg::SGPoint KVCombatCrew::figureTextPoint(KVCombatCharacterSprite* figure) const
{
    return figure->getNodePosition() + sg::SGPoint(0.0f, 0.78f * slotSpacing.y);
}

// Labels carry no tag and replace nothing, so several can be on show at once. The bounces cancel
// out, leaving a net rise of 24 + extraRise: 14 for the -10 used by applyDamage. The fade-in runs
// beside the movement, and the label removes itself after 3.7 seconds.
void KVCombatCrew::showFloatingText(const char* font, sg::SGPoint position, const std::string& text, float extraRise)
{
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), font);
    if (label == nullptr) {
        return;
    }
    label->setOpacity(0);
    label->setScale(1.2f);
    label->setPosition(position);
    label->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    addChild(label, 22);
    label->runAction(sg::SGFadeIn::create(0.2f));
    label->runAction(sg::SGSequence::create(
        crewEaseIn(sg::SGMoveBy::create(0.75f, sg::SGPoint(0.0f, 24.0f + extraRise))),
        crewEaseOut(sg::SGMoveBy::create(0.2f, sg::SGPoint(0.0f, -8.0f))),
        crewEaseIn(sg::SGMoveBy::create(0.2f, sg::SGPoint(0.0f, 8.0f))),
        crewEaseOut(sg::SGMoveBy::create(0.15f, sg::SGPoint(0.0f, -5.0f))),
        crewEaseIn(sg::SGMoveBy::create(0.15f, sg::SGPoint(0.0f, 5.0f))), sg::SGDelayTime::create(1.25f),
        sg::SGFadeOut::create(1.0f), sg::SGRemoveSelf::create(true)));
}

// Keeps at most one pop-up per parent, with position given in that parent's coordinates. The
// fade-in is part of the sequence, so the bounce starts once the text is fully visible, and the
// moves (+10, -10, +6, -6) bring it back to where it began.
void KVCombatCrew::showCombatText(const std::string& text, sg::SGPoint position, const char* font, sg::SGNode* parent)
{
    if (parent == nullptr) {
        return;
    }
    // Must come before the new label gets the same tag. It also clears the old text when the new
    // label cannot be created.
    parent->removeChildByTag(kPopupTextTag, true);
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), font);
    if (label == nullptr) {
        return;
    }
    label->setOpacity(0);
    label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    label->setPosition(position);
    label->setTag(kPopupTextTag);
    label->setScale(1.1f);
    parent->addChild(label, 1000);
    label->runAction(sg::SGSequence::create(
        sg::SGFadeIn::create(0.25f), crewEaseIn(sg::SGMoveBy::create(0.25f, sg::SGPoint(0.0f, 10.0f))),
        crewEaseOut(sg::SGMoveBy::create(0.23f, sg::SGPoint(0.0f, -10.0f))),
        crewEaseIn(sg::SGMoveBy::create(0.2f, sg::SGPoint(0.0f, 6.0f))),
        crewEaseOut(sg::SGMoveBy::create(0.18f, sg::SGPoint(0.0f, -6.0f))), sg::SGDelayTime::create(1.0f),
        sg::SGFadeOut::create(0.25f), sg::SGRemoveSelf::create(true)));
}

// Returns true when the hit leaves the figure with no health. A negative amount is treated as 0
// and still shows "-0"; a piercing hit of 12 shows "-12p".
bool KVCombatCrew::applyDamage(KVCombatCharacterSprite* figure, int damage, bool pierced)
{
    KVEGameCharacterModel* model = figure->getCharacterModel();
    const int d = std::max(damage, 0);
    const std::string text = (pierced ? "-" + std::to_string(d) + "p" : "-" + std::to_string(d));
    showFloatingText("fonts/font_kv2_numbers_red.fnt", figureTextPoint(figure), text, -10.0f);
    // Must precede both bar updates and the save, which read the new values from the model. The
    // returned loss is what the hit cost in spirit.
    const int loss = model->takeDamage(d);
    showHealthChange(figure, -d);
    showSpiritChange(figure, -loss);
    // A hit of 0 is not written to the database, and without an open database the fight goes on
    // unsaved.
    if (d > 0 && getGameDb() != nullptr) {
        gamedb::updateCharacterHealthSpirit(*getGameDb(), model);
    }
    return model->getHealth() <= 0;
}

// The text shows the amount asked for, while the bar and the return value use the real loss:
// asking 15 of a combatant with 10 spirit left shows "-15 Morale" and returns 10. Unlike
// applyDamage, this writes nothing to the database.
int KVCombatCrew::applyMoraleDamage(KVCombatCharacterSprite* figure, int amount)
{
    showFloatingText("fonts/font_kv2_numbers_red.fnt", figureTextPoint(figure),
                     "-" + std::to_string(amount) + " Morale", 0.0f);
    KVEGameCharacterModel* model = figure->getCharacterModel();
    const int before = model->getSpirit();
    model->loseSpirit(amount);
    // What the combatant actually lost: the roll may ask for more than the
    // spirit left.
    const int loss = before - model->getSpirit();
    showSpiritChange(figure, -loss);
    return loss;
}

// Changes just the display: the model must already hold the new health. The bar is looked up by
// tag under the spine node, and a figure lacking either is skipped.
void KVCombatCrew::showHealthChange(KVCombatCharacterSprite* figure, int change)
{
    KVEGameCharacterModel* model = figure->getCharacterModel();
    const int value = model->getHealth();
    auto* bar = figure->getSpineNode() != nullptr
                    ? dynamic_cast<sg::extension::SGScale9Sprite*>(figure->getSpineNode()->getChildByTag(kHealthBarTag))
                    : nullptr;
    // Redrawn in the plain style, whatever the bar was made with: its flash
    // lies over the part lost or gained, not at the bar's start.
    if (bar != nullptr) {
        // Health below zero is drawn as an empty bar.
        updateProgressBar(bar, static_cast<float>(std::max(value, 0)), static_cast<float>(model->getMaxHealth()), 0,
                          barWidth(), false, false, true, std::max(change, -value));
    }
}

void KVCombatCrew::showSpiritChange(KVCombatCharacterSprite* figure, int change)
{
    KVEGameCharacterModel* model = figure->getCharacterModel();
    const int value = model->getSpirit();
    auto* bar = figure->getSpineNode() != nullptr
                    ? dynamic_cast<sg::extension::SGScale9Sprite*>(figure->getSpineNode()->getChildByTag(kMoraleBarTag))
                    : nullptr;
    if (bar != nullptr) {
        updateProgressBar(bar, static_cast<float>(std::max(value, 0)), static_cast<float>(model->getMaxSpirit()), 0,
                          barWidth(), false, false, true, std::max(change, -value));
    }
}

// Reuses finished systems from a pool kept per file name and creates one when none is free, so
// three overlapping bursts of a file need three systems. Returns null for an empty name, a missing
// file or one that fails to load. The pool keeps a reference to the returned system, and a later
// call may restart it, so callers should not hold on to it.
sg::SGNode* KVCombatCrew::spawnParticleEffect(const std::string& file, sg::SGPoint point, int z, float scale,
                                              float angle)
{
    if (file.empty()) {
        return nullptr;
    }
    // A pooled effect was read from its file already: the disk is asked only
    // the first time.
    auto* pool = dynamic_cast<sg::SGArray*>(particlePool->objectForKey(file));
    if (pool == nullptr && !sg::SGFileUtils::sharedFileUtils()->isFileExist(file)) {
        return nullptr;
    }
    sg::SGParticleSystemQuad* system = nullptr;
    for (unsigned i = 0; pool != nullptr && i < pool->count(); ++i) {
        // The unchecked cast relies on these arrays holding nothing but quad particle systems,
        // which is all that is added below.
        auto* candidate = static_cast<sg::SGParticleSystemQuad*>(pool->objectAtIndex(i));
        // A system still on the field (its last particles alive) is never
        // attached twice.
        if (!candidate->isActive() && candidate->getParent() == nullptr) {
            system = candidate;
            system->resetSystem();
            // Removal from the field stopped the system's updates; without scheduling them again
            // the restarted burst would stand still.
            system->scheduleUpdate();
            break;
        }
    }
    if (system == nullptr) {
        system = sg::SGParticleSystemQuad::create(file.c_str());
        if (system == nullptr) {
            return nullptr;
        }
        // The array is made after the system loaded, so a file that fails leaves no empty pool
        // behind that would skip the disk check next time.
        if (pool == nullptr) {
            pool = sg::SGArray::create();
            particlePool->setObject(pool, file);
        }
        pool->addObject(system);
    }
    // Set on new and reused systems alike, since a reused one still carries the place, scale and
    // angle of its last burst.
    system->setPosition(point);
    // Pooling depends on this: it detaches a finished system, and the search above accepts just
    // those without a parent. Otherwise the pool would grow with each call.
    system->setAutoRemoveOnFinish(true);
    system->setPositionType(1);
    system->setScale(scale);
    system->setAngle(angle);
    addChild(system, z);
    return system;
}
