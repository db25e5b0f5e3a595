/*
 * Lists the rumours known in the running game, with a galaxy-wide era entry where one applies, and
 * builds the detail and the course for a chosen row. refreshTable turns database records into
 * rows, finds and measures the place of each rumour, sorts the rows and hands over to the base
 * table. Cells, details and courses then go by row index through rowAt. A row keeps the id of its
 * place rather than the place itself, so placeOf looks it up again whenever it is needed. The
 * methods share the sort order, filters, pin and selection, and init must borrow the region map
 * before any of them reads the database.
 */
#include "status/KVStatusRumorList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GateNeighbours.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/QuadrantRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVMapOverlayDelegate.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionMapWorldModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVEGenericListItem.h"
#include "rules/KVEffectLines.h"
#include "rules/KVEraTexts.h"
#include "rules/KVRumorTexts.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusListRow.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "rules/KVTextFormat.h"

using sg::SGPoint;
using sg::SGSize;

namespace rumorlist {

constexpr const char* kPlaceFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kLineFont = "fonts/kv2_body_small_white.fnt";
// The key of the local filter in activeFilters; refreshTable tests only whether an entry is there,
// not its value.
constexpr int kLocalFilter = 2;
// The sort key of a place whose distance is not known: after every other.
constexpr int kUnknownJumps = 1 << 20;

// Fills up to three %s places. A pattern with fewer leaves the extra arguments unused, and a
// result longer than 599 characters is cut to fit the buffer. The pattern must be one of the
// code's own literals, since it is used as a printf format.
std::string fill(const char* pattern, const std::string& a, const std::string& b = "", const std::string& c = "")
{
    char text[600];
    std::snprintf(text, sizeof text, pattern, a.c_str(), b.c_str(), c.c_str());
    return text;
}

// Gives 0 both for a state that is not stored (null or id -1) and for a stored one whose status is
// 0. Where that difference matters, use stateExists.
int stateStatus(CCGGameDb* db, int stateType)
{
    KVEGameStateModel* state = db->readGameState(stateType);
    return state != nullptr && state->getId() != -1 ? state->getStateStatus() : 0;
}

// Tells whether the state is stored at all, whatever its status, by the same null and id -1 test
// as stateStatus.
bool stateExists(CCGGameDb* db, int stateType)
{
    KVEGameStateModel* state = db->readGameState(stateType);
    return state != nullptr && state->getId() != -1;
}

// The zone rumour types that happen out in the wilderness.
bool isWildernessRumor(int type) { return (type >= 10 && type <= 14) || type == 22; }

}  // namespace rumorlist

// The state keys and the default sort are set before init, because init already fills the table
// and refreshTable reads sortOrder there. A failed init deletes the list here, so the caller gets
// null and has nothing to release.
KVStatusRumorList* KVStatusRumorList::create(int hostKind, KVRegionMap* regionMap)
{
    auto* list = new KVStatusRumorList();
    list->pinStateKey = kPinKey;
    list->sortStateKey = kSortKey;
    list->filterStateKey1 = kFilterKey;
    list->sortOrder = kSortByType;
    if (!list->init(hostKind, regionMap)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// The order matters: the map is borrowed first because the later steps reach the database through
// it, the row size is set before the half table is laid out, and the rows are read last. Without a
// map or its database it returns false before any of this.
bool KVStatusRumorList::init(int hostKind, KVRegionMap* map)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    if (map == nullptr || map->getGameDb() == nullptr) {
        sg::SGLog("The rumour list needs a running game");
        return false;
    }
    borrowFrom(map, map->getStaticData());
    listWidth = kRowWidth;
    rowHeight = kRowHeight;
    initHalfTable(hostKind, kTitle, kEmptyText);
    setDropdownContents(createActionMenu(true), createLocalFilterMenu(), buildSortMenu());
    refreshTable(false, true);
    return true;
}

// Each button carries its sort id as its user object, since all four share one handler and differ
// in nothing else that it could read.
sg::SGNode* KVStatusRumorList::buildSortMenu()
{
    sg::SGArray* items = sg::SGArray::create();
    for (auto [id, image] : {std::pair{kSortByType, "btn_table9_sort_type"},
                             std::pair{kSortByDistance, "btn_table9_sort_distance"},
                             std::pair{kSortByName, "btn_table9_sort_name_az"},
                             std::pair{kSortByTime, "btn_table9_sort_time"}}) {
        sg::SGMenuItemSprite* item =
            createImageButton(image, this, kitAction(TableAction::SortOption), -1, true);
        // A button that could not be made is skipped, so its sort is missing from the menu while
        // the others still work.
        if (item == nullptr) {
            continue;
        }
        item->setUserObject(sg::SGInteger::create(id));
        items->addObject(item);
    }
    sg::SGMenu* menu = sg::SGMenu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(6.0f);
    menu->setTouchPriority(-1002);
    menu->setContentSize(SGSize(218.0f, 60.0f));
    return menu;
}

// ---- Rows ----

KVStatusListRow* KVStatusRumorList::rowAt(int index) const
{
    // An index out of range gives null, including the -1 that selectedIndex holds when nothing is
    // selected, so callers test the row and not the index.
    if (rows == nullptr || index < 0 || index >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    return dynamic_cast<KVStatusListRow*>(rows->objectAtIndex(static_cast<unsigned>(index)));
}

// Follows the place upwards: a zone leads to its planet, the planet to its region, and the region
// to its quadrant. A system rumour joins at the planet and a quadrant rumour at the region. Any
// missing link returns early with known still unset, though names found before that may already be
// filled in, so test known before using the ids.
KVStatusRumorList::Place KVStatusRumorList::placeOf(const KVStatusListRow* row)
{
    CCGGameDb* db = getGameDb();
    Place place;
    KVEMapPlanetModel* planet = nullptr;
    if (row->kind == kZoneRumor) {
        KVEMapZoneModel* zone = gamedb::readMapZone(*db, row->sourceIndex);
        if (zone == nullptr || zone->getId() == -1) {
            return place;
        }
        place.name = zone->getName();
        planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
    } else if (row->kind == kSystemRumor) {
        planet = gamedb::readMapPlanetById(*db, row->sourceIndex);
    }
    // For a quadrant rumour sourceIndex is already the region id, not the quadrant's id; for the
    // other two kinds the planet's region replaces it below.
    int regionId = row->sourceIndex;
    if (row->kind == kZoneRumor || row->kind == kSystemRumor) {
        if (planet == nullptr || planet->getId() == -1) {
            return place;
        }
        place.systemName = planet->getName();
        place.worldId = planet->getWorldId();
        // The planet supplies both the world id, used for courses and distances, and the region
        // that leads to the quadrant.
        regionId = planet->getRegionId();
    } else if (row->kind != kQuadrantRumor) {
        // Other kinds, such as the era entry, have no place at all.
        return place;
    }
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*db, regionId);
    if (quadrant == nullptr || quadrant->getId() == -1) {
        return place;
    }
    // Set only here, once the whole chain has been resolved.
    place.known = true;
    place.quadrantId = quadrant->getId();
    place.regionId = quadrant->getRegionId();
    place.quadrantName = quadrant->getName();
    return place;
}

// Sets the three fields that distanceText shows: jumps for a place in another quadrant, distance
// for one in the current quadrant. It starts from "unknown" with a jump count of 1048576, so every
// early return before placeKnown is set leaves the row in that state.
void KVStatusRumorList::measure(KVStatusListRow* row, const Place& place, int currentQuadrantId, int currentRegionId)
{
    row->placeKnown = false;
    row->jumps = rumorlist::kUnknownJumps;
    row->distance = 0;
    if (!place.known) {
        return;
    }
    CCGGameDb* db = getGameDb();
    if (place.quadrantId != currentQuadrantId) {
        const int route = gamedb::readMapRouteDistance(*db, currentQuadrantId, place.quadrantId);
        if (route < 1) {
            // No stored way between the two quadrants.
            return;
        }
        // The distance stays 0 here, which makes distanceText go on to the jump count.
        row->placeKnown = true;
        row->jumps = gamedb::routeJumps(route);
        return;
    }
    // Same quadrant: 0 jumps. If the ship or the world can't be read below, the distance stays 0
    // too, and the row counts as known but shows no distance.
    row->placeKnown = true;
    row->jumps = 0;
    if (row->kind == kQuadrantRumor) {
        return;
    }
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    KVERegionMapWorldModel* world = gamedb::readRegionMapWorld(*db, currentRegionId, place.worldId);
    if (ship == nullptr || world == nullptr || world->getId() == -1) {
        return;
    }
    const double dx = world->getTileX() - ship->getTileX();
    const double dy = world->getTileY() - ship->getTileY();
    // Straight-line tile distance, rounded down: offsets of 2 and 3 give 3.6, stored as 3. A world
    // less than one tile away gives 0 and so shows no distance.
    row->distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// Rebuilds all rows from the database, so pointers and indexes from before the call no longer
// stand for the same rumours. The second parameter is ignored: the base refresh is always asked to
// show the detail.
void KVStatusRumorList::refreshTable(bool keepOffset, bool /*showDetail*/)
{
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(0);
    }
    CCGGameDb* db = getGameDb();
    std::vector<KVStatusListRow*> made;
    int nextId = 0;

    // A status of 0, 4 or 10 gets no era entry; 0 also covers a state that is not stored.
    const int era = rumorlist::stateStatus(db, kEraState);
    if (era != 0 && era != 4 && era != 10) {
        KVStatusListRow* row = KVStatusListRow::create();
        row->kind = kEraEntry;
        // The era is stored negated, era 3 as -3, which keeps it apart from positive rumour types;
        // addEraDetail takes the absolute value to get it back.
        row->type = -era;
        row->sourceIndex = -1;
        row->distance = -1;
        row->title = eraRowName(era, gameYear(getGameData() != nullptr ? getGameData()->getTurn() : 0));
        row->scope = "Galaxy Wide";
        row->id = nextId++;
        made.push_back(row);
    }

    // With the filter on, only rumours from the current region are kept. The era entry has been
    // added by now and stays in the list either way.
    const bool local = activeFilters != nullptr && activeFilters->objectForKey(rumorlist::kLocalFilter) != nullptr;
    KVEMapQuadrantModel* current = regionMap->getCurrentQuadrant();
    const int currentId = current != nullptr ? current->getId() : -1;
    // Without a current quadrant both ids are -1.
    const int currentRegion = current != nullptr ? current->getRegionId() : -1;
    // The place's name as the rumour's reader joins it.
    auto add = [&](int kind, int placeId, int type, int turn, std::string name, const std::string& placeName) {
        KVStatusListRow* row = KVStatusListRow::create();
        row->kind = kind;
        row->sourceIndex = placeId;
        row->type = type;
        row->value = turn;
        row->title = std::move(name);
        // The id is taken before the filter test, so a dropped rumour uses one up: if the second
        // of three is dropped, the others hold 0 and 2. Ids are unique but are not row indexes.
        row->id = nextId++;
        const Place place = placeOf(row);
        if (local && (!place.known || place.regionId != currentRegion)) {
            return;
        }
        switch (kind) {
        case kZoneRumor: row->scope = rumorlist::fill("At Landing Zone %s", placeName); break;
        case kSystemRumor:
            row->scope = rumorlist::fill("At System %s", placeName);
            // Kept on the row because addPlaceDetail takes the system's name from here for its
            // headline and text.
            row->systemName = placeName;
            row->regionId = place.regionId;
            break;
        default: row->scope = rumorlist::fill("In Quadrant %s", placeName); break;
        }
        measure(row, place, currentId, currentRegion);
        made.push_back(row);
    };
    // The three readers may give null, which counts as an empty list. Their order, zones, systems,
    // then quadrants, is the order of the rows when no sort applies.
    sg::SGArray* zones = gamedb::readRumorZonesKnown(*db);
    for (unsigned i = 0; zones != nullptr && i < zones->count(); ++i) {
        if (auto* r = dynamic_cast<KVERumorZoneModel*>(zones->objectAtIndex(i))) {
            add(kZoneRumor, r->getMapZoneId(), r->getRumorType(), r->getTurnStarted(), zoneRumorName(r->getRumorType()),
                r->getName());
        }
    }
    sg::SGArray* planets = gamedb::readRumorPlanetsKnown(*db);
    for (unsigned i = 0; planets != nullptr && i < planets->count(); ++i) {
        if (auto* r = dynamic_cast<KVERumorPlanetModel*>(planets->objectAtIndex(i))) {
            add(kSystemRumor, r->getMapPlanetId(), r->getRumorType(), r->getTurnStarted(),
                planetRumorName(r->getRumorType()), r->getName());
        }
    }
    sg::SGArray* quadrants = gamedb::readRumorQuadrantsKnown(*db);
    for (unsigned i = 0; quadrants != nullptr && i < quadrants->count(); ++i) {
        if (auto* r = dynamic_cast<KVERumorQuadrantModel*>(quadrants->objectAtIndex(i))) {
            add(kQuadrantRumor, r->getRegionId(), r->getRumorType(), r->getTurnStarted(),
                quadrantRumorName(r->getRumorType()), r->getName());
        }
    }

    // A sortOrder that matches no case leaves this null, and the rows stay in the order they were
    // read, era entry first.
    bool (*order)(const RowOrderKeys&, const RowOrderKeys&) = nullptr;
    switch (sortOrder) {
    case kSortByType: order = compareRowsByType; break;
    case kSortByName: order = compareRowsByTitle; break;
    case kSortByTime: order = compareRowsByTime; break;
    case kSortByDistance: order = compareRowsByDistance; break;
    default: break;
    }
    if (order != nullptr) {
        // std::sort doesn't keep the order of rows that compare equal, so any tie-break has to
        // come from the keys themselves.
        std::sort(made.begin(), made.end(), [order](const KVStatusListRow* a, const KVStatusListRow* b) {
            return order(a->orderKeys(), b->orderKeys());
        });
    }
    // The old rows are dropped only now, after the new ones are complete. rows, rowCount and
    // selectedIndex must agree before the base refresh, as cells are looked up through them.
    rows->removeAllObjects();
    for (KVStatusListRow* row : made) {
        rows->addObject(row);
    }
    rowCount = static_cast<int>(made.size());
    selectedIndex = -1;
    KVLayerHalfTable::refreshTable(keepOffset, true);
}

// ---- Cells ----

const char* KVStatusRumorList::rowIcon(int kind, int type)
{
    // Quadrant rumours of types 7 to 9 share the era icon; the same type numbers on a zone or
    // system rumour get the plain one.
    if (kind == kEraEntry || (kind == kQuadrantRumor && type >= 7 && type <= 9)) {
        return "icon_era.png";
    }
    return "icon_rumor.png";
}

std::string KVStatusRumorList::distanceText(const KVStatusListRow* row)
{
    // Distance is tested before jumps, as measure sets at most one of them above 0: distance 12
    // gives "12 AU", jumps 1 gives "1 Jump", jumps 3 gives "3 Jumps". Both at 0 give an empty
    // text.
    if (row->kind == kEraEntry || !row->placeKnown) {
        return "";
    }
    if (row->distance > 0) {
        return formatText("%d AU", row->distance);
    }
    if (row->jumps == 0) {
        return "";
    }
    return row->jumps == 1 ? std::string("1 Jump") : formatText("%d Jumps", row->jumps);
}

// A new cell is built whole, with tags on the parts that change; a reused one has only those parts
// found by tag and updated. Anything that varies by row must be handled in both paths, or a reused
// cell keeps showing its former row's value.
sg::extension::SGTableViewCell* KVStatusRumorList::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                    unsigned int idx)
{
    KVStatusListRow* row = rowAt(static_cast<int>(idx));
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    // An index without a row still returns a cell, so the table never receives null from here.
    if (row == nullptr) {
        return cell != nullptr ? cell : KVLayerHalfTableCell::create();
    }
    const bool selected = static_cast<int>(idx) == selectedIndex;
    const std::string distance = distanceText(row);
    const char* icon = rowIcon(row->kind, row->type);
    if (cell == nullptr) {
        cell = KVLayerHalfTableCell::create();
        const int w = listWidth;
        const int h = rowHeight;
        cell->addChild(createSplitRowBackground(w, h));
        sg::extension::SGScale9Sprite* highlight = createSplitRowHighlight(w, h, selected);
        highlight->setTag(kHighlightTag);
        cell->addChild(highlight);
        if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon)) {
            sprite->setAnchorPoint(SGPoint(0.0f, 0.5f));
            sprite->setPosition(SGPoint(5.0f, h / 2.0f));
            sprite->setTag(kIconTag);
            cell->addChild(sprite);
        }
        auto place = [&](const std::string& text, int tag, const char* font, SGPoint anchor, SGPoint at) {
            sg::SGLabelBMFont* label = createLabel(text.c_str(), w - 70.0f, tag, font);
            label->setAnchorPoint(anchor);
            label->setPosition(at);
            cell->addChild(label);
        };
        place(row->title, kNameTag, kTitleFont, SGPoint(0.0f, 0.0f), SGPoint(64.0f, 52.0f));
        place(row->scope, kScopeTag, kSmallBlueFont, SGPoint(0.0f, 1.0f), SGPoint(70.0f, 48.0f));
        // Anchored at its right edge, so the text grows to the left and stays 10 from the row's
        // end whatever its length.
        place(distance, kDistanceTag, rumorlist::kPlaceFont, SGPoint(1.0f, 0.0f), SGPoint(w - 10.0f, 8.0f));
        return cell;
    }
    auto setText = [cell](int tag, const std::string& text) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
            label->setString(text.c_str());
        }
    };
    setText(kNameTag, row->title);
    setText(kScopeTag, row->scope);
    setText(kDistanceTag, distance);
    setSpriteImage(dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kIconTag)), icon, true);
    if (sg::SGNode* highlight = cell->getChildByTag(kHighlightTag)) {
        // The highlight exists in every cell and is only shown or hidden, because a reused cell
        // may come from a selected row.
        highlight->setVisible(selected);
    }
    return cell;
}

// ---- Keys ----

void KVStatusRumorList::keyReleased(int key)
{
    // While input is locked neither the base handling nor the closing key runs. Otherwise the base
    // sees the key first, and the key that stands for the rumours action then closes the list.
    if (inputLocked) {
        return;
    }
    KVLayerHalfTable::keyReleased(key);
    if (regionMap != nullptr && regionMap->keyActionOf(key) == kRumorsKeyAction) {
        close();
    }
}

// ---- Courses ----

bool KVStatusRumorList::plotRoute(int index)
{
    // Returns true when the course is set or there is nothing to plot (the era entry), and false
    // after a bad index, an unknown place or no route; the last two also show a notice.
    KVStatusListRow* row = rowAt(index);
    if (row == nullptr) {
        return false;
    }
    if (row->kind == kEraEntry) {
        // A galaxy-wide entry has no place: the course stays as it was.
        return true;
    }
    const Place place = placeOf(row);
    if (!place.known) {
        sg::SGLog("Rumour row %d (kind %d) names place %d, which the map does not hold", index, row->kind,
                  row->sourceIndex);
        showNotice(kNoPlace);
        return false;
    }
    // A quadrant rumour names no world, so 0 is passed in its place.
    const int worldId = row->kind == kQuadrantRumor ? 0 : place.worldId;
    // The count includes the current quadrant: 1 means the goal is in this quadrant, and 4 is
    // reported as 3 jumps away. Below 1 there is no route.
    const int n = statuscourse::plot(regionMap, place.quadrantId, worldId, false);
    if (n < 1) {
        showNotice(statuscourse::kNoRoute);
        return false;
    }
    switch (row->kind) {
    case kZoneRumor:
        showNotice(n == 1 ? std::string("Plotted route within quadrant to affected zone.")
                          : formatText("Plotted route to affected zone %d jumps away", n - 1));
        // On the region map the ship's destination tile is passed on as a touch. It is read after
        // plot has run, so this block must stay behind the call.
        if (hostKind == kHostRegionMap) {
            KVMapShipSprite* figure = regionMap->getShipFigure();
            if (KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr) {
                forwardTouch(
                    SGPoint(static_cast<float>(ship->getDestTileX()), static_cast<float>(ship->getDestTileY())));
            }
        }
        break;
    case kSystemRumor:
        showNotice(n == 1 ? std::string("Plotted route within quadrant to affected system")
                          : formatText("Plotted route to affected system %d jumps away", n - 1));
        // The map is moved only for a system in the current quadrant, and only while the list is
        // pinned.
        if (hostKind == kHostRegionMap && n == 1 && pinned) {
            statuscourse::centreOnWorld(regionMap, delegate, place.regionId, place.worldId);
        }
        break;
    default:
        showNotice(n > 1 ? formatText("Plotted route to quadrant %d jumps away", n - 1)
                         : std::string("Already in effected quadrant"));
        break;
    }
    // On the quadrant map all three kinds end by focusing the goal's quadrant, whatever notice was
    // shown.
    if (hostKind == kHostQuadrantMap) {
        statuscourse::focusQuadrant(delegate, place.quadrantId);
    }
    return true;
}

void KVStatusRumorList::showOnMap(int index)
{
    // Moves the view without plotting or showing a notice; a row without a known place does
    // nothing. The quadrant map can focus any quadrant, while the region map needs a zone or
    // system in the current quadrant and a pinned list.
    KVStatusListRow* row = rowAt(index);
    if (row == nullptr || row->kind == kEraEntry) {
        return;
    }
    const Place place = placeOf(row);
    if (!place.known) {
        return;
    }
    if (hostKind == kHostQuadrantMap) {
        statuscourse::focusQuadrant(delegate, place.quadrantId);
        return;
    }
    if (hostKind != kHostRegionMap || row->kind == kQuadrantRumor) {
        return;
    }
    KVEMapQuadrantModel* current = regionMap->getCurrentQuadrant();
    if (current != nullptr && current->getId() == place.quadrantId && pinned) {
        statuscourse::centreOnWorld(regionMap, delegate, place.regionId, place.worldId);
    }
}

// ---- Detail ----

sg::SGNode* KVStatusRumorList::buildDetailPanel(int index)
{
    // Hovers of the former detail go first, before new content is built. A bad index still returns
    // a layout, just an empty one.
    hoverLayer->removeHoversWithTag(0);
    KVELinearLayer* layout = KVELinearLayer::create();
    KVStatusListRow* row = rowAt(index);
    const float w = detailViewSize.x;
    // The wrap width is cut to a whole number: a view 345.5 wide gives 315.
    const float wrap = static_cast<float>(static_cast<int>(w - 30.0f));
    if (row != nullptr) {
        if (row->kind == kEraEntry) {
            addEraDetail(layout, row, wrap);
        } else {
            addPlaceDetail(layout, row, wrap);
        }
    }
    hoverLayer->setVisible(true);
    return layout;
}

// Headline, rumour text, travel bar and effect lines are added in reading order. The property
// lines are only fetched in the switch and added after the bar; an unexpected kind returns before
// the bar, leaving the layout as it was.
void KVStatusRumorList::addPlaceDetail(KVELinearLayer* layout, KVStatusListRow* row, float wrap)
{
    const Place place = placeOf(row);
    auto label = [this, layout, wrap](const std::string& text, const char* font) {
        sg::SGLabelBMFont* made = createLabel(text.c_str(), wrap, -1, font);
        made->setAnchorPoint(SGPoint(0.0f, 0.0f));
        layout->addNode(made);
    };
    auto headline = [this, layout](const std::string& text) {
        sg::SGLabelBMFont* made = createTitleLabel(text.c_str(), kHeadlineTag);
        made->setAnchorPoint(SGPoint(0.0f, 0.0f));
        layout->addNode(made);
    };
    sg::SGArray* lines = nullptr;
    switch (row->kind) {
    case kZoneRumor:
        headline(rumorlist::fill("%s at %s", row->title, place.name));
        // Types 10 to 14 and 22 get the wilderness wording, all others the urban one. Both
        // patterns take the system first and the quadrant second, so one argument list serves
        // either.
        label(rumorlist::fill(rumorlist::isWildernessRumor(row->type) ? "Wilderness in %s system within %s quadrant"
                                                                      : "Urban Zone in %s system within %s quadrant",
                              place.systemName, place.quadrantName),
              rumorlist::kPlaceFont);
        label(zoneRumorText(row->type, place.name), kSmallBlueFont);
        lines = zoneRumorPropertyLines(row->type);
        break;
    case kSystemRumor:
        headline(rumorlist::fill("%s in %s system in %s quadrant", row->title, row->systemName, place.quadrantName));
        label(planetRumorText(row->type, row->systemName), kSmallBlueFont);
        lines = planetRumorPropertyLines(row->type);
        break;
    case kQuadrantRumor:
        headline(rumorlist::fill("%s in %s Quadrant", row->title, place.quadrantName));
        label(quadrantRumorText(row->type, place.quadrantName), kSmallBlueFont);
        lines = quadrantRumorPropertyLines(row->type);
        break;
    default: return;
    }
    layout->addNode(createTravelBar(detailViewSize.x, 70.0f, "Rumor's location"));
    addEffectLines(layout, lines, wrap);
}

void KVStatusRumorList::addEffectLines(KVELinearLayer* layout, sg::SGArray* lines, float wrap)
{
    // A null list adds nothing, a null element ends the loop, and an element of another type is
    // skipped.
    for (unsigned i = 0; lines != nullptr && i < lines->count(); ++i) {
        sg::SGObject* element = lines->objectAtIndex(i);
        if (element == nullptr) {
            break;
        }
        if (auto* line = dynamic_cast<KVEGenericListItem*>(element)) {
            layout->addNode(createTextBlock(line->getText().c_str(), wrap, -1, rumorlist::kLineFont, 3, line->getIcon()));
        }
    }
}

void KVStatusRumorList::addEraDetail(KVELinearLayer* layout, KVStatusListRow* row, float wrap)
{
    sg::SGLabelBMFont* title = createTitleLabel(rumorlist::fill("%s (Galaxy Wide)", row->title).c_str(), kHeadlineTag);
    title->setAnchorPoint(SGPoint(0.0f, 0.0f));
    layout->addNode(title);
    const int era = std::abs(row->type);
    // An era without texts keeps its title and gets nothing more.
    if (!eraHasTexts(era)) {
        return;
    }
    CCGGameDb* db = getGameDb();
    EraStory story;
    // This test needs a status above 0, while the next asks only whether the state is stored, so a
    // stored status of 0 counts there but not here.
    story.captainJoinedFounding = rumorlist::stateStatus(db, 6018) > 0;
    story.arbiterResigned = rumorlist::stateExists(db, 10007);
    story.veZevivoStanding = rumorlist::stateStatus(db, 10003);
    story.zazureStanding = rumorlist::stateStatus(db, 10004);
    story.year = gameYear(getGameData() != nullptr ? getGameData()->getTurn() : 0);
    sg::SGLabelBMFont* paragraph = createLabel(eraParagraph(era, story).c_str(), wrap, -1, kSmallBlueFont);
    paragraph->setAnchorPoint(SGPoint(0.0f, 0.0f));
    layout->addNode(paragraph);
    // The paragraph and these lines are given the same story, so both reflect the same game state.
    for (const EraLine& line : eraEffectLines(era, story)) {
        layout->addNode(createTextBlock(line.text.c_str(), wrap, -1, rumorlist::kLineFont, 3, line.icon));
    }
}
