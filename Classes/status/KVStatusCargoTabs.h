#pragma once

#include "menus/SGMenuItem.h"

namespace sg {
class SGNode;
}
class KVLayer;
class KVRegionMap;
class KVRegionMapHudEverywhere;

// The bar of four tabs under the cargo screens (hold, intel records,
// mission cargo, caches) and what the three screens of the group share: the
// main-menu trio, the HUD footer, and the move to another screen by
// replacing the running scene, so the stack keeps the depth it had when the
// first screen of the group was pushed.
namespace statustabs {

constexpr float kTabFade = 0.18f;
constexpr float kPopFade = 0.17f;
constexpr int kCargoListAction = 6009;
constexpr int kShipStatusAction = 6011;
constexpr int kJumpToMapAction = 6044;

// The tabs, left to right, each calling its selector on the screen.
void addTabBar(KVLayer* screen, sg::SEL_MenuHandler cargo, sg::SEL_MenuHandler records, sg::SEL_MenuHandler mission,
               sg::SEL_MenuHandler cache);
// The main-menu trio (Back and Return to Orbit only while no combat is
// pending) and the HUD footer, whose cargo tray pops the group.
KVRegionMapHudEverywhere* addChrome(KVLayer* screen, KVRegionMap* host, sg::SEL_MenuHandler shipStatus);
bool combatPending(KVRegionMap* host);

// Input off, then the new screen replaces the running scene through a fade.
// A screen that could not be made replaces nothing: the running screen says
// so and takes input again. False then.
bool replaceWith(KVLayer* screen, sg::SGNode* next, const char* name);
// The cargo screen on its stash list, titled as the caches.
sg::SGNode* makeCacheList(KVRegionMap* host);
// Input off and the group's scene popped.
void popGroup(KVLayer* screen);

}  // namespace statustabs
