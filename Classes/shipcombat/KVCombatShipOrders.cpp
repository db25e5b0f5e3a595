// The orders panel of a ship fight: the paged grid of weapon, talent and
// craft cells with their range pips and state marks, the tabs and pager, the
// orders a touch gives or takes back, the flight plans of a launch, the
// cells' hover boxes, End Turn and the combat log.
#include "shipcombat/KVCombatShip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVCombatLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "panels/KVPanels.h"
#include "rules/KVTextFormat.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVKindIcons.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVOnTop.h"
#include "panels/KVHoverLateBindTalent.h"
#include "ui/SGScrollViewHover.h"

namespace {

// These three tab numbers are also the values of selectedGridMode, which decides how a cell is
// drawn, which list an index points into and what a touch on it does. A new tab needs a branch in
// each of those places.
constexpr int kWeaponsTab = 1;
constexpr int kTalentsTab = 2;
constexpr int kFightersTab = 3;
// The talents tab shows range pips only for talents with this action type. Other talents keep
// their pips hidden, though their minimum and maximum range still decide whether they can be used.
constexpr int kShipTalentAction = -2;
constexpr int kFlightPlanAction = 113;
// From this much component damage on, a weapon cell carries the damaged badge and a touch gives no
// fire order.
constexpr int kDisabledWeapon = 60;
// The one weapon type that may be ordered outside its own range band, provided enemy craft are
// flying. The cell badge and the touch handler both make this exception and have to agree, or a
// cell would look usable and then refuse.
constexpr int kAutocannon = 1;
// Reactor points taken in confirmLaunch and given back by touchCraftCell when the launch is
// canceled. Both sides use this constant, so a launch and its cancel leave the points as they
// were.
constexpr int kLaunchCost = 2;
// Craft in flight and craft ordered to launch count together against this limit. The refusal in
// touchCraftCell spells the number out in words, so the text has to change along with the value.
constexpr int kMaxLaunchedCraft = 4;
// pickCraftTarget passes over a craft that has already been picked this many times, which spreads
// fire over the other craft.
constexpr int kMaxTimesTargeted = 4;
// Opacity, out of 255, of the icons that are not selected while another cell of the same tab is.
constexpr int kDimmedIcon = 156;

// Children of an order cell, found again by tag when it is refreshed.
constexpr int kCellFrameTag = 9987;
// The icon tag also marks a finished cell: cellForItem builds the children again when a node it is
// handed has no child with this tag.
constexpr int kCellIconTag = 100;
constexpr int kCellDamageTag = 1103;
constexpr int kCellBadgeTag = 101;
constexpr int kCellRangeBarTag = 800;
constexpr int kCellPipTag = 901;  // + band 1..5
constexpr int kCellCheckTag = 1100;
constexpr int kCellSplashTag = 1102;
constexpr int kCellCountTag = 301;

// The overlays of the scene: content and the full-screen blocker under it.
constexpr int kOverlayTag = 5011;
// The blocker has its own tag because it is a sibling of the overlay, not its child. Whoever takes
// an overlay down has to remove both, or an invisible item goes on taking clicks.
constexpr int kBlockerTag = 5012;
// This tag belongs to boxes in hoverLayer, unlike the two above, which name children of uiLayer.
constexpr int kOverlayHoverTag = 2;
constexpr int kCloseSound = 78;

constexpr const char* kPipRed = "ui_combat_rangefinder_ship_red.png";
constexpr const char* kPipOrange = "ui_combat_rangefinder_ship_orange.png";
constexpr const char* kPipBlue = "ui_combat_rangefinder_ship_blue.png";
constexpr const char* kPipGray = "ui_combat_rangefinder_ship_gray.png";
constexpr const char* kOutOfRange = "shipcombat_outofrange.png";
constexpr const char* kTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kCountFont = "fonts/font_body_gold.fnt";
// A frame the sheets lack shows as the combat sheet's own placeholder.
constexpr const char* kPlaceholderFrame = "combatbatch_sheet.png";

// Swaps a frame name the cache does not know for the placeholder, so a missing picture shows up in
// the scene instead of leaving a null frame to deal with.
std::string knownFrame(const std::string& frame)
{
    sg::SGSpriteFrameCache* cache = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    return cache->spriteFrameByName(frame.c_str()) != nullptr ? frame : std::string(kPlaceholderFrame);
}

// Falls back to a bare sprite when even the placeholder cannot be made. The callers anchor, fade
// and place the result without testing it for null, and rely on this.
sg::SGSprite* orderSprite(const std::string& frame)
{
    if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(knownFrame(frame).c_str())) {
        return sprite;
    }
    return sg::SGSprite::create();
}

// Gives null for a missing list, for an index outside it and for an object of another type. A
// selection of -1 can therefore be passed straight in, and the callers need a single null test.
template <typename T>
T* itemAt(sg::SGArray* list, int index)
{
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) {
        return nullptr;
    }
    return dynamic_cast<T*>(list->objectAtIndex(static_cast<unsigned>(index)));
}

// Sort order of the weapons tab: working weapons first, then those whose best range is nearest to
// the current one, then the lower level. At range 3, weapons with best range 5, 4 (level 3) and 2
// (level 1) lie 2, 1 and 1 away, so they come out as 2, 4, 5.
bool weaponOrderBefore(const KVEShipWeaponModel* a, const KVEShipWeaponModel* b, int range)
{
    const bool aWorks = a->getComponentDamage() <= kDisabledWeapon;
    const bool bWorks = b->getComponentDamage() <= kDisabledWeapon;
    if (aWorks != bWorks) {
        return aWorks;
    }
    // Distance counts the same in both directions, so a weapon one band too short and one a band
    // too long tie here and fall through to the level.
    const int aDistance = std::abs(a->getRange() - range);
    const int bDistance = std::abs(b->getRange() - range);
    if (aDistance != bDistance) {
        return aDistance < bDistance;
    }
    return a->getLevel() < b->getLevel();
}

bool outsideBand(int range, int low, int high) { return range < low || range > high; }

// A weapon reaches one band to either side of its best range, held within bands 1 to 5. Best range
// 3 gives 2 to 4, best range 1 gives 1 to 2, and best range 5 gives 4 to 5.
int lowBand(int best) { return std::max(best - 1, 1); }
int highBand(int best) { return std::min(best + 1, 5); }

// A blank full-screen picture for the blockers' menu items: it spans the
// layer, so a press anywhere reaches it, and shows nothing (drawn, its veil
// would shade the whole fight).
sg::SGSprite* blockSprite(int width, int height)
{
    sg::SGSprite* block = orderSprite("block.png");
    block->setContentSize(sg::SGSize(static_cast<float>(width), static_cast<float>(height)));
    block->setOpacity(0);
    return block;
}

}  // namespace

// ---- cells ----

sg::SGNode* KVCombatShip::gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing)
{
    return cellForItem(table, itemIndex, existing);
}

// Fills one grid cell for the tab in selectedGridMode, building its children only when the node
// has none yet. Nodes are used again for other items and other tabs, so each branch has to set
// every mark it shares with the others. One left out would keep the state of the item shown there
// before.
sg::SGNode* KVCombatShip::cellForItem(sg::extension::SGTableView*, int index, sg::SGNode* cell)
{
    // The size comes from the grid once it exists. The fixed numbers serve only when there is no
    // grid.
    const float W = orderGrid != nullptr ? orderGrid->getCellSize().width : 102.0f;
    const float H = orderGrid != nullptr ? orderGrid->getCellSize().height : 112.0f;
    // A node that came without the icon is emptied and filled from scratch, so leftover children
    // cannot mix with the new ones. A finished cell skips all of this and only has its pictures
    // and marks changed below.
    if (cell == nullptr || cell->getChildByTag(kCellIconTag) == nullptr) {
        cell = cell != nullptr ? cell : sg::SGNode::create();
        cell->removeAllChildrenWithCleanup(true);
        cell->setContentSize(sg::SGSize(W, H));
        auto place = [cell](sg::SGNode* node, sg::SGPoint anchor, sg::SGPoint at, int z, int tag) {
            node->setAnchorPoint(anchor);
            node->setPosition(at);
            cell->addChild(node, z, tag);
        };
        place(orderSprite("talent_selected.png"), sg::SGPoint(0.5f, 0.5f),
              sg::SGPoint(W / 2.0f + 2.0f, H / 2.0f + 8.0f), 2, kCellFrameTag);
        place(orderSprite(kPlaceholderFrame), sg::SGPoint(0.0f, 0.0f), sg::SGPoint(5.0f, 12.0f), 0, kCellIconTag);
        sg::SGSprite* damage = orderSprite("ship_comp_damage_overlay.png");
        damage->setOpacity(112);
        place(damage, sg::SGPoint(0.0f, 0.0f), sg::SGPoint(0.0f, 12.0f), 0, kCellDamageTag);
        place(orderSprite(kOutOfRange), sg::SGPoint(0.0f, 0.0f), sg::SGPoint(5.0f, 12.0f), 0, kCellBadgeTag);
        place(orderSprite("ui_combat_rangefinder_empty.png"), sg::SGPoint(0.0f, 0.0f), sg::SGPoint(5.0f, 0.0f), 0,
              kCellRangeBarTag);
        // The pips run from band 5 on the left to band 1 on the right, 16 apart: band 5 stands at
        // x 13, band 3 at 45 and band 1 at 77. The tag carries the band number, which is how
        // setPips finds each one again.
        for (int band = 1; band <= 5; ++band) {
            place(orderSprite(kPipGray), sg::SGPoint(0.0f, 0.0f),
                  sg::SGPoint(13.0f + 16.0f * static_cast<float>(5 - band), 0.0f), 0, kCellPipTag + band);
        }
        place(orderSprite("icon_prop_checkmark.png"), sg::SGPoint(0.0f, 1.0f), sg::SGPoint(6.0f, H - 3.0f), 3,
              kCellCheckTag);
        place(orderSprite("icon_prop_smallcraft_splash.png"), sg::SGPoint(1.0f, 1.0f), sg::SGPoint(W - 2.0f, H - 3.0f),
              3, kCellSplashTag);
        sg::SGLabelBMFont* count = sg::SGLabelBMFont::create(" ", kCountFont);
        // The count label is the one child that may be missing, when its font cannot be loaded.
        // That is why setCount tests it and the sprites are used directly.
        if (count != nullptr) {
            place(count, sg::SGPoint(1.0f, 0.0f), sg::SGPoint(103.0f, 13.0f), 3, kCellCountTag);
        }
    }
    auto* frame = static_cast<sg::SGSprite*>(cell->getChildByTag(kCellFrameTag));
    auto* icon = static_cast<sg::SGSprite*>(cell->getChildByTag(kCellIconTag));
    auto* damage = static_cast<sg::SGSprite*>(cell->getChildByTag(kCellDamageTag));
    auto* badge = static_cast<sg::SGSprite*>(cell->getChildByTag(kCellBadgeTag));
    auto* check = cell->getChildByTag(kCellCheckTag);
    auto* splash = cell->getChildByTag(kCellSplashTag);
    auto* count = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kCellCountTag));
    auto setImage = [this](sg::SGSprite* sprite, const std::string& name) {
        setSpriteImage(sprite, knownFrame(name).c_str(), true);
    };
    // Asks colourOf for the picture of each band and shows or hides all five pips together. The
    // tabs differ only in the function they pass in.
    auto setPips = [&](auto colourOf, bool shown) {
        for (int band = 1; band <= 5; ++band) {
            if (auto* pip = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kCellPipTag + band))) {
                setImage(pip, colourOf(band));
                pip->setVisible(shown);
            }
        }
    };
    auto setCount = [count](const std::string& text, float y, unsigned char opacity) {
        if (count != nullptr) {
            count->setString(text.c_str());
            count->setPosition(sg::SGPoint(103.0f, y));
            count->setOpacity(opacity);
        }
    };
    // Without a pending combat the range is taken as 5, the same fallback showWeaponsTab uses, so
    // the order of the list and the marks on its cells rest on one range.
    const int range = pendingCombat() != nullptr ? pendingCombat()->getCombatRange() : 5;
    // Both scales are put back first because the cell may have shown something else before. The
    // damage overlay in particular is stretched by the weapon and craft branches.
    icon->setScale(1.0f);
    damage->setScaleY(1.0f);

    if (selectedGridMode == kWeaponsTab) {
        auto* weapon = itemAt<KVEShipWeaponModel>(weaponOrderList(), index);
        if (weapon == nullptr) {
            return cell;
        }
        const int best = weapon->getRange();
        frame->setVisible(gridSelectionA == index);
        setImage(icon, weapon->getPngPath() + ".png");
        // With nothing selected, all icons are bright. Once one weapon is selected, the others are
        // dimmed around it.
        icon->setOpacity(gridSelectionA == -1 || gridSelectionA == index ? 255 : kDimmedIcon);
        // The overlay is anchored at its bottom edge, so it rises with the damage: 40 damage
        // covers 0.4 of the overlay's height and 100 the whole of it.
        damage->setScaleY(static_cast<float>(weapon->getComponentDamage()) / 100.0f);
        damage->setVisible(weapon->getComponentDamage() > 0);
        // Damage is tested before range because the two states share one badge. A disabled weapon
        // shows as damaged even when it is out of range as well.
        if (weapon->getComponentDamage() >= kDisabledWeapon) {
            setImage(badge, "shipcombat_damaged.png");
            badge->setVisible(true);
        } else {
            // An autocannon with enemy craft in flight loses its out-of-range badge, since
            // touchWeaponCell would accept the order and aim it at the craft.
            const bool craftClose = weapon->getWeaponType() == kAutocannon && countCraftOnSide(-1, -1) > 0;
            setImage(badge, kOutOfRange);
            badge->setVisible(!craftClose && outsideBand(range, lowBand(best), highBand(best)));
        }
        check->setVisible(weapon->getOrdered());
        // Marks the autocannons while there are enemy craft on the list, whatever the range to the
        // enemy ship.
        splash->setVisible(enemyCraft != nullptr && enemyCraft->count() > 0 && weapon->getWeaponType() == kAutocannon);
        // The best band is red, its neighbours orange and the rest gray. A weapon with best range
        // 4 shows 4 in red, 3 and 5 in orange, and 1 and 2 in gray.
        setPips(
            [best](int band) {
                if (band == best) {
                    return kPipRed;
                }
                return outsideBand(band, lowBand(best), highBand(best)) ? kPipGray : kPipOrange;
            },
            true);
        setCount(" ", 13.0f, 255);
    } else if (selectedGridMode == kTalentsTab) {
        auto* talent = itemAt<KVETalentModel>(orderItems, index);
        if (talent == nullptr) {
            return cell;
        }
        const std::string& target = talent->getTargetType();
        // Blue pips stand for talents aimed at the own side, red ones for all other targets. Bands
        // outside the talent's limits turn gray whichever colour applies.
        const char* colour = target == "SELF_SHIP" || target == "FRIEND_CRAFT" ? kPipBlue : kPipRed;
        const bool away = outsideBand(range, talent->getUseMinPos(), talent->getUseMaxPos());
        frame->setVisible(gridSelectionC == index);
        setImage(icon, talent->getPngPath() + "_normal.png");
        icon->setOpacity(gridSelectionC == -1 || gridSelectionC == index ? 255 : kDimmedIcon);
        setImage(badge, kOutOfRange);
        badge->setVisible(away);
        damage->setVisible(false);
        splash->setVisible(false);
        // The check follows the talent actually set for the turn, not the selection. A talent
        // refused for its range is framed by gridSelectionC yet gets no check.
        check->setVisible(activeShipSprite != nullptr && activeShipSprite->combatTurn().getTurnTalent() == talent);
        setPips(
            [talent, colour](int band) {
                return outsideBand(band, talent->getUseMinPos(), talent->getUseMaxPos()) ? kPipGray : colour;
            },
            talent->getActionType() == kShipTalentAction);
        // An out-of-range talent has its count faded to half along with the badge, so the number
        // does not look ready for use.
        setCount("x" + std::to_string(talent->getCombatValue1()), 16.0f, away ? 128 : 255);
    } else {
        // This last branch serves the fighters tab and also any mode that is neither weapons nor
        // talents.
        sg::SGArray* crafts = activeShipSprite != nullptr ? activeShipSprite->getSmallCrafts() : nullptr;
        auto* craft = itemAt<KVEGameSmallCraftModel>(crafts, index);
        if (craft == nullptr) {
            return cell;
        }
        frame->setVisible(gridSelectionB == index);
        setImage(icon, craft->getTopImagePath());
        icon->setOpacity(255);
        const float hull = static_cast<float>(craft->getMaxHull());
        // The overlay covers the share of the hull that is lost: 30 damage on a hull of 120 gives
        // 0.25. A hull of zero would divide by zero, so it counts as fully covered.
        damage->setScaleY(hull > 0.0f ? static_cast<float>(craft->getCraftDamage()) / hull : 1.0f);
        damage->setVisible(craft->getCraftDamage() > 0);
        // The first state that holds wins. A craft without a pilot shows that before anything
        // else, and an ordered launch comes before one already in flight. With none of them the
        // badge is hidden, and its old picture does not matter.
        const char* state = craft->getGameCharacterId() <= 0 ? "shipcombat_nopilot.png"
                            : craft->getLaunchOrdered() != 0 ? "shipcombat_launching.png"
                            : craft->getCraftLaunched() == 1 ? "shipcombat_inflight.png"
                                                             : nullptr;
        if (state != nullptr) {
            setImage(badge, state);
        }
        badge->setVisible(state != nullptr);
        check->setVisible(craft->getLaunchOrdered() != 0);
        splash->setVisible(false);
        setPips([](int) { return kPipBlue; }, true);
        setCount(" ", 13.0f, 255);
    }
    return cell;
}

// Counts craft by the side stored in each craft's model, within the list chosen by owner: 1 means
// the player's craft, any other value the enemy's. Markers without a model are not counted, and a
// missing list gives 0.
int KVCombatShip::countCraftOnSide(int owner, int side) const
{
    sg::SGArray* list = owner == 1 ? playerCraft : enemyCraft;
    int count = 0;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        auto* marker = dynamic_cast<KVCombatCraftSprite*>(list->objectAtIndex(i));
        KVEGameSmallCraftModel* craft = marker != nullptr ? marker->getCraftModel() : nullptr;
        if (craft != nullptr && craft->getCraftSide() == side) {
            ++count;
        }
    }
    return count;
}

// ---- tabs, reloads and pages ----

void KVCombatShip::showTabButtons(int tab)
{
    struct Tab {
        sg::SGMenuItemSprite* button;
        const char* base;
        bool selected;
    };
    // The repeat button lights up with the weapons button, since both belong to the weapons tab.
    // The pointers are read here because the buttons may be null, and such entries are skipped.
    const Tab tabs[] = {
        {weaponsButton, "btn_combat_weapons", tab == kWeaponsTab},
        {repeatFireButton, "btn_combat_weapons_repeat", tab == kWeaponsTab},
        {talentsButton, "btn_combat_talents", tab == kTalentsTab},
        {fightersButton, "btn_combat_fighters", tab == kFightersTab},
    };
    for (const Tab& entry : tabs) {
        if (entry.button != nullptr) {
            entry.button->setNormalImage(
                orderSprite(std::string(entry.base) + (entry.selected ? "_selected.png" : "_normal.png")));
        }
    }
    // The mode has to be set before any reload, because cellForItem reads it to decide which list
    // an index belongs to. The show methods therefore call showTabButtons first and reloadOrders
    // after it.
    selectedGridMode = tab;
    sg::SGArray* list = tab == kWeaponsTab   ? weaponOrderList()
                        : tab == kTalentsTab ? orderItems
                        : activeShipSprite != nullptr ? activeShipSprite->getSmallCrafts()
                                                      : nullptr;
    // A missing list counts as empty. The grid gets the new number before it reloads, and
    // orderRowCount later works out the pages from it.
    orderItemCount = list != nullptr ? static_cast<int>(list->count()) : 0;
    if (orderGrid != nullptr) {
        orderGrid->setItemCount(orderItemCount);
    }
}

// Sorts the weapons for the current range and then shows them from the first row. The sort has to
// come before the reload because cells and touches find a weapon by its position in this list. It
// runs on opening the tab, not on each touch, so rows do not jump while orders are given.
void KVCombatShip::showWeaponsTab(sg::SGObject*)
{
    showTabButtons(kWeaponsTab);
    const int range = pendingCombat() != nullptr ? pendingCombat()->getCombatRange() : 5;
    if (sg::SGArray* weapons = weaponOrderList()) {
        std::vector<KVEShipWeaponModel*> sorted;
        for (sg::SGObject* object : *weapons) {
            if (auto* weapon = dynamic_cast<KVEShipWeaponModel*>(object)) {
                // Each weapon is told the range before the sort, so its own state matches the
                // range this tab is drawn for.
                weapon->setCombatRange(range);
                sorted.push_back(weapon);
            }
        }
        // std::sort keeps no order among equals: weapons with the same condition, distance and
        // level may change places from one opening to the next.
        std::sort(sorted.begin(), sorted.end(), [range](const KVEShipWeaponModel* a, const KVEShipWeaponModel* b) {
            return weaponOrderBefore(a, b, range);
        });
        // The same array, reordered, so that every holder sees the order.
        sg::SGArray* ordered = sg::SGArray::create();
        // The new array is filled before the old one is emptied, so the weapons still have a place
        // in a list in between.
        for (KVEShipWeaponModel* weapon : sorted) {
            ordered->addObject(weapon);
        }
        weapons->removeAllObjects();
        weapons->addObjectsFromArray(ordered);
    }
    reloadOrders(false);
    if (orderGrid != nullptr) {
        orderGrid->setVisible(true);
    }
    // The reload has put the grid at its first row, so the page starts at 1 again. Setting one
    // without the other would leave the counter pointing at the wrong row.
    gridPage = 1;
    showPageCounter();
    registerGridTouchAnew();
}

void KVCombatShip::showTalentsTab(sg::SGObject*)
{
    showTabButtons(kTalentsTab);
    reloadOrders(false);
    if (orderGrid != nullptr) {
        orderGrid->setVisible(true);
    }
    gridPage = 1;
    showPageCounter();
    registerGridTouchAnew();
}

// The fighters tab has no pages: its counter is hidden, and the two page methods return at once
// while it is open.
void KVCombatShip::showFightersTab(sg::SGObject*)
{
    showTabButtons(kFightersTab);
    if (pageLabel != nullptr) {
        pageLabel->setVisible(false);
    }
    reloadOrders(false);
    if (orderGrid != nullptr) {
        orderGrid->setVisible(true);
    }
    registerGridTouchAnew();
}

void KVCombatShip::registerGridTouchAnew()
{
    // Registered last, the grid is asked before the handlers of its own
    // priority that came since.
    if (orderGrid != nullptr) {
        orderGrid->setTouchEnabled(false);
        orderGrid->setTouchEnabled(true);
    }
}

// A page is one row of the grid. The division is done in floats and rounded up so that a
// part-filled last row counts: 7 items in 3 columns make 2.33, hence 3 rows, where whole-number
// division would give 2.
int KVCombatShip::orderRowCount()
{
    if (orderGrid == nullptr || orderGrid->getColumns() <= 0) {
        return 0;
    }
    return static_cast<int>(
        std::ceil(static_cast<float>(orderGrid->getItemCount()) / static_cast<float>(orderGrid->getColumns())));
}

void KVCombatShip::showPageCounter()
{
    if (pageLabel == nullptr) {
        return;
    }
    pageLabel->setString((std::to_string(gridPage) + "/" + std::to_string(orderRowCount())).c_str());
    pageLabel->setVisible(true);
}

// Redraws the grid. With keepOffset the rows stay where the captain scrolled them, as after a
// touch; without it the list starts again at the top, as after a change of tab. Both ways leave
// orderGridTopOffset at the offset of the first row, which the page buttons pass on when they
// scroll.
void KVCombatShip::reloadOrders(bool keepOffset)
{
    if (orderGrid == nullptr) {
        return;
    }
    // A touch that keeps the rows (a selection, a mark) only shows the items
    // again where they stand; the top offset is where a reload would put it.
    if (keepOffset && orderGrid->refreshShownItems()) {
        orderGridTopOffset = static_cast<int>(orderGrid->minContainerOffset().y);
        return;
    }
    // The position is read before reloadData because the reload may move the container. It is put
    // back at the end, and only after the top offset has been noted.
    const sg::SGPoint before = orderGrid->getContainer()->getPosition();
    orderGrid->reloadData();
    if (!keepOffset) {
        // A tab shows its list from the first row.
        orderGrid->setContentOffset(sg::SGPoint(0.0f, orderGrid->minContainerOffset().y), false);
    }
    orderGridTopOffset = static_cast<int>(orderGrid->getContentOffset().y);
    if (keepOffset) {
        orderGrid->setContentOffset(before, false);
    }
}

// Scrolls by the height of one cell, which is one page, through the same path as the mouse wheel.
// The page number is kept at 1 or above, so pressing further at the top changes nothing in the
// counter.
void KVCombatShip::ordersPageUp(sg::SGObject*)
{
    if (orderGrid == nullptr || selectedGridMode == kFightersTab) {
        return;
    }
    scrollByKey(kWheelUpKey, orderGrid, orderGridTopOffset, static_cast<int>(orderGrid->getCellSize().height));
    gridPage = std::max(gridPage - 1, 1);
    showPageCounter();
}

void KVCombatShip::ordersPageDown(sg::SGObject*)
{
    if (orderGrid == nullptr || selectedGridMode == kFightersTab) {
        return;
    }
    scrollByKey(kWheelDownKey, orderGrid, orderGridTopOffset, static_cast<int>(orderGrid->getCellSize().height));
    // The number stops at the last row. On page 3 of 3 it stays 3.
    gridPage = std::min(gridPage + 1, orderRowCount());
    showPageCounter();
}

void KVCombatShip::consultOfficers(sg::SGObject*)
{
    if (m_officersBox == nullptr) {
        return;
    }
    playSoundEffect(1, false);
    // The tab the advice is about comes to the front before the box opens,
    // so that its highlights frame the right orders.
    m_officersBox->showCombatAdvice([this](int tab) {
        switch (tab) {
            case kWeaponsTab: showWeaponsTab(this); break;
            case kTalentsTab: showTalentsTab(this); break;
            case kFightersTab: showFightersTab(this); break;
            default: break;
        }
    });
}

// ---- giving orders ----

void KVCombatShip::gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int itemIndex)
{
    switch (selectedGridMode) {
        case kWeaponsTab: touchWeaponCell(itemIndex); break;
        case kTalentsTab: touchTalentCell(itemIndex); break;
        case kFightersTab: touchCraftCell(itemIndex); break;
        default: break;
    }
}

// Drops the selected weapon on the ship and in the grid together. It does not touch the order
// itself or its points. Passing false leaves the cells as they are drawn, for a caller that does
// not want them redrawn.
void KVCombatShip::clearWeaponSelection(bool reload)
{
    if (activeShipSprite != nullptr) {
        activeShipSprite->setSelectedWeapon(nullptr);
    }
    gridSelectionA = -1;
    if (reload) {
        reloadOrders(true);
    }
}

// Takes away the frame and the checkmark only. The talent set for the turn remains until
// setTurnTalent is called, so a caller that cancels has to do that as well.
void KVCombatShip::clearTalentSelection(bool reload)
{
    if (ordersCheckmark != nullptr) {
        ordersCheckmark->setVisible(false);
    }
    gridSelectionC = -1;
    if (reload) {
        reloadOrders(true);
    }
}

// A touch on a weapon either takes back its order or gives one. Giving passes through damage,
// range and points in that order, and the first that fails shows its message and leaves the points
// alone. Points, the order list and the weapon's mark have to change together, since End Turn
// works from what stands here.
void KVCombatShip::touchWeaponCell(int index)
{
    KVMapShipSprite* ship = activeShipSprite;
    KVEGameCombatPendingModel* pending = pendingCombat();
    auto* weapon = itemAt<KVEShipWeaponModel>(weaponOrderList(), index);
    if (ship == nullptr || pending == nullptr || weapon == nullptr) {
        return;
    }
    const int ap = weapon->getAp();
    const int range = pending->getCombatRange();
    // Cancelling is tested before damage and range, so an order can be taken back even when the
    // weapon could no longer be ordered now.
    if (weapon->getOrdered()) {
        weapon->setOrdered(false);
        clearWeaponSelection(true);
        // The order is found by the weapon's id rather than by its address, so another model
        // object for the same weapon still matches.
        auto found = std::find_if(playerWeaponOrders.begin(), playerWeaponOrders.end(),
                                  [weapon](const CombatShipStep& order) {
                                      return order.weapon && order.weapon->getId() == weapon->getId();
                                  });
        // Only an order that was given gives its points back: a stale mark
        // adds none.
        int refund = 0;
        if (found != playerWeaponOrders.end()) {
            playerWeaponOrders.erase(found);
            // The counter goes down with each erased order, as recordFireOrder raises it with each
            // one added.
            --firingOrdersConfirmed;
            refund = ap;
            ship->setActionPointsLeft(ship->getActionPointsLeft() + refund);
        }
        showToast("FIRING CANCELED", formatText("%d Reactor Points available for other orders.", refund));
        gridSelectionA = -1;
        reloadOrders(true);
        updateShipReactorLabels();
        return;
    }
    if (weapon->getComponentDamage() >= kDisabledWeapon) {
        showToast("WEAPON DAMAGED", "Weapon is too badly damaged to fire");
        gridSelectionA = -1;
        reloadOrders(true);
        return;
    }
    bool atFighters = false;
    // For ranges 1 to 5 this is the same test as the band drawn on the cell: a weapon with best
    // range 2 fires at 1, 2 and 3, and at range 4 the difference of 2 is refused. Only then does
    // the autocannon exception come in, so atFighters stays false when the enemy ship is within
    // reach.
    if (std::abs(range - weapon->getRange()) > 1) {
        atFighters = weapon->getWeaponType() == kAutocannon && countCraftOnSide(-1, -1) > 0;
        if (!atFighters) {
            showToast("INVALID RANGE", "Can only be fired between Range " +
                                           std::to_string(lowBand(weapon->getRange())) + " and " +
                                           std::to_string(highBand(weapon->getRange())));
            gridSelectionA = -1;
            reloadOrders(true);
            return;
        }
    }
    // The points are tested before anything is marked, so a refusal here has nothing to undo.
    if (!ship->hasActionPoints(ap)) {
        showToast("NOT ENOUGH REACTOR POINTS", "Requires " + std::to_string(ap) + " RP");
        return;
    }
    // Clears the former selection first, so the frame does not stay on the weapon ordered before
    // this one.
    clearWeaponSelection(true);
    ship->setSelectedWeapon(weapon);
    weapon->setOrdered(true);
    gridSelectionA = index;
    reloadOrders(true);
    recordFireOrder(weapon);
    if (playerShipSprite != nullptr) {
        playerShipSprite->spendActionPoints(ap);
    }
    showToast(atFighters ? "TARGETING FIGHTERS!" : "FIRING CONFIRMED!", formatText("%d Reactor Pts Spent", ap));
    // The selection is dropped without a redraw. The cells keep the frame and dimming from the
    // reload above until the next one, while gridSelectionA is already -1 again.
    clearWeaponSelection(false);
    // The labels are updated last, when the points have been spent.
    updateShipReactorLabels();
}

// Adds one fire order to the end of the list, from the player's ship to the enemy's, and marks the
// weapon. It neither tests nor spends reactor points: that is the caller's part, done in
// touchWeaponCell. Calling it twice for a weapon would add two orders, so the caller looks at the
// ordered mark first.
void KVCombatShip::recordFireOrder(KVEShipWeaponModel* weapon)
{
    ++firingOrdersConfirmed;
    CombatShipStep order;
    order.actingShip = playerShipSprite;
    order.otherShip = enemyShipSprite;
    order.weapon = weapon;
    order.orderFlag = 1;
    order.repeatFlag = 1;
    order.type = SHIP_WEAPON_FIRE;
    playerWeaponOrders.push_back(std::move(order));
    weapon->setOrdered(true);
}

// Sets the one talent of the turn, or takes it back when the framed cell is touched again.
// Choosing another talent replaces the former one, since the turn holds a single talent. No
// reactor points are spent here.
void KVCombatShip::touchTalentCell(int index)
{
    KVMapShipSprite* ship = activeShipSprite;
    KVEGameCombatPendingModel* pending = pendingCombat();
    auto* talent = itemAt<KVETalentModel>(orderItems, index);
    if (ship == nullptr || pending == nullptr || talent == nullptr) {
        return;
    }
    // This comes before the tests below so that a choice can be undone whatever the range or the
    // state of the fight is by now.
    if (index == gridSelectionC) {
        if (bannerLabel != nullptr) {
            bannerLabel->setString("");
        }
        gridSelectionC = -1;
        ship->combatTurn().setTurnTalent(nullptr);
        clearTalentSelection(true);
        reloadOrders(true);
        return;
    }
    const int range = pending->getCombatRange();
    if (outsideBand(range, talent->getUseMinPos(), talent->getUseMaxPos())) {
        // The refused talent stays framed; a second touch takes the cancel
        // path above.
        gridSelectionC = index;
        reloadOrders(true);
        showToast("INVALID RANGE", "This Talent cannot be used at this range from the enemy ship.");
        return;
    }
    KVEGameCharacterModel* enemyCaptain = enemyShipSprite != nullptr ? enemyShipSprite->getCaptain() : nullptr;
    const int crewCount = ship->getCrew() != nullptr ? static_cast<int>(ship->getCrew()->count()) : 0;
    // Looks for a damaged compartment of one component type on the player's ship, with 0 standing
    // for any type. The repair refusals below ask for type 3 with result 20, type 4 with result
    // 21, and 0 for the rest.
    auto compartmentDamaged = [this](int componentType) {
        sg::SGArray* rooms = playerShipSprite != nullptr ? playerShipSprite->getCompartments() : nullptr;
        for (unsigned i = 0; rooms != nullptr && i < rooms->count(); ++i) {
            auto* room = dynamic_cast<KVEShipDeckCompartmentModel*>(rooms->objectAtIndex(i));
            if (room != nullptr && room->getComponentDamage() > 0 &&
                (componentType == 0 || room->getComponentType() == componentType)) {
                return true;
            }
        }
        return false;
    };
    // Goes through the whole crew, since the loop does not stop at the first injured member. One
    // member below full health is enough, and an empty or missing crew counts as uninjured.
    auto crewInjured = [this]() {
        sg::SGDictionary* crew = playerShipSprite != nullptr ? playerShipSprite->getCrew() : nullptr;
        bool injured = false;
        if (crew != nullptr) {
            SGDICT_FOREACH(crew, element)
            {
                auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
                injured = injured || (member != nullptr && member->getHealth() < member->getMaxHealth());
            }
        }
        return injured;
    };
    // Doctor and repair talents are refused only when they heal. One with the same skill but
    // another healing type skips the tests for injured crew and damaged components.
    const bool heals = talent->getHealsType() == "HEALS_HP";
    const bool doctor = heals && talent->getSkillType() == "SKILLS_DOCTOR";
    const bool repair = heals && talent->getSkillType() == "SKILLS_REPAIR";
    const int result = talent->getResultType();
    const int type = talent->getTalentType();
    struct Refusal {
        bool holds;
        const char* title;
        const char* text;
    };
    // Every condition is worked out while the table is built, even if an earlier one already
    // holds, so each has to guard its own pointers. The costlier searches stand behind doctor and
    // repair and run only for those talents.
    const Refusal refusals[] = {
        {result == 26 && (enemyCaptain == nullptr ||
                          (enemyCaptain->getFactionId() != 50 && enemyCaptain->getFactionId() != 51)),
         "Xeno Only", "This Talent can only be used against xeno ships."},
        {type == 44 && (playerShipSprite == nullptr || playerShipSprite->combatTurn().orders.moveOrder != -1),
         "MUST ADVANCE", "Twitch Surge can only be used when your ship is advancing."},
        {(type == 92 || type == 318) && crewCount < 8, "Too Few Crew",
         "You must have at least 8 surviving crew to launch a boarding assault."},
        {type == 92 && (enemyCaptain == nullptr || enemyCaptain->getStoryCharacterId() != 4040) &&
             pending->getMissionStepId() < 1 && range > 3,
         "Mission Combats Only", "Blood Game Talent can only be used at Range 4 or 5 during Mission combats."},
        {talent->getTargetType() == "ENEMY_CRAFT" && (enemyCraft == nullptr || enemyCraft->count() == 0),
         "No Enemy Craft", "This Talent can only be used after enemy craft launch."},
        {talent->getTargetType() == "FRIEND_CRAFT" && (playerCraft == nullptr || playerCraft->count() == 0),
         "No Launched Craft", "This Talent can only be used when we have launched craft."},
        {talent->getReqCraftType() > 0 && talent->getCombatValue3() == 0, "Only In Flight",
         "This Talent can only be used when the pilot is in a launched craft."},
        {doctor && !crewInjured(), "NO INJURED CREW", "No crew are in need of medical assistance"},
        {repair && result == 20 && !compartmentDamaged(3), "ENGINE UNDAMAGED",
         "The ship's engine is in perfect condition"},
        {repair && result == 21 && !compartmentDamaged(4), "NO DAMAGED WEAPONS",
         "No ship weapons are in need of repair"},
        {repair && result != 20 && result != 21 && !compartmentDamaged(0), "NO DAMAGED COMPONENTS",
         "No ship components are in need of repair"},
    };
    // The first row that holds decides the message, so the order of the table is the order of
    // importance. A refusal here changes nothing: the talent chosen before stays set and framed.
    for (const Refusal& refusal : refusals) {
        if (refusal.holds) {
            showToast(refusal.title, refusal.text);
            return;
        }
    }
    // The old mark is cleared before the new index is written, because clearing sets
    // gridSelectionC back to -1.
    clearTalentSelection(true);
    gridSelectionC = index;
    ship->combatTurn().setTurnTalent(talent);
    if (ordersCheckmark != nullptr) {
        ordersCheckmark->setVisible(true);
    }
    reloadOrders(true);
}

// A touch on a craft takes back its launch order or opens the flight plans. No points are spent
// here: the launch is ordered and paid for in confirmLaunch, once a plan has been picked. The
// tests keep the captain from picking a plan for a launch that could not happen.
void KVCombatShip::touchCraftCell(int index)
{
    KVMapShipSprite* ship = activeShipSprite;
    sg::SGArray* crafts = ship != nullptr ? ship->getSmallCrafts() : nullptr;
    auto* craft = itemAt<KVEGameSmallCraftModel>(crafts, index);
    // A craft found here also proves that the ship and its list exist, which is why both are used
    // below without another test.
    if (craft == nullptr) {
        return;
    }
    // An ordered launch was paid for in confirmLaunch, so its cost comes back here. Clearing the
    // order first keeps a second touch from returning the points again.
    if (craft->getLaunchOrdered() != 0) {
        gridSelectionB = -1;
        craft->setLaunchOrdered(0);
        ship->setActionPointsLeft(ship->getActionPointsLeft() + kLaunchCost);
        updateShipReactorLabels();
        showToast("LAUNCH CANCELED", formatText("%d Reactor Points available for other orders.", kLaunchCost));
        reloadOrders(true);
        return;
    }
    // Counts the places already taken: two craft in flight and two ordered make 4, and a fifth is
    // refused. Only a launch state of 1 takes a place, while any state other than 0 keeps a craft
    // from launching again.
    int flying = 0;
    for (sg::SGObject* object : *crafts) {
        auto* other = dynamic_cast<KVEGameSmallCraftModel*>(object);
        if (other != nullptr && (other->getLaunchOrdered() != 0 || other->getCraftLaunched() == 1)) {
            ++flying;
        }
    }
    KVEShipEffectModel* effects = playerShipSprite != nullptr ? playerShipSprite->getEffectTotals() : nullptr;
    struct Refusal {
        bool holds;
        const char* title;
        std::string text;
    };
    const Refusal refusals[] = {
        {craft->getCraftLaunched() != 0, "ALREADY IN FLIGHT", "This craft has already launched with a flight plan."},
        {playerShipSprite == nullptr || playerShipSprite->getLaunchBayCount() == 0, "NO LAUNCH BAY",
         "Our ship has no operational Launch Bay and therefore cannot launch craft."},
        {craft->getGameCharacterId() < 1, "NO PILOT",
         std::string("This ") + smallCraftTypeName(craft->getCraftTypeId()) + " lacks an assigned pilot."},
        {effects != nullptr && effects->blocksCraftLaunch(), "CANNOT LAUNCH",
         "A Debuff on your ship is preventing the launch of any craft."},
        {flying >= kMaxLaunchedCraft, "MAXIMUM FIGHTERS LAUNCHED",
         "Only four fighters can be launched by each carrier at one time."},
        {!ship->hasActionPoints(kLaunchCost), "NOT ENOUGH REACTOR POINTS",
         "Launching craft requires " + std::to_string(kLaunchCost) + " RP."},
    };
    // The first refusal that holds is the one shown. The selection is cleared as well, so no craft
    // stays framed without a plan on the way.
    for (const Refusal& refusal : refusals) {
        if (refusal.holds) {
            showToast(refusal.title, refusal.text);
            gridSelectionB = -1;
            reloadOrders(true);
            return;
        }
    }
    // The index has to be set before the plans open: showFlightPlans places its box above this
    // column, and confirmLaunch finds the craft by it.
    gridSelectionB = index;
    showFlightPlans(craft);
    reloadOrders(true);
}

// ---- flight plans and the overlays ----

void KVCombatShip::addOverlayBlocker(int touchPriority, int z)
{
    if (uiLayer == nullptr) {
        return;
    }
    // One blocker at a time: a log reopened before the click that would have
    // taken the old one leaves no second one behind.
    uiLayer->removeChildByTag(kBlockerTag, true);
    sg::SGSprite* normal = blockSprite(layerWidth, layerHeight);
    sg::SGMenuItemSprite* item =
        sg::SGMenuItemSprite::create(normal, blockSprite(layerWidth, layerHeight), blockSprite(layerWidth, layerHeight),
                                     this, menu_selector(KVCombatShip::dismissOverlay));
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2.0f, normal->getContentSize().height / 2.0f));
    // A right click beside the overlay closes it just as a left click does.
    menu->setRightButtonAccepted(true);
    menu->setTouchPriority(touchPriority);
    uiLayer->addChild(menu, z, kBlockerTag);
}

// Opens the box from which the captain picks a flight plan for the craft. It lists the pilot's
// flight plan talents that fit this craft type, up to three in a row, and hands the chosen one to
// confirmLaunch. It returns without a box when there is no pilot, database or interface layer.
void KVCombatShip::showFlightPlans(KVEGameSmallCraftModel* craft)
{
    KVEGameCharacterModel* pilot =
        playerShipSprite != nullptr ? playerShipSprite->getCrewMember(craft->getGameCharacterId()) : nullptr;
    CCGGameDb* db = getGameDb();
    if (pilot == nullptr || db == nullptr || uiLayer == nullptr) {
        return;
    }
    sg::SGLayer* layer = sg::SGLayer::create();
    popupNode = layer;
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    sg::SGArray* plans = gamedb::readSingleGameCharacterTalentsByAction(*db, turn, pilot->getId(), kFlightPlanAction);
    // popupNode was already pointed at the new layer, which never reaches the scene in this case.
    // It is set back to null so that nothing later treats it as an open overlay.
    if (plans == nullptr || plans->count() == 0) {
        popupNode = nullptr;
        showToast("NO FLIGHT PLANS", formatText("The assigned pilot lacks a %s Flight Plan Talent.",
                                                smallCraftTypeName(craft->getCraftTypeId())));
        return;
    }
    addOverlayBlocker(-2000, 23);
    sg::SGArray* rows[3] = {sg::SGArray::create(), sg::SGArray::create(), sg::SGArray::create()};
    int kept = 0;
    for (sg::SGObject* object : *plans) {
        auto* plan = dynamic_cast<KVETalentModel*>(object);
        // The query goes by pilot and action only, so plans for other craft types are filtered out
        // here.
        if (plan == nullptr || plan->getReqCraftType() != craft->getCraftTypeId()) {
            continue;
        }
        const std::string image = plan->getPngPath() + "_normal.png";
        sg::SGSprite* selected = orderSprite(image);
        selected->setOpacity(128);
        sg::SGSprite* disabled = orderSprite(image);
        disabled->setOpacity(64);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(orderSprite(image), selected, disabled, this,
                                                                  menu_selector(KVCombatShip::confirmLaunch));
        // The plan's box stands on the scene, over the whole interface layer;
        // the item takes it down when the modal goes.
        if (KVHoverLateBindTalent* hover = KVHoverLateBindTalent::create(plan, activeShipSprite, false, getDataDb())) {
            item->attachHover(hover, this);
        }
        // The plan travels with its menu item. confirmLaunch reads it back from the sender and
        // needs no index into the rows.
        item->setUserObject(plan);
        // Plans 0 to 2 fill the lowest row, 3 to 5 the next and all later ones the third. The cap
        // at 2 keeps the index within the three arrays, at the price of a wider last row.
        rows[std::min(kept / 3, 2)]->addObject(item);
        ++kept;
    }
    // The height follows the rows in use: 2 plans take 240, 5 take 350 and 7 take 450.
    const float height = kept <= 3 ? 240.0f : kept <= 6 ? 350.0f : 450.0f;
    auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
        knownFrame("textarea_bg15.png").c_str(), sg::SGRect(238.0f, 74.0f, 5.0f, 5.0f));
    sg::SGNode* box = frame != nullptr ? static_cast<sg::SGNode*>(frame) : sg::SGNode::create();
    box->setContentSize(sg::SGSize(435.0f, height));
    box->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
    // A missing grid counts as one column, which also keeps the remainder below from dividing by
    // zero.
    const int columns = orderGrid != nullptr && orderGrid->getColumns() > 0 ? orderGrid->getColumns() : 1;
    // The box starts at the left edge of the centred grid and moves 100 to the right for each
    // column. On a layer 1280 wide with a grid 500 wide and 5 columns, craft 7 is in column 2, so
    // x is 640 - 250 + 200 = 590.
    box->setPosition(sg::SGPoint(
        static_cast<float>(layerWidth / 2 - orderGridWidth / 2 + (gridSelectionB % columns) * 100), 132.0f));
    layer->addChild(box);
    const float rowY[3] = {143.0f, 248.0f, 353.0f};
    for (int row = 0; row < 3; ++row) {
        const int count = static_cast<int>(rows[row]->count());
        if (row > 0 && count == 0) {
            continue;
        }
        sg::SGMenu* menu = sg::SGMenu::createWithArray(rows[row]);
        menu->alignItemsHorizontallyWithPadding(10.0f);
        // One step ahead of the blocker's -2000, so a click on a plan goes to the plan and not to
        // the full-screen item that would cancel the box.
        menu->setTouchPriority(-2001);
        menu->setHoverSwallowed(false);
        menu->setRightButtonAccepted(true);
        // The menu is placed by its centre, so it moves 50 to the right for each further item and
        // the first one keeps its place: x is 120 for one plan, 170 for two and 220 for three.
        menu->setPosition(sg::SGPoint(120.0f + 50.0f * static_cast<float>(std::min(count, 3) - 1), rowY[row]));
        box->addChild(menu, 1);
    }
    if (sg::SGMenuItemSprite* close = createButtonWithHover(
            "btn_closemodal", this, menu_selector(KVCombatShip::dismissOverlay), uiLayer, "Cancel Flight Plan",
            "Launching a craft requires a flight plan, but perhaps now is not the time.", "")) {
        sg::SGMenu* menu = sg::SGMenu::create(close, nullptr);
        menu->alignItemsHorizontally();
        menu->setPosition(sg::SGPoint(box->getContentSize().width - 22.0f, box->getContentSize().height - 22.0f));
        menu->setTouchPriority(-2001);
        menu->setHoverSwallowed(false);
        menu->setRightButtonAccepted(true);
        box->addChild(menu);
    }
    layer->setTag(kOverlayTag);
    uiLayer->addChild(layer, 30);
    // While the plans stand, no order key reaches the fight beneath (End Turn
    // would send the orders under them), and Escape cancels them as their
    // close button does.
    kvtop::Standing standing;
    standing.kind = kvtop::Kind::Popup;
    standing.close = [this] { dismissOverlay(nullptr); };
    // Their blocker beside them takes a click there, which cancels them.
    standing.letsThrough = [this](const sg::SGNode* node) {
        return uiLayer != nullptr && node == uiLayer->getChildByTag(kBlockerTag);
    };
    kvtop::stand(layer, std::move(standing));
}

// Turns the picked plan into a launch order: it pays the points, marks the craft, stores the
// talent id and closes the box. The craft is found again through gridSelectionB, which therefore
// has to stay as it was while the box is open.
void KVCombatShip::confirmLaunch(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGNode*>(sender);
    auto* plan = item != nullptr ? dynamic_cast<KVETalentModel*>(item->getUserObject()) : nullptr;
    KVMapShipSprite* ship = activeShipSprite;
    auto* craft = itemAt<KVEGameSmallCraftModel>(ship != nullptr ? ship->getSmallCrafts() : nullptr, gridSelectionB);
    if (plan == nullptr || craft == nullptr) {
        return;
    }
    // Removes the box, its blocker and the hover boxes opened over it. Both ways out of this
    // method use it. Unlike dismissOverlay, it plays no close sound.
    auto closeModal = [this]() {
        if (popupNode != nullptr) {
            popupNode->removeFromParentAndCleanup(true);
            popupNode = nullptr;
        }
        if (uiLayer != nullptr) {
            uiLayer->removeChildByTag(kBlockerTag, true);
        }
        if (hoverLayer != nullptr) {
            hoverLayer->removeHoversWithTag(kOverlayHoverTag);
        }
    };
    // The points are checked again here: the modal may have stood open while
    // they changed.
    if (!ship->spendActionPoints(kLaunchCost)) {
        closeModal();
        showToast("NOT ENOUGH REACTOR POINTS", "Launching craft requires " + std::to_string(kLaunchCost) + " RP.");
        return;
    }
    craft->setLaunchOrdered(1);
    // The id is read before closeModal, because the plan hangs on a menu item that closeModal
    // takes off the scene.
    craft->setCombatTalentId(plan->getGameTalentId());
    closeModal();
    updateShipReactorLabels();
    reloadOrders(true);
    showToast("LAUNCH CONFIRMED!", formatText("%d Reactor Pts Spent", kLaunchCost));
}

// The common way out for the overlays here: the flight plans, the combat log and a hover box
// pinned by a right click. It does not ask which one is open but clears them all, so each step has
// to do no harm when its part is absent.
void KVCombatShip::dismissOverlay(sg::SGObject*)
{
    playSoundEffect(kCloseSound, false);
    if (hoverLayer != nullptr) {
        hoverLayer->removeHoversWithTag(kOverlayHoverTag);
    }
    if (uiLayer != nullptr) {
        uiLayer->removeChildByTag(kOverlayTag, true);
        uiLayer->removeChildByTag(kBlockerTag, true);
    }
    popupNode = nullptr;
    if (bannerLabel != nullptr) {
        bannerLabel->setVisible(false);
    }
    if (SGScrollViewHover* view = getScrollView()) {
        view->setVisible(false);
    }
    popupOpen = 0;
    // A box pinned by a right click is not under the overlay tag. It is known only through
    // orderHoverBox and has to be removed separately.
    if (orderHoverBox) {
        orderHoverBox->removeFromParentAndCleanup(true);
        orderHoverBox.reset();
    }
    // Closing an overlay gives the orders back to the captain while the
    // order phase lasts.
    if (ordersOpen()) {
        setInputEnabled(true);
    }
}

// The order phase lasts while both step queues are empty, the fight has not ended and no end
// notice stands. sendOrders fills stepQueue, so from then on closing an overlay no longer turns
// the input back on.
bool KVCombatShip::ordersOpen() const
{
    return stepQueue.empty() && priorityStepQueue.empty() && !combatEnded && m_endNotice == 0;
}

// ---- hover boxes ----

namespace {

void addLabel(KVELinearLayer* lines, sg::SGLabelBMFont* label)
{
    if (label != nullptr) {
        lines->addNode(label);
    }
}

// Builds the background and sets the content and an optional picture on it. The picture hangs by
// its upper left corner, so imageAt is its top, and the z of 5 keeps both in front of the
// background.
sg::SGNode* boxOf(sg::SGNode* content, sg::SGNode* image, float width, float height, sg::SGPoint contentAt,
                  sg::SGPoint imageAt)
{
    sg::SGNode* box = sg::SGNode::create();
    box->setContentSize(sg::SGSize(width, height));
    box->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
    const std::string backFrame = knownFrame("ui_hoverbox_3.png");
    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName(backFrame.c_str())) {
        back->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        back->setContentSize(box->getContentSize());
        back->setPosition(sg::SGPoint(0.0f, 0.0f));
        box->addChild(back);
    }
    content->setPosition(contentAt);
    box->addChild(content, 5);
    if (image != nullptr) {
        image->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        image->setPosition(imageAt);
        box->addChild(image, 5);
    }
    return box;
}

}  // namespace

// Lists title, damage, cost and range, with one more line when the weapon has an order. The text
// is built anew for each hover, so that line follows the order as it stands.
sg::SGNode* KVCombatShip::buildWeaponHover(KVEShipWeaponModel* weapon)
{
    KVELinearLayer* lines = KVELinearLayer::create();
    lines->setSpacing(5);
    addLabel(lines, createLabel(weapon->getTitleText().c_str(), 500.0f, -1, kTitleFont));
    addLabel(lines, createLabel(weapon->getDamageText().c_str(), 500.0f, -1, kBodyFont));
    addLabel(lines, createLabel(weapon->getFireCostText().c_str(), 500.0f, -1, kBodyFont));
    addLabel(lines, createLabel(weapon->getRangeText().c_str(), 500.0f, -1, kBodyFont));
    if (weapon->getOrdered()) {
        addLabel(lines,
                 createLabel("Firing Orders have been placed for this weapon on this Turn.", 500.0f, -1, kBodyFont));
    }
    // The box is sized from the finished text, so the height is read only after the last line is
    // in. Text 100 high gives a box of 140, with the text set at 120, 20 below the top edge.
    const float h = static_cast<float>(lines->getTotalHeight());
    return boxOf(lines, orderSprite(weapon->getPngPath() + ".png"), 620.0f, h + 40.0f, sg::SGPoint(120.0f, h + 20.0f),
                 sg::SGPoint(10.0f, h + 10.0f));
}

sg::SGNode* KVCombatShip::buildTalentHover(KVETalentModel* talent)
{
    KVELinearLayer* lines = KVELinearLayer::create();
    lines->setSpacing(5);
    addLabel(lines, createLabel(talent->getTalentName().c_str(), 500.0f, -1, kTitleFont));
    // Without the database both effects are passed as null and the description is still asked for.
    CCGDataDb* data = getDataDb();
    const std::string clause =
        shipTalentDescription(talent, data != nullptr ? data->readShipEffect(talent->getEffect()) : nullptr,
                              data != nullptr ? data->readShipEffect(talent->getTargetEffect()) : nullptr);
    addLabel(lines, createLabel(clause.c_str(), 500.0f, -1, kBodyFont));
    if (activeShipSprite != nullptr && activeShipSprite->combatTurn().getTurnTalent() == talent) {
        addLabel(lines, createLabel("This Talent will take effect Immediately upon ending your Turn.", 500.0f, -1,
                                    kBodyFont));
    }
    const float h = static_cast<float>(lines->getTotalHeight());
    // Short texts get a lower limit: at a height of 60 the box is 160 and the text starts at 140,
    // still 20 below the top. At 200 the box grows to 240 and the text starts at 220.
    return boxOf(lines, orderSprite(talent->getPngPath() + "_normal.png"), 640.0f, std::max(h + 40.0f, 160.0f),
                 sg::SGPoint(120.0f, std::max(h + 20.0f, 140.0f)), sg::SGPoint(10.0f, std::max(h + 10.0f, 120.0f)));
}

// Sets the craft's figures in two columns of text and its picture in a third. The picture is part
// of the columns, so boxOf gets no separate one.
sg::SGNode* KVCombatShip::buildCraftHover(KVEGameSmallCraftModel* craft)
{
    KVELinearLayerColumns* columns = KVELinearLayerColumns::create();
    columns->setSpacing(12);
    columns->setColumnCount(3);
    columns->setColumnsWidth(580);
    auto line = [this, columns](const std::string& text, int column) {
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), 0.0f, -1, kBodyFont)) {
            columns->addNode(label, column);
        }
    };
    line(craft->getDescription(), 1);
    line("Hull: " + std::to_string(craft->getMaxHull()), 1);
    line("Armor: " + std::to_string(craft->getCraftArmor()), 1);
    line("Shield: " + std::to_string(craft->getCraftDeflection()), 1);
    line("Fuel Used: " + std::to_string(craft->getLaunchFuelCost()), 1);
    line("Repair Cost: $" + std::to_string(craft->getRepairCost()), 1);
    line("Maint Cost: $" + std::to_string(craft->getMaintCost()), 1);
    line("Pilot: " + std::to_string(craft->getSkPilot()), 2);
    line("Electronics: " + std::to_string(craft->getSkElectronics()), 2);
    line("Gunnery: " + std::to_string(craft->getSkGunnery()), 2);
    line("Actions at Launch: " + std::to_string(craft->getBaseActionPoints()), 2);
    line("Speed: " + std::to_string(craft->getCraftSpeed()), 2);
    line("Agile: " + std::to_string(craft->getCraftAgile()), 2);
    line("To Hit Craft: " + std::to_string(craft->getBaseToHitCraft()) + "%", 2);
    line("To Hit Ship: " + std::to_string(craft->getBaseToHitShip()) + "%", 2);
    line("To Dodge: " + std::to_string(craft->getBaseToDodgeHit()) + "%", 2);
    sg::SGSprite* picture = sg::SGSprite::create(craft->getImagePath().c_str());
    // The picture is loaded from its own file rather than from the sprite sheets, so orderSprite's
    // fallback does not cover it and the placeholder is chosen here.
    if (picture == nullptr) {
        picture = orderSprite(kPlaceholderFrame);
    }
    picture->setScale(0.8f);
    columns->addNode(picture, 3);
    const float h = static_cast<float>(columns->getTotalHeight());
    return boxOf(columns, nullptr, 730.0f, std::max(h + 40.0f, 160.0f), sg::SGPoint(40.0f, std::max(h + 20.0f, 140.0f)),
                 sg::SGPoint());
}

// Shows the box for the cell under the pointer, chosen by the open tab. There is one box at a
// time, held in orderHoverBox, and the former one goes first, even when the new cell turns out to
// have none.
void KVCombatShip::gridItemHoverBegan(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int itemIndex,
                                      const sg::SGPoint& location)
{
    if (uiLayer == nullptr) {
        return;
    }
    sg::SGPoint p = convertToNodeSpace(location);
    if (orderHoverBox) {
        orderHoverBox->removeFromParentAndCleanup(true);
        orderHoverBox.reset();
    }
    sg::SGNode* box = nullptr;
    if (selectedGridMode == kWeaponsTab) {
        if (auto* weapon = itemAt<KVEShipWeaponModel>(weaponOrderList(), itemIndex)) {
            box = buildWeaponHover(weapon);
        }
    } else if (selectedGridMode == kFightersTab) {
        auto* craft = itemAt<KVEGameSmallCraftModel>(
            activeShipSprite != nullptr ? activeShipSprite->getSmallCrafts() : nullptr, itemIndex);
        if (craft != nullptr) {
            box = buildCraftHover(craft);
        }
    } else if (auto* talent = itemAt<KVETalentModel>(orderItems, itemIndex)) {
        box = buildTalentHover(talent);
    }
    if (box == nullptr) {
        return;
    }
    orderHoverBox = box;
    const float width = box->getContentSize().width;
    // A box that would run past the right edge is moved back to end 50 short of it. On a layer
    // 1280 wide, a box of 620 at x 800 would end at 1420, so it goes to 610.
    if (p.x + width > static_cast<float>(layerWidth)) {
        p.x = static_cast<float>(layerWidth) - width - 50.0f;
    }
    box->setPosition(p);
    uiLayer->addChild(box, 30);
}

void KVCombatShip::gridItemHoverEnded(sg::extension::SGTableView*, sg::extension::SGTableViewCell*)
{
    if (orderHoverBox) {
        orderHoverBox->setVisible(false);
        orderHoverBox->removeFromParentAndCleanup(true);
        orderHoverBox.reset();
    }
}

// Pins a weapon's or talent's box in the middle of the screen instead of at the pointer. It stands
// at z 30, above the blocker at 29, and the next click on the blocker removes both through
// dismissOverlay.
void KVCombatShip::gridItemRightClicked(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int itemIndex)
{
    if (uiLayer == nullptr) {
        return;
    }
    // The box from the hover goes first, since orderHoverBox is about to hold the pinned one and
    // the old box would be left on the scene with nothing pointing to it.
    gridItemHoverEnded(nullptr, nullptr);
    uiLayer->removeChildByTag(kBlockerTag, true);
    sg::SGNode* box = nullptr;
    if (selectedGridMode == kWeaponsTab) {
        if (auto* weapon = itemAt<KVEShipWeaponModel>(weaponOrderList(), itemIndex)) {
            box = buildWeaponHover(weapon);
        }
    } else if (selectedGridMode != kFightersTab) {
        if (auto* talent = itemAt<KVETalentModel>(orderItems, itemIndex)) {
            box = buildTalentHover(talent);
        }
    }
    if (box != nullptr) {
        orderHoverBox = box;
        box->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        box->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2.0f, 120.0f));
        uiLayer->addChild(box, 30);
    }
    addOverlayBlocker(-292, 29);
}

// ---- End Turn and the combat log ----

void KVCombatShip::sendOrders(sg::SGObject*)
{
    // Input goes off until the next turn: a hover cannot end after this, so
    // its box goes now.
    gridItemHoverEnded(nullptr, nullptr);
    playSoundEffect(1, false);
    showHeadline("Sending Orders!");
    setInputEnabled(false);
    appendCombatLog(" ");
    KVEGameCombatPendingModel* pending = pendingCombat();
    const int turn = pending != nullptr ? pending->getCombatTurn() : 0;
    // The stored turn counts from 0 and the log from 1, so stored turn 2 is written as turn 3.
    appendCombatLog("== Processing Orders for Turn " + std::to_string(turn + 1) + " ==");
    CombatShipStep step;
    step.key = 0;
    step.type = ORDERS_SUBMITTED;
    stepQueue.push(std::move(step));
}

// The lines are kept in the region map's log, not in this scene, and showCombatLog reads them from
// there. Without a region map the line is dropped.
void KVCombatShip::appendCombatLog(const std::string& line)
{
    if (regionMap == nullptr) {
        return;
    }
    appendCombatLogLine(regionMap->combatLog, line);
}

// Opens the log's frame, or closes it if it is open, and returns true only when it has opened.
// showCombatLog fills in the text on true and leaves it alone otherwise.
bool KVCombatShip::toggleCombatLogFrame()
{
    if (uiLayer == nullptr) {
        return false;
    }
    uiLayer->removeChildByTag(kOverlayTag, true);
    if (popupOpen == kLogPanelOpen) {
        if (bannerLabel != nullptr) {
            bannerLabel->setVisible(false);
        }
        if (SGScrollViewHover* view = getScrollView()) {
            view->setVisible(false);
        }
        // The blocker stays: the next click anywhere goes to it and puts
        // the overlay away, as a click outside the open panel would.
        popupOpen = 0;
        return false;
    }
    popupOpen = kLogPanelOpen;
    addOverlayBlocker(0, 23);
    const sg::SGSize size(static_cast<float>(layerWidth) / 2.0f, 0.7f * static_cast<float>(layerHeight));
    // Makes a new node on each call, because the menu item takes three pictures and one node
    // cannot stand under a parent more than once.
    auto panel = [size]() -> sg::SGNode* {
        const std::string frameName = knownFrame("ui_hoverbox_2.png");
        if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frameName.c_str())) {
            frame->setContentSize(size);
            return frame;
        }
        sg::SGNode* node = sg::SGNode::create();
        node->setContentSize(size);
        return node;
    };
    // An item without an action: a click on the panel keeps it open.
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(panel(), panel(), panel(), nullptr, nullptr);
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2.0f, static_cast<float>(layerHeight) / 2.0f));
    menu->setRightButtonAccepted(true);
    // The panel has the same z as the blocker and is added after it, so it is drawn on top.
    uiLayer->addChild(menu, 23, kOverlayTag);
    return true;
}

void KVCombatShip::showCombatLog(sg::SGObject*)
{
    playSoundEffect(1, false);
    if (!toggleCombatLogFrame()) {
        return;
    }
    if (bannerLabel != nullptr) {
        bannerLabel->setString("Combat Log");
    }
    const int W = layerWidth;
    const int H = layerHeight;
    const float width = static_cast<float>(W / 2 - 130);
    KVELinearLayer* lines = KVELinearLayer::create();
    lines->setSpacing(5);
    static const std::vector<std::string> kEmptyLog = {"No log entries to report, Captain!"};
    // Binds to one of two lasting lists, so the log is not copied. An empty log shows the single
    // line of kEmptyLog.
    const std::vector<std::string>& log =
        regionMap != nullptr && !regionMap->combatLog.empty() ? regionMap->combatLog : kEmptyLog;
    for (const std::string& line : log) {
        addLabel(lines, createLabel(line.c_str(), width, -1, kBodyFont));
    }
    const float height = static_cast<float>(lines->getTotalHeight());
    if (logLayer != nullptr) {
        logLayer->removeAllChildrenWithCleanup(true);
        // The lines run downward from their position, so they start at the full height of the text
        // and end at the bottom of the scrolled area.
        lines->setPosition(sg::SGPoint(20.0f, height));
        logLayer->addChild(lines);
        // The view lies inside the centred panel. On a layer of 1280 by 720 the panel is 640 by
        // 504 with its corner at 320, 108, and the view is 600 by 428 with its corner at 330, 118.
        resetScrollView(logLayer, sg::SGPoint(static_cast<float>(W / 4) + 10.0f, 0.15f * H + 10.0f),
                        sg::SGSize(static_cast<float>(W / 2) - 40.0f, 0.65f * H - 40.0f), sg::SGSize(width, height));
    }
    if (SGScrollViewHover* view = getScrollView()) {
        // The oldest line first, at the top of the panel.
        view->setContentOffset(view->minContainerOffset(), false);
        view->setVisible(true);
    }
    if (bannerLabel != nullptr) {
        bannerLabel->setVisible(true);
    }
}

// ---- the order of a turn's steps ----

bool KVCombatShip::fireOrderBefore(const CombatShipStep& a, const CombatShipStep& b)
{
    return a.weapon->getBaseToHitCraft() > b.weapon->getBaseToHitCraft();
}

// Picks the craft a shot goes to, from the enemy's list when list is 1 and else from the player's,
// and counts the pick on the chosen marker. Because of that count, repeated calls move on to other
// craft once one has been picked four times. The result is null when no craft of the side is left
// to pick.
KVCombatCraftSprite* KVCombatShip::pickCraftTarget(int side, int list)
{
    sg::SGArray* markers = list == 1 ? enemyCraft : playerCraft;
    if (markers == nullptr || markers->count() == 0) {
        return nullptr;
    }
    KVCombatCraftSprite* best = nullptr;
    for (sg::SGObject* object : *markers) {
        auto* marker = dynamic_cast<KVCombatCraftSprite*>(object);
        KVEGameSmallCraftModel* craft = marker != nullptr ? marker->getCraftModel() : nullptr;
        if (craft == nullptr || craft->getCraftSide() != side || marker->getTimesTargeted() >= kMaxTimesTargeted) {
            continue;
        }
        // The first craft that qualifies becomes the choice and then passes through the switch
        // against itself. That may use up a coin flip but cannot change the choice.
        if (best == nullptr) {
            best = marker;
        }
        const int type = craft->getCraftTypeId();
        // The rule depends on the type of the present choice, not of the new craft. From a Bomber,
        // a Shuttle and an Interdictor in that order, the Shuttle replaces the Bomber and the
        // Interdictor the Shuttle. With three Interdictors the last has a chance of one half and
        // the first two a quarter each.
        switch (best->getCraftModel()->getCraftTypeId()) {
            case 1:  // an Interdictor: a later one takes its place at even odds
                if (type == 1 && coinFlip()) {
                    best = marker;
                }
                break;
            case 2:  // a Bomber gives way to an Interdictor or a Shuttle
                if (type == 1 || type == 3) {
                    best = marker;
                }
                break;
            case 3:  // a Shuttle gives way to an Interdictor, to a Shuttle at even odds
                if (type == 1) {
                    best = marker;
                } else if (type == 3 && coinFlip()) {
                    best = marker;
                }
                break;
            default: break;
        }
    }
    if (best != nullptr) {
        // The count is raised only for the final choice, not for craft that held the place for a
        // while during the search.
        best->setTimesTargeted(best->getTimesTargeted() + 1);
    }
    return best;
}
