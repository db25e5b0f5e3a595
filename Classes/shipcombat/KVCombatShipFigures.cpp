// The ships' skeletal figures, the craft figures, the particle pool, the
// engine damage effects and the impact effects of the shots.
#include "shipcombat/KVCombatShip.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "actions/SGCallFuncND.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "director/SGLog.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "particles/SGParticleSystemQuad.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "ui/KVSpineManager.h"

namespace {

// These paths double as the pool's keys: takePooledParticle files its systems under the path, so
// showEngineFlares and showEngineBurn draw their red flames from the same list.
const char* const kBlueEngine = "peffs/peff_engine_blue.plist";
const char* const kRedEngine = "peffs/peff_engine_red.plist";
const char* const kEngineBarf = "peffs/peffect_kv2_engine_barf.plist";
// An engine hit shows on the figure this long after the hit.
constexpr float kEngineEffectDelay = 0.25f;

// A file pattern of the ship type with its number: the first "%d" replaced.
std::string withNumber(const std::string& pattern, int number)
{
    // A pattern without "%d" comes back unchanged, so the number then has no effect. With
    // "a%d.atlas" and 7, at is 1, the head is "a", the tail starts at 3, and the result is
    // "a7.atlas".
    const size_t at = pattern.find("%d");
    if (at == std::string::npos) {
        return pattern;
    }
    return pattern.substr(0, at) + std::to_string(number) + pattern.substr(at + 2);
}

// Any damage other than 0 counts, even a single percent. A ship without a compartment list counts
// as undamaged.
bool hasDamagedEngine(KVMapShipSprite* ship)
{
    if (ship->getCompartments() == nullptr) {
        return false;
    }
    for (sg::SGObject* object : *ship->getCompartments()) {
        auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(object);
        if (compartment != nullptr && compartment->getComponentType() == KVCombatShip::kEngineComponent &&
            compartment->getComponentDamage() != 0) {
            return true;
        }
    }
    return false;
}

// A missing bone yields the origin, the same point as a real bone lying there, so a caller that
// must tell them apart has to test the pointer too.
sg::SGPoint boneWorld(const spine::Bone* bone)
{
    return bone != nullptr ? sg::SGPoint(bone->worldX, bone->worldY) : sg::SGPoint(0.0f, 0.0f);
}

}  // namespace

// Loads and dresses the figure, then leaves the rest to its animation: the setup animation runs
// and the figure's events come back through onShipFigureEvent. Returns null when the ship has no
// type, there is no spine manager or the skeleton cannot be loaded, so callers must test the
// result.
spine::SkeletonAnimation* KVCombatShip::buildShipFigure(KVMapShipSprite* ship)
{
    KVEShipTypeModel* type = ship != nullptr ? ship->getShipType() : nullptr;
    if (type == nullptr || spineManager == nullptr) {
        return nullptr;
    }
    const int typeId = ship->getGameShip() != nullptr ? ship->getGameShip()->getShipTypeId() : 0;
    // The skeleton pattern is filled with 1 whatever the ship, while the atlas pattern takes the
    // type id, or 0 when the sprite has no game ship.
    spine::SkeletonAnimation* figure = spineManager->loadSkeleton(withNumber(type->getSkeletonDataFile(), 1),
                                                                  withNumber(type->getAtlasFile(), typeId));
    if (figure == nullptr) {
        sg::SGLog("Ship combat: no skeleton for ship type %d", typeId);
        return nullptr;
    }
    const bool enemy = ship->getGameShip() != nullptr && ship->getGameShip()->getShipPlayerId() == kEnemySide;
    if (enemy) {
        figure->setScale(layoutScaleWide);
    } else {
        // The player's figure faces right, mirrored.
        figure->setScaleY(layoutScaleWide);
        figure->setScaleX(-layoutScaleWide);
    }
    figure->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
    // The skin is looked up first, so an unknown name leaves the default look. The slots must go
    // back to the setup pose after the skin changes, or they could keep attachments that belong to
    // the former one.
    if (figure->getSkeletonData().findSkin(type->getSkinName()) != nullptr) {
        figure->setSkin(type->getSkinName());
        figure->setSlotsToSetupPose();
    }
    // Read once here and captured by value: the flares lit at "Setup Complete" show the engine's
    // state at building time, and later hits change the flames through scheduleEngineEffects
    // instead.
    const bool damaged = hasDamagedEngine(ship);
    // The listener holds this layer and the figure as plain pointers, so the layer must live for
    // as long as the figure still plays animations.
    figure->setEventListener([this, figure, damaged](int, spine::Event* event) {
        if (event != nullptr && event->data != nullptr) {
            onShipFigureEvent(figure, event->data->name, damaged);
        }
    });
    // The animation is named after the skin group: group "A" plays "Setup A" once on track 0. If
    // it is missing, that is logged and the figure is still returned.
    const std::string setup = "Setup " + type->getSkinGroup();
    if (figure->getSkeletonData().findAnimation(setup) != nullptr) {
        figure->setAnimation(0, setup, false);
    } else {
        sg::SGLog("Spine: Animation not found: %s", setup.c_str());
    }
    return figure;
}

void KVCombatShip::onShipFigureEvent(spine::SkeletonAnimation* figure, const std::string& eventName,
                                     bool damagedEngine)
{
    // This event concerns whichever figure was just set up, so it is handled before the check on
    // the firing ship, which would drop it.
    if (eventName == "Setup Complete") {
        showEngineFlares(figure, damagedEngine);
        return;
    }
    // The shot belongs to the ship whose figure fires.
    KVMapShipSprite* firing = fireAnimStep.actingShip.get();
    if (firing == nullptr || firing->getFigure() != figure) {
        return;
    }
    if (eventName == "Fire Guns") {
        playGunFire(figure->findBone("Gun1"), figure->findBone("Gun2"), figure);
    } else if (eventName == "Fire Torp") {
        playTorpedoFire(figure->findBone("Torp1"), figure->findBone("Torp2"), figure);
    }
}

void KVCombatShip::showEngineFlares(spine::SkeletonAnimation* figure, bool damagedEngine)
{
    if (figure == nullptr) {
        return;
    }
    // Clearing both tags first keeps a repeated setup from stacking flares. It also strips the old
    // systems of their parent, which is what lets takePooledParticle hand them out again.
    figure->removeChildByTag(kEngineEffectTag, true);
    figure->removeChildByTag(kSecondEngineEffectTag, true);
    // Both flares take the size of the main engine's bone.
    const spine::Bone* mainEngine = figure->findBone("Engine");
    const float flareScale = mainEngine != nullptr ? mainEngine->scaleX : 1.0f;
    // With skipAtOrigin a bone at local (0, 0) counts as an engine the ship does not have. The
    // main engine is lit even there, the second one is not.
    auto light = [&](const char* boneName, int tag, bool skipAtOrigin) {
        const spine::Bone* bone = figure->findBone(boneName);
        if (bone == nullptr || (skipAtOrigin && bone->x == 0.0f && bone->y == 0.0f)) {
            return;
        }
        sg::SGParticleSystemQuad* flare = takePooledParticle(damagedEngine ? kRedEngine : kBlueEngine, 1.0f);
        if (flare == nullptr) {
            return;
        }
        flare->setRotation(90.0f);
        flare->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        flare->setScale(flareScale);
        // The flare becomes a child of the figure, so the bone's local position is used and the
        // flare inherits the figure's scale and mirroring. Depth -1 puts it behind the hull.
        flare->setPosition(sg::SGPoint(bone->x, bone->y));
        figure->addChild(flare, -1, tag);
    };
    light("Engine", kEngineEffectTag, false);
    light("Engine 2", kSecondEngineEffectTag, true);
}

// Hands out an idle system for the file or makes a new one; null means the file could not be
// loaded. The caller must attach the system before taking another of the same file, because an
// unattached one still counts as idle and would be handed out twice.
sg::SGParticleSystemQuad* KVCombatShip::takePooledParticle(const std::string& file, float scale)
{
    sg::SGParticleSystemQuad* system = nullptr;
    auto* pool = effectNodes != nullptr ? dynamic_cast<sg::SGArray*>(effectNodes->objectForKey(file)) : nullptr;
    if (pool == nullptr) {
        system = sg::SGParticleSystemQuad::create(file.c_str());
        if (system == nullptr) {
            sg::SGLog("Ship combat: particle file %s cannot be read", file.c_str());
            return nullptr;
        }
        // The array's reference keeps the system alive after it leaves its parent. Without
        // effectNodes the system is made for this one use and is not pooled.
        if (effectNodes != nullptr) {
            sg::SGArray* made = sg::SGArray::create();
            made->addObject(system);
            effectNodes->setObject(made, file);
        }
    } else {
        for (sg::SGObject* object : *pool) {
            auto* pooled = static_cast<sg::SGParticleSystemQuad*>(object);
            // Both conditions matter: addChild needs a node without a parent, and a system still
            // on stage is still being shown.
            if (!pooled->isRunning() && pooled->getParent() == nullptr) {
                system = pooled;
                // Removal from the parent with cleanup stops the update schedule, so restarting
                // the emission alone would leave the particles frozen.
                system->resetSystem();
                system->scheduleUpdate();
                break;
            }
        }
        // With two systems in the list and both attached, a third is made and added, so the list
        // grows to the largest number shown at one time.
        if (system == nullptr) {
            system = sg::SGParticleSystemQuad::create(file.c_str());
            if (system == nullptr) {
                return nullptr;
            }
            pool->addObject(system);
        }
    }
    // Set on new and reused systems alike. Removal on finish is what returns a played-out effect
    // to the pool. Position, rotation and anchor are not reset here, so a reused system brings
    // along those of its last use.
    system->setPositionType(sg::kSGPositionTypeRelative);
    system->setAutoRemoveOnFinish(true);
    system->setScale(scale);
    return system;
}

sg::SGParticleSystemQuad* KVCombatShip::addParticleEffect(const std::string& file, sg::SGPoint position, int z,
                                                          float rotation, float scale)
{
    sg::SGParticleSystemQuad* system = takePooledParticle(file, scale);
    if (system == nullptr) {
        return nullptr;
    }
    system->setPosition(position);
    system->setRotation(rotation);
    addChild(system, z);
    return system;
}

// Puts red flames under the same tags as the flares, so they replace them and a later
// showEngineFlares can clear them. The side arrives as a number packed into the pointer and must
// not be dereferenced.
void KVCombatShip::showEngineBurn(sg::SGNode*, void* side)
{
    KVMapShipSprite* ship = reinterpret_cast<intptr_t>(side) == kEnemySide ? enemyShipSprite : playerShipSprite;
    auto* figure = ship != nullptr ? dynamic_cast<spine::SkeletonAnimation*>(ship->getFigure()) : nullptr;
    if (figure == nullptr) {
        return;
    }
    figure->removeChildByTag(kEngineEffectTag, true);
    figure->removeChildByTag(kSecondEngineEffectTag, true);
    auto burn = [&](const spine::Bone* bone, int tag) {
        sg::SGParticleSystemQuad* flame = takePooledParticle(kRedEngine, 1.0f);
        if (flame == nullptr || bone == nullptr) {
            return;
        }
        flame->setRotation(90.0f);
        flame->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        // Each flame takes the size of its own bone, while showEngineFlares sizes both by the main
        // engine.
        flame->setScale(bone->scaleX);
        flame->setPosition(sg::SGPoint(bone->x, bone->y));
        figure->addChild(flame, -1, tag);
    };
    burn(figure->findBone("Engine"), kEngineEffectTag);
    const spine::Bone* second = figure->findBone("Engine 2");
    if (second != nullptr && (second->x != 0.0f || second->y != 0.0f)) {
        burn(second, kSecondEngineEffectTag);
    }
}

void KVCombatShip::scheduleEngineEffects(int side, bool burn)
{
    void* sideValue = reinterpret_cast<void*>(static_cast<intptr_t>(side));
    // The side travels inside the pointer value itself, so nothing is allocated or freed. The
    // callbacks look the figure up when they run, so a figure exchanged during the delay causes no
    // trouble.
    sg::SGFiniteTimeAction* sputter =
        sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::showEngineSputter), sideValue);
    // With burn set, the sputter and the flames follow each other without a pause, both after the
    // one delay.
    sg::SGFiniteTimeAction* effects =
        burn ? sg::SGSequence::createWithTwoActions(
                   sputter, sg::SGCallFuncND::create(this, callfuncND_selector(KVCombatShip::showEngineBurn), sideValue))
             : sputter;
    runAction(sg::SGSequence::createWithTwoActions(sg::SGDelayTime::create(kEngineEffectDelay), effects));
}

void KVCombatShip::showEngineSputter(sg::SGNode*, void* side)
{
    const bool enemy = reinterpret_cast<intptr_t>(side) == kEnemySide;
    KVMapShipSprite* ship = enemy ? enemyShipSprite : playerShipSprite;
    auto* figure = ship != nullptr ? dynamic_cast<spine::SkeletonAnimation*>(ship->getFigure()) : nullptr;
    if (figure == nullptr) {
        return;
    }
    auto sputter = [&](const spine::Bone* bone) {
        sg::SGParticleSystemQuad* puff = takePooledParticle(kEngineBarf, 2.0f);
        if (puff == nullptr || bone == nullptr) {
            return;
        }
        puff->setRotation(enemy ? -90.0f : 90.0f);
        puff->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        puff->setScale(bone->scaleX);
        puff->setPosition(sg::SGPoint(bone->x, bone->y));
        // The puff carries no tag, so clearing the flares leaves it alone; it goes when its
        // emission finishes.
        figure->addChild(puff, -1);
    };
    sputter(figure->findBone("Engine"));
    const spine::Bone* second = figure->findBone("Engine 2");
    // This test uses the bone's computed world position, whereas the flares and the burn test its
    // local one.
    const sg::SGPoint world = boneWorld(second);
    if (second != nullptr && (world.x != 0.0f || world.y != 0.0f)) {
        sputter(second);
    }
}

// Shows effects in two ways: a trail hangs on the node and moves with it, while a burst is added
// to the layer at a fixed point. An unknown kind shows nothing.
void KVCombatShip::playImpactEffect(sg::SGNode* node, void* kindValue)
{
    const int kind = static_cast<int>(reinterpret_cast<intptr_t>(kindValue));
    auto trail = [&](const char* file) {
        sg::SGParticleSystemQuad* system = takePooledParticle(file, 0.35f);
        if (system != nullptr && node != nullptr) {
            system->setPosition(sg::SGPoint(0.0f, 0.0f));
            system->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            node->addChild(system, 21);
        }
        return system;
    };
    const sg::SGPoint at = node != nullptr ? node->getPosition() : sg::SGPoint(0.0f, 0.0f);
    // For kinds 4 and 5, repeatFlag and orderFlag of the fire step carry the x and y of the burst.
    const sg::SGPoint impact(static_cast<float>(fireAnimStep.repeatFlag), static_cast<float>(fireAnimStep.orderFlag));
    switch (kind) {
    case 1:
        addParticleEffect("peffs/peffect_kv2_exploblue.plist", at, 21, 0.0f, 0.45f);
        break;
    case 2:
        trail("peffs/peffect_kv2_plasmafire_right.plist");
        trail("peffs/peffect_kv2_plasmafire.plist");
        break;
    case 3:
        trail("peffs/peffect_kv2_plasmafire.plist");
        break;
    case 4:
        addParticleEffect("peffs/peffect_kv2_explo_railgun.plist", impact, 21, 0.0f, 0.55f);
        break;
    case 5:
        addParticleEffect("peffs/peffect_kv2_explo_railgun_right.plist", impact, 21, 0.0f, 0.55f);
        break;
    case 6:
        // The trail is centred by default; kinds 6 and 7 move its anchor to the right or left
        // edge, so that the effect extends to one side of the node.
        if (sg::SGParticleSystemQuad* system = trail("peffs/peffect_kv2_gravshotright.plist")) {
            system->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
        }
        break;
    case 7:
        if (sg::SGParticleSystemQuad* system = trail("peffs/peffect_kv2_gravshot.plist")) {
            system->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
        }
        break;
    case 8:
        addParticleEffect("peffs/peffect_kv2_explopurple.plist", at, 21, 0.0f, 0.45f);
        break;
    default:
        break;
    }
}

sg::SGPoint KVCombatShip::craftSlotPosition(int slot, int side) const
{
    // The x values are unscaled and measured from the edge of side -1; the other side mirrors them
    // across the layer. At layoutScale 1 slot 1 lies at (606, 316) and slot 5 at (630, 678); on a
    // layer 2000 wide the other side's slot 1 has x 1394. The 180 is not scaled: at 0.5 slot 1 has
    // y 248.
    static const float kSlotX[8] = {606.0f, 434.0f, 263.0f, 98.0f, 630.0f, 486.0f, 336.0f, 198.0f};
    if (slot < 1 || slot > 8) {
        return sg::SGPoint(0.0f, 0.0f);
    }
    const float x = layoutScale * kSlotX[slot - 1];
    const float y = slot <= 4 ? layoutScale * 136.0f + 180.0f : layoutScale * 498.0f + 180.0f;
    return sg::SGPoint(side == -1 ? x : static_cast<float>(layerWidth) - x, y);
}
