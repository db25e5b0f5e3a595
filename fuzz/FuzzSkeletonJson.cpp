// The JSON skeleton read from arbitrary bytes; a skeleton that is taken is
// then posed in every skin and played through every animation on two
// tracks, with queues and mixes, as the figures would.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonSkin.h"

namespace {

// Gives the reader two regions to resolve attachment names against: red, and blue with four more
// numbers. Skeletons naming other regions take the reader's path for a missing one.
std::shared_ptr<spine::Atlas> fuzzAtlas()
{
    // Parsed on the first call and shared by all later inputs.
    static const std::shared_ptr<spine::Atlas> atlas = spine::Atlas::parse(
        "page fuzz.png 64 64\nregion red 0 0 16 16\nregion blue 16 0 16 16 2 2 20 20\n", "", nullptr);
    return atlas;
}

// The computed positions are thrown away; the point is to make the attachment code follow its bone
// and vertex indices.
void touchVertices(const spine::Skeleton& skeleton)
{
    std::vector<float> mesh;
    // Four corners of x and y.
    float quad[8];
    for (const auto& slot : skeleton.slots()) {
        const spine::Attachment* attachment = slot->attachment();
        if (attachment == nullptr) {
            continue;
        }
        if (attachment->kind() == spine::AttachmentKind::Region) {
            static_cast<const spine::RegionAttachment*>(attachment)->computeWorldVertices(slot->bone(), quad);
        } else {
            // Whatever is not a Region is cast to a weighted mesh, so a further kind needs its own
            // branch before this.
            static_cast<const spine::WeightedMeshAttachment*>(attachment)->computeWorldVertices(skeleton, mesh);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    spine::SkeletonJson reader(fuzzAtlas());
    std::shared_ptr<spine::SkeletonData> skeletonData =
        reader.readSkeletonData(std::string_view(reinterpret_cast<const char*>(data), size));
    if (skeletonData == nullptr) {
        return 0;
    }
    spine::Skeleton skeleton(skeletonData);
    for (const auto& skin : skeletonData->skins) {
        skeleton.setSkin(skin);
        // The slots take their attachments from the skin just set, and the bones must be placed
        // before vertices are computed from them.
        skeleton.setSlotsToSetupPose();
        skeleton.updateWorldTransform();
        touchVertices(skeleton);
    }
    auto mixes = std::make_shared<spine::AnimationStateData>(skeletonData);
    // Longer than one 0.07 step and shorter than two, so frames fall both inside and after a mix.
    mixes->defaultMix = 0.1f;
    spine::AnimationState state(mixes);
    std::vector<spine::TrackEvent> events;
    // The cap of 64 bounds the time one input can take.
    for (size_t i = 0; i < skeletonData->animations.size() && i < 64; ++i) {
        const spine::Animation* animation = skeletonData->animations[i].get();
        state.setAnimation(0, animation, i % 2 == 0);
        state.addAnimation(0, animation, false, 0.05f);
        state.addAnimation(1, animation, true, 0);
        for (int frame = 0; frame < 8; ++frame) {
            // Emptied per frame, or the events of all animations would pile up.
            events.clear();
            state.update(0.07f);
            state.apply(skeleton, &events);
            skeleton.updateWorldTransform();
        }
        touchVertices(skeleton);
    }
    return 0;
}
