#pragma once

#include <string>

#include "base/SGGeometry.h"
#include "extensions/SGTableViewCell.h"
#include "menus/SGMenuItem.h"

namespace sg {
class SGLabelBMFont;
class SGMenuItemSprite;
class SGNode;
class SGObject;
}  // namespace sg
class CCGDropdownWidget;
class KVEShipCargoModel;
class KVLayer;

// A row of a cargo table; its parts are found again by tag when reused.
class KVCargoTableCell : public sg::extension::SGTableViewCell {
public:
    static KVCargoTableCell* create();
};

// The parts the cargo tables share (the ship's hold and stashes, the loot
// of a won fight): the header of resource, price, demand and legality with
// its column rules, the two sort buttons and the filter drop-down, and the
// row of one cargo line.
namespace cargotable {

constexpr int kControlPriority = -1024;
constexpr int kFilterMarkTag = 1;

struct Columns {
    // Column centres from the table's left edge.
    int priceX = 0;
    int demandX = 0;
    int legalX = 0;
    int nameWidth = 0;
    // The sort buttons carry their column (1 name, 3 price) as an SGInteger.
    sg::SGMenuItemSprite* sortName = nullptr;
    sg::SGMenuItemSprite* sortPrice = nullptr;
    sg::SGMenuItemSprite* filterButton = nullptr;
    CCGDropdownWidget* filterBox = nullptr;
    // The drop-down's choices: 1 all, 2 permit, 3 illegal (as their SGInteger).
    sg::SGMenuItemSprite* filterChoices[3] = {nullptr, nullptr, nullptr};
};

// How the header shares out a table's width. The hold's: the room left
// for the name column and the gaps leaves the resource heading out, and the
// legality heading stands a quarter gap right of the rule left of it. The
// loot's: the room is what all four headings leave, and the legality
// heading stands where the columns put it.
enum class HeaderLayout { Hold, Loot };

// Builds the header over the table and its controls on the layer.
Columns buildColumns(KVLayer* layer, sg::SGPoint tablePosition, sg::SGSize tableSize, int rowHeight,
                     sg::SEL_MenuHandler onSort, sg::SEL_MenuHandler openFilter, sg::SEL_MenuHandler chooseFilter,
                     HeaderLayout layout);
// Lays the message of an empty table on one line, centred on the table.
void placeEmptyLabel(sg::SGLabelBMFont* label, sg::SGPoint tablePosition, sg::SGSize tableSize);
// The mark on the filter button while a filter other than "all" holds.
void showFilterMark(const Columns& columns, bool on);
// A sort button click: the sorting column's button turns its order over,
// the other column sorts ascending; the frames follow. Any other column
// keeps the sort. Returns the sort kind (1/2 name, 3/4 price).
int toggleSort(const Columns& columns, int sortKind, int column);

// Fills a cell with a cargo line: backgrounds, icon, faction banner (shown
// for resources above 17), name, units, prices, demand zones, legality value
// and icon. A cell filled before keeps its children and shows the new row
// through them. The name is given so that an unknown resource can be called
// so.
void fillCargoRow(KVLayer* layer, sg::SGNode* cell, const Columns& columns, int rowWidth, int rowHeight,
                  const KVEShipCargoModel* row, bool selected, const std::string& name);
// "1 Unit" or "N Units"; lower case "1 unit" (0 too) or "N units".
std::string unitsText(int units, bool capital);
// A row's quantity slider moved: the units it now picks, written on the
// units label and, worth the resource's base price each, on the value label
// through valueFormat (one %s for the money); -1, and nothing written,
// without a slider or a row.
int followQuantitySlider(sg::SGObject* sender, const KVEShipCargoModel* row, sg::SGLabelBMFont* unitsLabel,
                         sg::SGLabelBMFont* valueLabel, const char* valueFormat);
// The icon of a line's legality: illegal below 5, permit-restricted with a
// permit, else legal.
const char* legalityIcon(const KVEShipCargoModel* row);

}  // namespace cargotable
