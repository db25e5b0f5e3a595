#pragma once
// The shared, read-only description of a skeleton: bones, slots, skins,
// events and animations. Figures made from one data share it.

#include <memory>
#include <string>
#include <vector>

namespace spine {

class Animation;
class Skin;

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone; -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachmentName;  // shown in the setup pose; empty for none
    float r = 1, g = 1, b = 1, a = 1;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// An event as an animation raises it: its data and its values.
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in drawing order
    std::vector<std::shared_ptr<Skin>> skins;
    std::shared_ptr<Skin> defaultSkin;  // the skin named "default", if any
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;

    int findBoneIndex(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    const BoneData* findBone(const std::string& name) const;
    const SlotData* findSlot(const std::string& name) const;
    std::shared_ptr<Skin> findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
};

}  // namespace spine
