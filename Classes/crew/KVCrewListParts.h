#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "menus/SGMenuItem.h"

namespace sg {
class SGArray;
class SGGLProgram;
class SGMenuItemSprite;
class SGNode;
class SGObject;
}  // namespace sg
class CCGDropdownWidget;
class CCGGameDb;
class KVEGameCharacterModel;
class KVEGridView;
class KVLayer;
class KVRegionMap;
class KVRegionMapHudEverywhere;
class KVStatusCrewListDelegate;

// What the three crew screens (the manifest, the trait grid and the talent
// manifest) share: their tab bar, the frames of the filter buttons, the star
// marks and paging through the shown members.
namespace crewlistparts {

constexpr int kFilterBoxTag = 100;
constexpr int kFilterLampTag = 1;
constexpr float kTabFade = 0.18f;

struct CrewTab {
    const char* frame;
    const char* title;
    const char* text;
    sg::SEL_MenuHandler selector;  // null for the screen itself
};

// The three tabs in a row at the bottom centre of a screen of the given
// width, standing on the footer of the credit tray.
void addCrewTabBar(KVLayer* screen, int width, const std::vector<CrewTab>& tabs);

// One button of a drop-down panel: its frame and the code it carries.
struct PanelButton {
    const char* frame;
    int code;
};
struct PanelRow {
    float y;
    float gap;
    std::vector<PanelButton> buttons;
};
// A hidden drop-down panel of image buttons in rows (centred across the
// content), each carrying its code as tag and user object, added over the
// screen at the position; every button made is handed to made in order.
CCGDropdownWidget* addButtonPanel(KVLayer* screen, const std::vector<PanelRow>& rows, sg::SEL_MenuHandler handler,
                                  sg::SGSize content, const char* title, int panelWidth, int panelHeight,
                                  int x, int y, int z, const std::function<void(sg::SGMenuItemSprite*, int)>& made);
// The filter and sort toggles side by side at the position; the filter
// toggle (with its lamp) or null.
sg::SGMenuItemSprite* addToggles(KVLayer* screen, sg::SEL_MenuHandler filter, sg::SEL_MenuHandler sort, bool lit,
                                 sg::SGPoint at);
// While one of the panels is shown, a press on the toggles beside it still
// reaches them: the other toggle opens its panel in that one's place.
void letTogglesThrough(sg::SGMenuItemSprite* toggle, std::initializer_list<CCGDropdownWidget*> panels);
// Writes the selection as the stored row (none for an empty one) under a
// savepoint; the packed value written, or the one given when nothing was.
int storeFilterCodes(KVLayer* screen, CCGGameDb* db, int stateType, const std::vector<int>& codes, int packed);

// Marks a filter button with its code and gives it the selection frame,
// shown when selected.
void addFilterBox(sg::SGMenuItemSprite* button, int code, bool selected);
// Shows each filter button's frame exactly when selected(its code) holds.
void showFilterBoxes(sg::SGArray* buttons, const std::function<bool(int)>& selected);
// The lamp on the filter toggle that tells a filter is on.
void addFilterLamp(sg::SGMenuItemSprite* toggle, bool lit);
void showFilterLamp(sg::SGMenuItemSprite* toggle, bool lit);

// The member after (step 1) or before (step -1) the one with the row id in
// the shown array, going round; an id not shown gives the first (after) or
// the last (before); null when nobody is shown.
KVEGameCharacterModel* neighbour(sg::SGArray* shown, int id, int step);

// The members of the player's ship as the region map loaded them.
std::vector<KVEGameCharacterModel*> shipCrew(KVRegionMap* map);
// The star codes of a filter selection (gold, red, blue, green, none).
bool isStarFilter(int code);
// How both crew lists read one stored selection: every code outside the
// star group must hold, and with a star code selected the member's star
// must be one of those chosen. `passes` tests one code.
bool passesFilterSelection(const std::vector<int>& codes, const std::function<bool(int)>& passes);
// Reloads the grid with its new item count, back at the offset it had when
// keepScroll is set; the container's vertical position after the reload.
int reloadGrid(KVEGridView* grid, int itemCount, bool keepScroll);
// The HUD's footer with the credit tray, made anew over the screen.
void rebuildHud(KVLayer* screen, KVRegionMapHudEverywhere*& hud, KVRegionMap* map, int credits);
// The red line in the middle of an emptied list, or none.
void showEmptyMessage(KVLayer* screen, bool empty, int width, int height);
// Pushes the member's character sheet over the list that pages it; false,
// with the list's input back on, when the sheet could not be made.
bool openSheet(KVLayer* list, KVStatusCrewListDelegate* pager, KVEGameCharacterModel* member, KVRegionMap* map);

// Replaces the running scene with one holding the screen through the tabs'
// fade; when the screen could not be made, the screen it was asked from
// stays, says so and keeps its input (false).
bool replaceWith(KVLayer* from, sg::SGNode* screen, const char* name);
// The Ship Status over the crew screens; when it cannot be made the screen
// says so and keeps its input.
void openShipStatus(KVLayer* screen, KVRegionMap* map);

// The drawing program that shows a sprite in grey (talents not learned or
// not held); null, with a log line, when its shader file is missing.
sg::SGGLProgram* grayscaleProgram();

}  // namespace crewlistparts
