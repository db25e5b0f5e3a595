/*
 * Builds the warning row, the fuel gauge and the two header corners of the region map, and keeps
 * the warning icons in step with the ship. buildWarnings is the entry point: it fixes cornerWidth,
 * adds the pieces behind the row, then the icons with their backgrounds and badges, and finally
 * the gauges. Icons and badges are stored in arrays indexed by Slot, and setIconFrame, showBadge,
 * hideBadge and evaluateWarnings all work through these arrays. An entry may be null when its
 * sprite could not be made, so each access checks it first. Afterwards evaluateWarnings only
 * changes visibility and frames and creates nothing.
 */
#include "hud/KVRegionMapHudEverywhere.h"

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "hud/KVHudBarRules.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateBindHUD.h"

namespace {

// The fuel bar's height above the window's bottom edge: the range line's
// letters reach no higher, and the backer drawn over the bar parts the two.
constexpr float kFuelBarY = 15.0f;

// One place in the warning row: the icon's starting frame, its horizontal distance from the
// window's centre, and whether it gets a number badge.
struct HudWarningSlotInfo {
    const char* frame;
    int offset;
    bool badged;
};

// Left to right; the slots never close up.
constexpr HudWarningSlotInfo kHudWarningSlots[KVRegionMapHudEverywhere::kSlotCount] = {
    {"ui_hud_warning_hyper_ok.png", -242, false},      {"ui_hud_warning_comps.png", -198, true},
    {"ui_hud_warning_health.png", -154, true},         {"ui_hud_warning_morale.png", -110, true},
    {"ui_hud_warning_shipops.png", -66, false},        {"ui_hud_warning_gunnery.png", -22, false},
    {"ui_hud_warning_pilot.png", 22, false},           {"ui_hud_warning_navigation.png", 66, false},
    {"ui_hud_warning_electronics.png", 110, false},    {"ui_hud_warning_level.png", 154, true},
    {"ui_hud_warning_recruitcrew.png", 198, true},     {"ui_hud_warning_craft.png", 242, true},
};

// The order the icons are made in: the batch draws later ones above.
constexpr KVRegionMapHudEverywhere::Slot kHudWarningBuildOrder[] = {
    KVRegionMapHudEverywhere::kPilot,      KVRegionMapHudEverywhere::kGunnery, KVRegionMapHudEverywhere::kShipOps,
    KVRegionMapHudEverywhere::kNavigation, KVRegionMapHudEverywhere::kMorale,
    KVRegionMapHudEverywhere::kElectronics, KVRegionMapHudEverywhere::kHealth, KVRegionMapHudEverywhere::kLevel,
    KVRegionMapHudEverywhere::kRecruit,    KVRegionMapHudEverywhere::kComps,   KVRegionMapHudEverywhere::kCraft,
    KVRegionMapHudEverywhere::kHyper,
};

// Shared by the hovers of the fuel bar and of the range line, so both explain the fuel in the same
// words.
constexpr const char* kHudFuelHoverText =
    "Water-Fuel is critical for safe travel in the void. Without sufficient Water-Fuel the ship's reactor will run "
    "unshielded, putting the crew at risk. Attempting to make a hyperwarp jump with fuel below the blue marker will "
    "result in an emergency jump and is guaranteed to damage both your ship and crew.";

// Callers treat a null result as an unknown frame and keep the picture they have.
sg::SGSpriteFrame* hudWarningFrame(const std::string& name)
{
    return sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}
}  // namespace

// Layer 21 puts the plate under the icons and badges, which use 22 in the same batch, so it may be
// added after its icon.
void KVRegionMapHudEverywhere::addWarningBackground(sg::SGPoint point)
{
    if (spriteBatch == nullptr) {
        return;
    }
    if (sg::SGSprite* background = sg::SGSprite::createWithSpriteFrameName("ui_hud_warning_bg.png")) {
        background->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        background->setPosition(point);
        spriteBatch->addChild(background, 21);
    }
}

void KVRegionMapHudEverywhere::buildWarnings(int headerLeft)
{
    // Set before the mode check so that it is valid in mode 3 as well. Both corners and their bars
    // are sized from it: a headerLeft of 300 gives 326, and 326 - 125 = 201 goes into barLength.
    cornerWidth = headerLeft + 26;
    if (hudMode == 3) {
        return;
    }
    // Runs in mode 4 too, as does buildGaugesAfter; only the warning row between them is left out
    // there.
    buildGaugesBefore();
    if (hudMode != 4) {
        const int c = winWidth / 2;
        const float cf = static_cast<float>(c);
        if (sg::SGSprite* frame = sg::SGSprite::createWithSpriteFrameName("ui_hud_warning_container_top.png")) {
            frame->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            frame->setPosition(sg::SGPoint(cf, static_cast<float>(winHeight - 45)));
            container->addChild(frame, 19);
        }
        // The row's container image is itself a button that toggles the alert list, and the
        // late-bound hover is attached to that button.
        sg::SGSprite* rowImage = sg::SGSprite::createWithSpriteFrameName("ui_hud_warning_container.png");
        if (rowImage != nullptr) {
            sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(
                rowImage, nullptr, this, menu_selector(KVRegionMapHudEverywhere::toggleAlertList));
            alertHover = KVHoverLateBindHUD::create(delegate);
            if (alertHover != nullptr) {
                item->attachHover(alertHover, container);
            }
            sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
            menu->setPosition(sg::SGPoint(cf, static_cast<float>(winHeight - 84)));
            menu->alignItemsHorizontallyWithPadding(0.0f);
            container->addChild(menu, 19);
        }
        // A window-sized button with the same callback as the row, so that while it is shown a tap
        // anywhere reaches toggleAlertList. It starts hidden and is kept in alertBlocker for later
        // use.
        sg::SGSprite* clear = sg::SGSprite::createWithSpriteFrameName("clear.png");
        if (clear != nullptr) {
            clear->setContentSize(sg::SGSize(static_cast<float>(winWidth), static_cast<float>(winHeight)));
            sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(
                clear, nullptr, this, menu_selector(KVRegionMapHudEverywhere::toggleAlertList));
            sg::SGMenu* blocker = sg::SGMenu::create(item, nullptr);
            blocker->setPosition(sg::SGPoint(static_cast<float>(winWidth) * 0.5f, static_cast<float>(winHeight) * 0.5f));
            blocker->setTouchPriority(-2048);
            blocker->setVisible(false);
            container->addChild(blocker, 1);
            alertBlocker = blocker;
        }
        // Icons are centred on y1 and badges on y2, 13 lower and 14 to the right, so a badge
        // overlaps its icon's lower right part. A window 720 high gives 642 and 629.
        const float y1 = static_cast<float>(winHeight - 78);
        const float y2 = static_cast<float>(winHeight - 91);
        for (Slot slot : kHudWarningBuildOrder) {
            const HudWarningSlotInfo& info = kHudWarningSlots[slot];
            const float x = static_cast<float>(c + info.offset);
            sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(info.frame);
            if (icon != nullptr && spriteBatch != nullptr) {
                icon->setPosition(sg::SGPoint(x, y1));
                icon->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                // The hyper icon is visible from the start and stays so: evaluateWarnings never
                // shows or hides it, and buildStatusLine only swaps its frame. The others wait for
                // the first evaluation.
                icon->setVisible(slot == kHyper);
                spriteBatch->addChild(icon, 22);
                warnings[slot] = icon;
                warningFrames[slot] = info.frame;
            }
            // Added for each slot whether or not its icon is showing, so an inactive warning
            // leaves an empty place and its neighbours do not move.
            addWarningBackground(sg::SGPoint(x, y1));
            // Only badged slots get an entry in badges; for the rest showBadge and hideBadge have
            // no sprite to work on.
            if (info.badged && spriteBatch != nullptr) {
                if (sg::SGSprite* badge = sg::SGSprite::createWithSpriteFrameName("pc_hover_0.png")) {
                    badge->setPosition(sg::SGPoint(x + 14.0f, y2));
                    badge->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
                    badge->setVisible(false);
                    spriteBatch->addChild(badge, 22);
                    badges[slot] = badge;
                    badgeFrames[slot] = "pc_hover_0.png";
                }
            }
        }
    }
    buildGaugesAfter();
}

void KVRegionMapHudEverywhere::buildGaugesBefore()
{
    const float w = static_cast<float>(winWidth);
    fuelBacker = sg::SGSprite::createWithSpriteFrameName("main_hud_fuelbacker.png");
    if (fuelBacker != nullptr) {
        fuelBacker->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        fuelBacker->setPosition(sg::SGPoint(static_cast<float>(winWidth / 2), 0.0f));
        // Layer 22 lies above the fuel bar and its marker at 21, while the strip below goes to
        // layer 0, behind them.
        container->addChild(fuelBacker, 22);
    }
    if (auto* strip = sg::extension::SGScale9Sprite::createWithSpriteFrameName("main_hud_footer_statbar.png")) {
        const bool wide = hudMode == 1;
        const float height = strip->getOriginalSize().height;
        // In mode 1 a window 1280 wide asks for 812 starting at 255; in the other modes it asks
        // for 296 starting at 493.
        strip->setContentSize(sg::SGSize(hudbar::nineSliceWidth(wide ? w - 468.0f : w - 984.0f), height));
        strip->setPosition(sg::SGPoint(wide ? 255.0f : 493.0f, -2.0f));
        strip->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        container->addChild(strip, 0);
    }
}

void KVRegionMapHudEverywhere::buildGaugesAfter()
{
    KVMapShipSprite* ship = figure();
    // Ship, summary and captain may each be absent. The gauges are then still created with zeros,
    // so that buildStatusLine has widgets to fill later.
    const KVEGameShipModel* row = ship != nullptr ? ship->getShip() : nullptr;
    const KVEShipComponentModel* summary = ship != nullptr ? ship->getShipSummary() : nullptr;
    KVEGameCharacterModel* captain = ship != nullptr ? ship->getCaptain() : nullptr;
    const bool wide = hudMode == 1 || hudMode == 4;
    const float w = static_cast<float>(winWidth);
    const float h = static_cast<float>(winHeight);
    const int fuel = row != nullptr ? row->getFuel() : 0;
    const int fuelMax = row != nullptr ? row->getFuelMax() : 0;
    // buildStatusLine repeats this formula and must stay equal to it, or the bar would jump in
    // size on its first refresh. A window 1600 wide passes 1041 in modes 1 and 4, and 525
    // otherwise.
    const int barWidth = hudbar::barLength(static_cast<int>(wide ? w - 559.0f : w - 1075.0f));
    const int marker = hudbar::jumpMarkerOffset(summary != nullptr ? summary->getJumpCost() : 0, fuelMax, barWidth);

    jumpMarker = sg::SGSprite::createWithSpriteFrameName("main_hud_green_progress_jump.png");
    if (jumpMarker != nullptr) {
        jumpMarker->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    }
    fuelBar = createProgressBar(static_cast<float>(fuel), static_cast<float>(fuelMax), 4, barWidth, false, false);
    if (fuelBar != nullptr) {
        fuelBar->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        fuelBar->setPosition(sg::SGPoint(wide ? 311.0f : 549.0f, kFuelBarY));
        container->addChild(fuelBar, 21);
        if (jumpMarker != nullptr) {
            // The marker is placed relative to the bar, so it needs the bar's final position.
            // Being added after the bar on the same layer, it is drawn on top of it.
            const sg::SGPoint& at = fuelBar->getPosition();
            jumpMarker->setPosition(sg::SGPoint(at.x + static_cast<float>(marker), at.y + 9.0f));
            container->addChild(jumpMarker, 21);
        }
    }

    const float cw = hudbar::nineSliceWidth(static_cast<float>(cornerWidth));
    const int barLength = hudbar::barLength(cornerWidth - 125);
    // The part of the header image that may stretch; everything outside this rectangle keeps its
    // shape when the corner is widened.
    const sg::SGRect corner(52.0f, 20.0f, 10.0f, 10.0f);
    if (auto* left = sg::extension::SGScale9Sprite::createWithSpriteFrameName("main_hud_header_statbar.png", corner)) {
        left->setContentSize(sg::SGSize(cw, left->getOriginalSize().height));
        left->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        left->setPosition(sg::SGPoint(0.0f, h));
        container->addChild(left, 22);
    }
    const int health = captain != nullptr ? captain->getHealth() : 0;
    const int maxHealth = captain != nullptr ? captain->getMaxHealth() : 0;
    captainHealthBar = createProgressBar(static_cast<float>(health), static_cast<float>(maxHealth), 4, barLength,
                                         false, false);
    if (captainHealthBar != nullptr) {
        captainHealthBar->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        captainHealthBar->setPosition(sg::SGPoint(12.0f, h - 12.0f));
        container->addChild(captainHealthBar, 22);
    }
    captainHealthLabel = makeLabel(std::to_string(health) + " HP", kYellowFont);
    if (captainHealthLabel != nullptr) {
        // Right-aligned 48 units inside the corner's edge. The hull label mirrors this on the
        // other side: with a cornerWidth of 326 and a window of 1280 the two stand at 278 and
        // 1002, each 278 from its own window edge.
        captainHealthLabel->setPosition(sg::SGPoint(static_cast<float>(cornerWidth - 48), h - 23.0f));
        captainHealthLabel->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
        captainHealthLabel->setScale(0.75f);
        container->addChild(captainHealthLabel, 22);
    }
    if (auto* right = sg::extension::SGScale9Sprite::createWithSpriteFrameName("main_hud_header_statbar.png", corner)) {
        right->setContentSize(sg::SGSize(cw, right->getOriginalSize().height));
        // Mirrors the left corner's image. The flip happens around the anchor at the sprite's left
        // edge, so with its position at the window's right edge the sprite extends leftwards into
        // the window.
        right->setScaleX(-1.0f);
        right->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        right->setPosition(sg::SGPoint(w, h));
        container->addChild(right, 22);
    }
    const int hull = row != nullptr ? row->getHull() : 0;
    const int hullMax = row != nullptr ? row->getHullMax() : 0;
    hullBar = createProgressBar(static_cast<float>(hull), static_cast<float>(hullMax), 5, barLength, false, false);
    if (hullBar != nullptr) {
        // Anchored by its top right corner, so the bar keeps its 12 unit margin to the window's
        // right edge whatever its length.
        hullBar->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
        hullBar->setPosition(sg::SGPoint(w - 12.0f, h - 12.0f));
        container->addChild(hullBar, 22);
    }
    hullLabel = makeLabel(std::to_string(hull) + " Hull", kYellowFont);
    if (hullLabel != nullptr) {
        hullLabel->setPosition(sg::SGPoint(static_cast<float>(winWidth - cornerWidth + 48), h - 23.0f));
        hullLabel->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
        hullLabel->setScale(0.75f);
        container->addChild(hullLabel, 22);
    }

    // The name labels and the range label are not created here, so they have to exist before
    // buildWarnings runs for their hovers to be attached to them.
    registerHover(captainNameLabel,
                  KVHover::create(0, "Captain",
                                  "As the ship's commander, you must stay healthy and hale in order to lead. If you "
                                  "are reduced to 0 Hit Points, you must pass a Death Save or will permanently perish.",
                                  "", ""));
    registerHover(shipNameLabel,
                  KVHover::create(0, "Ship",
                                  "A measure of the ship's integrity, hull points are reduced through combat or "
                                  "dangers encountered while traveling. If a ship's hull reaches 0, it collapses and "
                                  "everyone on board dies.",
                                  "", ""));
    registerHover(fuelBar, KVHover::create(0, "Fuel Tanks", kHudFuelHoverText, "", ""));
    registerHover(rangeLabel, KVHover::create(0, "Fuel Tanks", kHudFuelHoverText, "", ""));
    // The names are filled in at once without touching the dirty flags. With no captain or no
    // ship, the matching label keeps what it had.
    if (captain != nullptr) {
        setCornerName(captainNameLabel, captain->getDisplayName());
    }
    if (row != nullptr) {
        setCornerName(shipNameLabel, row->getDisplayName());
    }
}

void KVRegionMapHudEverywhere::setIconFrame(Slot slot, const std::string& frame)
{
    if (warnings[slot] == nullptr) {
        return;
    }
    // warningFrames follows the sprite only when the frame was found, so the stored name is the
    // one really on display.
    if (sg::SGSpriteFrame* f = hudWarningFrame(frame)) {
        warnings[slot]->setDisplayFrame(f);
        warningFrames[slot] = frame;
    }
}

void KVRegionMapHudEverywhere::showBadge(Slot slot, int count)
{
    if (badges[slot] == nullptr) {
        return;
    }
    // badgeFrame turns the count into a frame name. If that frame is not in the cache, the badge
    // still appears, with the picture it had before.
    const std::string frame = hudbar::badgeFrame(count);
    if (sg::SGSpriteFrame* f = hudWarningFrame(frame)) {
        badges[slot]->setDisplayFrame(f);
        badgeFrames[slot] = frame;
    }
    badges[slot]->setVisible(true);
}

void KVRegionMapHudEverywhere::hideBadge(Slot slot)
{
    // Only the visibility changes; the frame and its stored name stay until showBadge next
    // replaces them.
    if (badges[slot] != nullptr) {
        badges[slot]->setVisible(false);
    }
}

void KVRegionMapHudEverywhere::evaluateWarnings()
{
    KVMapShipSprite* ship = figure();
    if (ship == nullptr) {
        return;
    }
    // All conditions are judged by the rules in one go, and the rest of the method only carries
    // the result over to the sprites.
    const hudbar::Warnings w = hudbar::evaluateWarnings(*ship);
    auto show = [this](Slot slot, bool visible) {
        if (warnings[slot] != nullptr) {
            warnings[slot]->setVisible(visible);
        }
    };
    // For warnings where the number alone decides: a count of 3 shows the icon with the badge for
    // 3, and a count of 0 hides both.
    auto counted = [this, &show](Slot slot, int count) {
        show(slot, count > 0);
        if (count > 0) {
            showBadge(slot, count);
        } else {
            hideBadge(slot);
        }
    };
    show(kPilot, w.pilot);
    show(kGunnery, w.gunnery);
    show(kElectronics, w.electronics);
    show(kShipOps, w.shipOps);
    show(kNavigation, w.navigation);
    counted(kComps, w.components);
    // Not done through counted, because the badge shows the free berths while a separate flag
    // decides whether the warning appears at all.
    show(kRecruit, w.recruits);
    if (w.recruits) {
        showBadge(kRecruit, w.freeBerths);
    } else {
        hideBadge(kRecruit);
    }
    // The icon also shows when nothing is wrong: with craft set and craftTrouble clear it takes
    // the ok frame. The frame is chosen before the icon is made visible.
    if (w.craft) {
        setIconFrame(kCraft, w.craftTrouble ? "ui_hud_warning_craft.png" : "ui_hud_warning_craft_ok.png");
        show(kCraft, true);
        showBadge(kCraft, w.craftBadge);
    } else {
        show(kCraft, false);
        hideBadge(kCraft);
    }
    counted(kLevel, w.level);
    counted(kHealth, w.health);
    counted(kMorale, w.morale);
}
