#pragma once
// Turns skeletal-animation files into figures for a screen. Skeleton data,
// atlases, composed skins and the part attachments built for them are
// loaded or built once and kept; every request returns a new node. Nodes
// share what they were built from and keep it alive, so a figure may live
// on after its manager.

#include <map>
#include <memory>
#include <string>

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {
class SGNode;
}

namespace spine {
class Atlas;
class Attachment;
class SkeletonAnimation;
class SkeletonData;
class Skin;
struct SkinEntry;
}  // namespace spine

class KVEGameSmallCraftModel;

class KVSpineManager : public sg::SGObject {
public:
    static KVSpineManager* create();
    ~KVSpineManager() override;

    // A new autoreleased figure of the skeleton file read over the atlas
    // file; null when the skeleton cannot be read, which is logged with the
    // reader's error and tried again on the next request.
    spine::SkeletonAnimation* loadSkeleton(const std::string& skeletonFile, const std::string& atlasFile);
    // The atlas of the file, loaded once; null when it cannot be read.
    std::shared_ptr<spine::Atlas> getAtlas(const std::string& atlasFile);
    // The composed skin of that name, or null.
    std::shared_ptr<spine::Skin> findSkin(const std::string& name) const;

    // Replaces the placeholder attachment named slotName in the skin's slot
    // with the atlas image attachmentName (the atlas picked by ownerCode),
    // and returns the attachment put in; null when the slot, placeholder or
    // image is missing.
    std::shared_ptr<spine::Attachment> addSkinAttachment(spine::SkeletonAnimation* node, spine::Skin* skin,
                                                         int ownerCode, bool useCache, std::string slotName,
                                                         std::string attachmentName);
    static std::unique_ptr<spine::SkinEntry> createSkinEntry(int slotIndex, const std::string& name,
                                                             std::shared_ptr<spine::Attachment> attachment);

    // The figure of a small craft, its own image in the "Craft" slot; null
    // without the craft skeleton.
    spine::SkeletonAnimation* craftSkeletonFor(const KVEGameSmallCraftModel* craft);
    spine::SkeletonAnimation* craftSkeletonFor(const std::string& pngPath);

    // The animated figure of a character: a creature's own skeleton, or a
    // human composed from outfit, hands, face, weapons and accessories.
    // Transparent and fading in; null without its skeleton.
    spine::SkeletonAnimation* characterSkeletonFor(int kind, int outfitCode, int face, int accessoryCode,
                                                   int weapon1Id, int weapon2Id, int weapon1Kind,
                                                   std::string weapon1Name, std::string weapon2Name);

    // Whether the atlas images a human figure of that outfit code draws for
    // its torso and legs are installed, and whether the face image is in the
    // atlas such a figure takes its face from. Choices offered to the player
    // are checked with these, so that none shows a figure with parts missing.
    bool hasOutfitImages(int outfitCode);
    bool hasFaceImage(int face, int outfitCode);

    // Fits a character figure into a box (mirrored) and returns the scale.
    static float scaleCharacterSkeleton(sg::SGNode* node, const sg::SGSize& box, int outfitCode);
    // The hand set (the gloves) worn with a whole outfit by its number, 1 to 5.
    static int handSetForOutfit(int outfit);

    // Counts, for tests and diagnostics.
    size_t skeletonDataCount() const { return m_skeletonDataCache.size(); }
    size_t atlasCount() const { return m_atlasCache.size(); }
    size_t skinCount() const { return m_skinCache.size(); }
    size_t attachmentCount() const { return m_attachmentCache.size(); }

protected:
    KVSpineManager() = default;
    bool init() { return true; }

private:
    std::shared_ptr<spine::Skin> composeSkinFromBase(spine::SkeletonAnimation* node, const std::string& name);
    void addAccessories(spine::SkeletonAnimation* node, spine::Skin* skin, int owner, int face, int accessoryCode);

    // Keyed by skeleton file and atlas file together: skeletons that share
    // an atlas are still told apart.
    std::map<std::string, std::shared_ptr<spine::SkeletonData>> m_skeletonDataCache;
    std::map<std::string, std::shared_ptr<spine::Atlas>> m_atlasCache;
    std::map<std::string, std::shared_ptr<spine::Skin>> m_skinCache;
    std::map<std::string, std::shared_ptr<spine::Attachment>> m_attachmentCache;
};
