#pragma once
// The node that shows a skeletal figure: it owns a skeleton and its
// animation state, advances them in its per-frame update, hands the events
// the animations raise to its listener, and draws the slots' attachments
// with the engine's renderer. Without GL it still poses and animates.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nodes/SGNodeRGBA.h"
#include "render/SGTypes.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

namespace spine {

class SkeletonAnimation : public sg::SGNodeRGBA {
public:
    using EventListener = std::function<void(int trackIndex, Event* event)>;

    // A new autoreleased node of the data; null without data.
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);

    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);
    ~SkeletonAnimation() override;

    Skeleton* getSkeleton() const { return m_skeleton.get(); }
    AnimationState* getState() const { return m_state.get(); }
    const SkeletonData& getSkeletonData() const { return m_skeleton->data(); }
    // The same data as the node shares it, for mix tables built on it.
    const std::shared_ptr<const SkeletonData>& getSkeletonDataShared() const { return m_data; }

    // A new animation state on the given mix data (which must be of this
    // node's skeleton data); what the tracks played is dropped.
    void setAnimationStateData(std::shared_ptr<const AnimationStateData> stateData);

    // Both log "Spine: Animation not found: %s" and do nothing when the
    // skeleton data has no animation of that name.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int trackIndex = 0) const { return m_state->getCurrent(trackIndex); }
    void clearTracks() { m_state->clearTracks(); }
    void clearTrack(int trackIndex = 0) { m_state->clearTrack(trackIndex); }

    // False, and nothing changes, when the data has no skin of that name.
    bool setSkin(const std::string& name);
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    Bone* findBone(const std::string& name) const { return m_skeleton->findBone(name); }
    Slot* findSlot(const std::string& name) const { return m_skeleton->findSlot(name); }
    bool setAttachment(const std::string& slotName, const std::string& attachmentName)
    {
        return m_skeleton->setAttachment(slotName, attachmentName);
    }

    // Called from update for every event, after the pose of that frame.
    void setEventListener(EventListener listener) { m_listener = std::move(listener); }

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }
    void setDebugBones(bool debug) { m_debugBones = debug; }
    bool getDebugBones() const { return m_debugBones; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw() override;
    sg::SGRect boundingBox() override;

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::unique_ptr<Skeleton> m_skeleton;
    std::shared_ptr<const AnimationStateData> m_stateData;
    std::unique_ptr<AnimationState> m_state;
    EventListener m_listener;
    float m_timeScale = 1;
    bool m_debugBones = false;
    std::vector<float> m_worldVertices;
    std::vector<sg::sgV3F_C4B_T2F> m_batch;
};

}  // namespace spine
