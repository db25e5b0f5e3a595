#pragma once
// The posable instance of skeleton data that one figure owns: bones with
// their local pose and world transform, slots with what they show, and the
// current skin.

#include <memory>
#include <string>
#include <vector>

#include "skeleton/SkeletonData.h"

namespace spine {

class Attachment;
class Skin;

class Bone {
public:
    Bone(const BoneData& data, Bone* parent) : m_data(data), m_parent(parent) { setToSetupPose(); }

    const BoneData& data() const { return m_data; }
    Bone* parent() const { return m_parent; }

    void setToSetupPose();
    // World transform from the local pose and the parent's world transform.
    void updateWorldTransform();

    float worldRotation() const;  // degrees, counter-clockwise
    float worldScaleX() const;

    // Local pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: a b / c d and the origin, in skeleton space.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

private:
    const BoneData& m_data;
    Bone* m_parent;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : m_data(data), m_bone(bone) {}

    const SlotData& data() const { return m_data; }
    Bone& bone() const { return m_bone; }

    Attachment* attachment() const { return m_attachment; }
    void setAttachment(Attachment* attachment) { m_attachment = attachment; }

    float r = 1, g = 1, b = 1, a = 1;

private:
    const SlotData& m_data;
    Bone& m_bone;
    Attachment* m_attachment = nullptr;  // owned by a skin the skeleton keeps
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *m_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return m_data; }
    const std::vector<std::unique_ptr<Bone>>& bones() const { return m_bones; }
    const std::vector<std::unique_ptr<Slot>>& slots() const { return m_slots; }

    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    // Each slot shows its setup attachment, looked up in the current skin
    // first, then in the data's default skin.
    void setSlotsToSetupPose();

    Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const { return m_data->findSlotIndex(name); }

    const std::shared_ptr<Skin>& skin() const { return m_skin; }
    // The new skin's attachments replace the old skin's in the slots that
    // show one; without an old skin, slots with a setup attachment take the
    // new skin's. Null clears the skin.
    void setSkin(std::shared_ptr<Skin> skin);
    // False, leaving the skin as it is, when the data has no such skin.
    bool setSkinByName(const std::string& name);

    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // False when the slot or the attachment is missing (an empty name clears).
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    float r = 1, g = 1, b = 1, a = 1;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::vector<std::unique_ptr<Bone>> m_bones;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::shared_ptr<Skin> m_skin;
    // Skins set before the current one: slots may still show their
    // attachments, so they live as long as the skeleton.
    std::vector<std::shared_ptr<Skin>> m_retiredSkins;
};

}  // namespace spine
