// The player's side of a crew fight: the talent grid in the footer with its
// rangefinders and hover box, the selectors over the figures' places and the
// crew panels, choosing a talent, and the order a click on a place makes.

#include <algorithm>
#include <cmath>
#include <string>

#include "actions/SGDelayTime.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSizeTo.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCrewCombatRules.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/SmallCraft.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableViewCell.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEModelText.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "nodes/SGLayer.h"
#include "panels/KVPanels.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVEGridView.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverCrew.h"
#include "rules/KVKindIcons.h"

namespace {

// Turns the player's clicks into steps of the fight. Choosing a talent in the grid stores it on
// the acting character as its combat object and lights the places it may reach; a click on a place
// then reads that object back, checks the rules again and pushes a CombatCrewStep. Selectors carry
// tags 1 to 8, which stand for a side and a slot throughout. Boxes over the scene share openPanel,
// panelOpen and one blocker tag, so opening one has to clear what stood before. buildSelectors
// must run before a talent is chosen, since the lighting code uses its items directly.
constexpr int kOrdersSelectionTag = 9987;
constexpr int kOrdersIconTag = 100;
constexpr int kOrdersStripTag = 800;
// The eight marks of a cell take tags 801 to 808, next to the strip's 800, so other children of a
// cell must stay out of that range.
constexpr int kOrdersFirstMarkTag = 801;
constexpr int kOrdersAreaBarTag = 701;
constexpr int kOrdersPanelTag = 5011;
constexpr int kOrdersBlockerTag = 5012;
constexpr int kOrdersMoveCost = 10;
constexpr int kOrdersSniperRifle = 4;
constexpr int kOrdersSnubber = 5;
constexpr const char* kOrdersCrossFrame = "ui_combat_rangefinder_crew_x.png";
constexpr const char* kOrdersGrayFrame = "ui_combat_rangefinder_gray.png";

bool ordersIsWeaponSkill(const std::string& skill)
{
    return skill == "SKILLS_HEAVY_FIREARMS" || skill == "SKILLS_LIGHT_FIREARMS" || skill == "SKILLS_MELEE";
}

bool ordersIsAttackSkill(const std::string& skill) { return ordersIsWeaponSkill(skill) || skill == "SKILLS_GRENADES"; }

bool ordersIsXeno(const KVEGameCharacterModel* model)
{
    return model->getCharacterId() == 3 || model->getCharacterId() == 6;
}

// Either the mode flag or a bonus of exactly 10 counts as stealth. A character without an effect
// total is not stealthed.
bool ordersIsStealthed(const KVEGameCharacterModel* model)
{
    const KVEEffectModel* total = model->getEffectTotal();
    return total != nullptr && (total->getHasStealthMode() || total->getStealthBonus() == 10);
}

// Character player id 1 maps to side 1, the one held in enemyFigures; other ids map to -1, held in
// playerFigures. The values match the sides that targetSelected derives from a selector's tag.
int ordersSideOf(const KVEGameCharacterModel* model) { return model->getCharacterPlayerId() == 1 ? 1 : -1; }

// What a cell's rangefinder shows for one entry.
struct OrdersStrip {
    std::string left = "ui_combat_rangefinder_blue.png";
    std::string right = "ui_combat_rangefinder_green.png";
    bool hideRight = false;
    bool mirrorRight = false;
    bool weaponLimits = false;
};

// Marks 0 to 3 stand at 6, 16, 26 and 36, and marks 4 to 7 at 58, 68, 78 and 88. The wider step
// from 36 to 58 parts the user's places from the target's.
float ordersMarkX(int mark) { return mark <= 3 ? 6.0f + 10.0f * mark : 18.0f + 10.0f * mark; }

// The area bar's x for a target range, by the side it strikes.
float ordersAreaX(const KVETalentModel* talent)
{
    const bool enemy = talent->getTargetType() == "ENEMY_CREW";
    const int lo = talent->getMinPos();
    const int hi = talent->getMaxPos();
    if (lo == 0 && hi == 3) {
        return 75.0f;
    }
    if (lo == 0 && hi == 1) {
        // The two sides are drawn in opposite order, so the same range lies at opposite ends.
        // Places 0 and 1 are the marks at 58 and 68 for enemies, but those at 78 and 88 for
        // friends.
        return enemy ? 67.0f : 87.0f;
    }
    if (lo == 2 && hi == 3) {
        return enemy ? 87.0f : 67.0f;
    }
    if (lo == 0 && hi == 2) {
        return enemy ? 72.0f : 82.0f;
    }
    return 56.0f;
}

sg::SGSprite* ordersSprite(const std::string& frame)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    // A missing frame gives an empty sprite, so the callers can set it up without a null check.
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

// A picture of the catcher that closes a pinned box: it spans the layer, so
// a press anywhere reaches it, and shows nothing (drawn, its veil would shade
// the whole fight).
sg::SGSprite* ordersCatcherImage(int width, int height)
{
    sg::SGSprite* image = ordersSprite("block.png");
    image->setContentSize(sg::SGSize(static_cast<float>(width), static_cast<float>(height)));
    image->setOpacity(0);
    return image;
}

}  // namespace

// The weapon found is stored on the talent, and later calls return it without looking at the
// figure. The leading :: picks the free function, as the member of the same name would hide it.
KVEWeaponModel* KVCombatCrew::weaponForTalent(KVCombatCharacterSprite* figure, KVETalentModel* talent)
{
    if (talent->getCombatWeapon() == nullptr && figure != nullptr && getDataDb() != nullptr) {
        talent->setCombatWeapon(::weaponForTalent(figure->getCharacterModel(), talent, getDataDb()));
    }
    return talent->getCombatWeapon();
}

// ---- the talent grid ----

sg::SGNode* KVCombatCrew::gridCellForItem(sg::extension::SGTableView*, int itemIndex, sg::SGNode* existing)
{
    auto* talent = gridTalents != nullptr && itemIndex >= 0 && itemIndex < static_cast<int>(gridTalents->count())
                       ? dynamic_cast<KVETalentModel*>(gridTalents->objectAtIndex(static_cast<unsigned>(itemIndex)))
                       : nullptr;
    sg::SGNode* cell = existing != nullptr ? existing : sg::SGNode::create();
    if (talent == nullptr) {
        // A row outside the list still needs a node, so the cell goes back without being filled.
        return cell;
    }
    const bool crewTalent = talent->getActionType() == -1;
    OrdersStrip strip;
    const std::string& targetType = talent->getTargetType();
    if (crewTalent) {
        if (targetType == "FRIEND_CREW") {
            // Friends are drawn mirrored, with place 3 first and place 0 last, while enemies run
            // from 0 to 3.
            strip.mirrorRight = true;
        } else if (targetType == "TARGET_SELF") {
            strip.left = "ui_combat_rangefinder_green.png";
            strip.mirrorRight = true;
            strip.hideRight = true;
        } else if (targetType == "ENEMY_CREW") {
            strip.right = "ui_combat_rangefinder_red.png";
            if (talent->isWeaponBased()) {
                strip.weaponLimits = true;
                // Called for its effect alone: it stores the weapon on the talent, where the
                // weapon limits below read it.
                weaponForTalent(activeFigure, talent);
            }
        }
    }
    const bool chosen = selectedTalentIndex == itemIndex;
    // With nothing chosen every icon is fully opaque. Once one is chosen, the others drop to 156
    // so that it stands out.
    const unsigned char iconOpacity = selectedTalentIndex == -1 || chosen ? 255 : 156;
    const std::string iconFrame = talent->getPngPath() + "_normal.png";
    const sg::SGSize size = talentGrid != nullptr ? talentGrid->getCellSize() : sg::SGSize(110.0f, 112.0f);

    auto* mark = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kOrdersSelectionTag));
    auto* icon = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kOrdersIconTag));
    auto* rangefinder = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kOrdersStripTag));
    auto* area = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kOrdersAreaBarTag));
    cell->setContentSize(size);
    // Children are built once per cell and found again by tag. A reused cell may have held another
    // talent, so everything after this block is set afresh for both cases.
    if (existing == nullptr || mark == nullptr) {
        mark = ordersSprite("talent_selected.png");
        mark->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        mark->setPosition(sg::SGPoint(size.width / 2.0f + 2.0f, size.height / 2.0f + 8.0f));
        cell->addChild(mark, 2, kOrdersSelectionTag);
        icon = ordersSprite(iconFrame);
        icon->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        icon->setPosition(sg::SGPoint(5.0f, 12.0f));
        cell->addChild(icon, 0, kOrdersIconTag);
        rangefinder = ordersSprite("ui_combat_rangefinder.png");
        rangefinder->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        rangefinder->setPosition(sg::SGPoint(5.0f, 0.0f));
        cell->addChild(rangefinder, 0, kOrdersStripTag);
        area = ordersSprite("ui_combat_rangefinder_aoe.png");
        area->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        area->setPosition(sg::SGPoint(56.0f, 3.0f));
        cell->addChild(area, 10, kOrdersAreaBarTag);
        for (int i = 0; i < 8; ++i) {
            sg::SGSprite* position = ordersSprite(strip.left);
            position->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
            position->setPosition(sg::SGPoint(ordersMarkX(i), 3.0f));
            cell->addChild(position, 0, kOrdersFirstMarkTag + i);
        }
    } else {
        setSpriteImage(icon, iconFrame.c_str(), true);
    }
    mark->setVisible(chosen);
    icon->setOpacity(iconOpacity);
    rangefinder->setVisible(crewTalent);
    if (crewTalent && talent->getTargets() == 2) {
        area->setVisible(true);
        // The bar's picture is scaled by half the number of places: a range of 0 to 1 gives a
        // scale of 1, and 0 to 3 gives 2.
        area->setScaleX(static_cast<float>(talent->getMaxPos() - talent->getMinPos() + 1) * 0.5f);
        area->setPosition(sg::SGPoint(ordersAreaX(talent), 3.0f));
    } else {
        area->setVisible(false);
        area->setPosition(sg::SGPoint(56.0f, 3.0f));
    }
    const KVEWeaponModel* weapon = talent->getCombatWeapon();
    const int weaponType = weapon != nullptr ? weapon->getWeaponType() : 0;
    // The counter is the place that mark i stands for. On the left it runs 3, 2, 1, 0, so the
    // front place is nearest the middle; on the right it runs 0 to 3, or 3 to 0 when mirrored. A
    // talent usable from 1 to 2 thus has marks 0 and 3 gray.
    int counter = 3;
    for (int i = 0; i < 8; ++i) {
        auto* position = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kOrdersFirstMarkTag + i));
        std::string frame = i <= 3 ? strip.left : strip.right;
        // Mark 3 is the user's place 0 and mark 0 is place 3. The cross is tested before the gray
        // frame, so a weapon's limit shows even where the talent's own range would already rule
        // the place out.
        if (strip.weaponLimits && ((i == 3 && weaponType == kOrdersSniperRifle) ||
                                   (i == 0 && weaponType == kOrdersSnubber))) {
            frame = kOrdersCrossFrame;
        } else if (i <= 3 ? (counter < talent->getUseMinPos() || counter > talent->getUseMaxPos())
                          : (counter < talent->getMinPos() || counter > talent->getMaxPos())) {
            frame = kOrdersGrayFrame;
        }
        if (position != nullptr) {
            setSpriteImage(position, frame.c_str(), true);
            position->setVisible(crewTalent && !(i >= 4 && strip.hideRight));
            position->setPosition(sg::SGPoint(ordersMarkX(i), 3.0f));
        }
        if (i < 3) {
            --counter;
        } else if (i == 3) {
            counter = strip.mirrorRight ? 3 : 0;
        } else {
            counter += strip.mirrorRight ? -1 : 1;
        }
    }
    return cell;
}

// The width is that of the whole grid view, and only the height is one cell's. The fallback of 112
// matches the one in gridCellForItem.
sg::SGSize KVCombatCrew::cellSizeForTable(sg::extension::SGTableView*)
{
    const float width = talentGrid != nullptr ? talentGrid->getViewSize().width : 0.0f;
    const float height = talentGrid != nullptr ? talentGrid->getCellSize().height : 112.0f;
    return sg::SGSize(width, height);
}

// ---- the talent hover box ----

sg::SGNode* KVCombatCrew::buildTalentHover(KVETalentModel* talent, KVCombatCharacterSprite* figure)
{
    sg::SGNode* box = sg::SGNode::create();
    KVELinearLayer* column = KVELinearLayer::create();
    column->setSpacing(5);
    KVEGameCharacterModel* user = figure != nullptr ? figure->getCharacterModel() : nullptr;
    const bool move = talent->getTalentType() == 1;
    if (sg::SGLabelBMFont* title =
            createLabel(talent->getTalentName().c_str(), 500.0f, -1, "fonts/font_kv2_modal_title.fnt")) {
        column->addNode(title);
    }
    // A move uses no weapon, so the lookup is skipped and its text and cost are fixed.
    KVEWeaponModel* weapon = move ? nullptr : weaponForTalent(figure, talent);
    std::string body = "Switch positions with an adjacent character";
    if (!move && user != nullptr && getDataDb() != nullptr) {
        KVEEffectModel* own = getDataDb()->readEffect(talent->getEffect());
        // The target effect can be stored with a minus sign; the lookup uses its size alone, so
        // -12 reads effect 12.
        KVEEffectModel* onTarget = getDataDb()->readEffect(std::abs(talent->getTargetEffect()));
        body = talentDescription(talent, user, own, onTarget, weapon);
    }
    if (sg::SGLabelBMFont* text = createLabel(body.c_str(), 500.0f, -1, "fonts/kv2_font_body.fnt")) {
        column->addNode(text);
    }
    // The cost and the weapon's limits stand in framed text areas, each
    // with its icon.
    auto textRow = [this](const std::string& iconFrame, const std::string& text) {
        return createTextBlock(text.c_str(), 500.0f, -1, "fonts/kv2_body_small_white.fnt", 3, iconFrame);
    };
    const std::string cost = move ? kveFormatText("Costs %d Initiative to use", kOrdersMoveCost)
                                  : talent->getInitiativeCostText(weapon, false);
    column->addNode(textRow("icon_prop_init.png", cost));
    // These notes go by the weapon in the character's first slot, not by the one found for the
    // talent.
    if (talent->isWeaponBased() && user != nullptr && user->getWeapon1() != nullptr) {
        const int type = user->getWeapon1()->getWeaponType();
        if (type == kOrdersSniperRifle) {
            column->addNode(textRow(kOrdersCrossFrame,
                                    "Regardless of your Talents, a Sniper Rifle cannot fire from the first position "
                                    "unless the crew member is the last one standing."));
        } else if (type == kOrdersSnubber) {
            column->addNode(textRow(kOrdersCrossFrame,
                                    "Regardless of your Talents, a Snubber can never fire from the fourth position."));
        }
    }
    // The layout follows the column's height, with a floor for short texts. At h = 90 the column
    // stands at 140 and the box is 160 high; at h = 300 they become 320 and 340.
    const float h = static_cast<float>(column->getTotalHeight());
    column->setPosition(sg::SGPoint(120.0f, std::max(h + 20.0f, 140.0f)));
    box->addChild(column, 5);
    box->setContentSize(sg::SGSize(660.0f, std::max(h + 40.0f, 160.0f)));
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName((talent->getPngPath() + "_normal.png").c_str())) {
        icon->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        icon->setPosition(sg::SGPoint(10.0f, std::max(h + 10.0f, 120.0f)));
        box->addChild(icon, 5);
    }
    if (sg::extension::SGScale9Sprite* frame =
            sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_3.png")) {
        frame->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        // Reads the content size set above, so the frame must come after it. Its z-order of 0
        // keeps it behind the column and the icon, though it is added last.
        frame->setPreferredSize(box->getContentSize());
        frame->setPosition(sg::SGPoint(0.0f, 0.0f));
        box->addChild(frame, 0);
    }
    return box;
}

void KVCombatCrew::gridItemHoverBegan(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int itemIndex,
                                      const sg::SGPoint& location)
{
    if (gridTalents == nullptr || itemIndex < 0 ||
        itemIndex >= static_cast<int>(gridTalents->count())) {
        return;
    }
    // The grid reports the pointer in another space, so the point is converted before it is
    // compared with the scene's width.
    sg::SGPoint point = convertToNodeSpace(location);
    if (openPanel != nullptr) {
        openPanel->removeFromParentAndCleanup(true);
        openPanel = nullptr;
    }
    auto* talent = static_cast<KVETalentModel*>(gridTalents->objectAtIndex(static_cast<unsigned>(itemIndex)));
    openPanel = buildTalentHover(talent, activeFigure);
    const float width = openPanel->getContentSize().width;
    if (point.x + width > static_cast<float>(sceneWidth)) {
        // A box that would pass the right edge is pulled back to leave 50 free. With a scene 1024
        // wide and a box of 660, a pointer at 600 puts the box at 314.
        point.x = static_cast<float>(sceneWidth) - width - 50.0f;
    }
    openPanel->setPosition(point);
    overlayLayer->addChild(openPanel, 30);
}

void KVCombatCrew::gridHoverEnded(sg::extension::SGTableView*, sg::extension::SGTableViewCell*)
{
    if (openPanel != nullptr) {
        openPanel->setVisible(false);
        openPanel->removeFromParentAndCleanup(true);
        // The layer's removal can free the box, so the pointer is cleared at once; the other
        // handlers take a non-null openPanel to be a live node.
        openPanel = nullptr;
    }
}

void KVCombatCrew::gridItemRightClicked(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int itemIndex)
{
    if (gridTalents == nullptr || itemIndex < 0 || itemIndex >= static_cast<int>(gridTalents->count())) {
        return;
    }
    if (openPanel != nullptr) {
        openPanel->setVisible(false);
        openPanel->removeFromParentAndCleanup(true);
        openPanel = nullptr;
    }
    // Pinning a second box must not leave two catchers in place, so the old one goes first.
    overlayLayer->removeChildByTag(kOrdersBlockerTag, true);
    panelOpen = 1;
    auto* talent = static_cast<KVETalentModel*>(gridTalents->objectAtIndex(static_cast<unsigned>(itemIndex)));
    openPanel = buildTalentHover(talent, activeFigure);
    openPanel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    openPanel->setPosition(sg::SGPoint(static_cast<float>(sceneWidth) / 2.0f, 150.0f));
    overlayLayer->addChild(openPanel, 30);
    // The item takes three pictures for its three states, and each needs its own sprite, since a
    // node can have only one parent.
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(
        ordersCatcherImage(sceneWidth, sceneHeight), ordersCatcherImage(sceneWidth, sceneHeight),
        ordersCatcherImage(sceneWidth, sceneHeight), this, menu_selector(KVCombatCrew::closeOpenPanel));
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setPosition(sg::SGPoint(static_cast<float>(sceneWidth) / 2.0f, static_cast<float>(sceneHeight) / 2.0f));
    menu->setTouchPriority(-292);
    menu->setRightButtonAccepted(true);
    // It catches presses only: a rest on another cell still replaces the box.
    menu->setHoverSwallowed(false);
    // One step below the box's 30, so that the pinned box is drawn over its catcher.
    overlayLayer->addChild(menu, 29, kOrdersBlockerTag);
}

// ---- choosing a talent ----

void KVCombatCrew::gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int itemIndex)
{
    chooseGridItem(itemIndex);
}

// Selects a talent, or drops it when the same cell is chosen again. The position is checked before
// anything is cleared, so a talent that fails there leaves the earlier choice standing. Later
// checks run after the new index is set and must undo it through refuse.
void KVCombatCrew::chooseGridItem(int itemIndex)
{
    if (activeFigure == nullptr || gridTalents == nullptr || itemIndex < 0 ||
        itemIndex >= static_cast<int>(gridTalents->count())) {
        return;
    }
    auto* talent = static_cast<KVETalentModel*>(gridTalents->objectAtIndex(static_cast<unsigned>(itemIndex)));
    KVEGameCharacterModel* user = activeFigure->getCharacterModel();
    if (itemIndex == selectedTalentIndex) {
        selectedTalentIndex = -1;
        clearOrder();
        return;
    }
    // The figures on the actor's own side bound the places it can act from, so the range is
    // clipped by their count.
    sg::SGDictionary* ownSide = user->getCharacterPlayerId() == 1 ? enemyFigures : playerFigures;
    const CrewSlotRange usable =
        crewClippedRange(talent->getUseMinPos(), talent->getUseMaxPos(), static_cast<int>(ownSide->count()));
    if (!usable.contains(user->getSlot())) {
        showToast("BAD POSITION", "Character is not in a valid position to use this Talent");
        return;
    }
    clearOrder();
    selectedTalentIndex = itemIndex;
    reloadTalentGrid(true);
    // Resets the index and redraws the grid, so a refused talent does not stay marked and the
    // other icons regain full opacity.
    auto refuse = [this](const char* title, const char* text) {
        showToast(title, text);
        selectedTalentIndex = -1;
        reloadTalentGrid(true);
    };
    KVEWeaponModel* weapon = nullptr;
    if (ordersIsWeaponSkill(talent->getSkillType())) {
        weapon = weaponForTalent(activeFigure, talent);
        // An id of -1 counts as no weapon, just as null does.
        if (weapon == nullptr || weapon->getId() == -1) {
            refuse("WRONG WEAPON!", "Talent requires a different weapon type");
            return;
        }
    }
    if (talent->getResultType() == 32) {
        KVEGameCombatPendingModel* pending = pendingCombat();
        // Without a game database the craft type is 0, which passes only if the talent itself asks
        // for 0.
        const int craftType =
            getGameDb() != nullptr
                ? gamedb::readGameSmallCraftTypeByPilot(*getGameDb(), user->getGameShipId(), user->getGameCharacterId())
                : 0;
        // All three must hold: a pending fight, a compartment id above 0, and the pilot's craft
        // being of the type the talent needs.
        if (pending == nullptr || pending->getCompartmentId() <= 0 || craftType != talent->getReqCraftType()) {
            refuse("BOARDING SHUTTLE ONLY!", "Talent requires the pilot to be boarding in a shuttle");
            return;
        }
    }
    if (talent->getTalentType() == 1) {
        const KVEEffectModel* total = user->getEffectTotal();
        if (total != nullptr && total->getPinned() > 0) {
            refuse("PINNED!", "Cannot move while Pinned!");
            return;
        }
        // targetSelected reads this object back, so it is set only once the checks on the talent
        // have passed.
        user->setCombatObject(talent);
        costLabel->setCString(kveFormatText("Costs %d Initiative", kOrdersMoveCost).c_str());
        showMoveTargets();
        return;
    }
    user->setCombatObject(talent);
    // A weapon was looked up only for the three weapon skills. A weapon-based talent with another
    // skill has none here, and its cost is then read from getCooldown.
    const int cost = talent->isWeaponBased() && weapon == nullptr ? talent->getCooldown()
                                                                  : talent->getInitiativeCost(weapon);
    costLabel->setCString(kveFormatText("Costs %d Initiative", cost).c_str());
    const std::string& targetType = talent->getTargetType();
    if (targetType == "TARGET_SELF") {
        // The selector arrays have four entries for each side, so the slot is checked before it is
        // used as an index.
        if (user->getSlot() >= 0 && user->getSlot() < 4) {
            crewSelectors[user->getSlot()]->setOpacity(255);
        }
    } else if (targetType == "FRIEND_CREW") {
        const int count = static_cast<int>(playerFigures->count());
        // The range is cut to the four places and then to the figures present: a range of 1 to 3
        // with two figures lights place 1 alone. Opacity is only a cue; a click on an unlit
        // selector still reaches targetSelected, which checks the target itself.
        for (int p = std::max(0, talent->getMinPos()); p <= std::min(3, talent->getMaxPos()); ++p) {
            if (p < count) {
                crewSelectors[p]->setOpacity(255);
            }
        }
    } else if (targetType == "ENEMY_CREW") {
        const int count = static_cast<int>(enemyFigures->count());
        for (int p = std::max(0, talent->getMinPos()); p <= std::min(3, talent->getMaxPos()); ++p) {
            if (p < count) {
                enemySelectors[p]->setOpacity(255);
            }
        }
        // A lone enemy is lit even if the talent's range starts further back, such as 2 to 3.
        if (count == 1) {
            enemySelectors[0]->setOpacity(255);
        }
    }
}

void KVCombatCrew::showMoveTargets()
{
    setInputEnabled(false);
    // Move mode is what makes targetSelected read the next click on the own side as a destination.
    activeFigure->setMoveMode(true);
    const int p = activeFigure->getCharacterModel()->getSlot();
    const int c = static_cast<int>(playerFigures->count());
    auto mark = [this](int slot) { crewSelectors[slot]->setOpacity(255); };
    // Lights the places next to the actor, as long as a figure stands there. With three figures,
    // place 1 lights 0 and 2, while place 2 lights only 1.
    switch (p) {
    case 0:
        if (c > 1) {
            mark(1);
        }
        break;
    case 1:
        mark(0);
        if (c > 2) {
            mark(2);
        }
        break;
    case 2:
        mark(1);
        if (c > 3) {
            mark(3);
        }
        break;
    case 3: mark(2); break;
    default: break;
    }
    setInputEnabled(true);
}

// ---- selectors and crew panels ----

sg::SGMenuItemSprite* KVCombatCrew::getSelector(int tag) const
{
    if (tag >= 1 && tag <= 4) {
        return crewSelectors[tag - 1];
    }
    if (tag >= 5 && tag <= 8) {
        return enemySelectors[tag - 5];
    }
    return nullptr;
}

void KVCombatCrew::buildSelectors()
{
    const sg::SGSize size(slotSpacing.x, slotSpacing.y);
    // Builds a new action on each call, because a running action belongs to one node. A cycle
    // lasts 1.6 seconds and squeezes the height to 95 percent and back.
    auto pulse = []() {
        return sg::SGRepeatForever::create(sg::SGSequence::create(sg::SGScaleTo::create(0.75f, 1.0f, 0.95f),
                                                                  sg::SGDelayTime::create(0.1f),
                                                                  sg::SGScaleTo::create(0.75f, 1.0f, 1.0f), nullptr));
    };
    for (int i = 1; i <= 8; ++i) {
        const bool crew = i <= 4;
        const int side = crew ? -1 : 1;
        const int position = crew ? i - 1 : i - 5;
        const char* frame = crew ? "ui_selector_largeitems_buff.png" : "ui_selector_largeitems_attack.png";
        sg::extension::SGScale9Sprite* images[3];
        // The loop variable is a reference to the pointer, so the assignments fill the array
        // itself.
        for (auto*& image : images) {
            image = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
            if (image == nullptr) {
                image = sg::extension::SGScale9Sprite::create();
            }
            image->setPreferredSize(size);
        }
        images[1]->setOpacity(128);
        images[2]->setOpacity(128);
        images[0]->runAction(pulse());
        images[1]->runAction(pulse());
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(images[0], images[1], images[2], this,
                                                                  menu_selector(KVCombatCrew::targetSelected));
        // The box is given the side's figures and a place rather than one figure, so it is tied to
        // the place and not to whoever stands there now.
        KVHoverCrew* box = KVHoverCrew::create(crew ? playerFigures : enemyFigures, position, keyNames);
        if (box != nullptr && hoverLayer != nullptr) {
            hoverLayer->addHover(item, box);
        }
        // Invisible until a talent lights it, yet still able to take clicks; with no talent
        // chosen, a click opens the crew panel.
        item->setOpacity(0);
        // The tag on the item is what targetSelected decodes, as the item is the sender it
        // receives.
        item->setTag(i);
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        const sg::SGPoint at = slotPosition(side, position);
        menu->setPosition(sg::SGPoint(at.x, at.y + slotSpacing.y * 0.5f - 22.0f));
        menu->setTouchPriority(0);
        menu->setHoverSwallowed(false);
        menu->alignItemsHorizontallyWithPadding(0.0f);
        addChild(menu, 0, i);
        (crew ? crewSelectors : enemySelectors)[position] = item;
    }
    sg::extension::SGScale9Sprite* marker = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
        "ui_combat_selector_current.png", sg::SGRect(40.0f, 40.0f, 8.0f, 8.0f));
    if (marker == nullptr) {
        marker = sg::extension::SGScale9Sprite::create();
    }
    marker->setPreferredSize(size);
    marker->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    marker->setPosition(sg::SGPoint(static_cast<float>(sceneWidth) / 2.0f,
                                    static_cast<float>(rowBaseY + rowOffset()) + slotSpacing.y / 3.0f));
    marker->setOpacity(0);
    // The marker pulses by changing its size rather than its scale, so the nine-part picture keeps
    // its corners undistorted.
    marker->runAction(sg::SGRepeatForever::create(
        sg::SGSequence::create(sg::SGSizeTo::create(1.2f, slotSpacing.x - 40.0f, slotSpacing.y - 40.0f),
                               sg::SGSizeTo::create(1.0f, slotSpacing.x, slotSpacing.y), nullptr)));
    addChild(marker);
    activeMarker = marker;
}

// Answers whether a panel should be opened. A value of 4 in panelOpen means that a crew panel is
// already up, so this call closes it and returns false; otherwise it lays a catcher and returns
// true.
bool KVCombatCrew::togglePanelBlocker()
{
    overlayLayer->removeChildByTag(kOrdersPanelTag, true);
    if (panelOpen == 4) {
        panelOpen = 0;
        return false;
    }
    panelOpen = 4;
    sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(
        ordersCatcherImage(sceneWidth, sceneHeight), ordersCatcherImage(sceneWidth, sceneHeight),
        ordersCatcherImage(sceneWidth, sceneHeight), this, menu_selector(KVCombatCrew::closeOpenPanel));
    sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
    menu->setPosition(sg::SGPoint(static_cast<float>(sceneWidth) / 2.0f, static_cast<float>(sceneHeight) / 2.0f));
    menu->setRightButtonAccepted(true);
    menu->setTouchPriority(0);
    // It catches presses only: the boxes a rest opens still open.
    menu->setHoverSwallowed(false);
    overlayLayer->removeChildByTag(kOrdersBlockerTag, true);
    overlayLayer->addChild(menu, 23, kOrdersBlockerTag);
    return true;
}

void KVCombatCrew::showCrewPanel(KVCombatCharacterSprite* figure, int side)
{
    if (!togglePanelBlocker()) {
        return;
    }
    const int p = figure->getCharacterModel()->getSlot();
    KVHoverCrew* box = KVHoverCrew::create(side == 1 ? enemyFigures : playerFigures, p, keyNames);
    if (box == nullptr) {
        return;
    }
    const sg::SGPoint at = slotPosition(side == 1 ? 1 : side, p);
    box->setPosition(at);
    const sg::SGSize window = sg::SGDirector::sharedDirector()->getWinSize();
    // The anchor is chosen by the half of the window, so the panel grows towards the middle. At x
    // = 700 in a window 1024 wide its right edge stands on the place and it extends to the left.
    box->setAnchorPoint(sg::SGPoint(at.x > window.width / 2.0f ? 1.0f : 0.0f, at.y > window.height / 2.0f ? 1.0f : 0.0f));
    box->setTag(kOrdersPanelTag);
    // At its own z-order, with the notices: one shown while it stands, as the
    // next actor's, reads over it.
    overlayLayer->addChild(box);
    box->setVisible(true);
}

// ---- the player's orders ----

void KVCombatCrew::targetSelected(sg::SGObject* selector)
{
    setInputEnabled(false);
    auto* node = dynamic_cast<sg::SGNode*>(selector);
    if (activeFigure == nullptr || node == nullptr || node->getTag() < 1 || node->getTag() > 8) {
        setInputEnabled(true);
        return;
    }
    const int tag = node->getTag();
    const int targetSide = tag <= 4 ? -1 : 1;
    const int targetSlot = tag <= 4 ? tag - 1 : tag - 5;
    sg::SGDictionary* targets = targetSide == -1 ? playerFigures : enemyFigures;
    auto* target = dynamic_cast<KVCombatCharacterSprite*>(targets->objectForKey(targetSlot));
    const int count = static_cast<int>(targets->count());
    KVEGameCharacterModel* user = activeFigure->getCharacterModel();
    const int ownSide = ordersSideOf(user);
    // A null title refuses without a toast, for clicks that simply have no meaning with the chosen
    // talent.
    auto refuse = [this](const char* title, const char* text) {
        setInputEnabled(true);
        if (title != nullptr) {
            showToast(title, text);
        }
    };
    CombatCrewStep step;
    step.actor = activeFigure;
    step.side = targetSide;
    if (activeFigure->isMoveMode() && targetSide == ownSide) {
        // Only a direct neighbour qualifies: from slot 1 these are 0 and 2. The actor's own place
        // is refused.
        if (std::abs(user->getSlot() - targetSlot) <= 1 && user->getSlot() != targetSlot) {
            step.type = STEP_MOVE;
            step.target = target;
            step.slot = targetSlot;
            pushStep(step);
            return;
        }
        refuse("Cannot move there.", "");
        return;
    }
    if (target == nullptr) {
        refuse(nullptr, nullptr);
        return;
    }
    auto* talent = dynamic_cast<KVETalentModel*>(user->getCombatObject());
    // With no talent chosen, the click is a request to look at the figure, so its panel opens and
    // no step is made.
    if (talent == nullptr) {
        showCrewPanel(target, targetSide);
        setInputEnabled(true);
        return;
    }
    // Result types 10 and 25 work only from stealth, and this is tested at the click rather than
    // when the talent is chosen.
    if ((talent->getResultType() == 10 || talent->getResultType() == 25) && !ordersIsStealthed(user)) {
        refuse("Stealth Mode required", "This Talent requires an active Stealth Buff");
        return;
    }
    // Clipped by the number of figures on the side that was clicked, since the range here is the
    // target's and not the user's.
    const CrewSlotRange reach = crewClippedRange(talent->getMinPos(), talent->getMaxPos(), count);
    step.talent = talent;
    if (targetSide == ownSide) {
        if (talent->getTargetType() == "TARGET_SELF" && targetSlot == user->getSlot()) {
            // A talent for oneself takes only a click on the actor's own place; one for friends
            // takes any place in reach, the actor's included.
            step.target = activeFigure;
        } else if (talent->getTargetType() == "FRIEND_CREW" && reach.contains(targetSlot)) {
            step.target = target;
        } else {
            refuse(nullptr, nullptr);
            return;
        }
        step.type = STEP_HEAL_BEGIN;
        pushStep(step);
        return;
    }
    if (talent->getTargetType() != "ENEMY_CREW" || !reach.contains(targetSlot)) {
        refuse(nullptr, nullptr);
        return;
    }
    const std::string& skill = talent->getSkillType();
    const bool heavy = skill == "SKILLS_HEAVY_FIREARMS";
    KVEWeaponModel* weapon = ordersIsWeaponSkill(skill) ? weaponForTalent(activeFigure, talent) : nullptr;
    // Type 0 stands for no weapon, so the sniper and snubber tests below pass over it and the
    // missing weapon is reported after them.
    const int weaponType = weapon != nullptr ? weapon->getWeaponType() : 0;
    if (talent->getResultType() == 26 && !ordersIsXeno(target->getCharacterModel())) {
        refuse("Xeno Only", "This Talent can only be used against xeno enemies");
        return;
    }
    if (heavy && talent->getTargets() == 2 && weaponType == kOrdersSniperRifle) {
        refuse("Sniper Rifles Single Shot", "Sniper Rifles cannot be used to make Area of Effect (AOE) Attacks");
        return;
    }
    // The front place is barred to a sniper rifle unless the actor is the last figure on the
    // crew's side.
    if (heavy && user->getSlot() == 0 && weaponType == kOrdersSniperRifle && playerFigures->count() != 1) {
        refuse("Sniper Rifles Range", "Sniper Rifles cannot be fired from the very front!");
        return;
    }
    // The rear place is barred to a snubber, with no exception for a last survivor.
    if (heavy && user->getSlot() == 3 && weaponType == kOrdersSnubber) {
        refuse("Snubber Short Range", "Snubbers cannot be fired from the very longest range!");
        return;
    }
    if (ordersIsWeaponSkill(skill) && weapon == nullptr) {
        refuse("No Valid Weapon", "This Talent requires a type of weapon you are not wielding!");
        return;
    }
    step.target = target;
    // Grenades count as an attack but need no weapon, so they pass the check above with a null
    // one. A skill outside the attack group, used on an enemy, becomes morale damage.
    step.type = ordersIsAttackSkill(skill) ? STEP_ATTACK_BEGIN : STEP_MORALE_DAMAGE_BEGIN;
    pushStep(step);
}
