#pragma once

#include <functional>
#include <string>

namespace sg {
class SGNode;
}
namespace spine {
class SkeletonAnimation;
}

// Tags of the ship skeleton's engine flames.
constexpr int kEngineFlameTag = 9000;
constexpr int kSecondEngineFlameTag = 9001;

// Hangs the engine flames on the ship skeleton at its bones "Engine" and
// "Engine 2" after removing any it carries: the second only when that bone
// is not at (0, 0). A skeleton without a bone, or a flame that cannot be
// made (makeFlame answers null), gets no flame there. Returns the flames added.
int attachEngineFlames(spine::SkeletonAnimation* ship, const std::function<sg::SGNode*()>& makeFlame);

// Prepares a freshly loaded ship skeleton: the skin of that name when the
// data has one (else the skin stays), the setup pose, the one-shot setup
// animation "Setup <skin>" when it exists, and, when the data declares the
// event "Setup Complete", a listener that runs onSetupComplete whenever that
// event fires. A null skeleton (a failed load) is refused with false.
bool prepareShipSkeleton(spine::SkeletonAnimation* ship, const std::string& skin,
                         std::function<void()> onSetupComplete);
