#pragma once

#include "base/SGArray.h"
#include "base/SGGeometry.h"
#include "base/SGMacros.h"
#include "extensions/SGTableView.h"
#include "menus/SGMenuItem.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGLabelBMFont;
class SGNode;
}  // namespace sg
class KVRegionMap;
class KVRegionMapHudEverywhere;

// What the three screens of the cargo group share: keys and Back only
// between their transitions, Back and the cargo key popping the group, the
// Ship Status in place of the screen.
class KVStatusGroupScreen : public KVLayer, public KVMapGameActivity {
public:
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyReleased(int keyCode) override { keyDown(keyCode); }
    // A released key (the wheel's notches as keys 287 and 288).
    virtual void keyDown(int keyCode) = 0;
    void keyBackClicked() override;
    virtual void onShipStatus(sg::SGObject* sender);

protected:
    // The layer made on the map's databases, with the group's sheets and
    // the screen's size in whole points; false when either is missing.
    bool initOnMap(KVRegionMap* host);
    // The key-binding action of a key; 0 for none.
    int actionOfKey(int keyCode);
};

namespace statustabs {

// Keeps a retained array in the slot, letting the old one go.
inline void keepArray(sg::SGArray*& slot, sg::SGArray* list)
{
    if (list == slot) {
        return;
    }
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(slot);
    slot = list;
}

// A table reloaded after a selection without moving: the new top position
// of its container into offsetY.
void reloadKeepingOffset(sg::extension::SGTableView* table, int& offsetY);

}  // namespace statustabs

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
// pending, with the kit's answers the screen gives) and the HUD footer, whose
// cargo tray pops the group.
KVRegionMapHudEverywhere* addChrome(KVLayer* screen, KVRegionMap* host, sg::SEL_MenuHandler shipStatus,
                                    sg::SEL_MenuHandler back, sg::SEL_MenuHandler orbit);
bool combatPending(KVRegionMap* host);

// Input off, then the new screen replaces the running scene through a fade.
// A screen that could not be made replaces nothing: the running screen says
// so and takes input again. False then.
bool replaceWith(KVLayer* screen, sg::SGNode* next, const char* name);
// The cargo screen on its stash list, titled as the caches.
sg::SGNode* makeCacheList(KVRegionMap* host);
// Input off and the group's scene popped.
void popGroup(KVLayer* screen);

// The window of a table screen: its body, the list and detail boxes (the
// list taking its share of the width) and the table's well; the places of
// the table and the detail.
struct TableLayout {
    sg::SGPoint tablePosition;
    sg::SGSize tableSize;
    sg::SGPoint detailPosition;
    sg::SGSize detailSize;
    sg::SGSize windowSize;
};
// The list panel takes listShare of the inner width and the detail panel
// detailShare, each truncated to whole points on its own.
TableLayout layoutTableWindow(KVLayer* screen, float listShare, float detailShare);
// The kit's table window over the layout, titled, loaded once; the
// container's top position after the load into offsetY. Null when the kit
// cannot make it.
sg::extension::SGTableView* addTableWindow(KVLayer* screen, const TableLayout& layout,
                                           sg::extension::SGTableViewDataSource* source,
                                           sg::extension::SGTableViewDelegate* delegate, const char* title,
                                           int& offsetY);
// The hidden italic text over the middle of the table.
sg::SGLabelBMFont* addEmptyLabel(KVLayer* screen, const TableLayout& layout, const char* text);

}  // namespace statustabs
