
/*
 * Refreshes the region map's ship and captain readouts, builds the footer and opens the cargo
 * list. buildStatusLine works from dirty flags: each raised flag updates its own widgets and is
 * then lowered, and the warning row is evaluated at the end. buildFooter creates the tray, button,
 * labels and plate once, and later calls only rewrite the two numbers. It also stores the host
 * mode, which openCargoList reads to decide whether to do nothing, pop, replace or push a scene.
 * The gauges refreshed here are created by buildWarnings, so both places must use the same width
 * formulas.
 */
#include "services/KVSoundEffects.h"
#include "db/gamedb/Cargo.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "hud/KVHudBarRules.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVMoneyTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVHoverCargo.h"

void KVRegionMapHudEverywhere::buildStatusLine()
{
    // buildWarnings creates no gauges or icons in mode 3, so there is nothing to refresh.
    if (hudMode == 3) {
        return;
    }
    KVMapShipSprite* ship = figure();
    KVEGameShipModel* row = ship != nullptr ? ship->getShip() : nullptr;
    // Leaving before any flag is lowered keeps the pending updates for a later call, once a ship
    // exists. Past this point ship is also known to be non-null, because row can only come from
    // it.
    if (row == nullptr) {
        return;
    }
    const KVEShipComponentModel* summary = ship->getShipSummary();
    KVEGameCharacterModel* captain = ship->getCaptain();
    // Same expression as in buildGaugesAfter; if the two differ, the hull and health bars change
    // length on their first refresh.
    const int barLength = hudbar::barLength(cornerWidth - 125);
    if (shipNameDirty) {
        setCornerName(shipNameLabel, row->getDisplayName());
        shipNameDirty = false;
    }
    if (hullDirty) {
        if (hullBar != nullptr) {
            updateProgressBar(hullBar, static_cast<float>(row->getHull()), static_cast<float>(row->getHullMax()), 5,
                              barLength, false, false, false, 0);
        }
        if (hullLabel != nullptr) {
            hullLabel->setString(formatText("%d Hull", row->getHull()).c_str());
        }
        hullDirty = false;
    }
    // This flag covers more than the fuel amount: the jump marker, the hyper icon, the range and
    // the waypoint distance are also recomputed only here. A change of destination, position or
    // jump cost therefore shows only after fuelDirty is raised.
    if (fuelDirty) {
        fuelDirty = false;
        // The width the gauge was built with, so that a refresh never resizes it.
        const int barWidth = hudbar::barLength((hudMode == 1 || hudMode == 4) ? winWidth - 559 : winWidth - 1075);
        const int fuel = row->getFuel();
        const int jumpCost = summary != nullptr ? summary->getJumpCost() : 0;
        if (fuelBar != nullptr) {
            updateProgressBar(fuelBar, static_cast<float>(fuel), static_cast<float>(row->getFuelMax()), 5, barWidth,
                              false, false, false, 0);
            if (jumpMarker != nullptr) {
                // The marker moves along with the bar because the jump cost or the tank size may
                // have changed since it was placed. The offset counts from the bar's left edge,
                // which is where its anchor lies, and the 9 units of height repeat the value used
                // in buildGaugesAfter.
                const int offset = hudbar::jumpMarkerOffset(jumpCost, row->getFuelMax(), barWidth);
                const sg::SGPoint& at = fuelBar->getPosition();
                jumpMarker->setPosition(sg::SGPoint(at.x + static_cast<float>(offset), at.y + 9.0f));
            }
        }
        // Three things are needed: a summary, a drive rated for at least the ship's mass, and fuel
        // for the jump. With mass 100, drive mass 100 and a jump cost of 20, fuel 20 gives the ok
        // icon and fuel 19 the other one. In mode 4 no icon was made, and setIconFrame returns
        // without doing anything.
        const bool ready = summary != nullptr && summary->getDriveMass() >= summary->getMass() && fuel >= jumpCost;
        setIconFrame(kHyper, ready ? "ui_hud_warning_hyper_ok.png" : "ui_hud_warning_hyper_notok.png");
        const int range = hudbar::fuelRangeInAu(*ship);
        std::string line;
        std::string alarm;
        const int destX = row->getDestTileX();
        const int destY = row->getDestTileY();
        // An invalid destination tile means that no waypoint is set; storeDestination writes -1,
        // -1 when a course reaches its goal.
        if (delegate != nullptr && delegate->isValidMapTile(destX, destY)) {
            // Measured from where the figure stands on the map now: the stored
            // tile changes only when a course ends, so a flight of several
            // steps would keep its starting distance.
            int fromX = ship->getTileX();
            int fromY = ship->getTileY();
            if (ship->getParent() != nullptr) {
                const sg::SGPoint tile = delegate->positionToTile(ship->getPosition());
                // A negative coordinate is taken as no usable tile, and the stored tile then stays
                // the starting point. The casts drop any fraction, so 7.9 counts as tile 7.
                if (tile.x >= 0.0f && tile.y >= 0.0f) {
                    fromX = static_cast<int>(tile.x);
                    fromY = static_cast<int>(tile.y);
                }
            }
            const int distance = hudbar::distanceInAu(fromX, fromY, destX, destY);
            line = formatText("%d AU Range / %d Fuel / %d AU to Waypoint", range, fuel, distance);
            alarm = formatText("Losing Morale! / No Fuel / %d AU to Waypoint", distance);
        } else {
            line = formatText("%d AU Range / %d Fuel / No Waypoint Set", range, fuel);
            alarm = "Losing Morale! / No Fuel / No Waypoint Set";
        }
        if (rangeLabel != nullptr) {
            rangeLabel->setString(line.c_str());
            // The range line and the alarm line exclude each other: any fuel other than 0 shows
            // the first, exactly 0 the second. Both texts are set each time, so the hidden one is
            // also current.
            rangeLabel->setVisible(fuel != 0);
        }
        if (alarmLabel != nullptr) {
            alarmLabel->setString(alarm.c_str());
            alarmLabel->setVisible(fuel == 0);
        }
    }
    if (captainNameDirty) {
        // Without a captain the label keeps its earlier text, yet the flag is lowered, so a
        // captain assigned later needs the flag raised again. The health block below behaves
        // differently and writes "0 HP" in that case.
        if (captain != nullptr) {
            setCornerName(captainNameLabel, captain->getDisplayName());
        }
        captainNameDirty = false;
    }
    if (captainHealthDirty) {
        const int health = captain != nullptr ? captain->getHealth() : 0;
        if (captainHealthBar != nullptr && captain != nullptr) {
            updateProgressBar(captainHealthBar, static_cast<float>(health),
                              static_cast<float>(captain->getMaxHealth()), 4, barLength, false, false, false, 0);
        }
        if (captainHealthLabel != nullptr) {
            captainHealthLabel->setString(formatText("%d HP", health).c_str());
        }
        captainHealthDirty = false;
    }
    // Mode 4 has gauges but no warning icons, so the evaluation is skipped. In the other modes it
    // runs on each call that gets this far, whatever the flags say.
    if (hudMode == 4) {
        return;
    }
    evaluateWarnings();
}

void KVRegionMapHudEverywhere::buildFooter(int newHostMode, int credits)
{
    // A credits value of -1 asks for the balance to be read from the game data; any other value is
    // shown as given, which lets a caller display an amount of its own.
    if (credits == -1) {
        KV2GameDataModel* game = delegate != nullptr ? delegate->getGameData() : nullptr;
        credits = game != nullptr ? game->getMoney() : 0;
    }
    // Stored before the early return below, so a call that only refreshes the numbers also changes
    // what the cargo button does.
    hostMode = newHostMode;
    KVMapShipSprite* ship = figure();
    CCGGameDb* db = delegate != nullptr ? delegate->getGameDb() : nullptr;
    const int cargo = (db != nullptr && ship != nullptr && ship->getShip() != nullptr)
                          ? gamedb::sumShipCargoCount(*db, ship->getShip()->getId())
                          : 0;
    const int capacity =
        (ship != nullptr && ship->getShipSummary() != nullptr) ? ship->getShipSummary()->getHoldsCargo() : 0;
    const std::string cargoText = formatText("%d/%d", cargo, capacity);
    // The tagged cargo menu marks a footer that is already built. Only the two labels change then,
    // and tray, button and plate are not added a second time.
    if (container->getChildByTag(kCargoMenuTag) != nullptr) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(container->getChildByTag(kCreditsTag))) {
            label->setString(formatMoney(credits));
        }
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(container->getChildByTag(kCargoTag))) {
            label->setString(cargoText.c_str());
        }
        return;
    }
    // Stays 0 if the tray's frame cannot be loaded, in which case the cargo button moves to the
    // window's left edge.
    float trayWidth = 0.0f;
    if (sg::SGSprite* tray = sg::SGSprite::createWithSpriteFrameName("main_hud_credit_tray_only.png")) {
        const sg::SGSize size = tray->getContentSize();
        trayWidth = size.width;
        tray->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        tray->setPosition(sg::SGPoint(size.width * 0.5f, size.height * 0.5f));
        container->addChild(tray, 101);
    }
    if (sg::SGMenuItemSprite* button =
            createButton("main_hud_cargo_tray", this, menu_selector(KVRegionMapHudEverywhere::onCargoButton))) {
        if (KVHoverCargo* hover = KVHoverCargo::create(delegate)) {
            button->attachHover(hover, container);
        }
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->alignItemsHorizontallyWithPadding(0.0f);
        const sg::SGSize size = button->getContentSize();
        // Places the button directly right of the tray. A tray 128 wide and a button 126 wide put
        // the centre at 128 + 63 = 191.
        menu->setPosition(sg::SGPoint(trayWidth + size.width * 0.5f, size.height * 0.5f));
        container->addChild(menu, 101, kCargoMenuTag);
    }
    if (sg::SGLabelBMFont* label = makeLabel(formatMoney(credits), kYellowFont)) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(64.0f, 53.0f));
        container->addChild(label, 101, kCreditsTag);
    }
    if (sg::SGLabelBMFont* label = makeLabel(cargoText, kYellowFont)) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(190.0f, 53.0f));
        container->addChild(label, 101, kCargoTag);
    }
    if (auto* plate = sg::extension::SGScale9Sprite::createWithSpriteFrameName("main_hud_footer.png")) {
        const float height = plate->getOriginalSize().height;
        const float w = static_cast<float>(winWidth);
        // In modes 3 and 4 the plate is anchored right and leaves 250 units free on the left;
        // otherwise it is centred with 250 free on both sides. Before nineSliceWidth adjusts the
        // width, a 1280 window gives 250 to 1280 in the first case and 250 to 1030 in the second.
        if (hudMode == 3 || hudMode == 4) {
            plate->setContentSize(sg::SGSize(hudbar::nineSliceWidth(w - 250.0f), height));
            plate->setAnchorPoint(sg::SGPoint(1.0f, 0.0f));
            plate->setPosition(sg::SGPoint(w, 0.0f));
        } else {
            plate->setContentSize(sg::SGSize(hudbar::nineSliceWidth(w - 500.0f), height));
            plate->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
            plate->setPosition(sg::SGPoint(static_cast<float>(winWidth / 2), 0.0f));
        }
        container->addChild(plate, 20, kFooterPlateTag);
    }
}

void KVRegionMapHudEverywhere::onCargoButton(sg::SGObject*) { openCargoList(); }

void KVRegionMapHudEverywhere::openCargoList()
{
    playSoundEffect(1, false);
    // Input goes off before anything else so that a second tap cannot start another scene change.
    // The branches that stay on this screen turn it on again; those that leave it do not.
    setInputEnabled(false);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (hostMode == kHostInert) {
        setInputEnabled(true);
        return;
    }
    if (hostMode == kHostPops) {
        director->popSceneWithTransition(0.17f);
        return;
    }
    // The maker is a replaceable function and may be empty, which is treated like one that returns
    // no list. The overlay delegate is handed over only for the galactic map host.
    const auto& maker = cargoListMaker();
    sg::SGNode* list = maker ? maker(delegate, hostMode == kHostGalacticMap,
                                     hostMode == kHostGalacticMap ? overlayDelegate : nullptr)
                             : nullptr;
    if (list == nullptr) {
        // No cargo list to open: the screen stays usable.
        setInputEnabled(true);
        return;
    }
    sg::SGScene* next = sg::SGScene::create();
    next->addChild(list);
    // Replacing gives up the current scene, while pushing keeps it underneath so that a later pop
    // returns to it.
    if (hostMode == kHostReplaces) {
        director->replaceScene(sg::SGTransitionFade::create(0.18f, next));
    } else {
        director->pushScene(sg::SGTransitionFade::create(0.18f, next));
    }
}
