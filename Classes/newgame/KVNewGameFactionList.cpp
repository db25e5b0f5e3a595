/*
 * Lets the player pick a starting faction from a table of rows, with a panel beside it describing
 * the selected one. The faction array is counted from the map database before the picker is
 * created, and init takes it over and builds the table from it. Touching a row moves the selection
 * and rebuilds the panel, while touching the selected row again or pressing the Select button
 * sends its id to the delegate and asks it to close the picker. Rows, panel and confirmation all
 * work from one selected index, where -1 means that nothing is chosen.
 */
#include "newgame/KVNewGameFactionList.h"

#include <cstdio>
#include <string>

#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/world/KVEMapFactionModel.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

using sg::extension::SGTableView;
using sg::extension::SGTableViewCell;

namespace {

constexpr const char* kFactionListSpacer = "small_clear_button2.png";
constexpr int kFactionListPriority = -1024;
// One lower than the priority shared by the table and the detail scroll view, so the Select button
// is ranked apart from them.
constexpr int kFactionListButtonPriority = -1025;

// The format must take one string and then three ints, in that order, because nothing here checks
// it against the arguments. A result longer than 511 characters is cut off to fit the buffer.
std::string factionListText(const char* format, const std::string& a, int b, int c, int d)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b, c, d);
    return buffer;
}

}  // namespace

// Order matters: showFactionDetail puts the first item on the left and the second on the right.
// The pointers refer to string literals, so the items stay valid after the vector is gone. An
// unknown id gives an empty list.
std::vector<KVFactionBonusItem> factionZoneBonusItems(int factionId)
{
    switch (factionId) {
    case 1: return {{"icon_prop_credits.png", "+4 Economy", false}, {"icon_prop_starport.png", "+2 Starport", false}};
    case 2: return {{"icon_prop_military.png", "+4 Military", false}, {"icon_prop_starport.png", "+2 Starport", false}};
    case 3: return {{"icon_prop_spice.png", "+4 Spice", false}, {"icon_prop_government.png", "+2 Government", false}};
    case 4: return {{"icon_prop_credits.png", "+3 Economy", false}, {"icon_prop_starport.png", "+3 Starport", false}};
    case 5:
        // The line break makes this text two lines tall, and the detail panel stacks this
        // faction's items in a row of double height instead of placing them side by side.
        return {{"icon_prop_credits.png", "+8 Economy for Mining, Refinery and\nIndustrial Zones", false},
                {"icon_prop_starport.png", "+2 Starport", false}};
    case 6: return {{"icon_prop_spice.png", "+4 Spice", false}, {"icon_prop_military.png", "+4 Military", false}};
    case 7: return {{"icon_prop_credits.png", "+5 Economy", false}, {"icon_prop_government.png", "+3 Government", false}};
    case 8: return {{"icon_prop_starport.png", "+4 Starport", false}, {"icon_prop_military.png", "+2 Military", false}};
    case 9: return {{"icon_prop_charisma.png", "+1 to All Ratings", true}};
    default: return {};
    }
}

// Each element becomes a label of its own in the detail panel. Neighbouring literals without a
// comma join into one rule, so a comma is what starts a second one, as for factions 6 and 9.
std::vector<const char*> factionSpecialRules(int factionId)
{
    switch (factionId) {
    case 1:
        return {"With the latest medical tech available to all citizens, cost of healing at Ve Zevivo clinics is "
                "reduced by 20%."};
    case 2:
        return {"Out of reverence for military captains, bonus Spice and Medical supplies are made available at Dazed "
                "faction holdings for captains with military rank (the bonus increases with Ranks)."};
    case 3:
        return {"Plush with every comfort and type of spice, Razizad Spice Halls can raise crew Morale to 90 (instead "
                "of 80)."};
    case 4:
        return {"Combining sure proficiency with advanced tech, Zazure starports repair ship hull and component damage "
                "in 20% less time than elsewhere."};
    case 5:
        return {"Never far from the arteries of their mining empire, Zivaz starports offer Water-Fuel at a 10% "
                "discount (always at least $1 less)."};
    case 6:
        return {"The Bloodbadge bestows great prestige, Steel Song starports grant a 1% discount per grade of Edict on "
                "component upgrades.",
                "As they stick to their rigid code of honor, Steel Song Bounty Hunters you encounter while traveling "
                "the void will never accept bribes."};
    case 7:
        return {"Strongly focused on their internal trading backbone, any trading within this network (Zuzovavav-made "
                "cargo at a Zuzovavav Exchange) adds a +15% profit bonus."};
    case 8:
        return {"Unrivaled expertise in ship construction eases upgrade cycles, Alta Mesa starports install new "
                "components in 15% less time than elsewhere."};
    case 9:
        return {"Known to be both stubborn and of robust health, Veruva Contacts live 30% longer than normal.",
                "Employing a unique blend of holistic medicine, spice products and medical tech, cost of healing at "
                "Veruva clinics is reduced by 20%."};
    default: return {};
    }
}

// The cell is autoreleased, so a caller that wants to keep it must hand it to an owner such as the
// table.
KVNewGameFactionListCell* KVNewGameFactionListCell::create()
{
    auto* cell = new KVNewGameFactionListCell();
    cell->autorelease();
    return cell;
}

// Adds the three holdings counts to each model, since the detail text reads them from there and
// does not query the map itself. A null result from the map is passed on as null, which init turns
// into an empty list.
sg::SGArray* KVNewGameFactionList::readStartingFactions(CCGMapDb& map)
{
    sg::SGArray* factions = map.readMapFactionsUpTo();
    for (unsigned int i = 0; factions != nullptr && i < factions->count(); ++i) {
        auto* faction = static_cast<KVEMapFactionModel*>(factions->objectAtIndex(i));
        faction->setQuadrantCount(map.countMapQuadrantsOfFaction(faction->getId()));
        faction->setPlanetCount(map.countMapPlanetsOfFaction(faction->getId()));
        faction->setZoneCount(map.countMapZonesOfFaction(faction->getId()));
    }
    return factions;
}

KVNewGameFactionList* KVNewGameFactionList::create(sg::SGArray* factions)
{
    auto* list = new KVNewGameFactionList();
    // The object joins the autorelease pool only after init succeeds. On failure it is deleted
    // directly, which would clash with a release still pending in the pool.
    if (!list->init(factions)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

KVNewGameFactionList::~KVNewGameFactionList()
{
    // Balances the retain taken in setFactions. The pointer is still null if init failed before
    // storing an array.
    if (m_factions != nullptr) {
        m_factions->release();
    }
}

// Keeps one reference to the current array. The new array is retained before the old one is
// released, so it survives even if the old one held the last reference to something it needs. The
// row count is stored separately and does not change here.
void KVNewGameFactionList::setFactions(sg::SGArray* factions)
{
    if (factions == m_factions) {
        return;
    }
    if (factions != nullptr) {
        factions->retain();
    }
    if (m_factions != nullptr) {
        m_factions->release();
    }
    m_factions = factions;
}

bool KVNewGameFactionList::init(sg::SGArray* factions)
{
    if (!KVLayer::init()) {
        return false;
    }
    // The detail panel reads job configs from this database, so it is opened before any row can be
    // shown.
    getDataDb()->openDatabase(false);
    // The array, its count and the cell size are set before the table is built, because the
    // table's callbacks answer from them. Using an empty array in place of null means that the
    // count and later lookups need no null check.
    setFactions(factions != nullptr ? factions : sg::SGArray::create());
    m_factionCount = static_cast<int>(m_factions->count());

    const sg::SGSize size = getContentSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));
    m_cellWidth = 293;
    m_cellHeight = 80;

    // The backdrop takes every touch the list and panel do not, so none
    // reach the profile screen beneath.
    addTouchBlockingBackdrop();
    // The list is 180 points shorter than the layer and the frame 50 points taller than the list,
    // both centred. With a height of 768, t is 588, so the table runs from y 90 to 678 and the
    // frame from 65 to 703.
    const int t = static_cast<int>(h - 180);
    addPickerFrame("ui_table8.png", sg::SGRect(330, 40, 10, 10), sg::SGSize(900, static_cast<float>(t + 50)),
                   sg::SGPoint(w / 2, h / 2));
    m_factionTable = addPickerTable(sg::SGSize(static_cast<float>(m_cellWidth), static_cast<float>(t)),
                                    sg::SGPoint(w / 2 - 440, h / 2 - static_cast<float>(t / 2)), kFactionListPriority);
    // Taken while the table is still at its initial position; the wheel paging in keyReleased
    // works from this value.
    m_listTopOffset = static_cast<int>(m_factionTable->getContentOffset().y);
    return true;
}

// Turns a row index into a faction id, with -1 for an index outside the list, including the -1 of
// an empty selection. Both confirmation paths test for that value before they call the delegate.
int KVNewGameFactionList::factionIdAt(int index)
{
    if (index < 0 || index >= m_factionCount) {
        return -1;
    }
    return static_cast<KVEMapFactionModel*>(m_factions->objectAtIndex(static_cast<unsigned int>(index)))->getId();
}

sg::SGSize KVNewGameFactionList::cellSizeForTable(SGTableView*)
{
    return sg::SGSize(static_cast<float>(m_cellWidth), static_cast<float>(m_cellHeight));
}

// This count is what keeps the idx passed to tableCellAtIndex inside the faction array, which is
// read there without a check.
unsigned int KVNewGameFactionList::numberOfCellsInTableView(SGTableView*)
{
    return static_cast<unsigned int>(m_factionCount);
}

SGTableViewCell* KVNewGameFactionList::tableCellAtIndex(SGTableView* table, unsigned int idx)
{
    auto* faction = static_cast<KVEMapFactionModel*>(m_factions->objectAtIndex(idx));
    const int factionId = faction->getId();
    const std::string bannerFrame = std::string("small_") + factionBannerImage(factionId);
    auto* cell = static_cast<KVNewGameFactionListCell*>(table->dequeueCell());
    // A reused cell still carries the content of another row, so fillBannerRow is told whether the
    // cell is new and is given the complete data of this row either way.
    const bool fresh = cell == nullptr;
    if (fresh) {
        cell = KVNewGameFactionListCell::create();
    }
    const KVPickerRowTags tags{KVNewGameFactionListCell::kHighlightTag, KVNewGameFactionListCell::kBannerTag,
                               KVNewGameFactionListCell::kNameTag, KVNewGameFactionListCell::kMottoTag};
    // The highlight is decided here, while the row is filled, so a change of m_selectedIndex shows
    // up only after the table is reloaded.
    fillBannerRow(cell, fresh, tags, m_cellWidth, m_cellHeight, m_cellWidth - 4, std::nullopt,
                  static_cast<float>(m_cellWidth), bannerFrame, faction->getFactionName().c_str(),
                  factionMotto(factionId), static_cast<int>(idx) == m_selectedIndex);
    return cell;
}

void KVNewGameFactionList::clearDetail()
{
    clearPickerPanel({kSelectMenuTag, kBottomBarTag}, m_panelContent);
    // The layout belonged to the panel just cleared and this class holds no reference to it, so
    // the pointer is dropped to keep getPanelLayout from returning a stale node.
    m_panelLayout = nullptr;
}

void KVNewGameFactionList::showFactionDetail(int index)
{
    const bool valid = index >= 0 && index < m_factionCount;
    // The first valid index shown becomes the selection, and the reload draws its highlight. Once
    // a row is selected this method no longer moves the selection, so tableCellTouched sets it
    // before calling here.
    if (m_selectedIndex == -1 && valid) {
        m_selectedIndex = index;
        m_factionTable->reloadData();
    }
    // Clearing comes before the validity test, so an invalid index also removes the previous
    // faction's text, bar and button.
    clearDetail();
    if (!valid) {
        // No faction chosen yet: nothing to describe or confirm until a row
        // is touched.
        return;
    }
    const sg::SGSize size = getContentSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));
    auto* faction = static_cast<KVEMapFactionModel*>(m_factions->objectAtIndex(static_cast<unsigned int>(index)));
    const int factionId = faction->getId();
    const char* white = CCGInterfaceBuilder::kSmallWhiteFont;

    KVELinearLayer* layout = KVELinearLayer::create();
    auto text = [&](const std::string& line, int tag) {
        if (sg::SGLabelBMFont* label = createLabel(line.c_str(), 500, -1, white)) {
            if (tag != -1) {
                label->setTag(tag);
            }
            layout->addNode(label);
        }
    };

    sg::SGNode* header = detailHeader(faction->getFactionName(), std::string("\"") + factionMotto(factionId) + "\"",
                                      500, 25, 0);
    if (sg::SGSprite* banner = createFactionBanner(factionId, false)) {
        banner->setAnchorPoint(sg::SGPoint(0.5f, 0.25f));
        banner->setPosition(sg::SGPoint(440, 0));
        header->addChild(banner);
    }
    layout->addNode(header);
    if (sg::SGSprite* space = sg::SGSprite::createWithSpriteFrameName(kFactionListSpacer)) {
        layout->addNode(space);
    }
    text(factionDescription(factionId), -1);
    // The counts follow the order of the placeholders: quadrants, zones, then planets, which the
    // text calls systems. With 3 quadrants, 40 zones and 12 planets it reads "controls 3 Quadrants
    // and 40 landing zones across 12 systems".
    text(factionListText("In this galactic map, %s controls %d Quadrants and %d landing zones across %d systems.",
                         faction->getFactionName(), faction->getQuadrantCount(), faction->getZoneCount(),
                         faction->getPlanetCount()),
         kHoldingsTag);

    layout->addNode(createCentredLabelBlock("Zone Bonuses", -1, CCGInterfaceBuilder::kOptionTitleFont, 500));
    text("These zone bonuses are applied, on all maps, to every zone controlled by this faction (including your "
         "homeworld.)",
         -1);
    const std::vector<KVFactionBonusItem> bonuses = factionZoneBonusItems(factionId);
    sg::SGNode* bonusRow = sg::SGNode::create();
    bonusRow->setContentSize(sg::SGSize(500, factionId == 5 ? 80 : 40));
    bonusRow->setTag(kBonusRowTag);
    for (std::size_t i = 0; i < bonuses.size(); ++i) {
        // Two items sit at x 125 and 375, the centres of the two halves of the 500-point row.
        // Faction 5 stacks them at x 250, the first at y 40 and the second at y 0, which is why
        // its row is 80 high. A single item, as for faction 9, is centred.
        sg::SGPoint at(i == 0 ? 125.0f : 375.0f, 0.0f);
        if (factionId == 5) {
            at = sg::SGPoint(250, i == 0 ? 40.0f : 0.0f);
        } else if (bonuses.size() == 1) {
            at = sg::SGPoint(250, 0);
        }
        sg::SGNode* item = createIconText(bonuses[i].text, -1, bonuses[i].icon, sg::SGPoint(0, 0),
                                          bonuses[i].blue ? 0 : 1, 1.0f);
        // With the anchor at the middle of the bottom edge, the positions above give each item's
        // centre line whatever its text width.
        item->setAnchorPoint(sg::SGPoint(0.5f, 0));
        item->setPosition(at);
        bonusRow->addChild(item);
    }
    layout->addNode(bonusRow);

    layout->addNode(createCentredLabelBlock("Special Rules", -1, CCGInterfaceBuilder::kOptionTitleFont, 500));
    for (const char* rule : factionSpecialRules(factionId)) {
        text(rule, kRuleTag);
    }
    if (sg::SGArray* jobs = getDataDb()->readJobConfigsByGroup(1)) {
        for (unsigned int i = 0; i < jobs->count(); ++i) {
            auto* job = static_cast<KVEJobConfigModel*>(jobs->objectAtIndex(i));
            // The job's second option is compared with the faction id, so each matching job adds
            // its own affinity line and a faction without a match gets none.
            if (job->getOption2() != factionId) {
                continue;
            }
            std::string line;
            line = formatText(
                "If a %s is recruited from %s, they gain additional attribute bonuses for their faction "
                "affinity.",
                job->getName().c_str(), factionShortName(factionId));
            text(line, kAffinityTag);
        }
    }

    // Repeats the height calculation from init so that the panel lines up with the table; a change
    // to the 180 has to be made in both places.
    const int t = static_cast<int>(h - 180);
    const float bottom = h / 2 - static_cast<float>(t / 2);
    // Measured after the last node is added, because the height sets both the scroll content size
    // and the layout's position at the top of that content.
    const float height = static_cast<float>(layout->getTotalHeight());
    layout->setPosition(sg::SGPoint(0, height));
    const sg::SGPoint at(w / 2 - 100, bottom + 50);
    const sg::SGSize viewSize(550, static_cast<float>(t - 40));
    const sg::SGSize contentSize(500, height);
    placeInScrollView(m_panelContent, layout, at, viewSize, contentSize, kFactionListPriority);
    m_panelLayout = layout;

    // The bar is 62 high and centred at bottom + 18, so it reaches up to bottom + 49, just under
    // the scroll view that starts at bottom + 50.
    addConfirmBar(sg::SGPoint(w / 2 + 146, bottom + 18), sg::SGSize(584, 62), sg::SGPoint(0.5f, 0.5f), 11,
                  kBottomBarTag);
    if (sg::SGMenu* menu = hoverButtonMenu("btn_newgame_select_normal",
                                           menu_selector(KVNewGameFactionList::onSelectButton), "Select Faction",
                                           "Declare your loyalty to this Faction and return to new game setup.",
                                           sg::SGPoint(w / 2 + 150, bottom + 18), kFactionListButtonPriority)) {
        menu->alignItemsHorizontally();
        // Order 12 puts the button above the bar, which is given 11. The tag lets clearDetail find
        // the menu when the panel is rebuilt.
        addChild(menu, 12, kSelectMenuTag);
    }
}

void KVNewGameFactionList::tableCellTouched(SGTableView*, SGTableViewCell* cell)
{
    if (cell == nullptr) {
        return;
    }
    const int index = static_cast<int>(cell->getIdx());
    const int factionId = factionIdAt(index);
    if (factionId == -1) {
        return;
    }
    // A touch on the row already selected counts as confirmation. The delegate gets the id first
    // and the request to close second, the same order as in onSelectButton.
    if (index == m_selectedIndex) {
        if (m_delegate != nullptr) {
            m_delegate->factionChosen(factionId);
            m_delegate->closePicker();
        }
        playSoundEffect(1, false);
        return;
    }
    // The index is stored before the panel is built, so showFactionDetail does not take its
    // first-selection path and reload the table itself. The reload that moves the highlight comes
    // last and keeps the list's scroll place, whose offset is stored for wheel paging.
    m_selectedIndex = index;
    playSoundEffect(20, false);
    showFactionDetail(index);
    m_listTopOffset = static_cast<int>(reloadKeepingPlace(m_factionTable));
}

void KVNewGameFactionList::onSelectButton(sg::SGObject*)
{
    playSoundEffect(1, false);
    // The id is looked up from the selection at the moment of the press. Without a valid row or a
    // delegate, the press only plays its sound and the picker stays open.
    const int factionId = factionIdAt(m_selectedIndex);
    if (factionId == -1 || m_delegate == nullptr) {
        return;
    }
    m_delegate->factionChosen(factionId);
    m_delegate->closePicker();
}

void KVNewGameFactionList::keyReleased(int keyCode)
{
    // Keys that wheelPagesList does not handle go on to the base layer, so its own key handling
    // keeps working while the picker is open.
    if (!wheelPagesList(keyCode, m_factionTable, m_listTopOffset, kPageStep)) {
        KVLayer::keyReleased(keyCode);
    }
}
