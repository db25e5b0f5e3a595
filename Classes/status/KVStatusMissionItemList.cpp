/*
 * Shows the mission items read from the game database as a grid of cards and lets a tapped card
 * plot a course to where its mission leads now. The init method reads the items once, builds the
 * grid over them and adds the frame and tab bar; the grid then calls back for the cell size, for
 * each card and for touches. These callbacks reach an item by its index through one checked
 * lookup, so the list and the count taken from it must stay in step. Tabs and keys replace this
 * screen or leave it.
 */
#include "status/KVStatusMissionItemList.h"

#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "rules/KVFactionTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "status/KVStatusCargoList.h"
#include "ui/KVStatusCourse.h"
#include "status/KVStatusDataList.h"
#include "rules/KVTextFormat.h"

namespace {

constexpr const char* kItemTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kItemWhiteFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kItemBlueFont = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kItemItalicFont = "fonts/kv2_font_body_italics.fnt";
// Tags 124 to 204 tie the two halves of gridCellForItem together: a new card's children are added
// under them, and a reused card's children are found by them. A child added under another tag
// would keep the previous item's content when its card is reused.
constexpr int kItemIconTag = 124;
constexpr int kItemNameTag = 201;
constexpr int kItemDescTag = 202;
constexpr int kItemCarriedTag = 204;
// The step of a mission that it leads to now; the other known steps have 1.
constexpr int kItemCurrentStep = 2;

const char* itemIcon(const KVEGameMissionItemModel* item)
{
    // Types 2 and 3 have icons of their own; every other value, unknown ones included, falls back
    // to the package, so the result is never null.
    switch (item->getItemType()) {
    case 2: return "icon_cargo_mission_passenger.png";
    case 3: return "icon_cargo_mission_prisoner.png";
    default: return "icon_cargo_mission_package.png";
    }
}

std::string itemCarriedText(const KVEGameMissionItemModel* item)
{
    char text[512];
    // Equal faction ids mean that nobody is opposed, so the "against" part is dropped. With ids 4
    // and 4 the text names one faction, with 4 and 7 it names both.
    if (item->getFactionId() == item->getAgainstFactionId()) {
        // snprintf cuts the text at 511 characters plus the terminator, so long faction names
        // can't overrun the buffer.
        std::snprintf(text, sizeof text, "Carried for %s", factionName(item->getFactionId()));
    } else {
        std::snprintf(text, sizeof text, "Carried for %s against %s", factionName(item->getFactionId()),
                      factionName(item->getAgainstFactionId()));
    }
    return text;
}

}  // namespace

KVStatusMissionItemList* KVStatusMissionItemList::create(KVRegionMap* host)
{
    auto* screen = new KVStatusMissionItemList();
    if (!screen->init(0, host)) {
        // A screen whose init failed has not been autoreleased yet, so it is deleted directly.
        // After success the autorelease pool holds the creator's reference, and the caller must
        // add or retain the screen to keep it.
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

KVStatusMissionItemList::~KVStatusMissionItemList() { SG_SAFE_RELEASE(items); }

void KVStatusMissionItemList::setItems(sg::SGArray* list) { statustabs::keepArray(items, list); }

KVEGameMissionItemModel* KVStatusMissionItemList::itemAt(int index) const
{
    // With three items, indexes 0 to 2 can give an item, while -1 and 3 give null. An entry of
    // another class also gives null, so callers have to test the result.
    return items != nullptr && index >= 0 && static_cast<unsigned>(index) < items->count()
               ? dynamic_cast<KVEGameMissionItemModel*>(items->objectAtIndex(static_cast<unsigned>(index)))
               : nullptr;
}

bool KVStatusMissionItemList::init(int, KVRegionMap* host)
{
    if (!initOnMap(host)) {
        return false;
    }
    sg::SGArray* read = gamedb::readGameMissionItems(*getGameDb());
    // A failed read becomes an empty array, so the count below works and the player sees the empty
    // text instead of init failing.
    setItems(read != nullptr ? read : sg::SGArray::create());
    itemCount = static_cast<int>(items->count());
    const sg::SGSize size = getContentSize();
    sg::SGSize viewSize(0.0f, 0.0f);
    gridView = createGridWindow(size, this, this, this, sg::SGSize(kCardWidth, kCardHeight), sg::SGSize(150, 57),
                                sg::SGSize(150, 57), sg::SGSize(564, 57), viewSize, "MISSION CARGO");
    if (gridView == nullptr) {
        return false;
    }
    // The count is set before reloadData so that the reload lays out the right number of cards.
    gridView->setItemCount(itemCount);
    // A node can have just one parent, so the grid is added here only if createGridWindow has not
    // already attached it.
    if (gridView->getParent() == nullptr) {
        addChild(gridView);
    }
    gridView->reloadData();
    // Taken after the reload, when the container has its starting position for these items;
    // keyDown passes it on when it scrolls.
    gridOffsetY = static_cast<int>(gridView->getContainer()->getPosition().y);
    if (itemCount == 0) {
        emptyLabel = createLabel(kEmptyText, static_cast<float>(layerWidth - 200), -1, kItemItalicFont);
        if (emptyLabel != nullptr) {
            emptyLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            emptyLabel->setPosition(sg::SGPoint(size.width * 0.5f, size.height * 0.5f));
            addChild(emptyLabel, 2);
        }
    }
    hud = statustabs::addChrome(this, host, menu_selector(KVStatusMissionItemList::onShipStatus), kitAction(KitAction::Back),
                              kitAction(KitAction::ReturnToOrbit));
    statustabs::addTabBar(this, menu_selector(KVStatusMissionItemList::onCargoTab),
                          menu_selector(KVStatusMissionItemList::onRecordsTab),
                          menu_selector(KVStatusMissionItemList::onMissionTab),
                          menu_selector(KVStatusMissionItemList::onCacheTab));
    return true;
}

sg::SGSize KVStatusMissionItemList::cellSizeForTable(sg::extension::SGTableView*)
{
    // The grid may ask for a size while createGridWindow is still running, before gridView is
    // assigned; the width is then 0.
    const float width = gridView != nullptr ? gridView->getViewSize().width : 0.0f;
    return sg::SGSize(width, static_cast<float>(kCardHeight));
}

sg::SGNode* KVStatusMissionItemList::gridCellForItem(sg::extension::SGTableView*, int itemIndex, sg::SGNode* existing)
{
    KVEGameMissionItemModel* item = itemAt(itemIndex);
    if (item == nullptr) {
        // The table needs a node even for an index without an item: a reused card goes back
        // unchanged, or an empty node stands in.
        return existing != nullptr ? existing : sg::SGNode::create();
    }
    const std::string carried = itemCarriedText(item);
    // A reused card has its texts and icon replaced in place, while background, positions and
    // fonts stay as first built. Anything new that differs between items must be set both here and
    // in the building code below.
    if (existing != nullptr) {
        if (auto* name = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kItemNameTag))) {
            name->setString(item->getItemName().c_str());
        }
        if (auto* desc = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kItemDescTag))) {
            desc->setString(item->getItemDesc().c_str());
        }
        if (auto* line = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kItemCarriedTag))) {
            line->setString(carried.c_str());
        }
        if (auto* icon = dynamic_cast<sg::SGSprite*>(existing->getChildByTag(kItemIconTag))) {
            setSpriteImage(icon, itemIcon(item), true);
        }
        return existing;
    }
    const float w = kCardWidth;
    const float h = kCardHeight;
    sg::SGNode* card = sg::SGNode::create();
    card->setContentSize(sg::SGSize(w, h));
    if (auto* back = createSplitRowBackground(kCardWidth, kCardHeight)) {
        card->addChild(back);
    }
    if (auto* lit = createSplitRowHighlight(kCardWidth, kCardHeight, false)) {
        card->addChild(lit);
    }
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(itemIcon(item))) {
        icon->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        icon->setPosition(sg::SGPoint(50, h / 2));
        card->addChild(icon, 1, kItemIconTag);
    }
    if (sg::SGLabelBMFont* name = createLabel(item->getItemName().c_str(), 0, kItemNameTag, kItemTitleFont)) {
        name->setPosition(sg::SGPoint(86, h - 60));
        card->addChild(name, 1, kItemNameTag);
    }
    if (sg::SGLabelBMFont* desc = createLabel(item->getItemDesc().c_str(), w - 110, kItemDescTag, kItemBlueFont)) {
        desc->setAnchorPoint(sg::SGPoint(0, 1));
        // The top left corner is anchored, so longer text grows downward. Starting at x 90 with a
        // width of w - 110, it ends 20 short of the card's right edge.
        desc->setPosition(sg::SGPoint(90, h - 120));
        desc->setContentSize(sg::SGSize(w - 110, 120));
        card->addChild(desc, 1, kItemDescTag);
    }
    if (sg::SGLabelBMFont* line = createLabel(carried.c_str(), w - 110, kItemCarriedTag, kItemWhiteFont)) {
        line->setAnchorPoint(sg::SGPoint(0, 1));
        // Despite being added last, this line sits above the description: its top is 70 below the
        // card's top, the description's 120, which leaves 50 for it.
        line->setPosition(sg::SGPoint(90, h - 70));
        card->addChild(line, 1, kItemCarriedTag);
    }
    return card;
}

void KVStatusMissionItemList::gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*,
                                              int itemIndex)
{
    KVEGameMissionItemModel* item = itemAt(itemIndex);
    if (gridView == nullptr || item == nullptr || itemIndex >= gridView->getItemCount()) {
        return;
    }
    sg::SGArray* steps = gamedb::readGameMissionStepsByMission(*getGameDb(), item->getMissionId(), 1);
    KVEGameMissionStepModel* current = nullptr;
    // Stops at the first step marked as current; a null step list skips the loop, and the touch
    // then ends without a notice.
    for (unsigned i = 0; steps != nullptr && i < steps->count() && current == nullptr; ++i) {
        auto* step = dynamic_cast<KVEGameMissionStepModel*>(steps->objectAtIndex(i));
        if (step != nullptr && step->getCharacterKnows() == kItemCurrentStep) {
            current = step;
        }
    }
    if (current == nullptr) {
        return;
    }
    // The result counts quadrants with the starting one included: below 1 there is no route, 1
    // stays within the quadrant, and 4 is reported as 3 jumps.
    const int quadrants = statuscourse::plot(regionMap, current->getQuadId(), current->getWorldId(), false);
    if (quadrants < 1) {
        showNotice(kNoRoute);
        return;
    }
    showNotice(quadrants == 1 ? std::string("Plotted Route within Quadrant to local System")
                              : formatText("Plotted Route to System %d Jumps Away", quadrants - 1));
}

// ---- The tab bar and keys ----

void KVStatusMissionItemList::onCargoTab(sg::SGObject*)
{
    // Input goes off before the next screen is built, so another tap on this one can't start a
    // second replacement. The other tab handlers keep the same order.
    setInputEnabled(false);
    statustabs::replaceWith(this, KVStatusCargoList::create(regionMap), "cargo screen");
}

void KVStatusMissionItemList::onRecordsTab(sg::SGObject*)
{
    setInputEnabled(false);
    statustabs::replaceWith(this, KVStatusDataList::create(regionMap), "intel records screen");
}

void KVStatusMissionItemList::onCacheTab(sg::SGObject*)
{
    setInputEnabled(false);
    statustabs::replaceWith(this, statustabs::makeCacheList(regionMap), "cargo screen");
}

void KVStatusMissionItemList::keyDown(int keyCode)
{
    // The two bound actions are handled first and return, so their keys never scroll. Any other
    // key reaches scrollByKey as the raw key code, not as the action.
    const int action = actionOfKey(keyCode);
    if (action == statustabs::kCargoListAction) {
        statustabs::popGroup(this);
        return;
    }
    if (action == statustabs::kShipStatusAction) {
        onShipStatus(this);
        return;
    }
    // The wheel scrolls the cards as it scrolls the other lists of the group.
    scrollByKey(keyCode, gridView, gridOffsetY, -1);
}
