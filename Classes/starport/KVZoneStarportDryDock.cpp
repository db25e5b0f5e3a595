/*
 * Shows the player's stored ships in a scrolling list on the left and the chosen ship's details
 * and actions on the right. loadShips turns saved rows into figures, selectedIndex picks one of
 * them, and showShipDetail rebuilds the right side from that figure. With a zone delegate the list
 * holds the ships of that zone; without one it holds the player's ships except the active one. The
 * ship actions look up selectedShip again when they run, so the index must fit the current list.
 * Taking command and selling change the save inside a savepoint and then commit at once, while the
 * component screens are pushed on top and the figure is read again on return.
 */
#include "starport/KVZoneStarportDryDock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Zones.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "panels/KVPanels.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "render/SGTextureCache.h"
#include "starport/KVStoredShip.h"
#include "starport/KVZoneStarportComponents.h"
#include "services/KVTextFit.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"

namespace {

// The buttons in the action boxes use this value and the ship table uses one more, -1023, so the
// two never share a priority.
constexpr int kDryDockTouchPriority = -1024;
constexpr int kDryDockClickSound = 1;
constexpr float kDryDockPushFade = 0.18f;
constexpr int kStarportClosedRumor = 5;
constexpr const char* kDryDockFlashFont = "fonts/kv2_font_body.fnt";
constexpr int kPrisonerItem = 3;
constexpr int kPassengerItem = 2;

template <class... Args>
std::string dryDockText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// Does nothing when the cell has no label under the tag, so a row whose label could not be created
// can still be filled in.
void dryDockSetLabel(sg::SGNode* cell, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
        label->setString(text.c_str());
    }
}

// Walks from zone to planet to the quadrant of the planet's region, treating a null or an id of -1
// as "not found" at each step. planetOut is filled as soon as the planet is known, so a caller can
// receive a planet together with a null quadrant; it is null whenever the planet itself is not
// found.
KVEMapQuadrantModel* dryDockQuadrantOfZone(CCGGameDb* db, KVEMapZoneModel* zone, KVEMapPlanetModel** planetOut)
{
    *planetOut = nullptr;
    if (db == nullptr || zone == nullptr || zone->getId() == -1) {
        return nullptr;
    }
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());
    if (planet == nullptr || planet->getId() == -1) {
        return nullptr;
    }
    *planetOut = planet;
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrantByRegion(*db, planet->getRegionId());
    return quadrant != nullptr && quadrant->getId() != -1 ? quadrant : nullptr;
}

}  // namespace

// ---- Making ----

KVZoneStarportDryDock* KVZoneStarportDryDock::create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap)
{
    // Two-step creation: a screen whose init fails is deleted here and the caller gets null. On
    // success the screen is autoreleased, so the caller must add it to a parent or retain it to
    // keep it.
    auto* screen = new KVZoneStarportDryDock();
    if (!screen->init(zoneDelegate, regionMap)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVZoneStarportDryDock::~KVZoneStarportDryDock()
{
    // The cast gives the bare nullptr the array type of the member that is being let go.
    retainMember(ships, static_cast<sg::SGArray*>(nullptr));
    sg::SGTextureCache::sharedTextureCache()->removeTexturesContaining("ships/");
}

void KVZoneStarportDryDock::setShips(sg::SGArray* list) { retainMember(ships, list); }

// Returns null when the index is outside the list, which includes the -1 that a completed sale
// leaves behind. The ship actions start with this call and give up on null, so none of them has to
// check the index itself.
KVMapShipSprite* KVZoneStarportDryDock::selectedShip()
{
    if (ships == nullptr || selectedIndex < 0 || selectedIndex >= static_cast<int>(ships->count())) {
        return nullptr;
    }
    return dynamic_cast<KVMapShipSprite*>(ships->objectAtIndex(selectedIndex));
}

// Only the region map is required; a null zone is valid and selects the listing of ships wherever
// they lie. The order matters: the screen size feeds the layout, loadShips sets the count the
// table asks for while buildFrame loads it, and buildFrame creates the table and the detail sizes
// that showShipDetail and the last reload need.
bool KVZoneStarportDryDock::init(KVZoneDelegate* zone, KVRegionMap* regionMap)
{
    if (!KVLayer::init() || regionMap == nullptr) {
        return false;
    }
    openOn(zone, regionMap);
    cellHeight = kRowHeight;
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);
    retainMember(scrollController, KVScrollController::create());
    readScreenSize();
    layerWidth = screenWidth;
    layerHeight = screenHeight;
    loadShips();
    buildFrame();
    // buildFrame has already loaded the rows once, before this choice was made. The second reload
    // lets tableCellAtIndex light row 0.
    if (shipCount > 0) {
        selectedIndex = 0;
        showShipDetail();
        shipTable->reloadData();
    }
    addStarportMenu(menu_selector(KVZoneStarportDryDock::openShipStatus));
    refreshCreditTray();
    return true;
}

// Replaces the list and its count together. A row whose figure cannot be built is left out, so
// shipCount counts figures rather than saved rows, and a table index always refers to the same
// position in ships.
void KVZoneStarportDryDock::loadShips()
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVMapShipSprite* active = activeFigure();
    sg::SGArray* rows = nullptr;
    if (db != nullptr && zoneDelegate != nullptr) {
        KVEMapZoneModel* zone = zoneDelegate->getMapZone();
        rows = gamedb::readGameShips(*db, zone != nullptr ? zone->getId() : -1);
    } else if (db != nullptr) {
        rows = gamedb::readGameShipsPlayer(*db);
        // With no active ship the id is -1, the value the loop below then compares with.
        const int activeId =
            active != nullptr && active->getGameShip() != nullptr ? active->getGameShip()->getId() : -1;
        // The last row takes the active ship's place.
        for (int i = rows != nullptr ? static_cast<int>(rows->count()) - 1 : -1; i >= 0; --i) {
            auto* row = dynamic_cast<KVEGameShipModel*>(rows->objectAtIndex(i));
            if (row != nullptr && row->getId() == activeId) {
                // Walking from the end keeps this removal from skipping a row. With four rows and
                // the active ship at index 1, rows 3 and 2 have already been checked when row 3
                // moves into slot 1, and the loop goes on to row 0.
                rows->fastRemoveObjectAtIndex(i);
            }
        }
    }
    sg::SGArray* figures = sg::SGArray::create();
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = dynamic_cast<KVEGameShipModel*>(rows->objectAtIndex(i));
        KVMapShipSprite* figure = row != nullptr ? storedship::figureFromSave(db, data, row->getId(), active) : nullptr;
        if (figure != nullptr) {
            figures->addObject(figure);
        }
    }
    setShips(figures);
    shipCount = static_cast<int>(figures->count());
}

// Splits the screen into a list half and a detail half. At 1280 by 720, halfWidth is 620,
// listHeight is 600, a row is 586 wide, the list window is 602 by 476, and the detail area is 600
// by 566 starting at x 668.
void KVZoneStarportDryDock::buildFrame()
{
    const int W = screenWidth;
    const int H = screenHeight;
    const int halfWidth = static_cast<int>(W * 0.5f - 20);
    // The floor of 560 takes over below a screen height of 680: at 640 the subtraction would give
    // only 520.
    const int listHeight = std::max(H - 120, 560);
    cellWidth = static_cast<int>(W * 0.5f - 54);
    listOrigin = sg::SGPoint(32, 103);
    listSize = sg::SGSize(halfWidth - 18, listHeight - 124);
    detailSize = sg::SGSize(static_cast<int>(W * 0.5f - 40), listHeight - 34);
    detailOrigin = sg::SGPoint(halfWidth + 48, 103);
    // The outer table is never narrower than 860, a floor that applies to screens less than 870
    // wide.
    addFramePiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(5, 50),
                  sg::SGSize(std::max(W - 10, 860), listHeight + 66));
    scrollDetailUnder(addFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10),
                                    sg::SGPoint(halfWidth + 34, 96), sg::SGSize(halfWidth, listHeight - 56)));
    addFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 96),
                  sg::SGSize(halfWidth, listHeight - 56));
    addFramePiece("ui_table5_inner.png", sg::SGRect(), sg::SGPoint(30, 102),
                  sg::SGSize(halfWidth - 12, listHeight - 68));
    shipTable = addListWindow("DRY DOCKED SHIPS", listSize, sg::SGPoint(listOrigin.x + 3, listOrigin.y), 0,
                              kDryDockTouchPriority + 1);
    shipTable->reloadData();
    // Read after the reload, so that it records where the container stands with the rows loaded.
    // selectRow and modalBoxClosed read it again after their own reloads.
    listContainerY = static_cast<int>(shipTable->getContainer()->getPosition().y);
    scrollController->setListView(shipTable);
}

// ---- The list ----

unsigned int KVZoneStarportDryDock::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    // The clamp comes before the cast because a negative count turned into an unsigned one would
    // ask for billions of rows; -1 would become 4294967295 with 32-bit integers.
    return static_cast<unsigned int>(std::max(shipCount, 0));
}

// Fills one row, reusing a cell where the table offers one. The strip and labels are built only
// for a fresh cell and found by tag afterwards, while the texts, picture and highlight are set for
// the row at hand. Anything that differs between ships therefore belongs below the fresh block, or
// a reused cell would keep showing another ship's value.
sg::extension::SGTableViewCell* KVZoneStarportDryDock::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                        unsigned int idx)
{
    KVMapShipSprite* figure =
        ships != nullptr && idx < ships->count() ? dynamic_cast<KVMapShipSprite*>(ships->objectAtIndex(idx)) : nullptr;
    bool fresh = false;
    sg::extension::SGTableViewCell* cell = splitRowCell(table, &fresh);
    if (fresh) {
        if (sg::extension::SGScale9Sprite* strip =
                sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table7_headerrow.png")) {
            strip->setAnchorPoint(sg::SGPoint(0, 0));
            strip->setPosition(sg::SGPoint(5, 11));
            strip->setContentSize(sg::SGSize(cellWidth - 10, cellHeight - 22));
            cell->addChild(strip, 1);
        }
        if (sg::SGLabelBMFont* name = createLabel("", 0, kNameTag, kTitleFont)) {
            name->setAnchorPoint(sg::SGPoint(0, 1));
            name->setPosition(sg::SGPoint(212, cellHeight - 4));
            cell->addChild(name, 3);
        }
        if (sg::SGLabelBMFont* mass = createLabel("", 0, kMassFuelTag, kSmallBlueFont)) {
            mass->setAnchorPoint(sg::SGPoint(0.5f, 0));
            mass->setPosition(sg::SGPoint(cellWidth / 2, 40));
            cell->addChild(mass, 3);
        }
        // Anchored at its right edge, so a longer price grows to the left, towards the ship's
        // name. The room computed for the name further down depends on this anchor.
        if (sg::SGLabelBMFont* value = createLabel("", 0, kValueTag, kOptionTitleFont)) {
            value->setAnchorPoint(sg::SGPoint(1, 1));
            value->setPosition(sg::SGPoint(cellWidth - 14, cellHeight - 4));
            cell->addChild(value, 3);
        }
    }
    if (sg::SGNode* light = cell->getChildByTag(kHighlightTag)) {
        // Set in both directions, because a reused cell may still carry the light of the row it
        // showed before.
        light->setVisible(static_cast<int>(idx) == selectedIndex);
    }
    if (figure == nullptr) {
        return cell;
    }
    KVEShipTypeModel* type = figure->getShipType();
    KVEGameShipModel* row = figure->getGameShip();
    dryDockSetLabel(cell, kMassFuelTag,
                    dryDockText("Mass %d / Fuel %d", type != nullptr ? type->getBaseMass() : 0,
                                type != nullptr ? type->getBaseFuel() : 0));
    // The price has to be written before the name is fitted, since the name's room is measured
    // from the price label's current width.
    dryDockSetLabel(cell, kValueTag, formatMoney(figure->getSalePrice()));
    auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kNameTag));
    auto* value = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kValueTag));
    if (name != nullptr && value != nullptr) {
        // The name the player gave the ship ends before the row's price: a
        // long one takes a narrower face.
        const std::string text = row != nullptr ? row->getDisplayName() : std::string();
        // Takes the price's right edge, less its width and a gap of 12, less the name's left edge.
        // In a row 586 wide the price ends at 572; if it is 90 wide, the name gets 572 - 90 - 12 -
        // 212 = 258.
        const float room = value->getPositionX() - value->getContentSize().width - 12 - name->getPositionX();
        rewriteInFace(name, text,
                      textfit::nameFont(text, kTitleFont, 0, {room, 1}));
    }
    // This method adds no picture node of its own. It looks one up by tag, and leaves the picture
    // alone if there is none or the ship has no type.
    if (auto* image = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kImageTag)); image != nullptr && type != nullptr) {
        setSpriteImage(image, type->getImagePath().c_str(), false);
    }
    return cell;
}

void KVZoneStarportDryDock::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    // A null cell becomes -1, which selectRow does not accept as a choice.
    selectRow(cell != nullptr ? static_cast<int>(cell->getIdx()) : -1);
}

// An index outside the list leaves the selection and the detail panel as they are and plays no
// sound, but the table is still reloaded. The detail is rebuilt only for a valid index, after
// selectedIndex has changed, because showShipDetail reads the selection from there.
void KVZoneStarportDryDock::selectRow(int index)
{
    if (index >= 0 && index < shipCount) {
        selectedIndex = index;
        playSoundEffect(kRowSound, false);
        showShipDetail();
    }
    if (shipTable != nullptr) {
        // The scroll offset is saved before the reload and put back without animation afterwards,
        // so the list stays where the player had scrolled it. listContainerY is taken between the
        // two steps and so holds the position the reload gives, not the scrolled one.
        savedListOffset = shipTable->getContentOffset();
        shipTable->reloadData();
        listContainerY = static_cast<int>(shipTable->getContainer()->getPosition().y);
        shipTable->setContentOffset(savedListOffset, false);
    }
}

// ---- The detail panel ----

bool KVZoneStarportDryDock::liesHere(KVMapShipSprite* ship)
{
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    return zone != nullptr && ship != nullptr && ship->getGameShip() != nullptr &&
           ship->getGameShip()->getMapZoneId() == zone->getId();
}

// The meaning of button depends on action. With a handler it is the base name given to
// createButton, such as "btn_sell", and also the key under which actionButton finds the item.
// Without a handler it is a complete sprite frame name, such as "btn_play_disabled.png", shown as
// a picture that cannot be pressed.
void KVZoneStarportDryDock::addActionBox(KVELinearLayer* stack, const std::string& title, const std::string& text,
                                         const char* button, sg::SEL_MenuHandler action, const char* font)
{
    const float w = detailSize.width;
    // One framed box: the title over the text, the button or picture at the
    // left.
    sg::extension::SGScale9Sprite* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg1.png");
    // If the frame image is not available, a plain node takes its place, so the title, text and
    // button still appear.
    sg::SGNode* node = box != nullptr ? static_cast<sg::SGNode*>(box) : sg::SGNode::create();
    sg::SGLabelBMFont* heading = createLabel(title.c_str(), w - 150, -1, kTitleFont);
    sg::SGLabelBMFont* label = createLabel(text.c_str(), w - 150, -1, font);
    const float headingHeight = heading != nullptr ? heading->getContentSize().height : 0;
    const float textHeight = label != nullptr ? label->getContentSize().height : 0;
    // The 24 is made up of 8 above the heading, 4 between heading and text, and 12 below the text.
    // A heading 28 high and a text 60 high give 112: the text starts at 112 - 12 - 28 = 72 and
    // ends at 12. The minimum of 70 covers short texts.
    const float height = std::max(70.0f, headingHeight + textHeight + 24);
    node->setContentSize(sg::SGSize(w, height));
    if (heading != nullptr) {
        heading->setAnchorPoint(sg::SGPoint(0, 1));
        heading->setPosition(sg::SGPoint(140, height - 8));
        node->addChild(heading);
    }
    if (label != nullptr) {
        label->setAnchorPoint(sg::SGPoint(0, 1));
        label->setPosition(sg::SGPoint(140, height - 12 - headingHeight));
        node->addChild(label);
    }
    if (action != nullptr) {
        sg::SGMenuItemSprite* item = createButton(button, this, action);
        if (item != nullptr) {
            item->setUserObject(nullptr);
            item->setTag(-1);
            sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
            menu->setTouchPriority(kDryDockTouchPriority);
            menu->setPosition(sg::SGPoint(70, height / 2));
            node->addChild(menu);
            // The map keeps a plain pointer to an item that lives in the detail stack, which is
            // why showShipDetail empties the map before it builds another stack.
            actionButtons[button] = item;
        }
    } else if (sg::SGSprite* picture = sg::SGSprite::createWithSpriteFrameName(button)) {
        picture->setPosition(sg::SGPoint(70, height / 2));
        node->addChild(picture);
    }
    stack->addNode(node);
}

// Returns null for a button the current panel does not offer, for example "btn_play" while the
// ship is being upgraded or fails the readiness check.
sg::SGMenuItemSprite* KVZoneStarportDryDock::actionButton(const std::string& base)
{
    auto found = actionButtons.find(base);
    return found != actionButtons.end() ? found->second : nullptr;
}

// Builds the whole right side anew for the selected ship. If the ship, its row, its type or the
// game database is missing, it returns before anything is cleared, so the previous panel stays.
// The launch bay count, weapons and small craft are put on the ship first, because the panels are
// then built from that same figure.
void KVZoneStarportDryDock::showShipDetail()
{
    KVMapShipSprite* ship = selectedShip();
    if (ship == nullptr) {
        return;
    }
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KV2GameDataModel* game = getGameData();
    KVEGameShipModel* row = ship->getGameShip();
    KVEShipTypeModel* type = ship->getShipType();
    KVEShipComponentModel* summary = ship->getShipSummary();
    if (row == nullptr || type == nullptr || db == nullptr) {
        return;
    }
    ship->setLaunchBayCount(0);
    // The panels below are handed the hover layer with the same tag 0. Clearing that tag first
    // keeps hover areas of the ship shown before from piling up under the new ones.
    hoverLayer->removeHoversWithTag(0);
    actionButtons.clear();
    const float w = detailSize.width;
    KVELinearLayerColumns* stack = KVELinearLayerColumns::create();
    stack->setSpacing(10);
    stack->setTag(kLayoutTag);
    stack->addNode(createTextBlock(row->getDisplayName().c_str(), w, -1, kTitleFont, 2, ""));
    // The compartments' weapons and launch bays, and the ship's craft.
    sg::SGArray* compartments = ship->getCompartments();
    int launchBays = 0;
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        if (c == nullptr) {
            continue;
        }
        // A weapon is read only for a compartment with a nonzero weapon id whose component type is
        // not 10, and only when the data database is there; other compartments keep what they
        // have.
        if (c->getShipWeaponId() != 0 && c->getComponentType() != 10 && data != nullptr) {
            c->setShipWeapon(data->readShipWeapon(c->getShipWeaponId()));
        }
        if (c->getComponentType() == 7) {
            ++launchBays;
        }
    }
    ship->setLaunchBayCount(launchBays);
    ship->setSmallCrafts(gamedb::readGameSmallCrafts(*db, row->getId()));
    // Statistics, reactor and range side by side.
    std::vector<std::pair<sg::SGNode*, int>> panels;
    // The three panels are paired with the numbers 1, 2 and 3, one for each of the three columns
    // requested below.
    for (int part = 0; part < 3; ++part) {
        sg::SGNode* panel = sg::SGNode::create();
        if (part == 0) {
            addShipStatsPanel(*this, panel, ship, hoverLayer, 0);
        } else if (part == 1) {
            addReactorPanel(*this, panel, ship, ship->getEngine(), hoverLayer, 0);
        } else {
            addShipRangeChart(*this, panel, ship, hoverLayer, 0);
        }
        panels.emplace_back(panel, part + 1);
    }
    addInColumns(stack, static_cast<int>(w), 3, panels);
    // The hull baseline: its name and slots, then its figures in three
    // columns, each with what it explains.
    stack->addNode(createLabel(" ", w, -1, kTitleFont));
    stack->addNode(createTextBlock(dryDockText("%s Baseline", type->getShipTypeName().c_str()).c_str(), w, -1,
                                   kOptionTitleFont, 2, ""));
    stack->addNode(hullFigure(dryDockText("%d Small, %d Medium and %d Large Slots", type->getSmallSlots(),
                                          type->getMediumSlots(), type->getLargeSlots()),
                              "icon_prop_slots.png", HullHover::Slots, false));
    // The number in each line is its column. Cargo is the one figure taken from the ship's own
    // summary, and it shows 0 when there is none; the others come from the hull type.
    const HullLine baseline[] = {
        {dryDockText("Mass %d", type->getBaseMass()), "icon_prop_mass.png", 1, HullHover::None},
        {dryDockText("Hull %d", type->getHullPoints()), "icon_prop_hull.png", 2, HullHover::Hull},
        {dryDockText("Fuel %d", type->getBaseFuel()), "icon_prop_fuel.png", 1, HullHover::Fuel},
        {dryDockText("Cargo %d", summary != nullptr ? summary->getHoldsCargo() : 0), "icon_prop_stash.png", 2,
         HullHover::None},
        {dryDockText("Max Craft %d", type->getMaxCraft()), "icon_prop_smallcraft.png", 1, HullHover::CraftMax},
        {dryDockText("Max Craft Evasion %d%%", type->getMaxCraftDefense()), "icon_prop_smallcraft.png", 2,
         HullHover::CraftEvasion},
        {dryDockText("Base Armor %d", type->getBaseArmor()), "icon_prop_armor.png", 1, HullHover::Armor},
        {dryDockText("Base Shield %d", type->getBaseDeflection()), "icon_prop_shield.png", 2, HullHover::Shield},
        {dryDockText("Max Officers %d", type->getMaxOfficer()), "icon_prop_officer.png", 3, HullHover::Officers},
        {dryDockText("Max Crew %d", type->getMaxLifeSupport()), "icon_prop_population.png", 3, HullHover::LifeSupport},
    };
    addHullFigures(stack, static_cast<int>(w), baseline);
    const int turn = game != nullptr ? game->getTurn() : 0;
    // The ready turn itself already counts as finished. With a ready turn of 120, turn 100 leaves
    // 20 turns to wait, and at turn 120 the ship is no longer upgrading. Without game data the
    // turn is taken as 0, so any positive ready turn counts as still upgrading.
    const bool upgrading = row->getReadyTurn() > turn;
    // Composed in advance because both branches below can show it. The remaining time is zero or
    // negative for a ship that is not upgrading, so the text may be used only when upgrading is
    // true.
    const std::string scheduled =
        dryDockText("The starport is upgrading or repairing this ship for another %s. Until then, it cannot be "
                    "launched.",
                    formatDuration(row->getReadyTurn() - turn, false));
    if (liesHere(ship)) {
        KVMapShipSprite* active = activeFigure();
        const int activeId =
            active != nullptr && active->getGameShip() != nullptr ? active->getGameShip()->getId() : -1;
        // Sets the people who would move against the places on the chosen ship. Crew and officers
        // are counted on the active ship, prisoners and passengers from the mission items of the
        // whole game. Bunks, cabins, cells and guest cabins come from the chosen ship's summary,
        // and are 0 without one, while the limits on life support and officers come from its hull
        // type.
        storedship::Readiness r;
        r.crew = gamedb::countGameCharacterCrewType3ByShip(*db, activeId);
        r.officers = gamedb::countGameCharacterOfficersByShip(*db, activeId);
        r.prisoners = gamedb::countGameMissionItemsByType(*db, kPrisonerItem);
        r.passengers = gamedb::countGameMissionItemsByType(*db, kPassengerItem);
        r.bunks = summary != nullptr ? summary->getHoldsCrew() : 0;
        r.lifeSupport = type->getMaxLifeSupport();
        r.cabins = summary != nullptr ? summary->getHoldsOfficer() : 0;
        r.maxOfficers = type->getMaxOfficer();
        r.cells = summary != nullptr ? summary->getHoldsPrisoner() : 0;
        r.guestCabins = summary != nullptr ? summary->getHoldsGuest() : 0;
        const std::string refusals = storedship::readinessRefusals(r);
        // The upgrade is tested first, so a ship still in the yard gets no command button even if
        // everyone would fit. An empty refusal text is what marks a ship as ready. The upgrade and
        // sale boxes follow in all three cases.
        if (upgrading) {
            addActionBox(stack, "Scheduled Upgrades and Repairs", scheduled, "btn_play_disabled.png", nullptr,
                         kSmallBlueFont);
        } else if (refusals.empty()) {
            addActionBox(stack, "Ship is Ready",
                         dryDockText("This ship is ready for your command. Transfer crew and officers to the %s?",
                                     type->getShipTypeName().c_str()),
                         "btn_play", menu_selector(KVZoneStarportDryDock::switchActiveShip), kSmallBlueFont);
        } else {
            addActionBox(stack, "Ship is Invalid", refusals, "btn_play_disabled.png", nullptr, kSmallBlueFont);
        }
        addActionBox(stack, "Upgrade Ship",
                     "In dry dock upgrades are immediate or they can be queued so we can return later when the work "
                     "is finished.",
                     "btn_customize", menu_selector(KVZoneStarportDryDock::openUpgrade), kSmallBlueFont);
        addActionBox(stack, "Sell Ship",
                     dryDockText("The starport will purchase this ship for %s.", formatMoney(ship->getSalePrice())),
                     "btn_sell", menu_selector(KVZoneStarportDryDock::sellShip), kSmallBlueFont);
    } else {
        KVEMapPlanetModel* planet = nullptr;
        KVEMapQuadrantModel* there = dryDockQuadrantOfZone(db, gamedb::readMapZone(*db, row->getMapZoneId()), &planet);
        KVRegionMap* map = getRegionMap();
        KVEMapQuadrantModel* here = map != nullptr ? map->getCurrentQuadrant() : nullptr;
        // If the quadrant at either end is unknown, no route is looked up and a distance of 0 is
        // passed on.
        const int jumps = storedship::jumpsAway(
            there != nullptr && here != nullptr ? gamedb::readMapRouteDistance(*db, there->getId(), here->getId()) : 0);
        int au = 0;
        KVMapShipSprite* active = activeFigure();
        // The distance within a quadrant is worked out only at zero jumps; otherwise au stays 0.
        // It is the straight line between the tiles with the fraction cut off: offsets of 3 and 4
        // give 5, while 2 and 2 give 2.
        if (jumps == 0 && planet != nullptr && active != nullptr && active->getGameShip() != nullptr) {
            const double dx = planet->getTileX() - active->getGameShip()->getTileX();
            const double dy = planet->getTileY() - active->getGameShip()->getTileY();
            au = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        }
        addActionBox(stack, "Waypoint to Ship", storedship::whereaboutsText(jumps, au), "btn_dd_waypoint",
                     menu_selector(KVZoneStarportDryDock::setWaypointToShip),
                     jumps == 0 ? kSmallBlueFont : kSmallWhiteFont);
        addActionBox(stack, "Ship Detail",
                     "Examine the ship, components and skill pools for this hull as if your crew launched it today.",
                     "btn_detail", menu_selector(KVZoneStarportDryDock::openShipDetail), kSmallBlueFont);
        if (upgrading) {
            addActionBox(stack, "Scheduled Upgrades and Repairs", scheduled, "btn_play_disabled.png", nullptr,
                         kSmallBlueFont);
        }
    }
    placeDetail(stack);
}

void KVZoneStarportDryDock::placeDetail(KVELinearLayer* stack)
{
    detailLayout = stack;
    placeDetailStack(stack, detailOrigin, detailSize.width + 40,
                     sg::SGSize(detailSize.width + 40, detailSize.height - 36), false);
}

// ---- Actions ----

void KVZoneStarportDryDock::exchangeLockerGear(KVMapShipSprite* oldFigure, int oldGroup, int newShipId)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    const storedship::LockerGear oldLocker = storedship::lockerGear(data, oldGroup);
    const storedship::LockerGear newLocker = storedship::lockerGear(data, storedship::lockerGroup(db, newShipId));
    sg::SGDictionary* crew = oldFigure != nullptr ? oldFigure->getCrew() : nullptr;
    if (crew == nullptr) {
        return;
    }
    sg::SGArray* keys = crew->allKeys();
    for (unsigned i = 0; keys != nullptr && i < keys->count(); ++i) {
        auto* key = dynamic_cast<sg::SGInteger*>(keys->objectAtIndex(i));
        auto* member =
            key != nullptr ? dynamic_cast<KVEGameCharacterModel*>(crew->objectForKey(key->getValue())) : nullptr;
        if (member == nullptr) {
            continue;
        }
        const storedship::Gear carried{member->getWeapon1Id(), member->getWeapon2Id(), member->getArmorId()};
        const storedship::Gear issued = storedship::exchangeGear(carried, oldLocker, newLocker);
        // Members whose weapons and armor come out the same are skipped, which spares a write to
        // the save and a reload of their equipment.
        if (issued == carried) {
            continue;
        }
        member->setWeapon1Id(issued.weapon1);
        member->setWeapon2Id(issued.weapon2);
        member->setArmorId(issued.armor);
        gamedb::updateCharacterGear(*db, member);
        // Must follow the new ids, since the equipment is loaded again for the member as it now
        // stands.
        loadCrewEquipment(member, data);
    }
}

// Puts the player in command of the selected ship and leaves the old one in this zone. Both ships,
// the save, the zone and the map must be present, or nothing happens. The work runs in a fixed
// order: all changes to the save in one savepoint, then the commit, then the profile, and last the
// map figure and the return to the root scene.
void KVZoneStarportDryDock::switchActiveShip(sg::SGObject*)
{
    KVMapShipSprite* ship = selectedShip();
    KVMapShipSprite* old = activeFigure();
    CCGGameDb* db = getGameDb();
    KVRegionMap* map = getRegionMap();
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    if (ship == nullptr || ship->getGameShip() == nullptr || old == nullptr || old->getGameShip() == nullptr ||
        db == nullptr || zone == nullptr || map == nullptr) {
        return;
    }
    // Input is not switched on again in this method, because it ends by leaving the screen. The
    // early return above comes first, so a refused call does not lock the screen.
    setInputEnabled(false);
    KVEGameShipModel* newRow = ship->getGameShip();
    KVEGameShipModel* oldRow = old->getGameShip();
    const int newId = newRow->getId();
    const int oldId = oldRow->getId();
    // Read before any ship or crew row changes, so the locker found is the one the crew has been
    // using.
    const int oldGroup = storedship::lastLockerGroup(db, oldId);
    {
        // Covers the ship rows, the crew and their gear as one step. Leaving the block before
        // release undoes them together, so the save cannot end up with the crew on one ship and
        // the command on the other.
        KVESavepoint savepoint(*db->getDb(), "take_command");
        gamedb::updateShipActive(*db, newId);
        newRow->setActive(1);
        // The two ships trade places. If ship 12 is taken over from ship 7, the zone of 12 becomes
        // -1 and the zone of 7 becomes this one, so that liesHere will hold for ship 7 from then
        // on.
        gamedb::updateShipMapZone(*db, newId, -1);
        gamedb::updateShipMapZone(*db, oldId, zone->getId());
        gamedb::updateAllShipCrew(*db, oldId, newId);
        // The new ship appears where the old one stood, with the same heading, but keeps its own
        // fuel.
        newRow->setTileX(oldRow->getTileX());
        newRow->setTileY(oldRow->getTileY());
        gamedb::updateShipPosition(*db, newId, oldRow->getTileX(), oldRow->getTileY(),
                                   static_cast<int>(old->getRotation()), newRow->getFuel());
        exchangeLockerGear(old, oldGroup, newId);
        savepoint.release();
    }
    // The save keeps the change at once, and only once it has committed does
    // the profile name the new ship: a commit the save refuses, or one
    // another program holds back until the play is given up, leaves both on
    // the old one, and a quit before the next checkpoint cannot part them.
    map->commitSaveTransaction();
    if (KVECoreDataModel* record = getActiveGame()) {
        // Name and type are copied into locals, and the function below captures them by value, so
        // it does not depend on the ship's row if it runs later.
        const std::string name = newRow->getDisplayName();
        const int shipType = newRow->getShipTypeId();
        profilemirror::recordAfterCommit(db->getDb(), db->commitPending(), getCoreDb(),
                              {"take_command_name",
                               [record, name, shipType](KV2CoreDb& profile) {
                                   record->setShipName(name);
                                   record->setShipId(shipType);
                                   profile.updateCoreData(record);
                               },
                               [](const std::string& reason) {
                                   return "The new ship is under your command, but the profile could not record its "
                                          "name: " +
                                          reason +
                                          ". The list of saved captains takes the ship's name from the game's save.";
                               },
                               [map](const std::string& text) { map->tellProfileRefused(text); }, record});
    }
    map->setUpShipFigure(true);
    zoneDelegate->showServiceBackdrop(true);
    sg::SGDirector::sharedDirector()->popToRootScene();
}

void KVZoneStarportDryDock::flashReport(const std::string& text)
{
    const sg::SGSize win = sg::SGDirector::sharedDirector()->getWinSize();
    showFlashText(text, sg::SGPoint(win.width / 2.0f, 100.0f), kDryDockFlashFont);
}

// Opens the component screen with the zone delegate, unless the zone's current rumor says the
// starport is closed. Input goes off before the screen is built, so a second press cannot push
// another one, and onEnterTransitionDidFinish turns it on again when the player comes back.
void KVZoneStarportDryDock::openUpgrade(sg::SGObject*)
{
    KVMapShipSprite* ship = selectedShip();
    if (ship == nullptr) {
        return;
    }
    if (zoneDelegate != nullptr && zoneDelegate->zoneRumorType() == kStarportClosedRumor) {
        flashReport("Starport is currently closed.");
        return;
    }
    setInputEnabled(false);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(zoneDelegate, getRegionMap(), ship);
    if (screen == nullptr) {
        // No scene was pushed, so no return would ever restore the input; it has to be done here.
        setInputEnabled(true);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kDryDockPushFade, scene));
}

// Opens the same component screen as openUpgrade, but with a null zone delegate and without asking
// whether the starport is closed, since the ship lies elsewhere.
void KVZoneStarportDryDock::openShipDetail(sg::SGObject*)
{
    KVMapShipSprite* ship = selectedShip();
    if (ship == nullptr) {
        return;
    }
    setInputEnabled(false);
    KVZoneStarportComponents* screen = KVZoneStarportComponents::create(nullptr, getRegionMap(), ship);
    if (screen == nullptr) {
        setInputEnabled(true);
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kDryDockPushFade, scene));
}

// Only asks the question; the sale itself takes place in modalBoxClosed once the player has
// agreed. The ship under command is refused with a notice instead.
void KVZoneStarportDryDock::sellShip(sg::SGObject*)
{
    KVMapShipSprite* ship = selectedShip();
    if (ship == nullptr || ship->getGameShip() == nullptr) {
        return;
    }
    setInputEnabled(false);
    if (ship->getGameShip()->getActive() != 0) {
        showNotice("You cannot sell this ship.");
    } else {
        // The player's ship name is an argument of the text, never its format.
        showModalBox(kSellBox, {"btn_yes", "btn_no", ""}, "Sell Dry Dock Ship",
                     dryDockText("Are you sure you want to permanently sell %s for %s? This cannot be undone.",
                                 ship->getGameShip()->getDisplayName().c_str(), formatMoney(ship->getSalePrice())),
                     "", this);
    }
    setInputEnabled(true);
}

// Carries out the sale when the sell box is answered with 1; other boxes and answers are ignored.
// The ship is looked up and tested again, including that it is not active, because the answer
// arrives in a later call than the question.
void KVZoneStarportDryDock::modalBoxClosed(int tag, int answer)
{
    if (tag != kSellBox || answer != 1) {
        return;
    }
    KVMapShipSprite* ship = selectedShip();
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    if (ship == nullptr || ship->getGameShip() == nullptr || ship->getGameShip()->getActive() != 0 || db == nullptr ||
        game == nullptr) {
        return;
    }
    hoverLayer->removeHoversWithTag(0);
    {
        // The payment and the removal of the ship belong to one savepoint, so the save never holds
        // the money together with the sold ship. With 500 in hand and a price of 1200 the balance
        // becomes 1700; a total below zero is stored as 0.
        KVESavepoint savepoint(*db->getDb(), "sell_stored_ship");
        game->setMoney(std::max(game->getMoney() + ship->getSalePrice(), 0));
        db->updateGameData(game);
        gamedb::deleteGameShip(*db, ship->getGameShip()->getId());
        savepoint.release();
    }
    if (KVRegionMap* map = getRegionMap()) {
        map->commitSaveTransaction();
    }
    refreshCreditTray();
    // The selection is dropped before the list is rebuilt, because the old index would now point
    // at another ship or past the end. From loadShips on, the ship pointer above must not be used,
    // as the list that held it has been replaced.
    selectedIndex = -1;
    loadShips();
    shipTable->reloadData();
    listContainerY = static_cast<int>(shipTable->getContainer()->getPosition().y);
    // With nothing left to show, a message takes the place of the list. The button map is emptied
    // along with the detail content, since its pointers refer to items inside that content.
    if (shipCount == 0) {
        if (sg::SGLabelBMFont* none =
                createLabel("There are no ships in dry dock here.", 0, kEmptyLabelTag, "fonts/font_kv2_numbers_red.fnt")) {
            none->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            none->setPosition(sg::SGPoint(screenWidth / 2, screenHeight / 2));
            addChild(none);
        }
        if (detailContent != nullptr) {
            detailContent->removeAllChildrenWithCleanup(true);
        }
        detailLayout = nullptr;
        actionButtons.clear();
    }
}

// Plots a course to the zone where the ship is stored and sets off if there is one. The player
// gets a report in either case, worded from the count the search returned.
void KVZoneStarportDryDock::setWaypointToShip(sg::SGObject*)
{
    KVMapShipSprite* ship = selectedShip();
    CCGGameDb* db = getGameDb();
    KVRegionMap* map = getRegionMap();
    KVTurnProcessor* turns = map != nullptr ? map->getTurnProcessor() : nullptr;
    if (ship == nullptr || ship->getGameShip() == nullptr || db == nullptr || turns == nullptr) {
        return;
    }
    int quadrants = -1;
    {
        // A search that finds no route leaves the course as it was.
        KVESavepoint savepoint(*db->getDb(), "waypoint_to_ship");
        quadrants = turns->buildPathToZone(ship->getGameShip()->getMapZoneId());
        // Only a count of at least 1 keeps the new course. With 0 or a negative count the
        // savepoint goes out of scope without a release, which undoes what the search wrote.
        if (quadrants >= 1) {
            savepoint.release();
        }
    }
    if (quadrants >= 1) {
        // Travel starts after the savepoint's block has ended, so the course is already settled.
        // The map cannot be null here, because the turn processor tested above was obtained from
        // it.
        map->travelToWaypoint(false);
    }
    flashReport(storedship::waypointReport(quadrants));
}

void KVZoneStarportDryDock::openShipStatus(sg::SGObject*)
{
    playSoundEffect(kDryDockClickSound, false);
    setInputEnabled(false);
    // When the status screen cannot be opened, the player is told and the input comes back on,
    // since this screen stays in front.
    if (!KVStatusScreens::open(KVStatusScreens::Screen::ShipStatus, getRegionMap(), kDryDockPushFade, false)) {
        showNotice(KVStatusScreens::kShipStatusMissing);
        setInputEnabled(true);
    }
}

// ---- Lifecycle ----

void KVZoneStarportDryDock::onEnterTransitionDidFinish()
{
    KVStarportListScreen::onEnterTransitionDidFinish();
    setInputEnabled(true);
    KVMapShipSprite* ship = selectedShip();
    if (ship == nullptr || ship->getGameShip() == nullptr) {
        return;
    }
    // Back from the component screen: upgrades and a new ready turn show.
    const int cargo = ship->getCargoTotal();
    KVMapShipSprite* fresh =
        storedship::figureFromSave(getGameDb(), getDataDb(), ship->getGameShip()->getId(), activeFigure());
    if (fresh != nullptr) {
        fresh->setCargoTotal(cargo);
        // From here on the old ship pointer must not be used, since the list may have held the
        // last reference to it. If no new figure could be built, the old one stays in place and is
        // shown again.
        ships->replaceObjectAtIndex(static_cast<unsigned>(selectedIndex), fresh);
    }
    showShipDetail();
    shipTable->reloadData();
}
