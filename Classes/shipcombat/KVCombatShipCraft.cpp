// The craft of a ship fight on the grid: their figures (skeleton, grid icon
// and hover, engine particle), the free positions of a zone, launch, moves,
// landing, the success arrow, appearance and destruction; and the scene's
// small lookups of craft markers, ship points and component sums.
#include "shipcombat/KVCombatShip.h"

#include <array>

#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGHide.h"
#include "actions/SGMoveBy.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGScaleBy.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGShow.h"
#include "actions/SGSpawn.h"
#include "db/gamedb/Compartments.h"
#include "director/SGLog.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVRandom.h"
#include "rules/KVVisualRandom.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/KV2HoverLayer.h"
#include "panels/KVHoverCraft.h"
#include "ui/KVSpineManager.h"
#include "ui/SGShake.h"

namespace {

// Builds and animates the craft figures of the ship fight. Each craft has a holder node in the
// scene, carrying its skeleton and a menu with its grid icon; the animations reach both through
// the marker's skeleton and fixed tags. setupCraft builds this tree with skeleton and menu at
// opacity 0, so an appearance or launch has to follow before anything shows. Moves shift the
// holder and then update the craft's model, whose side and slot decide which positions count as
// free. Landing and destruction both end by taking the holder out of the scene.
constexpr int kCraftHolderZ = 17;
constexpr int kLandingHolderZ = 20;
constexpr float kCraftFigureScale = 0.45f;
const char* const kCraftEngine = "peffs/peff_engine_blue.plist";

// The owner picks the frame family and the slot its number: slot 3 gives
// ui_combat_grid_fighter_n3.png for the player and ui_combat_grid_fighter_e_n3.png for the enemy.
std::string craftIconFrame(int ownerSide, int slot)
{
    return (ownerSide == KVCombatShip::kPlayerSide ? "ui_combat_grid_fighter_n" : "ui_combat_grid_fighter_e_n") +
           std::to_string(slot) + ".png";
}

// The holder is not stored on its own but found as the skeleton's parent. Null therefore covers a
// missing marker, a missing skeleton and a skeleton that is not attached, and callers need just
// one test.
sg::SGNode* holderOf(KVCombatCraftSprite* marker)
{
    return marker != nullptr && marker->getSkeleton() != nullptr ? marker->getSkeleton()->getParent() : nullptr;
}

}  // namespace

// Walks holder, menu, item by tag. It returns null when setupCraft found no icon frames and added
// no menu, so callers must treat the icon as optional.
sg::SGMenuItemSprite* KVCombatShip::craftIconItem(sg::SGNode* holder)
{
    auto* menu = holder != nullptr ? dynamic_cast<sg::SGMenu*>(holder->getChildByTag(kCraftMenuTag)) : nullptr;
    return menu != nullptr ? dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildByTag(kCraftButtonTag)) : nullptr;
}

// Multiplies durations, not speeds: in fast combat a 0.5 second step takes 0.3 seconds.
float KVCombatShip::speedFactor() const { return isFastCombat() ? 0.6f : 1.0f; }

// The owner comes from the state value, not from the craft side, which is the zone it flies in and
// changes with moves. Anything but kEnemySide, a missing craft included, counts as the player's.
int KVCombatShip::craftOwnerSide(KVCombatCraftSprite* marker) const
{
    KVEGameSmallCraftModel* craft = marker != nullptr ? marker->getCraftModel() : nullptr;
    return craft != nullptr && craft->getStateValue() == kEnemySide ? kEnemySide : kPlayerSide;
}

// ---- lookups ----

KVCombatCraftSprite* KVCombatShip::findCraftMarker(int craftId) const
{
    // The player's list is searched first, so its marker wins if both lists hold the same id.
    for (sg::SGArray* list : {playerCraft, enemyCraft}) {
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            auto* marker = dynamic_cast<KVCombatCraftSprite*>(list->objectAtIndex(i));
            if (marker != nullptr && marker->getCraftModel() != nullptr && marker->getCraftModel()->getId() == craftId) {
                return marker;
            }
        }
    }
    return nullptr;
}

// Unlike findCraftMarker, this looks in one side's list only; an id held by the other side gives
// false.
bool KVCombatShip::hasCraftMarker(int craftId, bool playerSide) const
{
    sg::SGArray* list = playerSide ? playerCraft : enemyCraft;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        auto* marker = dynamic_cast<KVCombatCraftSprite*>(list->objectAtIndex(i));
        if (marker != nullptr && marker->getCraftModel() != nullptr && marker->getCraftModel()->getId() == craftId) {
            return true;
        }
    }
    return false;
}

// A craft counts as out from the moment its launch is ordered, before its model says launched. One
// that is both ordered and launched still counts once.
int KVCombatShip::countEnemyCraftOut() const
{
    int out = 0;
    for (unsigned i = 0; enemyCraft != nullptr && i < enemyCraft->count(); ++i) {
        auto* marker = dynamic_cast<KVCombatCraftSprite*>(enemyCraft->objectAtIndex(i));
        if (marker != nullptr && (marker->isLaunchOrdered() ||
                                  (marker->getCraftModel() != nullptr && marker->getCraftModel()->getCraftLaunched() != 0))) {
            ++out;
        }
    }
    return out;
}

// The two points mirror each other across the layer. With scale 1, a battle area of 400 and a
// layer of 2000, the player's x is 200 + 40 = 240, the enemy's 2000 - 200 - 40 = 1760, and y is
// 506 for both. A missing ship gets the player's point.
sg::SGPoint KVCombatShip::shipAnchorPoint(KVMapShipSprite* ship) const
{
    const float s = layoutScale;
    const float y = 326.0f * s + 180.0f;
    const int halfPanel = battleAreaWidth / 2;
    const bool enemy = ship != nullptr && ship->getGameShip() != nullptr &&
                       ship->getGameShip()->getShipPlayerId() == kEnemySide;
    if (enemy) {
        return sg::SGPoint(static_cast<float>(layerWidth - halfPanel) - 40.0f * s, y);
    }
    return sg::SGPoint(static_cast<float>(halfPanel) + 40.0f * s, y);
}

sg::SGPoint KVCombatShip::randomHitPoint(KVMapShipSprite* ship)
{
    // Gives 1 to 4, matching the bones Hit1 to Hit4. The number is drawn before the figure is
    // checked, so a missing figure uses up a draw too.
    const int hit = visualRandomBelow(4) + 1;
    auto* figure = ship != nullptr ? dynamic_cast<spine::SkeletonAnimation*>(ship->getFigure()) : nullptr;
    const spine::Bone* bone = figure != nullptr ? figure->findBone("Hit" + std::to_string(hit)) : nullptr;
    if (bone == nullptr) {
        sg::SGLog("Ship combat: the ship's skeleton has no bone Hit%d", hit);
        // The fallback keeps an effect on the ship, at the figure's own position, or at the origin
        // if there is no figure.
        return figure != nullptr ? figure->getPosition() : sg::SGPoint(0.0f, 0.0f);
    }
    return bonePoint(figure, bone, figure);
}

// Scales the bone's offset and adds it to the base's position. With the base at x 300, a skeleton
// scale of -0.45 and a bone at 100, x becomes 255, so a mirrored figure gets mirrored points. The
// base is the node placed in the scene: the figure itself for a ship, the holder for a craft,
// whose skeleton sits at 0,0 inside it.
sg::SGPoint KVCombatShip::bonePoint(sg::SGNode* skeleton, const spine::Bone* bone, sg::SGNode* base)
{
    return sg::SGPoint(base->getPositionX() + skeleton->getScaleX() * bone->worldX,
                       base->getPositionY() + skeleton->getScaleY() * bone->worldY);
}

void KVCombatShip::refreshShipComponents(KVMapShipSprite* ship)
{
    CCGGameDb* db = getGameDb();
    if (ship == nullptr || db == nullptr) {
        return;
    }
    ship->setShipSummary(gamedb::readShipSummary(*db, ship->getShipId()));
    sg::SGArray* fresh = gamedb::readShipWeapons(*db, ship->getShipId());
    // A ship with no weapons loaded takes the fresh list whole, even if that is null or empty.
    if (ship->getWeapons() == nullptr || ship->getWeapons()->count() == 0) {
        ship->setWeapons(fresh);
        return;
    }
    // Otherwise the held weapon objects stay and only their damage is copied, matched by id. A
    // weapon that is new in the database is not added here, and one that has gone from it is not
    // removed.
    for (unsigned i = 0; fresh != nullptr && i < fresh->count(); ++i) {
        auto* now = dynamic_cast<KVEShipWeaponModel*>(fresh->objectAtIndex(i));
        for (unsigned j = 0; now != nullptr && j < ship->getWeapons()->count(); ++j) {
            auto* held = dynamic_cast<KVEShipWeaponModel*>(ship->getWeapons()->objectAtIndex(j));
            if (held != nullptr && held->getId() == now->getId()) {
                held->setComponentDamage(now->getComponentDamage());
            }
        }
    }
}

// ---- appearance and destruction ----

void KVCombatShip::playCraftAppear(KVCombatCraftSprite* marker)
{
    sg::SGNode* skeleton = marker != nullptr ? marker->getSkeleton() : nullptr;
    sg::SGNode* holder = holderOf(marker);
    if (skeleton == nullptr || holder == nullptr) {
        return;
    }
    const float f = speedFactor();
    if (sg::SGNode* menu = holder->getChildByTag(kCraftMenuTag)) {
        menu->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.4f * f),
                                                             sg::SGFadeIn::create(0.08f * f)));
    }
    skeleton->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.3f * f),
                                                             sg::SGFadeIn::create(0.2f * f)));
    // The figure drops 60 points while still invisible, then rises back as it fades in. The two
    // moves cancel out, so it ends where setupCraft put it; a change to one needs the same change
    // to the other.
    skeleton->runAction(sg::SGSequence::createWithVariableList(
        {sg::SGMoveBy::create(0.01f * f, sg::SGPoint(0.0f, -60.0f)), sg::SGDelayTime::create(0.3f * f),
         sg::SGMoveBy::create(0.1f * f, sg::SGPoint(0.0f, 60.0f))}));
}

// Takes over one reference from the caller, who must not release the marker again. The array
// retains it first and the release follows; in the opposite order the marker could be freed in
// between.
void KVCombatShip::destroyCraftMarker(KVCombatCraftSprite* marker)
{
    if (marker == nullptr) {
        return;
    }
    // The caller's reference is held here until the figure leaves.
    if (destroyedCraft == nullptr) {
        destroyedCraft = sg::SGArray::create();
        destroyedCraft->retain();
    }
    destroyedCraft->addObject(marker);
    marker->release();
    auto* node = dynamic_cast<spine::SkeletonAnimation*>(marker->getSkeleton());
    sg::SGNode* holder = node != nullptr ? node->getParent() : nullptr;
    if (node == nullptr || holder == nullptr) {
        // With no figure to animate there is nothing to wait for. This may drop the last
        // reference, so the marker must not be touched afterwards.
        destroyedCraft->removeObject(marker);
        return;
    }
    const float f = speedFactor();
    if (hoverLayer != nullptr && marker->getCraftModel() != nullptr) {
        // The hover was made from this marker and carries the craft's id in its tag, so it is
        // taken away before the marker goes.
        hoverLayer->removeHoversWithTag(kCraftHoverTagBase + marker->getCraftModel()->getId());
    }
    holder->setZOrder(kCraftHolderZ);
    node->runAction(sg::SGSequence::createWithTwoActions(SGShake::create(2.5f, 10.0f, 10.0f),
                                                         sg::SGFadeOut::create(0.25f * f)));
    node->removeChildByTag(kEngineEffectTag, true);
    // A missing bone costs only its own explosion; the others still play.
    for (const char* boneName : {"Engine", "Hit1", "Hit2"}) {
        const spine::Bone* bone = node->findBone(boneName);
        if (bone == nullptr) {
            sg::SGLog("Ship combat: the craft's skeleton has no bone %s; that explosion is skipped", boneName);
            continue;
        }
        addCombatExplosion(bonePoint(node, bone, holder), f);
    }
    if (sg::SGMenuItemSprite* item = craftIconItem(holder)) {
        item->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.1f * f),
                                                             sg::SGFadeOut::create(0.1f * f)));
    }
    // Three seconds outlast the shake and fade, which take at most 2.5 + 0.25 = 2.75 seconds. The
    // marker travels as a bare pointer and is kept alive meanwhile by destroyedCraft.
    node->runAction(sg::SGSequence::createWithTwoActions(
        sg::SGDelayTime::create(3.0f),
        sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::removeDestroyedCraft), marker)));
}

void KVCombatShip::removeDestroyedCraft(sg::SGNode* node, void* data)
{
    auto* marker = static_cast<KVCombatCraftSprite*>(data);
    // The pointer is only compared with the array's entries before it is trusted, so a marker
    // already dropped from the array is never dereferenced.
    if (marker == nullptr || destroyedCraft == nullptr || !destroyedCraft->containsObject(marker)) {
        return;
    }
    // The parent has to be read before the node is removed, since removal clears it.
    sg::SGNode* holder = node != nullptr ? node->getParent() : nullptr;
    if (holder != nullptr) {
        node->removeFromParentAndCleanup(true);
        holder->removeFromParentAndCleanup(true);
    }
    destroyedCraft->removeObject(marker);
}

// ---- figures ----

spine::SkeletonAnimation* KVCombatShip::setupCraft(KVCombatCraftSprite* marker)
{
    // The finished node is returned, not stored in the marker here, while the other methods reach
    // it through marker->getSkeleton(); it has to be set there before they can find the holder.
    KVEGameSmallCraftModel* craft = marker != nullptr ? marker->getCraftModel() : nullptr;
    spine::SkeletonAnimation* node =
        craft != nullptr && spineManager != nullptr ? spineManager->craftSkeletonFor(craft) : nullptr;
    if (node == nullptr) {
        sg::SGLog("Ship combat: no skeleton for the craft");
        return nullptr;
    }
    const int side = craft->getCraftSide();
    const int owner = craftOwnerSide(marker);
    const float scale = kCraftFigureScale * layoutScale;
    node->setScaleY(scale);
    // The two steps together make the owner decide the facing: an enemy craft ends with a positive
    // x scale and a player's with a negative one, in either zone. A player's craft in the enemy
    // zone starts at +scale and is flipped to -scale.
    node->setScaleX(side == kEnemySide ? scale : -scale);
    if (side != owner) {
        node->setScaleX(-node->getScaleX());
    }
    node->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
    node->setTag(kCraftSkeletonTag);
    spine::Bone* engine = node->findBone("Engine");
    const spine::EventData* setupDone = node->getSkeletonData().findEvent("Setup Craft Complete");
    // The listener must be in place before the set-up animation starts, or its event could pass
    // unheard. Events are matched by their data pointer, which comes from this same skeleton.
    // Without the event or the animation the craft simply gets no engine particle.
    node->setEventListener([this, engine, setupDone, node](int, spine::Event* event) {
        if (event != nullptr && setupDone != nullptr && event->data == setupDone) {
            attachCraftEngineParticle(engine, node);
        }
    });
    const std::string setup = "Setup " + craft->getSkinName();
    if (node->getSkeletonData().findAnimation(setup) != nullptr) {
        node->setAnimation(0, setup, false);
    } else {
        sg::SGLog("Spine: Animation not found: %s", setup.c_str());
    }
    node->setPosition(sg::SGPoint(0.0f, 0.0f));
    // Invisible until playCraftAppear or playCraftLaunch fades it in; the menu below starts the
    // same way.
    node->setOpacity(0);

    sg::SGNode* holder = sg::SGNode::create();
    holder->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    holder->setPosition(craftSlotPosition(craft->getCraftSlot(), side));
    // The frame follows the owner, but the mirroring below follows the zone, so a player's craft
    // in the enemy zone shows the player's icon unmirrored.
    const std::string frame = craftIconFrame(owner, craft->getCraftSlot());
    sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    if (normal != nullptr && selected != nullptr) {
        selected->setOpacity(128);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, selected, nullptr, nullptr, nullptr);
        item->setScale(layoutScale);
        if (side == kPlayerSide) {
            item->setScaleX(-layoutScale);
        }
        item->setUserObject(marker);
        item->setTag(kCraftButtonTag);
        if (hoverLayer != nullptr) {
            if (KVHoverCraft* hover = KVHoverCraft::create(marker, kCraftHoverTagBase + craft->getId())) {
                hoverLayer->addHover(item, hover);
            }
        }
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->setPosition(sg::SGPoint(0.0f, 0.0f));
        menu->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        menu->alignItemsHorizontally();
        menu->setTouchPriority(0);
        menu->setOpacity(0);
        menu->setHoverSwallowed(false);
        menu->setRightButtonAccepted(true);
        // The tag is what craftIconItem and the fades look for. Depth 2 keeps the icon under the
        // figure at 5 and leaves room for the boarding arrow at 3.
        holder->addChild(menu, 2, kCraftMenuTag);
    } else {
        sg::SGLog("Ship combat: no grid icon %s", frame.c_str());
    }
    holder->addChild(node, 5);
    addChild(holder, kCraftHolderZ);
    return node;
}

// Returns the first free position of a zone in a fixed order of preference. Craft of both owners
// block positions, because what counts is the zone they are in. The marker's own position counts
// as taken too if it is already there.
int KVCombatShip::findFreeCraftSlot(KVCombatCraftSprite* marker, int side) const
{
    // Nine entries let slots 1 to 8 index directly; entry 0 is unused. Craft with a slot outside
    // that range, such as the -1 of a full zone, block nothing.
    std::array<bool, 9> taken{};
    for (sg::SGArray* list : {playerCraft, enemyCraft}) {
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            auto* other = dynamic_cast<KVCombatCraftSprite*>(list->objectAtIndex(i));
            KVEGameSmallCraftModel* craft = other != nullptr ? other->getCraftModel() : nullptr;
            if (craft != nullptr && craft->getCraftSide() == side && craft->getCraftSlot() >= 1 &&
                craft->getCraftSlot() <= 8) {
                taken[static_cast<size_t>(craft->getCraftSlot())] = true;
            }
        }
    }
    // With positions 4 and 3 taken, a craft in its owner's zone gets 2, while one in the other
    // zone gets 1.
    static const std::array<int, 8> kOwnZone = {4, 3, 2, 1, 8, 7, 6, 5};
    static const std::array<int, 8> kOtherZone = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto& order = side == craftOwnerSide(marker) ? kOwnZone : kOtherZone;
    for (int slot : order) {
        if (!taken[static_cast<size_t>(slot)]) {
            return slot;
        }
    }
    return -1;
}

// Each flash needs its own action objects, since an action runs on one target at a time; hence the
// arrays of three. The fades passed in must end by removing the sprite, as nothing here does so.
void KVCombatShip::addLaunchFlashes(sg::SGPoint at, const std::array<sg::SGFiniteTimeAction*, 3>& scales,
                                    const std::array<sg::SGFiniteTimeAction*, 3>& fades)
{
    for (size_t i = 0; i < 3; ++i) {
        const std::string frame = "ui_combat_flaunch" + std::to_string(i + 1) + ".png";
        sg::SGSprite* flash = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
        // A missing frame or batch skips that flash, and its two actions are never run.
        if (flash == nullptr || effectsBatch == nullptr) {
            continue;
        }
        flash->setOpacity(0);
        flash->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        flash->setPosition(at);
        effectsBatch->addChild(flash, 0);
        flash->runAction(scales[i]);
        flash->runAction(fades[i]);
    }
}

void KVCombatShip::playCraftLaunch(KVCombatCraftSprite* marker)
{
    sg::SGNode* skeleton = marker != nullptr ? marker->getSkeleton() : nullptr;
    sg::SGNode* holder = holderOf(marker);
    if (skeleton == nullptr || holder == nullptr) {
        return;
    }
    const float f = speedFactor();
    // A new sequence is built on each call, so the three flashes never share one.
    auto scale = [f]() {
        return sg::SGSequence::createWithVariableList(
            {sg::SGDelayTime::create(0.2f * f), sg::SGScaleTo::create(0.2f * f, 1.2f),
             sg::SGScaleTo::create(0.05f * f, 1.15f), sg::SGScaleTo::create(0.05f * f, 1.2f),
             sg::SGScaleTo::create(0.05f * f, 1.15f), sg::SGScaleTo::create(0.1f * f, 1.0f),
             sg::SGScaleTo::create(0.3f * f, 3.0f)});
    };
    auto fade = [](float g) {
        return sg::SGSequence::createWithVariableList({sg::SGFadeIn::create(0.35f * g), sg::SGDelayTime::create(0.2f * g),
                                                       sg::SGFadeOut::create(0.35f * g),
                                                       sg::SGRemoveSelf::create(true)});
    };
    addLaunchFlashes(holder->getPosition(), {scale(), scale(), scale()}, {fade(1.0f), fade(f), fade(f)});
    if (sg::SGNode* menu = holder->getChildByTag(kCraftMenuTag)) {
        // The icon starts to fade in at 0.8, just as the figure finishes its rise at 0.01 + 0.6 +
        // 0.2 = 0.81, both scaled by f.
        menu->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.8f * f),
                                                             sg::SGFadeIn::create(0.1f * f)));
    }
    skeleton->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.6f * f),
                                                             sg::SGFadeIn::create(0.4f * f)));
    skeleton->runAction(sg::SGSequence::createWithVariableList(
        {sg::SGMoveBy::create(0.01f * f, sg::SGPoint(0.0f, -60.0f)), sg::SGDelayTime::create(0.6f * f),
         sg::SGMoveBy::create(0.2f * f, sg::SGPoint(0.0f, 60.0f))}));
}

// Animates the flight, then records the new slot and side in the model. Only the animation depends
// on a holder and a slot from 1 to 8; the model is updated in any case, so the -1 from
// findFreeCraftSlot is stored as well.
void KVCombatShip::moveCraftToSlot(KVCombatCraftSprite* marker, int slot, int side)
{
    KVEGameSmallCraftModel* craft = marker != nullptr ? marker->getCraftModel() : nullptr;
    sg::SGNode* holder = holderOf(marker);
    if (craft == nullptr) {
        return;
    }
    if (holder != nullptr && slot >= 1 && slot <= 8) {
        const float f = speedFactor();
        // On the way back to its owner's zone the craft is mirrored for the flight, so that it
        // faces the other way, and a second factor of -1 restores it. On the way out the factor is
        // 1 and nothing turns.
        const float turn = side == craftOwnerSide(marker) ? -1.0f : 1.0f;
        if (sg::SGMenuItemSprite* item = craftIconItem(holder)) {
            const std::string frame = craftIconFrame(craftOwnerSide(marker), slot);
            sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
            sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
            // The icon is hidden while its images and mirroring change. It returns at 0.51, after
            // the holder has been turned back at about 0.5, so the mirrored flight pose never
            // shows on it.
            item->setVisible(false);
            if (normal != nullptr && selected != nullptr) {
                item->setNormalImage(normal);
                item->setSelectedImage(selected);
            }
            // Keeps setupCraft's rule that icons are mirrored in the player's zone when a move
            // crosses from one zone to the other.
            item->setScaleX(-item->getScaleX());
            item->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.51f * f),
                                                                 sg::SGShow::create()));
        }
        // The dip goes 25 down and 25 up, so it adds nothing to the holder's final position.
        holder->runAction(sg::SGSequence::createWithTwoActions(
            sg::SGEaseIn::create(sg::SGMoveBy::create(0.25f * f, sg::SGPoint(0.0f, -25.0f)), 4.0f),
            sg::SGEaseIn::create(sg::SGMoveBy::create(0.25f * f, sg::SGPoint(0.0f, 25.0f)), 4.0f)));
        holder->runAction(sg::SGMoveTo::create(0.5f, craftSlotPosition(slot, side)));
        holder->runAction(sg::SGSequence::createWithVariableList({sg::SGScaleBy::create(0.0001f, turn, 1.0f),
                                                                  sg::SGDelayTime::create(0.5f * f),
                                                                  sg::SGScaleBy::create(0.0001f, turn, 1.0f)}));
    }
    // Without a free position the craft keeps its place on the grid.
    craft->setCraftSlot(slot);
    craft->setCraftSide(side);
}

// Removes the figure only; the craft's model and the marker lists are left as they are.
void KVCombatShip::playCraftLanding(KVCombatCraftSprite* marker)
{
    sg::SGNode* skeleton = marker != nullptr ? marker->getSkeleton() : nullptr;
    sg::SGNode* holder = holderOf(marker);
    if (skeleton == nullptr || holder == nullptr) {
        return;
    }
    const float f = speedFactor();
    if (hoverLayer != nullptr && marker->getCraftModel() != nullptr) {
        // The hover is attached to the icon, which leaves with the holder below.
        hoverLayer->removeHoversWithTag(kCraftHoverTagBase + marker->getCraftModel()->getId());
    }
    // Lifts the landing craft above the other holders, which sit at 17.
    holder->setZOrder(kLandingHolderZ);
    auto scale = [f](float firstDelay) {
        return sg::SGSequence::createWithVariableList(
            {sg::SGDelayTime::create(firstDelay), sg::SGScaleTo::create(0.2f * f, 0.75f),
             sg::SGScaleTo::create(0.05f * f, 0.75f), sg::SGScaleTo::create(0.05f * f, 0.8f),
             sg::SGScaleTo::create(0.05f * f, 0.75f), sg::SGScaleTo::create(0.1f * f, 1.0f)});
    };
    auto fade = [f]() {
        return sg::SGSequence::createWithVariableList({sg::SGFadeIn::create(0.35f * f), sg::SGDelayTime::create(0.3f * f),
                                                       sg::SGFadeOut::create(0.35f * f),
                                                       sg::SGRemoveSelf::create(true)});
    };
    // The flashes go into the effects batch, not the holder, so they can finish after the holder
    // is gone.
    addLaunchFlashes(holder->getPosition(), {scale(0.2f * f), scale(0.2f), scale(0.2f)}, {fade(), fade(), fade()});
    // The particle is there once the figure's set-up has fired.
    if (sg::SGNode* particle = skeleton->getChildByTag(kEngineEffectTag)) {
        particle->runAction(sg::SGSequence::createWithVariableList(
            {sg::SGDelayTime::create(0.2f * f), sg::SGHide::create(), sg::SGRemoveSelf::create(true)}));
    }
    skeleton->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.35f * f),
                                                             sg::SGFadeOut::create(0.2f * f)));
    skeleton->runAction(sg::SGSequence::createWithTwoActions(
        sg::SGDelayTime::create(0.35f * f), sg::SGMoveBy::create(0.2f * f, sg::SGPoint(0.0f, -40.0f))));
    if (sg::SGMenuItemSprite* item = craftIconItem(holder)) {
        item->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.1f * f),
                                                             sg::SGFadeOut::create(0.1f * f)));
    }
    holder->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.5f * f),
                                                           sg::SGRemoveSelf::create(true)));
}

void KVCombatShip::showBoardingCraftArrow(KVCombatCraftSprite* marker)
{
    sg::SGNode* holder = holderOf(marker);
    if (holder == nullptr || marker->getCraftModel() == nullptr) {
        return;
    }
    const float f = speedFactor();
    // Positions 5 to 8 send the arrow down, the others up, and the same sign turns the image to
    // match. For slot 6 with a layout scale of 0.5 it travels -68 points, for slot 2 it travels
    // 68.
    const float d = marker->getCraftModel()->getCraftSlot() > 4 ? -1.0f : 1.0f;
    sg::SGSprite* arrow = sg::SGSprite::createWithSpriteFrameName("ui_combat_arrow_boarding_craft_success.png");
    if (arrow == nullptr) {
        return;
    }
    arrow->setOpacity(0);
    arrow->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    arrow->setPosition(sg::SGPoint(100.0f, 70.0f));
    arrow->setScale(layoutScale * d);
    // The fixed point above serves only a craft without an icon; otherwise the arrow starts at the
    // icon.
    if (sg::SGNode* menu = holder->getChildByTag(kCraftMenuTag)) {
        arrow->setPosition(menu->getPosition());
    }
    holder->addChild(arrow, 3);
    arrow->runAction(sg::SGSequence::createWithVariableList(
        {sg::SGFadeIn::create(0.25f * f), sg::SGMoveBy::create(0.75f * f, sg::SGPoint(0.0f, 136.0f * layoutScale * d)),
         sg::SGFadeOut::create(0.15f * f), sg::SGRemoveSelf::create(true)}));
}

// Runs from the event listener set in setupCraft, so the particle exists only once the set-up
// animation has fired its event.
void KVCombatShip::attachCraftEngineParticle(spine::Bone* engine, spine::SkeletonAnimation* node)
{
    if (engine == nullptr || node == nullptr) {
        sg::SGLog("Ship combat: the craft's skeleton has no bone Engine; no engine particle");
        return;
    }
    sg::SGParticleSystemQuad* particle = takePooledParticle(kCraftEngine, 1.0f);
    if (particle == nullptr) {
        return;
    }
    particle->setRotation(90.0f);
    particle->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
    // Half the bone's own x scale: 0.8 gives 0.4. As a child of the skeleton the particle takes on
    // the figure's scale and mirroring as well, so neither is applied here.
    particle->setScale(engine->scaleX * 0.5f);
    particle->setPosition(sg::SGPoint(engine->x, engine->y));
    particle->setVisible(false);
    // Hidden for the first 0.7 seconds, in fast combat too, as the figure itself starts out
    // invisible.
    particle->runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(0.7f), sg::SGShow::create()));
    // Depth -1 draws it behind the figure. Landing and destruction find it by this tag to remove
    // it early.
    node->addChild(particle, -1, kEngineEffectTag);
}
