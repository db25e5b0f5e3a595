/*
 * Lists cargo in a table with a detail panel, either from the ship's hold or from stashes left in
 * zones. Both modes end in the same array of ship cargo rows, where a negative cargo type marks a
 * stash heading and other values mark a parcel. Changing the mode, filter or sort sets a field and
 * calls rebuildList(), which reads the database again, filters, and reloads the table. Tapping a
 * heading plots a course, while tapping a parcel opens the panel, from which units can be dumped.
 * A dump writes to the database first and then rebuilds the list from it.
 */
#include "status/KVStatusCargoList.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Stash.h"
#include "db/gamedb/Zones.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVCargoOrder.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEStashCargoModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRankTitles.h"
#include "rules/KVResources.h"
#include "rules/KVZoneTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusDataList.h"
#include "status/KVStatusMain.h"
#include "status/KVStatusMissionItemList.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVELinearLayer.h"

namespace {

// The slider, the dump button and the panel's scroll view share this one touch priority, so they
// have to be changed together.
constexpr int kCargoControlPriority = cargotable::kControlPriority;
constexpr const char* kCargoTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kCargoStashFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kCargoYellowFont = "fonts/font_kv2_yellow.fnt";
constexpr const char* kCargoWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kCargoBlueFont = "fonts/kv2_body_small_blue.fnt";
// A stash without a zone has no distance: it is listed after every stash
// that has one.
constexpr int kCargoNoDistance = INT_MAX;

// A stash row with the jumps of its zone, for the stash list's order.
struct CargoStashEntry {
    KVEStashCargoModel* row;
    KVEMapZoneModel* zone;
    int jumps;
};

}  // namespace

// Gives the HUD a function that builds this screen, so it has to run before the HUD is asked for a
// cargo list. Only a list opened from the galactic map gets the overlay as its pick target, which
// plotStashRoute() uses later. If creation fails, the maker returns null.
void KVStatusCargoList::registerMaker()
{
    KVRegionMapHudEverywhere::setCargoListMaker(
        [](KVRegionMap* map, bool galacticMap, KVMapOverlayDelegate* overlay) -> sg::SGNode* {
            KVStatusCargoList* list = KVStatusCargoList::create(map);
            if (list != nullptr && galacticMap) {
                list->setPickTarget(overlay);
            }
            return list;
        });
}

KVStatusCargoList* KVStatusCargoList::create(KVRegionMap* host)
{
    auto* screen = new KVStatusCargoList();
    if (!screen->init(0, host)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// These three arrays are the ones the class holds a reference to. The table, labels and panel
// parts belong to the node tree and are not released here.
KVStatusCargoList::~KVStatusCargoList()
{
    SG_SAFE_RELEASE(cargoRows);
    SG_SAFE_RELEASE(resources);
    SG_SAFE_RELEASE(stashZones);
}

void KVStatusCargoList::setResources(sg::SGArray* list) { statustabs::keepArray(resources, list); }

void KVStatusCargoList::setStashZones(sg::SGArray* list) { statustabs::keepArray(stashZones, list); }

void KVStatusCargoList::setCargoRows(sg::SGArray* list) { statustabs::keepArray(cargoRows, list); }

// Returns -1 when there is no map, no ship figure or no ship on it. The callers pass the result
// straight on as the ship id of a cargo read.
int KVStatusCargoList::activeShipId()
{
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
}

int KVStatusCargoList::currentQuadrantId()
{
    KVEMapQuadrantModel* quadrant = regionMap != nullptr ? regionMap->getCurrentQuadrant() : nullptr;
    return quadrant != nullptr ? quadrant->getId() : 0;
}

bool KVStatusCargoList::combatPending() { return statustabs::combatPending(regionMap); }

// The title is stored nowhere but in its label, so it is read back from there; without the label
// the result is an empty string.
std::string KVStatusCargoList::getTitle()
{
    auto* title = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kTitleTag));
    return title != nullptr ? std::string(title->getString()) : std::string();
}

void KVStatusCargoList::setTitle(const char* text)
{
    if (auto* title = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kTitleTag))) {
        title->setString(text);
    }
}

// ---- Building ----

bool KVStatusCargoList::init(int, KVRegionMap* host)
{
    if (!initOnMap(host)) {
        return false;
    }
    // The rows and their count are set to empty before the table exists, so a table that asks
    // early is told there are none.
    setCargoRows(sg::SGArray::create());
    rowCount = 0;

    // The two shares add up to one, so a change to the first number has to be made in the second
    // as well.
    const statustabs::TableLayout layout = statustabs::layoutTableWindow(this, 0.7f, 1.0f - 0.7f);
    tablePosition = layout.tablePosition;
    tableSize = layout.tableSize;
    detailSize = layout.detailSize;
    detailPosition = layout.detailPosition;
    windowSize = layout.windowSize;
    // Starts with a blank text; rebuildList() puts in the message that fits and shows or hides the
    // label.
    emptyLabel = statustabs::addEmptyLabel(this, layout, " ");
    rowWidth = static_cast<int>(tableSize.width);
    rowHeight = kRowHeight;
    tableView = statustabs::addTableWindow(this, layout, this, this, kHoldTitle, tableOffsetY);
    if (tableView == nullptr) {
        return false;
    }

    hud = statustabs::addChrome(this, host, menu_selector(KVStatusCargoList::onShipStatus), kitAction(KitAction::Back),
                              kitAction(KitAction::ReturnToOrbit));
    statustabs::addTabBar(this, menu_selector(KVStatusCargoList::showCargoHold),
                          menu_selector(KVStatusCargoList::onRecordsTab),
                          menu_selector(KVStatusCargoList::onMissionTab),
                          menu_selector(KVStatusCargoList::showStashLocations));
    // Has to come before the first rebuildList(), which sets the filter mark in these columns and
    // loads rows that are laid out by them.
    columns = cargotable::buildColumns(this, tablePosition, tableSize, rowHeight,
                                       menu_selector(KVStatusCargoList::onSortButton),
                                       menu_selector(KVStatusCargoList::showFilterDropdown),
                                       menu_selector(KVStatusCargoList::chooseFilter),
                                       cargotable::HeaderLayout::Hold);
    // Filter 1 counts as no filter: rebuildList() shows the filter mark for other values.
    filterType = 1;
    rebuildList();
    return true;
}

// ---- Filters and sorting ----

void KVStatusCargoList::showFilterDropdown(sg::SGObject*)
{
    if (columns.filterBox != nullptr) {
        columns.filterBox->setVisible(true);
    }
}

void KVStatusCargoList::chooseFilter(sg::SGObject* sender)
{
    // The box closes first, so it also goes away when the sender carries no number. In that case
    // the old filter stays and the list is not read again.
    if (columns.filterBox != nullptr) {
        columns.filterBox->setVisible(false);
    }
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value == nullptr) {
        return;
    }
    filterType = value->getValue();
    rebuildList();
}

// toggleSort() works out the new sort type from the present one and the tapped column. In stash
// mode the type still changes, but the rows keep their order by stash, and the new sorting shows
// once the hold is listed.
void KVStatusCargoList::sortBy(int column)
{
    sortType = cargotable::toggleSort(columns, sortType, column);
    rebuildList();
}

void KVStatusCargoList::onSortButton(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value != nullptr) {
        sortBy(value->getValue());
    }
}

// ---- The list ----

KVEShipCargoModel* KVStatusCargoList::rowAt(int index) const
{
    // selectedRow is -1 when nothing is selected, so callers may pass it in unchecked and get
    // null. The sign is tested before the index is turned into an unsigned number.
    if (index < 0 || cargoRows == nullptr || static_cast<unsigned>(index) >= cargoRows->count()) {
        return nullptr;
    }
    return dynamic_cast<KVEShipCargoModel*>(cargoRows->objectAtIndex(static_cast<unsigned>(index)));
}

KVEResourcesByResourceModel* KVStatusCargoList::resourceOf(int resourceId) const
{
    // Resource ids start at 1 and the array at 0, so id 7 is looked up at index 6. The id is
    // compared again below, so a gap or another order in the array gives null rather than the
    // wrong resource.
    const int index = resourceId - 1;
    if (resources == nullptr || index < 0 || static_cast<unsigned>(index) >= resources->count()) {
        return nullptr;
    }
    auto* resource = dynamic_cast<KVEResourcesByResourceModel*>(resources->objectAtIndex(static_cast<unsigned>(index)));
    return resource != nullptr && resource->getId() == resourceId ? resource : nullptr;
}

// Puts the rows from the database into the list as they are, without copies. Stash rows are of
// another type and have to be converted, which collectStashes() does.
void KVStatusCargoList::collectHold(sg::SGArray* into)
{
    sg::SGArray* read = gamedb::readShipCargos(*getGameDb(), activeShipId());
    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        if (auto* row = dynamic_cast<KVEShipCargoModel*>(read->objectAtIndex(i))) {
            into->addObject(row);
        }
    }
}

// Works in two passes: the first gives each parcel its zone and distance, then, after sorting, the
// second writes a heading wherever the zone changes and the parcels below it. The zones used for
// headings are kept at the end, because fillCell() and plotStashRoute() need them.
void KVStatusCargoList::collectStashes(sg::SGArray* into)
{
    CCGGameDb* db = getGameDb();
    const int here = currentQuadrantId();
    sg::SGArray* read = gamedb::readStashCargos(*db);
    std::vector<CargoStashEntry> entries;
    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        auto* row = dynamic_cast<KVEStashCargoModel*>(read->objectAtIndex(i));
        if (row == nullptr) {
            continue;
        }
        CargoStashEntry entry{row, nullptr, kCargoNoDistance};
        if (row->getMapZoneId() != -1) {
            KVEMapZoneModel* zone = gamedb::readMapZone(*db, row->getMapZoneId());
            if (zone != nullptr && zone->getId() != -1) {
                entry.zone = zone;
                const int quadrant = zone->getQuadId();
                // Zones in the current quadrant skip the distance lookup and start from a route of
                // 0. The result is held at zero or more, since -1 in a heading means that no
                // course can be plotted.
                const int route = quadrant == here ? 0 : gamedb::readMapRouteDistance(*db, quadrant, here);
                entry.jumps = std::max(gamedb::routeJumps(route), 0);
            }
        }
        entries.push_back(entry);
    }
    // Nearest stashes come first. The zone id settles ties, so parcels of one zone stay together:
    // with zones 9 and 4 both two jumps away, all of 4 comes before all of 9. Without that they
    // could mix, and a zone would get several headings. The stable sort keeps the read order
    // within a zone.
    std::stable_sort(entries.begin(), entries.end(), [](const CargoStashEntry& a, const CargoStashEntry& b) {
        if (a.jumps != b.jumps) {
            return a.jumps < b.jumps;
        }
        return a.row->getMapZoneId() < b.row->getMapZoneId();
    });
    sg::SGArray* zones = sg::SGArray::create();
    int previousZone = -1;
    // previousZone starts at -1, which is also a value a parcel can carry for its zone, so a
    // separate flag makes sure the first group gets its heading.
    bool first = true;
    for (const CargoStashEntry& entry : entries) {
        const int zoneId = entry.row->getMapZoneId();
        if (first || zoneId != previousZone) {
            first = false;
            previousZone = zoneId;
            KVEMapZoneModel* zone = entry.zone;
            if (zone == nullptr) {
                // A stash whose zone is gone still heads its own parcels.
                zone = KVEMapZoneModel::create();
                zone->setId(zoneId);
                zone->setName("an unknown place");
                zone->setQuadName("an unknown");
                zone->setQuadId(0);
            }
            // The zone has to be added before its heading is numbered. The first heading then gets
            // type -1 and the second -2, and heading -2 finds its zone at index 1.
            zones->addObject(zone);
            KVEShipCargoModel* heading = KVEShipCargoModel::create();
            heading->setCargoTypeId(-static_cast<int>(zones->count()));
            heading->setCargoCount(0);
            // In stash mode this field carries the zone id, not a ship's. plotStashRoute() uses it
            // as the target and dumpCargo() reads the stash by it.
            heading->setGameShipId(zoneId);
            // -1: no place to plot a course to.
            heading->setCargoCost(entry.zone != nullptr ? entry.jumps : -1);
            into->addObject(heading);
        }
        // The parcel is copied into a ship cargo model so both modes share one row type. It keeps
        // the id of its stash record, by which dumpCargo() finds that record again.
        KVEShipCargoModel* copy = KVEShipCargoModel::create();
        copy->setId(entry.row->getId());
        copy->setGameShipId(zoneId);
        copy->setCargoTypeId(entry.row->getCargoTypeId());
        copy->setCargoFactionId(entry.row->getCargoFactionId());
        copy->setCargoCount(entry.row->getCargoCount());
        copy->setCargoCost(entry.row->getCargoCost());
        copy->setLegal(entry.row->getLegal());
        copy->setPermit(entry.row->getPermit());
        into->addObject(copy);
    }
    setStashZones(zones);
}

// Builds everything shown from the database, so it is the one call needed after a change of mode,
// filter, sort or cargo. The panel is closed first because its labels and unit count belong to a
// row that may be gone afterwards.
void KVStatusCargoList::rebuildList()
{
    closeCargoDetail();
    if (sortType == -1) {
        // -1 means that no sort has been chosen yet; type 3 is then used.
        sortType = 3;
    }
    cargotable::showFilterMark(columns, filterType != 1);
    // The resources have to be loaded before the filter runs, since the filter looks them up
    // through resourceOf().
    setResources(gamedb::readResourcesByResources(*getGameDb(), -1));
    setStashZones(sg::SGArray::create());
    sg::SGArray* collected = sg::SGArray::create();
    if (listMode == kHoldMode) {
        collectHold(collected);
    } else {
        collectStashes(collected);
    }
    // The count before filtering is kept to tell two empty lists apart. With 4 rows collected and
    // none shown, the text blames the filter; with 0 collected, it says that the hold or the
    // stashes are empty.
    const unsigned n = collected->count();
    std::vector<KVEShipCargoModel*> shown =
        listedCargoRows(collected, filterType, [this](int resourceId) { return resourceOf(resourceId); });
    // Only the hold is sorted by column. Doing so with stashes would pull parcels away from their
    // headings.
    if (listMode == kHoldMode) {
        sortCargoRows(shown, sortType);
    }
    // The rows and the count have to be replaced together and before reloadData(), because the
    // table asks for both while it reloads.
    setCargoRows(cargoRowArray(shown));
    rowCount = static_cast<int>(shown.size());
    if (tableView != nullptr) {
        tableView->reloadData();
        // Read after the reload, when the container has its position for the new number of rows.
        tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    }
    if (emptyLabel != nullptr) {
        if (rowCount == 0) {
            emptyLabel->setString(n > 0                   ? "There are no resources under this filter setting."
                                  : listMode == kHoldMode ? "The cargo hold is empty."
                                                          : "Captain, we have no cargo units hidden in wilderness "
                                                            "zones at this time.");
            emptyLabel->setVisible(true);
        } else {
            emptyLabel->setVisible(false);
        }
    }
}

// ---- The table ----

sg::SGSize KVStatusCargoList::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(rowWidth), static_cast<float>(rowHeight));
}

unsigned int KVStatusCargoList::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned int>(rowCount);
}

sg::extension::SGTableViewCell* KVStatusCargoList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                    unsigned int idx)
{
    // Cells are reused whatever kind of row they showed, parcel or heading, because fillCell()
    // empties them first.
    auto* cell = dynamic_cast<KVStatusCargoListCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVStatusCargoListCell::create();
    }
    fillCell(cell, static_cast<int>(idx), rowAt(static_cast<int>(idx)));
    return cell;
}

void KVStatusCargoList::fillCell(sg::extension::SGTableViewCell* cell, int index, KVEShipCargoModel* row)
{
    // A reused row is built again from nothing, so it shows nothing of the
    // row it showed before.
    cell->removeAllChildrenWithCleanup(true);
    if (row == nullptr) {
        return;
    }
    const int id = row->getCargoTypeId();
    const int h = rowHeight;
    // Zero and above is a parcel and takes the shared row layout. A resource that cannot be found
    // is still listed, with its number as the name, so its units do not vanish from view.
    if (id >= 0) {
        cargotable::fillCargoRow(this, cell, columns, rowWidth, h, row, index == selectedRow,
                                 resourceOf(id) != nullptr ? std::string(resourceName(id))
                                                           : panelText("Unknown cargo (%d)", id));
        if (sg::SGLabelBMFont* law = createLabel(panelText("[%d]", row->getLegal()).c_str(), 0, 209, kCargoBlueFont)) {
            law->setAnchorPoint(sg::SGPoint(0.5f, 0));
            law->setPosition(sg::SGPoint(static_cast<float>(columns.legalX - 100), static_cast<float>(h / 2 - 10)));
            cell->addChild(law, 3, 209);
        }
        return;
    }
    // A stash's heading: its place, how far it is, and the waypoint.
    if (auto* gold = createGoldRowBackground(rowWidth, h + 10, true)) {
        cell->addChild(gold, 0, 9990);
    }
    // Skips a part that could not be created, so a missing picture or font costs that part and not
    // the row.
    const auto addPart = [cell](sg::SGNode* part, sg::SGPoint at, sg::SGPoint anchor, int tag) {
        if (part != nullptr) {
            part->setAnchorPoint(anchor);
            part->setPosition(at);
            cell->addChild(part, 3, tag);
        }
    };
    addPart(sg::SGSprite::createWithSpriteFrameName("icon_resource_stash.png"), sg::SGPoint(2, static_cast<float>(h / 2)),
            sg::SGPoint(0, 0.5f), 124);
    // The type is negative here, so k is at least 1 and k - 1 cannot wrap around. If the zone is
    // missing, the heading is drawn with empty names.
    const unsigned k = static_cast<unsigned>(-id);
    auto* zone = stashZones != nullptr && k <= stashZones->count()
                     ? dynamic_cast<KVEMapZoneModel*>(stashZones->objectAtIndex(k - 1))
                     : nullptr;
    addPart(createLabel(panelText("%d. Stash at %s in %s Quadrant", -id, zone != nullptr ? zone->getName().c_str() : "",
                                  zone != nullptr ? zone->getQuadName().c_str() : "")
                            .c_str(),
                        0, 401, kCargoStashFont),
            sg::SGPoint(70, 32), sg::SGPoint(0, 0), 401);
    // A heading's cost field holds jumps, not money: -1 gives the hint for an unknown place, 0 the
    // local quadrant, and 3 reads as "3 jumps away".
    const std::string hint = row->getCargoCost() < 0    ? std::string(kUnknownStashHint)
                             : row->getCargoCost() == 0 ? std::string("Click to plot course in local quadrant")
                                                        : panelText("Click to plot course %d jumps away",
                                                                    row->getCargoCost());
    addPart(createLabel(hint.c_str(), 0, 203, kCargoYellowFont), sg::SGPoint(72, 9), sg::SGPoint(0, 0), 203);
    addPart(sg::SGSprite::createWithSpriteFrameName(cargotable::legalityIcon(row)),
            sg::SGPoint(static_cast<float>(columns.legalX - 9), static_cast<float>(h / 2)), sg::SGPoint(0.5f, 0.5f),
            300);
}

void KVStatusCargoList::tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    KVEShipCargoModel* row = rowAt(index);
    if (row == nullptr) {
        return;
    }
    // A heading acts at once and leaves the selection and the open panel as they are.
    if (row->getCargoTypeId() < 0) {
        plotStashRoute(row);
        return;
    }
    // A second tap on the selected parcel closes the panel and clears the selection; a tap on
    // another one moves both to it.
    if (index == selectedRow) {
        closeCargoDetail();
        selectedRow = -1;
        playSoundEffect(1, false);
    } else {
        selectedRow = index;
        playSoundEffect(20, false);
        showCargoDetail(index);
    }
    // The highlight is drawn in fillCell(), so the rows have to be loaded again to show it.
    // Keeping the offset stops the list from jumping away under the finger.
    statustabs::reloadKeepingOffset(table, tableOffsetY);
}

void KVStatusCargoList::plotStashRoute(KVEShipCargoModel* row)
{
    // The result counts the quadrants on the route, with the starting one included. So 1 is the
    // local quadrant, 4 is reported as 3 jumps, and anything below 1 means there is no route.
    const int quadrants = statuscourse::plotToZone(regionMap, row->getGameShipId());
    if (quadrants < 1) {
        showNotice(kNoStashRoute);
        return;
    }
    showNotice(quadrants == 1 ? std::string("Plotted Route to Stash in local Quadrant.")
                              : panelText("Plotted Route to Stash %d Jumps Away", quadrants - 1));
    const unsigned k = static_cast<unsigned>(-row->getCargoTypeId());
    // The route is plotted in any case. Moving the view to the stash's quadrant is extra and needs
    // pick mode 1, a target and a heading number within the kept zones.
    if (pickMode == 1 && pickTarget != nullptr && stashZones != nullptr && k >= 1 && k <= stashZones->count()) {
        if (auto* zone = dynamic_cast<KVEMapZoneModel*>(stashZones->objectAtIndex(k - 1))) {
            statuscourse::focusQuadrant(pickTarget, zone->getQuadId());
        }
    }
}

// ---- Detail panel ----

void KVStatusCargoList::closeCargoDetail()
{
    // Empties the panel but leaves selectedRow alone, so callers that drop the selection have to
    // reset it themselves.
    if (detailContent != nullptr) {
        detailContent->removeAllChildrenWithCleanup(true);
    }
    // Both labels sat inside the panel and may have been destroyed with it, so the pointers are
    // cleared before a slider event could use them. With a count of 0, dumpCargo() refuses to act.
    dumpUnitsLabel = nullptr;
    dumpValueLabel = nullptr;
    dumpCount = 0;
}

// Stacks the texts and controls for one parcel from top to bottom and then places the stack in a
// scroll view. Headings and invalid indexes leave the panel empty, as it has already been cleared.
void KVStatusCargoList::showCargoDetail(int index)
{
    closeCargoDetail();
    KVEShipCargoModel* row = rowAt(index);
    if (row == nullptr || row->getCargoTypeId() < 0) {
        return;
    }
    const float w = detailSize.width;
    KVELinearLayer* layout = KVELinearLayer::create();
    const auto text = [this, w, layout](const std::string& s, const char* font) {
        if (sg::SGLabelBMFont* l = createLabel(s.c_str(), w, -1, font)) {
            layout->addNode(l);
        }
    };
    const int id = row->getCargoTypeId();
    KVEResourcesByResourceModel* resource = resourceOf(id);
    if (resource == nullptr) {
        // Cargo whose resource the game no longer knows: named as unknown,
        // and nothing to value or dump.
        text(panelText("Unknown cargo (%d)", id), kCargoTitleFont);
        text("The records hold nothing about this cargo, Captain.", kCargoBlueFont);
    } else {
        text(resourceName(id), kCargoTitleFont);
        if (sg::SGNode* legality = createCaptionValueRow("Legality:", panelText("%d", row->getLegal()).c_str(), w, -1,
                                                         0)) {
            layout->addNode(legality);
        }
        if (row->getPermit() > 0) {
            if (sg::SGNode* permit = createCaptionValueRow(
                    "Permit:", panelText("%s's (Rank %d)", traderRankTitle(row->getPermit()), row->getPermit()).c_str(),
                    w, -1, 0)) {
                layout->addNode(permit);
            }
            text("If we lack the required permit, we will need to seek out a Black Market or Indie world.",
                 kCargoBlueFont);
        }
        if (row->getLegal() <= 5) {
            text(panelText("Unless we can find a world with Trade Law %d or lower, we will need to seek out a Black "
                           "Market.",
                           row->getLegal()),
                 kCargoBlueFont);
        }
        if (sg::SGNode* demand =
                createTextBlock(cargoDemandText(resource, id).c_str(), w, -1, kCargoWhiteFont, 1, "icon_prop_trade.png")) {
            layout->addNode(demand);
        }
        // Built only for a known resource, as the value shown needs its base price. dumpCargo()
        // makes the same check again before it acts.
        buildDumpBox(layout, row);
        if (sg::SGNode* description = createTextBlock(resourceDescription(id), w, -1, kCargoWhiteFont, 2, "")) {
            layout->addNode(description);
        }
        // Lists the ranks whose permit is high enough for this cargo. With a required permit of 3,
        // ranks with permits 3 and 5 are shown and one with 2 is passed over.
        if (row->getPermit() > 0) {
            sg::SGArray* ranks = gamedb::readCharacterRanks(*getGameDb());
            for (unsigned i = 0; ranks != nullptr && i < ranks->count(); ++i) {
                auto* rank = dynamic_cast<KVECharacterRankModel*>(ranks->objectAtIndex(i));
                if (rank == nullptr || rank->getPermit() < row->getPermit()) {
                    continue;
                }
                const std::string line = panelText("%s %s (Rank %d)", factionShortName(rank->getFactionId()),
                                                   traderRankTitle(rank->getPermit()), rank->getPermit());
                if (sg::SGNode* block = createTextBlock(line.c_str(), w, -1, kCargoWhiteFont, 1,
                                                        "icon_prop_icon_contact_permit.png")) {
                    layout->addNode(block);
                }
            }
        }
    }
    const sg::SGSize view(w + 50, detailSize.height - 30);
    placeStackInScrollView(detailContent, layout, detailPosition, view, static_cast<float>(layerWidth),
                           kCargoControlPriority);
}

void KVStatusCargoList::buildDumpBox(sg::SGNode* layout, KVEShipCargoModel* row)
{
    // The cast is unchecked, so the caller has to pass a KVELinearLayer, as showCargoDetail()
    // does.
    auto* linear = static_cast<KVELinearLayer*>(layout);
    const float w = detailSize.width;
    const int count = std::max(row->getCargoCount(), 0);
    // The order starts at the whole parcel, so pressing the button without moving the slider dumps
    // all of it. A negative count from the record is treated as 0.
    dumpCount = count;
    sg::SGNode* controls = sg::SGNode::create();
    controls->setContentSize(sg::SGSize(w, 96));
    if (sg::extension::SGControlSlider* slider = createSlider(count, 0, 0, count, count, kSliderTag)) {
        slider->setPosition(sg::SGPoint(w / 2, 40));
        slider->setTouchPriority(kCargoControlPriority);
        slider->addTargetWithActionForControlEvents(this, sgcontrol_selector(KVStatusCargoList::onDumpSliderChanged),
                                                    sg::extension::kSGControlEventValueChanged);
        controls->addChild(slider, 1, kSliderTag);
    }
    // Kept as a member, like the value label below, so that the slider's handler can update both
    // without building the panel again.
    dumpUnitsLabel = createLabel(cargotable::unitsText(dumpCount, true).c_str(), 0, 100, kCargoYellowFont);
    if (dumpUnitsLabel != nullptr) {
        dumpUnitsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
        dumpUnitsLabel->setPosition(sg::SGPoint(w / 2, 0));
        controls->addChild(dumpUnitsLabel);
    }
    if (sg::SGLabelBMFont* title =
            createLabel(listMode == kStashMode ? "DUMP STASHED CARGO?" : "DUMP CARGO?", 0, 100, kCargoTitleFont)) {
        title->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        title->setPosition(sg::SGPoint(w / 2, 81));
        controls->addChild(title);
    }
    linear->addNode(controls);
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        linear->addNode(spacer);
    }
    if (auto* tray = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_stash_putget_holder.png",
                                                                             sg::SGRect(125, 25, 5, 10))) {
        tray->setContentSize(sg::SGSize(w + 20, tray->getContentSize().height));
        // Values the units at the resource's base price, not at what was paid for them: 12 units
        // with a base price of 50 show as 600.
        dumpValueLabel = createLabel(formatMoney(dumpCount * resourceBasePrice(row->getCargoTypeId())), 0, 100,
                                     kCargoYellowFont);
        if (dumpValueLabel != nullptr) {
            dumpValueLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
            dumpValueLabel->setPosition(sg::SGPoint(w + 20 - 168, 34));
            tray->addChild(dumpValueLabel);
        }
        if (sg::SGMenuItemSprite* button =
                createButtonWithHover("btn_dump", this, menu_selector(KVStatusCargoList::dumpCargo), this, "Dump Cargo",
                                      "Venting this cargo out the airlock will make it disappear permanently", "")) {
            sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
            menu->alignItemsHorizontallyWithPadding(15);
            menu->setTouchPriority(kCargoControlPriority);
            menu->setPosition(sg::SGPoint(w - 57, 30));
            tray->addChild(menu);
        }
        linear->addNode(tray);
    }
}

void KVStatusCargoList::onDumpSliderChanged(sg::SGObject* sender, unsigned int)
{
    // The helper updates both labels and returns the chosen units. A negative result leaves the
    // last order standing.
    const int units =
        cargotable::followQuantitySlider(sender, rowAt(selectedRow), dumpUnitsLabel, dumpValueLabel, "%s");
    if (units >= 0) {
        dumpCount = units;
    }
}

// Checks the order, reads the parcel again from the database, writes what is left, and then brings
// the ship's tally, the list and the footer into line. Apart from an invalid row, each early exit
// shows a notice.
void KVStatusCargoList::dumpCargo(sg::SGObject*)
{
    KVEShipCargoModel* row = rowAt(selectedRow);
    if (row == nullptr || row->getCargoTypeId() < 0 || resourceOf(row->getCargoTypeId()) == nullptr) {
        return;
    }
    if (dumpCount <= 0) {
        showNotice(kNoDumpOrders);
        return;
    }
    CCGGameDb* db = getGameDb();
    // What the hold or the stash holds now, not what the panel was built
    // with: the units dumped never exceed it.
    int held = -1;
    int cost = 0;
    KVEStashCargoModel* stashed = nullptr;
    KVEShipCargoModel* carried = nullptr;
    if (listMode == kStashMode) {
        // The row's ship id field holds the zone id in stash mode, so this reads just that zone's
        // parcels. The right one is then picked by its record id.
        sg::SGArray* now = gamedb::readStashCargos(*db, row->getGameShipId());
        for (unsigned i = 0; now != nullptr && i < now->count() && stashed == nullptr; ++i) {
            auto* candidate = dynamic_cast<KVEStashCargoModel*>(now->objectAtIndex(i));
            if (candidate != nullptr && candidate->getId() == row->getId()) {
                stashed = candidate;
                held = candidate->getCargoCount();
                cost = candidate->getCargoCost();
            }
        }
    } else {
        sg::SGArray* now = gamedb::readShipCargos(*db, activeShipId());
        for (unsigned i = 0; now != nullptr && i < now->count() && carried == nullptr; ++i) {
            auto* candidate = dynamic_cast<KVEShipCargoModel*>(now->objectAtIndex(i));
            if (candidate != nullptr && candidate->getId() == row->getId()) {
                carried = candidate;
                held = candidate->getCargoCount();
                cost = candidate->getCargoCost();
            }
        }
    }
    // Covers both a parcel that was not found, where held is still -1, and one with no units left.
    // The list is rebuilt so the stale row goes away. Past this point held is above zero, so the
    // divisions below are sound.
    if (held <= 0) {
        showNotice(kCargoGone);
        closeCargoDetail();
        selectedRow = -1;
        rebuildList();
        return;
    }
    // An order of 12 with 10 units held dumps 10 and leaves 0, which deletes the record instead of
    // storing an empty one.
    const int units = std::min(dumpCount, held);
    const int left = held - units;
    {
        // The savepoint has its own block, so the write is released before the tally changes and
        // the list is read again.
        KVESavepoint savepoint(*db->getDb(), "status_dump_cargo");
        if (stashed != nullptr) {
            if (left == 0) {
                gamedb::deleteStashCargo(*db, stashed->getId());
            } else {
                // For stashes the unit cost is a whole number. With 10 units that cost 105, it is
                // 10, so 4 units left are stored at a cost of 40.
                const int unitCost = cost / held;
                stashed->setCargoCount(left);
                stashed->setCargoCost(left * unitCost);
                gamedb::updateStashCargo(*db, stashed);
            }
        } else {
            if (left == 0) {
                gamedb::deleteShipCargo(*db, carried->getId());
            } else {
                // For the hold the unit cost keeps its fraction, and only the total is cut to a
                // whole number. The same 10 units at 105 give 10.5 each, so 4 units left are
                // stored at 42.
                const float unitCost = static_cast<float>(cost) / static_cast<float>(held);
                carried->setCargoCount(left);
                carried->setCargoCost(static_cast<int>(static_cast<float>(left) * unitCost));
                gamedb::updateShipCargo(*db, carried);
            }
        }
        savepoint.release();
    }
    // Only cargo from the hold changes the ship's tally. It goes down by the units really dumped,
    // which may be fewer than ordered.
    if (stashed == nullptr) {
        if (KVMapShipSprite* figure = regionMap->getShipFigure()) {
            figure->addToTally(-units);
        }
    }
    // The selection is cleared before the rebuild, because the old index may point to another row
    // or past the end once the parcel has shrunk or gone.
    closeCargoDetail();
    selectedRow = -1;
    rebuildList();
    refreshCreditTray();
}

// Builds the footer again with the present money, or with 0 when there is no game data. It has to
// run after the tally was changed to show the new number of units.
void KVStatusCargoList::refreshCreditTray()
{
    // The footer's own tray shows the money and the hold's units.
    if (hud != nullptr) {
        KV2GameDataModel* data = getGameData();
        hud->buildFooter(KVRegionMapHudEverywhere::kHostPops, data != nullptr ? data->getMoney() : 0);
    }
}

// ---- The tab bar and keys ----

void KVStatusCargoList::showCargoHold(sg::SGObject*)
{
    // The mode has to be set before the rebuild, which picks its source and its empty text by it.
    listMode = kHoldMode;
    rebuildList();
    setTitle(kHoldTitle);
}

void KVStatusCargoList::showStashLocations(sg::SGObject*)
{
    listMode = kStashMode;
    rebuildList();
    setTitle(kStashTitle);
}

void KVStatusCargoList::onRecordsTab(sg::SGObject*)
{
    // Input is switched off before the swap, so further taps do not start a second one.
    setInputEnabled(false);
    statustabs::replaceWith(this, KVStatusDataList::create(regionMap), "intel records screen");
}

void KVStatusCargoList::onMissionTab(sg::SGObject*)
{
    setInputEnabled(false);
    statustabs::replaceWith(this, KVStatusMissionItemList::create(regionMap), "mission cargo screen");
}

void KVStatusCargoList::keyDown(int keyCode)
{
    // The key is first offered to the table for scrolling and then looked up as an action, so both
    // steps see each key.
    scrollByKey(keyCode, tableView, tableOffsetY, -1);
    switch (actionOfKey(keyCode)) {
    // The action that stands for the cargo list closes it when it is already open.
    case statustabs::kCargoListAction: statustabs::popGroup(this); break;
    case statustabs::kShipStatusAction: onShipStatus(this); break;
    case statustabs::kJumpToMapAction:
        // The jump back to the map is ignored, without a sound, while combat is pending. Otherwise
        // the scenes above stack level 1 are dropped in one go.
        if (!combatPending()) {
            playSoundEffect(1, false);
            sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
        }
        break;
    default: break;
    }
}

