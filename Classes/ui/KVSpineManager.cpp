/*
 * Builds skeletal figures from skeleton files, atlases, skins and parts held in four caches that
 * fill on demand. A small craft or a human starts from a copy of the base skin, whose placeholder
 * attachments addSkinAttachment overlays with atlas images; a creature takes a finished skin from
 * its own skeleton file. A composed skin is registered under a name made from the request, so a
 * repeated request gets a new node but reuses the skin. The skin has to be in place before the
 * slots are reset, and a human's setup animations start after that, weapons on tracks 1 and 2,
 * accessories on 3 to 5.
 */
#include "ui/KVSpineManager.h"

#include <cstdarg>
#include <cstdio>

#include "actions/SGFadeIn.h"
#include "director/SGLog.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "rules/KVAppearance.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonSkin.h"

namespace {

constexpr const char* kBaseSkin = "Unity Skin";
constexpr const char* kCraftSkeleton = "sprites/ship_craft.json";
constexpr const char* kCraftAtlas = "sprites/ship_craft.txt";
constexpr const char* kApproachAtlas = "sprites/ship_approach.txt";
constexpr const char* kMaleAtlas = "charactersprites/kv2_char_male_1.txt";
constexpr const char* kFemaleAtlas = "charactersprites/kv2_char_female_1.txt";
// Lies below 100 like the male outfit numbers, so code that picks an atlas has to test for it
// before the test for under 100.
constexpr int kCraftOwner = -9999;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...)
{
    // A result over 511 characters is cut there, since vsnprintf keeps the last byte for the
    // terminating zero.
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof(buffer), pattern, args);
    va_end(args);
    return buffer;
}

bool isOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

struct CreatureRow {
    const char* skeleton;
    const char* atlas;
    const char* skin;
};

// The skeleton, atlas and skin of a creature kind; null for a human.
const CreatureRow* creatureFor(int kind, int outfitCode)
{
    static const CreatureRow kColossus{"charactersprites/vmr_colossus.json", "charactersprites/kv2_xeno.txt",
                                       "Colossus"};
    static const CreatureRow kDrone{"charactersprites/kv2_drone.json", "charactersprites/kv2_xeno.txt", "Zov Droid"};
    static const CreatureRow kTemplar{"charactersprites/vmr_templar.json", "charactersprites/vmr_templar.txt",
                                      "Templar"};
    static const CreatureRow kSlug{"charactersprites/kv2_xeno_ripper.json", "charactersprites/kv2_xeno_2_ripper.txt",
                                   "Jy_Slug"};
    static const CreatureRow kShriver{"charactersprites/kv2_xeno_duvori.json", "charactersprites/kv2_xeno_2.txt",
                                      "Jy_Shriver"};
    static const CreatureRow kVoidSlug{"charactersprites/kv2_xeno_duvori.json", "charactersprites/kv2_xeno_2.txt",
                                       "Jy_VoidSlug"};
    static const CreatureRow kScittering{"charactersprites/kv2_scittering.json", "charactersprites/kv2_scittering.txt",
                                         "Rideze Scittering"};
    static const CreatureRow kHunter{"charactersprites/kv2_xeno.json", "charactersprites/kv2_xeno.txt",
                                     "Rideze Hunter"};
    // Only kinds 3 and 6 look at the outfit code: kind 6 with 2011 gives the slug, with 2014 the
    // shriver and with 2010 the void slug. The last two name the same skeleton and atlas, so they
    // share one cached set of skeleton data and differ by skin alone.
    switch (kind) {
    case 4: return &kColossus;
    case 5: return &kDrone;
    case 7: return &kTemplar;
    case 6:
        if (isOneOf(outfitCode, {2008, 2009, 2011, 2012})) {
            return &kSlug;
        }
        return outfitCode == 2014 ? &kShriver : &kVoidSlug;
    case 3: return isOneOf(outfitCode, {1, 3, 16, 1006, 1007, 1009, 1012}) ? &kScittering : &kHunter;
    default: return nullptr;
    }
}

// Outfit numbers past the installed images fall back to the first outfit of
// their sex.
int clampOutfit(int value, const KVAppearanceCounts& counts)
{
    // With 20 male and 22 female outfits, 25 becomes 1 and 123 becomes 101, while 20 and 122 stay
    // as they are.
    if (value <= 100) {
        return value > counts.maleOutfits ? 1 : value;
    }
    return value > 100 + counts.femaleOutfits ? 101 : value;
}

}  // namespace

KVSpineManager* KVSpineManager::create()
{
    auto* manager = new KVSpineManager();
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

KVSpineManager::~KVSpineManager()
{
    // Figures still alive keep what they use; the manager only lets go.
    m_attachmentCache.clear();
    m_skinCache.clear();
    m_skeletonDataCache.clear();
    m_atlasCache.clear();
}

std::shared_ptr<spine::Atlas> KVSpineManager::getAtlas(const std::string& atlasFile)
{
    const auto it = m_atlasCache.find(atlasFile);
    if (it != m_atlasCache.end()) {
        return it->second;
    }
    // A failed load is stored as null as well, so the file is tried once and later requests get
    // null from the map.
    std::shared_ptr<spine::Atlas> atlas = spine::Atlas::loadFile(atlasFile);
    m_atlasCache.emplace(atlasFile, atlas);
    return atlas;
}

spine::SkeletonAnimation* KVSpineManager::loadSkeleton(const std::string& skeletonFile, const std::string& atlasFile)
{
    // The line break keeps the two names apart, so that the pairs "a", "bc" and "ab", "c" do not
    // end up under one key.
    const std::string key = skeletonFile + "\n" + atlasFile;
    auto it = m_skeletonDataCache.find(key);
    if (it == m_skeletonDataCache.end()) {
        spine::SkeletonJson reader(getAtlas(atlasFile));
        reader.scale = 1;
        // A file that cannot be read is kept as none, like an unreadable
        // atlas: the reader's error goes with the reader, and the file is
        // not read again.
        it = m_skeletonDataCache.emplace(key, reader.readSkeletonDataFile(skeletonFile)).first;
    }
    if (it->second == nullptr) {
        return nullptr;
    }
    return spine::SkeletonAnimation::createWithData(it->second);
}

std::shared_ptr<spine::Skin> KVSpineManager::findSkin(const std::string& name) const
{
    const auto it = m_skinCache.find(name);
    return it == m_skinCache.end() ? nullptr : it->second;
}

std::unique_ptr<spine::SkinEntry> KVSpineManager::createSkinEntry(int slotIndex, const std::string& name,
                                                                  std::shared_ptr<spine::Attachment> attachment)
{
    auto entry = std::make_unique<spine::SkinEntry>();
    entry->slotIndex = slotIndex;
    entry->name = name;
    entry->attachment = std::move(attachment);
    return entry;
}

// The placeholder is the entry stored under the slot's own name, and its kind decides what is
// built: a region gives a region part, anything else a weighted mesh. The finished part goes into
// a new entry in front of the placeholder's. Each null return comes before that step, so a missing
// image leaves the skin as it was, placeholder included.
std::shared_ptr<spine::Attachment> KVSpineManager::addSkinAttachment(spine::SkeletonAnimation* node, spine::Skin* skin,
                                                                     int ownerCode, bool useCache,
                                                                     std::string slotName, std::string attachmentName)
{
    if (node == nullptr || skin == nullptr) {
        return nullptr;
    }
    const int slotIndex = node->getSkeletonData().findSlotIndex(slotName);
    // The suffix keeps male and female parts apart: outfit 7 gives "Torso_outfit_7_torso_MSPINE",
    // and a part name found in both atlases gets one cached part for each.
    const std::string key = slotName + "_" + attachmentName + (ownerCode < 100 ? "_MSPINE" : "_FSPINE");

    std::shared_ptr<spine::Attachment> attachment;
    bool built = false;
    if (useCache) {
        const auto cached = m_attachmentCache.find(key);
        if (cached != m_attachmentCache.end()) {
            attachment = cached->second;
        }
    }
    if (attachment == nullptr) {
        const spine::SkinEntry* placeholderEntry = skin->findEntry(slotIndex, slotName);
        if (placeholderEntry == nullptr || placeholderEntry->attachment == nullptr) {
            return nullptr;
        }
        const std::shared_ptr<spine::Attachment>& placeholder = placeholderEntry->attachment;
        if (placeholder->kind() == spine::AttachmentKind::Region) {
            const char* file = ownerCode == kCraftOwner ? kCraftAtlas : ownerCode < 100 ? kMaleAtlas : kFemaleAtlas;
            std::shared_ptr<spine::Atlas> atlas = getAtlas(file);
            const spine::AtlasRegion* region = atlas != nullptr ? atlas->findRegion(attachmentName) : nullptr;
            if (region == nullptr) {
                return nullptr;
            }
            // Position, scale, rotation, size and tint come from the placeholder, so the new image
            // fills the same place on the bone. updateOffset has to follow these assignments,
            // because it works out the corners from them.
            const auto& base = static_cast<const spine::RegionAttachment&>(*placeholder);
            auto part = std::make_shared<spine::RegionAttachment>(attachmentName);
            part->setRegion(atlas, region);
            part->takeRegionGeometry();
            part->path = attachmentName;
            part->x = base.x;
            part->y = base.y;
            part->scaleX = base.scaleX;
            part->scaleY = base.scaleY;
            part->rotation = base.rotation;
            part->width = base.width;
            part->height = base.height;
            part->r = base.r;
            part->g = base.g;
            part->b = base.b;
            part->a = base.a;
            part->updateOffset();
            attachment = std::move(part);
        } else {
            const char* file = ownerCode == kCraftOwner ? kCraftAtlas
                               : ownerCode < -10000     ? kApproachAtlas
                               : ownerCode < 100        ? kMaleAtlas
                                                        : kFemaleAtlas;
            std::shared_ptr<spine::Atlas> atlas = getAtlas(file);
            const spine::AtlasRegion* region = atlas != nullptr ? atlas->findRegion(attachmentName) : nullptr;
            if (region == nullptr) {
                return nullptr;
            }
            auto part = std::make_shared<spine::WeightedMeshAttachment>(attachmentName);
            part->setRegion(atlas, region);
            part->path = attachmentName;
            part->r = placeholder->r;
            part->g = placeholder->g;
            part->b = placeholder->b;
            part->a = placeholder->a;
            // The part keeps the placeholder's geometry and weights.
            part->setParentMesh(std::static_pointer_cast<const spine::WeightedMeshAttachment>(placeholder));
            // The texture coordinates depend on both the region and the parent mesh, so they are
            // worked out once both are set.
            part->updateUVs();
            attachment = std::move(part);
        }
        built = true;
    }

    // A cached part gets here without the placeholder check, so the skin may have no entry for
    // this slot; the part is then returned while the skin stays unchanged.
    const spine::SkinEntry* current = skin->findEntry(slotIndex, slotName);
    if (current == nullptr) {
        return attachment;
    }
    // A skin asked again for a part it already shows gets no second entry:
    // otherwise a reused skin would grow with every figure made from it.
    if (current->attachment != attachment) {
        skin->pushFront(createSkinEntry(slotIndex, slotName, attachment));
    }
    if (built && useCache) {
        m_attachmentCache.emplace(key, attachment);
    }
    return attachment;
}

// The caller has to have missed in findSkin first: emplace keeps an existing skin of that name,
// and the one returned here would then not be the cached one. The skin is registered before its
// own parts are added, and the caller fills it through the shared pointer.
std::shared_ptr<spine::Skin> KVSpineManager::composeSkinFromBase(spine::SkeletonAnimation* node,
                                                                 const std::string& name)
{
    auto skin = std::make_shared<spine::Skin>(name);
    m_skinCache.emplace(name, skin);
    if (std::shared_ptr<spine::Skin> base = node->getSkeletonData().findSkin(kBaseSkin)) {
        // The entries are new but the attachments are shared with the base skin, so parts put in
        // later change this skin and leave the base skin alone.
        for (const spine::SkinEntry* e = base->head(); e != nullptr; e = e->next.get()) {
            skin->pushFront(createSkinEntry(e->slotIndex, e->name, e->attachment));
        }
    }
    return skin;
}

spine::SkeletonAnimation* KVSpineManager::craftSkeletonFor(const KVEGameSmallCraftModel* craft)
{
    return craftSkeletonFor(craft != nullptr ? craft->getPngPath() : std::string());
}

spine::SkeletonAnimation* KVSpineManager::craftSkeletonFor(const std::string& pngPath)
{
    spine::SkeletonAnimation* node = loadSkeleton(kCraftSkeleton, kCraftAtlas);
    if (node == nullptr) {
        return nullptr;
    }
    node->setAnchorPoint(sg::SGPoint(0, 0));
    node->setSkin(kBaseSkin);
    node->setSlotsToSetupPose();
    const std::string name = pngPath;
    // The image path serves as the skin's name, and a path seen before reuses the skin without
    // looking for its image again. For a path "x" the atlas region is "x_spine"; if the atlas
    // lacks it, the skin is kept with its placeholder.
    if (std::shared_ptr<spine::Skin> skin = findSkin(name)) {
        node->getSkeleton()->setSkin(skin);
    } else {
        skin = composeSkinFromBase(node, name);
        node->getSkeleton()->setSkin(skin);
        addSkinAttachment(node, skin.get(), kCraftOwner, true, "Craft", name + "_spine");
    }
    // Slots take their attachments from the skin at this moment, so without this second reset they
    // would still hold the placeholder picked up above.
    node->setSlotsToSetupPose();
    return node;
}

bool KVSpineManager::hasOutfitImages(int outfitCode)
{
    if (outfitCode <= 0) {
        return false;
    }
    // Read as the figure reads it: a packed code carries torso and legs.
    int torso = outfitCode;
    int legs = outfitCode;
    // 3005007 reads as torso 7 and legs 5; the leading 3 is the hand set, which is not checked
    // here.
    if (outfitCode > 1000) {
        torso = outfitCode % 1000;
        legs = (outfitCode / 1000) % 1000;
    }
    // Torso and legs each pick their own atlas, and the numbers are looked up as given, without
    // the fallback of clampOutfit. A missing atlas counts as a missing image.
    auto has = [this](int owner, const std::string& image) {
        std::shared_ptr<spine::Atlas> atlas = getAtlas(owner < 100 ? kMaleAtlas : kFemaleAtlas);
        return atlas != nullptr && atlas->findRegion(image) != nullptr;
    };
    return has(torso, format("outfit_%d_torso", torso)) && has(legs, format("outfit_%d_legs", legs));
}

bool KVSpineManager::hasFaceImage(int face, int outfitCode)
{
    // The figure adds its head with the legs number as owner, so the legs choose the atlas:
    // 3005101 has a female torso, but its face is looked up in the male atlas.
    const int legs = outfitCode > 1000 ? (outfitCode / 1000) % 1000 : outfitCode;
    std::shared_ptr<spine::Atlas> atlas = getAtlas(legs < 100 ? kMaleAtlas : kFemaleAtlas);
    return face > 0 && atlas != nullptr && atlas->findRegion(format("outfit_face%d", face)) != nullptr;
}

float KVSpineManager::scaleCharacterSkeleton(sg::SGNode* node, const sg::SGSize& box, int outfitCode)
{
    // A box 670 high gives 0.75. The value returned leaves out the outfit factor and the
    // mirroring, and a null node gets it too.
    const auto s = static_cast<float>(static_cast<double>(box.height) * 0.75 / 670.0);
    if (node == nullptr) {
        return s;
    }
    float factor = 1.0f;
    // 9036 needs its own test: its last three digits are 36, which would leave the factor at 1.
    // For outfit 101 in a box 670 high the node gets 0.92 * 0.75 = 0.69, negated on x.
    if (outfitCode == 9036) {
        factor = 0.46f;
    } else if (outfitCode % 1000 >= 100) {
        factor = 0.92f;
    }
    node->setScaleX(-factor * s);
    node->setScaleY(factor * s);
    return s;
}

int KVSpineManager::handSetForOutfit(int outfit)
{
    // Outfits in none of the lists, such as 2 or 15, get set 5, which characterSkeletonFor turns
    // into 7 for certain faces.
    if (isOneOf(outfit, {1, 13, 14, 101, 102, 103, 109, 113, 114, 116})) {
        return 1;
    }
    if (isOneOf(outfit, {7, 11, 12, 19, 110, 111, 112, 120, 121})) {
        return 2;
    }
    if (isOneOf(outfit, {6, 8, 18, 21, 108, 119, 122})) {
        return 3;
    }
    if (isOneOf(outfit, {3, 5, 9, 10, 16, 106, 107, 115, 117})) {
        return 4;
    }
    return 5;
}

// Each accessory worn takes two steps: its image goes into the skin, and a setup animation starts
// on its own track, 3 for the armband, 4 for the hat and 5 for the eyewear. The animations belong
// to the node, so this has to run for a reused skin too, where the parts are found already in
// place.
void KVSpineManager::addAccessories(spine::SkeletonAnimation* node, spine::Skin* skin, int owner, int face,
                                    int accessoryCode)
{
    // Each accessory takes two digits, and the digits between the pairs are not read: 3010002 is
    // armband 2, hat 10 and eyewear 3.
    const int armband = accessoryCode % 100;
    const int hat = (accessoryCode / 1000) % 100;
    int eyewear = (accessoryCode / 1000000) % 100;

    if (armband > 0) {
        addSkinAttachment(node, skin, owner, true, "Acc - Armband", format("acc_%d_armband", armband));
        node->setAnimation(3, "Setup Acc Armband", false);
    }
    bool eyewearStep = true;
    if (hat == 10 || hat == 12 || hat == 14) {
        addSkinAttachment(node, skin, owner, true, "Acc - Hat Large", format("acc_%d_hat", hat));
        addSkinAttachment(node, skin, owner, true, "Acc - Hat Under", format("acc_%d_hat_under", hat));
        // Hat 14 goes with eyewear 1 and 2 only; zero leads to the animation without eyewear
        // below.
        if (hat == 14 && eyewear > 2) {
            eyewear = 0;
        }
        node->setAnimation(4, "Setup Acc Hat Large", false);
    } else if (hat == 3 || hat == 8 || hat == 11) {
        // These hats rule out eyewear, so track 5 is settled here and the eyewear step is skipped;
        // it would otherwise replace the animation just set.
        addSkinAttachment(node, skin, owner, true, "Acc - Hat", format("acc_%d_hat", hat));
        node->setAnimation(4, "Setup Acc Helmet", false);
        node->setAnimation(5, "Setup Acc No Eyewear", false);
        eyewearStep = false;
    } else if (hat == 7) {
        addSkinAttachment(node, skin, owner, true, "Acc - Hat", format("acc_%d_hat", hat));
        node->setAnimation(4, "Setup Acc Hat NoTrim", false);
        if (eyewear > 2) {
            node->setAnimation(5, "Setup Acc No Eyewear", false);
            eyewearStep = false;
        }
    } else if (hat > 0) {
        addSkinAttachment(node, skin, owner, true, "Acc - Hat", format("acc_%d_hat", hat));
        node->setAnimation(4, "Setup Acc Hat", false);
    } else {
        node->setAnimation(4, "Setup Acc No Hat", false);
    }
    if (!eyewearStep) {
        return;
    }
    if (eyewear <= 0) {
        node->setAnimation(5, "Setup Acc No Eyewear", false);
        return;
    }
    // Eyewear 1 uses "acc_1_eyewear_alt" on face 106 but "acc_1_eyewear" on face 101. Eyewear 3 to
    // 7 takes the alternate on face 101 as well, and from 8 on there is none.
    const bool alternate =
        ((eyewear == 1 || eyewear == 2) && isOneOf(face, {106, 117, 120, 124, 125})) ||
        (eyewear >= 3 && eyewear <= 7 && isOneOf(face, {101, 103, 104, 106, 107, 115, 117, 124, 125}));
    addSkinAttachment(node, skin, owner, true, "Acc - Eyewear",
                      format("acc_%d_eyewear%s", eyewear, alternate ? "_alt" : ""));
    node->setAnimation(5, "Setup Acc Eyewear", false);
}

spine::SkeletonAnimation* KVSpineManager::characterSkeletonFor(int kind, int outfitCode, int face, int accessoryCode,
                                                               int weapon1Id, int weapon2Id, int weapon1Kind,
                                                               std::string weapon1Name, std::string weapon2Name)
{
    if (const CreatureRow* row = creatureFor(kind, outfitCode)) {
        spine::SkeletonAnimation* node = loadSkeleton(row->skeleton, row->atlas);
        if (node == nullptr) {
            return nullptr;
        }
        node->setAnchorPoint(sg::SGPoint(0, 0));
        node->setSkin(row->skin);
        node->setSlotsToSetupPose();
        node->setOpacity(0);
        node->runAction(sg::SGFadeIn::create(0.1f));
        return node;
    }

    // Outfit numbers: a packed code carries torso, legs and hands.
    int torso = outfitCode;
    int legs = outfitCode;
    int hands = 0;
    if (outfitCode > 1000) {
        torso = outfitCode % 1000;
        legs = (outfitCode / 1000) % 1000;
        hands = (outfitCode / 1000000) % 1000;
    }
    const KVAppearanceCounts counts = getAppearanceCounts();
    torso = clampOutfit(torso, counts);
    legs = clampOutfit(legs, counts);
    const int plain = clampOutfit(outfitCode, counts);

    // The torso alone decides the skeleton, while each part below picks its atlas by its own owner
    // number, so one figure can draw on both atlases.
    spine::SkeletonAnimation* node =
        torso < 100 ? loadSkeleton("charactersprites/kv2_char_male.json", kMaleAtlas)
                    : loadSkeleton("charactersprites/kv2_char_female.json", kFemaleAtlas);
    if (node == nullptr) {
        return nullptr;
    }
    node->setAnchorPoint(sg::SGPoint(0, 0));
    node->setSkin(kBaseSkin);

    // The name carries the outfit, face and accessory codes because addAccessories puts its parts
    // into this same cached skin: a figure with another hat or another face must not find them
    // there. The outfit code goes in as given, before clamping.
    const std::string skinName =
        format("Character Skin %d-%d-%d-%d-%d", outfitCode, face, weapon1Id, weapon2Id, accessoryCode);
    std::shared_ptr<spine::Skin> skin = findSkin(skinName);
    if (skin != nullptr) {
        node->getSkeleton()->setSkin(skin);
    } else {
        skin = composeSkinFromBase(node, skinName);
        node->getSkeleton()->setSkin(skin);
        spine::Skin* s = skin.get();
        addSkinAttachment(node, s, torso, true, "Torso", format("outfit_%d_torso", torso));
        addSkinAttachment(node, s, torso, true, "Arm Right", format("outfit_%d_arm_right", torso));
        addSkinAttachment(node, s, torso, true, "Arm Right Forearm", format("outfit_%d_forearm_right", torso));
        addSkinAttachment(node, s, torso, true, "Arm Left", format("outfit_%d_arm_left", torso));
        addSkinAttachment(node, s, torso, true, "Torso Over", format("outfit_%d_overchest", torso));
        addSkinAttachment(node, s, legs, true, "Legs", format("outfit_%d_legs", legs));

        // Zero means that the code carried no hand set; a set packed into the code is kept.
        if (hands == 0) {
            hands = handSetForOutfit(plain);
        }
        // This applies to a packed set as well as to one picked by outfit: outfit 2 gives 5, and
        // with face 25 the images become "hand_7_left_main" and so on.
        if (hands == 5 && isOneOf(face, {8,   9,   10,  25,  26,  27,  28,  29,  37,  116, 117, 118, 119,
                                         120, 121, 122, 123, 124, 125, 128, 129, 136, 137, 142, 143, 144,
                                         149, 150})) {
            hands = 7;
        }
        static const struct {
            const char* slot;
            const char* part;
        } kHandParts[] = {{"LH Main", "hand_%d_left_main"},       {"LH Thumb", "hand_%d_left_thumb"},
                          {"LH Trigger", "hand_%d_left_trigger"}, {"LH Fingers", "hand_%d_left_fingers"},
                          {"RH Main", "hand_%d_right_main"},      {"RH Trigger", "hand_%d_right_trigger"},
                          {"RH Under", "hand_%d_right_under"}};
        for (const auto& hand : kHandParts) {
            addSkinAttachment(node, s, legs, true, hand.slot, format(hand.part, hands));
        }
        addSkinAttachment(node, s, legs, true, "Head", format("outfit_face%d", face));
        if (weapon1Id != -1) {
            // Kinds 2, 4 and 5 share one slot. A kind outside 1 to 5 has none, so nothing is added
            // to the skin for it.
            const char* slot = weapon1Kind == 1                                       ? "Weapon - Blade"
                               : (weapon1Kind == 2 || weapon1Kind == 4 || weapon1Kind == 5) ? "Weapon - MG"
                               : weapon1Kind == 3                                     ? "Weapon - Pistol"
                                                                                      : nullptr;
            if (slot != nullptr) {
                addSkinAttachment(node, s, legs, true, slot, weapon1Name);
            }
        }
        if (weapon2Id > 0) {
            addSkinAttachment(node, s, legs, true, "Weapon - Blade 2", weapon2Name);
        }
    }

    node->setSlotsToSetupPose();
    node->setAnimation(1, "Setup " + weapon1Name, false);
    if (weapon2Id != -1) {
        node->setAnimation(2, "Setup " + weapon2Name, false);
    }
    if (accessoryCode > 0) {
        addAccessories(node, skin.get(), legs, face, accessoryCode);
    }
    node->setOpacity(0);
    node->runAction(sg::SGFadeIn::create(0.1f));
    return node;
}
