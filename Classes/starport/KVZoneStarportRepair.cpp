/*
 * Runs the starport's repair bay, a framed layer that either lists a ship's damage beside a priced
 * side panel or sells water-fuel, depending on the mode. Damage is read into a list of rows whose
 * tick marks live on the rows themselves; the quote, the totals and the order are then worked out
 * from the ticked rows. Building the side panel also works out the discount, so the panel has to
 * be built before prices, table costs or the payment can be right. Paying goes from the Pay
 * button, through a choice of timing for a dry-docked ship, to one method that settles both fuel
 * and repairs and then rebuilds list, panel and totals. The ship under repair is the active one
 * unless a docked ship has been picked as the target.
 */
#include "starport/KVZoneStarportRepair.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "director/SGLog.h"
#include "extensions/SGControlSlider.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

namespace {

// Shared by the table, the menus and the fuel slider, so the bay's controls stand at one level
// when touches are handed out. A new control left at another priority would not compete with them
// on equal terms.
constexpr int kBayTouchPriority = -512;
constexpr int kBayClickSound = 1;
constexpr int kBayRowSound = 20;
constexpr int kBayRefusalSound = 24;
constexpr int kBayRepairSound = 13;
constexpr int kBayFuelSound = 10;
// Only decides whether the fuel panel shows its Zivaz line; no price in this code is changed by
// it.
constexpr int kBayZivazFaction = 5;

// Makes a stretchable frame piece anchored at its bottom left corner. Insets without width mean
// the frame is made without insets of its own, and a height of 0 or less keeps the picture's
// natural height, as the title bar asks with a size of (w + 6, 0). Gives null when the sprite
// cannot be made, so a caller has to check before using it.
sg::extension::SGScale9Sprite* bayPiece(const char* frame, sg::SGRect insets, sg::SGPoint position, sg::SGSize size)
{
    sg::extension::SGScale9Sprite* sprite =
        insets.size.width > 0 ? sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets)
                              : sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    if (size.height <= 0) {
        size.height = sprite->getContentSize().height;
    }
    sprite->setAnchorPoint(sg::SGPoint(0, 0));
    sprite->setPosition(position);
    sprite->setContentSize(size);
    return sprite;
}

// Writes a label found by tag among the cell's children. A missing label or a node of another type
// is passed over, which lets a cell whose label could not be made still be filled.
void baySetLabel(sg::SGNode* cell, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(tag))) {
        label->setString(text.c_str());
    }
}

// Searches the node and then its children depth first, for labels buried inside a composed block.
// The duration line needs this, because the text block hands back its outer node and not the label
// that must be rewritten later.
sg::SGLabelBMFont* bayFindLabel(sg::SGNode* node, int tag)
{
    if (node == nullptr) {
        return nullptr;
    }
    // The type is tested along with the tag, since a holder or icon inside the block might carry
    // the same tag and could not take text.
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && node->getTag() == tag) {
        return label;
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (sg::SGLabelBMFont* found = bayFindLabel(static_cast<sg::SGNode*>(children->objectAtIndex(i)), tag)) {
            return found;
        }
    }
    return nullptr;
}

// Gives null for a missing list, an index past the end or an object of another type. A negative
// index cast to unsigned becomes a huge number and so also ends as null.
KVEShipDeckCompartmentModel* bayRowAt(sg::SGArray* list, unsigned index)
{
    if (list == nullptr || index >= list->count()) {
        return nullptr;
    }
    return dynamic_cast<KVEShipDeckCompartmentModel*>(list->objectAtIndex(index));
}

// Craft and hull rows are not real compartments: they are told apart by a reserved value in the
// id. Whatever has neither value counts as a compartment, so these ids must never be used to look
// up a compartment.
KVRepairItemKind bayRowKind(KVEShipDeckCompartmentModel* row)
{
    if (row->getId() == KVEShipDeckCompartmentModel::kTypeCraftRow) {
        return KVRepairItemKind::Craft;
    }
    return row->getId() == KVEShipDeckCompartmentModel::kTypeHullRow ? KVRepairItemKind::Hull
                                                                      : KVRepairItemKind::Compartment;
}

// A row's name as the table shows it: at most 18 characters, then "...".
std::string bayShortName(const std::string& name)
{
    // A name of 18 is left whole, while one of 19 becomes its first 18 plus the dots, 21 in all.
    return name.size() > 18 ? name.substr(0, 18) + "..." : name;
}

}  // namespace

// ---- Cell ----

KVZoneStarportRepairCell* KVZoneStarportRepairCell::create()
{
    auto* cell = new KVZoneStarportRepairCell();
    // A failed init deletes the cell directly, because it has not yet been handed to the
    // autorelease pool; doing both would free it twice.
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// ---- Making ----

KVZoneStarportRepair* KVZoneStarportRepair::create(KVZoneDelegate* zoneDelegate, KVRegionMap* regionMap)
{
    auto* bay = new KVZoneStarportRepair();
    // The bay can fail here for want of a zone or a region map, so a caller has to expect null. On
    // success the bay is autoreleased and lives on only if the caller adds or retains it.
    if (!bay->init(zoneDelegate, regionMap)) {
        delete bay;
        return nullptr;
    }
    bay->autorelease();
    return bay;
}

// Lets go of the three retained members by setting them to null. The repair target is not among
// them: it is a borrowed pointer into the docked ships and must not outlive that array.
KVZoneStarportRepair::~KVZoneStarportRepair()
{
    setDamageList(nullptr);
    setTalentInUse(nullptr);
    setDockedShips(nullptr);
}

void KVZoneStarportRepair::setTalentInUse(KVETalentModel* talent) { retainMember(talentInUse, talent); }
void KVZoneStarportRepair::setDockedShips(sg::SGArray* ships) { retainMember(dockedShips, ships); }
void KVZoneStarportRepair::setDamageList(sg::SGArray* list) { retainMember(damageList, list); }

// Builds the bay in a fixed order: prices and ships first, then the frame, whose measurements the
// header and table use, then the damage list the table counts, and last the side panel. Returns
// false before touching anything of the zone when the zone or map is null.
bool KVZoneStarportRepair::init(KVZoneDelegate* zone, KVRegionMap* regionMap)
{
    if (!KVLayer::init() || zone == nullptr || regionMap == nullptr) {
        return false;
    }
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    zoneDelegate = zone;
    // Read once for the life of the bay. The panel's text, the starting amount and the bill all
    // use this figure, so they agree with each other even if the zone's price were to move
    // meanwhile.
    fuelUnitPrice = zone->fuelUnitPrice();
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    // The turn processor's database is preferred; without a processor the map's own static data is
    // used instead.
    borrowFrom(regionMap, turns != nullptr ? turns->host().turnDataDb() : regionMap->getStaticData());
    const sg::SGSize size = getContentSize();
    screenWidth = static_cast<int>(size.width);
    screenHeight = static_cast<int>(size.height);
    setDamageList(sg::SGArray::create());
    damageCount = 0;
    KVEMapZoneModel* mapZone = zone->getMapZone();
    CCGGameDb* db = getGameDb();
    // Without a database or a map zone the bay gets an empty list, which simply leaves out the dry
    // dock section of the panel.
    setDockedShips(db != nullptr && mapZone != nullptr ? gamedb::readGameShips(*db, mapZone->getId())
                                                       : sg::SGArray::create());
    buildFrame();
    buildTableHeader();
    // The bay opens with the table hidden and the plain box shown, the look of the water-fuel
    // mode.
    tableLayer->setVisible(false);
    secondLayer->setVisible(true);
    // Must come before the table is loaded, because the number of cells is taken from the damage
    // count.
    buildDamageList();
    tableView = createTableView(this, tableSize, this);
    tableView->setPosition(tablePosition);
    tableView->setTouchPriority(kBayTouchPriority);
    tableLayer->addChild(tableView);
    tableView->reloadData();
    // Remembers where the content rests after loading, the position the wheel scrolling in
    // keyReleased works from.
    tableScrollY = static_cast<int>(tableView->getContainer()->getPosition().y);
    // The table was loaded above before any discount had been worked out. In repair mode this call
    // works it out and loads the table again, which puts the discounted costs in the last column.
    showRepairModal();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// Works out the bay's measurements from the screen and builds the three layers. The table and
// panel sizes set here are read by the header, the cells and both panels, so this has to run
// before them.
void KVZoneStarportRepair::buildFrame()
{
    const int W = screenWidth;
    const int H = screenHeight;
    // The window keeps a margin to the screen but never leaves 860 to 1600 by 560 to 850. A screen
    // of 1920 by 1080 gives 1600 by 850, with c1 at 936 and c2 at 624, the 60 and 40 percent
    // shares of 1560. A screen 900 wide would give 780, which is raised to 860.
    const int w = std::max(860, std::min(1600, W - 120));
    const int h = std::max(560, std::min(850, H - 180));
    const int c1 = static_cast<int>(static_cast<float>(w - 40) * 0.6f);
    const int c2 = static_cast<int>(static_cast<float>(w - 40) * 0.4f);
    const sg::SGPoint origin((W - w) / 2, (H - h) / 2 + 14);
    frameLayer = sg::SGLayer::create();
    secondLayer = sg::SGLayer::create();
    tableLayer = sg::SGLayer::create();
    // Passes over null nodes, since a frame piece that could not be made comes back as null and
    // the window is still built without it.
    const auto add = [](sg::SGNode* parent, sg::SGNode* node, int z) {
        if (node != nullptr) {
            parent->addChild(node, z);
        }
    };
    add(frameLayer, bayPiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(5, 0), sg::SGSize(w, h - 74)),
        0);
    add(frameLayer, bayPiece("ui_table4_top.png", sg::SGRect(193, 30, 5, 10), sg::SGPoint(3, h - 74), sg::SGSize(w + 6, 0)),
        0);
    float titleWidth = 0;
    if (sg::SGLabelBMFont* label = createLabel("STARPORT", 0, kTitleTag, kOptionTitleFont)) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(138, h - 28));
        titleWidth = label->getContentSize().width;
        add(frameLayer, label, 5);
    }
    // The box grows with the title but is never narrower than 273: a label 200 wide gives a box of
    // 300, one 100 wide stays at 273.
    if (sg::extension::SGScale9Sprite* box = bayPiece("ui_table4_titlebox.png", sg::SGRect(100, 30, 50, 10),
                                                      sg::SGPoint(138, h - 64),
                                                      sg::SGSize(std::max(titleWidth + 100, 273.0f), 0))) {
        box->setAnchorPoint(sg::SGPoint(0.5f, 0));
        add(frameLayer, box, 0);
    }
    add(frameLayer, bayPiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(c1 + 34, 56),
                             sg::SGSize(c2, h - 146)),
        0);
    // The water-fuel mode shows one box where the repair mode shows the table.
    add(secondLayer, bayPiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 56),
                              sg::SGSize(c1, h - 146)),
        0);
    add(tableLayer, bayPiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(24, 56),
                             sg::SGSize(c1, h - 146)),
        0);
    add(tableLayer, bayPiece("ui_table5_inner.png", sg::SGRect(), sg::SGPoint(30, 62), sg::SGSize(c1 - 12, h - 158)), 0);
    // With c1 at 936, c2 at 624 and a height of 850 the table is 918 by 636 and the side panel 576
    // by 726. The table's height leaves room above it for the header row, which is placed at the
    // table's top edge.
    tableSize = sg::SGSize(c1 - 18, h - 214);
    tablePosition = sg::SGPoint(33, 76);
    panelSize = sg::SGSize(c2 - 48, h - 124);
    panelPosition = sg::SGPoint(c1 + 48, 62);
    rowWidth = static_cast<int>(tableSize.width);
    rowHeight = kRowHeight;
    sg::SGMenuItemSprite* close = createButton("btn_closemodal", this, menu_selector(KVZoneStarportRepair::closeBay));
    sg::SGMenu* closeMenu = sg::SGMenu::create(close, nullptr);
    closeMenu->setTouchPriority(kBayTouchPriority);
    closeMenu->setPosition(sg::SGPoint(w - 24, panelSize.height + panelPosition.y + 20));
    add(frameLayer, closeMenu, 5);
    // The three layers share one origin, so a position measured in the window means the same place
    // in each of them. Moving one alone would pull the table or the box out of the frame.
    for (sg::SGLayer* layer : {frameLayer, secondLayer, tableLayer}) {
        layer->setPosition(origin);
    }
    addChild(frameLayer, 0);
    addChild(secondLayer, 1);
    addChild(tableLayer, 2);
}

// Lays the column headings, the column rules and the invert button on the table's layer. They
// stand outside the scrolling table, so they stay put while the rows move.
void KVZoneStarportRepair::buildTableHeader()
{
    const float x = tablePosition.x;
    const float y = tablePosition.y + tableSize.height;
    if (sg::extension::SGScale9Sprite* header = createTableHeader(rowWidth, rowHeight)) {
        header->setPosition(sg::SGPoint(x, y));
        tableLayer->addChild(header);
    }
    // The picture is a check box, but the handler turns every row's tick over; it does not simply
    // tick them all.
    sg::SGMenuItemSprite* all =
        createButton("btn_option_checked", this, menu_selector(KVZoneStarportRepair::invertSelection));
    all->setScale(0.8f);
    all->setAnchorPoint(sg::SGPoint(1, 0));
    sg::SGMenu* allMenu = sg::SGMenu::create(all, nullptr);
    allMenu->setTouchPriority(kBayTouchPriority);
    allMenu->setPosition(sg::SGPoint(x + 28, y + 24));
    tableLayer->addChild(allMenu, 101);
    // These places have to match the labels in tableCellAtIndex: names start at 70, the damage
    // column is centred at 0.6 of the width and the cost 60 from the right. A row 918 wide has
    // them at 70, 550.8 and 858 from the table's left edge.
    const struct {
        const char* text;
        int tag;
        float at;
    } heads[] = {{"Ship Component", 1001, x + 70},
                 {"Dmg % x $ per Dmg", 1002, x + rowWidth * 0.6f},
                 {"Cost", 1002, x + rowWidth - 60.0f}};
    for (const auto& head : heads) {
        if (sg::SGLabelBMFont* label = createLabel(head.text, 0, head.tag, kTitleFont)) {
            // The first heading is known by its position and is aligned left like the names under
            // it; the others are centred on their columns.
            label->setAnchorPoint(sg::SGPoint(head.at == x + 70 ? 0.0f : 0.5f, 0));
            label->setPosition(sg::SGPoint(head.at, y + 10));
            tableLayer->addChild(label, 101);
        }
    }
    for (float column : {rowWidth * 0.42f, rowWidth * 0.78f, static_cast<float>(rowWidth) - 120.0f}) {
        if (sg::extension::SGScale9Sprite* rule = bayPiece("ui_table5_column.png", sg::SGRect(),
                                                           sg::SGPoint(x + column, tablePosition.y),
                                                           sg::SGSize(4, tableSize.height))) {
            tableLayer->addChild(rule, 5);
        }
    }
}

// ---- The running game ----

KVMapShipSprite* KVZoneStarportRepair::shipFigure()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getShipFigure() : nullptr;
}

KVEGameShipModel* KVZoneStarportRepair::activeShip()
{
    KVMapShipSprite* figure = shipFigure();
    return figure != nullptr ? figure->getGameShip() : nullptr;
}

// A null repair target stands for the active ship. Fuel does not go through here: it is reckoned
// for the active ship even while a docked one is the target.
KVEGameShipModel* KVZoneStarportRepair::repairedShip() { return repairTarget != nullptr ? repairTarget : activeShip(); }

int KVZoneStarportRepair::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

// Without game data the player counts as having no money, which keeps Pay off for anything that
// costs something.
int KVZoneStarportRepair::currentMoney()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getMoney() : 0;
}

// ---- Damage list ----

void KVZoneStarportRepair::buildDamageList()
{
    // The new list and the zero count are set before the checks below, so leaving early shows an
    // empty table and not the rows of the ship shown before.
    sg::SGArray* list = sg::SGArray::create();
    setDamageList(list);
    damageCount = 0;
    KVEGameShipModel* ship = repairedShip();
    CCGGameDb* db = getGameDb();
    if (ship == nullptr || db == nullptr) {
        return;
    }
    sg::SGArray* compartments = nullptr;
    // The active ship's compartments come from its figure on the map, while a docked ship has no
    // figure and is read from the database. For the docked ship the hull's maximum is also taken
    // from its type, because the hull check further down compares against it; a type with id -1 is
    // ignored.
    if (repairTarget == nullptr) {
        KVMapShipSprite* figure = shipFigure();
        compartments = figure != nullptr ? figure->getCompartments() : nullptr;
    } else {
        compartments = gamedb::readShipDeckCompartments(*db, ship->getId());
        KVEShipTypeModel* type = gamedb::readShipType(*db, ship->getShipTypeId());
        if (type != nullptr && type->getId() != -1) {
            ship->setHullMax(type->getHullPoints());
        }
    }
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        KVEShipDeckCompartmentModel* c = bayRowAt(compartments, i);
        if (c == nullptr) {
            continue;
        }
        if (c->getComponentDamage() > 0) {
            // Damaged compartments start out ticked, so the first quote covers them without a
            // click. This also means that each rebuild of the list drops the choices the player
            // had made on them.
            c->setSelected(true);
            c->setRepairPrice(zoneRepairItemCost(c->getInstallCost(), c->getComponentDamage()));
            c->setDamagePercent(c->getComponentDamage());
            list->addObject(c);
        }
        // Tested apart from the compartment's own damage: a damaged bay holding a damaged craft
        // gives two rows, and a sound bay may still give one for its craft.
        if (c->getHoldsCraft() > 0) {
            KVEGameSmallCraftModel* craft = gamedb::readGameSmallCraft(*db, ship->getId(), c->getId());
            // A craft is listed when it has a price, as the hub's repair
            // counts it: its damage or the upkeep it owes.
            KVEShipDeckCompartmentModel* row =
                craft != nullptr && craft->getId() != -1 ? KVEShipDeckCompartmentModel::createCraftRepairRow(craft)
                                                         : nullptr;
            if (row != nullptr && row->getRepairPrice() > 0) {
                list->addObject(row);
            }
        }
    }
    // The hull row is made only when hull is missing, and it goes to the front so that it heads
    // the table.
    if (ship->getHull() < ship->getHullMax()) {
        list->insertObject(KVEShipDeckCompartmentModel::createHullRepairRow(ship), 0);
    }
    // Taken last, after the hull row has been added. The table and the loops over the rows run up
    // to this count and not to the list's own, so the two have to be kept equal.
    damageCount = static_cast<int>(list->count());
}

// Prices the ticked rows at their full price and leaves the discount, the starport's rating and
// the faster Zazure work to the shared quote rule. It reads the discount member, so it is only
// right after buildRepairPanel has set that. The screen's totals and the payment both use it,
// which keeps the charge check in step with what is shown.
KVRepairQuote KVZoneStarportRepair::currentQuote()
{
    std::vector<KVRepairQuoteItem> items;
    for (int i = 0; i < damageCount; ++i) {
        KVEShipDeckCompartmentModel* row = bayRowAt(damageList, static_cast<unsigned>(i));
        if (row != nullptr && row->getSelected()) {
            items.push_back({bayRowKind(row), row->getRepairPrice()});
        }
    }
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    const bool zazure = zone != nullptr && zoneRepairsAtZazureSpeed(zone->getFactionId());
    return zoneRepairQuote(items, discount, zoneDelegate->effectiveStarportRating(), zazure);
}

// Picks rows by the same test as currentQuote, so the order carries exactly the rows that were
// priced. The array is autoreleased, and holds the same row objects as the damage list.
sg::SGArray* KVZoneStarportRepair::selectedRows()
{
    sg::SGArray* rows = sg::SGArray::create();
    for (int i = 0; i < damageCount; ++i) {
        KVEShipDeckCompartmentModel* row = bayRowAt(damageList, static_cast<unsigned>(i));
        if (row != nullptr && row->getSelected()) {
            rows->addObject(row);
        }
    }
    return rows;
}

// Types 20 and 23 share one text, so a name cannot be turned back into its type. A type without a
// case shows as ERROR in the table.
const char* KVZoneStarportRepair::componentTypeName(int componentType)
{
    switch (componentType) {
    case -10: return "Ship Health";
    case 1: return "Bridge";
    case 2: return "Cargo";
    case 3: return "Engine";
    case 4: return "Weapon";
    case 5: return "Living Space";
    case 6: return "Medical";
    case 7: return "Launch Bay";
    case 8: return "Structural";
    case 9: return "Hyperwarp Drive";
    case 10: return "Weapons Locker";
    case 11: return "Sensors";
    case 12: return "Ship Booster";
    case 13: return "Mission Cargo";
    case 14: return "Fuel Booster";
    case 15: return "Exploration Mining Module";
    case 16: return "Exploration Crew Module";
    case 17: return "Exploration Ship Defense";
    case 18: return "Exploration Intel Scanner";
    case 19: return "Fuel Reclamation";
    case 20: return "Orbital Crew Module";
    case 21: return "Orbital Ship Defense";
    case 22: return "Orbital Intel Scanner";
    case 23: return "Orbital Crew Module";
    case 24: return "Orbital Profit Booster";
    case 25: return "Hangar Bay";
    case 26: return "Offensive Booster";
    case 27: return "Mass Reducer";
    default: return "ERROR";
    }
}

// ---- Side panel ----

void KVZoneStarportRepair::showStack(KVELinearLayer* stack)
{
    // Puts a freshly built stack into the scrolling side panel. The content layer is kept and only
    // its children are exchanged; the scroll view is made on the first call and reset on later
    // ones, since a second one would lie over the first.
    const int height = stack->getTotalHeight();
    const sg::SGSize view(panelSize.width + 50, panelSize.height - 30);
    if (panelContent == nullptr) {
        panelContent = sg::SGLayer::create();
    }
    // Takes away the previous panel's labels and buttons. Member pointers to them would dangle
    // after this, which is why showRepairModal clears them before it builds the new panel.
    panelContent->removeAllChildrenWithCleanup(true);
    stack->setPosition(sg::SGPoint(0, height));
    panelContent->addChild(stack);
    panelContent->setContentSize(sg::SGSize(panelSize.width, height));
    setHasScrollView(false);
    if (!panelBuilt) {
        createScrollView(panelContent, panelPosition, frameLayer, view, sg::SGSize(panelSize.width, height));
        // Also opens the way for updateTotals, which leaves the Pay button alone until a panel has
        // been shown once.
        panelBuilt = true;
    } else {
        resetScrollView(panelContent, panelPosition, view, sg::SGSize(panelSize.width, height));
    }
    if (getScrollView() != nullptr) {
        getScrollView()->setZOrder(10);
    }
}

// Makes the total and the Pay button for both modes and stores them in the members that
// updateTotals writes to. When the background piece is missing, a plain node takes its place, so
// the label and button still have a parent.
sg::SGNode* KVZoneStarportRepair::buildPriceBox(float w)
{
    sg::extension::SGScale9Sprite* holder =
        bayPiece("ui_exchange_purchase_holder.png", sg::SGRect(125, 25, 5, 10), sg::SGPoint(0, 0), sg::SGSize(w + 20, 0));
    sg::SGNode* node = holder != nullptr ? static_cast<sg::SGNode*>(holder) : sg::SGNode::create();
    totalLabel = createLabel("$0", 0, -1, "fonts/font_kv2_yellow.fnt");
    if (totalLabel != nullptr) {
        totalLabel->setAnchorPoint(sg::SGPoint(1, 0.5f));
        totalLabel->setPosition(sg::SGPoint(w + 20 - 168, 34));
        node->addChild(totalLabel);
    }
    // Drawn off until the totals turn it on: full tanks or nothing ticked
    // leave a Pay that reads as off.
    payButton = createButton("btn_pay", this, menu_selector(KVZoneStarportRepair::askRepairTiming), -1, false);
    sg::SGMenu* menu = sg::SGMenu::create(payButton, nullptr);
    menu->setTouchPriority(kBayTouchPriority);
    menu->setPosition(sg::SGPoint(w - 57, 30));
    node->addChild(menu);
    return node;
}

// Builds the side panel afresh for the current mode and shows it; another mode leaves the screen
// as it is. Because the builders work out the discount, calling this is also how the bay asks for
// a new quote, as after a payment or when a talent has lapsed.
void KVZoneStarportRepair::showRepairModal()
{
    if (mode != kFuelMode && mode != kRepairMode) {
        return;
    }
    // Cleared because the old panel's nodes are about to be removed. Each builder sets only the
    // controls its own mode has, so the rest stay null and are tested before use.
    totalLabel = nullptr;
    durationLabel = nullptr;
    payButton = nullptr;
    fuelAmountLabel = nullptr;
    fuelSlider = nullptr;
    autoRefuelToggle = nullptr;
    const float w = panelSize.width;
    KVELinearLayer* stack = KVELinearLayer::create();
    if (mode == kRepairMode) {
        buildRepairPanel(stack, w);
    } else {
        buildFuelPanel(stack, w);
    }
    showStack(stack);
    // Has to follow showStack: the Pay button is made switched off, and updateTotals turns it on
    // only once the panel counts as built.
    updateTotals();
    // The cost column shows discounted prices, and the builder may just have changed the discount.
    if (mode == kRepairMode && tableView != nullptr) {
        tableView->reloadData();
    }
}

void KVZoneStarportRepair::buildRepairPanel(KVELinearLayer* stack, float w)
{
    // The three parts start from zero on each build, so rebuilding the panel never stacks a
    // discount on the one before.
    discount = 0;
    allyPart = 0;
    talentPart = 0;
    KVEGameShipModel* ship = repairedShip();
    stack->addNode(createLabel(formatText("Repairing %s", ship != nullptr ? ship->getDisplayName().c_str() : "").c_str(),
                               w, -1, kTitleFont));
    stack->addNode(createLabel("Starports feature extensive repair bays and expert mech crews that can patch up rents in "
                               "hulls and help get components back online.",
                               w, -1, kSmallBlueFont));
    if (repairTarget != nullptr) {
        stack->addNode(createTextBlock("We are ordering repairs on a dry docked ship.", w, -1, kSmallWhiteFont, 3,
                                       "icon_prop_starport.png"));
    }
    // A blank holds the place of the duration text. The label inside is looked up and kept, so
    // updateTotals can fill it in as rows are ticked.
    sg::SGNode* time = createTextBlock(" ", w, kDurationTag, kSmallWhiteFont, 3, "icon_prop_duration.png");
    durationLabel = bayFindLabel(time, kDurationTag);
    stack->addNode(time);
    if (zoneDelegate->serviceDiscount(kRepairOffer) > 0) {
        allyPart = zoneDelegate->serviceDiscount(kRepairOffer);
        discount = allyPart;
        stack->addNode(createTextBlock(
            (formatText("We are offered a %d%% discount at the starport due to the patronage of our local ally, ",
                       discount) +
             zoneDelegate->serviceDiscountSource(kRepairOffer) + ".")
                .c_str(),
            w, -1, kSmallWhiteFont, 3, "icon_prop_credits.png"));
    }
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    if (zone != nullptr && zoneRepairsAtZazureSpeed(zone->getFactionId())) {
        stack->addNode(createTextBlock(
            "Zazure's expertise and precision in the starport has reduced the estimated repair time by 20%.", w, -1,
            kSmallWhiteFont, 3, "small_banner_4.png"));
    }
    KVEGameShipModel* active = activeShip();
    // The talent the hub's quote was made with, never a draw of the bay's own.
    KVETalentModel* talent = zoneDelegate->quotedServiceTalent(kRepairTalentAction);
    // The talent counts only when its result type is 1 and the crew member holding it is found
    // aboard. Otherwise there is no holder, and both the line and the discount are left out.
    KVEGameCharacterModel* holder =
        talent != nullptr && talent->getResultType() == 1 ? shipFigure()->getCrewMember(talent->getGameCharacterId())
                                                           : nullptr;
    if (holder != nullptr) {
        // The talent is worth the holder's skill plus 10. With a skill of 5 and an ally's 10
        // percent, the talent's part is 15 and the sum is 25 before the clamp.
        talentPart = holder->getSkillForTalent(talent) + 10;
        discount += talentPart;
        setTalentInUse(talent);
        stack->addNode(createTextBlock(
            (holder->getDisplayName() + "'s " + talent->getTalentName() +
             formatText(" Talent grants us a %d%% discount for ship repairs.", zoneClampDiscount(discount)))
                .c_str(),
            w, -1, kSmallWhiteFont, 3, talent->getButtonImageName()));
    }
    // Only the sum is clamped, while the ally's and talent's parts keep their raw values. The
    // order takes the talent's share as the rest after the ally's part, so the two shares still
    // add up to this figure.
    discount = zoneClampDiscount(discount);
    stack->addSpace(20);
    stack->addNode(createLabel(damageCount == 0 ? "The ship's hull and components are not damaged at this time. The ship "
                                                  "is in pristine condition, Captain."
                                                : "Repair Hull, Craft and Components?",
                               w, -1, damageCount == 0 ? kSmallWhiteFont : kTitleFont));
    stack->addNode(buildPriceBox(w));
    if (dockedShips != nullptr && dockedShips->count() > 0) {
        stack->addSpace(20);
        stack->addNode(createLabel("REPAIR DRY DOCKED SHIPS", w, -1, kTitleFont));
        std::vector<KVEGameShipModel*> ships;
        // The active ship goes first, so the player can turn back to it after picking a docked
        // one. It may be null here, as may a failed cast below, and the loop skips both.
        ships.push_back(active);
        for (unsigned i = 0; i < dockedShips->count(); ++i) {
            ships.push_back(dynamic_cast<KVEGameShipModel*>(dockedShips->objectAtIndex(i)));
        }
        KVEGameShipModel* repaired = repairedShip();
        for (KVEGameShipModel* s : ships) {
            if (s == nullptr) {
                continue;
            }
            sg::extension::SGScale9Sprite* box =
                bayPiece("textarea_bg1.png", sg::SGRect(), sg::SGPoint(0, 0), sg::SGSize(w, 90));
            sg::SGNode* node = box != nullptr ? static_cast<sg::SGNode*>(box) : sg::SGNode::create();
            // Set again for the plain node that stands in when the box is missing; without a size
            // the stack would give the entry no room.
            node->setContentSize(sg::SGSize(w, 90));
            // Two lines of the title stand above the box's line, left of the
            // swap button; a word of a long name the player gave that the
            // title face writes past the title's width takes a narrower face.
            const std::string switchTo = formatText("Switch to %s", s->getDisplayName().c_str());
            const char* titleFont = textfit::nameFont(switchTo, kTitleFont, w - 90, {w - 90, 2});
            if (sg::SGLabelBMFont* title = createLabel(switchTo.c_str(), w - 90, -1, titleFont)) {
                title->setAnchorPoint(sg::SGPoint(0, 1));
                title->setPosition(sg::SGPoint(10, 82));
                node->addChild(title);
            }
            if (sg::SGLabelBMFont* text = createLabel("The starport can repair a locally dry docked ship.", w - 90, -1,
                                                      kSmallWhiteFont)) {
                text->setAnchorPoint(sg::SGPoint(0, 0));
                text->setPosition(sg::SGPoint(10, 8));
                node->addChild(text);
            }
            // Ships are compared by id, not by pointer. The ship already being repaired gets a
            // dead swap picture in place of a button.
            const bool current = repaired != nullptr && repaired->getId() == s->getId();
            if (current) {
                if (sg::SGSprite* off = sg::SGSprite::createWithSpriteFrameName("btn_swap_disabled.png")) {
                    off->setPosition(sg::SGPoint(w - 40, 45));
                    node->addChild(off);
                }
            } else {
                sg::SGMenuItemSprite* swap =
                    createButton("btn_swap", this, menu_selector(KVZoneStarportRepair::switchRepairTarget));
                // The button carries the ship's id, which switchRepairTarget reads back to learn
                // which entry was pressed.
                swap->setUserObject(sg::SGInteger::create(s->getId()));
                sg::SGMenu* menu = sg::SGMenu::create(swap, nullptr);
                menu->setTouchPriority(kBayTouchPriority);
                menu->setPosition(sg::SGPoint(w - 40, 45));
                node->addChild(menu);
            }
            stack->addNode(node);
        }
    }
}

void KVZoneStarportRepair::buildFuelPanel(KVELinearLayer* stack, float w)
{
    // Reset and worked out anew as in the repair panel, since both modes share these members and
    // the repair discount must not carry over to fuel.
    discount = 0;
    allyPart = 0;
    talentPart = 0;
    stack->addNode(createLabel("Refill Water-Fuel Tanks", w, -1, kTitleFont));
    stack->addNode(createLabel("Every starport sells water-fuel. The price of that fuel is another matter completely.",
                               w, -1, kSmallBlueFont));
    if (zoneDelegate->serviceDiscount(kFuelOffer) > 0) {
        allyPart = zoneDelegate->serviceDiscount(kFuelOffer);
        discount = allyPart;
        stack->addNode(createTextBlock(
            (formatText("We are offered a %d%% discount at the fuel depot due to the patronage of our local ally, ",
                       discount) +
             zoneDelegate->serviceDiscountSource(kFuelOffer) + ".")
                .c_str(),
            w, -1, kSmallWhiteFont, 3, "icon_prop_credits.png"));
    }
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    if (zone != nullptr && zone->getFactionId() == kBayZivazFaction) {
        // Said only: the depot's price already carries the Zivaz rebate.
        stack->addNode(createTextBlock("Zivaz's highly efficient mining and refinery operations have reduced the "
                                       "estimated refuel price by 20%.",
                                       w, -1, kSmallWhiteFont, 3, "small_banner_5.png"));
    }
    // The talent the hub's quote was made with, never a draw of the bay's own.
    KVETalentModel* talent = zoneDelegate->quotedServiceTalent(kFuelTalentAction);
    KVEGameCharacterModel* holder =
        talent != nullptr && talent->getResultType() == 1 ? shipFigure()->getCrewMember(talent->getGameCharacterId())
                                                           : nullptr;
    if (holder != nullptr) {
        // The same rule as for repairs with a base of 15: a skill of 5 gives 20 percent.
        talentPart = holder->getSkillForTalent(talent) + 15;
        discount += talentPart;
        setTalentInUse(talent);
        stack->addNode(createTextBlock(
            (holder->getDisplayName() + "'s " + talent->getTalentName() +
             formatText(" Talent grants us a %d%% discount for refueling.", talentPart))
                .c_str(),
            w, -1, kSmallWhiteFont, 3, talent->getButtonImageName()));
    }
    discount = zoneClampDiscount(discount);
    // The depot's own unit price, the atlas's: the discounts stand on their
    // own lines and come off the whole bill.
    stack->addNode(createTextBlock(
        (std::string(formatMoney(fuelUnitPrice)) +
         " is the going rate for a unit of water-fuel at this starport. The galactic average is $15. Refueling our ship "
         "will take half the day.")
            .c_str(),
        w, -1, kSmallWhiteFont, 3, formatText("icon_exchange_price%d.png", zoneFuelGaugeIndex(fuelUnitPrice))));
    if (zoneDelegate->refuelAccess() == -1) {
        stack->addNode(createTextBlock("Hostile faction starport officials are blocking our request to refuel our tanks.",
                                       w, -1, kRedFont, 3, "icon_prop_rep.png"));
    }
    stack->addSpace(20);
    const int need = fuelNeeded();
    if (need > 0) {
        // The slider starts at a full tank or at what the money buys at the undiscounted price. At
        // 15 a unit, a need of 100 costs 1500; with 900 credits the start is 60. The product is
        // taken in long long so that a large price cannot overflow, and a price of 0 skips the
        // division.
        int amount = need;
        const int money = currentMoney();
        if (fuelUnitPrice > 0 && static_cast<long long>(fuelUnitPrice) * amount > money) {
            amount = money / fuelUnitPrice;
        }
        fuelAmount = amount;
        sg::SGNode* controls = sg::SGNode::create();
        controls->setContentSize(sg::SGSize(w, 130));
        if (sg::SGLabelBMFont* heading = createLabel("REFUEL", 0, -1, kTitleFont)) {
            heading->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            heading->setPosition(sg::SGPoint(w * 0.5f, 118));
            controls->addChild(heading);
        }
        // Used without a null check because a need above 0 proves there is an active ship:
        // fuelNeeded gives 0 when there is none.
        KVEGameShipModel* ship = activeShip();
        if (sg::SGLabelBMFont* reserve =
                createLabel(formatText("Our Water-Fuel reserves are at %d / %d.", ship->getFuel(), ship->getFuelMax())
                                .c_str(),
                            0, kReserveTag, kSmallWhiteFont)) {
            reserve->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            reserve->setPosition(sg::SGPoint(w * 0.5f, 92));
            controls->addChild(reserve);
        }
        fuelSlider = createSlider(amount, 0, 0, need, need, kSliderTag);
        if (fuelSlider != nullptr) {
            fuelSlider->setPosition(sg::SGPoint(w * 0.5f, 52));
            fuelSlider->setTouchPriority(kBayTouchPriority);
            fuelSlider->addTargetWithActionForControlEvents(
                this, sgcontrol_selector(KVZoneStarportRepair::fuelAmountChanged),
                sg::extension::kSGControlEventValueChanged);
            controls->addChild(fuelSlider);
        }
        fuelAmountLabel = createLabel(formatText("%d Water-Fuel", amount).c_str(), 0, -1, "fonts/font_kv2_yellow.fnt");
        if (fuelAmountLabel != nullptr) {
            fuelAmountLabel->setAnchorPoint(sg::SGPoint(0.5f, 0));
            fuelAmountLabel->setPosition(sg::SGPoint(w * 0.5f, 4));
            controls->addChild(fuelAmountLabel);
        }
        stack->addNode(controls);
        stack->addSpace(10);
    } else {
        // With nothing to buy the amount is 0, which keeps Pay off and makes performRepair turn
        // the order down.
        fuelAmount = 0;
        stack->addNode(createLabel("Our water-fuel tanks are completely full. We are ready to fly.", w, -1,
                                   kSmallWhiteFont));
    }
    stack->addNode(buildPriceBox(w));
    stack->addSpace(20);
    CCGGameDb* gameDb = getGameDb();
    KVEGameStateModel* state = gameDb != nullptr ? gameDb->readGameState(kAutoRefuelState) : nullptr;
    // The option is on when its state row exists; the value in the row is not looked at. Turning
    // it off therefore has to clear the state and not write a 0.
    const bool on = state != nullptr && state->getId() != -1;
    sg::SGNode* option = sg::SGNode::create();
    option->setContentSize(sg::SGSize(w, 60));
    autoRefuelToggle = createButtonWithHover(
        on ? "btn_option_checked" : "btn_option_unchecked", this, menu_selector(KVZoneStarportRepair::toggleAutoRefuel),
        this, "Always Refuel?",
        "When enabled, your crew will automatically refuel your ship when landing on any zone. Some starports sell fuel "
        "for outrageous prices, so be sure you can afford it, whatever the price.",
        "");
    if (autoRefuelToggle != nullptr) {
        sg::SGMenu* menu = sg::SGMenu::create(autoRefuelToggle, nullptr);
        menu->setTouchPriority(kBayTouchPriority);
        menu->setPosition(sg::SGPoint(30, 30));
        option->addChild(menu);
    }
    if (sg::SGLabelBMFont* label = createLabel("Auto-Refuel?", 0, -1, kTitleFont)) {
        label->setAnchorPoint(sg::SGPoint(0, 0.5f));
        label->setPosition(sg::SGPoint(70, 30));
        option->addChild(label);
    }
    stack->addNode(option);
}

// Room left in the active ship's tanks, never below 0 even if it holds more than its maximum. The
// slider's start and the clamp in setFuelAmount both rest on that.
int KVZoneStarportRepair::fuelNeeded()
{
    KVEGameShipModel* ship = activeShip();
    return ship != nullptr ? std::max(0, ship->getFuelMax() - ship->getFuel()) : 0;
}

int KVZoneStarportRepair::fuelTotal()
{
    // The hub's bill for the amount: the refuel charges this figure, so the
    // discount comes off the whole bill, not off each unit.
    return zoneFuelCost(fuelUnitPrice, std::max(fuelAmount, 0), discount);
}

// Brings the total, the duration and the Pay button in line with the ticked rows or the chosen
// amount of fuel. To be called after any change to selection, amount, discount or money, since
// none of these refresh the panel by themselves.
void KVZoneStarportRepair::updateTotals()
{
    if (mode == kFuelMode) {
        const int total = fuelTotal();
        if (fuelAmountLabel != nullptr) {
            fuelAmountLabel->setString(formatText("%d Water-Fuel", fuelAmount).c_str());
        }
        if (totalLabel != nullptr) {
            totalLabel->setString(formatMoney(total));
        }
        if (panelBuilt && payButton != nullptr) {
            // Pay needs access that is not blocked, some fuel chosen and enough money for the
            // discounted bill. The slider can be moved past what the player can afford, and this
            // is what then turns the button off.
            payButton->setEnabled(zoneDelegate->refuelAccess() != -1 && fuelAmount > 0 && total <= currentMoney());
        }
        return;
    }
    if (mode != kRepairMode) {
        return;
    }
    const KVRepairQuote quote = currentQuote();
    // Kept even when no panel is built yet, because the box asking about queued or immediate work
    // puts this duration into its text.
    repairDuration = quote.duration;
    if (!panelBuilt) {
        return;
    }
    if (payButton != nullptr) {
        // A quote without ticked rows has a count of 0 and leaves the button off, even though it
        // would cost nothing.
        payButton->setEnabled(quote.count > 0 && quote.price <= currentMoney());
    }
    if (damageCount > 0) {
        if (totalLabel != nullptr) {
            totalLabel->setString((std::string("Total ") + formatMoney(quote.price)).c_str());
        }
        if (durationLabel != nullptr) {
            durationLabel->setString((std::string("To complete these repairs, our ship will be berthed at the repair bay "
                                                  "for ") +
                                      formatDuration(quote.duration, false) + ".")
                                         .c_str());
        }
    } else if (durationLabel != nullptr) {
        durationLabel->setString("If no repairs are made, no time is taken.");
    }
}

// ---- Table ----

sg::SGSize KVZoneStarportRepair::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(rowWidth), static_cast<float>(rowHeight));
}

unsigned int KVZoneStarportRepair::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    // The count and not the list's size is given to the table, floored at 0 so that the cast to
    // unsigned cannot turn a negative number into a huge one.
    return static_cast<unsigned int>(std::max(0, damageCount));
}

sg::extension::SGTableViewCell* KVZoneStarportRepair::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                       unsigned int idx)
{
    KVEShipDeckCompartmentModel* row = bayRowAt(damageList, idx);
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    // The background, boxes and labels are made only for a new cell. A reused one still holds
    // another row's contents, so whatever depends on the row has to be written below, outside this
    // block.
    if (cell == nullptr) {
        cell = KVZoneStarportRepairCell::create();
        if (sg::extension::SGScale9Sprite* back = createSplitRowBackground(rowWidth, rowHeight)) {
            cell->addChild(back);
        }
        for (const auto& [frame, tag] : {std::pair<const char*, int>{"btn_option_checked_normal.png", kCheckedTag},
                                         std::pair<const char*, int>{"btn_option_unchecked_normal.png", kUncheckedTag}}) {
            if (sg::SGSprite* box = sg::SGSprite::createWithSpriteFrameName(frame)) {
                box->setAnchorPoint(sg::SGPoint(0, 0.5f));
                box->setPosition(sg::SGPoint(6, rowHeight / 2));
                box->setScale(0.8f);
                box->setTag(tag);
                cell->addChild(box);
            }
        }
        const auto label = [&](const char* font, int tag, sg::SGPoint at, sg::SGPoint anchor) {
            if (sg::SGLabelBMFont* l = createLabel("", 0, tag, font)) {
                l->setAnchorPoint(anchor);
                l->setPosition(at);
                cell->addChild(l);
            }
        };
        label(kTitleFont, kNameTag, sg::SGPoint(70, 34), sg::SGPoint(0, 0));
        label(kOptionTitleFont, kTypeTag, sg::SGPoint(78, 8), sg::SGPoint(0, 0));
        label(kSmallWhiteFont, kDetailTag, sg::SGPoint(rowWidth * 0.6f, rowHeight / 2), sg::SGPoint(0.5f, 0.5f));
        label(kSmallBlueFont, kCostTag, sg::SGPoint(rowWidth - 60, rowHeight / 2), sg::SGPoint(0.5f, 0.5f));
    }
    if (row == nullptr) {
        return cell;
    }
    // The row is treated as a craft only if it also carries the craft, because the type text is
    // read from it.
    const bool craft = row->getId() == KVEShipDeckCompartmentModel::kTypeCraftRow && row->getSmallCraft() != nullptr;
    baySetLabel(cell, kNameTag, bayShortName(row->getComponentName()));
    baySetLabel(cell, kTypeTag, craft ? row->getSmallCraft()->getDescription() : componentTypeName(row->getComponentType()));
    // A craft row has its own cost per point of damage. Other rows show a thousandth of the
    // install cost in whole credits, so 50000 reads as $50 / Dmg and 999 as $0 / Dmg.
    baySetLabel(cell, kDetailTag,
                craft ? formatText("%d%% Dmg  x  $%d / Dmg", row->getDamagePercent(), row->getCostPerDamage())
                      : formatText("%d%% Dmg  x  $%d / Dmg", row->getComponentDamage(), row->getInstallCost() / 1000));
    // The row keeps its full price and the discount is taken off only for display. Storing the
    // reduced price would discount it a second time in currentQuote.
    baySetLabel(cell, kCostTag, std::string("= ") + formatMoney(zoneDiscountedPrice(row->getRepairPrice(), discount)));
    // The cell carries both pictures and shows one of them, so a reused cell needs no new sprites.
    if (sg::SGNode* on = cell->getChildByTag(kCheckedTag)) {
        on->setVisible(row->getSelected());
    }
    if (sg::SGNode* off = cell->getChildByTag(kUncheckedTag)) {
        off->setVisible(!row->getSelected());
    }
    return cell;
}

void KVZoneStarportRepair::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell != nullptr) {
        toggleRow(static_cast<int>(cell->getIdx()));
    }
}

// Turns one row's tick over, then renews the totals and the table. An index without a row is
// ignored before the sound is played, so such a touch has no effect at all.
void KVZoneStarportRepair::toggleRow(int index)
{
    KVEShipDeckCompartmentModel* row = index >= 0 ? bayRowAt(damageList, static_cast<unsigned>(index)) : nullptr;
    if (row == nullptr) {
        return;
    }
    playSoundEffect(kBayRowSound, false);
    row->setSelected(!row->getSelected());
    updateTotals();
    reloadKeepingOffset();
}

// Flips each row by itself: with three of five rows ticked, the other two are ticked afterwards.
// All are ticked only if none were before.
void KVZoneStarportRepair::invertSelection(sg::SGObject*)
{
    for (int i = 0; i < damageCount; ++i) {
        if (KVEShipDeckCompartmentModel* row = bayRowAt(damageList, static_cast<unsigned>(i))) {
            row->setSelected(!row->getSelected());
        }
    }
    playSoundEffect(kBayRowSound, false);
    updateTotals();
    reloadKeepingOffset();
}

void KVZoneStarportRepair::reloadKeepingOffset()
{
    if (tableView == nullptr) {
        return;
    }
    // The offset is taken before the reload and put back without animation, so the list does not
    // jump away from the row the player has just touched.
    const sg::SGPoint offset = tableView->getContentOffset();
    tableView->reloadData();
    tableView->setContentOffset(offset, false);
}

// ---- Target ----

void KVZoneStarportRepair::switchRepairTarget(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    // A sender without an id gives -1, which repairShip treats like an id it cannot find.
    auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    playSoundEffect(kBayClickSound, false);
    repairShip(id != nullptr ? id->getValue() : -1);
}

// Makes the ship with this id the repair target. The active ship's own id, or one that no docked
// ship has, leaves the target null, and that means the active ship.
void KVZoneStarportRepair::repairShip(int gameShipId)
{
    repairTarget = nullptr;
    KVEGameShipModel* active = activeShip();
    if (active == nullptr || gameShipId != active->getId()) {
        for (unsigned i = 0; dockedShips != nullptr && i < dockedShips->count(); ++i) {
            auto* ship = dynamic_cast<KVEGameShipModel*>(dockedShips->objectAtIndex(i));
            if (ship != nullptr && ship->getId() == gameShipId) {
                repairTarget = ship;
            }
        }
    }
    // The list comes before the panel, because the panel's wording and its quote depend on the
    // rows and their count. The reverse order would price the ship shown before.
    buildDamageList();
    showRepairModal();
    updateTotals();
    if (tableView != nullptr) {
        tableView->reloadData();
    }
}

// ---- Paying ----

void KVZoneStarportRepair::askRepairTiming(sg::SGObject*)
{
    // Input is shut off so that a second click cannot order twice. performRepair turns it on again
    // on each way out; the branch that opens the box does so itself, as the order then waits for
    // the answer.
    setInputEnabled(false);
    playSoundEffect(kBayClickSound, false);
    KVEGameShipModel* active = activeShip();
    // Only a docked ship other than the active one can have its work queued. Fuel and the active
    // ship's repairs go straight through as immediate.
    if (mode == kRepairMode && repairTarget != nullptr && (active == nullptr || repairTarget->getId() != active->getId())) {
        const std::string time = formatDuration(repairDuration, false);
        showModalBox(kTimingBox, {"btn_starport_queue", "btn_starport_now", "btn_cancel"}, "Dry Dock Repairs",
                     "This work may either be put in the queue for repairs or completed immediately. Queued repair jobs "
                     "will complete on their own and not interrupt your missions in the void.",
                     "If the repair is queued, you may continue on your way and return after the work is finished in " +
                         time + ". If you choose immediately, " + time + " will pass and the repair will be complete.",
                     this);
        setInputEnabled(true);
        return;
    }
    performRepair(false);
}

void KVZoneStarportRepair::modalBoxClosed(int tag, int answer)
{
    if (tag == kTimingBox) {
        playSoundEffect(kBayClickSound, false);
        // Answers count the buttons from 1 in the order given to the box: 1 queues the work, 2
        // does it now, and cancel falls through with nothing done. Changing the order of the
        // buttons means changing these numbers too.
        if (answer == 1 || answer == 2) {
            setInputEnabled(false);
            performRepair(answer == 1);
        }
        return;
    }
    if (tag == kAutoRefuelBox && answer == 1) {
        // The option is stored only on a yes. The box is then redrawn in place, if the fuel
        // panel's button still exists; after a change of mode the pointer is null.
        if (CCGGameDb* db = getGameDb()) {
            db->keepGameState(kAutoRefuelState, 1);
            if (KVRegionMap* map = getRegionMap()) {
                map->commitSaveTransaction();
            }
        }
        if (autoRefuelToggle != nullptr) {
            setSpriteImage(static_cast<sg::SGSprite*>(autoRefuelToggle->getNormalImage()), "btn_option_checked_normal.png",
                           true);
            setSpriteImage(static_cast<sg::SGSprite*>(autoRefuelToggle->getSelectedImage()),
                           "btn_option_checked_pressed.png", true);
        }
    }
}

// Settles the order for either mode. It first makes sure the quoted talent still holds, then
// either buys the fuel and returns, or carries out the ticked repairs with their payment and time
// inside one savepoint and rebuilds the bay. Quote and money are checked here again, as the
// button's state may be older. Each way out has to turn input back on.
void KVZoneStarportRepair::performRepair(bool queued)
{
    KVRegionMap* map = getRegionMap();
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* data = getGameData();
    if (map == nullptr || db == nullptr || data == nullptr) {
        setInputEnabled(true);
        return;
    }
    // A talent spent since the bay quoted it no longer discounts: the bay
    // says why and quotes again, and nothing is bought.
    if (talentPart > 0) {
        const std::string lapse =
            zoneDelegate->quotedTalentLapse(talentInUse, mode == kFuelMode ? kFuelTalentAction : kRepairTalentAction);
        if (!lapse.empty()) {
            // The lapsed talent is dropped before the panel is built again, so the new quote is
            // made without it. The player sees the new price and must press Pay once more.
            setTalentInUse(nullptr);
            showRepairModal();
            zoneDelegate->refreshServicePanel();
            showNotice(lapse);
            playSoundEffect(kBayRefusalSound, false);
            setInputEnabled(true);
            return;
        }
    }
    if (mode == kFuelMode) {
        playSoundEffect(kBayClickSound, false);
        if (fuelAmount <= 0) {
            showNotice("No water-fuel was purchased.");
            playSoundEffect(kBayRefusalSound, false);
            setInputEnabled(true);
            return;
        }
        // The action charges what the panel shows: the same amount at the same
        // discount, checked against the money again here.
        KVEZoneShipResultModel* record = zoneDelegate->refuelStatus(fuelAmount);
        const int total = fuelTotal();
        if (record == nullptr || zoneDelegate->refuelAccess() < 1 || total > currentMoney()) {
            showNotice("Too few credits.");
            playSoundEffect(kBayRefusalSound, false);
            setInputEnabled(true);
            return;
        }
        record->setAmount(fuelAmount);
        record->setDiscountPercent(allyPart);
        // The talent's share is what remains of the clamped discount after the ally's part. If
        // parts of 10 and 20 were clamped to 25, the record would say 10 and 15, not 10 and 20,
        // and still add up to what the panel showed.
        record->setTalentDiscountPercent(discount - allyPart);
        record->setTalent(talentPart > 0 ? talentInUse : nullptr);
        record->setCost(total);
        record->setAvailable(false);
        // The fuel level is noted beforehand because the purchase is judged by its effect: only a
        // higher level afterwards counts as bought, and only then is the save committed.
        const int fuelBefore = activeShip() != nullptr ? activeShip()->getFuel() : 0;
        zoneDelegate->refuelAction(record);
        const bool pumped = activeShip() != nullptr && activeShip()->getFuel() > fuelBefore;
        if (pumped) {
            map->commitSaveTransaction();
            playSoundEffect(kBayFuelSound, false);
            if (talentPart > 0) {
                setTalentInUse(nullptr);
            }
            fuelAmountLabel = nullptr;
            totalLabel = nullptr;
            showRepairModal();
            updateTotals();
            zoneDelegate->refreshZoneHeader();
            zoneDelegate->refreshServicePanel();
        } else {
            showNotice("Too few credits.");
            playSoundEffect(kBayRefusalSound, false);
        }
        setInputEnabled(true);
        return;
    }
    // Worked out anew from the rows as they are ticked now, not taken from the totals last drawn.
    const KVRepairQuote quote = currentQuote();
    if (quote.price > currentMoney()) {
        showNotice("Cannot afford these repairs.");
        setInputEnabled(true);
        playSoundEffect(kBayRefusalSound, false);
        return;
    }
    if (quote.count == 0) {
        showNotice("No repairs needed.");
        setInputEnabled(true);
        playSoundEffect(kBayRefusalSound, false);
        return;
    }
    KVEZoneShipResultModel* record = KVEZoneShipResultModel::create();
    record->setItems(selectedRows());
    record->setDiscountPercent(allyPart);
    record->setTalentDiscountPercent(discount - allyPart);
    if (talentPart > 0) {
        record->setTalent(talentInUse);
    }
    playSoundEffect(kBayRepairSound, false);
    KVEGameShipModel* active = activeShip();
    // Decides together with the player's answer whether the time goes to the docked ship alone or
    // to the whole game.
    const bool docked = repairTarget != nullptr && (active == nullptr || repairTarget->getId() != active->getId());
    // The id is kept because the target pointer is cleared once the docked ships are read again,
    // and the ship has to be found by id in the new list.
    const int targetId = repairTarget != nullptr ? repairTarget->getId() : -1;
    bool repaired = false;
    try {
        // Groups the mended parts, the payment and the time in one unit. An exception leaves the
        // block before release is reached, so the database work done so far is undone together and
        // no repair stays without its price.
        KVESavepoint unit(*db->getDb(), "starport_repair");
        zoneDelegate->repairAction(record);
        // The berth takes the time the repair took, the quote's rule over
        // what the techs mended: none when they could mend nothing.
        if (record->getAvailable()) {
            const int berthed = record->getValue2();
            // Charges what the record says was done, not the earlier quote, so work that could not
            // be carried out is not paid for.
            data->addMoney(-record->getCost());
            if (docked && queued) {
                KVEGameShipModel* row = gamedb::readGameShip(*db, targetId);
                if (row != nullptr && row->getId() != -1) {
                    const int turn = data->getTurn();
                    // Queued work starts after any work already waiting, or now if there is none.
                    // On turn 100 with 10 turns of repairs, a ship ready at turn 120 moves to 130,
                    // while one ready at turn 90 is set to 110.
                    row->setReadyTurn((row->getReadyTurn() > turn ? row->getReadyTurn() : turn) + berthed);
                    gamedb::updateGameShipBuild(*db, row);
                }
            } else {
                // Immediate work moves the game's own clock forward, also when the ship mended is
                // a docked one.
                data->addTurns(berthed);
            }
            // Written after both the money and the turns have been changed, so one update stores
            // the two together.
            db->updateGameData(data);
            // The talent rests from the turn the ship leaves the berth.
            if (talentPart > 0 && talentInUse != nullptr && record->getAmount() > 0) {
                gamedb::updateGameTalentUsedTurn(*db, data->getTurn(), talentInUse->getGameTalentId());
            }
            repaired = true;
        }
        // Reached whether or not the repair was available, since a unit in which nothing was
        // refused by an exception is to be kept.
        unit.release();
    } catch (const std::exception& error) {
        sg::SGLog("The starport's repair failed and was undone: %s", error.what());
        tellRefusal("That could not be done and was called off.", error);
        playSoundEffect(kBayRefusalSound, false);
        setInputEnabled(true);
        return;
    }
    if (repaired) {
        if (talentPart > 0 && record->getAmount() > 0) {
            setTalentInUse(nullptr);
        }
        discount = 0;
    }
    // The zone is read again before the commit, and the map's ship state is refreshed after it, so
    // that later screens work from what was just written.
    zoneDelegate->loadZoneState();
    map->commitSaveTransaction();
    if (KVTurnProcessor* turns = map->getTurnProcessor()) {
        turns->refreshShipState();
    }
    if (targetId != -1) {
        // Cleared first, because setDockedShips replaces the array that owns the ship it points
        // to. The search below then finds the same ship among the newly read ones, so the panel
        // stays on it; if it is gone, the bay falls back to the active ship.
        repairTarget = nullptr;
        KVEMapZoneModel* zone = zoneDelegate->getMapZone();
        setDockedShips(zone != nullptr ? gamedb::readGameShips(*db, zone->getId()) : sg::SGArray::create());
        for (unsigned i = 0; dockedShips != nullptr && i < dockedShips->count(); ++i) {
            auto* ship = dynamic_cast<KVEGameShipModel*>(dockedShips->objectAtIndex(i));
            if (ship != nullptr && ship->getId() == targetId) {
                repairTarget = ship;
            }
        }
    }
    // Same order as in repairShip: rows, then panel and quote, then the table. Mended rows drop
    // out here, and the discount set to 0 above is worked out again.
    buildDamageList();
    showRepairModal();
    updateTotals();
    if (tableView != nullptr) {
        tableView->reloadData();
        tableScrollY = static_cast<int>(tableView->getContainer()->getPosition().y);
    }
    zoneDelegate->refreshZoneHeader();
    zoneDelegate->refreshServicePanel();
    setInputEnabled(true);
}

// ---- Fuel ----

void KVZoneStarportRepair::fuelAmountChanged(sg::SGObject* sender, unsigned int)
{
    auto* slider = dynamic_cast<sg::extension::SGControlSlider*>(sender);
    if (slider != nullptr) {
        // The slider's value is cut to a whole number, so 59.7 counts as 59 units.
        setFuelAmount(static_cast<int>(slider->getValue()));
    }
}

void KVZoneStarportRepair::setFuelAmount(int amount)
{
    // Keeps the amount between nothing and a full tank. The upper bound is never below 0, which
    // std::clamp needs, because fuelNeeded is floored there.
    fuelAmount = std::clamp(amount, 0, fuelNeeded());
    updateTotals();
}

// The check box itself is silent; the box that asks before it is ticked
// sounds its own buttons.
void KVZoneStarportRepair::toggleAutoRefuel(sg::SGObject* sender)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return;
    }
    KVEGameStateModel* state = db->readGameState(kAutoRefuelState);
    // Turning the option off takes effect at once and is saved; turning it on only opens the
    // question, and modalBoxClosed stores it after a yes. Until then the box must keep its
    // unticked picture.
    if (state != nullptr && state->getId() != -1) {
        db->keepGameState(kAutoRefuelState, std::nullopt);
        if (KVRegionMap* map = getRegionMap()) {
            map->commitSaveTransaction();
        }
        if (auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender)) {
            setSpriteImage(static_cast<sg::SGSprite*>(item->getNormalImage()), "btn_option_unchecked_normal.png", true);
            setSpriteImage(static_cast<sg::SGSprite*>(item->getSelectedImage()), "btn_option_unchecked_pressed.png",
                           true);
        }
        return;
    }
    showModalBox(kAutoRefuelBox, {"btn_yes", "btn_no", ""}, "Enable Auto-Refuel?",
                 "Once we have a cushion of credits, we can consider auto-refueling at every starport where we stop.",
                 "Some starports sell water-fuel at outrageous prices, so we should only enable this option once we can "
                 "afford it, whatever the price.",
                 this);
}

// ---- Leaving ----

void KVZoneStarportRepair::closeBay(sg::SGObject*)
{
    // The bay does not take itself down: it tells the zone that the service is closed and leaves
    // the rest to it. The sender is not used, so the back key can pass null.
    playSoundEffect(kBayClickSound, false);
    if (zoneDelegate != nullptr) {
        zoneDelegate->onServiceClosed();
    }
}

void KVZoneStarportRepair::showNotice(std::string text)
{
    // The text is copied into the member before it is moved on to the base class; the other way
    // round the member could end up empty.
    noticeText = text;
    KVLayer::showNotice(std::move(text));
}

void KVZoneStarportRepair::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // Switched on again once the transition has ended, in addition to init, so the wheel and back
    // keys reach the bay when it has come fully into view.
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVZoneStarportRepair::keyBackClicked() { closeBay(nullptr); }

void KVZoneStarportRepair::keyReleased(int keyCode)
{
    // The wheel scrolls the table only in repair mode. In fuel mode the table still exists but is
    // not what the player sees, so its keys are ignored here.
    if (mode == kRepairMode && tableView != nullptr && (keyCode == kWheelUpKey || keyCode == kWheelDownKey)) {
        scrollByKey(keyCode, tableView, tableScrollY, -1);
    }
}
