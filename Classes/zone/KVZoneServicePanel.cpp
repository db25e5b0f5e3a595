// The service panel at the bottom of the hub: a block per landed service in
// full, or one row of icons while a service is open or the bar is shrunk.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/SGHeld.h"
#include "base/SGInteger.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CardHands.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Ships.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVHudEventList.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "turn/KVTurnProcessor.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVHoverLateZoneService.h"
#include "ui/KVLabelOrBlank.h"
#include "zone/KVZone.h"

namespace {

constexpr float kStepX = 266.0f;

struct ServiceWords {
    int code;
    const char* key;
    const char* title;
    const char* hoverTitle;
    const char* hoverBody;
};

// One row per service that has a record with fixed words; the exchange has none. An empty
// hoverTitle means that the block's header gets no hover. Use an empty string for this, not null,
// since buildServiceBlock reads the first character.
const ServiceWords kWords[] = {
    {zoneservice::kRefuel, "refuel", "Refuel", "Refuel Tanks",
     "Water-Fuel is critical to all spacing operations. Prices vary wildly between systems, so be sure to get a "
     "good deal."},
    {zoneservice::kRepair, "repair", "Repair", "Patch Hull and Repair Components",
     "Traveling with a damaged hull or ship components is a liability and repairs of the ship are often top "
     "priority. Once a component falls below 60%, it is no longer viable."},
    {zoneservice::kDoctor, "doctor", "Doctor", "Heal Wounds",
     "The life of a spacer is risky. The gravs' dedicated medical facilities help crew recover from serious "
     "wounds, at a price."},
    {zoneservice::kSpiceLeave, "spice", "Spice Leave", "Spice Hall Leave",
     "Time to relax, spend their wages and celebrate in the spice hall is guaranteed to raise crew Morale."},
    {zoneservice::kWages, "wages", "Pay Wages", "Pay Crew Wages",
     "When paid, crew and officers gain Morale and may gain a Level."},
    {zoneservice::kRecruit, "recruit", "Recruit", "Recruit New Crew",
     "While the best recruits are hired through Contacts, the Spice Hall is a great source of new crew."},
    {zoneservice::kUpgradeShip, "upgradeship", "Upgrade Ship", "", ""},
    {zoneservice::kNewShip, "newship", "New Ship", "", ""},
    {zoneservice::kDryDock, "drydock", "Dry Dock", "", ""},
};

// Searches the table row by row and returns a pointer into it, so nothing is to be freed. A code
// without a row, such as kExchange, gives null, which the caller has to test.
const ServiceWords* wordsFor(int code)
{
    for (const ServiceWords& w : kWords) {
        if (w.code == code) {
            return &w;
        }
    }
    return nullptr;
}

// What a record says, whichever class carries it.
struct RecordView {
    // These defaults are what an unknown or null record shows: a code that matches no service, a
    // status equal to kNoFacility, not available and no words.
    int code = 0;
    int status = 0;
    bool available = false;
    std::string title;
    std::string text;
    std::string icon;
};

// Ship and crew services use two record classes, so each is tried in turn and its getters are
// copied into one view. The view is a snapshot: a record changed afterwards, as the exchange's is
// while the panel is prepared, must be viewed again.
RecordView viewOf(sg::SGObject* record)
{
    RecordView v;
    if (auto* ship = dynamic_cast<KVEZoneShipResultModel*>(record)) {
        v = {ship->getServiceCode(), ship->getAccessLevel(), ship->getAvailable(), ship->getTitle(),
             ship->getStatusText(), ship->getIcon()};
    } else if (auto* crew = dynamic_cast<KVEZoneCrewResultModel*>(record)) {
        v = {crew->getServiceCode(), crew->getAccessLevel(), crew->getAvailable(), crew->getTitle(),
             crew->getStatusText(), crew->getIcon()};
    }
    return v;
}

// A missing frame gives an empty sprite instead of null, so callers can place, fade and attach the
// result without a test of their own.
sg::SGSprite* iconSprite(const std::string& frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

// The casts look alike but pick different overloads of create, one for each record class. A record
// of neither class leaves the item without a hover.
void attachHover(sg::SGMenuItem* item, KVRegionMap* map, sg::SGObject* record, sg::SGNode* parent)
{
    KVHover* hover = nullptr;
    if (auto* ship = dynamic_cast<KVEZoneShipResultModel*>(record)) {
        hover = KVHoverLateZoneService::create(map, ship);
    } else if (auto* crew = dynamic_cast<KVEZoneCrewResultModel*>(record)) {
        hover = KVHoverLateZoneService::create(map, crew);
    }
    if (hover != nullptr) {
        item->attachHover(hover, parent);
    }
}

}  // namespace

// ---- The panel ----

void KVZone::makeServicePanelNode()
{
    // The node is made once and kept; later calls return here. The zone therefore has to be known
    // before the first call, because the row of tabs is decided together with the node.
    if (servicePanelNode != nullptr) {
        return;
    }
    servicePanelNode = sg::SGNode::create();
    addChild(servicePanelNode, kServicePanelZ);
    // A wilderness landing has no service panel at all.
    KVEMapZoneModel* zone = getMapZone();
    // In a wilderness, or without a zone, serviceTabRow stays null. refreshServicePanel reads that
    // null as the sign to leave the panel empty.
    if (zone != nullptr && zone->getZoneType() != kWildernessZoneType) {
        serviceTabRow = sg::SGMenu::createWithArray(sg::SGArray::create());
        serviceTabRow->setVisible(false);
        servicePanelNode->addChild(serviceTabRow, 10);
    }
}

// Builds the panel from the current state, so it is called after whatever may change a status, the
// open service or the shrunk bar. It clears the old parts, asks for each status record, makes the
// exchange's record itself, sets tasksNeedAttention, and then builds either the row of tabs or the
// full panel.
void KVZone::refreshServicePanel()
{
    KVEMapZoneModel* zone = getMapZone();
    makeServicePanelNode();
    // Everything is built again but the row of tabs, which is only emptied:
    // a menu added again would be asked for a touch before the bar's
    // buttons drawn over it.
    sg::SGArray* parts = servicePanelNode->getChildren();
    // Counts down because removeChild shortens the very array being walked; counting up would skip
    // the part after each removed one.
    for (unsigned int i = parts != nullptr ? parts->count() : 0; i > 0; --i) {
        auto* part = static_cast<sg::SGNode*>(parts->objectAtIndex(i - 1));
        if (part != serviceTabRow) {
            servicePanelNode->removeChild(part, true);
        }
    }
    if (serviceTabRow == nullptr) {
        return;
    }
    serviceTabRow->removeAllChildrenWithCleanup(true);
    // No box of the tabs taken away stands shown any more.
    serviceTabRow->setHoverShown(false);
    serviceTabRow->setVisible(false);
    // The row may exist from an earlier call while the zone is gone. By now the old parts are
    // cleared and the row hidden, so the panel stays blank.
    if (zone == nullptr) {
        return;
    }
    KVEZoneCrewResultModel* doctor = doctorStatus();
    KVEZoneCrewResultModel* spice = spiceLeaveStatus();
    KVEZoneCrewResultModel* wages = wagesStatus();
    KVEZoneCrewResultModel* recruit = recruitStatus();
    KVEZoneShipResultModel* repair = repairStatus();
    KVEZoneShipResultModel* refuel = refuelStatus(-1);
    KVEZoneShipResultModel* upgrade = upgradeShipStatus();
    KVEZoneShipResultModel* newShip = newShipStatus();
    KVEZoneShipResultModel* dryDock = dryDockStatus();

    // The exchange has no status method here, so its record is filled in place: open at first,
    // then corrected for standing and cargo. The record's own icon serves the row of tabs, while
    // buyIcon and sellIcon go to the two buttons of the full panel.
    KVEZoneCrewResultModel* exchange = KVEZoneCrewResultModel::create();
    exchange->setServiceCode(zoneservice::kExchange);
    exchange->setAvailable(true);
    exchange->setIcon("icon_landed_sell.png");
    exchange->setDetailText("Buy or sell cargo at the Exchange in the controlled district.");
    std::string buyIcon = "icon_landed_buy.png";
    std::string sellIcon = "icon_landed_sell.png";
    if (isExchangeClosedByRep() == zoneaccess::kDenied) {
        exchange->setIcon("icon_landed_sell_denied.png");
        buyIcon = "icon_landed_buy_denied.png";
        sellIcon = "icon_landed_sell_denied.png";
        exchange->setAvailable(false);
        exchange->setDetailText("Exchange access denied by hostile Faction officials as our Rep is below -20.");
    } else {
        KVMapShipSprite* figure = shipFigure();
        // With no ship figure, or a figure without a ship, the cargo counts as 0 and the query is
        // not made.
        const int cargo = figure != nullptr && figure->getGameShip() != nullptr
                              ? gamedb::sumShipCargoCount(*getGameDb(), figure->getGameShip()->getId())
                              : 0;
        // An empty hold greys the sell button but leaves the exchange available, since a captain
        // with nothing to sell may still buy.
        if (cargo <= 0) {
            sellIcon = "icon_landed_sell_disabled.png";
            exchange->setDetailText("Our cargo hold is empty and we are ready to trade.");
        } else {
            exchange->setDetailText("We are ready to trade.");
        }
    }
    // The tab icon is for an open service screen and a permitted exchange. A denied exchange keeps
    // its denied icon in the row as well.
    if (exchange->getAvailable() && serviceOpen) {
        exchange->setIcon("icon_landed_sell_tab.png");
    }

    // Raised when at least one of the six everyday services is needed now. Upgrade, new ship, dry
    // dock and exchange do not raise it. It starts from false on each refresh, so a task that has
    // been done lowers it again.
    tasksNeedAttention = false;
    for (sg::SGObject* r : std::initializer_list<sg::SGObject*>{doctor, spice, wages, recruit, repair, refuel}) {
        tasksNeedAttention = tasksNeedAttention || viewOf(r).status == zoneaccess::kNeeded;
    }

    const float half = static_cast<float>(layerWidth / 2);
    // Either condition gives the row of icons. They differ further down: an open service gets the
    // low plate and no task buttons, a shrunk bar the taller plate and the buttons. When both
    // hold, the open service decides.
    if (serviceOpen || tasksBarShrunk) {
        struct Tab {
            sg::SGObject* record;
            sg::SEL_MenuHandler quick;
            sg::SEL_MenuHandler opener;
        };
        // The order here is the order of the icons from left to right. Recruit, upgrade, new ship,
        // dry dock and exchange have no quick action, so they name their opener twice and
        // buildServiceTab needs no special case.
        const Tab tabs[] = {
            {refuel, menu_selector(KVZone::onQuickRefuel), menu_selector(KVZone::openRefuel)},
            {repair, menu_selector(KVZone::onQuickRepair), menu_selector(KVZone::openRepair)},
            {doctor, menu_selector(KVZone::onQuickDoctor), menu_selector(KVZone::openClinic)},
            {spice, menu_selector(KVZone::onQuickSpiceLeave), menu_selector(KVZone::openSpiceLeave)},
            {recruit, menu_selector(KVZone::openRecruit), menu_selector(KVZone::openRecruit)},
            {wages, menu_selector(KVZone::onQuickPayWages), menu_selector(KVZone::openPayWages)},
            {upgrade, menu_selector(KVZone::openUpgradeShip), menu_selector(KVZone::openUpgradeShip)},
            {newShip, menu_selector(KVZone::openNewShip), menu_selector(KVZone::openNewShip)},
            {dryDock, menu_selector(KVZone::openDryDock), menu_selector(KVZone::openDryDock)},
            {exchange, menu_selector(KVZone::openExchange), menu_selector(KVZone::openExchange)},
        };
        sg::SGMenu* row = serviceTabRow;
        for (const Tab& t : tabs) {
            const RecordView v = viewOf(t.record);
            // The exchange is kept out of the highlight whatever status its record carries.
            row->addChild(buildServiceTab(t.record, v.icon, v.available, v.status == zoneaccess::kNeeded &&
                                                                             v.code != zoneservice::kExchange,
                                          t.quick, t.opener));
        }
        // Has to follow the loop, because it spreads the tabs that are already in the row.
        row->alignItemsHorizontally();
        row->setPosition(sg::SGPoint(half, 71));
        row->setVisible(true);
        sg::extension::SGScale9Sprite* back = nullptr;
        if (serviceOpen) {
            back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_service_container_min.png",
                                                                           sg::SGRect(210, 122, 10, 4));
            if (back != nullptr) {
                // The width is fixed at 710 and the height stays that of the frame, so the plate
                // is stretched sideways only.
                back->setContentSize(sg::SGSize(710, back->getContentSize().height));
                back->setPosition(sg::SGPoint(half, 125));
            }
        } else {
            back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_service_container.png",
                                                                           sg::SGRect(240, 260, 10, 10));
            if (back != nullptr) {
                back->setContentSize(sg::SGSize(710, back->getContentSize().height));
                back->setPosition(sg::SGPoint(half, 140));
            }
            addTaskButtons(servicePanelNode, true);
        }
        if (back != nullptr) {
            // Anchored at the middle of its top edge, the plate hangs down from the given y. At
            // depth 9 it lies under the row of tabs and the task buttons, which are at 10.
            back->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
            servicePanelNode->addChild(back, 9);
        }
        return;
    }
    sg::SGNode* full = buildFullPanel(doctor, spice, wages, recruit, repair, refuel, upgrade, newShip, dryDock,
                                      exchange, buyIcon, sellIcon);
    // The full panel stands on the HUD's footer plate, not under it, so that
    // the bars' buttons are whole, and between the contacts' cards and the
    // event list's column.
    full->setPosition(
        sg::SGPoint(fullPanelShift(static_cast<float>(layerWidth), contactCardWidth()), kServicePanelLift));
    servicePanelNode->addChild(full);
}

// Finds how far the full panel moves sideways from the middle of the hub; negative is left. It
// moves only as far as the event list demands, and the contacts' cards have the last word. With
// beforeList -40 and pastCards -60 the shift is -40; with pastCards -10 it is -10, and the panel
// comes nearer to the list than the gap asks.
float KVZone::fullPanelShift(float hubWidth, float contactCardWidth)
{
    // The width is cut to a whole number before it is halved, so 1281 gives 640 and not 640.5.
    const float half = static_cast<float>(static_cast<int>(hubWidth) / 2);
    // These two edges are those of the back plate in buildFullPanel, which is 4 shorter on the
    // left. Change the plate and these lines together, or the panel will be shifted by the wrong
    // amount.
    const float panelLeft = half - (kFullPanelHalfWidth - 4.0f);
    const float panelRight = half + kFullPanelHalfWidth;
    // The largest shift that still leaves the gap before the list. A positive value means there is
    // room to spare, and min with 0 then keeps the panel in the middle.
    const float beforeList = KVHudEventList::columnLeft(hubWidth) - kServicePanelGap - panelRight;
    // The smallest shift that clears the cards. Half a card's width is added because
    // kContactsColumnX is taken as the middle of the column.
    const float pastCards = kContactsColumnX + contactCardWidth / 2.0f + kServicePanelGap - panelLeft;
    return std::max(std::min(0.0f, beforeList), pastCards);
}

// Applies the same shift as the layout and asks whether the right edge still ends at or before the
// list. The gap is left out on purpose of the test: a panel squeezed closer than the gap still
// counts as clear, and only a real overlap fails.
bool KVZone::fullPanelClearsEventList(float hubWidth, float contactCardWidth)
{
    const float half = static_cast<float>(static_cast<int>(hubWidth) / 2);
    const float panelRight = half + kFullPanelHalfWidth + fullPanelShift(hubWidth, contactCardWidth);
    return panelRight <= KVHudEventList::columnLeft(hubWidth);
}

float KVZone::contactCardWidth()
{
    sg::SGSpriteFrame* card = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_bark_contact.png");
    // Without the card's frame a width of 300 is assumed, so that the shift can still be worked
    // out.
    return card != nullptr ? card->getOriginalSize().width : 300.0f;
}

void KVZone::layOutEventList()
{
    if (eventList != nullptr) {
        // The list turns compact while a service screen is open, or when the full panel would
        // reach into its column. The shrunk bar is not considered, so toggling the tasks does not
        // change the list's form. This relies on serviceOpen being up to date when it is called.
        eventList->setCompact(serviceOpen ||
                              !fullPanelClearsEventList(static_cast<float>(layerWidth), contactCardWidth()));
    }
}

// Builds the full panel in the hub's own coordinates around the middle and returns it without
// adding it. The caller then moves the whole node by the shift, so positions in here must not
// include it. Six service blocks stand above two bars, starport and exchange; the task buttons and
// the back plate come last.
sg::SGNode* KVZone::buildFullPanel(KVEZoneCrewResultModel* doctor, KVEZoneCrewResultModel* spice,
                                   KVEZoneCrewResultModel* wages, KVEZoneCrewResultModel* recruit,
                                   KVEZoneShipResultModel* repair, KVEZoneShipResultModel* refuel,
                                   KVEZoneShipResultModel* upgrade, KVEZoneShipResultModel* newShip,
                                   KVEZoneShipResultModel* dryDock, KVEZoneCrewResultModel* exchange,
                                   const std::string& buyIcon, const std::string& sellIcon)
{
    sg::SGNode* panel = sg::SGNode::create();
    const float half = static_cast<float>(layerWidth / 2);
    struct Block {
        sg::SGObject* record;
        sg::SEL_MenuHandler quick;
        sg::SEL_MenuHandler opener;
        sg::SGPoint at;
    };
    // The blocks form three columns, 266 apart, and two rows. At a layer width of 1280 half is
    // 640, so the columns begin at 241, 507 and 773. The body's quick handler and the header's
    // opener are the same for recruit, which has no quick action.
    const Block blocks[] = {
        {doctor, menu_selector(KVZone::onQuickDoctor), menu_selector(KVZone::openClinic), {half - 133, 282}},
        {spice, menu_selector(KVZone::onQuickSpiceLeave), menu_selector(KVZone::openSpiceLeave), {half - 133, 161}},
        {wages, menu_selector(KVZone::onQuickPayWages), menu_selector(KVZone::openPayWages), {half + 133, 161}},
        {recruit, menu_selector(KVZone::openRecruit), menu_selector(KVZone::openRecruit), {half + 133, 282}},
        {repair, menu_selector(KVZone::onQuickRepair), menu_selector(KVZone::openRepair), {half - 399, 161}},
        {refuel, menu_selector(KVZone::onQuickRefuel), menu_selector(KVZone::openRefuel), {half - 399, 282}},
    };
    for (const Block& b : blocks) {
        const RecordView v = viewOf(b.record);
        sg::SGNode* node = buildServiceBlock(b.record, v.code, v.status == zoneaccess::kNeeded, v.title, v.icon,
                                             v.text, b.quick, b.opener);
        node->setPosition(b.at);
        panel->addChild(node, 10);
        // Only the refuel block carries a price gauge. The index worked out from the unit price is
        // part of the frame's name: index 3 asks for "icon_exchange_price3.png". The tag lets the
        // gauge be found in the block later.
        if (v.code == zoneservice::kRefuel) {
            const std::string gauge = "icon_exchange_price" + std::to_string(zoneFuelGaugeIndex(fuelUnitPrice())) +
                                      ".png";
            sg::SGSprite* sprite = iconSprite(gauge);
            sprite->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            sprite->setPosition(sg::SGPoint(30, 97));
            sprite->setTag(kGaugeTag);
            node->addChild(sprite);
        }
    }

    // The bars' plate: a body the width of a bar and a header above it.
    const float barWidth = 399.0f;
    // Adds the body to the bar and returns its height, on which the header is then set. If the
    // frame is missing the height is 0 and the header sits at the bottom of the bar. Both returns
    // must be floats, or the lambda's type cannot be deduced.
    auto barBody = [&](sg::SGNode* bar) {
        sg::extension::SGScale9Sprite* body =
            sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg13_body.png");
        if (body == nullptr) {
            return 0.0f;
        }
        body->setContentSize(sg::SGSize(barWidth, body->getOriginalSize().height));
        body->setAnchorPoint(sg::SGPoint(0, 0));
        body->setPosition(sg::SGPoint(0, 0));
        bar->addChild(body);
        return body->getContentSize().height;
    };
    // The arrow marks a header that opens a screen, so Exchange has it and Starport does not. The
    // opacity is set on the label and the arrow, not on the plate, which is how the pressed face
    // dims its contents. The return type is written out because the two returns differ in type.
    auto barHeader = [&](const char* title, bool withArrow, int opacity) -> sg::SGNode* {
        sg::extension::SGScale9Sprite* header =
            sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg13_header.png");
        if (header == nullptr) {
            return sg::SGNode::create();
        }
        header->setContentSize(sg::SGSize(barWidth, header->getOriginalSize().height));
        sg::SGLabelBMFont* label = labelOrBlank(title, kTitleFont);
        label->setPosition(sg::SGPoint(barWidth / 2, 16));
        label->setTag(100);
        label->setOpacity(opacity);
        header->addChild(label);
        if (withArrow) {
            sg::SGSprite* arrow = sg::SGSprite::createWithSpriteFrameName("btn_popout.png");
            if (arrow != nullptr) {
                arrow->setPosition(
                    sg::SGPoint(barWidth - 26, header->getContentSize().height / 2 - 4));
                arrow->setOpacity(opacity);
                header->addChild(arrow);
            }
        }
        return header;
    };
    // A clear button of the bars with the record's icon at iconX.
    auto clearButton = [&](sg::SGObject* record, const std::string& icon, float width, float iconX,
                           sg::SEL_MenuHandler opener) -> sg::SGMenuItemSprite* {
        // Makes a new face on each call, since the normal and the pressed look need nodes of their
        // own. They differ only in the icon's opacity, 255 against 128.
        auto face = [&](int opacity) -> sg::SGNode* {
            sg::extension::SGScale9Sprite* plate =
                sg::extension::SGScale9Sprite::createWithSpriteFrameName("small_clear_button2.png");
            sg::SGNode* node = plate != nullptr ? static_cast<sg::SGNode*>(plate) : sg::SGNode::create();
            node->setContentSize(sg::SGSize(width, 80));
            sg::SGSprite* sprite = iconSprite(icon);
            sprite->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            sprite->setPosition(sg::SGPoint(iconX, 42));
            sprite->setOpacity(opacity);
            node->addChild(sprite);
            return node;
        };
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(face(255), face(128), this, opener);
        // The handler finds its record through the item, so the record has to be attached before
        // the button can be pressed.
        item->setUserObject(record);
        attachHover(item, regionMap, record, this);
        return item;
    };

    // Starport bar: upgrade, new ship and dry dock.
    sg::SGNode* starport = sg::SGNode::create();
    starport->setPosition(sg::SGPoint(half - 399, 40));
    const float starportBody = barBody(starport);
    sg::SGNode* starportHeader = barHeader("Starport", false, 255);
    starportHeader->setAnchorPoint(sg::SGPoint(0, 0));
    starportHeader->setPosition(sg::SGPoint(0, starportBody));
    starport->addChild(starportHeader);
    // Counted afresh for this zone and shown in the label from one ship up: three docked ships
    // read "Dock (3)", none leaves the plain words.
    const int docked = gamedb::countGameShip(*getGameDb(), zoneId);
    std::string dockLabel = "Dry\nDock";
    if (docked == 1) {
        dockLabel = "Dry\nDock (1)";
    } else if (docked > 1) {
        dockLabel = "Dry\nDock (" + std::to_string(docked) + ")";
    }
    struct Bar {
        sg::SGObject* record;
        sg::SEL_MenuHandler opener;
        float x;
        std::string label;
        float labelX;
    };
    // x is the middle of a button, 133 wide, so 66.5, 199.5 and 332.5 fill the bar's 399 without a
    // gap. labelX is the left edge of the words, beside the icon at 40 within the button.
    const Bar bars[] = {
        {upgrade, menu_selector(KVZone::openUpgradeShip), 66.5f, "Upgrade\nShip", 70},
        {newShip, menu_selector(KVZone::openNewShip), 199.5f, "New\nShip", 215},
        {dryDock, menu_selector(KVZone::openDryDock), 332.5f, dockLabel, 340},
    };
    for (const Bar& b : bars) {
        sg::SGMenuItemSprite* item = clearButton(b.record, viewOf(b.record).icon, 133.0f, 40.0f, b.opener);
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->setPosition(sg::SGPoint(b.x, 42));
        starport->addChild(menu);
        sg::SGLabelBMFont* label = labelOrBlank(b.label.c_str(), kSmallBlueFont, 160);
        label->setAnchorPoint(sg::SGPoint(0, 0.5f));
        label->setPosition(sg::SGPoint(b.labelX, 42));
        starport->addChild(label);
    }
    panel->addChild(starport, 100);

    // Exchange bar: the header and the buy and sell buttons.
    sg::SGNode* bar = sg::SGNode::create();
    bar->setPosition(sg::SGPoint(half, 40));
    const float exchangeBody = barBody(bar);
    sg::SGNode* headerNormal = barHeader("Exchange", true, 255);
    // Unlike the starport's, this header is itself a button, so it is built twice, once dimmed for
    // the pressed face.
    sg::SGMenuItemSprite* header = sg::SGMenuItemSprite::create(headerNormal, barHeader("Exchange", true, 128), this,
                                                                menu_selector(KVZone::openExchange));
    header->setUserObject(exchange);
    // Without a region map there is no key to name, and the hover gets an empty key label.
    header->attachHover(createHover("Exchange",
                                    "Buy low and sell high at the planetary exchanges by lining up successful "
                                    "trade routes between matched economies",
                                    regionMap != nullptr ? regionMap->keyLabel(6018) : std::string()),
                        this);
    sg::SGMenu* headerMenu = sg::SGMenu::create(header, nullptr);
    // The menu is placed by the middle of the header, so half the header's height is added to the
    // body's. The starport's header is anchored at its lower left corner and needs the body's
    // height alone.
    headerMenu->setPosition(
        sg::SGPoint(barWidth / 2, exchangeBody + headerNormal->getContentSize().height / 2));
    bar->addChild(headerMenu);
    const struct {
        // Both buttons call openExchange, and kind is what tells them apart. anchorX decides which
        // way the label grows: 0 runs right from 70, 1 runs left from 329, which mirrors the two
        // halves of the bar. Each button is 199.5 wide, half of 399.
        int kind;
        std::string icon;
        float x;
        const char* label;
        float labelX;
        float anchorX;
        float iconX;
    } trades[] = {{9, buyIcon, 99.75f, "Buy cargo", 70, 0, 40.0f},
                  {10, sellIcon, 299.25f, "Sell cargo", 329, 1, 159.5f}};
    for (const auto& t : trades) {
        sg::SGMenuItemSprite* item =
            clearButton(exchange, t.icon, 199.5f, t.iconX, menu_selector(KVZone::openExchange));
        // Replaces the exchange record that clearButton attached with the kind number, so it must
        // come after that call. The hover was made from the record already and is not affected.
        item->setUserObject(sg::SGInteger::create(t.kind));
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->setPosition(sg::SGPoint(t.x, 42));
        bar->addChild(menu);
        sg::SGLabelBMFont* label = labelOrBlank(t.label, kSmallBlueFont);
        label->setAnchorPoint(sg::SGPoint(t.anchorX, 0.5f));
        label->setPosition(sg::SGPoint(t.labelX, 42));
        bar->addChild(label);
    }
    panel->addChild(bar, 10);

    addTaskButtons(panel, false);
    sg::extension::SGScale9Sprite* back =
        sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_service_container.png",
                                                                 sg::SGRect(240, 260, 10, 10));
    if (back != nullptr) {
        // Centred 2 right of the middle with this width, the plate runs from half -
        // (kFullPanelHalfWidth - 4) to half + kFullPanelHalfWidth, the edges fullPanelShift
        // reckons with. Its top is at 437, so a height of 435 puts the bottom at 2.
        back->setContentSize(sg::SGSize(2.0f * (kFullPanelHalfWidth - 2.0f), 435));
        back->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        back->setPosition(sg::SGPoint(half + 2, 437));
        panel->addChild(back, 9);
    }
    return panel;
}

// Adds the same three buttons to either form of the panel; shrunk only chooses their places. They
// are measured from the middle of the layer and added to the given node, so in the full panel they
// move along with its shift.
void KVZone::addTaskButtons(sg::SGNode* panel, bool shrunk)
{
    const float half = static_cast<float>(layerWidth / 2);
    const std::string allTasksKey = regionMap != nullptr ? regionMap->keyLabel(6040) : std::string();
    struct Task {
        const char* frame;
        sg::SEL_MenuHandler selector;
        sg::SGPoint at;
        const char* title;
        const char* body;
        std::string key;
    };
    const Task tasks[] = {
        {shrunk ? "btn_pinmodal_up" : "btn_pinmodal_down", menu_selector(KVZone::onToggleTasks),
         shrunk ? sg::SGPoint(half + 336, 122) : sg::SGPoint(half + 385, 420), "Toggle Tasks",
         "Shrink or expand the landing zone tasks bar", ""},
        {"btn_service_payall", menu_selector(KVZone::onAllTasks),
         shrunk ? sg::SGPoint(half - 316, 121) : sg::SGPoint(half - 364, 418), "All Tasks",
         "Complete all landing zone tasks (refuel, repair, doctor, spice, pay wages) that we can afford.",
         allTasksKey},
        {"btn_service_news", menu_selector(KVZone::openSpiceHall),
         shrunk ? sg::SGPoint(half - 220, 121) : sg::SGPoint(half - 269, 418), "Quadrant News",
         "News of major quadrant and galactic events can be heard in the spice hall", ""},
    };
    for (const Task& t : tasks) {
        sg::SGMenuItemSprite* button = createButtonWithHover(t.frame, this, t.selector, this, t.title, t.body, t.key);
        // A button that could not be made is left out and the others are still added.
        if (button == nullptr) {
            continue;
        }
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->setPosition(t.at);
        panel->addChild(menu, 10);
    }
}

// A block is two buttons, one above the other. The body runs the quick action and carries the
// record, which the quick handlers read from it. The header runs the opener and carries no record.
// The block's origin is the lower left corner of the body.
sg::SGNode* KVZone::buildServiceBlock(sg::SGObject* record, int code, bool status2, const std::string& title,
                                      const std::string& icon, const std::string& text,
                                      sg::SEL_MenuHandler quick, sg::SEL_MenuHandler opener)
{
    sg::SGNode* block = sg::SGNode::create();
    block->setAnchorPoint(sg::SGPoint(0, 0));
    // Called once for each of the three states, as each needs its own sprites. The icon is
    // returned beside the body so that the highlight can be put on it.
    auto face = [&](int opacity) {
        sg::SGSprite* body = sg::SGSprite::createWithSpriteFrameName("textarea_bg13_body.png");
        sg::SGSprite* sprite = iconSprite(icon);
        sprite->setPosition(sg::SGPoint(46, 46));
        sprite->setOpacity(opacity);
        body->addChild(sprite);
        sg::SGLabelBMFont* label = labelOrBlank(text.c_str(), kSmallBlueFont, 160);
        label->setAnchorPoint(sg::SGPoint(0, 0.5f));
        label->setPosition(sg::SGPoint(80, 48));
        label->setTag(10);
        body->addChild(label);
        return std::make_pair(body, sprite);
    };
    auto normal = face(255);
    auto pressed = face(128);
    auto disabled = face(255);
    // Only the icon of the normal face is given the highlight; the pressed and disabled faces are
    // made without it.
    if (status2) {
        addHexMenuHighlight(normal.second, true);
    }
    sg::SGMenuItemSprite* bodyItem =
        sg::SGMenuItemSprite::create(normal.first, pressed.first, disabled.first, this, quick);
    bodyItem->setUserObject(record);
    attachHover(bodyItem, regionMap, record, this);
    sg::SGMenu* bodyMenu = sg::SGMenu::create(bodyItem, nullptr);
    const sg::SGSize bodySize = normal.first->getContentSize();
    bodyMenu->setPosition(sg::SGPoint(bodySize.width / 2, bodySize.height / 2));
    block->addChild(bodyMenu);

    auto header = [&](int opacity) {
        sg::SGSprite* plate = sg::SGSprite::createWithSpriteFrameName("textarea_bg13_header.png");
        const sg::SGSize size = plate->getContentSize();
        sg::SGLabelBMFont* label = createLabel(title.c_str(), size.width, 100, kTitleFont);
        // Centred on the plate, whatever anchor the label came with.
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(size.width / 2, 16));
        label->setOpacity(opacity);
        plate->addChild(label);
        sg::SGSprite* arrow = iconSprite("btn_popout.png");
        arrow->setPosition(sg::SGPoint(size.width - 26, size.height / 2 - 4));
        arrow->setOpacity(opacity);
        plate->addChild(arrow);
        return plate;
    };
    sg::SGSprite* headerNormal = header(255);
    sg::SGMenuItemSprite* headerItem = sg::SGMenuItemSprite::create(headerNormal, header(128), this, opener);
    // A code without words, or one with an empty title, leaves the header without a hover. The
    // body's hover, made from the record, does not depend on this.
    if (const ServiceWords* w = wordsFor(code); w != nullptr && w->hoverTitle[0] != '\0') {
        headerItem->attachHover(createHover(w->hoverTitle, w->hoverBody, ""), this);
    }
    sg::SGMenu* headerMenu = sg::SGMenu::create(headerItem, nullptr);
    // Half the header's height above the top of the body puts the header's lower edge exactly on
    // it.
    headerMenu->setPosition(
        sg::SGPoint(bodySize.width / 2, bodySize.height + headerNormal->getContentSize().height / 2));
    block->addChild(headerMenu);
    return block;
}

sg::SGMenuItem* KVZone::buildServiceTab(sg::SGObject* record, const std::string& icon, bool available, bool status2,
                                        sg::SEL_MenuHandler quick, sg::SEL_MenuHandler opener)
{
    // A tab acts at once only when its service is available and no screen is open. With a screen
    // open, a press on refuel switches to the refuel screen instead of filling the tanks; an
    // unavailable service also opens its screen.
    const sg::SEL_MenuHandler selector = available && !serviceOpen ? quick : opener;
    sg::SGSprite* normal = iconSprite(icon);
    sg::SGSprite* pressed = iconSprite(icon);
    pressed->setOpacity(128);
    sg::SGSprite* disabled = iconSprite(icon);
    disabled->setOpacity(64);
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, pressed, disabled, this, selector);
    item->setUserObject(record);
    attachHover(item, regionMap, record, this);
    // Here the highlight goes on the whole item, not on one face's icon as in buildServiceBlock.
    if (status2) {
        addHexMenuHighlight(item, true);
    }
    return item;
}

// ---- Quick actions ----

void KVZone::onQuickRefuel(sg::SGObject* sender)
{
    // The handler needs the pressed item, because the record travels as its user object. Any other
    // sender, null included, ends the call with nothing done.
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    if (item == nullptr) {
        return;
    }
    if (auto* record = dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject())) {
        const sg::SGHeld heldRecord(record);
        // Unlike repair and the crew services, this does not go through runService or
        // chargeQuickService: charging again here would take the price twice.
        if (record->getAvailable()) {
            // The refuel pays, spends its turns and saves by itself.
            playSoundEffect(kClickSound, false);
            refuelAction(record);
            if (KVTurnProcessor* turns = turnProcessor()) {
                turns->commitSaveTransaction();
            }
        } else {
            if (barkBox != nullptr) {
                barkBox->hideBark();
            }
            refuse(record->getDetailText());
        }
    }
    // Must come before the refresh, which removes the panel's old parts and this item with them.
    item->setUserObject(nullptr);
    refreshServicePanel();
}

void KVZone::hotkeyRefuel(KVEZoneShipResultModel* record)
{
    const sg::SGHeld heldRecord(record);
    refuelAction(record);
    // The refuel has paid and taken its turns: the key settles nothing more
    // than the save, the zone's state and the ship's figures.
    if (runService("service_payment", [&] { chargeQuickService(0, 0, true); })) {
        // Reached when the write has gone through. The charge of 0 credits and 0 turns changes no
        // figure but still writes the game data and the zone's state.
        settleQuickService();
    }
    refreshServicePanel();
}

// Takes the cost from the credits, adds the turns and writes the game data; a cost of 120 is
// passed as 120, not as a negative. It opens no transaction of its own: call it within runService,
// in the same step as the service, so that a failed write undoes both.
void KVZone::chargeQuickService(int cost, int turns, bool zoneState)
{
    KV2GameDataModel* data = getGameData();
    CCGGameDb* db = getGameDb();
    if (data == nullptr) {
        return;
    }
    data->addMoney(-cost);
    data->addTurns(turns);
    db->updateGameData(data);
    // A state with id -1 is not written.
    if (zoneState && getZoneState() != nullptr && getZoneState()->getId() != -1) {
        gamedb::updateGameZoneState(*db, getZoneState());
    }
}

void KVZone::settleQuickService()
{
    if (getGameData() == nullptr) {
        return;
    }
    // The order counts. The zone's state is read back first, the crew and ship figures are
    // refreshed next, and the save is committed last, so that anything the refreshes write goes in
    // with it. The header and an open screen follow, to show the settled figures.
    loadZoneState();
    if (KVTurnProcessor* turnsHost = turnProcessor()) {
        turnsHost->refreshCrewCondition();
        turnsHost->refreshShipState();
        turnsHost->refreshShipCrewTotals();
        turnsHost->commitSaveTransaction();
    }
    refreshZoneHeader();
    // A service screen open over the hub shows what the save now holds.
    showOpenServiceAfresh();
}

// The common path of doctor, spice leave and wages, which differ in their name and action. The
// service and its charge run as one step, then the hub is settled; a record that is or becomes
// unavailable ends in a refusal with its own text.
void KVZone::quickCrewService(sg::SGObject* sender, const char* name,
                              void (KVZone::*action)(KVEZoneCrewResultModel*))
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    if (item == nullptr) {
        return;
    }
    if (auto* record = dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject())) {
        // Held across the action, because its answer, cost and detail text are read again
        // afterwards.
        const sg::SGHeld heldRecord(record);
        // Kept apart from a refusal: failed means that runService gave up and undid the step, and
        // the record's detail text is then not shown, as it would not explain the failure.
        bool failed = false;
        if (record->getAvailable()) {
            if (!quickServiceByKey) {
                playSoundEffect(kClickSound, false);
            }
            // The service and its charge stand or fall together: a charge
            // the save refuses undoes the service with it.
            failed = !runService(name, [&] {
                (this->*action)(record);
                // The action may withdraw the service by making the record unavailable. Nothing is
                // charged then, runService still succeeds, and the refusal below tells the captain
                // why.
                if (record->getAvailable()) {
                    chargeQuickService(record->getCost(), record->getValue2(), true);
                }
            });
            if (!failed && record->getAvailable()) {
                settleQuickService();
            }
        }
        // Catches both cases, a service unavailable when pressed and one its action has just
        // refused.
        if (!failed && !record->getAvailable()) {
            if (barkBox != nullptr) {
                barkBox->hideBark();
            }
            refuse(record->getDetailText());
        }
    }
    item->setUserObject(nullptr);
    refreshServicePanel();
}

void KVZone::onQuickRepair(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    if (item == nullptr) {
        return;
    }
    if (auto* record = dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject())) {
        // The steps are those of quickCrewService, written out again because repair uses the
        // ship's record class. A change to the order of action, charge, settling and refusal there
        // is likely to be needed here too.
        const sg::SGHeld heldRecord(record);
        bool failed = false;
        if (record->getAvailable()) {
            if (!quickServiceByKey) {
                playSoundEffect(kClickSound, false);
            }
            failed = !runService("repair", [&] {
                repairAction(record);
                if (record->getAvailable()) {
                    // The zone's state is written with the charge only when the repair came by
                    // key; the crew services pass true in both cases.
                    chargeQuickService(record->getCost(), record->getValue2(), quickServiceByKey);
                }
            });
            if (!failed && record->getAvailable()) {
                settleQuickService();
            }
        }
        if (!failed && !record->getAvailable()) {
            if (barkBox != nullptr) {
                barkBox->hideBark();
            }
            refuse(record->getDetailText());
        }
    }
    item->setUserObject(nullptr);
    refreshServicePanel();
}

void KVZone::onQuickDoctor(sg::SGObject* sender) { quickCrewService(sender, "doctor", &KVZone::doctorAction); }
void KVZone::onQuickSpiceLeave(sg::SGObject* sender)
{
    quickCrewService(sender, "spice_leave", &KVZone::spiceLeaveAction);
}
void KVZone::onQuickPayWages(sg::SGObject* sender) { quickCrewService(sender, "wages", &KVZone::wagesAction); }

// Does the refuel, then repair, doctor, spice leave and wages, each as its own step, and
// afterwards writes, reloads and commits once for them together. Recruiting is not among the
// tasks. Services that are not available are passed over without a word.
void KVZone::onAllTasks(sg::SGObject*)
{
    KVEMapZoneModel* zone = getMapZone();
    KV2GameDataModel* data = getGameData();
    if (zone == nullptr || data == nullptr || zone->getZoneType() == kWildernessZoneType) {
        return;
    }
    playSoundEffect(kClickSound, false);
    std::vector<std::string> failed;
    KVEZoneShipResultModel* refuel = refuelStatus(-1);
    if (refuel->getAvailable()) {
        // The refuel pays, spends its turn and saves by itself.
        refuelAction(refuel);
    }
    // Each task stands or falls on its own: a failure undoes its writes, its
    // charge and its supplies, is reported, and the others go on. A task
    // writes its own credits and turns, so that the next one's status sees
    // what the earlier ones spent and an undone one leaves the record as the
    // save has it.
    CCGGameDb* db = getGameDb();
    struct Task {
        // name labels the step for runService, while title is the word the captain reads if the
        // task fails. status is a function, not a ready record, because it must be asked when the
        // task's turn comes.
        const char* name;
        const char* title;
        std::function<sg::SGObject*()> status;
        std::function<void(sg::SGObject*)> action;
    };
    // The order is the order of payment: repair is paid before healing is priced. Each action
    // casts its record without a check, so it must be paired with a status that returns the same
    // class.
    const Task tasks[] = {
        {"repair", "repair", [this] { return static_cast<sg::SGObject*>(repairStatus()); },
         [this](sg::SGObject* r) { repairAction(static_cast<KVEZoneShipResultModel*>(r)); }},
        {"doctor", "healing", [this] { return static_cast<sg::SGObject*>(doctorStatus()); },
         [this](sg::SGObject* r) { doctorAction(static_cast<KVEZoneCrewResultModel*>(r)); }},
        {"spice_leave", "spice leave", [this] { return static_cast<sg::SGObject*>(spiceLeaveStatus()); },
         [this](sg::SGObject* r) { spiceLeaveAction(static_cast<KVEZoneCrewResultModel*>(r)); }},
        {"wages", "payday", [this] { return static_cast<sg::SGObject*>(wagesStatus()); },
         [this](sg::SGObject* r) { wagesAction(static_cast<KVEZoneCrewResultModel*>(r)); }},
    };
    for (const Task& task : tasks) {
        sg::SGObject* record = task.status();
        auto* ship = dynamic_cast<KVEZoneShipResultModel*>(record);
        auto* crew = dynamic_cast<KVEZoneCrewResultModel*>(record);
        // One of ship and crew is set, according to the record's class; with neither, the task
        // counts as unavailable. The code below uses crew without a test whenever ship is null and
        // relies on this line for it.
        const bool available = ship != nullptr ? ship->getAvailable() : crew != nullptr && crew->getAvailable();
        if (!available) {
            continue;
        }
        const bool done = runService(task.name, [&] {
            task.action(record);
            // Asked again after the action, which may have withdrawn the service. A withdrawn one
            // costs neither credits nor turns.
            const bool stillAvailable = ship != nullptr ? ship->getAvailable() : crew->getAvailable();
            if (stillAvailable) {
                data->addMoney(-(ship != nullptr ? ship->getCost() : crew->getCost()));
                data->addTurns(ship != nullptr ? ship->getValue2() : crew->getValue2());
                db->updateGameData(data);
            }
            // The supplies it spent go in with it: a task undone after it
            // has the hub read them back from the save.
            if (KVEGameZoneStateModel* state = getZoneState(); state != nullptr && state->getId() != -1) {
                // Stands outside the test above, so the zone's state is written even when the task
                // was not charged.
                gamedb::updateGameZoneState(*db, state);
            }
        });
        if (!done) {
            failed.push_back(task.title);
        } else if (!(ship != nullptr ? ship->getAvailable() : crew->getAvailable())) {
            // Refused as pressed, a lapsed talent's discount among them.
            refuse(ship != nullptr ? ship->getDetailText() : crew->getDetailText());
        }
    }
    // Runs even when no task was available, so the credits, turns and zone state in memory are
    // written in any case before the state is read back below.
    runService("all_tasks", [&] {
        db->updateGameData(data);
        if (getZoneState() != nullptr && getZoneState()->getId() != -1) {
            gamedb::updateGameZoneState(*db, getZoneState());
        }
    });
    // The same order as in settleQuickService: read the zone's state, refresh the figures, commit,
    // then redraw the header.
    loadZoneState();
    if (KVTurnProcessor* turnsHost = turnProcessor()) {
        turnsHost->refreshCrewCondition();
        turnsHost->refreshShipState();
        turnsHost->refreshShipCrewTotals();
        turnsHost->commitSaveTransaction();
    }
    refreshZoneHeader();
    if (!failed.empty()) {
        // Joins the titles into one sentence. Failed repair and payday give "The repair and the
        // payday could not be done here; everything else is taken care of." front needs the test
        // for an empty list above it.
        std::string line = "The " + failed.front();
        for (size_t i = 1; i < failed.size(); ++i) {
            line += " and the " + failed[i];
        }
        refuse(line + " could not be done here; everything else is taken care of.");
    }
    refreshServicePanel();
}

void KVZone::onToggleTasks(sg::SGObject*)
{
    playSoundEffect(kClickSound, false);
    // Flipped in memory before the save is touched, so the bar changes on screen whether or not
    // the write succeeds.
    tasksBarShrunk = !tasksBarShrunk;
    CCGGameDb* db = getGameDb();
    runService("tasks_bar", [&] {
        // The row's presence is what marks a shrunk bar; an expanded one leaves no row. Deleting
        // first keeps repeated toggles from piling up rows under the same key.
        db->deleteGameState(kShrunkState);
        if (tasksBarShrunk) {
            db->insertGameState(kShrunkState, 1);
        }
    });
    refreshServicePanel();
}
