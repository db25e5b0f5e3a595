/*
 * Shows the starting ships as a table on the picker and, for the touched row, a scrolling panel of
 * costs and stats with a button that takes the ship. Init reads the ships, their summaries and
 * their unlock state once into three lists that share the table's row index. A touch sets the
 * selected index, reloads the table so the highlight moves, and rebuilds the panel from the same
 * index. The button writes the ship to the wizard's captain and then notifies the parent screen.
 * The data and core databases must be open before the lists are filled.
 */
#include "newgame/KVNewGameShipList.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "newgame/KVNewGameDelegate.h"
#include "rules/KVPanelText.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/SGScrollViewHover.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

// Width of the panel's full lines; the stat columns get half of it each, 240.
constexpr int kShipPanelWidth = 480;

}  // namespace

// There is no init step that could fail, so tableCellAtIndex uses the result without a null test.
KVNewGameShipListCell* KVNewGameShipListCell::create()
{
    auto* cell = new KVNewGameShipListCell();
    cell->autorelease();
    return cell;
}

KVNewGameShipList* KVNewGameShipList::create(KVNewGameDelegate* wizardDelegate)
{
    // A failed init deletes the list at once, which runs the destructor while some or all of its
    // arrays are still unset. Only a list that succeeded enters the autorelease pool.
    auto* list = new KVNewGameShipList();
    if (!list->initWithDelegate(wizardDelegate)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

KVNewGameShipList::KVNewGameShipList() = default;

// Gives back the references taken by init and by showShipDetail. Each pointer is tested because
// init can stop before the arrays exist, and the detail layer is made only when a ship's detail is
// first shown.
KVNewGameShipList::~KVNewGameShipList()
{
    if (m_ships != nullptr) {
        m_ships->release();
    }
    if (m_summaries != nullptr) {
        m_summaries->release();
    }
    if (m_detailContent != nullptr) {
        m_detailContent->release();
    }
}

// Words the budget line of the panel and picks its icon and font. A cost equal to the budget still
// passes: 500 against 500 gives the checkmark, 501 the fail icon. The 20% bonus is only mentioned
// in the text; no amount is worked out here.
KVShipBudgetVerdict KVNewGameShipList::budgetVerdict(const std::string& shipName, int cost, int budget)
{
    const std::string costText = formatMoney(cost);
    const std::string budgetText = formatMoney(budget);
    if (cost > budget) {
        return {false, "icon_prop_fail.png", "fonts/font_body_red.fnt",
                panelText("Our %s budget does not cover the %s cost of the %s. To select this ship, we must "
                          "increase our Ship Priority.",
                          budgetText.c_str(), costText.c_str(), shipName.c_str())};
    }
    return {true, "icon_prop_checkmark.png", "fonts/kv2_body_small_blue.fnt",
            panelText("The %s will cost %s of our %s budget. We receive 20%% of any remaining budget as a "
                      "starting bonus.",
                      shipName.c_str(), costText.c_str(), budgetText.c_str())};
}

// Turns a raw armor or shield total into a percentage with diminishing returns, s / (1 + |s|)
// where s is factor times total, capped at 60. An armor of 10 at 0.06 gives 0.6 / 1.6 = 0.375,
// shown as 37 because the cast drops the fraction. The cap is reached at s = 1.5, that is 25 armor
// at 0.06 or 50 deflection at 0.03. The fabs keeps the divisor at 1 or more, so a negative total
// gives a negative percentage instead of a division by zero.
int KVNewGameShipList::protectionPercent(int total, float factor)
{
    const float scaled = factor * static_cast<float>(total);
    const float rating = std::min(scaled / (1.0f + std::fabs(scaled)), 0.6f);
    return static_cast<int>(rating * 100.0f);
}

// An index outside the list, such as -1 for no selection, counts as not unlocked. Ships that need
// no unlock are stored as true by init.
bool KVNewGameShipList::isShipUnlocked(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_unlocked.size() && m_unlocked[static_cast<size_t>(index)];
}

// Locked means that the ship names an unlock and the player does not have it. Unlike
// isShipUnlocked, this reads m_ships directly, so the index must be that of an existing row.
bool KVNewGameShipList::isShipLocked(int index) const
{
    auto* ship = dynamic_cast<KVEShipTypeModel*>(m_ships->objectAtIndex(static_cast<unsigned>(index)));
    return ship != nullptr && ship->getUnlockId() != -1 && !isShipUnlocked(index);
}

bool KVNewGameShipList::initWithDelegate(KVNewGameDelegate* wizardDelegate)
{
    if (!KVLayer::init()) {
        return false;
    }
    m_wizardDelegate = wizardDelegate;
    // Both databases are opened first because the loop below reads summaries from one and unlocks
    // from the other.
    getDataDb()->openDatabase(false);
    openCoreDb();

    m_ships = getDataDb()->readStartingShipTypes();
    // The retain keeps the array past the current autorelease pool, since the table callbacks read
    // it for as long as the list lives.
    m_ships->retain();
    m_shipCount = static_cast<int>(m_ships->count());
    // The capacity is kept at 1 or more even when there are no starting ships.
    m_summaries = sg::SGArray::createWithCapacity(static_cast<unsigned>(std::max(m_shipCount, 1)));
    m_summaries->retain();
    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    for (int i = 0; i < m_shipCount; ++i) {
        auto* ship = static_cast<KVEShipTypeModel*>(m_ships->objectAtIndex(static_cast<unsigned>(i)));
        // Coming back with a ship already chosen marks its row again. Ships are matched by id,
        // because the captain's object need not be the one just read. This sets only the
        // highlight; init does not open the detail panel.
        if (captain != nullptr && captain->getShip() != nullptr && captain->getShip()->getId() == ship->getId()) {
            m_selectedIndex = i;
        }
        m_summaries->addObject(getDataDb()->readShipTypeSummary(ship->getId()));
        // Pushed once per ship in list order, so that entry i belongs to row i. A negative unlock
        // id short-circuits to true without asking the core database.
        m_unlocked.push_back(ship->getUnlockId() < 0 || getCoreDb()->isUnlocked(ship->getUnlockId()) > 0);
    }

    const sg::SGSize size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    addPickerFrame("ui_table8.png", sg::SGRect(330, 40, 10, 10), sg::SGSize(900, h - 130), sg::SGPoint(w / 2, h / 2));
    m_tableView =
        addPickerTable(sg::SGSize(static_cast<float>(m_cellWidth), h - 180), sg::SGPoint(w / 2 - 440, 90), -1024);
    // The starting scroll offset, kept for the wheel and key paging in keyReleased.
    m_topOffset = static_cast<int>(m_tableView->getContentOffset().y);
    return true;
}

sg::SGSize KVNewGameShipList::cellSizeForTable(SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight));
}

unsigned int KVNewGameShipList::numberOfCellsInTableView(SGTableView*) { return static_cast<unsigned>(m_shipCount); }

// Fills the cell for one ship, reusing a scrolled-out cell where the table has one. Children are
// created only for a new cell and found again by tag, so anything that differs between ships must
// be set after the creation block, or a reused cell would show the previous ship's value.
SGTableViewCell* KVNewGameShipList::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    const int index = static_cast<int>(idx);
    auto* ship = static_cast<KVEShipTypeModel*>(m_ships->objectAtIndex(idx));
    auto* summary = dynamic_cast<KVEShipComponentModel*>(m_summaries->objectAtIndex(idx));
    const bool locked = isShipLocked(index);
    // The fuel shown is the type's base plus the summary's bonus, so 80 and 20 read "100 Fuel".
    // Without a summary the base stands alone. The detail panel adds them the same way.
    const int fuel = (summary != nullptr ? summary->getFuelBonus() : 0) + ship->getBaseFuel();
    auto* cell = static_cast<KVNewGameShipListCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVNewGameShipListCell::create();
        if (auto* background = createSplitRowBackground(m_cellWidth, m_cellHeight)) {
            cell->addChild(background, 0, kBackgroundTag);
        }
        if (auto* highlight = createSplitRowHighlight(m_cellWidth, m_cellHeight, false)) {
            cell->addChild(highlight, 1, kHighlightTag);
        }
        sg::SGSprite* picture = sg::SGSprite::create();
        picture->setAnchorPoint(sg::SGPoint(0, 0));
        picture->setPosition(sg::SGPoint(10, 15));
        picture->setScale(0.65f);
        cell->addChild(picture, 2, kPictureTag);
        sg::SGSprite* crown = sg::SGSprite::create();
        crown->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        crown->setPosition(sg::SGPoint(146, 100));
        cell->addChild(crown, 4, kCrownTag);
        // The fuel and mass icons are the same for every ship, so they get no tag and are not
        // touched again when the cell is reused.
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName("icon_prop_fuel.png")) {
            icon->setAnchorPoint(sg::SGPoint(1, 0));
            icon->setPosition(sg::SGPoint(289, 6));
            cell->addChild(icon, 3);
        }
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName("icon_prop_mass.png")) {
            icon->setAnchorPoint(sg::SGPoint(0, 0));
            icon->setPosition(sg::SGPoint(4, 6));
            cell->addChild(icon, 3);
        }
        const auto addLabel = [&](int tag, const char* font, float width, sg::SGPoint anchor, sg::SGPoint at) {
            if (sg::SGLabelBMFont* label = createLabel("", width, tag, font)) {
                label->setAnchorPoint(anchor);
                label->setPosition(at);
                cell->addChild(label, 3, tag);
            }
        };
        addLabel(kFuelTag, kSmallWhiteFont, 0, sg::SGPoint(1, 0), sg::SGPoint(254, 14));
        addLabel(kMassTag, kSmallWhiteFont, 0, sg::SGPoint(0, 0), sg::SGPoint(39, 14));
        addLabel(kNameTag, kTitleFont, static_cast<float>(m_cellWidth), sg::SGPoint(1, 1), sg::SGPoint(283, 190));
        addLabel(kPriceTag, kOptionTitleFont, 0, sg::SGPoint(0.5f, 0), sg::SGPoint(223, 137));
        // The description does not fit beside the picture; the panel shows it.
        addLabel(kDescTag, kBodyFont, 3, sg::SGPoint(0, 1), sg::SGPoint(290, 119));
        if (sg::SGNode* desc = cell->getChildByTag(kDescTag)) {
            desc->setVisible(false);
        }
    }
    setLabelText(cell, kNameTag, ship->getShipTypeName());
    setLabelText(cell, kDescTag, ship->getShipTypeDesc());
    setLabelText(cell, kPriceTag, formatMoney(ship->getStartShipCost()));
    setLabelText(cell, kFuelTag, panelText("%d Fuel", fuel));
    setLabelText(cell, kMassTag, panelText("%d Mass", ship->getBaseMass()));
    // Opacity is written for locked and unlocked ships alike, because a reused cell may still be
    // dimmed from a locked one.
    if (auto* picture = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kPictureTag))) {
        setSpriteImage(picture, ship->getImagePath().c_str(), false);
        picture->setOpacity(locked ? 128 : 255);
    }
    if (auto* crown = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kCrownTag))) {
        setSpriteImage(crown, isShipUnlocked(index) ? "unlock_crown.png" : "lock_crown.png", true);
        crown->setVisible(locked);
    }
    if (sg::SGNode* highlight = cell->getChildByTag(kHighlightTag)) {
        // The selection is drawn only here, so a change of m_selectedIndex shows once the table
        // reloads its cells.
        highlight->setVisible(index == m_selectedIndex);
    }
    return cell;
}

// The index is taken from the cell before the reload, which may hand that cell to another row, and
// is stored first because the reload draws the highlight from it. The offset is refreshed from the
// reload so that later paging works from the current value.
void KVNewGameShipList::tableCellTouched(SGTableView*, SGTableViewCell* cell)
{
    m_selectedIndex = static_cast<int>(cell->getIdx());
    playSoundEffect(20, false);
    m_topOffset = static_cast<int>(reloadKeepingPlace(m_tableView));
    showShipDetail();
}

// Rebuilds the whole panel for the selected ship: header, unlock and budget lines, two columns of
// stats, then the description. It does nothing when no valid row is selected.
void KVNewGameShipList::showShipDetail()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_shipCount) {
        return;
    }
    // The layer is made once and retained, so it survives from one selection to the next; only its
    // children are replaced.
    if (m_detailContent == nullptr) {
        m_detailContent = sg::SGLayer::create();
        m_detailContent->retain();
    }
    m_detailContent->removeAllChildrenWithCleanup(true);
    // The select button and its bar are children of the list, not of the detail layer, so clearing
    // that layer leaves them. Without this each selection would stack another pair.
    removeTaggedChildren({kSelectMenuTag, kSelectBarTag});
    auto* ship = static_cast<KVEShipTypeModel*>(m_ships->objectAtIndex(static_cast<unsigned>(m_selectedIndex)));
    auto* summary = dynamic_cast<KVEShipComponentModel*>(m_summaries->objectAtIndex(static_cast<unsigned>(m_selectedIndex)));
    KVEShipEngineModel* engine = nullptr;
    // Engine id 0 means no engine is looked up. The speed and agility lines below also skip an
    // engine whose own id is -1.
    if (summary != nullptr && summary->getShipEngineId() != 0) {
        engine = getDataDb()->readShipEngine(summary->getShipEngineId());
    }
    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    // With no captain the budget is 0, so any ship with a price gets the over-budget text.
    const int budget = captain != nullptr ? captain->getShipBudget() : 0;

    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    layout->setLayoutWidth(kShipPanelWidth);
    layout->setSpacing(10);
    layout->addSpace(30);
    const auto iconLine = [&](const std::string& icon, const std::string& text, const char* font, float width) {
        return iconTextLine(icon, text, font, width);
    };

    sg::SGNode* header =
        detailHeader(ship->getShipTypeName(), "\"" + ship->getShipTypeTagline() + "\"", kShipPanelWidth, 45, 20);
    if (sg::SGSprite* picture = sg::SGSprite::create(ship->getImagePath().c_str())) {
        picture->setAnchorPoint(sg::SGPoint(0.5f, 0.25f));
        picture->setPosition(sg::SGPoint(450, 25));
        picture->setScale(0.45f);
        picture->setFlipX(true);
        header->addChild(picture);
    }
    layout->addNode(header, 0);
    // These lines also appear for a ship whose unlock the player has; only the flag passed to the
    // crown line differs.
    if (ship->getUnlockId() >= 0) {
        layout->addNode(unlockCrownLine(!isShipUnlocked(m_selectedIndex), kShipPanelWidth), 0);
        layout->addNode(iconLine("icon_prop_unlock.png",
                                 panelText("Requires the \"%s\" Unlock", achievementName(ship->getUnlockId())),
                                 kSmallGoldFont, kShipPanelWidth),
                        0);
    }
    const KVShipBudgetVerdict verdict = budgetVerdict(ship->getShipTypeName(), ship->getStartShipCost(), budget);
    layout->addNode(iconLine(verdict.icon, verdict.text, verdict.font.c_str(), kShipPanelWidth), 0);
    layout->addNode(iconLine("icon_prop_slots.png",
                             panelText("%d Small, %d Medium and %d Large Slots", ship->getSmallSlots(),
                                       ship->getMediumSlots(), ship->getLargeSlots()),
                             kSmallWhiteFont, kShipPanelWidth),
                    0);
    layout->setColumnsWidth(kShipPanelWidth);
    layout->setSpacing(5);
    // Nodes added to column 0 so far use the full panel width; from here stat lines go to columns
    // 1 and 2 at half width.
    layout->setColumnCount(2);
    const auto stat = [&](int column, const char* icon, const std::string& text) {
        layout->addNode(iconLine(icon, text, kSmallWhiteFont, kShipPanelWidth / 2.0f), column);
    };
    const int fuel = (summary != nullptr ? summary->getFuelBonus() : 0) + ship->getBaseFuel();
    const int armor = (summary != nullptr ? summary->getArmorBonus() : 0) + ship->getBaseArmor();
    const int shield = (summary != nullptr ? summary->getDeflectionBonus() : 0) + ship->getBaseDeflection();
    stat(1, "icon_prop_mass.png", panelText("Mass %d", ship->getBaseMass()));
    stat(2, "icon_prop_hull.png", panelText("Hull %d", ship->getHullPoints()));
    stat(1, "icon_prop_fuel.png", panelText("Fuel %d", fuel));
    stat(2, "icon_prop_stash.png", panelText("Cargo %d", summary != nullptr ? summary->getHoldsCargo() : 0));
    // Armor counts twice as much per point as deflection: 20 points read 54% as armor (1.2 / 2.2)
    // but 37% as shield (0.6 / 1.6).
    stat(1, "icon_prop_armor.png", panelText("Armor %d%%", protectionPercent(armor, 0.06f)));
    stat(2, "icon_prop_shield.png", panelText("Shield %d%%", protectionPercent(shield, 0.03f)));
    if (engine != nullptr && engine->getId() != -1) {
        stat(1, "icon_prop_speed.png", panelText("Speed %d", engine->getShipSpeed()));
        stat(2, "icon_prop_agility.png", panelText("Agility %d", engine->getShipAgile()));
    }
    // These lines need the summary and are left out without one, while Cargo above falls back to
    // 0. In the bracketed pairs the first number comes from the summary and the second from the
    // ship type.
    if (summary != nullptr) {
        stat(2, "icon_prop_smallcraft.png", panelText("Max Craft Evasion %d%%", ship->getMaxCraftDefense()));
        stat(1, "icon_prop_smallcraft.png",
             panelText("Max Craft %d [%d]", summary->getHoldsCraft(), ship->getMaxCraft()));
        stat(1, "icon_prop_rank.png",
             panelText("Max Officers %d [%d]", summary->getHoldsOfficer(), ship->getMaxOfficer()));
        stat(2, "icon_prop_mission_passenger.png",
             panelText("Cabins/Cells %d/%d", summary->getHoldsGuest(), summary->getHoldsPrisoner()));
        stat(1, "icon_prop_population.png",
             panelText("Max Crew %d [%d]", summary->getHoldsCrew(), ship->getMaxLifeSupport()));
    }
    layout->resetLayout();
    if (sg::SGLabelBMFont* desc = createLabel(ship->getShipTypeDesc().c_str(), kShipPanelWidth, -1, kSmallWhiteFont)) {
        layout->addNode(desc, 0);
    }

    const sg::SGSize size = getContentSize();
    // Read after the last node is added, because the total sizes the scroll content and also sets
    // how far the layout is raised inside it. A node added later would not be counted.
    const float height = static_cast<float>(layout->getTotalHeight());
    layout->setPosition(sg::SGPoint(0, height));
    m_detailContent->addChild(layout);
    const sg::SGSize viewSize(655, size.height - 220);
    const sg::SGPoint at(size.width / 2 - 100, 140);
    // The scroll view is created for the first ship shown; later ships reuse it with a new content
    // height.
    if (!m_detailBuilt) {
        createScrollView(m_detailContent, at, this, viewSize, sg::SGSize(655, height));
        m_detailBuilt = true;
    } else {
        resetScrollView(m_detailContent, at, viewSize, sg::SGSize(655, height));
    }
    if (getScrollView() != nullptr) {
        getScrollView()->setTouchPriority(-1024);
    }
    addConfirmBar(sg::SGPoint(size.width / 2 + 146, 108), sg::SGSize(584, 62), sg::SGPoint(0.5f, 0.5f), 3,
                  kSelectBarTag);
    sg::SGMenu* menu = saveButtonMenu(menu_selector(KVNewGameShipList::onSelectShip));
    // Same point as the bar, with the menu added afterwards at z-order 4. Its tag is what the next
    // rebuild uses to remove it.
    menu->setPosition(sg::SGPoint(size.width / 2 + 146, 108));
    addChild(menu, 4, kSelectMenuTag);
}

// Checks the row again, then stores the ship. Without a captain to receive it, the parent is not
// notified either.
void KVNewGameShipList::onSelectShip(sg::SGObject*)
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_shipCount) {
        return;
    }
    auto* ship = dynamic_cast<KVEShipTypeModel*>(m_ships->objectAtIndex(static_cast<unsigned>(m_selectedIndex)));
    KVEGameNewCharacterModel* captain = m_wizardDelegate != nullptr ? m_wizardDelegate->getNewCharacter() : nullptr;
    if (ship == nullptr || captain == nullptr) {
        return;
    }
    // Set before the hook, so that a parent reading the captain in response finds the new ship.
    captain->setShip(ship);
    if (m_parentScreen != nullptr) {
        m_parentScreen->screenHook(1, 0);
    }
}

// The base class handles the key first; then the table is paged, using the offset last saved by
// init or by a touch.
void KVNewGameShipList::keyReleased(int keyCode)
{
    KVLayer::keyReleased(keyCode);
    wheelPagesList(keyCode, m_tableView, m_topOffset, -1);
}
