/*
 * Hangs engine flames on a ship's Spine skeleton and brings a newly loaded skeleton into its
 * set-up state. The two functions share no state, and both accept a null skeleton, answering 0 or
 * false. The caller supplies the flame factory and the completion callback.
 */
#include "map/KVShipSkeleton.h"

#include "director/SGLog.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"

int attachEngineFlames(spine::SkeletonAnimation* ship, const std::function<sg::SGNode*()>& makeFlame)
{
    if (ship == nullptr) {
        return 0;
    }
    // Clearing both tags first lets a repeated call replace the flames instead of stacking a
    // second pair.
    ship->removeChildByTag(kEngineFlameTag, true);
    ship->removeChildByTag(kSecondEngineFlameTag, true);
    int added = 0;
    auto hang = [&](const char* boneName, int tag, bool skipAtOrigin) {
        const spine::Bone* bone = ship->findBone(boneName);
        if (bone == nullptr) {
            return;
        }
        if (skipAtOrigin && bone->x == 0.0f && bone->y == 0.0f) {
            return;
        }
        sg::SGNode* flame = makeFlame ? makeFlame() : nullptr;
        if (flame == nullptr) {
            return;
        }
        flame->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        flame->setPosition(sg::SGPoint(bone->x, bone->y));
        ship->addChild(flame, -1, tag);
        ++added;
    };
    hang("Engine", kEngineFlameTag, false);
    hang("Engine 2", kSecondEngineFlameTag, true);
    return added;
}

bool prepareShipSkeleton(spine::SkeletonAnimation* ship, const std::string& skin,
                         std::function<void()> onSetupComplete)
{
    if (ship == nullptr) {
        sg::SGLog("Ship skeleton could not be loaded");
        return false;
    }
    if (!skin.empty()) {
        ship->setSkin(skin);
    }
    ship->setToSetupPose();
    // A skin "Red" asks for "Setup Red"; a missing animation is logged but does not fail the
    // preparation.
    const std::string animation = "Setup " + skin;
    if (ship->getSkeletonData().findAnimation(animation) != nullptr) {
        ship->setAnimation(0, animation, false);
    } else {
        sg::SGLog("Spine: Animation not found: %s", animation.c_str());
    }
    const spine::EventData* setupComplete = ship->getSkeletonData().findEvent("Setup Complete");
    if (setupComplete == nullptr || !onSetupComplete) {
        return true;
    }
    // Events are matched by the address of their shared data, so the captured pointer is good only
    // while the skeleton data lives.
    ship->setEventListener([setupComplete, done = std::move(onSetupComplete)](int, spine::Event* event) {
        if (event != nullptr && event->data == setupComplete) {
            done();
        }
    });
    return true;
}
