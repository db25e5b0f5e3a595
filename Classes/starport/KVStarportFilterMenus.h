#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "base/SGGeometry.h"
#include "menus/SGMenuItem.h"

namespace sg {
class SGMenuItemSprite;
class SGObject;
}  // namespace sg
class CCGDropdownWidget;
class KVLayer;

// The starport lists' filter and sort drop-downs with their two toggle
// buttons, built one way for every list: each filter button carries its id
// (tag and user object) and a frame shown while its filter is on; each sort
// button carries its mode; the filter toggle carries a badge shown while any
// filter is on.
namespace starportfilters {

constexpr int kFilterMarkTag = 100;
constexpr int kBadgeTag = 1;

struct FilterOption {
    int id;
    const char* frame;
    const char* title;
    const char* hover;
};
// One row of filter buttons in the drop-down; with a column (1 or 2) the
// rows stand in two columns side by side, each row `width` wide (0: the
// drop-down's width); among such rows, one without a column spans both
// columns, under the rows before it.
struct FilterRow {
    int count;
    int spacing;
    int height;
    int column = 0;
    float width = 0;
    // The row's own touch priority; 0 takes the layout's.
    int touchPriority = 0;
};
struct SortOption {
    int mode;
    const char* frame;
};
struct Layout {
    float filterWidth = 360;
    std::vector<FilterRow> rows;
    int sortsInFirstRow = 3;
    sg::SGSize sortSize{240, 100};
    float sortFirstRowY = 74;
    float sortSecondRowY = 22;
    int touchPriority = -1024;
    sg::SGPoint barPosition;
    sg::SGPoint filterAt;
    sg::SGPoint sortAt;
    // The drop-downs' panels: the filter panel is the filters' width plus 20
    // and their height plus 60 when set; the sort panel this size when set.
    bool fitFilterPanel = false;
    // A filter panel of its own width (and the filters' height plus 60).
    float filterPanelWidth = 0;
    sg::SGSize sortPanel{0, 0};
    // Each panel opens centred under its own toggle, inside the screen, in
    // place of filterAt and sortAt.
    bool belowToggles = false;
};
struct Handlers {
    sg::SGObject* target = nullptr;
    sg::SEL_MenuHandler filter = nullptr;
    sg::SEL_MenuHandler sort = nullptr;
    sg::SEL_MenuHandler toggleFilter = nullptr;
    sg::SEL_MenuHandler toggleSort = nullptr;
};
struct Menus {
    CCGDropdownWidget* filterDropdown = nullptr;
    CCGDropdownWidget* sortDropdown = nullptr;
    sg::SGMenuItemSprite* filterToggle = nullptr;
    std::vector<sg::SGMenuItemSprite*> filterButtons;
    std::vector<sg::SGMenuItemSprite*> sortButtons;
};

// The list's own filters followed by the faction filters of the upgrade
// lists (the new ship and the replacement), "Any Faction" first.
std::vector<FilterOption> withUpgradeFactions(std::initializer_list<FilterOption> own);

// Builds both drop-downs (hidden) and the toggle bar on the screen.
Menus build(KVLayer* screen, const Handlers& handlers, std::span<const FilterOption> filters,
            std::span<const SortOption> sorts, const Layout& layout, const std::function<bool(int)>& isActive);

// Every filter button's frame follows its filter; the badge shows while any
// filter is on.
void showMarks(const Menus& menus, const std::function<bool(int)>& isActive, bool anyActive);

// The button of a filter id or of a sort mode; null when none.
sg::SGMenuItemSprite* filterButton(const Menus& menus, int id);
sg::SGMenuItemSprite* sortButton(const Menus& menus, int mode);

// The integer a sender carries; false when it carries none.
bool senderValue(sg::SGObject* sender, int* value);

}  // namespace starportfilters
