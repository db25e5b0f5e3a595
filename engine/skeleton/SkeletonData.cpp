#include "skeleton/SkeletonData.h"

#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonSkin.h"

namespace spine {

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

int SkeletonData::findBoneIndex(const std::string& name) const
{
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::findSlotIndex(const std::string& name) const
{
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const BoneData* SkeletonData::findBone(const std::string& name) const
{
    const int i = findBoneIndex(name);
    return i < 0 ? nullptr : &bones[static_cast<size_t>(i)];
}

const SlotData* SkeletonData::findSlot(const std::string& name) const
{
    const int i = findSlotIndex(name);
    return i < 0 ? nullptr : &slots[static_cast<size_t>(i)];
}

std::shared_ptr<Skin> SkeletonData::findSkin(const std::string& name) const
{
    for (const auto& skin : skins) {
        if (skin->name() == name) {
            return skin;
        }
    }
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& name) const
{
    for (const auto& event : events) {
        if (event->name == name) {
            return event.get();
        }
    }
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const
{
    for (const auto& animation : animations) {
        if (animation->name() == name) {
            return animation.get();
        }
    }
    return nullptr;
}

}  // namespace spine
