#pragma once

#include "menus/SGMenuItem.h"

namespace sg {
class SGMenu;
class SGNode;
}  // namespace sg
class KVLayer;
class KVRegionMap;

// The tab bar the records screens share (awards, scores and stats, the
// captain's log) and the switch from one of them to another: the made screen
// takes the running scene's place through a fade.
namespace KVStatusRecordsTabs {

constexpr float kSwitchFade = 0.18f;
constexpr const char* kScoresMissing = "Scores and stats are not available.";
constexpr const char* kAwardsMissing = "The awards are not available.";
constexpr const char* kLogMissing = "The Captain's Log is not available.";

// The three tabs in one menu at the foot of the screen, left to right
// awards, scores, log, or with logFirst log, scores, awards (the scores
// screen's own bar); a null selector makes a tab without action (the
// screen's own).
sg::SGMenu* addTabBar(KVLayer* screen, sg::SEL_MenuHandler awards, sg::SEL_MenuHandler scores,
                      sg::SEL_MenuHandler log, bool logFirst = false);
// The main-menu panel at the foot of a records screen (its status, back and
// orbit buttons with their selectors, the orbit button on while landed) and
// the credit tray of the money and the cargo aboard.
// With waitForFight the map button (and with it the orbit button) stays off
// while a fight is pending.
void addMenuAndCreditTray(KVLayer* screen, KVRegionMap* map, int width, sg::SEL_MenuHandler statusSelector,
                          sg::SEL_MenuHandler backSelector, sg::SEL_MenuHandler orbitSelector,
                          bool waitForFight = false);
// Replaces the running scene with one holding the screen. A screen that
// could not be made replaces nothing: the notice is shown and the input of
// the screen left stays on. False then.
bool switchTo(KVLayer* from, sg::SGNode* screen, const char* missing);
// Makes the sibling screen for the region map, hands it the Ship Status's
// delegate and switches to it as above.
template <class Sibling, class Map, class Delegate>
bool switchToSibling(KVLayer* from, Map* regionMap, Delegate* statusDelegate, const char* missing)
{
    Sibling* sibling = Sibling::create(regionMap);
    if (sibling != nullptr) {
        sibling->setStatusDelegate(statusDelegate);
    }
    return switchTo(from, sibling, missing);
}

}  // namespace KVStatusRecordsTabs
