// How a crew member looks: the layered portrait and the names of the
// figure's skeletal animations.
#include <initializer_list>
#include "models/KVEValueTests.h"

#include "models/crew/KVECrewPortraitLayers.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"

namespace {

// The tags tie each child sprite to its layer: buildPortrait adds children under them and later
// finds them again by them. They must stay distinct, or one layer would take another's picture.
constexpr int kFaceTag = 100;
constexpr int kOverchestTag = 101;
constexpr int kEyewearTag = 102;
constexpr int kHatTag = 103;
constexpr int kHatUnderTag = 104;

using kve::oneOf;

// An empty hand counts as type 0, which the switches below leave to their default case.
int weaponType(const KVEWeaponModel* weapon) { return weapon != nullptr ? weapon->getWeaponType() : 0; }

// Rifles, sniper rifles and snubbers are held in two hands.
const char* grip(const KVEWeaponModel* weapon)
{
    return oneOf(weaponType(weapon), {2, 4, 5}) ? "2H" : "1H";
}

// Looks at the second hand only; the attack names use it to pick the variant for a blade carried
// beside the main weapon.
bool carriesSideBlade(const KVEWeaponModel* second) { return weaponType(second) == 6; }

// Anchoring at the (0, 0) corner lets layers of different sizes line up with the outfit by
// position alone. Returns nullptr when the sprite could not be created.
sg::SGSprite* layerSprite(const std::string& file, bool flipped, float x)
{
    sg::SGSprite* sprite = sg::SGSprite::create(file.c_str());
    if (sprite != nullptr) {
        sprite->setFlipX(flipped);
        sprite->setAnchorPoint(sg::SGPoint(0, 0));
        sprite->setPosition(sg::SGPoint(x, 0));
    }
    return sprite;
}

// Gives the existing layer the new one's picture.
void reskin(sg::SGSprite* existing, sg::SGSprite* fresh)
{
    if (existing == nullptr || fresh == nullptr) {
        return;
    }
    // The rectangle has to change with the texture, or the new picture would be cut to the old
    // one's area.
    existing->setTexture(fresh->getTexture());
    existing->setTextureRect(fresh->getTextureRect());
}

}  // namespace

// Works in two ways. Without an existing portrait it returns a new outfit sprite with the layers
// as children. With one, it changes that portrait in place and returns nullptr, the new sprites
// serving only as sources of pictures. A nullptr also comes back when the outfit cannot be
// created, and then an existing portrait is left untouched.
sg::SGSprite* KVEGameCharacterModel::buildPortrait(int sizeMode, sg::SGSprite* existing) const
{
    const KVECrewPortraitLayers layers = KVECrewPortraitLayers::forLooks(m_faceId, m_crewSkinId, m_skinAccessoryId, sizeMode);
    sg::SGSprite* outfit = layers.outfitClipped ? sg::SGSprite::create(layers.outfit.c_str(), sg::SGRect(10, 0, 330, 410))
                                                : sg::SGSprite::create(layers.outfit.c_str());
    if (outfit == nullptr) {
        return nullptr;
    }
    outfit->setFlipX(layers.flipped);
    outfit->setAnchorPoint(sg::SGPoint(0, 0));
    outfit->setPosition(sg::SGPoint(0, 0));

    // The file is held by reference, so the layers object must outlive this array.
    struct Layer {
        const std::string& file;
        int zOrder;
        int tag;
    };
    // The under-hat layer has z-order 0 and so sits beneath the others, which share 1 and are
    // added in the order listed.
    const Layer children[] = {{layers.face, 1, kFaceTag},
                              {layers.overchest, 1, kOverchestTag},
                              {layers.eyewear, 1, kEyewearTag},
                              {layers.hat, 1, kHatTag},
                              {layers.hatUnder, 0, kHatUnderTag}};
    for (const Layer& layer : children) {
        sg::SGSprite* sprite = layerSprite(layer.file, layers.flipped, layers.childX);
        // A layer without a sprite is skipped and does not stop the rest.
        if (sprite == nullptr) {
            continue;
        }
        // A hidden face is still added as a child, so that a later change of looks can find it by
        // its tag and show it.
        if (layer.tag == kFaceTag) {
            sprite->setVisible(layers.faceVisible);
        }
        if (existing == nullptr) {
            outfit->addChild(sprite, layer.zOrder, layer.tag);
            continue;
        }
        // The portrait may have no child for this tag; reskin accepts the null, but the visibility
        // change below needs its own test.
        auto* old = dynamic_cast<sg::SGSprite*>(existing->getChildByTag(layer.tag));
        reskin(old, sprite);
        if (old != nullptr && layer.tag == kFaceTag) {
            old->setVisible(layers.faceVisible);
        }
    }
    if (existing == nullptr) {
        return outfit;
    }
    reskin(existing, outfit);
    return nullptr;
}

// Kinds 3 to 7 share one name; the others stand according to the first weapon.
std::string KVEGameCharacterModel::getStandAnimationName() const
{
    if (oneOf(m_characterId, {3, 4, 5, 6, 7})) {
        return "Stand";
    }
    switch (weaponType(m_weapon1)) {
    // Type 2 names the animation after the weapon's own picture path. The pointer cannot be null
    // here, since an empty hand gives type 0.
    case 2:
        return "Stand " + m_weapon1->getPngPath();
    case 3:
        return "Stand weapon_pistol";
    case 4:
        return "Stand weapon_sniper";
    case 5:
        return "Stand weapon_snubber";
    // Blades, empty hands and the remaining types share the sabre stance.
    default:
        return "Stand weapon_blade_sabre";
    }
}

std::string KVEGameCharacterModel::getBuffAnimationName() const
{
    switch (m_characterId) {
    case 3:
    case 5:
    case 6:
        return "Roar";
    case 4:
        return "Miss";
    case 7:
        return "Buff";
    // The grip completes the name: a first weapon of type 4 gives "Buff Generic 2H", an empty hand
    // "Buff Generic 1H".
    default:
        return std::string("Buff Generic ") + grip(m_weapon1);
    }
}

std::string KVEGameCharacterModel::getHitAnimationName() const
{
    switch (m_characterId) {
    case 3:
    case 4:
    case 5:
    case 7:
        return "Hit";
    case 6:
        return "Hit Slug";
    default:
        return std::string("Hit Generic ") + grip(m_weapon1);
    }
}

// Kinds 3, 5 and 6 reuse the roar that also serves as their buff.
std::string KVEGameCharacterModel::getMissAnimationName() const
{
    switch (m_characterId) {
    case 3:
    case 5:
    case 6:
        return "Roar";
    case 4:
    case 7:
        return "Miss";
    default:
        return std::string("Miss Generic ") + grip(m_weapon1);
    }
}

// The weapon argument is the one being used and may differ from the weapons held. Kinds 3 to 6
// ignore it, kind 7 reads only its type, and the others combine it with what is in both hands.
// Where coinFlip decides, two calls can give different names, so ask once per attack and keep the
// result.
std::string KVEGameCharacterModel::getAttackAnimationName(const KVEWeaponModel* weapon) const
{
    switch (m_characterId) {
    case 3:
    case 4:
        return coinFlip() ? "Attack1" : "Attack2";
    case 5:
        return "Attack1";
    case 6:
        // For kind 6 the job decides: the first list has both attacks, the second only the spike,
        // and 2014 only the kiss. Another job gives an empty name.
        if (oneOf(m_jobType, {2005, 2006, 2007, 2010})) {
            return coinFlip() ? "Attack Spike" : "Attack Kiss";
        }
        if (oneOf(m_jobType, {2008, 2009, 2011, 2012, 2013})) {
            return "Attack Spike";
        }
        return m_jobType == 2014 ? "Attack Kiss" : "";
    case 7: {
        // Types 1 and 6 swing a sword and type 3 fires a pistol; with another type, or no weapon,
        // the name is empty.
        const int type = weaponType(weapon);
        if (type == 1 || type == 6) {
            return coinFlip() ? "Attack Sword" : "Attack Sword2";
        }
        return type == 3 ? "Attack Pistol" : "";
    }
    default:
        break;
    }
    switch (weaponType(weapon)) {
    case 1:
        // A blade in the second hand fixes the animation; without one, either swing may come up.
        if (carriesSideBlade(m_weapon2)) {
            return "Attack Blade 3";
        }
        return coinFlip() ? "Attack Blade 1" : "Attack Blade 3";
    case 2:
        // A machine gun fires by the name of the first weapon in hand (the
        // gun that fires when no first weapon is held).
        return "Attack " + (m_weapon1 != nullptr ? m_weapon1 : weapon)->getPngPath();
    case 3:
        return carriesSideBlade(m_weapon2) ? "Attack Pistol2" : "Attack Pistol";
    case 4:
        return "Attack Sniper";
    case 5:
        return "Attack Snubber";
    // Here the side blade is itself the attacking weapon, so the second hand is not checked.
    case 6:
        return "Attack Blade 3";
    case 7:
        // A thrown grenade: the throw follows the weapon in hand.
        switch (weaponType(m_weapon1)) {
        case 1:
            return "Attack Grenade weapon_sabre";
        case 3:
            return "Attack Grenade weapon_pistol";
        // An empty first hand also ends up here.
        default:
            return "Attack Grenade weapon_lmg";
        }
    // No weapon, or a type not listed above, falls back to the pistol attack.
    default:
        return "Attack Pistol";
    }
}
