/*
 * Carries what the starport's list screens share: opening on a zone, the filter and sort menus,
 * the table window and its cells, the scrolling detail pane, the discount talent and the way out.
 * openOn comes first, since it lends the screen its data and its zone, and readScreenSize must run
 * before the window, the ratings bar or the credit tray is placed. A talent found by
 * readDiscountTalent stays in discountTalent for the text and for spendDiscountTalent. The detail
 * pane keeps one content layer, which placeDetailStack refills each time. Both ways of leaving
 * switch input off and pop the scene.
 */
#include "starport/KVStarportListScreen.h"

#include <algorithm>
#include <cstdio>

#include "db/gamedb/Cargo.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "ui/KVHoverScroll.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"

namespace {

constexpr int kListClickSound = 1;
constexpr int kListDropSound = 78;
constexpr float kListPopFade = 0.17f;
// The list window's header boxes beside its title and its box at the foot,
// which holds the zone's ratings.
const sg::SGSize kListHeaderBox(340, 57);
const sg::SGSize kListFootBox(660, 57);
// The two toggles side by side are 106 wide; they keep 10 from the title.
constexpr float kToggleBarOffset = 180;
constexpr float kToggleBarHalfWidth = 53;
constexpr float kToggleBarGap = 10;

}  // namespace

// The usual two-step creation: a cell whose init fails is deleted and null returned. Otherwise the
// cell is autoreleased, so whoever wants it beyond the current frame must add it to a parent or
// retain it.
KVStarportListCell* KVStarportListCell::create()
{
    auto* cell = new KVStarportListCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Both members are set through retainMember while the screen lives, so they are let go the same
// way, by setting them to null.
KVStarportListScreen::~KVStarportListScreen()
{
    retainMember(scrollController, static_cast<KVScrollController*>(nullptr));
    retainMember(discountTalent, static_cast<KVETalentModel*>(nullptr));
}

// The region map must not be null, as it is used at once. The zone may be null: the methods here
// that use zoneDelegate check it first.
void KVStarportListScreen::openOn(KVZoneDelegate* zone, KVRegionMap* regionMap)
{
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    KVTurnProcessor* turns = regionMap->getTurnProcessor();
    // The turn's database is lent while the map has a turn processor; without one the map's static
    // data takes its place.
    borrowFrom(regionMap, turns != nullptr ? turns->host().turnDataDb() : regionMap->getStaticData());
    zoneDelegate = zone;
}

// The sizes are stored as whole numbers with the fraction dropped. They are not refreshed by
// themselves, so a change of the content size needs another call.
void KVStarportListScreen::readScreenSize()
{
    const sg::SGSize size = getContentSize();
    screenWidth = static_cast<int>(size.width);
    screenHeight = static_cast<int>(size.height);
}

void KVStarportListScreen::addStarportMenu(sg::SEL_MenuHandler openShipStatus)
{
    KVRegionMap* map = getRegionMap();
    // Return to Orbit is offered while the orbit lies below.
    const bool orbitBelow = map != nullptr && map->canReturnToOrbit();
    addMainMenuTrio(true, true, orbitBelow, openShipStatus, menu_selector(KVStarportListScreen::onBackButton),
                    kitAction(KitAction::ReturnToOrbit), map->keyLabels());
}

// The list brings its own filter and sort handlers, while the two toggles are handled here for
// every list. The toggle handlers use both drop-downs without a null check, so they rely on this
// call having filled menus.
void KVStarportListScreen::buildFilterMenus(std::span<const starportfilters::FilterOption> filters,
                                            std::span<const starportfilters::SortOption> sorts,
                                            const starportfilters::Layout& layout, sg::SEL_MenuHandler onFilter,
                                            sg::SEL_MenuHandler onSort, const std::function<bool(int)>& isActive)
{
    const starportfilters::Handlers handlers{this, onFilter, onSort,
                                             menu_selector(KVStarportListScreen::toggleFilterDropdown),
                                             menu_selector(KVStarportListScreen::toggleSortDropdown)};
    menus = starportfilters::build(this, handlers, filters, sorts, layout, isActive);
}

// An inset rectangle of zero width means that the frame is stretched without insets of the
// caller's own. The piece is already a child of the screen when it is returned; null means that no
// sprite could be made for the frame and nothing was added.
sg::extension::SGScale9Sprite* KVStarportListScreen::addFramePiece(const char* frame, sg::SGRect insets,
                                                                  sg::SGPoint at, sg::SGSize size)
{
    sg::extension::SGScale9Sprite* s = insets.size.width > 0
                                           ? sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets)
                                           : sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
    if (s != nullptr) {
        s->setAnchorPoint(sg::SGPoint(0, 0));
        s->setPosition(at);
        s->setContentSize(size);
        addChild(s, 0);
    }
    return s;
}

// Marks the talent as used in this turn, then has the zone drop the draw it keeps for the action.
// Without the second step the next readDiscountTalent could be quoted the spent talent again.
// discountTalent itself stays set until that next read, so the discount line can still name it.
void KVStarportListScreen::spendDiscountTalent(CCGGameDb& db, int turn)
{
    if (discountTalent == nullptr) {
        return;
    }
    gamedb::updateGameTalentUsedTurn(db, turn, discountTalent->getGameTalentId());
    if (zoneDelegate != nullptr) {
        zoneDelegate->forgetQuotedTalent(discountTalentAction);
    }
}

int KVStarportListScreen::readDiscountTalent(int talentAction)
{
    // Cleared first, so that each early return of 0 leaves no talent behind and a later
    // spendDiscountTalent does nothing.
    retainMember(discountTalent, static_cast<KVETalentModel*>(nullptr));
    discountTalentAction = talentAction;
    KVMapShipSprite* active = activeFigure();
    KVEGameShipModel* ship = active != nullptr ? active->getGameShip() : nullptr;
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* game = getGameData();
    // The hub keeps one draw per talent action, so that a list built again
    // quotes the talent it quoted before.
    KVETalentModel* talent =
        zoneDelegate != nullptr ? zoneDelegate->quotedServiceTalent(talentAction)
        : ship != nullptr && db != nullptr && game != nullptr
            ? gamedb::readShipTalentRandomByAction(*db, game->getTurn(), talentAction, ship->getId())
            : nullptr;
    // No talent, an id of -1 and a result type other than 1 all count as no discount.
    if (talent == nullptr || talent->getId() == -1 || talent->getResultType() != 1) {
        return 0;
    }
    // Without its holder aboard the talent grants nothing.
    KVEGameCharacterModel* holder = active->getCrewMember(talent->getGameCharacterId());
    if (holder == nullptr) {
        return 0;
    }
    // The talent is kept only after its holder was found aboard, so a talent in discountTalent had
    // a holder when it was read. The result is the holder's skill and not a percent: in the new
    // ship list a skill of 15 becomes 7 percent.
    retainMember(discountTalent, talent);
    return holder->getSkillForTalent(talent);
}

// Makes the icon line first and then hangs the matching explanation on it. The line is returned
// without a parent, so the caller has to place it.
sg::SGNode* KVStarportListScreen::hullFigure(const std::string& text, const char* icon, HullHover hover, bool white)
{
    struct Explained {
        HullHover hover;
        const char* title;
        const char* body;
    };
    static const Explained kExplained[] = {
        {HullHover::Slots, "Hull Component Slots",
         "A ship's super structure is built with a certain number of Small, Medium and Large slots. You can replace or "
         "upgrade the components in these slots but you can not add or remove slots."},
        {HullHover::Hull, "Ship Hull",
         "A measure of the ship's integrity, hull points are reduced through combat or dangers encountered while "
         "traveling. If a ship's hull reaches 0, it collapses and everyone on board dies."},
        {HullHover::Fuel, "Base Hull Fuel",
         "Water-Fuel is critical for safe travel in the void. These fuel tanks are intrinsic to the Ship's Hull. "
         "Additional fuel storage can be added by components, shown in the parentheses."},
        {HullHover::Cargo, "Hull Cargo",
         "The units of cargo that the holds installed in this hull can store."},
        {HullHover::Armor, "Base Hull Armor",
         "Armor protects the ship from all manner of weapons, deflecting a certain amount of damage based on the "
         "strength of the armor. Each point of armor blocks up to 6% of damage. These armor points are intrinsic to "
         "the Ship's Hull. Additional components can add Armor, shown in the parentheses."},
        {HullHover::Shield, "Base Hull Shield",
         "Internal shielding protects the components and crew from damage inflicted by ship weapons and radiation "
         "storms. Each point of shielding blocks up to 3% of damage to components and crew. These shield points are "
         "intrinsic to the Ship's Hull. Additional components can add Shield, shown in the parentheses."},
        {HullHover::CraftMax, "Hull Craft Max",
         "Each ship hull can support a maximum number of craft. Any Hangar Bays installed to dock craft cannot exceed "
         "the ship's ability to support those craft."},
        {HullHover::CraftEvasion, "Hull Craft Evasion Max",
         "Depending on its bulk and maneuverability, each ship hull has a maximum percentage chance it can achieve to "
         "dodge incoming craft bomber and interdictor attacks. Any ship component or bonus that exceeds this maximum "
         "will have no effect."},
        {HullHover::Officers, "Hull Officer Max",
         "Each ship hull's operational profile and procedure allows for an upper limit of officers. Cabins installed "
         "above this limit cannot be used."},
        {HullHover::LifeSupport, "Hull Life Support",
         "Each ship hull has a maximum crew capacity. Any Barracks installed beyond the ship's ability to provide "
         "life-support cannot be used."},
    };
    sg::SGNode* line = createIconText(text.c_str(), -1, icon, sg::SGPoint(0, 0), white ? 1 : 0, 1.0f);
    // Entries are matched by their hover value, so their order in the table is free. A value
    // without an entry, or a screen without a hover layer, gives a plain line with no explanation.
    for (const Explained& e : kExplained) {
        if (e.hover == hover && hoverLayer != nullptr && line != nullptr) {
            hoverLayer->addHover(line, createHover(e.title, e.body, ""));
        }
    }
    return line;
}

// Builds all the figures before placing any, because addInColumns must measure the whole set to
// choose between three columns and one.
void KVStarportListScreen::addHullFigures(KVELinearLayerColumns* layout, int width, std::span<const HullLine> lines)
{
    std::vector<std::pair<sg::SGNode*, int>> nodes;
    for (const HullLine& line : lines) {
        nodes.emplace_back(hullFigure(line.text, line.icon, line.hover, false), line.column);
    }
    addInColumns(layout, width, 3, nodes);
}

// Returns a bar without a parent, or null without a zone, so that the caller adds nothing. It
// takes the kit as an argument and so does not depend on the list screen.
sg::SGNode* zoneRatingsBar(CCGInterfaceBuilder& kit, KVEMapZoneModel* zone, float centreX)
{
    if (zone == nullptr) {
        return nullptr;
    }
    sg::SGNode* bar = sg::SGNode::create();
    bar->setContentSize(sg::SGSize(500, 40));
    bar->setAnchorPoint(sg::SGPoint(0.5f, 0));
    // The anchor is the middle of the foot, so centreX is the bar's centre: at 500 the bar runs
    // from 250 to 750, and the Starport line begins at 250 + 170 = 420.
    bar->setPosition(sg::SGPoint(centreX, 18));
    // Icon lines standing on the bar's foot, inside the window.
    const struct {
        const char* format;
        int value;
        const char* icon;
        float x;
    } ratings[] = {{"%d Economy", zone->getEconRating(), "icon_prop_credits.png", 0},
                   {"%d Starport", zone->getStarportRating(), "icon_prop_starport.png", 170},
                   {"%d Military", zone->getMilitaryRating(), "icon_prop_military.png", 340}};
    for (const auto& r : ratings) {
        // The longest text, a ten-digit negative number with its word, takes 20 characters, so 64
        // leave ample room. A longer format would be cut by snprintf and not overrun the buffer.
        char text[64];
        std::snprintf(text, sizeof text, r.format, r.value);
        bar->addChild(kit.createIconText(text, -1, r.icon, sg::SGPoint(r.x, 0), 1, 1.0f));
    }
    return bar;
}

void KVStarportListScreen::addZoneRatings()
{
    // Under the credit tray; its footer plate stays below the bar.
    if (sg::SGNode* bar = zoneRatingsBar(*this, zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr,
                                         screenWidth / 2.0f)) {
        addChild(bar, 6);
    }
}

// Places the nodes in columns only when every one of them fits its own; a single node that is too
// wide sends them all to column 0 in the order given. Columns count from 1, and null nodes are
// skipped both in measuring and in adding.
void KVStarportListScreen::addInColumns(KVELinearLayerColumns* layout, int width, int count,
                                        const std::vector<std::pair<sg::SGNode*, int>>& nodes)
{
    // Each column starts where the layout puts it: a whole share of the
    // width less the spacing.
    const float pitch = static_cast<float>(width / std::max(count, 1) - layout->getSpacing());
    // A count of 1 or less is treated as not fitting, so it goes straight to the plain stack.
    bool fits = count > 1;
    for (const auto& [node, column] : nodes) {
        // The last column also gets what the others leave over: with a width of 600, 3 columns and
        // a spacing of 10, the first two have 200 - 10 = 190 each and the last has 600 - 380 =
        // 220.
        const float room = column < count ? pitch : static_cast<float>(width) - pitch * static_cast<float>(count - 1);
        if (node != nullptr && node->getContentSize().width > room) {
            fits = false;
        }
    }
    if (fits) {
        // Set only now, after the measuring, so that a layout that falls back to one column keeps
        // the settings it came with.
        layout->setColumnCount(count);
        layout->setColumnsWidth(width);
    }
    for (const auto& [node, column] : nodes) {
        if (node != nullptr) {
            layout->addNode(node, fits ? column : 0);
        }
    }
    if (fits) {
        // Closes the column block once its last node is in, so that what the caller adds next does
        // not join it.
        layout->resetLayout();
    }
}

// Without a holder or a talent the name is left empty and the sentence is still made. The text is
// cut at 511 characters. With a percent of 7 it reads "a 7% discount", the doubled sign in the
// format printing one.
std::string KVStarportListScreen::talentDiscountLine(int percent, const char* onWhat)
{
    KVMapShipSprite* active = activeFigure();
    KVEGameCharacterModel* holder =
        active != nullptr && discountTalent != nullptr ? active->getCrewMember(discountTalent->getGameCharacterId())
                                                       : nullptr;
    char text[512];
    std::snprintf(text, sizeof text, "%s's %s Talent is granting a %d%% discount on %s.",
                  holder != nullptr ? holder->getDisplayName().c_str() : "",
                  discountTalent != nullptr ? discountTalent->getTalentName().c_str() : "", percent, onWhat);
    return text;
}

// Null without a map, and also when the map gives no figure, so the result needs a check before
// use.
KVMapShipSprite* KVStarportListScreen::activeFigure()
{
    KVRegionMap* map = getRegionMap();
    return map != nullptr ? map->getShipFigure() : nullptr;
}

// The caller gives the table's size and the frame is worked out from it: a table 400 high gets a
// frame of 518. The position applies to the table, not to the frame around it. The table is
// already a child of the screen when it is returned.
sg::extension::SGTableView* KVStarportListScreen::addListWindow(const char* title, sg::SGSize tableSize,
                                                                sg::SGPoint at, int z, int touchPriority)
{
    // The window's table is its frame less the header and the foot.
    sg::SGSize frame(tableSize.width, tableSize.height + 118);
    sg::extension::SGTableView* table =
        createTableWindow(sg::SGSize(static_cast<float>(screenWidth), static_cast<float>(screenHeight)), this, this,
                          this, kListHeaderBox, kListHeaderBox, kListFootBox, frame, title);
    table->setPosition(at);
    table->setTouchPriority(touchPriority);
    addChild(table, z);
    return table;
}

// The scale is part of the width because a long title may be shrunk to fit. Without a child of the
// title's tag the result is 0, and toggleBarOffset then gives its fixed 180.
float KVStarportListScreen::windowTitleHalfWidth()
{
    sg::SGNode* title = getChildByTag(kWindowTitleTag);
    return title != nullptr ? title->getContentSize().width * title->getScaleX() / 2 : 0.0f;
}

// A title 200 wide needs 100 + 10 + 53 = 163, so the toggles stay at 180; one 300 wide pushes them
// out to 213. The title must already stand on the screen for its width to count.
float KVStarportListScreen::toggleBarOffset()
{
    return std::max(kToggleBarOffset, windowTitleHalfWidth() + kToggleBarGap + kToggleBarHalfWidth);
}

// Whatever is missing counts as 0, so the tray can be drawn without a ship or a game. The cargo is
// summed from the database on each call and the money read from the game data, so a purchase must
// be written to both before this is called.
void KVStarportListScreen::refreshCreditTray()
{
    KV2GameDataModel* game = getGameData();
    KVMapShipSprite* active = activeFigure();
    CCGGameDb* db = getGameDb();
    KVEShipComponentModel* summary = active != nullptr ? active->getShipSummary() : nullptr;
    updateCreditTray(this, screenWidth, game != nullptr ? game->getMoney() : 0,
                     db != nullptr && active != nullptr && active->getGameShip() != nullptr
                         ? gamedb::sumShipCargoCount(*db, active->getGameShip()->getId())
                         : 0,
                     summary != nullptr ? summary->getHoldsCargo() : 0);
}

// Shows a new stack in the detail pane. The content layer is made once and emptied on later calls,
// so nodes of the previous stack must not be used after this. The stack has to be complete on
// entry, since its height is read first and sets the scroll range.
void KVStarportListScreen::placeDetailStack(KVELinearLayer* stack, sg::SGPoint origin, float contentWidth,
                                            sg::SGSize view, bool dropOldScroll)
{
    const int height = stack->getTotalHeight();
    if (detailContent == nullptr) {
        detailContent = sg::SGLayer::create();
    }
    detailContent->removeAllChildrenWithCleanup(true);
    detailContent->setAnchorPoint(sg::SGPoint(0, 0));
    // The stack's origin goes to the content's top edge: a stack 450 high is placed at 450 in a
    // content of the same height.
    stack->setPosition(sg::SGPoint(0, static_cast<float>(height)));
    detailContent->addChild(stack);
    const sg::SGSize content(contentWidth, static_cast<float>(height));
    detailContent->setContentSize(content);
    if (dropOldScroll) {
        setHasScrollView(false);
    }
    // The first call creates the scroll view and later calls reset it with the new size.
    // detailBuilt alone decides which, so it has to stay true for as long as that scroll view is
    // in use.
    if (!detailBuilt) {
        createScrollView(detailContent, origin, this, view, content);
        detailBuilt = true;
    } else {
        resetScrollView(detailContent, origin, view, content);
    }
    if (getScrollView() != nullptr) {
        // The scroll view is asked for afresh and its order and controller set on each call, so
        // they also hold if the reset put another view in place.
        getScrollView()->setZOrder(10);
        if (scrollController != nullptr) {
            scrollController->setDetailView(getScrollView());
        }
    }
    // Registers the wheel area again for the frame remembered from the last scrollDetailUnder;
    // with no frame so far it does nothing.
    scrollDetailUnder(scrollFrame);
}

// ---- Table ----

sg::SGSize KVStarportListScreen::cellSizeForTable(sg::extension::SGTableView*)
{
    // All rows share one size, so cellWidth and cellHeight must be set before the table first
    // asks.
    return sg::SGSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
}

// Takes a cell the table has finished with, or makes a new one. fresh tells the caller which it
// was: a new cell is empty and needs its children, a reused one still has those of its former row.
// A caller that does not care may pass null.
sg::extension::SGTableViewCell* KVStarportListScreen::listCell(sg::extension::SGTableView* table, bool* fresh)
{
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (fresh != nullptr) {
        *fresh = cell == nullptr;
    }
    return cell != nullptr ? cell : KVStarportListCell::create();
}

// Here fresh must not be null, because it is read to decide whether the parts are to be built. A
// reused cell comes back as it was, with its old picture and highlight, so the caller has to find
// the parts by their tags and set them for the new row.
sg::extension::SGTableViewCell* KVStarportListScreen::splitRowCell(sg::extension::SGTableView* table, bool* fresh)
{
    sg::extension::SGTableViewCell* cell = listCell(table, fresh);
    if (!*fresh) {
        return cell;
    }
    if (sg::extension::SGScale9Sprite* back = createSplitRowBackground(cellWidth, cellHeight)) {
        back->setTag(kRowBackTag);
        cell->addChild(back);
    }
    // Background and highlight can each be missing when their sprite could not be made, so a
    // lookup by tag may give null.
    if (sg::extension::SGScale9Sprite* light = createSplitRowHighlight(cellWidth, cellHeight, false)) {
        light->setTag(kRowHighlightTag);
        cell->addChild(light);
    }
    sg::SGSprite* image = sg::SGSprite::create();
    image->setAnchorPoint(sg::SGPoint(0, 0));
    // The anchor is the lower left corner, so the scale shrinks the picture towards (10, 10): one
    // 100 high covers 10 to 80. The sprite is empty until the caller gives it a picture, and its
    // order of 2 puts it over the two parts added before.
    image->setPosition(sg::SGPoint(10, 10));
    image->setScale(0.7f);
    image->setTag(kRowImageTag);
    cell->addChild(image, 2);
    return cell;
}

// ---- Handlers ----

void KVStarportListScreen::toggleFilterDropdown(sg::SGObject*)
{
    playSoundEffect(kListDropSound, false);
    // Pressing the toggle again closes its drop-down, and the other one is closed in either case,
    // so the two are not open together.
    menus.filterDropdown->setVisible(!menus.filterDropdown->isVisible());
    menus.sortDropdown->setVisible(false);
}

void KVStarportListScreen::toggleSortDropdown(sg::SGObject*)
{
    playSoundEffect(kListDropSound, false);
    menus.sortDropdown->setVisible(!menus.sortDropdown->isVisible());
    menus.filterDropdown->setVisible(false);
}

void KVStarportListScreen::onBackButton(sg::SGObject*) { leaveList(); }

void KVStarportListScreen::leaveList()
{
    playSoundEffect(kListClickSound, false);
    // Input goes off before the fade begins, so that a second click during it cannot pop the scene
    // below as well.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kListPopFade);
}

// The back key leaves without the click sound. It does not go through leaveList, so a step added
// there for leaving has to be added here too.
void KVStarportListScreen::keyBackClicked()
{
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kListPopFade);
}

void KVStarportListScreen::keyReleased(int keyCode)
{
    // Other key codes are dropped, and so are these four while there is no scroll controller.
    if (scrollController != nullptr && (keyCode == 33 || keyCode == 34 || keyCode == 287 || keyCode == 288)) {
        scrollController->handleKey(keyCode);
    }
}

void KVStarportListScreen::tableCellHoverBegan(sg::extension::SGTableView*, sg::extension::SGTableViewCell*,
                                               const sg::SGPoint&)
{
    if (scrollController != nullptr) {
        scrollController->setMode(0);
    }
}

void KVStarportListScreen::tableCellHoverEnded(sg::extension::SGTableView*, sg::extension::SGTableViewCell*)
{
    if (scrollController != nullptr) {
        // Leaving a row sets the same mode as entering one, so the mode does not change when the
        // pointer moves off the rows.
        scrollController->setMode(0);
    }
}

void KVStarportListScreen::scrollDetailUnder(sg::SGNode* detailFrame)
{
    // Remembered before the check, so that a frame given while the hover layer or the controller
    // is still missing can be registered by a later placeDetailStack.
    scrollFrame = detailFrame;
    if (scrollFrame == nullptr || hoverLayer == nullptr || scrollController == nullptr) {
        return;
    }
    // The scroll box is the only box of tag 1 here.
    hoverLayer->removeHoversWithTag(1);
    // The former box was removed just before, so repeated calls leave one box and not a pile of
    // them.
    hoverLayer->addHover(scrollFrame, KVHoverScroll::create(scrollController));
}

void KVStarportListScreen::showNotice(std::string text)
{
    // The copy must be taken before the text is moved on, since a moved-from string no longer
    // holds a known value.
    noticeText = text;
    KVLayer::showNotice(std::move(text));
}

void KVStarportListScreen::showFlashText(std::string text, sg::SGPoint position, const char* fontFile)
{
    // Shares noticeText with showNotice, so that member holds whichever of the two was shown last.
    noticeText = text;
    KVLayer::showFlashText(std::move(text), position, fontFile);
}

// ---- Lifecycle ----

void KVStarportListScreen::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // Keys are accepted only once the transition has ended, so a key pressed while the screen
    // fades in cannot already close it.
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

// The counterpart of the entry: keys go off as soon as the way out begins, and come back on when
// the screen is entered again, for example after a scene above it was popped.
void KVStarportListScreen::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}
